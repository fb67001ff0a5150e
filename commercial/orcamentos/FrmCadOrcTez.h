#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

// The quotes register ("Orçamentos") over CadOrcTez: the header of one revision with its
// customer, company, status and terms, and the freight of the quote. A status change saved here
// runs its transition inside the save's transaction.
class FrmCadOrcTez : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadOrcTez(ContextoSistema& ctx, QWidget* parent = nullptr);

    // True when the quote on the form may be changed (the status rule); otherwise the message
    // was shown.
    bool ValidaAlteracao();

protected:
    void Form_Load() override;
    void Cadastro_Novo() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_SalvaEdit(qint32& CodAlt) override;
    void Cadastro_BuscaCampos() override;

private:
    static cadastro::Definicao Tabelas();
    void AbreContatos(bool limpa);
    void MostraCliente();
    void MostraEmpresa();
    void CalculaValorFrete();
    void CmdAplicarFrete_Click();
    qint32 AutoAtual() const;

    QString m_clienteContatos;
    bool m_calculandoFrete = false;
};
