#pragma once
#include <QString>

class QUrl;

// Opens a file or address with the desktop's program for it. Nothing registers it in the
// program (the callers then use QDesktopServices); tests register their own so that nothing starts.
class AberturaDesktop {
public:
    virtual ~AberturaDesktop() = default;
    static QString Funcao() { return QStringLiteral("A abertura de arquivos no desktop"); }
    virtual bool Abre(const QUrl& url) = 0;
};
