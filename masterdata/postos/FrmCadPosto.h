#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class QButtonGroup;
class QRadioButton;

// The workstations (CadPosto): capacity and costs that scheduling and the sheets read, how the
// shop floor books work on them, and two lists written at once under the code shown: the
// operations (CadPostoOpe, through FrmCadOpe) and the alternative prices (CadPostoVal, typed in
// the grid). Deleting a workstation deletes its lists and routing steps in the same transaction.
class FrmCadPosto : public FormularioCadastro {
    Q_OBJECT
public:
    explicit FrmCadPosto(ContextoSistema& ctx, QWidget* parent = nullptr);

    static constexpr int kOpcoesApontamento = 8;
    // The booking mode that disables the batch link ("Peça por peça").
    static constexpr int kPecaPorPeca = 6;

protected:
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_GravaCampos() override;
    void Cadastro_SalvaEdit(qint32& CodAlt) override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void Cadastro_AposGravar() override;
    bool Detalhe_EditaLinha(const QString& detalhe, int linha) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas();
    void MontaAbas();
    void AjustaProducao();
    int OpcaoEscolhida() const;
    void RegraLigarLote();
    bool UsadoEmFicha(const QString& codigo);
    void AbreFormulario(const QString& nome);

    QButtonGroup* m_apon = nullptr;
    QRadioButton* m_opcao[kOpcoesApontamento] = {};
};
