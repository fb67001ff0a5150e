#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// Fiscal classifications (CadClaFis) with their IPI rate; the code is typed by the user.
class FrmCadClaFis : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadClaFis(ContextoSistema& ctx);

protected:
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
};
