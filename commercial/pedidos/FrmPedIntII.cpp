/*
 * Runs the internal-order form: the header, its lines with their entry strip, the change history,
 * and actions such as generating service orders, duplicating, printing and cancelling. Tabelas
 * describes the form as data; the record engine and the line block then call back through the
 * Cadastro_ and Linhas_ methods, which add this form's checks and extra writes. Questions to the
 * user come before a transaction opens, and their answers wait in members such as m_motivoEntrega
 * until the method inside the transaction uses them. The grid is refreshed through Listar, which
 * does nothing while m_abrindo is set and is followed by new totals and history.
 */
#include "commercial/pedidos/FrmPedIntII.h"

#include "commercial/LimiteCredito.h"
#include "commercial/TelasContratadasCommercial.h"
#include "commercial/pedidos/FrmBusCon.h"
#include "commercial/pedidos/FrmPedMtv.h"
#include "commercial/pedidos/FrmPedMtvAlt.h"
#include "commercial/pedidos/FrmSelPed.h"
#include "commercial/pedidos/ImpressaoItensPedido.h"
#include "commercial/pedidos/ModeloItensPedido.h"
#include "commercial/pedidos/ModuloPedido.h"
#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModeloRecordset.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/FrmVisLogAlt.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/sistema/CatalogoOpcoes.h"
#include "masterdata/clientes/CtrlSemafaro.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSGeraOS.h"
#include "serviceorders/telas/FrmLisOS.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>

using namespace cadastro;

namespace {

// The name under which changes of a line are logged. Linhas_AposCelula writes with it and the
// Alt+F9 window in eventFilter filters by it, so both must keep using the same constant or the
// window would show no rows.
const QString kTelaItem = QStringLiteral("FrmPedIntII-Item");

// Reads a database or text value as a number, with 0 for null, invalid and non-numeric input. A
// null service order and the text "abc" both give 0, so callers that must tell "none" from zero
// test IsNull themselves.
double NumeroPed(const QVariant& v)
{
    return RuntimeVB::IsNull(v) || !v.isValid() || !RuntimeVB::IsNumeric(v) ? 0.0 : RuntimeVB::CDbl(v);
}

// Options are stored as numbers: any value other than zero is on, while null, empty or non-numeric
// text counts as off.
bool Ligado(const QVariant& v)
{
    return NumeroPed(v) != 0;
}

// Gives an invalid QDate for an empty or unreadable text. Callers must test isValid before
// comparing, because Qt orders an invalid date before every valid one and an empty box would pass
// for a date in the past.
QDate DataDe(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || !RuntimeVB::IsDate(t))
        return QDate();
    return RuntimeVB::CDate(t).date();
}

// The change history as the grid shows it: the query's names as captions (the server folds
// them to lower case), the moment and both values centred.
class ModeloHistorico : public ModeloRecordset {
public:
    using ModeloRecordset::ModeloRecordset;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        // Captions go by position, so this list must keep the order of the columns in the select
        // of ListarMtvAlt. A column added there without a caption here would shift the ones after
        // it.
        static const char* const rotulos[] = {"Alterado por", "Alterado em", "Tipo", "Motivo",  "Antes",
                                              "Apos",         "Registro",    "Item", "Desenho", "OS"};
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0
            && secao < static_cast<int>(std::size(rotulos)))
            return QString::fromUtf8(rotulos[secao]);
        return ModeloRecordset::headerData(secao, orientacao, papel);
    }
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        // Columns are counted from 0: 1 is the moment of the change, 4 and 5 are the values before
        // and after. The numbers follow the select of ListarMtvAlt and must change with it.
        if (papel == Qt::TextAlignmentRole)
            return QVariant::fromValue(
                Qt::Alignment((indice.column() == 1 || indice.column() == 4 || indice.column() == 5)
                                  ? Qt::AlignCenter
                                  : Qt::AlignLeft | Qt::AlignVCenter));
        return ModeloRecordset::data(indice, papel);
    }
};

} // namespace

// Called from the constructor's initialiser list, before the form's own members exist. That is why
// everything that depends on the installation arrives as a parameter instead of being read from a
// member.
cadastro::Definicao FrmPedIntII::Tabelas(bool cadProAca, const QString& nomeCliente, qint32 empresa, int casas)
{
    Definicao d;
    d.nome = QStringLiteral("FrmPedIntII");
    d.titulo = QStringLiteral("Pedido Interno");
    // With finished products off the column name is empty, as it is for the boxes of the entry
    // strip, so the movement type is shown but bound to no column of the order.
    const char* tipoMov = cadProAca ? "TipoMov" : "";
    // clang-format off
    d.controles = {
        // control         column               label                                   input kind    length notes                         tab         frame
        {"Text(0)",        "NrPed",             "Nr. Pedido:",                          "N",          10,    CaixaCodigo,                  "TabDados", "FraPedido"},
        {"Text(1)",        "DataEmiss",         "Emissão:",                             "D",          10,    MesmaLinha,                   "TabDados", "FraPedido"},
        {"CbSit",          "Situacao",          "Situação:",                            Tipo::Combo,  12,    MesmaLinha,                   "TabDados", "FraPedido"},
        {"CtrlCli",        "CodCli",            "Cliente:",                             Tipo::Lookup, 0,     MudancaEdita,                 "TabDados", "FraPedido"},
        {"Text(15)",       "NumPedCli",         "Nr.Ped. Cliente:",                     "T",          0,     Nenhuma,                      "TabDados", "FraPedido"},
        {"Text(2)",        "NrOrc",             "Nr. Projeto:",                         "T",          10,    MesmaLinha,                   "TabDados", "FraPedido"},
        {"CmdProj",        "",                  "Proj",                                 Tipo::Botao,  0,     MesmaLinha | SemRotulo,       "TabDados", "FraPedido"},
        {"Text(5)",        "Contato",           "Contato:",                             "T",          40,    Nenhuma,                      "TabDados", "FraPedido"},
        {"Text(3)",        "Fone",              "Telefone:",                            "T",          20,    MesmaLinha,                   "TabDados", "FraPedido"},
        {"Text(4)",        "PraEnt",            "Prazo de Entrega:",                    "D",          10,    Nenhuma,                      "TabDados", "FraPedido"},
        {"Label29",        "DataEntregaInicial","Entrega Original:",                    Tipo::Rotulo, 10,    MesmaLinha,                   "TabDados", "FraPedido"},
        {"LblOS_PCP",      "NrServPCP",         "O.S. PCP:",                            Tipo::Rotulo, 8,     MesmaLinha,                   "TabDados", "FraPedido"},
        {"CtrlPra",        "ConPag",            "Condição de Pagamento:",               Tipo::Lookup, 0,     MudancaEdita,                 "TabDados", "FraPedido"},
        {"Text(7)",        "IPI",               "IPI %:",                               "N",          8,     MesmaLinha,                   "TabDados", "FraPedido"},
        {"CtrlTrans",      "Transp",            "Transportadora:",                      Tipo::Lookup, 0,     MudancaEdita,                 "TabDados", "FraPedido"},
        {"Text(14)",       "Desc",              "Desconto %:",                          "N",          8,     MesmaLinha,                   "TabDados", "FraPedido"},
        {"CtrlEmp",        "Empresa",           "Empresa:",                             Tipo::Lookup, 0,     MudancaEdita,                 "TabDados", "FraPedido"},
        {"Text(18)",       "TF",                "T.F. %:",                              "N",          8,     MesmaLinha,                   "TabDados", "FraPedido"},
        {"CtrlTipoMov",    tipoMov,             "Tipo de Movimentação:",                Tipo::Lookup, 0,     MudancaEdita,                 "TabDados", "FraPedido"},
        {"Text(25)",       "ValorFrete",        "Valor Frete:",                         "V",          12,    MesmaLinha,                   "TabDados", "FraPedido"},
        {"CtrlResp",       "Vendedor",          "Responsável:",                         Tipo::Lookup, 0,     MudancaEdita,                 "TabDados", "FraPedido"},
        {"CtrlVen",        "CodVen",            "Vendedor:",                            Tipo::Lookup, 0,     MudancaEdita,                 "TabDados", "FraPedido"},
        {"OpDest(0)",      "Frete",             "Destinatário",                         Tipo::Opcao,  0,     Nenhuma,                      "TabDados", "FraFrete", 1},
        {"OpDest(1)",      "Frete",             "Emitente",                             Tipo::Opcao,  0,     MesmaLinha,                   "TabDados", "FraFrete", 0},
        {"ChkMP",          "MatPri",            "Matéria Prima fornecida pelo Cliente", Tipo::Marca,  0,     Nenhuma,                      "TabDados", "FraOpcoes"},
        {"ChkComRet",      "ComRet",            "C/ Retorno",                           Tipo::Marca,  0,     MesmaLinha,                   "TabDados", "FraOpcoes"},
        {"Text(9)",        "Obs",               "Observações:",                         "T",          0,     MultiLinha | Largo,           "TabDados", "FraObs"},
        // The entry strip of a new line: not bound, typing in it never edits the order.
        {"Text(13)",       "",                  "Item:",                                "N",          6,     Nenhuma,                      "TabItens", "FraItens"},
        {"Text(16)",       "",                  "Nr. Orc.:",                            "T",          10,    MesmaLinha,                   "TabItens", "FraItens"},
        {"CtrlDesenho",    "",                  "Desenho:",                             Tipo::Lookup, 0,     MesmaLinha,                   "TabItens", "FraItens"},
        {"Text(11)",       "",                  "Descrição:",                           "T",          0,     Largo,                        "TabItens", "FraItens"},
        {"Text(10)",       "",                  "Quant.:",                              "N",          10,    Nenhuma,                      "TabItens", "FraItens"},
        {"Text(12)",       "",                  "Valor:",                               "V",          12,    MesmaLinha,                   "TabItens", "FraItens"},
        {"Text(17)",       "",                  "Desc. %:",                             "N",          6,     MesmaLinha,                   "TabItens", "FraItens"},
        {"Text(8)",        "",                  "Data Entr.:",                          "D",          10,    Nenhuma,                      "TabItens", "FraItens"},
        {"Text(6)",        "",                  "Ordem de Compra:",                     "T",          20,    MesmaLinha,                   "TabItens", "FraItens"},
        {"Text(21)",       "",                  "Rev.:",                                "T",          6,     MesmaLinha,                   "TabItens", "FraItens"},
        {"Text(23)",       "",                  "Qtd Pedido:",                          "N",          10,    Nenhuma,                      "TabItens", "FraItens"},
        {"Text(24)",       "",                  "U.M.:",                                "T",          4,     MesmaLinha | Desabilitado,    "TabItens", "FraItens"},
        {"CtrlUnidade",    "",                  "U.M. Pedido:",                         Tipo::Lookup, 0,     MesmaLinha,                   "TabItens", "FraItens"},
        {"Text(22)",       "",                  "Observação:",                          "T",          0,     Largo,                        "TabItens", "FraItens"},
        {"ChkOutros",      "",                  "Outros Clientes",                      Tipo::Marca,  0,     SemMotor,                     "TabItens", "FraItens"},
        {"ChkInfProd",     "",                  "Informações do Produto",               Tipo::Marca,  0,     MesmaLinha | SemMotor,        "TabItens", "FraItens"},
        {"CmdAdi",         "",                  "+",                                    Tipo::Botao,  0,     MesmaLinha | SemRotulo,       "TabItens", "FraItens"},
        {"OptOrdem(0)",    "",                  "Desenho",                              Tipo::Opcao,  0,     Nenhuma,                      "TabItens", "FraOrdem", 0},
        {"OptOrdem(1)",    "",                  "Inserção",                             Tipo::Opcao,  0,     MesmaLinha,                   "TabItens", "FraOrdem", 1},
        {"OptOrdem(2)",    "",                  "Nr. Orc.",                             Tipo::Opcao,  0,     MesmaLinha,                   "TabItens", "FraOrdem", 2},
        {"OptOrdem(3)",    "",                  "Item",                                 Tipo::Opcao,  0,     MesmaLinha,                   "TabItens", "FraOrdem", 3},
        {"CmdImprimirItens", "",                "Imprimir Itens",                       Tipo::Botao,  0,     MesmaLinha | SemRotulo,       "TabItens", "FraOrdem"},
        {"LblQtdItens",    "",                  "Qtd. de Itens:",                       Tipo::Rotulo, 6,     Nenhuma,                      "TabItens", "FraTotais"},
        {"LblQuant",       "",                  "Quant.:",                              Tipo::Rotulo, 10,    MesmaLinha,                   "TabItens", "FraTotais"},
        {"LblTotal",       "",                  "Total:",                               Tipo::Rotulo, 14,    MesmaLinha,                   "TabItens", "FraTotais"},
        {"LblF11",         "",                  "",                                     Tipo::Rotulo, 24,    SemRotulo,                    "TabItens", "FraTotais"},
        // The change history (with the change reasons on): the grid goes below the button.
        {"CmdMotivo",      "",                  "Cadastro de Motivo",                   Tipo::Botao,  0,     SemRotulo,                    "TabHistorico", "FraHistorico"},
    };
    d.abas = {{"TabDados", "Dados:"}, {"TabItens", "Itens:"}, {"TabHistorico", "Histórico:"}};
    // The lines: the grid below the entry strip, in the frame "Itens:".
    d.linhas = {ModeloItensPedido::Definicao(casas)};
    d.molduras = {{"FraPedido", "", "TabDados"}, {"FraFrete", "Frete:", "TabDados"},
                  {"FraOpcoes", "", "TabDados", true}, {"FraObs", "", "TabDados"},
                  {"FraItens", "Itens:", "TabItens"}, {"FraOrdem", "Ordem:", "TabItens"},
                  {"FraTotais", "", "TabItens", true}, {"FraHistorico", "Registros: 0", "TabHistorico"}};
    d.comandos = {{"CmdImprimir", "&Imprimir"}, {"CmdDuplicar", "&Duplicar"},
                  {"CmdOS", "Gerar O.S."}, {"CmdInserirOS", "Inserir O.S."}, {"CmdPrevisao", "Previsão", "Previsão da Produção"},
                  {"CmdXPed", "XPed Itens"}};
    // clang-format on
    QString listar = QStringLiteral("SELECT CadPed.NrPed, CadPed.NumPedCli, CadCli.%1, CadPed.DataEmiss, CadPed.PraEnt,"
                                    "CadPed.NrOrc,cadped.Contato FROM CadPed INNER JOIN CadCli ON CadPed.CodCli ="
                                    " CadCli.CODICLI where 1=1")
                         .arg(nomeCliente);
    // The list of orders follows the company restriction of the user's right; 0 lists every
    // company. The "where 1=1" above lets this condition be appended with "and" whether or not
    // others come before it.
    if (empresa != 0)
        listar += QStringLiteral(" and cadped.empresa = %1").arg(empresa);
    listar += QStringLiteral(" ORDER BY CadPed.NrPed");
    // clang-format off
    d.interfaces = {
        "MnPedInt",
        {
            {"CtrlPra", "Select CodPrazo,DesPrazo From CadPra order by DesPrazo", "CodPrazo", "DesPrazo", {},
             {{"CodPrazo", "Código"}, {"DesPrazo", "Descrição"}}},
            {"CtrlTrans", "select transcodigo,transnome from CadTrans order by TransNome", "transcodigo", "transnome", {},
             {{"transcodigo", "Código"}, {"transnome", "Descrição"}}},
            {"CtrlTipoMov", "Select Auto,Descricao from Cadtipomov order by descricao", "Auto", "Descricao", {},
             {{"Auto", "Código"}, {"Descricao", "Descrição"}}},
            {"CtrlResp", "Select Codigo,Descricao,case when inativo=0 then 'Não' else 'Sim' end as Inativo  from CadFunTez"
                         " order by descricao", "Codigo", "Descricao", {}, {{"Codigo", "Código"}, {"Descricao", "Nome"}}},
            {"CtrlVen", "Select Codigo,Descricao,case when inativo=0 then 'Não' else 'Sim' end as Inativo from CadVen"
                        " where tipo = 'V' order by descricao", "Codigo", "Descricao", {},
             {{"Codigo", "Código"}, {"Descricao", "Nome"}}},
            {"CtrlListar", listar, "NrPed", nomeCliente, "NrPed",
             {{"NrPed", "Nr.Ped."}, {"NumPedCli", "Nr.Ped. Cliente", 1440}, {nomeCliente, "Cliente", 3060},
              {"DataEmiss", "Emissão"}, {"PraEnt", "Entrega"}, {"NrOrc", "Projeto"}}},
        },
        {0, "CadPed", "NrPed", 1, "", "NrPed", "Auto"},
    };
    // The required fields; a failing one brings its page forward.
    using validacao::Teste;
    // Makes the rule for a required field, with the failing control also as the one that takes the
    // focus.
    const auto embranco = [](const char* controle, const char* mensagem) {
        return validacao::Regra{.teste = Teste::EmBranco, .controle = controle, .mensagem = mensagem,
                                .foco = controle, .icone = Dialogos::Icone::Exclamacao};
    };
    // The list is put together in three steps so that the movement type, which exists as a
    // requirement in some installations only, takes its place between the issue date and the
    // company.
    d.regras = {
        embranco("CtrlCli", "Você precisa preencher o campo Cliente."),
        embranco("Text(1)", "Você precisa preencher a Data de Emissão."),
    };
    // A predicate is used in place of the plain blank test because it also looks at isEnabled: a
    // lookup the user can't type in is not demanded.
    if (cadProAca)
        d.regras.push_back({.teste = Teste::Predicado, .controle = "CtrlTipoMov",
                            .mensagem = "Você precisa preencher o campo Tipo de movimentação.", .foco = "CtrlTipoMov",
                            .falha = [](FormularioCadastro& f) {
                                const CtrlText* c = f.CtrlLookup("CtrlTipoMov");
                                return c->isEnabled() && c->Codigo().trimmed().isEmpty();
                            },
                            .icone = Dialogos::Icone::Exclamacao});
    for (const auto& [controle, mensagem] : {
             std::pair{"CtrlEmp", "Você precisa preencher o campo Empresa."},
             std::pair{"CtrlPra", "Você precisa preencher o campo Condição de Pagamento."},
             std::pair{"CtrlTrans", "Você precisa preencher o campo Transportadora."},
             std::pair{"CtrlResp", "Você precisa preencher o campo Responsável."},
         })
        d.regras.push_back(embranco(controle, mensagem));
    // clang-format on
    return d;
}

namespace {

// A free function, since the constructor needs the value before the object exists and asks for it
// again for the member. The result 0 stands for no restriction and is tested that way by the
// callers.
qint32 EmpresaRestrita(ContextoSistema& ctx)
{
    try {
        const ClsAcesso acesso(&ctx);
        if (acesso.Permissao(QStringLiteral("MnPedInt")).SomenteEmpresa != 0)
            return acesso.getEmpresa();
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmPedIntII.Form_Load"));
    }
    return 0;
}

} // namespace

// The settings are read twice on purpose of order: once for Tabelas in the initialiser list, and
// again in the body for the members. m_empresaRestrita and m_nomeCliente must be set before
// Carrega, because Form_Load reads the first and AbreProdutos the second.
FrmPedIntII::FrmPedIntII(ContextoSistema& ctx, QWidget* parent)
    : FormularioCadastro(ctx,
                         Tabelas(Ligado(LeParametroTez(ctx, QStringLiteral("CadProAca"), QStringLiteral("0"))),
                                 RetornaCampoNomeCliente(ctx), EmpresaRestrita(ctx), ctx.CasasDecimais),
                         parent)
{
    // CmdOS_Click calls the generation through this member and not directly, so another function
    // can take its place. The order is narrowed to quint8, which is enough for the values 0 to 3
    // that CmdOS_Click passes.
    GeraOSPedido = [&ctx](qint32 nr, int ordem, QWidget* progresso, bool transCompAG) {
        return static_cast<int>(
            ModuloOS::GeraOSPedido(ctx, nr, static_cast<quint8>(ordem), progresso, transCompAG, 0));
    };
    m_empresaRestrita = EmpresaRestrita(ctx);
    m_nomeCliente = RetornaCampoNomeCliente(ctx);
    MontaItens();
    Carrega();
    // These columns are kept out of the form's updates. NrServPCP is among them although LblOS_PCP
    // is bound to it: the label shows the number but must not write it back.
    Cadastro().DefineCamposNaoAtualizaveis(
        QStringLiteral("ASN_Fabrica;ASN_Docas;DataConclusao;ConcluidoEm;NrServPCP;PCP_PrevConclusao;PCP_ConcluidaEm"));
    // Opening shows the last order, as Ctrl+PgDn does.
    Cadastro().Navega(3);
    Cadastro().BuscaCampos();
    AplicaDireitos();
    const QVariant ordem = ConfiguracaoUsuario::Le(QStringLiteral("VadrenkII"), QStringLiteral("PedidoInterno"),
                                                   QStringLiteral("Ordem"));
    // The stored option is brought into the range of the four buttons: 7 becomes 3, -2 becomes 0,
    // and a missing setting is 0 through NumeroPed, that is, "Desenho". Setting the button by code
    // emits no clicked signal, so the choice is neither saved again nor the list read here.
    const int opcao = std::clamp(static_cast<int>(NumeroPed(ordem)), 0, 3);
    if (auto* op = qobject_cast<QRadioButton*>(Controle(QStringLiteral("OptOrdem(%1)").arg(opcao))))
        op->setChecked(true);
    // Setting the mark by code emits no clicked signal, so a stored tick does not open
    // FrmPedItemInf as the form opens.
    Check(QStringLiteral("ChkInfProd"))
        ->setChecked(Ligado(
            ConfiguracaoUsuario::Le(ctx.TituloPrograma, QStringLiteral("FrmPedIntII"), QStringLiteral("ChkInfProd"))));
    // The lines are read once, for the order shown and in the order chosen.
    m_abrindo = false;
    // Calls made earlier, such as the one in Cadastro_BuscaCampos, returned at once because
    // m_abrindo was still set; this is the first that reads the lines.
    Listar();
}

FrmPedIntII::~FrmPedIntII() = default;

// Adds to the generated form what its tables can't describe: the handlers of the lines grid, the
// delayed relisting, the history grid and the customer's semaphore. The new widgets get a parent
// here, so Qt deletes them with the form.
void FrmPedIntII::MontaItens()
{
    m_bloco = BlocoDe(QStringLiteral("DBGridGeral"));
    DBGridGeral = m_bloco->Grade();
    DBGridGeral->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets eventFilter see F11 and Alt+F9 while the grid has the focus.
    DBGridGeral->installEventFilter(this);
    connect(DBGridGeral, &QTableView::doubleClicked, this, [this] { DBGridGeral_DblClick(); });

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Fires once, 100 ms after the last start; starting it again within that time restarts the
    // count, so two quick moves of a line lead to one reading. Linhas_AposCelula uses it because
    // the list can't be read again while the cell editor is still closing.
    Timer->setSingleShot(true);
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, [this] { RelistaMantendo(); });

    if (auto* f11 = qobject_cast<QLabel*>(Controle(QStringLiteral("LblF11"))))
        f11->setText(QStringLiteral("F11 para Cancelar o item"));

    QGroupBox* historico = Moldura(QStringLiteral("FraHistorico"));
    DBGridMtv = new QTableView(historico);
    DBGridMtv->setObjectName(QStringLiteral("DBGridMtv"));
    DBGridMtv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridMtv->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridMtv->verticalHeader()->setDefaultSectionSize(20);
    m_historico = new ModeloHistorico(this);
    DBGridMtv->setModel(m_historico);
    Espaco(QStringLiteral("FraHistorico"), cadastro::Lugar::Ocupa)->addWidget(DBGridMtv);
    // ListarMtvAlt also fits the columns, but it may run while this page is hidden, so the widths
    // are fitted again when the page comes forward.
    connect(Abas(), &QTabWidget::currentChanged, this, [this] {
        if (Abas()->currentWidget() == Pagina(QStringLiteral("TabHistorico")))
            DBGridMtv->resizeColumnsToContents();
    });

    CtrlSemafaro1 = new CtrlSemafaro(this);
    CtrlSemafaro1->setObjectName(QStringLiteral("CtrlSemafaro1"));
    Espaco(QStringLiteral("FraPedido"), cadastro::Lugar::AoLado)->addWidget(CtrlSemafaro1, 0, Qt::AlignTop | Qt::AlignRight);
}

// Reads the installation's options into members once, then fills the lookups, sets the starting
// values of the entry strip and connects the handlers. A changed option is therefore seen by this
// form the next time it is opened. The starting values are set before the handlers are connected,
// so they trigger none of them.
void FrmPedIntII::Form_Load()
{
    ContextoSistema& ctx = Contexto();
    // Some behaviour hangs on this number: 19 skips the check for a repeated customer order
    // number, 21 unlinks sales orders when lines are deleted, and 43 marks lines with incoming
    // invoices and opens those on a double-click.
    m_instalacao = static_cast<int>(NumeroPed(LeParametro(ctx, QStringLiteral("Empresa"), QStringLiteral("0"))));
    auto tez = [&ctx](const char* nome, const char* padrao) {
        return LeParametroTez(ctx, QLatin1String(nome), QLatin1String(padrao));
    };
    m_pedMtvAlt = Ligado(tez("PedMtvAlt", "0"));
    if (QTabWidget* abas = Abas())
        abas->setTabVisible(abas->indexOf(Pagina(QStringLiteral("TabHistorico"))), m_pedMtvAlt);
    m_analiseProd = Ligado(tez("AnaliseProd", "0"));
    // Unset, "Gerar O.S." is what the options form shows for it (ticked).
    m_geraOS = Ligado(LeParametroTez(ctx, QStringLiteral("GeraOS"), CatalogoOpcoes::PadraoColuna(QStringLiteral("GeraOS"))));
    m_travValor = Ligado(tez("TravVlrPedInt", "0"));
    m_infObsCancelaOS = Ligado(tez("InfObsCancelaOS", "0"));
    // Unlike its neighbours this option defaults to "1": the length limits apply unless they were
    // switched off.
    m_bloqTamNumPedCli = Ligado(tez("BloqTamNumPedCli", "1"));
    m_cadProAca = Ligado(tez("CadProAca", "0"));
    m_itemPedAuto = Ligado(tez("ItemPedAuto", "0"));
    m_precoTabela = Ligado(tez("PedIntTPQuarlen", "0"));
    m_transCompAG = Ligado(tez("TransCompAG", "0"));

    QPushButton* inserir = Botao(QStringLiteral("CmdInserirOS"));
    // The same button has two jobs. CmdInserirOS_Click tests the same flag, so caption and action
    // stay together.
    if (m_analiseProd) {
        inserir->setText(QStringLiteral("Análise"));
        inserir->setToolTip(QStringLiteral("Análise de Produção"));
    }
    Check(QStringLiteral("ChkMP"))->setEnabled(Ligado(tez("PedidoMPForCliente", "0")));
    Botao(QStringLiteral("CmdOS"))->setVisible(m_geraOS);
    // 32767 is the normal maximum of a QLineEdit, that is, no limit of its own. The 15 equals the
    // limit for XPed in Linhas_AntesCelula, which matters because CmdXPed_Click copies this box
    // into the XPed of the lines.
    Text(15)->setMaxLength(m_bloqTamNumPedCli ? 15 : 32767);
    CtrlLookup(QStringLiteral("CtrlTipoMov"))->setHabilitado(m_cadProAca);

    QComboBox* sit = Combo(QStringLiteral("CbSit"));
    sit->clear();
    // The position in the list equals the situation's code. Cadastro_ValidaGravar and
    // CmdXPed_Click read currentIndex as the situation, so the entries must stay in code order
    // without gaps.
    for (int i = 0; i < 3; ++i)
        sit->addItem(SituacaoPedido::Texto(i), i);

    ModuloCtrlText::AbreCtrlEmpresa(*CtrlLookup(QStringLiteral("CtrlEmp")), m_empresaRestrita, m_empresaRestrita != 0);
    ModuloCtrlText::AbreCtrlCliente(*CtrlLookup(QStringLiteral("CtrlCli")));
    CtrlSemafaro1->setCtrlCliente(CtrlLookup(QStringLiteral("CtrlCli")));
    // Customer 0 lists the products of all customers until an order is shown and
    // Cadastro_BuscaCampos opens the list again for its customer.
    AbreProdutos(0);
    CtrlLookup(QStringLiteral("CtrlUnidade"))->setHabilitado(false);

    const bool previsao = ClsAcesso(&ctx).Liberado(QStringLiteral("mnRelHorPed"));
    Botao(QStringLiteral("CmdPrevisao"))->setEnabled(previsao);

    // The same starting values are put back by LimpaEntrada after a line is added; change both
    // together.
    for (int i : {10, 23})
        Text(i)->setText(QStringLiteral("1"));
    Text(12)->setText(QStringLiteral("0,00"));
    Text(17)->setText(QStringLiteral("0"));

    // The boxes whose focus changes or keys eventFilter handles. A new case there has no effect
    // until its box is listed here; Text(0) is added further down.
    for (int i : {2, 5, 7, 14, 15, 18, 10, 12, 17, 23})
        Text(i)->installEventFilter(this);
    // The number boxes take their mask, room and reading from their kind; leaving one is checked
    // here, in the order's own words ("Valor invalído").
    for (int i : {7, 14, 18, 10, 12, 17, 23})
        Text(i)->setProperty(ModuloTextBox::kConfereNoForm, true);
    connect(Botao(QStringLiteral("CmdAdi")), &QPushButton::clicked, this, [this] { CmdAdi_Click(); });
    connect(Botao(QStringLiteral("CmdOS")), &QPushButton::clicked, this, [this] { CmdOS_Click(); });
    connect(inserir, &QPushButton::clicked, this, [this] { CmdInserirOS_Click(); });
    connect(Botao(QStringLiteral("CmdXPed")), &QPushButton::clicked, this, [this] { CmdXPed_Click(); });
    connect(Botao(QStringLiteral("CmdPrevisao")), &QPushButton::clicked, this, [this] { CmdPrevisao_Click(); });
    connect(Botao(QStringLiteral("CmdDuplicar")), &QPushButton::clicked, this, [this] { CmdDuplicar_Click(); });
    connect(Botao(QStringLiteral("CmdImprimir")), &QPushButton::clicked, this, [this] { CmdImprimir_Click(); });
    connect(Botao(QStringLiteral("CmdImprimirItens")), &QPushButton::clicked, this,
            [this] { CmdImprimirItens_Click(); });
    m_impPedCrystal = Ligado(tez("ImpPedCrystal", "0"));
    connect(Botao(QStringLiteral("CmdMotivo")), &QPushButton::clicked, this,
            [this] { AbreTela(QStringLiteral("FrmPedMtv"), 0); });
    connect(Botao(QStringLiteral("CmdProj")), &QPushButton::clicked, this,
            [this] { AbreTela(QStringLiteral("FrmFiltroProj")); });
    // CarregaProduto overwrites description, price and revision. While the analysis or an import
    // is filling the strip that must not happen, so both flags keep it out.
    connect(CtrlLookup(QStringLiteral("CtrlDesenho")), &CtrlText::Change, this, [this] {
        if (!m_emAnalise && !Importando)
            CarregaProduto();
    });
    // Change also fires when the engine shows another order, and for that reason CtrlCli_Validate
    // starts by leaving in browsing mode.
    connect(CtrlLookup(QStringLiteral("CtrlCli")), &CtrlText::Change, this, [this] { CtrlCli_Validate(); });
    for (int i = 0; i < 4; ++i)
        if (auto* op = qobject_cast<QRadioButton*>(Controle(QStringLiteral("OptOrdem(%1)").arg(i))))
            connect(op, &QRadioButton::clicked, this, [this, i] {
                ConfiguracaoUsuario::Grava(QStringLiteral("VadrenkII"), QStringLiteral("PedidoInterno"),
                                           QStringLiteral("Ordem"), i);
                Listar();
            });
    // Bound to clicked and not to toggled, so the mark restored by the constructor neither saves
    // the setting again nor opens the window.
    connect(Check(QStringLiteral("ChkInfProd")), &QCheckBox::clicked, this, [this](bool marcado) {
        ConfiguracaoUsuario::Grava(Contexto().TituloPrograma, QStringLiteral("FrmPedIntII"),
                                   QStringLiteral("ChkInfProd"), marcado ? 1 : 0);
        if (marcado)
            AbreTela(QStringLiteral("FrmPedItemInf"), 0);
    });
    if (auto* pcp = qobject_cast<QLabel*>(Controle(QStringLiteral("LblOS_PCP"))))
        pcp->installEventFilter(this);
    // The product lookup lists the order customer's products, or every customer's with "Outros
    // Clientes", as it takes the focus.
    for (QLineEdit* caixa :
         CtrlLookup(QStringLiteral("CtrlDesenho"))->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        caixa->installEventFilter(this);
    // The number box is watched so that eventFilter can send the focus on to the customer.
    Text(0)->installEventFilter(this);

    // The shortcut works while the focus is in this form or one of its children, so other open
    // windows keep their own F1. In the contact box it does nothing.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
        if (Text(5)->hasFocus())
            return;
        Abas()->setCurrentWidget(Pagina(QStringLiteral("TabDados")));
        CtrlLookup(QStringLiteral("CtrlCli"))->setFocus();
    });
    // F2 has two meanings: in the contact box it opens the customer's contacts, elsewhere it jumps
    // to the entry strip. eventFilter has its own F2 for the contact box, for the case in which
    // the key reaches the box and not this shortcut.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, [this] {
        if (Text(5)->hasFocus()) {
            AbreContatos();
            return;
        }
        Abas()->setCurrentWidget(Pagina(QStringLiteral("TabItens")));
        Text(13)->setFocus();
    });
}

// The rights are stored as denials, so a NaoUpd other than zero locks the grid, the add button and
// the reasons button. AddItem calls this again, which brings the block's read-only flag up to date
// before a line is inserted.
void FrmPedIntII::AplicaDireitos()
{
    const bool naoUpd = ClsAcesso(&Contexto()).Permissao(QStringLiteral("MnPedInt")).NaoUpd != 0;
    Itens()->SomenteLeitura = naoUpd;
    Botao(QStringLiteral("CmdAdi"))->setEnabled(!naoUpd);
    Botao(QStringLiteral("CmdMotivo"))->setEnabled(!naoUpd);
}

qint32 FrmPedIntII::NrPed() const
{
    // As the number box reads it: "1.5" is no order, never order 15.
    return static_cast<qint32>(TextoDigitado::Numero(Text(0)->text()).value_or(0));
}

// Gives the number of the marked button, 0 to 3, and 0 ("Desenho") if none is marked. The same
// number is what the constructor restores and what Form_Load saves.
int FrmPedIntII::OpcaoOrdem() const
{
    for (int i = 0; i < 4; ++i)
        if (auto* op = qobject_cast<QRadioButton*>(Controle(QStringLiteral("OptOrdem(%1)").arg(i))))
            if (op->isChecked())
                return i;
    return 0;
}

// Has a side effect: a text that can't be read is replaced by "0" in the box, so what the user
// sees agrees with the discount used. Both the reading of the lines and the totals take the
// discount from here.
double FrmPedIntII::DescontoPedido()
{
    double d = 0;
    if (!ModuloPedido::LeNumero(Text(14)->text(), d)) {
        Text(14)->setText(QStringLiteral("0"));
        d = 0;
    }
    return d;
}

// An empty title becomes the program's title. Without a dialog service nothing is shown, so
// callers must not rely on the message to stop anything.
void FrmPedIntII::Mensagem(const QString& texto, int icone, const QString& titulo)
{
    if (Contexto().dialogos)
        Contexto().dialogos->Mensagem(texto, static_cast<Dialogos::Icone>(icone),
                                      titulo.isEmpty() ? Contexto().TituloPrograma : titulo);
}

void FrmPedIntII::AbreTela(const QString& nome, int modal)
{
    AbreFormularioRegistrado(nome, Contexto(), modal);
}

// ---------------------------------------------------------------- the grid

ModeloItensPedido* FrmPedIntII::Itens() const
{
    // Null until MontaItens has fetched the block; Listar tests m_bloco before it uses the result.
    return m_bloco ? qobject_cast<ModeloItensPedido*>(m_bloco->Modelo()) : nullptr;
}

// The way to refresh the lines after anything that changed them. It hands the model the settings
// its rules read, then reloads the block for the order on screen; totals and history follow
// through Linhas_Recarregou. Errors are reported here and don't reach the caller.
void FrmPedIntII::Listar()
{
    if (!m_bloco || m_abrindo)
        return;
    try {
        // A new order, or a number box without a number, asks for order -1, which no stored line
        // has, so the grid comes out empty instead of keeping the lines of the order shown before.
        const qint32 nr = Cadastro().Modo() == ClsCadastro::Novo || NrPed() == 0 ? -1 : NrPed();
        ModeloItensPedido* m = Itens();
        // What the block's rules read: the locked price, the customer-number limits, the lines
        // with an incoming invoice (read once for the row colours).
        m->Estado.insert(QStringLiteral("TravValor"), m_travValor);
        m->Estado.insert(QStringLiteral("BloqTam"), m_bloqTamNumPedCli);
        m->Instalacao = m_instalacao;
        m->ComNota.clear();
        if (m_instalacao == 43)
            for (const auto& l : Banco().ConsultaLinhas(
                     QStringLiteral("SELECT DISTINCT n.autopeditem FROM usu_peditem_nfe n JOIN cadpeditem i"
                                    " ON i.auto = n.autopeditem WHERE i.nrped = ?"),
                     {nr}))
                m->ComNota.insert(static_cast<qint32>(NumeroPed(l[0])));
        // The same order keeps its current line; another starts at the top.
        const bool mesmo = NumeroPed(m_bloco->Mestre()) == nr;
        // The discount and the sort order are not passed here: they come from Linhas_Parametros at
        // the time of reading, so a discount just typed takes effect with the next Listar.
        m_bloco->Recarrega(nr, mesmo);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.Listar"));
    }
}

QVariantList FrmPedIntII::Linhas_Parametros(const QString&)
{
    return ModeloItensPedido::Parametros(DescontoPedido(), OpcaoOrdem());
}

void FrmPedIntII::Linhas_Recarregou(const QString&)
{
    ConfiguraGridItens();
}

void FrmPedIntII::ConfiguraGridItens()
{
    // The totals: lines not cancelled.
    auto rotulo = [this](const char* nome) { return qobject_cast<QLabel*>(Controle(QLatin1String(nome))); };
    // The totals are read from the database and not added up from the grid. For a new order no
    // query runs, and after a failed query the labels show the same starting values of Totais.
    ModuloPedido::Totais t;
    const qint32 nr = Cadastro().Modo() == ClsCadastro::Novo ? 0 : NrPed();
    if (nr != 0) {
        try {
            t = ModuloPedido::LeTotais(Banco(), nr, DescontoPedido());
        } catch (...) {
            TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.ConfiguraGridItens"));
        }
    }
    rotulo("LblQtdItens")->setText(QString::number(t.Linhas));
    rotulo("LblQuant")->setText(RuntimeVB::CStr(t.Quant));
    // Kept unrounded by the display: the label below shows two decimals, while the member holds
    // the value as it was calculated.
    m_totalPedido = t.Total;
    rotulo("LblTotal")->setText(RuntimeVB::Format(t.Total, QStringLiteral("#,##0.00")));
    ListarMtvAlt();
    // The discount as the order shows it: with a decimal comma.
    const QString desc = Text(14)->text();
    if (desc.contains(QLatin1Char('.')) && !desc.contains(QLatin1Char(','))) {
        double d = 0;
        if (ModuloPedido::LeNumero(QString(desc).replace(QLatin1Char('.'), QLatin1Char(',')), d))
            Text(14)->setText(RuntimeVB::CStr(d));
    }
}

// Reads the lines again and puts the cursor back. A place remembered by Linhas_AposCelula wins
// over the current one, because by the time the timer fires the grid may have moved on; -1 means
// nothing was remembered.
void FrmPedIntII::RelistaMantendo()
{
    const QModelIndex atual = DBGridGeral->currentIndex();
    const int linha = m_linhaTimer >= 0 ? m_linhaTimer : atual.row();
    const int coluna = m_colunaTimer >= 0 ? m_colunaTimer : atual.column();
    Listar();
    const int n = Itens()->rowCount();
    // The list may have become shorter: with row 9 remembered and 5 rows left, the clamp gives row
    // 4. A column of -1 becomes 0, and an empty list is left without a current cell.
    if (n > 0)
        DBGridGeral->setCurrentIndex(Itens()->index(std::clamp(linha, 0, n - 1), std::max(0, coluna)));
    // Forgets the place, so that the next call without a remembered one uses the current cell.
    m_linhaTimer = m_colunaTimer = -1;
}

// ---------------------------------------------------------------- the record's events

void FrmPedIntII::Cadastro_Novo()
{
    ContextoSistema& ctx = Contexto();
    if (m_empresaRestrita != 0)
        CtrlLookup(QStringLiteral("CtrlEmp"))->setCodigo(QString::number(m_empresaRestrita));
    // Cadastro_ValidaGravar takes today's date from the same source, so the proposed issue date
    // and the check of the delivery date agree on what today is.
    Text(1)->setText(Banco().Data().date().toString(QStringLiteral("dd/MM/yyyy")));
    Combo(QStringLiteral("CbSit"))->setCurrentIndex(0);
    // The focus moves only if the user came here by the add button. When the new order was started
    // in another way the page and the focus stay where they are.
    if (Botao(QStringLiteral("CmdAdicionar"))->hasFocus()) {
        Abas()->setCurrentWidget(Pagina(QStringLiteral("TabDados")));
        CtrlLookup(QStringLiteral("CtrlCli"))->setFocus();
    }
    // Runs after the defaults are set, so a script finds them in the boxes and can replace them.
    ExecutaGancho(ctx, 900, {.tela = this, .funcoes = false});
    Listar();
}

void FrmPedIntII::Cadastro_BuscaCampos()
{
    setWindowTitle(QStringLiteral("Pedido Interno - ") + Text(0)->text());
    const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
    // An order without a customer gives 0 through NumeroPed, which opens the products of all
    // customers.
    AbreProdutos(static_cast<qint32>(NumeroPed(cliente)));
    Listar();
}

void FrmPedIntII::Cadastro_Limpar()
{
    Text(4)->clear();
    // IPI, discount and T.F. start at "0" and not empty, because they are checked as numbers when
    // the focus leaves them.
    for (int i : {7, 14, 18})
        Text(i)->setText(QStringLiteral("0"));
}

void FrmPedIntII::Cadastro_Edit(bool& Enabled)
{
    // These buttons act on the stored order, so they follow the state the engine passes. The loop
    // knows nothing of rights: it also enables "Previsão", and the lines below must come after it
    // to take that back from a user without the right.
    for (const char* nome : {"CmdImprimir", "CmdDuplicar", "CmdOS", "CmdInserirOS", "CmdPrevisao"})
        Botao(QLatin1String(nome))->setEnabled(Enabled);
    if (Enabled)
        Botao(QStringLiteral("CmdPrevisao"))
            ->setEnabled(ClsAcesso(&Contexto()).Liberado(QStringLiteral("mnRelHorPed")));
}

// Decides whether the save may go on, and asks here whatever must be asked, so that no transaction
// stays open while a user thinks. It collects a verdict in recusa, and hook 910 has the last word
// on it. The outcome that Cadastro_GravaCampos needs is left in m_cancelaNaGravacao,
// m_motivoCancelamento, m_motivoEntrega and m_motivoNumPedCli.
void FrmPedIntII::Cadastro_ValidaGravar(bool& Cancel)
{
    // Cleared at the start, so a mark left by an earlier save that never reached
    // Cadastro_GravaCampos can't cancel this order.
    m_cancelaNaGravacao = false;
    // The required fields are the tables' save checks (Tabelas), run before this.
    bool recusa = false;
    bool cancelar = false;
    m_motivoEntrega = m_motivoNumPedCli = 0;
    QVariant praEntSalva;
    const QDate hoje = Banco().Data().date();
    const QDate entrega = DataDe(Text(4)->text());
    QComboBox* sit = Combo(QStringLiteral("CbSit"));
    const QString passado = QStringLiteral("Não é permitido gerar pedido com data inferior a data de hoje.");
    try {
        if (Cadastro().Modo() == ClsCadastro::Novo) {
            // A new order is always open, whatever the box shows.
            sit->setCurrentIndex(0);
            if (entrega.isValid() && entrega < hoje) {
                Mensagem(passado, static_cast<int>(Dialogos::Icone::Critico));
                recusa = true;
            }
        } else {
            // The comparison is with the stored row, not with what the form showed when it was
            // loaded. An order without a movement type counts as one with service orders, through
            // the coalesce.
            const auto salvo = Banco().ConsultaLinhas(
                QStringLiteral("SELECT p.praent, p.situacao, p.tipomov, coalesce(t.semos, 0) FROM cadped p"
                               " LEFT JOIN cadtipomov t ON t.auto = p.tipomov WHERE p.nrped = ?"),
                {NrPed()});
            const QVariant praEnt = salvo.isEmpty() ? QVariant() : salvo[0][0];
            praEntSalva = praEnt;
            const int antes = salvo.isEmpty() ? 0 : static_cast<int>(NumeroPed(salvo[0][1]));
            const int depois = sit->currentIndex();
            // For a stored order a past date is refused only if the order was open and had no
            // delivery date yet. An order whose stored date has gone by in the meantime can thus
            // still be saved, for example to change its carrier.
            if (RuntimeVB::IsNull(praEnt) && antes == 0 && entrega.isValid() && entrega < hoje) {
                Mensagem(passado, static_cast<int>(Dialogos::Icone::Critico));
                recusa = true;
            }
            // Matters only when the stored type works with service orders (semos 0) and another
            // type was chosen. With two lines already in service orders, a change to a type with
            // semos 1 is refused; a change between two types with semos 0 passes.
            if (!recusa && m_cadProAca && !salvo.isEmpty() && NumeroPed(salvo[0][3]) == 0) {
                const QString novo = CtrlLookup(QStringLiteral("CtrlTipoMov"))->Codigo();
                if (!novo.isEmpty() && NumeroPed(novo) != NumeroPed(salvo[0][2])) {
                    const double semOS = NumeroPed(
                        Banco()
                            .ConsultaValor(QStringLiteral("SELECT coalesce(semos, 0) FROM cadtipomov WHERE auto = ?"),
                                           {static_cast<qint32>(NumeroPed(novo))})
                            .Valor());
                    const double comOS = NumeroPed(
                        Banco()
                            .ConsultaValor(
                                QStringLiteral(
                                    "SELECT count(*) FROM cadpeditem WHERE nrped = ? AND nrserv IS NOT NULL"),
                                {NrPed()})
                            .Valor());
                    if (semOS != 0 && comOS > 0) {
                        Mensagem(QStringLiteral("Não é permitido trocar o tipo de movimentação de um pedido para Sem "
                                                "O.S. quando já existem O.S.s geradas, delete as O.S.s para poder usar "
                                                "esse tipo de movimentação no pedido."),
                                 static_cast<int>(Dialogos::Icone::Exclamacao));
                        recusa = true;
                    }
                }
            }
            if (!recusa) {
                const int info = static_cast<int>(Dialogos::Icone::Informacao);
                // An empty text means the change of situation is allowed. Whether the allowed
                // change is a cancellation is asked next, because that one has conditions of its
                // own in ValidaCancelamento.
                if (const QString motivo = SituacaoPedido::RecusaMudancaPedido(antes, depois); !motivo.isEmpty()) {
                    Mensagem(motivo, info);
                    recusa = true;
                } else if (SituacaoPedido::CancelaPedido(antes, depois)) {
                    if (ValidaCancelamento())
                        cancelar = true;
                    else
                        recusa = true;
                }
            }
        }
        // The reasons of a changed delivery date and of a customer order number that another
        // order of the customer has (asked with the change reasons on only).
        if (m_pedMtvAlt && !recusa) {
            // Only a date that was stored before asks for a reason. The first delivery date of an
            // order passes freely, whereas emptying the box counts as a change, since an invalid
            // date differs from a valid one.
            const QDate antes = RuntimeVB::IsNull(praEntSalva) || !praEntSalva.isValid()
                ? QDate()
                : RuntimeVB::CDate(praEntSalva).date();
            if (antes.isValid() && entrega != antes && !PedeMotivoAlteracao(0, m_motivoEntrega))
                recusa = true;
            // Called without messages, as the user has had them on leaving the box. It also keeps
            // the method from clearing the box in the middle of a save.
            if (!recusa && ValidaNumPedCli(false) && !PedeMotivoAlteracao(1, m_motivoNumPedCli))
                recusa = true;
        }
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.Cadastro_ValidaGravar"));
        // An error during the checks counts as a refusal, so an order is not saved on checks that
        // did not finish.
        recusa = true;
    }

    ContextoSistema& ctx = Contexto();
    // The script receives the form's own verdict in Visivel and may answer with another; Cancel
    // takes what comes back from the hook and not recusa directly.
    ClsCampo resposta;
    resposta.Visivel = recusa;
    resposta.Campo = QStringLiteral("0");
    Cancel = ExecutaGancho(ctx, 910, {.tela = this, .resposta = &resposta}).recusou;
    // The cancel mark and the reasons belong to this save only; the reason of the cancellation is
    // asked now, before the save's transaction opens.
    m_cancelaNaGravacao = !Cancel && cancelar;
    // Asked only if the save really goes on, so the user gives no reason for a cancellation that
    // was refused.
    m_motivoCancelamento = m_cancelaNaGravacao ? PedeMotivo() : QString();
    if (Cancel)
        m_motivoEntrega = m_motivoNumPedCli = 0;
}

void FrmPedIntII::Cadastro_GravaCampos()
{
    ClsCadastro& c = Cadastro();
    // Inside the save's transaction: the lines and their service orders are cancelled with the
    // header's situation, and a failure of either leaves all of them as they were.
    if (m_cancelaNaGravacao) {
        // The mark is dropped before the work starts. If the cancellation throws, no pending
        // cancel is left for the next save.
        m_cancelaNaGravacao = false;
        Ampulheta ampulheta;
        ModuloPedido::CancelaPedido(Banco(), NrPed(), m_motivoCancelamento);
    }
    const QDate entrega = DataDe(Text(4)->text());
    // The history of the changes with a reason: written in the save's transaction, so a save
    // that fails after it leaves no row of a change that never happened. A new order has no
    // stored values (its customer order number may still be another order's).
    if (m_motivoEntrega != 0 || m_motivoNumPedCli != 0) {
        // Copied and cleared first for the same reason: a failure below must not leave the reasons
        // behind for another save.
        const qint32 motivoEntrega = m_motivoEntrega, motivoNumPedCli = m_motivoNumPedCli;
        m_motivoEntrega = m_motivoNumPedCli = 0;
        // The stored values are read here because the header has not been written yet; after the
        // write, "before" and "after" would be the same.
        const auto salvo = c.Modo() == ClsCadastro::Novo
            ? QVector<QVector<QVariant>>{}
            : Banco().ConsultaLinhas(QStringLiteral("SELECT praent, numpedcli FROM cadped WHERE nrped = ?"), {NrPed()});
        const QVariant praEnt = salvo.isEmpty() ? QVariant() : salvo[0][0];
        const QVariant numPedCli = salvo.isEmpty() ? QVariant() : salvo[0][1];
        // Type 0 is the delivery date and type 1 the customer order number; the 0 after it means
        // the order as a whole and not a line. Both calls can stand without a test, since
        // GravaAlteracaoPedido returns at once for a reason of 0.
        GravaAlteracaoPedido(motivoEntrega, 0, 0, praEnt,
                             entrega.isValid() ? QVariant(entrega.startOfDay()) : QVariant());
        GravaAlteracaoPedido(motivoNumPedCli, 1, 0, numPedCli, Text(15)->text());
    }
    // The column takes the date at the start of the day, or an invalid value when the box is empty
    // or unreadable.
    if (DBFuncCol* campo = c.Campo(QStringLiteral("PraEnt")))
        campo->setValor(entrega.isValid() ? QVariant(entrega.startOfDay()) : QVariant());
    if (entrega.isValid()) {
        // The original delivery date is written once and then kept. If an order is first promised
        // for the 10th and later moved to the 20th, PraEnt becomes the 20th and DataEntregaInicial
        // stays on the 10th. An order saved without a date gets its original date with the first
        // save that has one.
        const QVariant inicial = c.Modo() == ClsCadastro::Novo
            ? QVariant()
            : Banco()
                  .ConsultaValor(QStringLiteral("SELECT dataentregainicial FROM cadped WHERE nrped = ?"), {NrPed()},
                                 false)
                  .ValorOuLanca();
        if (RuntimeVB::IsNull(inicial) || !inicial.isValid())
            if (DBFuncCol* campo = c.Campo(QStringLiteral("DataEntregaInicial")))
                campo->setValor(entrega.startOfDay());
    }
}

// Brings the released quantities in line with the movement type once the order is stored. It runs
// in a transaction of its own, so a failure is reported here but leaves the saved order as it is.
void FrmPedIntII::Cadastro_AposGravar()
{
    const qint32 nr = NrPed();
    if (nr == 0)
        return;
    try {
        if (!CtrlLookup(QStringLiteral("CtrlTipoMov"))->Codigo().trimmed().isEmpty() && m_cadProAca) {
            Ampulheta ampulheta;
            GuardaTransacao transacao(Banco());
            ModuloPedido::AtualizaLiberacoes(Banco(), nr);
            // An exception in the update skips this line, so a partial release is not confirmed.
            transacao.Confirma();
        }
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.Cadastro_AposGravar"));
    }
    // Outside the try block, so the lines are read again even when the update failed.
    Listar();
}

void FrmPedIntII::Cadastro_ValidaExcluir(bool& Cancel)
{
    if (!Pergunta(QStringLiteral("Deseja Realmente excluir este Pedido Interno?")))
        Cancel = true;
}

// Proposes the customer's usual payment term, company, carrier and seller for the order, and opens
// the product list for that customer.
void FrmPedIntII::CtrlCli_Validate()
{
    CtrlText* cli = CtrlLookup(QStringLiteral("CtrlCli"));
    // The Change signal also comes when an order is merely displayed; without this test, browsing
    // would fill empty fields of stored orders.
    if (Cadastro().Modo() == ClsCadastro::Navegacao || cli->Codigo().isEmpty())
        return;
    // The customer holds the payment term as its description, hence the subquery that looks up the
    // code by desprazo, with LIMIT 1 in case two terms share a description. The four columns must
    // stay in the order of the lookups array below.
    const auto l = Banco().ConsultaLinhas(
        QStringLiteral("SELECT (SELECT p.codprazo FROM cadpra p WHERE p.desprazo = c.formapgto LIMIT 1), c.idempresa,"
                       " c.codtran, c.vendedor FROM cadcli c WHERE c.codicli = ?"),
        {static_cast<qint32>(NumeroPed(cli->Codigo()))});
    if (l.isEmpty())
        return;
    const char* const lookups[] = {"CtrlPra", "CtrlEmp", "CtrlTrans", "CtrlVen"};
    for (int i = 0; i < 4; ++i) {
        CtrlText* ctrl = CtrlLookup(QLatin1String(lookups[i]));
        // Fills empty lookups only, so a value already chosen survives a change of customer. A
        // disabled lookup is left alone as well.
        if (ctrl->Codigo().isEmpty() && !RuntimeVB::IsNull(l[0][i]) && ctrl->isEnabled())
            ctrl->setCodigo(RuntimeVB::TextoDe(l[0][i]));
    }
    AbreProdutos(static_cast<qint32>(NumeroPed(cli->Codigo())));
}

// Returns true when another order of the same customer has this number, that is, true means
// repeated and not valid. Open orders are searched before closed ones, and orders in other
// situations don't count. With Mensagens false it neither shows nor asks anything and changes no
// box.
bool FrmPedIntII::ValidaNumPedCli(bool Mensagens)
{
    const QString numero = Text(15)->text().trimmed();
    // An empty number can't be a repeat, and installation 19 does without the check.
    if (numero.isEmpty() || m_instalacao == 19)
        return false;
    const qint32 nr = Cadastro().Modo() == ClsCadastro::Novo ? 0 : NrPed();
    // A number that was not changed is not questioned again, even if another order has it too. A
    // new order has nothing stored to compare with.
    if (nr != 0) {
        const QVariant salvo =
            Banco().ConsultaValor(QStringLiteral("SELECT numpedcli FROM cadped WHERE nrped = ?"), {nr}).Valor();
        if (RuntimeVB::TextoDe(salvo) == numero)
            return false;
    }
    // For a new order nr is 0, so the condition "nrped <> 0" in the queries below excludes no
    // order; for a stored one it keeps the order from finding itself.
    const qint32 cliente = static_cast<qint32>(NumeroPed(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()));
    const auto aberto = Banco().ConsultaLinhas(
        QStringLiteral("SELECT nrped FROM cadped WHERE situacao = ? AND codcli = ? AND numpedcli = ? AND nrped <> ?"
                       " ORDER BY nrped LIMIT 1"),
        {int(ModuloPedido::Aberto), cliente, numero, nr});
    if (!aberto.isEmpty()) {
        if (Mensagens)
            Mensagem(QStringLiteral("O Pedido Nr: %1 já contem esse mesmo pedido do cliente!")
                         .arg(RuntimeVB::TextoDe(aberto[0][0])),
                     static_cast<int>(Dialogos::Icone::Exclamacao));
        return true;
    }
    const auto fechado = Banco().ConsultaLinhas(
        QStringLiteral("SELECT nrped FROM cadped WHERE situacao = ? AND codcli = ? AND numpedcli = ? AND nrped <> ?"
                       " LIMIT 1"),
        {int(ModuloPedido::Fechado), cliente, numero, nr});
    // A number used by a closed order may be repeated if the user agrees; a "no" empties the box.
    // The result is true in both cases, so the save still asks for its reason.
    if (!fechado.isEmpty()) {
        if (Mensagens
            && !Pergunta(QStringLiteral("O Pedido Nr de pedido já aberto e faturado anteriormente!\n"
                                        "Deseja repetir o nr do pedido?")))
            Text(15)->clear();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- the entry strip

void FrmPedIntII::AbreProdutos(qint32 Cliente)
{
    // Lists active products of two product types. The inner joins leave out a product whose
    // customer or product type has no row of its own.
    QString sql = QStringLiteral(
                      "Select Cadpro.Codigo,Cadpro.Ref,Cadpro.Revisao,Cadpro.Descricao,Cadpro.Avista,cadcli.%1,"
                      "Cadpro.Saldo,Cadpro.EstMin,CadPro.EstMax,cadpro.venda,cadpro.compra,cadpro.ordem,"
                      "CadTipoPro.descricao as Tipo  From CadPro Inner join CadCli on CadPro.Cliente ="
                      " CadCli.Codicli inner join cadtipopro on cadpro.tipoproduto=cadtipopro.codigo"
                      " Where cadpro.inativo=0 and cadpro.TipoProduto in(3,11)")
                      .arg(m_nomeCliente.isEmpty() ? QStringLiteral("NomeCli") : m_nomeCliente);
    // Customer 0 adds no condition and lists the products of all customers.
    if (Cliente != 0)
        sql += QStringLiteral(" and cliente=") + Banco().LiteralInteiro(Cliente);
    sql += QStringLiteral(" Order By ref");
    CtrlText* ctrl = CtrlLookup(QStringLiteral("CtrlDesenho"));
    // Opening the list replaces its contents, so the code chosen is kept here and put back at the
    // end.
    const QString codigo = ctrl->Codigo();
    // Remembers for which customer the list was opened; CarregaDesenhos compares with it to avoid
    // opening the same list twice.
    m_produtosDe = Cliente;
    ctrl->DefineColunas({ClsColuna(QStringLiteral("Codigo"), QStringLiteral("Codigo"), 0, false),
                         ClsColuna(QStringLiteral("Ref"), QStringLiteral("Desenho")),
                         ClsColuna(QStringLiteral("Revisao"), QStringLiteral("Revisão"), 700),
                         ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 3750),
                         ClsColuna(QStringLiteral("avista"), QStringLiteral("Valor")),
                         ClsColuna(m_nomeCliente, QStringLiteral("Cliente")),
                         ClsColuna(QStringLiteral("Saldo"), QStringLiteral("Saldo")),
                         ClsColuna(QStringLiteral("EstMin"), QStringLiteral("Mínimo")),
                         ClsColuna(QStringLiteral("EstMax"), QStringLiteral("Máximo"))});
    ctrl->Abre(sql, &Banco(), QStringLiteral("Codigo"), QStringLiteral("ref"), QStringLiteral("ref"));
    // Without finished products the user may type a drawing that is no registered product. AddItem
    // follows the same flag and demands a product code only when it is on.
    ctrl->CamposLivre = !m_cadProAca;
    if (!codigo.isEmpty())
        ctrl->setCodigo(codigo);
}

void FrmPedIntII::CarregaDesenhos()
{
    // With customer 12 on the order and the list opened for 12, nothing happens. Once "Outros
    // Clientes" is ticked the wanted customer is 0, which differs from 12, so the list is opened
    // again for everyone.
    const bool outros = Check(QStringLiteral("ChkOutros"))->isChecked();
    const qint32 cliente = static_cast<qint32>(NumeroPed(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo()));
    // Opened again only when the customer it lists changes: a product already chosen keeps the
    // price and description typed after it.
    if ((outros ? 0 : cliente) != m_produtosDe)
        AbreProdutos(outros ? 0 : cliente);
}

void FrmPedIntII::CarregaProduto()
{
    // Copies revision, description, price and unit of the chosen product into the entry strip,
    // then offers the units in which a customer may order it. Whatever was typed in those boxes is
    // replaced.
    CtrlText* prod = CtrlLookup(QStringLiteral("CtrlDesenho"));
    CtrlText* un = CtrlLookup(QStringLiteral("CtrlUnidade"));
    const QString codigo = prod->Codigo();
    // A free text or an emptied lookup has no product behind it, so there is no unit to choose;
    // description and price stay as typed.
    if (codigo.isEmpty() || !prod->TemRegistro()) {
        un->Clear();
        un->setHabilitado(false);
        return;
    }
    const auto l = Banco().ConsultaLinhas(
        QStringLiteral("SELECT revisao, descricao, avista, unidade FROM cadpro WHERE codigo = ?"), {codigo});
    if (l.isEmpty())
        return;
    Text(21)->setText(RuntimeVB::TextoDe(l[0][0]));
    Text(11)->setText(RuntimeVB::TextoDe(l[0][1]));
    // The number of decimals comes from the system's setting: with 4 the mask becomes
    // "#,##0.0000".
    Text(12)->setText(RuntimeVB::Format(
        NumeroPed(l[0][2]), QStringLiteral("#,##0.") + QString(Contexto().CasasDecimais, QLatin1Char('0'))));
    const QString unidade = RuntimeVB::TextoDe(l[0][3]);
    Text(24)->setText(unidade);
    un->DefineColunas({ClsColuna(QStringLiteral("idproun"), QStringLiteral("idproun"), 0, false),
                       ClsColuna(QStringLiteral("Unidade"), QStringLiteral("Unidade"), 1000),
                       ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descricao"), 3500),
                       ClsColuna(QStringLiteral("FatorConversao"), QStringLiteral("Fator de Conversão"), 2000)});
    // The lookup takes a finished query text, so the code goes in as a quoted literal and not as a
    // parameter.
    un->Abre(QStringLiteral("select idproun,Unidade,Descricao,FatorConversao from cadproun where codpro = ")
                 + Banco().LiteralTexto(codigo),
             &Banco(), QStringLiteral("idproun"), QStringLiteral("Unidade"));
    const auto unidades = Banco().ConsultaLinhas(
        QStringLiteral("SELECT idproun, unidade FROM cadproun WHERE codpro = ? ORDER BY idproun"), {codigo});
    un->Clear();
    // Proposes the unit that bears the name of the product's own unit, whatever its case, and the
    // lowest idproun if there are several. Without a match the lookup stays empty.
    for (const auto& u : unidades)
        if (RuntimeVB::TextoDe(u[1]).compare(unidade, Qt::CaseInsensitive) == 0) {
            un->setCodigo(RuntimeVB::TextoDe(u[0]));
            break;
        }
    // With one unit or none there is nothing to choose. AddItem also looks at this state: a
    // disabled lookup means that neither the customer's unit nor the quantity in it is stored with
    // the line.
    un->setHabilitado(unidades.size() > 1);
    if (Check(QStringLiteral("ChkInfProd"))->isChecked())
        AbreTela(QStringLiteral("FrmPedItemInf"), 0);
}

void FrmPedIntII::CalculaQtd()
{
    // Turns the quantity in the customer's unit, Text(23), into the quantity of the line,
    // Text(10). The arithmetic itself is in ModuloPedido::CalculaQtd; this method supplies the
    // factor and whether the result must be whole.
    try {
        CtrlText* un = CtrlLookup(QStringLiteral("CtrlUnidade"));
        double qtdPed = 0;
        // A quantity that can't be read leaves the line's quantity as it was.
        if (!ModuloPedido::LeNumero(Text(23)->text(), qtdPed))
            return;
        // Used when no unit is chosen or its row is not found: the factor is 1 and no whole number
        // is required.
        ValorDecimal fator(1);
        bool inteiro = false;
        const QString id = un->Codigo();
        if (!id.isEmpty()) {
            // The factor belongs to the chosen unit, but the whole-number rule comes from the
            // product's own unit, since that is the unit of the result.
            const auto l = Banco().ConsultaLinhas(
                QStringLiteral("SELECT coalesce(u.fatorconversao, 1), coalesce(c.inteiro, 0) FROM cadproun u"
                               " LEFT JOIN cadpro p ON p.codigo = u.codpro"
                               " LEFT JOIN cadunidade c ON c.unidade = p.unidade WHERE u.idproun = ?"),
                {static_cast<qint32>(NumeroPed(id))});
            if (!l.isEmpty()) {
                fator = ValorDecimal::De(NumeroPed(l[0][0]));
                inteiro = NumeroPed(l[0][1]) == 1;
            }
        }
        const ValorDecimal qtd = ModuloPedido::CalculaQtd(ValorDecimal::De(qtdPed), fator, inteiro);
        Text(10)->setText(RuntimeVB::CStr(qtd.ParaDouble()));
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.CalculaQtd"));
    }
}

// Checks one number box as the focus leaves it and returns true if it can be read. Otherwise it
// tells the user, puts "0" in the box and goes back to it. With relista the lines are read again,
// for boxes whose value may affect what the grid shows.
bool FrmPedIntII::ValidaNumero(int indice, bool relista)
{
    QLineEdit* caixa = Text(indice);
    // Every number box as the number boxes read it: "1.5" is refused, never 15.
    double v = 0;
    if (ModuloPedido::LeNumero(caixa->text(), v))
        return true;
    Mensagem(QStringLiteral("Valor invalído"), static_cast<int>(Dialogos::Icone::Exclamacao));
    caixa->setText(QStringLiteral("0"));
    caixa->setFocus();
    if (relista)
        Listar();
    return false;
}

void FrmPedIntII::CmdAdi_Click()
{
    AddItem(QString(), true);
}

// Adds the contents of the entry strip as a line, both for the user's click (Manual) and for
// callers that filled the strip themselves. A line that is not manual is numbered automatically,
// is marked "S" in orc, and keeps its quotation number and project node. On any refusal the result
// is false and the strip keeps its contents, so the user can correct it.
bool FrmPedIntII::AddItem(const QString& Observacao, bool Manual)
{
    ContextoSistema& ctx = Contexto();
    // Shows the reason and returns false, so a check can end with a single return. The focus moves
    // only for a typed line outside the analysis; other callers keep it where it is.
    auto recusa = [&](const QString& texto, QWidget* foco) {
        Mensagem(texto, static_cast<int>(Dialogos::Icone::Informacao));
        if (Manual && foco && !m_emAnalise)
            foco->setFocus();
        return false;
    };
    try {
        AplicaDireitos();
        // A line needs a stored order to belong to, so both the number box and the engine's mode
        // are checked.
        const QString numero = Text(0)->text().trimmed();
        if (numero.isEmpty() || numero.compare(QLatin1String("NOVO"), Qt::CaseInsensitive) == 0
            || Cadastro().Modo() == ClsCadastro::Novo)
            return recusa(QStringLiteral("Salve o pedido antes de adicionar os itens."),
                          Botao(QStringLiteral("CmdAdicionar")));
        const qint32 nr = NrPed();
        // An empty item box takes the next number; a number it cannot read ("1.5") stays to be refused.
        if (Manual && ModuloTextBox::SemNumero(Text(13)))
            Text(13)->setText(QString::number(static_cast<qint64>(NumeroPed(
                Banco()
                    .ConsultaValor(QStringLiteral("SELECT coalesce(max(item), 0) + 1 FROM cadpeditem WHERE nrped = ?"),
                                   {nr})
                    .Valor()))));
        CtrlText* prod = CtrlLookup(QStringLiteral("CtrlDesenho"));
        if (m_cadProAca && prod->Codigo().trimmed().isEmpty())
            return recusa(QStringLiteral("O campo desenho não pode ser nulo"), prod);
        if (Text(11)->text().trimmed().isEmpty())
            return recusa(QStringLiteral("O campo descrição deve ser preenchido."), Text(11));
        double quant = 0;
        if (!ModuloPedido::LeNumero(Text(10)->text(), quant))
            return recusa(QStringLiteral("O campo quantidade deve ser numérico"), Text(10));
        const QString prazo = CtrlLookup(QStringLiteral("CtrlPra"))->Codigo();
        if (prazo.trimmed().isEmpty())
            return recusa(QStringLiteral("O campo condição de pagamento deve ser preenchido"),
                          CtrlLookup(QStringLiteral("CtrlPra")));
        const QString cliente = CtrlLookup(QStringLiteral("CtrlCli"))->Codigo();
        // With table prices on, the typed price is replaced before it is read below. A customer
        // without a price table, or no customer, asks for table -1.
        if (m_precoTabela) {
            QVariant tabela = -1;
            if (!cliente.isEmpty()) {
                const QVariant tv = Banco()
                                        .ConsultaValor(QStringLiteral("SELECT codtv FROM cadcli WHERE codicli = ?"),
                                                       {static_cast<qint32>(NumeroPed(cliente))})
                                        .Valor();
                tabela = RuntimeVB::IsNull(tv) ? QVariant(-1) : tv;
            }
            Text(12)->setText(RuntimeVB::CStr(ModuloPedido::RetornaPrecoTabela(Banco(), tabela, prod->Codigo())));
        }
        double valor = 0;
        if (!ModuloPedido::LeNumero(Text(12)->text(), valor))
            return recusa(QStringLiteral("O campo valor deve ser numérico"), Text(12));
        // The amount checked is quantity times price, after a table price has been put in; the
        // line's discount is not taken off. It comes before the question about reopening, so an
        // order is not reopened for a line that the limit refuses.
        if (!LimiteCredito::ValidaLimiteCredito(ctx, cliente, quant * valor, prazo))
            return false;
        // Automatic numbers are not fixed here but in Linhas_AntesLinha, under the order's lock,
        // so two users adding at the same time don't get the same one.
        const bool automatico = m_itemPedAuto || !Manual;
        double item = 0;
        if (!automatico) {
            const std::optional<double> digitado = TextoDigitado::Numero(Text(13)->text());
            // An unreadable number is refused with the words of the box's own kind when it has
            // any, otherwise with a general request for the number.
            if (!digitado) {
                const QString tipo = ModuloTextBox::RecusaDoTipo(ctx, ModuloTextBox::Tag(Text(13)), Text(13)->text());
                return recusa(tipo.isEmpty() ? QStringLiteral("Informe o número do item do pedido.") : tipo, Text(13));
            }
            item = *digitado;
            const double existe = NumeroPed(
                Banco()
                    .ConsultaValor(QStringLiteral("SELECT count(*) FROM cadpeditem WHERE nrped = ? AND item = ?"),
                                   {nr, item})
                    .Valor());
            if (existe > 0)
                return recusa(QStringLiteral("Já existe um item com este número!"), Text(13));
        }
        // A line typed into an order that is no longer open needs the user's consent to reopen it.
        // Without a dialog service there is no one to ask, so the line is refused.
        if (Manual) {
            const double situacao = NumeroPed(
                Banco().ConsultaValor(QStringLiteral("SELECT situacao FROM cadped WHERE nrped = ?"), {nr}).Valor());
            if (situacao != static_cast<double>(ModuloPedido::Aberto)) {
                if (!Contexto().dialogos
                    || Contexto().dialogos->MsgBox(QStringLiteral("Deseja reabrir o Pedido?"), Dialogos::Botoes::SimNao,
                                                   Dialogos::Icone::Pergunta,
                                                   QStringLiteral("Alterar situação do pedido"))
                        != Dialogos::Resposta::Sim)
                    return false;
                // This update stands on its own, ahead of the transaction that inserts the line.
                // The order is read again afterwards so that the form shows the new situation.
                Banco()
                    .ExecutaInstrucao(QStringLiteral("UPDATE cadped SET situacao = ? WHERE nrped = ?"),
                                      {int(ModuloPedido::Aberto), nr})
                    .ValorOuLanca();
                Cadastro().BuscaCampos();
            }
        }

        CtrlText* un = CtrlLookup(QStringLiteral("CtrlUnidade"));
        // The customer's unit counts only while its lookup is enabled, which CarregaProduto does
        // for products with more than one unit.
        const bool comUnidade = un->isEnabled() && !un->Codigo().isEmpty();
        double desc = 0;
        const QString descTexto = Text(17)->text().trimmed();
        // An empty, zero or unreadable discount is not written, and the column keeps its default.
        const bool comDesc = !descTexto.isEmpty() && descTexto != QLatin1String("0")
            && ModuloPedido::LeNumero(descTexto, desc);
        double qtdPed = 0;
        ModuloPedido::LeNumero(Text(23)->text(), qtdPed);
        const std::optional<QDate> entrega = TextoDigitado::Data(ctx, Text(8)->text());
        // The drawing is the product's; a free code is its own drawing.
        QVariant desenho = prod->Descricao().isEmpty() ? QVariant() : QVariant(prod->Descricao());
        // A registered product's stored drawing takes precedence over the text in the lookup; if
        // it has none, the text stays.
        if (!prod->Codigo().isEmpty()) {
            const QVariant ref =
                Banco().ConsultaValor(QStringLiteral("SELECT ref FROM cadpro WHERE codigo = ?"), {prod->Codigo()}).Valor();
            if (!RuntimeVB::IsNull(ref) && ref.isValid())
                desenho = ref;
        }
        // The row as the block inserts it: an invalid value leaves the column to its default.
        const auto se = [](bool condicao, const QVariant& v) { return condicao ? v : QVariant(); };
        // The arguments of se are evaluated whether or not the condition holds, which is why the
        // delivery date has a test of its own before it is dereferenced. The quantity is cut to
        // whole units, so 2.9 is stored as 2, and the caller's note goes in front of the typed
        // one.
        const std::pair<const char*, QVariant> campos[] = {
            {"codpro", se(!prod->Codigo().isEmpty(), prod->Codigo())},
            {"desenho", desenho},
            {"revisao", Text(21)->text()},
            {"ordemcompra", Text(6)->text()},
            {"descricao", Text(11)->text()},
            {"quant", static_cast<qint64>(RuntimeVB::Fix(quant))},
            {"observacao", QString(Observacao + Text(22)->text())},
            {"umped", se(comUnidade, un->Descricao())},
            {"qtdped", se(comUnidade, qtdPed)},
            {"valor", valor},
            {"dataentr", se(entrega.has_value(), entrega ? QVariant(entrega->startOfDay()) : QVariant())},
            {"desc", se(comDesc, desc)},
            {"orc", Manual ? QStringLiteral("N") : QStringLiteral("S")},
            {"nrorc", se(!Manual, Text(16)->text())},
            {"item", se(!automatico, item)},
        };
        QVariantMap linha;
        for (const auto& [campo, v] : campos)
            linha.insert(QLatin1String(campo), v);
        // Linhas_AntesLinha has no parameter for these two, so they are left in members and must
        // be set before AdicionaLinha. A typed line clears the node, or it would inherit that of
        // an earlier import.
        m_itemAutomatico = automatico;
        m_noProjeto = Manual ? QString() : Text(16)->property("Tag").toString();
        Ampulheta ampulheta;
        // The block takes the line into the order shown (one saved just now included).
        if (NumeroPed(m_bloco->Mestre()) != nr)
            m_bloco->Recarrega(nr, false);
        if (!m_bloco->AdicionaLinha(linha))
            return false;
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmPedIntII.AddItem"));
        return false;
    }
    // Reached only after the line was stored; a refused one keeps its entries.
    LimpaEntrada(Manual);
    return true;
}

QString FrmPedIntII::Linhas_AntesLinha(const QString&, QVariantMap& valores)
{
    // In the insert's transaction: the next number under the order's lock, the release of a type
    // without service orders, the project node's commission and its sheet approved.
    DBFunc& db = Banco();
    // valores is the row about to be inserted: what this method puts in it is stored with the
    // line.
    const qint32 nr = static_cast<qint32>(NumeroPed(valores.value(QStringLiteral("nrped"))));
    if (m_itemAutomatico)
        valores.insert(QStringLiteral("item"), ModuloPedido::ProximoItem(db, nr));
    // A movement type without service orders has no production step to release the goods, so the
    // whole quantity is released at once. For a line of 10 pieces qtdlib is 10 with such a type
    // and 0 with any other.
    const QVariant semOS = db.ConsultaValor(QStringLiteral("SELECT coalesce(t.semos, 0) FROM cadped p JOIN"
                                                           " cadtipomov t ON t.auto = p.tipomov WHERE p.nrped = ?"),
                                            {nr}, false)
                               .ValorOuLanca();
    valores.insert(QStringLiteral("qtdlib"), NumeroPed(semOS) != 0 ? valores.value(QStringLiteral("quant")) : QVariant(0));
    // True for lines that carry a project node; for a typed line m_noProjeto is empty, which is
    // not numeric. The approval is part of the same transaction, so a sheet is not approved for a
    // line that fails to be inserted.
    if (RuntimeVB::IsNumeric(m_noProjeto)) {
        const QVariant idProOrc = static_cast<qint32>(NumeroPed(m_noProjeto));
        valores.insert(QStringLiteral("id_proorc"), idProOrc);
        valores.insert(QStringLiteral("comissao"),
                       db.ConsultaValor(QStringLiteral("SELECT f.comissao FROM cadprojetoorc o JOIN cadficha f ON"
                                                       " f.nrorc = o.nrorc WHERE o.id_proorc = ? LIMIT 1"),
                                        {idProOrc}, false)
                           .ValorOuLanca());
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadficha SET aprovado = 1 WHERE nrorc IN (SELECT nrorc FROM"
                                           " cadprojetoorc WHERE id_proorc = ?)"),
                            {idProOrc}, false)
            .ValorOuLanca();
    }
    return {};
}

void FrmPedIntII::LimpaEntrada(bool manual)
{
    // Puts the strip back to the starting values given in Form_Load.
    CtrlLookup(QStringLiteral("CtrlDesenho"))->Clear();
    for (int i : {21, 11, 6, 13, 8, 22})
        Text(i)->clear();
    Text(10)->setText(QStringLiteral("1"));
    Text(23)->setText(QStringLiteral("1"));
    Text(12)->setText(QStringLiteral("0,00"));
    Text(17)->setText(QStringLiteral("0"));
    CtrlLookup(QStringLiteral("CtrlUnidade"))->Clear();
    CtrlLookup(QStringLiteral("CtrlUnidade"))->setHabilitado(false);
    // The node number belongs to the line just added; left in place it would tie the next one to
    // the same node.
    Text(16)->setProperty("Tag", QString());
    if (manual)
        Text(13)->setFocus();
}

// ---------------------------------------------------------------- editing the grid

namespace {

// The kind of reason a changed cell asks, -1 for none.
int TipoMotivo(const QString& coluna)
{
    // Numbers as used in the history: 0 delivery date, 2 quantity, 3 value. The other two, 1 for
    // the customer order number and 4 for a deleted line, are not cells and are passed directly by
    // their callers.
    return coluna == QLatin1String("DataEntr") ? 0 : coluna == QLatin1String("Quant") ? 2
        : coluna == QLatin1String("Valor")                                            ? 3
                                                                                      : -1;
}

QVariant NuloNumero()
{
    // A valid QVariant of type double that is null. It differs from an invalid one: it stands for
    // an emptied cell and not for a value that is missing.
    return QVariant(QMetaType::fromType<double>());
}

} // namespace

// Decides on a typed cell before anything is written. False drops the edit; c.mensagem is filled
// when the user should be told why, and stays empty when the value has not changed or the user
// said no. c.valor may be replaced on the way. What the write needs besides, the reason and the
// customer's quantity, waits in m_motivoCelula and m_qtdPedCelula for Linhas_AposCelula.
bool FrmPedIntII::Linhas_AntesCelula(const QString&, cadastro::CelulaLinhas& c)
{
    // Outside the write's transaction: the checks, the questions and the reason of a typed cell.
    const ModeloItensPedido& m = *Itens();
    // Both are cleared for each cell, otherwise the reason or quantity of the previous edit would
    // be written with this one.
    m_motivoCelula = 0;
    m_qtdPedCelula = QVariant();
    const QString& coluna = c.coluna;
    const QVariant antigo = m.Valor(c.linha, coluna);
    const QString t = c.texto.trimmed();
    if (coluna == QLatin1String("Item")) {
        if (!c.numero) {
            c.mensagem = QStringLiteral("O número digitado é invalído");
            return false;
        }
        const double para = NumeroPed(c.valor);
        if (para == NumeroPed(antigo))
            return false;
        const double existe = NumeroPed(
            Banco()
                .ConsultaValor(
                    QStringLiteral("SELECT count(*) FROM cadpeditem WHERE nrped = ? AND item = ? AND auto <> ?"),
                    {NrPed(), para, m.Chave(c.linha)})
                .Valor());
        // With automatic numbering a line moves among the order's numbers.
        if (m_itemPedAuto && existe == 0) {
            c.mensagem = QStringLiteral("O número digitado é invalído");
            return false;
        }
        if (!m_itemPedAuto && existe > 0) {
            c.mensagem = QStringLiteral("Já existe um item com este número!");
            return false;
        }
    } else if (coluna == QLatin1String("Quant")) {
        // Stored in whole pieces of the product's unit; "1.5" is no number here, never 15.
        if (!c.numero)
            return false;
        // Cut to a whole number before the comparison: on a line of 2 pieces a typed 2,9 becomes 2
        // and counts as no change.
        const qint64 q = static_cast<qint64>(RuntimeVB::Fix(NumeroPed(c.valor)));
        c.valor = q;
        if (q == static_cast<qint64>(NumeroPed(antigo)))
            return false;
        // A line in a service order keeps its quantity.
        if (!RuntimeVB::IsNull(m.Valor(c.linha, QStringLiteral("nrserv"))))
            return false;
        // A line ordered in the customer's own unit holds two quantities. If that unit is the
        // product's, the second follows the first. If it differs, only the line's quantity
        // changes, so the user is asked first, with "no" as the default answer.
        const QString umPed = RuntimeVB::TextoDe(m.Valor(c.linha, QStringLiteral("UMPed")));
        if (!umPed.isEmpty()) {
            if (umPed.compare(RuntimeVB::TextoDe(m.Valor(c.linha, QStringLiteral("UnidadePro"))), Qt::CaseInsensitive)
                == 0)
                m_qtdPedCelula = static_cast<double>(q);
            else if (!Contexto().dialogos
                     || Contexto().dialogos->MsgBox(
                            QStringLiteral("Esse item tem Unidade de Medida solicitada pelo cliente, ao alterar a "
                                           "quantidade não ira alterar o solicitado pelo cliente, deseja continuar?"),
                            Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, Contexto().TituloPrograma,
                            Dialogos::Resposta::Nao)
                         != Dialogos::Resposta::Sim)
                return false;
        }
    } else if (coluna == QLatin1String("Valor")) {
        if (!c.numero)
            return false;
    } else if (coluna == QLatin1String("desc") || coluna == QLatin1String("Comissao")) {
        // An emptied or unreadable discount or commission is stored as null and not as zero.
        if (!c.numero)
            c.valor = NuloNumero();
    } else if (coluna == QLatin1String("DataEntr")) {
        // A text that gives no date is refused, while an emptied cell passes and removes the date.
        if (!t.isEmpty() && !c.valor.isValid()) {
            c.mensagem = QStringLiteral("Data Inválida.");
            return false;
        }
    } else if (coluna == QLatin1String("XPed") || coluna == QLatin1String("nItemPed")) {
        // The customer's order number and line as fiscal documents hold them.
        const int limite = coluna == QLatin1String("XPed") ? 15 : 6;
        if (m.Estado.value(QStringLiteral("BloqTam")).toBool() && t.size() > limite) {
            c.mensagem = QStringLiteral("O campo %1 aceita no máximo %2 caracteres; o valor informado tem %3.")
                             .arg(m.headerData(m.Indice(coluna), Qt::Horizontal).toString())
                             .arg(limite)
                             .arg(t.size());
            return false;
        }
    }
    // A changed date, quantity or value needs its reason when the reasons are on.
    const int tipo = TipoMotivo(coluna);
    // Asked last, after the refusals above, so the user never gives a reason for an edit that is
    // then turned down. A value equal to the old one asks for none.
    if (tipo >= 0 && !ValoresLogIguais(antigo, c.valor) && !PedeMotivoAlteracao(tipo, m_motivoCelula))
        return false;
    return true;
}

bool FrmPedIntII::Linhas_GravaCelula(const QString&, const cadastro::CelulaLinhas& c, const QVariant& chave)
{
    if (c.coluna != QLatin1String("Item") || !m_itemPedAuto)
        return false;
    // The line moves and the lines between shift by one.
    ModuloPedido::MoveItem(Banco(), NrPed(), static_cast<qint32>(NumeroPed(chave)),
                           NumeroPed(Itens()->Valor(c.linha, c.coluna)), NumeroPed(c.valor));
    return true;
}

void FrmPedIntII::Linhas_AposCelula(const QString&, const cadastro::CelulaLinhas& c, const QVariant& chave)
{
    // In the same transaction: the reason's history row, the customer's quantity, the change log
    // under the lines' own screen name.
    const qint32 autoLinha = static_cast<qint32>(NumeroPed(chave));
    // The model has not been read again yet, so it still gives the value from before the edit.
    const QVariant antigo = Itens()->Valor(c.linha, c.coluna);
    // The type can be -1 for other columns, but then m_motivoCelula is 0 and nothing is written.
    GravaAlteracaoPedido(m_motivoCelula, TipoMotivo(c.coluna), autoLinha, antigo, c.valor);
    if (m_qtdPedCelula.isValid())
        Banco()
            .ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET qtdped = ? WHERE auto = ?"),
                              {m_qtdPedCelula, autoLinha}, false)
            .ValorOuLanca();
    // The general change log is kept apart from the history with reasons and also covers columns
    // that ask for none. The entry is made first, because its number ties the field's old and new
    // values to it.
    if (!ValoresLogIguais(antigo, c.valor)) {
        const qint32 codAlt = GravaLogAlteracao(Contexto(), kTelaItem, QString::number(autoLinha));
        GravaLogAlteracaoCampo(Contexto(), antigo, c.valor, codAlt, c.coluna);
    }
    // A moved line changes the numbers of others too, so one refreshed row is not enough.
    if (c.coluna == QLatin1String("Item")) {
        // Once the grid's own edit has closed, the list is read again at the same place.
        m_linhaTimer = DBGridGeral->currentIndex().row();
        m_colunaTimer = DBGridGeral->currentIndex().column();
        Timer->start();
    }
}

bool FrmPedIntII::Linhas_PedeValor(const QString&, const QString&, const QList<int>&, QString&, bool&)
{
    // No value over many lines on an order: every line has its own checks and reasons.
    return false;
}

void FrmPedIntII::Linhas_EditaLinha(const QString&, int linha)
{
    // Insert: the entry strip's first box.
    if (linha < 0 && Text(13)->isEnabled())
        Text(13)->setFocus();
}

// ---------------------------------------------------------------- life cycle

QString FrmPedIntII::PedeMotivo()
{
    // With the option off the cancellation goes on with an empty reason.
    if (!m_infObsCancelaOS || !Contexto().dialogos)
        return QString();
    // With the option on a reason is compulsory: closing the box brings it back just as a blank
    // text does.
    for (;;) {
        const std::optional<QString> r = Contexto().dialogos->InputBox(
            QStringLiteral("Informe um motivo para o cancelamento do pedido."), Contexto().TituloPrograma, QString());
        if (r && !r->trimmed().isEmpty())
            return *r;
    }
}

bool FrmPedIntII::ValidaCancelamento()
{
    // Checks a cancellation without changing anything: no work in progress on the order's service
    // orders, the user's right, and no purchases tied to them. Returns true only if all of them
    // pass, and an error counts as a no.
    const qint32 nr = NrPed();
    bool permite = true;
    try {
        // Takes every service order found on the lines, once each, though several lines may share
        // it.
        const auto todas = Banco().ConsultaLinhas(
            QStringLiteral("SELECT DISTINCT nrserv FROM cadpeditem WHERE nrped = ? AND nrserv IS NOT NULL"), {nr});
        for (const auto& l : todas)
            if (ModuloOS::TemExecucaoAbertaOS(Contexto(), static_cast<qint32>(NumeroPed(l[0])))) {
                Mensagem(QStringLiteral("Não é possivel cancelar um pedido que tem apontamentos executando."),
                         static_cast<int>(Dialogos::Icone::Exclamacao));
                return false;
            }
        if (ClsAcesso(&Contexto()).Permissao(QStringLiteral("CadPedBloqCancelar")).NaoLib != 0) {
            Mensagem(QStringLiteral("Não é possivel cancelar Pedido."), static_cast<int>(Dialogos::Icone::Critico),
                     QStringLiteral("Acesso Negado"));
            // The purchases are still checked after this, so the user may hear of both obstacles
            // in one attempt.
            permite = false;
        }
        bool compras = false;
        // Goes through all open service orders without stopping at the first hit, so each of them
        // gets its check.
        for (qint32 os : ModuloPedido::OSAbertasPedido(Banco(), nr))
            if (ModuloOS::TemPedidoCompraOS(Contexto(), os, false))
                compras = true;
        if (compras) {
            Mensagem(QStringLiteral("Existem necessidades de compras ou pedidos de compras vinculados as ordens de "
                                    "serviço, verifique o log do sistema para mais detalhes."),
                     static_cast<int>(Dialogos::Icone::Exclamacao));
            return false;
        }
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.ValidaCancelamento"));
        return false;
    }
    return permite;
}

void FrmPedIntII::CancelaPedido(qint32 Nr)
{
    // The question comes before the block that creates the Ampulheta, so the reason is asked
    // before the work starts. A save doesn't come this way: Cadastro_GravaCampos calls the module
    // inside its own transaction.
    const QString motivo = PedeMotivo();
    try {
        Ampulheta ampulheta;
        ModuloPedido::CancelaPedido(Banco(), Nr, motivo);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.CancelaPedido"));
    }
}

void FrmPedIntII::CancelaItem(qint32 Auto)
{
    const QVariant os =
        Banco().ConsultaValor(QStringLiteral("SELECT nrserv FROM cadpeditem WHERE auto = ?"), {Auto}).Valor();
    // A reason is asked only for a line in a service order, since that order is cancelled with it.
    const QString motivo = RuntimeVB::IsNull(os) ? QString() : PedeMotivo();
    try {
        ModuloPedido::CancelaItem(Banco(), Auto, motivo);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.CancelaItem"));
    }
}

void FrmPedIntII::ReabreItem(qint32 Auto)
{
    try {
        ModuloPedido::ReabreItem(Banco(), Auto);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.ReabreItem"));
    }
}

void FrmPedIntII::CancelaReabreLinha()
{
    // The line is changed directly in the database and the form is read again at the end, which
    // would clash with a header still being edited.
    if (Cadastro().Modo() != ClsCadastro::Navegacao) {
        Mensagem(QStringLiteral("Salve o pedido antes de tentar cancelar um item."),
                 static_cast<int>(Dialogos::Icone::Informacao));
        return;
    }
    const int linha = DBGridGeral->currentIndex().row();
    if (linha < 0)
        return;
    const qint32 autoLinha = static_cast<qint32>(NumeroPed(Itens()->Valor(linha, QStringLiteral("auto"))));
    // The situation is read from the table and not from the grid, which may be older than a change
    // made at another workstation.
    const auto l = Banco().ConsultaLinhas(QStringLiteral("SELECT situacao, nrserv FROM cadpeditem WHERE auto = ?"),
                                          {autoLinha});
    if (l.isEmpty())
        return;
    const int situacao = static_cast<int>(NumeroPed(l[0][0]));
    const QVariant os = l[0][1];
    // One right governs both directions, cancelling and reopening.
    const bool bloqueado = ClsAcesso(&Contexto()).Permissao(QStringLiteral("CadPedBloqCancelar")).NaoLib != 0;
    const QString nrOS = RuntimeVB::TextoDe(os);
    // The line's situation decides what the key does, so F11 cancels a line or reopens it without
    // the user having to choose.
    switch (SituacaoPedido::AcaoDoItem(situacao)) {
    case SituacaoPedido::AcaoItem::Recusa:
        Mensagem(SituacaoPedido::RecusaItem(), static_cast<int>(Dialogos::Icone::Informacao));
        return;
    case SituacaoPedido::AcaoItem::Reabre: {
        const QString pergunta = RuntimeVB::IsNull(os)
            ? QStringLiteral("Deseja realmente reabrir este item?")
            : QStringLiteral("Este item esta ligado a O.S.: %1 e a O.S. tambem será reaberta, deseja realmente "
                             "reabrir este item?")
                  .arg(nrOS);
        if (!Pergunta(pergunta))
            return;
        if (bloqueado) {
            Mensagem(QStringLiteral("Não é possivel reabrir item do pedido."),
                     static_cast<int>(Dialogos::Icone::Critico), QStringLiteral("Acesso Negado"));
            return;
        }
        ReabreItem(autoLinha);
        break;
    }
    case SituacaoPedido::AcaoItem::Cancela: {
        if (bloqueado) {
            Mensagem(QStringLiteral("Não é possivel cancelar item do pedido."),
                     static_cast<int>(Dialogos::Icone::Critico), QStringLiteral("Acesso Negado"));
            return;
        }
        QString pergunta = QStringLiteral("Deseja realmente cancelar este item?");
        // For a line in a service order, purchases tied to that order end the action. Open work
        // only changes the wording of the question, whereas ValidaCancelamento refuses to cancel
        // the whole order for it.
        if (!RuntimeVB::IsNull(os)) {
            const qint32 nrServ = static_cast<qint32>(NumeroPed(os));
            if (ModuloOS::TemPedidoCompraOS(Contexto(), nrServ, true))
                return;
            pergunta = ModuloOS::TemExecucaoAbertaOS(Contexto(), nrServ)
                ? QStringLiteral("Este item tem apontamentos em aberto, deseja realmente cancelar este item?")
                : QStringLiteral("Este item esta ligado a O.S.: %1 e a O.S. tambem será cancelada, deseja "
                                 "realmente cancelar este item?")
                      .arg(nrOS);
        }
        if (!Pergunta(pergunta))
            return;
        CancelaItem(autoLinha);
        break;
    }
    case SituacaoPedido::AcaoItem::Nenhuma: return;
    }
    // Reads the whole order again and not just the lines, so header and grid show the same state.
    // The cases that did nothing have returned before this.
    Cadastro().BuscaCampos();
}

void FrmPedIntII::ExcluiLinhas()
{
    // Without a selected row the current one is meant; the block deletes what is selected, so that
    // row is selected first.
    if (DBGridGeral->selectionModel()->selectedRows().isEmpty() && DBGridGeral->currentIndex().isValid())
        DBGridGeral->selectRow(DBGridGeral->currentIndex().row());
    m_bloco->ExcluiSelecionadas();
}

bool FrmPedIntII::Linhas_PodeExcluir(const QString&, const QVariantList& chaves)
{
    // Before the delete's transaction: no line in a service order goes, and one reason stands for
    // the whole selection.
    m_motivoExclusao = 0;
    try {
        // One linked line refuses the whole selection. The join counts only service orders that
        // still exist, so a line that merely holds the number of a deleted one can go.
        for (const QVariant& c : chaves)
            if (NumeroPed(Banco()
                              .ConsultaValor(QStringLiteral("SELECT count(*) FROM cadpeditem i JOIN cados o"
                                                            " ON o.nrserv = i.nrserv WHERE i.auto = ?"),
                                             {c})
                              .Valor())
                > 0) {
                Mensagem(QStringLiteral("Não é possivel deletar itens que tem O.S. vinculada."),
                         static_cast<int>(Dialogos::Icone::Exclamacao));
                return false;
            }
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.ExcluiLinhas"));
        return false;
    }
    // With the reasons off this gives true at once and leaves the reason at 0, so
    // Linhas_AntesExclusao writes no history.
    return PedeMotivoAlteracao(4, m_motivoExclusao);
}

QString FrmPedIntII::Linhas_AntesExclusao(const QString&, const QVariantList& chaves)
{
    // In the delete's transaction: a history row per line, installation 21's sales-order links.
    QVector<qint32> autos;
    // The drawing is taken from the model while the line is still there. It goes into the history
    // as the value before, because once the row is gone the history's join to cadpeditem finds
    // nothing to show.
    for (const QVariant& c : chaves) {
        const qint32 a = static_cast<qint32>(NumeroPed(c));
        autos << a;
        GravaAlteracaoPedido(m_motivoExclusao, 4, a,
                             Itens()->Valor(Itens()->LinhaDaChave(c), QStringLiteral("desenho")),
                             QStringLiteral("Excluido"));
    }
    if (m_instalacao == 21)
        ModuloPedido::DesligaItens(Banco(), autos);
    return {};
}

void FrmPedIntII::Linhas_AposExclusao(const QString&)
{
    // The lines left numbered 1..n with automatic numbering.
    if (m_itemPedAuto)
        ModuloPedido::RenumeraItens(Banco(), NrPed());
}

// True means go on, and Motivo then holds the chosen reason, or 0 when the reasons are off.
// Callers need no test of the option: they refuse on false, and GravaAlteracaoPedido ignores a
// reason of 0.
bool FrmPedIntII::PedeMotivoAlteracao(int Tipo, qint32& Motivo)
{
    Motivo = 0;
    if (!m_pedMtvAlt)
        return true;
    // The form is opened modally, so the references captured here are still valid when it closes.
    // The reason is taken on the finished signal, while the form still exists; closing without a
    // choice leaves 0 and the method returns false.
    AbreFormularioComo<FrmPedMtvAlt>(QStringLiteral("FrmPedMtvAlt"), Contexto(), 1, [&Motivo, Tipo](FrmPedMtvAlt& d) {
        d.setTipo(Tipo);
        QObject::connect(&d, &QDialog::finished, &d, [&Motivo, &d] { Motivo = d.AutoMtv(); });
    });
    return Motivo != 0;
}

void FrmPedIntII::GravaAlteracaoPedido(qint32 Motivo, int Tipo, qint32 AutoItem, const QVariant& Antes,
                                       const QVariant& Depois)
{
    // No reason, no history. This lets the callers pass what they have without asking whether the
    // option is on.
    if (Motivo == 0)
        return;
    DBFunc& db = Banco();
    // A date is stored twice: as a date in dtantes and dtapos, from which ListarMtvAlt formats it,
    // and as text in the value columns. The other types fill the text columns only.
    const bool data = Tipo == 0;
    auto texto = [](const QVariant& v) {
        return RuntimeVB::IsNull(v) || !v.isValid() ? QVariant() : QVariant(RuntimeVB::TextoDe(v));
    };
    // Takes part in the caller's transaction. A failed insert must throw so that the change itself
    // is not kept without its history row.
    db.ExecutaInstrucao(
          QStringLiteral("INSERT INTO cadpedalt (nrped, automtv, autoitem, alteradopor, alteradoem, dtantes, dtapos,"
                         " valorantes, valorapos) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {NrPed(), Motivo, AutoItem == 0 ? QVariant() : QVariant(AutoItem), Contexto().NomeUsuario, db.DataHora(),
           data ? Antes : QVariant(), data ? Depois : QVariant(), texto(Antes), texto(Depois)},
          false)
        .ValorOuLanca();
}

void FrmPedIntII::ListarMtvAlt()
{
    // The history page is hidden when the reasons are off, so its query is skipped.
    if (!m_pedMtvAlt || !m_historico)
        return;
    try {
        // A new order asks for number 0 and so shows an empty history instead of that of the order
        // seen before.
        const qint32 nr = Cadastro().Modo() == ClsCadastro::Novo ? 0 : NrPed();
        // clang-format off
        const QStringList partes = {
            "select ",
            "   cadpedalt.AlteradoPor,",
            "   cadpedalt.AlteradoEm,",
            "   " + FrmPedMtv::CaseTipo("cadpedmtv.Tipo") + " As Tipo,",
            "   CadPedMtv.Descricao as Motivo,",
            "   case when cadpedmtv.tipo=0 then to_char(cadpedalt.DtAntes, 'DD/MM/YYYY') else cadpedalt.valorantes end as Antes,",
            "   case when cadpedmtv.tipo=0 then to_char(cadpedalt.DtApos, 'DD/MM/YYYY') else cadpedalt.valorapos end as Apos,",
            "   case when cadpedalt.AutoItem is null then 'Pedido' else 'Item' end as Registro,",
            "   cadpeditem.Item,",
            "   cadpeditem.Desenho,",
            "   cadpeditem.NrServ as OS",
            "from CadPedMtv inner join CadPedAlt on CadPedMtv.auto = cadpedalt.automtv",
            "left join cadpeditem on cadpedalt.autoitem=cadpeditem.Auto",
            "where cadpedalt.NrPed = ?",
            "order by cadpedalt.Auto desc",
        };
        // clang-format on
        RecordsetPtr rs = Banco().ConsultaRecordset(partes.join(QLatin1Char(' ')), {nr}, false).ValorOuLanca();
        // The new rows replace the old ones before the frame's title is set, since the title
        // counts the rows of the model.
        m_historico->DefineRecordset(rs);
        Moldura(QStringLiteral("FraHistorico"))
            ->setTitle(QStringLiteral("Registros: ") + QString::number(m_historico->rowCount()));
        DBGridMtv->resizeColumnsToContents();
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral(".ListarMtvAlt"));
    }
}

void FrmPedIntII::CmdOS_Click()
{
    ContextoSistema& ctx = Contexto();
    Banco().TestaConexao(true);
    // The generation works on the stored order, so it waits until the form has no unsaved changes.
    if (Cadastro().Modo() != ClsCadastro::Navegacao)
        return;
    if (ClsAcesso(&ctx).Permissao(QStringLiteral("MnPedInt")).NaoUpd != 0) {
        Mensagem(QStringLiteral("Você não tem permissão para modificar!"),
                 static_cast<int>(Dialogos::Icone::Informacao));
        return;
    }
    // The generation's line order: "Desenho" 0, "Nr. Orc." 1, "Inserção" 2, else 3.
    const int opcao = OpcaoOrdem();
    const int ordem = opcao == 0 ? 0 : opcao == 2 ? 1 : opcao == 1 ? 2 : 3;
    int resultado = 0;
    // Keeps the user from starting a second generation or editing the order while this one runs.
    // The form is enabled again after the catch, so an error can't leave it locked.
    setEnabled(false);
    try {
        resultado = GeraOSPedido(NrPed(), ordem, this, m_transCompAG);
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmPedIntII.CmdOS_Click"));
    }
    setEnabled(true);
    // 1 sends the user to the delivery date, 2 means the lines changed and 3 that the header did
    // as well. After an exception the result is still 0 and the form stays as it was.
    switch (resultado) {
    case 1:
        if (Text(4)->isEnabled()) {
            Abas()->setCurrentWidget(Pagina(QStringLiteral("TabDados")));
            Text(4)->setFocus();
        }
        break;
    case 2: Listar(); break;
    case 3: Cadastro().BuscaCampos(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- other actions

void FrmPedIntII::CmdDuplicar_Click()
{
    ContextoSistema& ctx = Contexto();
    if (ClsAcesso(&ctx).Permissao(QStringLiteral("MnPedInt")).NaoAdd != 0) {
        Mensagem(QStringLiteral("Você não tem permissão para adicionar!"),
                 static_cast<int>(Dialogos::Icone::Informacao));
        return;
    }
    const qint32 nr = NrPed();
    if (Cadastro().Modo() != ClsCadastro::Navegacao || nr == 0)
        return;
    try {
        // Lines without a product code can't be copied. Null, empty and blank codes are all
        // counted as missing.
        const double semCodigo = NumeroPed(
            Banco()
                .ConsultaValor(QStringLiteral("SELECT count(*) FROM cadpeditem WHERE nrped = ? AND"
                                              " coalesce(trim(codpro), '') = ''"),
                               {nr}, false)
                .ValorOuLanca());
        if (semCodigo > 0) {
            Mensagem(QStringLiteral("Este pedido não pode ser duplicado por ter itens que não são compativeis com a "
                                    "estrutura atual do sistema. Motivo: Itens sem código de produto."),
                     static_cast<int>(Dialogos::Icone::Critico));
            return;
        }
        // The hook runs before the question, so a script can stop the duplication without the user
        // having confirmed it for nothing.
        ClsCampo resposta;
        resposta.Visivel = false;
        if (ExecutaGancho(ctx, 915, {.tela = this, .resposta = &resposta}).recusou)
            return;
        if (!Pergunta(QStringLiteral("Deseja realmente duplicar este Pedido Interno")))
            return;
        qint32 novo = 0;
        {
            Ampulheta ampulheta;
            GuardaTransacao transacao(Banco());
            novo = ModuloPedido::DuplicaPedido(Banco(), nr);
            // Number 0 means the order was not found; then nothing is confirmed. The braces end
            // the transaction before a message waits for the user.
            if (novo != 0)
                transacao.Confirma();
        }
        if (novo == 0) {
            Mensagem(QStringLiteral("Pedido Interno não encontrado"), static_cast<int>(Dialogos::Icone::Informacao));
            return;
        }
        // The copy was written by ModuloPedido and not through the engine, so the engine is
        // refreshed before it is told to show the new number.
        Cadastro().Atualizar();
        Cadastro().setCodigo(QString::number(novo));
        Mensagem(QStringLiteral("Pedido Interno duplicado com sucesso"), static_cast<int>(Dialogos::Icone::Informacao));
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmPedIntII.CmdDuplicar_Click"));
    }
}

bool FrmPedIntII::RelatorioViaCristal(const QString& ArquivoPdf)
{
    ContextoSistema& ctx = Contexto();
    try {
        // The hook comes first, so what a script prepares in the database is there when the report
        // reads it.
        ExecutaGancho(ctx, this, 960);
        std::unique_ptr<RelatorioScripts> relatorio = NovoRelatorio(ctx);
        // One parameter, the logged user's name (a new report holds none from before).
        relatorio->AdicionaParametro(ctx.NomeUsuario);
        // For order 120 the formula is {CadPed.NrPed}=120. The file name is passed on unchanged,
        // and the result tells the caller whether the report was produced; an error is reported
        // and gives false.
        return relatorio->Gera(QStringLiteral("RelPedido"),
                               QStringLiteral("{CadPed.NrPed}=") + QString::number(NrPed()), windowTitle(), ArquivoPdf);
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral(".RelatorioViaCristal"));
        return false;
    }
}

void FrmPedIntII::CmdImprimirItens_Click()
{
    const qint32 nr = Cadastro().Modo() == ClsCadastro::Novo ? 0 : NrPed();
    if (nr == 0)
        return;
    ContextoSistema& ctx = Contexto();
    // "No" prints the items of the order on screen; "yes" opens the selection with that order as
    // its starting point.
    if (!Pergunta(QStringLiteral("Deseja selecionar mais de um pedido a visualizar?"))) {
        if (auto* s = ctx.ServicoOuAviso<ImpressaoItensPedido>())
            s->ImprimeItensPedido(ctx, QString::number(nr));
        return;
    }
    FrmSelPed selecao(ctx, this);
    selecao.Abre(nr);
    selecao.exec();
}

void FrmPedIntII::AbreContatos()
{
    // Kept to see whether the window changed anything: closing it without a choice, or choosing
    // the same contact, does not put the order into editing.
    const QString antes = Text(5)->text();
    AbreFormularioComo<FrmBusCon>(QStringLiteral("FrmBusCon"), Contexto(), 1, [this](FrmBusCon& d) {
        d.setCliente(CtrlLookup(QStringLiteral("CtrlCli"))->Codigo());
        d.setCaixaContato(Text(5));
    });
    // A contact chosen is a change of the order, as if typed.
    if (Text(5)->text() != antes)
        Cadastro().Check_Click();
}

void FrmPedIntII::ImportarProjeto()
{
    // The project number as the number boxes read it: "1.5" is none, never project 15.
    const std::optional<double> projeto = TextoDigitado::Numero(Text(2)->text());
    if (!projeto)
        return;
    ContextoSistema& ctx = Contexto();
    try {
        // The box's Tag may hold the number of one project node; -1 tells the import that none was
        // chosen.
        const QString no = Text(2)->property("Tag").toString().trimmed();
        ::AbreTela(ctx,
                   TelaImportaProjetoPedido{static_cast<qint32>(*projeto),
                                            RuntimeVB::IsNumeric(no) ? static_cast<qint32>(NumeroPed(no)) : -1, this},
                   1);
        // The import adds its lines through this form, and the grid is read once more when its
        // window has closed.
        Listar();
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral(".ImportarProjeto"));
    }
}

void FrmPedIntII::DBGridGeral_DblClick()
{
    const int linha = DBGridGeral->currentIndex().row();
    if (linha < 0)
        return;
    const qint32 autoLinha = static_cast<qint32>(NumeroPed(Itens()->Valor(linha, QStringLiteral("auto"))));
    // The leading :: of the call is needed because this class has an AbreTela of its own that
    // would hide the free function. The list is read again afterwards, since the window may have
    // changed which lines have an invoice and so their colour.
    if (m_instalacao == 43) {
        ::AbreTela(Contexto(), TelaNotasItemPedido{autoLinha}, 1);
        Listar();
        return;
    }
    const QVariant os = Itens()->Valor(linha, QStringLiteral("nrserv"));
    // A line outside any service order does nothing on a double-click, and neither does a user
    // without access to the service orders.
    if (!RuntimeVB::IsNull(os) && ClsAcesso(&Contexto()).Liberado(QStringLiteral("MnServ")))
        ModuloCRM::AbreCadastroCodigo(QStringLiteral("MnServ"), QStringLiteral("FrmOS"), RuntimeVB::TextoDe(os),
                                      &Contexto());
}

void FrmPedIntII::LblOS_PCP_DblClick()
{
    // The label is empty for an order without such a number, and the click is then ignored.
    const QString nr = qobject_cast<QLabel*>(Controle(QStringLiteral("LblOS_PCP")))->text().trimmed();
    if (!nr.isEmpty() && ClsAcesso(&Contexto()).Liberado(QStringLiteral("MnServ")))
        ModuloCRM::AbreCadastroCodigo(QStringLiteral("MnServ"), QStringLiteral("FrmOS"), nr, &Contexto());
}

void FrmPedIntII::CmdInserirOS_Click()
{
    const ClsAcessoOpc direitos = ClsAcesso(&Contexto()).Permissao(QStringLiteral("MnPedInt"));
    // In the analysis the button may add lines as well as change them, so it needs both rights;
    // the insertion below needs only the right to change.
    if (m_analiseProd) {
        if (direitos.NaoAdd != 0 || direitos.NaoUpd != 0) {
            Informa(QStringLiteral("Você não tem permissão para adicionar ou modificar!"));
            return;
        }
        if (Cadastro().Modo() != ClsCadastro::Navegacao)
            return;
        // The analysis needs registered products and automatic item numbers, so both options are
        // required before it opens.
        if (!m_cadProAca) {
            Informa(QStringLiteral("Ative o cadastro de produtos acabados na tela de opções."));
            return;
        }
        if (!m_itemPedAuto) {
            Informa(QStringLiteral("Ative a ordenação automatica de item do pedido na tela de opções."));
            return;
        }
        // While set, the flag keeps the product lookup from loading products by itself and AddItem
        // from moving the focus, since the strip is then filled by the other window and not by the
        // user.
        m_emAnalise = true;
        AbreTela(QStringLiteral("FrmAnaProdEscolha"));
        m_emAnalise = false;
        Listar();
        return;
    }
    if (direitos.NaoUpd != 0) {
        Informa(QStringLiteral("Você não tem permissão para modificar!"));
        return;
    }
    if (Cadastro().Modo() != ClsCadastro::Navegacao || NrPed() == 0)
        return;
    const qint32 nr = NrPed();
    // The window gets the order's number before it is shown; it is modal, so the lines are read
    // again only when it is done.
    AbreFormularioComo<FrmLisOS>(QStringLiteral("FrmLisOS"), Contexto(), 1, [nr](FrmLisOS& l) { l.NrPed = nr; });
    Listar();
}

void FrmPedIntII::CmdXPed_Click()
{
    const QString numero = Text(15)->text().trimmed();
    // Works on a stored, open order with a customer order number. Index 0 of the combo is the open
    // situation, as filled in Form_Load.
    if (Cadastro().Modo() != ClsCadastro::Navegacao || numero.isEmpty()
        || Combo(QStringLiteral("CbSit"))->currentIndex() != 0)
        return;
    // Every line of the order is rewritten: the right the engine asks before a change.
    if (ClsAcesso(&Contexto()).Permissao(QStringLiteral("MnPedInt")).NaoUpd != 0) {
        Mensagem(QStringLiteral("Você não tem permissão para modificar!"), static_cast<int>(Dialogos::Icone::Informacao));
        return;
    }
    if (!Pergunta(QStringLiteral("Deseja alterar para XPed dos itens seja igual ao pedido do cliente?")))
        return;
    Banco().ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET xped = ? WHERE nrped = ?"), {numero, NrPed()});
    Listar();
}

void FrmPedIntII::CmdPrevisao_Click()
{
    if (Cadastro().Modo() != ClsCadastro::Navegacao) {
        Informa(QStringLiteral("Salve o pedido para poder acessar o relatorio."));
        return;
    }
    // The button is already disabled without this right; the check is made again at the moment of
    // use.
    if (!ClsAcesso(&Contexto()).Liberado(QStringLiteral("mnRelHorPed"))) {
        Informa(QStringLiteral("Acesso negado"));
        return;
    }
    AbreTela(QStringLiteral("FrmRelHorPed"), 0);
}

// Gathers the keys, focus changes and double-clicks of the controls registered in Form_Load and
// MontaItens. It returns true for a key or click it has dealt with, which keeps it from the
// control; focus events are always passed on, as a box needs them to draw its cursor.
bool FrmPedIntII::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == DBGridGeral && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Without the right to change, neither F11 nor Alt+F9 is handled here and the keys go on
        // to the grid.
        const bool podeAlterar = ClsAcesso(&Contexto()).Permissao(QStringLiteral("MnPedInt")).NaoUpd == 0;
        // A cell being typed into has the keys itself; here the grid has them.
        if (podeAlterar) {
            if (k->key() == Qt::Key_F11) {
                CancelaReabreLinha();
                return true;
            }
            if (k->key() == Qt::Key_F9 && (k->modifiers() & Qt::AltModifier)
                && Cadastro().Modo() == ClsCadastro::Navegacao) {
                const int linha = DBGridGeral->currentIndex().row();
                if (linha >= 0) {
                    const QString ref = RuntimeVB::TextoDe(Itens()->Valor(linha, QStringLiteral("auto")));
                    // Opened without waiting for it, so the window deletes itself on closing and
                    // the method keeps no pointer to it.
                    auto* log = new FrmVisLogAlt(Contexto());
                    log->setAttribute(Qt::WA_DeleteOnClose);
                    log->setObjectName(QStringLiteral("FrmVisLogAlt"));
                    log->setWindowTitle(
                        QStringLiteral("Log de Alterações [Tela: %1 - Item - id: %2]").arg(windowTitle(), ref));
                    log->Filtra(kTelaItem, ref, false);
                    log->show();
                }
                return true;
            }
        }
    }
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // F2 reaches the box when no shortcut took it first (the form's own F2 is off there).
        if (objeto == Text(5) && k->key() == Qt::Key_F2 && k->modifiers() == Qt::NoModifier) {
            AbreContatos();
            return true;
        }
        // Enter in the project number starts the import; the key is consumed so it does nothing
        // else in the form.
        if (objeto == Text(2) && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            ImportarProjeto();
            return true;
        }
    }
    if (evento->type() == QEvent::FocusIn) {
        // The focus lands on the edit box inside the lookup and not on the lookup itself, hence
        // the test of the parent. The list is brought up to date at this moment because customer
        // or "Outros Clientes" may have changed since.
        if (objeto->parent() == CtrlLookup(QStringLiteral("CtrlDesenho")) && !m_emAnalise)
            CarregaDesenhos();
        // The move is put off to the next turn of the event loop, because changing the focus while
        // its own event is being handled would upset the order of the focus events.
        if (objeto == Text(0)) {
            // The order number is the engine's: the focus goes on to the customer.
            QTimer::singleShot(0, this, [this] { CtrlLookup(QStringLiteral("CtrlCli"))->setFocus(); });
        }
    }
    if (evento->type() == QEvent::FocusOut) {
        // Null for anything that is not a line edit; it then matches none of the boxes below.
        auto* caixa = qobject_cast<QLineEdit*>(objeto);
        const bool editando = Cadastro().Modo() != ClsCadastro::Navegacao;
        // Checked on leaving the box only while the order is being edited. The customer must be
        // known first, as a number is a repeat only within the same customer.
        if (caixa == Text(15) && editando && !caixa->text().trimmed().isEmpty()) {
            if (CtrlLookup(QStringLiteral("CtrlCli"))->Codigo().isEmpty())
                Informa(QStringLiteral("Defina um cliente antes de definir o nr. do pedido do cliente."));
            else
                ValidaNumPedCli(true);
        } else if (caixa == Text(2)) {
            // A project number that can't be read is removed without a message.
            if (!caixa->text().trimmed().isEmpty() && !TextoDigitado::Numero(caixa->text()))
                caixa->clear();
        } else if (caixa == Text(7) || caixa == Text(18)) {
            // IPI and T.F. don't enter the lines shown, so a refused value causes no new reading
            // of the list.
            ValidaNumero(caixa == Text(7) ? 7 : 18, false);
        } else if (caixa == Text(14)) {
            // The discount changes the lines and totals, so they are read again in either case:
            // here when it is valid, inside ValidaNumero when it was replaced by "0".
            if (ValidaNumero(14, true))
                Listar();
        } else if (caixa == Text(10) || caixa == Text(12) || caixa == Text(17)) {
            // Only the price is rewritten in its display format, with the system's number of
            // decimals; quantity and discount stay as typed.
            const int i = caixa == Text(10) ? 10 : caixa == Text(12) ? 12 : 17;
            if (ValidaNumero(i, true) && i == 12)
                caixa->setText(
                    RuntimeVB::Format(TextoDigitado::Numero(caixa->text()).value_or(0),
                                      QStringLiteral("#,##0.") + QString(Contexto().CasasDecimais, QLatin1Char('0'))));
        } else if (caixa == Text(23)) {
            // Leaving the customer's quantity recalculates the quantity of the line.
            CalculaQtd();
        }
    }
    if (evento->type() == QEvent::MouseButtonDblClick && objeto == Controle(QStringLiteral("LblOS_PCP"))) {
        LblOS_PCP_DblClick();
        return true;
    }
    // Everything not consumed above goes to the base class, which has event handling of its own
    // for the form's controls.
    return FormularioCadastro::eventFilter(objeto, evento);
}
