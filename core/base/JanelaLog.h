#pragma once
#include <QString>

// The open system-log window (core/telas), while there is one: it receives each new entry of
// the information log that LogSistema appends.
class JanelaLog {
public:
    virtual ~JanelaLog() = default;
    static QString Funcao() { return QStringLiteral("A janela do log do sistema"); }
    virtual void AddTexto(const QString& texto) = 0;
};
