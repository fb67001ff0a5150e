#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// The composition of a compound material (a product of type 8): its base raw materials (type 1)
// with the percentage of each, as CadKit rows written at once. The percentages of one compound
// never add up to more than 100.
class FrmCadCompMP : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadCompMP(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Inside the caller's transaction: holds the compound's composition until it ends and gives
    // its current total, so two workstations changing one compound at once cannot pass 100
    // together.
    static double TotalTravado(DBFunc& db, const QString& composto);

protected:
    void Botao_Click(const QString& nome) override;
    QString Detalhe_AntesDeGravar(const QString& detalhe, QVariantMap& valores, const QVariantMap& guardados) override;

private:
    static cadastro::Definicao Tabelas();
};
