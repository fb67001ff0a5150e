#pragma once
#include "formkit/cadastro/FormularioCadastro.h"

class ModeloGradeEditavel;
class QButtonGroup;
class QRadioButton;
class QTabWidget;
class QTableView;

// The workstations (CadPosto): capacity and costs that scheduling and the sheets read, how the
// shop floor books work on them, and two lists written at once under the code shown: the
// operations (CadPostoOpe, through FrmCadOpe) and the alternative prices (CadPostoVal, typed in
// the grid). Deleting a workstation deletes its lists in the same transaction.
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
    void Cadastro_AposExclusao() override;
    void Cadastro_AposGravar() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    static cadastro::Definicao Tabelas();
    void MontaAbas();
    void AjustaProducao();
    // The code the lists are kept under: the one shown, or the one typed for a new workstation.
    QString CodigoListas() const;
    bool ConfereCodigoListas();
    int OpcaoEscolhida() const;
    void RegraLigarLote();
    void CarregaListas();
    void CarregaOperacoes();
    void CarregaPrecos();
    void NovaOperacao();
    void EditaOperacao();
    void ExcluiOperacao();
    void ExcluiPreco();
    bool UsadoEmFicha(const QString& codigo);
    bool Relacionado(const QString& tabela, const QString& codigo, int tipoCodigo);
    bool ExclusaoAberta() const;
    void AbreFormulario(const QString& nome);

    QTabWidget* m_abas = nullptr;
    QButtonGroup* m_apon = nullptr;
    QRadioButton* m_opcao[kOpcoesApontamento] = {};
    QTableView* m_gridOpe = nullptr;
    QTableView* m_gridPreco = nullptr;
    ModeloGradeEditavel* m_operacoes = nullptr;
    ModeloGradeEditavel* m_precos = nullptr;
    quint64 m_exclusao = 0; // the transaction opened for a delete, which the engine's delete joins
};
