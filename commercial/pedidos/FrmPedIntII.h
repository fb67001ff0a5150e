#pragma once
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/cadastro/Linhas.h"

#include <QSet>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>

class BlocoLinhas;
class CtrlSemafaro;
class ModeloItensPedido;
class ModeloRecordset;
class ObjetoImpressora;
class QTableView;
class QTimer;

// "Pedido Interno": the internal order (CadPed) with its lines (CadPedItem) on the tab "Itens:".
// The header is a register on the kit; the lines are the kit's lines block (ModeloItensPedido),
// written at once by AddItem and by the grid, never by the order's save: the checks of a typed
// cell, its reasons and change log are the block's hooks. Other screens fill the entry strip
// (Text(n) boxes and lookups) and call AddItem, Listar or CmdAdi_Click.
class FrmPedIntII : public FormularioCadastro, public cadastro::GanchosLinhas {
    Q_OBJECT
public:
    explicit FrmPedIntII(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmPedIntII() override;

    // Adds one line from the entry strip to the order shown (Observacao goes in front of the
    // observation box); Manual for the "+" button. False when nothing was added.
    bool AddItem(const QString& Observacao, bool Manual);
    Q_INVOKABLE void CmdAdi_Click();
    // Reads the grid of the order shown again.
    Q_INVOKABLE void Listar();
    // Columns, totals and colours of the grid.
    void ConfiguraGridItens();
    void CarregaDesenhos();
    void AbreProdutos(qint32 Cliente);
    // The product chosen in the strip: revision, description, price, units.
    void CarregaProduto();
    // The stock quantity of the strip from the customer's unit and quantity.
    void CalculaQtd();
    // True when the customer's order number is on another order of the customer (with
    // messages: said, and for a closed one the box emptied when the user does not repeat it).
    bool ValidaNumPedCli(bool Mensagens);
    // Whether the order shown may be cancelled (the messages said why not).
    bool ValidaCancelamento();
    void CancelaPedido(qint32 NrPed);
    void CancelaItem(qint32 Auto);
    void ReabreItem(qint32 Auto);
    // "Gerar O.S.".
    void CmdOS_Click();
    // "&Imprimir": with ImpPedCrystal the template "RelPedido" of the order shown, otherwise the
    // production-control sheet drawn on the program's printer after the printer choice.
    void CmdImprimir_Click();
    // The drawn sheet of the order shown on imp, the lines as the grid lists them.
    void ImprimePedido(ObjetoImpressora& imp, bool MostraValores);
    // The sheet's page header, on every page: the logo and the order number, or the company's name.
    void Cabecalho(ObjetoImpressora& imp);
    // The line table's headings at the cursor's line.
    void CabecalhoItens(ObjetoImpressora& imp, bool MostraValores);
    // The lines, the total and the closing block with the commercial conditions.
    void ImprimeItens(ObjetoImpressora& imp, bool MostraValores);
    // The template path: hook 960, then "RelPedido" for the order with the user's name as its
    // parameter, previewed (or, given a file, exported to that PDF). False when it failed.
    bool RelatorioViaCristal(const QString& ArquivoPdf = QString());
    // "Imprimir Itens": the item list of this order, or of the orders chosen in FrmSelPed.
    void CmdImprimirItens_Click();
    // "&Duplicar": the order shown and its lines copied into a new open order, which is shown.
    void CmdDuplicar_Click();
    // F2 in the contact box: the customer's contacts (FrmBusCon), the chosen one into the box.
    void AbreContatos();
    // Enter in the project box: the project-import window for the project typed.
    void ImportarProjeto();
    // Set by the project-import window while it adds lines: a change of the product lookup does
    // not refill the entry strip from the product.
    Q_PROPERTY(bool Importando MEMBER Importando)
    bool Importando = false;
    // F11 on the current line: cancel or reopen it.
    void CancelaReabreLinha();
    // Delete on the grid: the selected lines, else the current one, through the lines block.
    void ExcluiLinhas();
    // The reason for a change of kind Tipo (0 delivery date, 1 duplicated customer order number,
    // 2 quantity, 3 value, 4 deletion of lines): with the change reasons on, the reason prompt
    // opens and Motivo takes the reason chosen (0 none: the change is refused, false). With the
    // reasons off nothing is asked and the change goes on with no reason.
    bool PedeMotivoAlteracao(int Tipo, qint32& Motivo);
    // The history row of a change made with reason Motivo (AutoItem 0 for the order's header);
    // nothing without a reason.
    void GravaAlteracaoPedido(qint32 Motivo, int Tipo, qint32 AutoItem, const QVariant& Antes, const QVariant& Depois);
    // The change history of the order shown (with the change reasons on), newest first.
    void ListarMtvAlt();

    // The generation "Gerar O.S." runs: the service-order module's, for the order, the line order
    // (0 drawing, 1 project number, 2 insertion, 3 item), the form whose caption shows the
    // progress and TransCompAG. Its answer: 0 nothing more, 1 a delivery date is missing, 2
    // generated, 3 the order changed. A test may put its own in its place.
    std::function<int(qint32 NrPed, int Ordem, QWidget* Progresso, bool TransCompAG)> GeraOSPedido;

    QTableView* DBGridGeral = nullptr;
    QTableView* DBGridMtv = nullptr;
    ModeloItensPedido* Itens() const;
    BlocoLinhas* BlocoItens() const { return m_bloco; }
    CtrlSemafaro* CtrlSemafaro1 = nullptr;
    // The one-shot re-list after a line number changed.
    QTimer* Timer = nullptr;
    // The order number shown; 0 for a new or no order.
    qint32 NrPed() const;

protected:
    void Form_Load() override;
    void Cadastro_Novo() override;
    void Cadastro_BuscaCampos() override;
    void Cadastro_ValidaGravar(bool& Cancel) override;
    void Cadastro_GravaCampos() override;
    void Cadastro_AposGravar() override;
    void Cadastro_Limpar() override;
    void Cadastro_Edit(bool& Enabled) override;
    void Cadastro_ValidaExcluir(bool& Cancel) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // The lines block's moments.
    QVariantList Linhas_Parametros(const QString& bloco) override;
    bool Linhas_AntesCelula(const QString& bloco, cadastro::CelulaLinhas& c) override;
    bool Linhas_GravaCelula(const QString& bloco, const cadastro::CelulaLinhas& c, const QVariant& chave) override;
    void Linhas_AposCelula(const QString& bloco, const cadastro::CelulaLinhas& c, const QVariant& chave) override;
    QString Linhas_AntesLinha(const QString& bloco, QVariantMap& valores) override;
    bool Linhas_PodeExcluir(const QString& bloco, const QVariantList& chaves) override;
    QString Linhas_AntesExclusao(const QString& bloco, const QVariantList& chaves) override;
    void Linhas_AposExclusao(const QString& bloco) override;
    bool Linhas_PedeValor(const QString& bloco, const QString& coluna, const QList<int>& linhas, QString& valor,
                          bool& padrao) override;
    void Linhas_EditaLinha(const QString& bloco, int linha) override;
    void Linhas_Recarregou(const QString& bloco) override;

private:
    static cadastro::Definicao Tabelas(bool cadProAca, const QString& nomeCliente, qint32 empresa, int casas);
    void MontaItens();
    void AplicaDireitos();
    int OpcaoOrdem() const;
    double DescontoPedido();
    void RelistaMantendo();
    void CtrlCli_Validate();
    void LimpaEntrada(bool manual);
    bool ValidaNumero(int indice, bool relista);
    void Mensagem(const QString& texto, int icone, const QString& titulo = QString());
    QString PedeMotivo();
    void AbreTela(const QString& nome, int modal = 1);
    void DBGridGeral_DblClick();
    void CmdInserirOS_Click();
    void CmdXPed_Click();
    void CmdPrevisao_Click();
    void LblOS_PCP_DblClick();

    BlocoLinhas* m_bloco = nullptr;
    // What the hooks of one typed cell carry from its checks to its write: the reason chosen and
    // the customer's quantity that follows the quantity.
    qint32 m_motivoCelula = 0;
    QVariant m_qtdPedCelula;
    // What the hooks of one added line carry: numbered by the order's next number, the project
    // node it came from.
    bool m_abrindo = true; // while the form is built: the lines are read once at its end
    bool m_itemAutomatico = false;
    qint32 m_motivoExclusao = 0; // the reason of the lines being deleted
    QString m_noProjeto;
    ModeloRecordset* m_historico = nullptr;
    qint32 m_empresaRestrita = 0;
    int m_instalacao = 0;
    bool m_pedMtvAlt = false, m_analiseProd = false, m_travValor = false, m_infObsCancelaOS = false;
    bool m_cadProAca = false, m_itemPedAuto = false, m_precoTabela = false, m_transCompAG = false;
    bool m_geraOS = false, m_bloqTamNumPedCli = true;
    bool m_cancelaNaGravacao = false;
    QString m_motivoCancelamento;
    bool m_impPedCrystal = false;
    // The order's total as the "Total:" label shows it, unrounded.
    double m_totalPedido = 0;
    // Company and customer data of the drawn sheet, read once per print.
    struct DadosImpressao;
    std::shared_ptr<const DadosImpressao> m_dadosImpressao;
    void CarregaDadosImpressao();
    void NovaPaginaPedido(ObjetoImpressora& imp);
    // The reasons chosen in the save's checks, written with the save's fields.
    qint32 m_motivoEntrega = 0, m_motivoNumPedCli = 0;
    bool m_emAnalise = false;
    qint32 m_produtosDe = -1; // the customer whose products the product lookup lists (0 all)
    QString m_nomeCliente;
    int m_linhaTimer = -1, m_colunaTimer = -1;
};
