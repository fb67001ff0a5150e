#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// Payment terms (CadPra): code and description; the rest of the table is kept elsewhere.
class FrmCadCond : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadCond(ContextoSistema& ctx);

protected:
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
};
