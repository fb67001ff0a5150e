#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// The users of both products that share the database (CadUsu). The two password boxes are write
// only: bound to no column, they are empty on every record, and what is typed is stored as the
// Argon2id hash of the login (UsuSen) or as the digest the support portal reads (SenhaHelp); an
// untouched box keeps what is stored. User names are unique among active users without regard to
// case.
class FrmCadUsu : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadUsu(ContextoSistema& ctx, QWidget* parent = nullptr);

protected:
    void Cadastro_Novo() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void Cadastro_Limpar() override;
    void Cadastro_BuscaCampos() override;

private:
    static cadastro::Definicao Tabelas();
    bool SenhaGravada() const;
    void LimpaSenhas();
};
