#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// Outside services (CadTrat): work bought from third parties, named on technical-sheet lines of
// kind TT and on maintenance plans and orders; with the notes of the shown service.
class FrmCadTrat : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadTrat(ContextoSistema& ctx, QWidget* parent = nullptr);

    QWidget* CtrlAnotacao1 = nullptr;

protected:
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
};
