#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// Units of measure (CadUnidade), kept here only where the business product never ran on the
// database (GestaoAusente): its own screens keep them otherwise.
class FrmCadUnidade : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadUnidade(ContextoSistema& ctx);

protected:
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
};
