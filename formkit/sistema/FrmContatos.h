#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

#include <functional>

// The contact persons of one customer (CadCliCon), with their e-mail addresses.
class FrmContatos : public FormularioCadastro {
    Q_OBJECT
public:
    FrmContatos(ContextoSistema& ctx, qint32 codcli, QWidget* parent = nullptr);

    const qint32 codcli;
    // The customer register's contact list, refilled after a save or a deletion.
    std::function<void()> AoAlterarContatos;

protected:
    void Cadastro_Novo() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void Cadastro_AposGravar() override;
    void Cadastro_AposExclusao() override;

private:
    static cadastro::Definicao Tabelas(qint32 codcli);
};
