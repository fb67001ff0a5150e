#include "core/base/MD5.h"

#include "core/base/RuntimeVB.h"

#include <QCryptographicHash>

QString MD5::DigestStrToHexStr(const QString& texto) const
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar c : texto)
        bytes.append(static_cast<char>(RuntimeVB::Asc(QString(c))));
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}
