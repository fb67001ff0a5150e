#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// The carriers (CadTrans): chosen on customers, orders and invoices. The city is kept by name
// through the municipality list, and the state follows the chosen city.
class FrmTrans : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmTrans(ContextoSistema& ctx, QWidget* parent = nullptr);

protected:
    void Cadastro_Novo() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;

private:
    static cadastro::Definicao Tabelas();
};
