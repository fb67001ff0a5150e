#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// Movement types of internal orders (CadTipoMov) with their flags.
class FrmCadTipoMov : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadTipoMov(ContextoSistema& ctx);

protected:
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
};
