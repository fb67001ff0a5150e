#pragma once
#include <QString>

// What the time converter needs from the service-order subsystem when its positions form opened
// it: the decimal minutes written into the form's unit-time box (which recomputes the piece time).
class ServicoTempoUnitario {
public:
    virtual ~ServicoTempoUnitario() = default;
    static QString Funcao() { return QStringLiteral("O tempo unitário das posições"); }
    virtual void DefineTempoUnitario(const QString& minutos) = 0;
};
