#include "commercial/pedidos/FrmRelPed.h"

#include "commercial/pedidos/SituacaoPedido.h"
#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/ClsColuna.h"
#include "formkit/ExportacaoGrid.h"
#include "formkit/TextoDigitado.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Relatório de Pedido Interno");

// The net unit price of a line at `casas` decimals: its own discount, else the order's, in decimal.
// The line's net unit price, unrounded, in decimal.
QString Liquido()
{
    return QStringLiteral("cast(cadpeditem.valor as numeric) - ((cast(cadpeditem.valor as numeric) / 100) * cast("
                          " CASE WHEN cadpeditem.\"desc\" Is Null OR cadpeditem.\"desc\" = 0 THEN CadPed.\"desc\" ELSE"
                          " cadpeditem.\"desc\" END as numeric))");
}

QString Unitario(int casas)
{
    return QStringLiteral("cast(") + Liquido() + QStringLiteral(" as decimal(18,%1))").arg(casas);
}

// The matching lines for the sums, each with its net price as a whole number of 10^-8 when it
// can be one (vk_n), else Null. The server turns a stored double into a decimal by printing and
// reading it back, which cost more than the join; a price of at most 4 decimals under 10 million
// and a discount of at most 2 decimals under 1,000 are exactly those decimals, and
// valor - valor / 100 x desc is then V x (10000 - D) / 10^8 with V and D the two as whole numbers
// (valor / 100 is exact at the server's division scale there). The others keep the decimal
// expressions (vk_v, vk_d).
// The lines are those of De: the orders' lines (an inner join, which the server can share out
// among its workers, where it cannot an outer one) and the orders without lines, each worked out
// once a row by its branch of the UNION. Without the customer's column the server leaves the
// customers out of the join.
QString LinhasLiquidas(const QString& condicao, bool inteiros, bool cliente)
{
    const QString desconto = QStringLiteral("(CASE WHEN cadpeditem.\"desc\" Is Null OR cadpeditem.\"desc\" = 0 THEN"
                                            " CadPed.\"desc\" ELSE cadpeditem.\"desc\" END)");
    const QString colunas = QStringLiteral("SELECT ") + (cliente ? QStringLiteral("CadCli.CodiCli, ") : QString())
        + QStringLiteral("CadPed.NrPed, cadpeditem.Quant, cadpeditem.QtdFat, cadpeditem.valor AS vk_v, ") + desconto
        + QStringLiteral(" AS vk_d, CASE WHEN ") + (inteiros ? QString() : QStringLiteral("false AND "))
        + QStringLiteral("abs(cadpeditem.valor) < 1e7::float8 AND round(cadpeditem.valor * 10000) / 10000 ="
                         " cadpeditem.valor AND abs(%1) < 1000 AND round(%1 * 100) / 100 = %1 AND abs(cadpeditem.Quant)"
                         " < 1000000 THEN round(cadpeditem.valor * 10000)::int8 * (10000 - round(%1 * 100)::int8) END"
                         " AS vk_n")
              .arg(desconto);
    return QStringLiteral("(") + colunas
        + QStringLiteral(" FROM (CadPed JOIN CadPedItem ON CadPed.NrPed = CadPedItem.NrPed) LEFT JOIN CadCli ON"
                         " CadPed.CodCli = CadCli.CodiCli")
        + condicao + QStringLiteral(" UNION ALL ") + colunas + FrmRelPed::De() + condicao
        + QStringLiteral(" AND CadPedItem.NrPed IS NULL) vk_l");
}

// The net price of a LinhasLiquidas line at `casas` decimals: from vk_n, rounded half away from
// zero as the cast to decimal does, in units of 10^-casas (casas 0 to 4).
QString InteiroLiquido(int casas)
{
    qint64 d = 1;
    for (int i = std::clamp(casas, 0, 4); i < 8; ++i)
        d *= 10;
    const qint64 meio = d / 2;
    return QStringLiteral("(CASE WHEN vk_l.vk_n < 0 THEN (vk_l.vk_n - %1) / %2 ELSE (vk_l.vk_n + %1) / %2 END)")
        .arg(meio)
        .arg(d);
}

// The decimal expression of the net price over vk_v and vk_d at `casas` decimals.
QString DecimalLiquido(int casas)
{
    return QStringLiteral("cast(cast(vk_l.vk_v as numeric) - ((cast(vk_l.vk_v as numeric) / 100) * cast(vk_l.vk_d as"
                          " numeric)) as decimal(18,%1))")
        .arg(casas);
}

// Sum(Quant x the net price at `casas` decimals), a decimal: the whole-number lines summed as
// whole numbers, the others as decimals, the two added.
QString SomaQuantidade(int casas)
{
    const QString inteira = QStringLiteral("Sum(CASE WHEN vk_l.vk_n IS NOT NULL THEN vk_l.Quant::int8 * ")
        + InteiroLiquido(casas) + QStringLiteral(" END)");
    const QString decimal = QStringLiteral("Sum(CASE WHEN vk_l.vk_n IS NULL THEN vk_l.Quant * ") + DecimalLiquido(casas)
        + QStringLiteral(" END)");
    const QString escala = casas == 0 ? QStringLiteral("1")
                                      : QStringLiteral("0.") + QString(casas - 1, QLatin1Char('0')) + QLatin1Char('1');
    return QStringLiteral("(CASE WHEN %1 IS NULL THEN %2 WHEN %2 IS NULL THEN %1 * %3 ELSE %1 * %3 + %2 END)")
        .arg(inteira, decimal, escala);
}

// Sum(QtdFat x the net price at 4 decimals): QtdFat is a double, so the product and the sum are
// doubles; the net price as a double is the nearest one to the decimal, its whole number / 10^4.
QString SomaFaturada()
{
    return QStringLiteral("Sum(CASE WHEN vk_l.vk_n IS NOT NULL THEN vk_l.QtdFat * (") + InteiroLiquido(4)
        + QStringLiteral("::float8 / 10000) ELSE vk_l.QtdFat * ") + DecimalLiquido(4) + QStringLiteral(" END)");
}

// The three totals over LinhasLiquidas, as ExpressaoTotal, ExpressaoTotFat and ExpressaoTotPend.
QString SomasLiquidas(int casas, bool fat)
{
    QString s = SomaQuantidade(casas) + QStringLiteral(" as Total");
    if (fat)
        s += QStringLiteral(", ") + SomaFaturada() + QStringLiteral(" as TotFat, cast(") + SomaQuantidade(4)
            + QStringLiteral(" - ") + SomaFaturada() + QStringLiteral(" as Decimal(18,4)) as TotPend");
    return s;
}

// The date as the date box reads it: day first, never "02/13/2024" read month first.
QDate DataDe(const ContextoSistema& ctx, const QLineEdit* caixa)
{
    return TextoDigitado::Data(ctx, caixa->text()).value_or(QDate());
}

QString ValorRelPed(double v, int casas)
{
    return RuntimeVB::Format(v, QStringLiteral("#,##0.") + QString(std::max(1, casas), QLatin1Char('0')));
}

const filtros::Definicao& TabelasRelPed()
{
    using filtros::Construtor;
    using filtros::Controle;
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmRelPed");
        t.titulo = kTitulo;
        t.direito = QStringLiteral("mnRelPed");
        t.aplicativo.clear(); // the program's title
        t.tamanho = QSize(14925, 6585);
        // "Periodo:", "Ordenar por:" and "Comandos:" side by side, then "Filtro:".
        t.molduras = {{QStringLiteral("FraPeriodo"), QStringLiteral("Periodo:")},
                      {QStringLiteral("FraOrdem"), QStringLiteral("Ordenar por:"), true},
                      {QStringLiteral("FraComandos"), QStringLiteral("Comandos:"), true},
                      {QStringLiteral("FraFiltro"), QStringLiteral("Filtro:")}};
        const QString config = QStringLiteral("FrmRelPedConfig");
        // clang-format off
        t.filtros = {
            {.nome = "Option1", .legenda = "Data de Emissão", .controle = Controle::Opcao, .moldura = "FraPeriodo",
             .grupo = "Periodo"},
            {.nome = "Option2", .legenda = "Prazo de Entrega", .controle = Controle::Opcao, .moldura = "FraPeriodo",
             .mesmaLinha = true, .grupo = "Periodo"},
            {.nome = "Text(0)", .legenda = "De:", .tipo = "D", .moldura = "FraPeriodo", .largura = 1200},
            {.nome = "Text(1)", .legenda = "A:", .tipo = "D", .moldura = "FraPeriodo", .mesmaLinha = true,
             .largura = 1200},
            {.nome = "ChkHoje", .legenda = "Até Hoje", .controle = Controle::Marca, .memoria = "AteHoje", .padrao = 0,
             .moldura = "FraPeriodo", .mesmaLinha = true},
            {.nome = "OpOrd(0)", .legenda = "Nr Pedido", .controle = Controle::Opcao, .moldura = "FraOrdem",
             .grupo = "Ordem"},
            {.nome = "OpOrd(1)", .legenda = "Nr Pedido do Cliente", .controle = Controle::Opcao, .moldura = "FraOrdem",
             .grupo = "Ordem"},
            {.nome = "OpOrd(2)", .legenda = "Pr. Entrega", .controle = Controle::Opcao, .moldura = "FraOrdem",
             .grupo = "Ordem"},
            {.nome = "chkVerItem", .legenda = "Visualizar Itens", .controle = Controle::Marca, .memoria = "OpcaoItem",
             .padrao = 0, .secao = config, .moldura = "FraComandos"},
            {.nome = "ChkVisFat", .legenda = "Visualizar Fat.", .controle = Controle::Marca, .moldura = "FraComandos",
             .mesmaLinha = true},
            {.nome = "OptIt(0)", .legenda = "Desenho", .controle = Controle::Opcao, .memoria = "OpcaoBuscaItem",
             .padrao = 0, .secao = config, .valorOpcao = "0", .moldura = "FraComandos", .grupo = "Item"},
            {.nome = "OptIt(1)", .legenda = "Descrição", .controle = Controle::Opcao, .memoria = "OpcaoBuscaItem",
             .padrao = 0, .secao = config, .valorOpcao = "1", .moldura = "FraComandos", .mesmaLinha = true,
             .grupo = "Item"},
            // A group bound to one company on the report's right sees that company only.
            {.nome = "CtrlCli", .legenda = "Cliente:", .controle = Controle::Lookup, .construtor = Construtor::Lookup,
             .abre = [](FormularioFiltros&, CtrlText& c) {
                 ModuloCtrlText::AbreCtrlCliente(c);
                 c.TabelaFiltro = QStringLiteral("CadPed");
                 c.CampoFiltro = QStringLiteral("CodCli");
             }, .moldura = "FraFiltro", .largura = 4000},
            {.nome = "CtrlEmp", .legenda = "Empresa:", .controle = Controle::Lookup, .construtor = Construtor::Lookup,
             .abre = [](FormularioFiltros& f, CtrlText& c) {
                 ModuloCtrlText::AbreCtrlEmpresa(c, f.EmpresaRestrita(), f.EmpresaRestrita() != 0);
                 c.TabelaFiltro = QStringLiteral("CadPed");
                 c.CampoFiltro = QStringLiteral("Empresa");
             }, .moldura = "FraFiltro", .mesmaLinha = true, .largura = 4000},
            {.nome = "CtrlMov", .legenda = "Movimentação:", .controle = Controle::Lookup,
             .construtor = Construtor::Lookup, .abre = [](FormularioFiltros& f, CtrlText& c) {
                 ContextoSistema& ctx = f.Contexto();
                 c.DefineColunas({ClsColuna(QStringLiteral("auto"), QStringLiteral("Código")),
                                  ClsColuna(QStringLiteral("descricao"), QStringLiteral("Descrição"), 3000)});
                 c.Abre(QStringLiteral("Select Auto,Descricao from Cadtipomov order by descricao"), ctx.DBPrincipal,
                        QStringLiteral("auto"), QStringLiteral("descricao"), QStringLiteral("descricao"));
                 c.setHabilitado(
                     RuntimeVB::CDbl(LeParametroTez(ctx, QStringLiteral("CadProAca"), QStringLiteral("0"))) != 0);
                 c.TabelaFiltro = QStringLiteral("CadPed");
                 c.CampoFiltro = QStringLiteral("TipoMov");
             }, .moldura = "FraFiltro", .largura = 4000},
            {.nome = "CbSit", .legenda = "Situação:", .controle = Controle::Combo,
             .itens = {"Abertos", "Fechados", "Cancelados", "Abertos e Fechados"}, .moldura = "FraFiltro",
             .mesmaLinha = true},
            // Texts found anywhere in their columns, as typed; the item's by the search option.
            {.nome = "Text(2)", .legenda = "Desenho do item:", .rotulo = "LblItem", .construtor = Construtor::Contem,
             .coluna = "cadpeditem.desenho", .moldura = "FraFiltro", .largura = 2500},
            {.nome = "Text(3)", .legenda = "Nr Pedido do Cliente:", .construtor = Construtor::Contem,
             .coluna = "CadPed.NumPedCli", .moldura = "FraFiltro", .mesmaLinha = true, .largura = 2000},
            {.nome = "Text(4)", .legenda = "Ordem de Compra:", .construtor = Construtor::Contem,
             .coluna = "cadpeditem.OrdemCompra", .moldura = "FraFiltro", .largura = 2000},
            {.nome = "ChkAgruCli", .legenda = "Agrupar por Cliente", .controle = Controle::Marca,
             .moldura = "FraFiltro", .mesmaLinha = true},
        };
        // clang-format on
        t.comandos = {{QStringLiteral("CmdVisualizar"), QStringLiteral("&Visualizar")},
                      {QStringLiteral("CmdImprimir"), QStringLiteral("&Imprimir")},
                      {QStringLiteral("CmdExcel"), QStringLiteral("&Excel")}};
        t.legendaSair = QStringLiteral("Sai&r");
        t.grade.existe = true;
        t.grade.nome = QStringLiteral("DBGridGeral");
        return t;
    }();
    return d;
}

} // namespace

FrmRelPed::FrmRelPed(ContextoSistema& ctx, QWidget* parent) : FormularioFiltros(ctx, TabelasRelPed(), parent)
{
    m_casas = ctx.CasasDecimais;
    Carrega();
}

FrmRelPed::~FrmRelPed() = default;

void FrmRelPed::Form_Load()
{
    Option1 = Opcao("Option1");
    Option2 = Opcao("Option2");
    for (int i = 0; i < 5; ++i)
        Text[i] = Caixa(QStringLiteral("Text(%1)").arg(i));
    ChkHoje = Marca("ChkHoje");
    ChkAgruCli = Marca("ChkAgruCli");
    chkVerItem = Marca("chkVerItem");
    ChkVisFat = Marca("ChkVisFat");
    for (int i = 0; i < 3; ++i)
        OpOrd[i] = Opcao(QStringLiteral("OpOrd(%1)").arg(i));
    for (int i = 0; i < 2; ++i)
        OptIt[i] = Opcao(QStringLiteral("OptIt(%1)").arg(i));
    CtrlCli = Lookup("CtrlCli");
    CtrlEmp = Lookup("CtrlEmp");
    CtrlMov = Lookup("CtrlMov");
    CbSit = Combo("CbSit");
    LblItem = Rotulo("Text(2)");
    CmdVisualizar = Botao("CmdVisualizar");
    CmdImprimir = Botao("CmdImprimir");
    CmdExcel = Botao("CmdExcel");
    CmdSair = Botao("CmdSair");
    DBGridGeral = Grade();
    DataGeral = Modelo();
    DataGeral->setObjectName(QStringLiteral("DataGeral"));
    DBGridGeral->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridGeral->verticalHeader()->setDefaultSectionSize(20);
    DBGridGeral->setMinimumHeight(PixelsDeTwips(2000));
    connect(DBGridGeral, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { DBGridGeral_DblClick(i.row()); });
    LblTotal = new QLabel(QStringLiteral("Total Geral: R$ 0,00"), this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    QFont negrito = LblTotal->font();
    negrito.setBold(true);
    LblTotal->setFont(negrito);
    DefineCorpo(LblTotal, 0, Qt::AlignRight);

    // "Até Hoje" kept: the server's date in "A:"; the item search kept: its caption.
    if (ChkHoje->isChecked())
        Text[1]->setText(Banco().Data().date().toString(QStringLiteral("dd/MM/yyyy")));
    LblItem->setText(OptIt[1]->isChecked() ? QStringLiteral("Descrição do item:") : QStringLiteral("Desenho do item:"));

    // An empty result of the view until "&Visualizar".
    m_visao = VisaoAtual();
    AbreGrade(m_visao, QStringLiteral(" WHERE CadPed.codcli = -1"), {});
}

DBFunc& FrmRelPed::Banco() const
{
    return *m_ctx.DBPrincipal;
}

void FrmRelPed::Comando_Click(const QString& nome)
{
    if (nome == QLatin1String("CmdVisualizar"))
        CmdVisualizar_Click();
    else if (nome == QLatin1String("CmdImprimir"))
        CmdImprimir_Click();
    else if (nome == QLatin1String("CmdExcel"))
        CmdExcel_Click();
}

void FrmRelPed::Filtro_Change(const QString& nome)
{
    if (nome == QLatin1String("ChkHoje")) {
        if (ChkHoje->isChecked())
            Text[1]->setText(Banco().Data().date().toString(QStringLiteral("dd/MM/yyyy")));
        GravaMemoria(nome);
    } else if (nome == QLatin1String("OptIt_0") || nome == QLatin1String("OptIt_1")) {
        LblItem->setText(OptIt[1]->isChecked() ? QStringLiteral("Descrição do item:")
                                               : QStringLiteral("Desenho do item:"));
        GravaMemoria(nome);
    }
}

FrmRelPed::Visao FrmRelPed::VisaoAtual() const
{
    if (chkVerItem->isChecked())
        return Itens;
    return ChkAgruCli->isChecked() ? Clientes : Pedidos;
}

QString FrmRelPed::De(int casas)
{
    Q_UNUSED(casas);
    return QStringLiteral(" FROM (CadPed LEFT JOIN CadPedItem ON CadPed.NrPed = CadPedItem.NrPed) LEFT JOIN CadCli ON"
                          " CadPed.CodCli = CadCli.CodiCli");
}

bool FrmRelPed::Inteiros() const
{
    return m_casas >= 0 && m_casas <= 4;
}

QString FrmRelPed::ExpressaoTotal() const
{
    return QStringLiteral("Sum(cadpeditem.Quant * ") + Unitario(m_casas) + QStringLiteral(")");
}

QString FrmRelPed::ExpressaoTotFat()
{
    return QStringLiteral("Sum(cadpeditem.QtdFat * ") + Unitario(4) + QStringLiteral(")");
}

QString FrmRelPed::ExpressaoTotPend()
{
    return QStringLiteral("cast(Sum(cadpeditem.Quant * ") + Unitario(4) + QStringLiteral(") - SUM(cadpeditem.QtdFat * ")
        + Unitario(4) + QStringLiteral(") as Decimal(18,4))");
}

bool FrmRelPed::MontaCondicao(QString& condicao, QVariantList& valores)
{
    valores.clear();
    // The first three entries are the situations by value, then open and closed together.
    const int sit = CbSit->currentIndex();
    if (sit == 3) {
        condicao = QStringLiteral(" WHERE coalesce(CadPeditem.situacao,CadPed.situacao)  in(?,?) ");
        valores << SituacaoPedido::Aberto << SituacaoPedido::Fechado;
    } else {
        condicao = QStringLiteral(" WHERE coalesce(CadPeditem.situacao,CadPed.situacao) = ?");
        valores << std::max(0, sit);
    }
    // The period: whole days, both ends included.
    const QString coluna = Option1->isChecked() ? QStringLiteral("cadped.dataemiss")
                                                : QStringLiteral("coalesce(cadpeditem.dataentr,cadped.PraEnt)");
    const QDate de = DataDe(m_ctx, Text[0]), ate = DataDe(m_ctx, Text[1]);
    if (de.isValid()) {
        condicao += QStringLiteral(" and ") + coluna + QStringLiteral(" >= ?");
        valores << de.startOfDay();
    }
    if (ate.isValid()) {
        condicao += QStringLiteral(" and ") + coluna + QStringLiteral(" < ?");
        valores << ate.addDays(1).startOfDay();
    }
    // The lookups' codes and the texts typed, every value bound.
    for (const char* nome : {"CtrlCli", "CtrlMov", "CtrlEmp"}) {
        CtrlText* c = Lookup(QLatin1String(nome));
        if ((!c->isEnabled() && c != CtrlEmp) || c->Codigo().trimmed().isEmpty())
            continue;
        const QString f = CondicaoDe(*Linha(QLatin1String(nome)), valores);
        if (f.isEmpty())
            return false;
        condicao += QStringLiteral(" and ") + f;
    }
    filtros::Filtro item = *Linha(QStringLiteral("Text(2)"));
    if (OptIt[1]->isChecked())
        item.coluna = QStringLiteral("cadpeditem.descricao");
    for (const filtros::Filtro* f : {static_cast<const filtros::Filtro*>(&item), Linha(QStringLiteral("Text(4)")), Linha(QStringLiteral("Text(3)"))})
        if (const QString parte = CondicaoDe(*f, valores); !parte.isEmpty())
            condicao += QStringLiteral(" and ") + parte;
    return true;
}

QString FrmRelPed::ConsultaVisao(Visao visao, const QString& condicao) const
{
    const QString de = De(m_casas);
    const bool fat = ChkVisFat->isChecked();
    const QString totais = QStringLiteral(", ") + ExpressaoTotal() + QStringLiteral(" as Total")
        + (fat ? QStringLiteral(", ") + ExpressaoTotFat() + QStringLiteral(" as TotFat, ") + ExpressaoTotPend()
                   + QStringLiteral(" as TotPend")
               : QString());
    switch (visao) {
    case Itens:
        return QStringLiteral("SELECT CadPed.NrPed, CadPedItem.NrOrc, CadPedItem.desenho, CadPedItem.Revisao,"
                              " CadPedItem.descricao, CadCli.NomeCli, CadPed.NumPedCli, CadPed.DataEmiss,"
                              " CadPed.DataEntregaInicial, coalesce(cadpeditem.dataentr,cadped.PraEnt) as praent,"
                              " CadPedItem.quant, ")
            + Unitario(4) + QStringLiteral(" as ValorUnit, cast(CadPedItem.Quant * ") + Unitario(m_casas)
            + QStringLiteral(" as decimal(18,%1)) as valor, CadPedItem.NrServ").arg(m_casas) + de + condicao;
    case Clientes:
        // Every customer's sums are needed before the first row: over the lines priced once,
        // grouped by the customer's code, and only then named (a text key would sort every line).
        // The same pass gives the totals line, over the customers' sums, in three last columns
        // the grid does not show.
        return QStringLiteral("SELECT vk_c.codicli, CadCli.NomeCli, vk_c.Total")
            + (fat ? QStringLiteral(", vk_c.TotFat, vk_c.TotPend") : QString())
            + QStringLiteral(
                   ", sum(vk_c.Total) OVER () AS vk_tg, sum(vk_c.TotFat) OVER () AS vk_fg, cast(sum(vk_c.vk_a)"
                   " OVER () - sum(vk_c.TotFat) OVER () as Decimal(18,4)) AS vk_pg FROM (SELECT vk_l.codicli, ")
            + SomasLiquidas(m_casas, true) + QStringLiteral(", ") + SomaQuantidade(4) + QStringLiteral(" AS vk_a FROM ")
            + LinhasLiquidas(condicao, Inteiros(), true)
            + QStringLiteral(" GROUP BY vk_l.codicli) vk_c LEFT JOIN CadCli ON CadCli.CodiCli = vk_c.codicli");
    case Pedidos:
    default:
        return QStringLiteral("SELECT CadPed.NrPed, CadPed.NrOrc, CadCli.NomeCli, CadPed.NumPedCli, CadPed.DataEmiss,"
                              " CadPed.DataEntregaInicial, CadPed.praent")
            + totais + de + condicao
            + QStringLiteral(" GROUP BY CadPed.NrPed, CadPed.NrOrc, CadCli.CodiCli, CadCli.NomeCli, CadPed.NumPedCli,"
                             " CadPed.DataEmiss, CadPed.DataEntregaInicial, CadPed.PraEnt");
    }
}

QString FrmRelPed::Ordem(Visao visao) const
{
    // The rows come a page at a time: the order ends on the row's own key, so pages never overlap.
    if (visao == Clientes)
        return QStringLiteral("nomecli, codicli");
    const QString fim = visao == Itens ? QStringLiteral(", nrped, desenho") : QStringLiteral(", nrped");
    if (OpOrd[0]->isChecked())
        return visao == Itens ? QStringLiteral("nrped, desenho") : QStringLiteral("nrped");
    if (OpOrd[1]->isChecked())
        return QStringLiteral("numpedcli") + fim;
    return QStringLiteral("praent") + fim;
}

void FrmRelPed::AbreGrade(Visao visao, const QString& condicao, const QVariantList& valores)
{
    m_visao = visao;
    // The customer view names the condition twice (LinhasLiquidas).
    DataGeral->Abre(ConsultaVisao(visao, condicao), visao == Clientes ? valores + valores : valores, Ordem(visao));
    Faz_Grid();
}

void FrmRelPed::Faz_Grid()
{
    try {
        struct Coluna {
            const char* rotulo;
            int largura; // twips; 0 keeps the grid's own
            int alinhamento;
            const char* formato;
        };
        std::vector<Coluna> colunas;
        const bool fat = ChkVisFat->isChecked();
        const char* moeda = "#,##0.00";
        switch (m_visao) {
        case Itens:
            colunas = {{"Nr. Ped.", 800, 1, nullptr},
                       {"Nr. Orc.", 800, 1, nullptr},
                       {"Desenho", 1800, 0, nullptr},
                       {"Revisão", 600, 0, nullptr},
                       {"Descrição do Item", 3000, 0, nullptr},
                       {"Nome do Cliente", 2500, 0, nullptr},
                       {"Nr. Ped. Cli.", 1500, 0, nullptr},
                       {"Dt. Emis.", 1200, 2, nullptr},
                       {"Entrega Original", 1500, 2, nullptr},
                       {"Prazo de Entrega", 1500, 2, nullptr},
                       {"Quantidade", 900, 1, nullptr},
                       {"Valor Unit.", 1100, 1, "#,##0.0000"},
                       {"Valor Total", 1200, 1, moeda},
                       {"O.S.", 800, 1, nullptr}};
            break;
        case Clientes:
            colunas = {{"Cód Cli.", 900, 1, nullptr}, {"Nome do Cliente", 7600, 0, nullptr}, {"Total", 1500, 1, moeda}};
            if (fat)
                colunas.insert(colunas.end(), {{"Total Faturado", 1500, 1, moeda}, {"Total Pendente", 1500, 1, moeda}});
            break;
        case Pedidos:
            colunas = {{"Nr. Ped.", 800, 1, nullptr},          {"Nr. Orc.", 800, 1, nullptr},
                       {"Nome do Cliente", 3000, 0, nullptr},  {"Nr. Pedido do Cliente", 2000, 0, nullptr},
                       {"Dt. Emis.", 1200, 2, nullptr},        {"Entrega Original", 1500, 2, nullptr},
                       {"Prazo de Entrega", 1500, 2, nullptr}, {"Total Geral", 1300, 1, moeda}};
            if (fat)
                colunas.insert(colunas.end(),
                               {{"Total Faturado", 1300, 1, moeda}, {"Total Pendente", 1300, 1, moeda}});
            break;
        }
        QStringList rotulos;
        QVector<int> alinhamentos;
        for (const Coluna& c : colunas) {
            rotulos << QString::fromUtf8(c.rotulo);
            alinhamentos << c.alinhamento;
        }
        DataGeral->DefineRotulos(rotulos);
        DataGeral->DefineAlinhamentos(alinhamentos);
        for (int i = 0; i < static_cast<int>(colunas.size()); ++i) {
            if (colunas[size_t(i)].formato)
                DataGeral->DefineFormato(i, QString::fromUtf8(colunas[size_t(i)].formato));
            if (colunas[size_t(i)].largura > 0)
                DBGridGeral->setColumnWidth(i, PixelsDeTwips(colunas[size_t(i)].largura));
        }
        // The customer view's totals columns are for the totals line only.
        for (int i = 0; i < DataGeral->columnCount(); ++i)
            DBGridGeral->setColumnHidden(i, i >= static_cast<int>(colunas.size()));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmRelPed.Faz_Grid"));
    }
}

QString FrmRelPed::ConsultaTotais(Visao visao, const QString& condicao) const
{
    // The three totals and, in the same pass, the rows of the view: orders and customers are the
    // keys of their groups (a customer-less group counts once).
    const QString contagem = visao == Itens ? QStringLiteral("count(*)")
        : visao == Pedidos
        ? QStringLiteral("count(DISTINCT vk_l.NrPed)")
        : QStringLiteral("count(DISTINCT vk_l.CodiCli) + max(CASE WHEN vk_l.CodiCli IS NULL THEN 1 ELSE 0 END)");
    return QStringLiteral("SELECT ") + SomasLiquidas(m_casas, true) + QStringLiteral(", ") + contagem
        + QStringLiteral(" FROM ") + LinhasLiquidas(condicao, Inteiros(), visao == Clientes);
}

int FrmRelPed::MostraTotais(Visao visao, const QString& condicao, const QVariantList& valores)
{
    const QString sql = ConsultaTotais(visao, condicao);
    const auto l = Banco().ConsultaLinhas(sql, valores + valores);
    if (l.isEmpty()) {
        MostraLinhaTotais({}, {}, {});
        return -1;
    }
    MostraLinhaTotais(l[0][0], l[0][1], l[0][2]);
    return RuntimeVB::IsNull(l[0][3]) ? 0 : static_cast<int>(RuntimeVB::CDbl(l[0][3]));
}

void FrmRelPed::MostraLinhaTotais(const QVariant& total, const QVariant& faturado, const QVariant& pendente)
{
    auto n = [](const QVariant& v) { return !v.isValid() || RuntimeVB::IsNull(v) ? 0.0 : RuntimeVB::CDbl(v); };
    LblTotal->setText(QStringLiteral("Total Geral: R$ ") + ValorRelPed(n(total), m_casas) + QStringLiteral(" - Faturado: R$ ")
                      + ValorRelPed(n(faturado), m_casas) + QStringLiteral(" - Pendente: R$ ") + ValorRelPed(n(pendente), m_casas));
}

void FrmRelPed::CmdVisualizar_Click()
{
    Ampulheta ampulheta;
    try {
        QString condicao;
        QVariantList valores;
        if (!MontaCondicao(condicao, valores))
            return;
        const Visao visao = VisaoAtual();
        if (visao == Clientes) {
            // One pass: the first page brings the row count and the totals.
            DataGeral->ContagemNaPagina = true;
            AbreGrade(visao, condicao, valores);
            MostraLinhaTotais(DataGeral->Valor(0, QStringLiteral("vk_tg")),
                              DataGeral->Valor(0, QStringLiteral("vk_fg")),
                              DataGeral->Valor(0, QStringLiteral("vk_pg")));
            return;
        }
        // The totals line counts the view's rows too: the grid runs no count of its own.
        DataGeral->ContagemNaPagina = false;
        DataGeral->ContagemConhecida = MostraTotais(visao, condicao, valores);
        AbreGrade(visao, condicao, valores);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmRelPed.CmdVisualizar_Click"));
    }
}

void FrmRelPed::CmdImprimir_Click()
{
    ImprimeGrade(DestinoImpressao, LblTotal->text());
}

void FrmRelPed::CmdExcel_Click()
{
    CmdVisualizar_Click();
    ExportaGrade();
}

void FrmRelPed::DBGridGeral_DblClick(int linha)
{
    if (m_visao == Clientes || linha < 0 || linha >= DataGeral->rowCount())
        return;
    if (!ClsAcesso(&m_ctx).Liberado(QStringLiteral("MnPedInt")))
        return;
    const QString nr = RuntimeVB::TextoDe(DataGeral->Valor(linha, 0));
    if (nr.isEmpty())
        return;
    ModuloCRM::AbreCadastroCodigo(QStringLiteral("MnPedInt"), QStringLiteral("FrmPedIntII"), nr, &m_ctx);
}
