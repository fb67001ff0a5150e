#pragma once
#include <QString>
#include <QVariant>

// One staged field of the data-access object (and of the record-form engine's field list).
class DBFuncCol {
public:
    QString Campo;
    bool Atualiza = false;
    int Tipo = 0; // ADO type code when the holder knows it; 11 is boolean

    const QVariant& Valor() const { return m_valor; }
    // Null on a boolean item stores False, as the old runtime's field did.
    void setValor(const QVariant& valor)
    {
        if (Tipo == 11 && (valor.isNull() || !valor.isValid()))
            m_valor = QVariant(false);
        else
            m_valor = valor;
    }

private:
    QVariant m_valor;
};
