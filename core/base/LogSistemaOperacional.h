#pragma once
#include <QString>

// Where a failure goes that the program's own files could not take. Nothing registers it in the
// program (RegistraNoSistema then writes to syslog); tests register their own to read it.
class LogSistemaOperacional {
public:
    virtual ~LogSistemaOperacional() = default;
    static QString Funcao() { return QStringLiteral("O log do sistema operacional"); }
    virtual void Registra(const QString& texto) = 0;
};
