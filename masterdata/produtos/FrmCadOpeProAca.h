#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// The default workstations of each leaf group of the finished-products branch (CadOpeProAca),
// in order; the plastics quote reads them. Every insert and delete is written at once.
class FrmCadOpeProAca : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadOpeProAca(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Inside the caller's transaction: holds the group's list until it ends and gives the order
    // the next workstation takes (1 for an empty group).
    static int ProximaOrdem(DBFunc& db, int grupo);

protected:
    void Botao_Click(const QString& nome) override;
    QString Detalhe_AntesDeGravar(const QString& detalhe, QVariantMap& valores, const QVariantMap& guardados) override;

private:
    static cadastro::Definicao Tabelas(const QString& ramo);
    static QString Ramo(ContextoSistema& ctx);
};
