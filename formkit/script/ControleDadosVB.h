#pragma once
#include "core/base/vbscript/ObjetoVB.h"
#include "core/dados/Recordset.h"

#include <functional>

// A grid's data control as scripts see it ("DtPosto", "DtMP", ...): its Recordset is the grid's
// rows, on the grid's current row.
class ControleDadosVB : public ObjetoVB {
public:
    using Fonte = std::function<RecordsetPtr()>;
    explicit ControleDadosVB(Fonte fonte) : m_fonte(std::move(fonte)) {}

    QString NomeTipo() const override { return QStringLiteral("Adodc"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;

private:
    Fonte m_fonte;
};
