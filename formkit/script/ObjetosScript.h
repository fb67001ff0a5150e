#pragma once
#include "core/base/vbscript/ObjetoVB.h"

#include <QVariant>
#include <memory>
#include <vector>

class DBFuncCol;

// "Col": the hook's input values in a fixed order, as the old Collection: Col(1), Col.Item(1),
// Col.Count, Col.Add value; an item added with a key is also found by it, without regard to case
// (Col("NrPed")).
class ColecaoVB : public ObjetoVB {
public:
    ColecaoVB() = default;
    explicit ColecaoVB(const QVariantList& valores);
    QString NomeTipo() const override { return QStringLiteral("Collection"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    std::vector<ValorVB> Elementos(InterpretadorVB& vb) override;
    // An item with its key (empty: none).
    void Adiciona(const QVariant& valor, const QString& chave = QString());

    std::vector<ValorVB> itens;
    std::vector<QString> chaves; // lower case, one per item
};

// "Retorno": one staged field (Campo, Valor, Atualiza, Tipo) that the caller owns and reads back.
class ObjetoDBFuncColVB : public ObjetoVB {
public:
    explicit ObjetoDBFuncColVB(std::shared_ptr<DBFuncCol> col) : m_col(std::move(col)) {}
    QString NomeTipo() const override { return QStringLiteral("DBFuncCol"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override;
    const void* Identidade() const override { return m_col.get(); }

private:
    std::shared_ptr<DBFuncCol> m_col;
};
