#pragma once
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/cadastro/Linhas.h"

#include <QPointer>

class BlocoLinhas;
class CtrlText;
class GridOptions;
class ModeloBlocoLinhas;
class ModeloRecordset;
class QAction;
class QTableView;
class QToolBar;
class RelatorioScripts;
class RodapeGrade;
class FrmCadOrcTezItem;

// The quotes register ("Orçamentos") over CadOrcTez: the header of one revision with its
// customer, company, status and terms, its lines in the items grid ("Produtos"), the freight of
// the quote and its revisions. A status change saved here runs its transition inside the save's
// transaction; each cell typed into the items grid is written when it is committed.
class FrmCadOrcTez : public FormularioCadastro, public cadastro::GanchosLinhas {
    Q_OBJECT
public:
    explicit FrmCadOrcTez(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmCadOrcTez() override;

    // True when the quote on the form may be changed (the status rule); otherwise the message
    // was shown.
    bool ValidaAlteracao();
    // The rule for a stored quote, wherever its lines are written from (the grid, its toolbar, the
    // add-line dialog): the group may modify quotes, and the status as last saved is neither sent
    // nor approved. False after the message.
    static bool ValidaAlteracaoOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez);

    // ---- The items grid
    // Reloads the grid; Mantem keeps the current row and column.
    void AtualizaGrid(bool Mantem);
    // F7 on a column: one value applied to the selected rows, or to every row without a selection.
    void InformaValor(int Coluna);
    // One value applied to one row of the grid; a row that fails the column's check is skipped.
    void AplicaValorItem(int Linha, const QString& Coluna, const QString& Valor, int Motivo);
    // Moves a line to another number, shifting the lines between by one, in one statement.
    void RenumeraItem(qint32 AutoOrcTez, qint32 Antigo, qint32 Novo);
    // The loss reason: -1 when not answered with a number, 0 outside 1..3, else 1..3.
    int PerguntaMotivoPerda();

    BlocoLinhas* Itens() const { return m_itens; }
    QTableView* GradeItens() const;
    ModeloBlocoLinhas* ModeloItens() const;
    RodapeGrade* Rodape() const;
    // The add-line dialog last opened from the toolbar (nullptr when closed).
    FrmCadOrcTezItem* DialogoItem() const { return m_dialogoItem; }
    qint32 AutoAtual() const;

    // ---- The quote document
    // 0 the report viewer; 1 the PDF sent by e-mail to the quote's contact; 2 the PDF saved in the
    // quote folder and the folder opened. 1 and 2 mark the quote sent, only for the current
    // revision and only when the PDF was written (and, for 1, the message went).
    void OrcamentoCrystal(int Modo, qint32 AutoOrcTez);
    // Orcamentos/Orçamento <n>.pdf under the program folder.
    static QString ArquivoPdfOrcamento(const ContextoSistema& ctx, qint32 Orcamento);
    // The e-mail's subject by NomeEmpresaEmail and NomeCliEmail.
    static QString AssuntoEmailOrcamento(const ContextoSistema& ctx, qint32 Orcamento, const QString& EmpFan,
                                         const QString& NomeCli);

protected:
    void Form_Load() override;
    void Cadastro_Novo() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_SalvaEdit(qint32& CodAlt) override;
    void Cadastro_AposGravar() override;
    void Cadastro_Edit(bool& Enabled) override;
    void Cadastro_BuscaCampos() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

    // The items grid's hooks (FrmCadOrcTezItens.cpp): the edit rule, the checks of a typed cell and
    // what follows from it, F7's value and rows, renumbering after a delete, the fiscal class's
    // cell button, the freight box after a reload.
    bool Linhas_PodeAlterar(const QString& bloco) override;
    bool Linhas_AntesCelula(const QString& bloco, cadastro::CelulaLinhas& c) override;
    bool Linhas_GravaCelula(const QString& bloco, const cadastro::CelulaLinhas& c, const QVariant& chave) override;
    void Linhas_AposCelula(const QString& bloco, const cadastro::CelulaLinhas& c, const QVariant& chave) override;
    bool Linhas_PedeValor(const QString& bloco, const QString& coluna, const QList<int>& linhas, QString& valor,
                          bool& padrao) override;
    bool Linhas_AplicaValor(const QString& bloco, int linha, const QString& coluna, const QString& valor) override;
    void Linhas_AposAplicar(const QString& bloco, const QString& coluna) override;
    void Linhas_AposExclusao(const QString& bloco) override;
    void Linhas_BotaoCelula(const QString& bloco, int linha, const QString& coluna) override;
    void Linhas_Recarregou(const QString& bloco) override;

private:
    static cadastro::Definicao Tabelas();
    void AbreContatos(bool limpa);
    QString ContatoEscolhido() const;
    void MostraCliente();
    void MostraEmpresa();
    void VendedorDoCliente();
    void CalculaValorFrete();
    void CmdAplicarFrete_Click();
    void CmdGeraRev_Click();
    void CmdDuplicar_Click();
    void CmdGerarPedido_Click();
    void CmdImprimir_Click();
    void CmdEnviaEmail_Click();
    void CmdSalvaPdf_Click();
    bool GravaPdfOrcamento(RelatorioScripts& Relatorio, const QString& Formula, const QString& Arquivo);

    // The items grid and its toolbar.
    void MontaItens();
    void GravaColuna(qint32 autoItem, const QString& coluna, const QVariant& valor);
    void Reprecifica(qint32 autoItem);
    void CodClaFis_Botao();
    void Toolbar(const QString& chave);
    int TipoStatusSalvo() const;

    // The revisions grid.
    void MontaRevisoes();
    void AtualizaRevisoes();

    QString m_clienteContatos;
    bool m_calculandoFrete = false;
    QString m_respostaCampo = QStringLiteral("0");

    QToolBar* m_ferramentas = nullptr;
    BlocoLinhas* m_itens = nullptr;
    QVariant m_motivoCelula; // the loss reason asked for a typed lost quantity
    int m_motivoF7 = 0;      // the loss reason asked once for F7's rows
    CtrlText* m_claFis = nullptr;
    QTableView* m_gradeRev = nullptr;
    ModeloRecordset* m_modeloRev = nullptr;
    GridOptions* m_opcoesRev = nullptr;
    QPointer<FrmCadOrcTezItem> m_dialogoItem;
};
