#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// The suppliers (CadFor) as code and name: the supplier named on products, purchase orders and
// invoices.
class FrmCadFor : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadFor(ContextoSistema& ctx, QWidget* parent = nullptr);

protected:
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
};
