#pragma once
#include <QString>

// The MD5 digest (RFC 1321) of a text as the support-portal login needs it: each character one
// byte in Windows-1252 (characters outside it become "?"), 32 hexadecimal digits in capitals.
class MD5 {
public:
    QString DigestStrToHexStr(const QString& texto) const;
};
