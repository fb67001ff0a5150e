#pragma once
#include "core/base/vbscript/ObjetoVB.h"
#include "core/dados/Recordset.h"

// A recordset as scripts use it: rs.EOF, rs.MoveNext, rs("Campo") and rs.Fields("Campo") (a
// field whose default member is Value), rs.Fields(0).Name, rs.RecordCount, Find, Sort, Filter,
// AddNew, Update, Delete. For Each walks its fields.
class ObjetoRecordsetVB : public ObjetoVB {
public:
    explicit ObjetoRecordsetVB(RecordsetPtr rs) : m_rs(std::move(rs)) {}
    RecordsetPtr Recordset_() const { return m_rs; }

    QString NomeTipo() const override { return QStringLiteral("Recordset"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override;
    std::vector<ValorVB> Elementos(InterpretadorVB& vb) override;
    const void* Identidade() const override { return m_rs.get(); }

    // The field of a name or index (0-based) as a script object.
    ValorVB Campo(InterpretadorVB& vb, const ValorVB& chave);

private:
    int IndiceDe(InterpretadorVB& vb, const ValorVB& chave) const;
    RecordsetPtr m_rs;
};
