#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// Revisions of a customer's drawing (CadDesRev): customer, drawing and revision are typed only
// while a new revision is entered, and the revision box proposes the drawing's next revision.
class FrmCadDesRev : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadDesRev(ContextoSistema& ctx, QWidget* parent = nullptr);

protected:
    void Form_Load() override;
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas();
    void HabilitaChave(bool habilita);
    void PropoeRevisao();
};
