/*
 * Runs a report form in which one declarative definition supplies the filters, the frames and the
 * commands. The view command joins the chosen filters to a fixed INSERT that fills the session
 * table vk_relorc. The grid, the general total and the approval groups are then separate reads of
 * that table, so they describe the same set of rows. The grid and its model are created before
 * Carrega is called, because Form_Load places them in the form and gives them their first
 * recordset. Layout has to follow each new recordset, since it looks the columns up in the model.
 */
#include "sheets/ficha/FrmRelOrc.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/ExportacaoGrid.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

namespace {

// The rows: the products of real projects with their sheet and customer, each valued once at its
// quantity times the unit value of the item with everything below it (the rule of
// GET_VLRUNIT_PROORC, written as a set so 20,000 items take one pass), into a table of the
// session that the grid, the total and the approval groups then read.
const char* const kTabelaRel =
    "CREATE TEMPORARY TABLE IF NOT EXISTS vk_relorc (data timestamp(3), nomecli citext, contato citext,"
    " id_projeto integer, desenho citext, denominacao citext, quant integer, vlrunit double precision,"
    " total double precision, criadopor citext, aprovado smallint, nrorc integer, id_proorc integer)";

// The SELECT fills vk_relorc by position, so both column lists must keep one order, and the text
// ends without a WHERE because the caller appends it. Worked unit value: a root with QuantFinal 10
// and ValorNeg 3 and a child with QuantFinal 20 and ValorNeg 5 give (30 + 100) / 10 = 13, and a
// Quant of 4 gives a total of 52. A QuantFinal of zero gives a null value instead of a division
// error. The two "C" comparisons bound the paths bytewise and starts_with settles which belong to
// the item.
const char* const kCargaRel =
    "INSERT INTO vk_relorc SELECT CadFicha.Data, CadCli.NOMECLI, CadFicha.Contato, CadProjetoOrc.ID_Projeto,"
    " CadFicha.Desenho, CadFicha.Denominacao, CadProjetoOrc.Quant, v.VLRUNIT, CadProjetoOrc.Quant * v.VLRUNIT,"
    " CadFicha.CriadoPor, CadFicha.Aprovado, CadFicha.NrOrc, CadProjetoOrc.ID_ProOrc"
    " FROM CadFicha INNER JOIN CadProjetoOrc ON CadProjetoOrc.NrOrc = CadFicha.NrOrc"
    " INNER JOIN CadProjeto ON CadProjeto.ID_Projeto = CadProjetoOrc.ID_Projeto"
    " INNER JOIN CadCli ON CadCli.Codicli = CadFicha.Cliente"
    " CROSS JOIN LATERAL (SELECT sum(f.ValorNeg * o.QuantFinal) / nullif(CadProjetoOrc.QuantFinal, 0) AS VLRUNIT"
    " FROM CadProjetoOrc o JOIN CadFicha f ON f.NrOrc = o.NrOrc WHERE o.ID_Projeto = CadProjetoOrc.ID_Projeto"
    " AND o.Hierarquia::text COLLATE \"C\" >= CadProjetoOrc.Hierarquia::text"
    " AND o.Hierarquia::text COLLATE \"C\" < CadProjetoOrc.Hierarquia::text || chr(1114111)"
    " AND starts_with(o.Hierarquia::text, CadProjetoOrc.Hierarquia::text)) v";

// One grid column as Layout applies it. campo must match an alias of the SELECT that feeds the
// grid; an entry whose alias is absent gets no width.
struct ColunaRel {
    const char* campo;
    const char* rotulo;
    // In twips, and a minimum: Layout widens the column when its texts need more.
    int largura;
    int alinhamento; // 0 none, 1 left, 2 right, 3 centre
    // Null leaves the column without a pattern of its own.
    const char* formato;
};

// clang-format off
const ColunaRel kResumo[] = {
    {"NOMECLI", "Nome Cliente", 6900, 1, nullptr},
    {"QTD", "Quant. Orc.", 1500, 2, nullptr},
    {"TOTAL", "Valor Orçado", 2000, 2, "#,##0.00"},
};
// One entry for each alias of the detailed SELECT in CmdVisualizar_Click, in the same order; a
// column added there needs its entry here to get a caption and a width.
const ColunaRel kDetalhe[] = {
    {"DATA", "Data", 800, 3, "dd/mm/yy"},
    {"NOMECLI", "Nome Cliente", 3500, 1, nullptr},
    {"CONTATO", "Contato", 1500, 0, nullptr},
    {"ID_PROJETO", "Projeto", 800, 2, nullptr},
    {"DESENHO", "Desenho", 1500, 0, nullptr},
    {"DENOMINACAO", "Descrição", 2000, 0, nullptr},
    {"Quant", "Qtd.", 800, 2, nullptr},
    {"VLRUNIT", "Vlr Unit.", 800, 2, nullptr},
    {"TOTAL", "Total", 800, 2, nullptr},
    {"CRIADOPOR", "Criado Por", 1500, 1, nullptr},
};
// clang-format on

QString FormataTotal(double v)
{
    // The pattern groups the thousands and fixes two decimals, so a zero total still shows its
    // decimals.
    return RuntimeVB::Format(v, QStringLiteral("#,##0.00"));
}

// Gives the base form its whole description. The control names are also the keys that
// CmdVisualizar_Click passes to Marca and Opcao, and the command names are the ones Comando_Click
// compares, so a rename has to be made in both places.
const filtros::Definicao& TabelasRelOrc()
{
    using filtros::Construtor;
    using filtros::Controle;
    // Built on the first call and kept until the program ends, so the reference handed to the base
    // constructor stays valid for each form opened later.
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmRelOrc");
        t.titulo = QStringLiteral("Relatóro de Ficha Técnica");
        t.direito = QStringLiteral("MnRelatorio");
        t.molduras = {{QStringLiteral("FmPeriodo"), QStringLiteral("Período:")},
                      {QStringLiteral("FmFiltro"), QStringLiteral("Filtro:"), true},
                      {QStringLiteral("FmAprovado"), QStringLiteral("Aprovado:"), true}};
        // clang-format off
        t.filtros = {
            // A box that holds no date adds nothing; the last day is whole.
            {.nome = "Text(0)", .legenda = "De:", .tipo = "D", .valida = "D", .construtor = Construtor::DataDe,
             .coluna = "CadFicha.Data", .moldura = "FmPeriodo"},
            {.nome = "Text(1)", .legenda = "A:", .tipo = "D", .valida = "D", .construtor = Construtor::DataAte,
             .coluna = "CadFicha.Data", .moldura = "FmPeriodo"},
            {.nome = "CtrlCli", .legenda = "Cliente:", .controle = Controle::Lookup, .construtor = Construtor::Lookup,
             .abre = [](FormularioFiltros&, CtrlText& c) {
                 // The lookup is put in filter mode before it is opened. The table and field name
                 // CadFicha.Cliente, which has to be reachable in the FROM of kCargaRel, because
                 // the condition made from it is appended to that query.
                 c.setModoFiltro(true);
                 ModuloCtrlText::AbreCtrlCliente(c);
                 c.TabelaFiltro = QStringLiteral("CadFicha");
                 c.CampoFiltro = QStringLiteral("Cliente");
             }, .moldura = "FmFiltro", .largura = 5000},
            {.nome = "ChkDetalhado", .legenda = "Detalhado", .controle = Controle::Marca, .moldura = "FmFiltro",
             .mesmaLinha = true},
            {.nome = "CtrlEmp", .legenda = "Empresa:", .controle = Controle::Lookup, .construtor = Construtor::Lookup,
             .abre = [](FormularioFiltros& f, CtrlText& c) {
                 // EmpresaRestrita is asked when the lookup is opened, not when this table is
                 // built, because the table is shared by the forms while the restriction comes
                 // from the form passed in.
                 c.setModoFiltro(true);
                 ModuloCtrlText::AbreCtrlEmpresa(c, f.EmpresaRestrita(), true);
                 c.TabelaFiltro = QStringLiteral("CadFicha");
                 c.CampoFiltro = QStringLiteral("Empresa");
             }, .moldura = "FmFiltro", .largura = 5000},
            {.nome = "OptTodos", .legenda = "Todos", .controle = Controle::Opcao, .moldura = "FmAprovado",
             .grupo = "Aprovado"},
            {.nome = "OptNao", .legenda = "Não", .controle = Controle::Opcao, .moldura = "FmAprovado",
             .grupo = "Aprovado"},
            {.nome = "OptSim", .legenda = "Sim", .controle = Controle::Opcao, .moldura = "FmAprovado",
             .grupo = "Aprovado"},
        };
        // clang-format on
        t.comandos = {{QStringLiteral("CmdVisualizar"), QStringLiteral("&Visualizar")},
                      {QStringLiteral("CmdExcel"), QStringLiteral("&Excel")},
                      {QStringLiteral("CmdImprimir"), QStringLiteral("&Imprimir")}};
        t.legendaSair = QStringLiteral("Sai&r");
        t.tab = QStringLiteral("CmdTab");
        return t;
    }();
    return d;
}

} // namespace

// The widgets are children of the form and the model is a child of the grid, so Qt destroys them
// with their parents and no destructor is needed here.
FrmRelOrc::FrmRelOrc(ContextoSistema& ctx, QWidget* parent) : FormularioFiltros(ctx, TabelasRelOrc(), parent)
{
    TDBGridGeral = new QTableView(this);
    TDBGridGeral->setObjectName(QStringLiteral("TDBGridGeral"));
    TDBGridGeral->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGridGeral->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row height follows the font, six pixels over the text height, instead of a fixed size.
    TDBGridGeral->verticalHeader()->setDefaultSectionSize(TDBGridGeral->fontMetrics().height() + 6);
    TDBGridGeral->verticalHeader()->hide();
    TDBGridGeral->setMinimumSize(PixelsDeTwips(9000), PixelsDeTwips(2500));
    m_dados = new ModeloLinhas(TDBGridGeral);
    m_dados->setObjectName(QStringLiteral("DataGeral"));
    TDBGridGeral->setModel(m_dados);
    // Has to stay last: Form_Load uses both the grid and the model. It is called from this
    // constructor and not from the base one because a virtual call made while the base is being
    // built would not reach this class's overrides.
    Carrega();
}

void FrmRelOrc::Form_Load()
{
    auto* totais = new QWidget(this);
    // Each total takes two layout columns, the caption at 2 * coluna and the value at 2 * coluna +
    // 1. LblTotRepro, with linha 1 and coluna 2, has its caption in row 1, column 4 and its value
    // in column 5.
    auto* g = new QGridLayout(totais);
    g->setContentsMargins(0, 0, 0, 0);
    // clang-format off
    const struct { const char* nome; const char* rotulo; int linha, coluna; } kTotais[] = {
        {"LblQuantCli", "Quant. Cli.:", 0, 0}, {"LblTotGeral", "Tot. Geral:", 1, 0},
        {"LblQtdApro", "Qtd. Apro.:", 0, 1}, {"LblTotApro", "Tot. Apro.:", 1, 1},
        {"LblQtdRepro", "Qtd. Repro.:", 0, 2}, {"LblTotRepro", "Tot. Repro.:", 1, 2},
        {"LblQtdTot", "Qtd. Tot.:", 0, 3},
    };
    // clang-format on
    for (const auto& t : kTotais) {
        auto* r = new QLabel(QString::fromUtf8(t.rotulo), totais);
        auto* v = new QLabel(QStringLiteral("0"), totais);
        // Total finds the label again by this name; no pointer to it is kept.
        v->setObjectName(QLatin1String(t.nome));
        v->setMinimumWidth(PixelsDeTwips(1500));
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        v->setFrameShape(QFrame::StyledPanel);
        g->addWidget(r, t.linha, 2 * t.coluna, Qt::AlignRight);
        g->addWidget(v, t.linha, 2 * t.coluna + 1);
    }
    // The four pairs fill columns 0 to 7. Column 8 is empty and takes the spare width, which keeps
    // the pairs together at the left.
    g->setColumnStretch(8, 1);
    DefineCorpo(TDBGridGeral);
    DefineCorpo(totais, 0);
    DefineGrade(TDBGridGeral);
    // The query returns no row but still brings the summary's columns, so the Layout call below
    // has columns to caption and size before the first search. A failure is reported and the form
    // still opens.
    try {
        // The empty summary: the customer -1 has no sheet.
        m_dados->DefineRecordset(m_ctx.DBPrincipal
                                     ->ConsultaRecordset(QStringLiteral("SELECT CadCli.NOMECLI, count(*) AS QTD,"
                                                                        " sum(CadFicha.ValorNeg) AS TOTAL FROM CadFicha"
                                                                        " INNER JOIN CadCli ON CadCli.Codicli ="
                                                                        " CadFicha.Cliente WHERE CadFicha.Cliente = -1"
                                                                        " GROUP BY CadCli.NOMECLI"))
                                     .ValorOuLanca());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmRelOrc.Form_Load"));
    }
    Layout(false);
}

void FrmRelOrc::Comando_Click(const QString& nome)
{
    // A name that matches none of the three is ignored.
    if (nome == QLatin1String("CmdVisualizar"))
        CmdVisualizar_Click();
    else if (nome == QLatin1String("CmdExcel"))
        CmdExcel_Click();
    else if (nome == QLatin1String("CmdImprimir"))
        CmdImprimir_Click();
}

// Returns null for an unknown name, and the callers use the result directly, so the names passed
// must be among those listed in kTotais.
QLabel* FrmRelOrc::Total(const char* nome) const
{
    return findChild<QLabel*>(QLatin1String(nome));
}

// Dresses the grid for one of the two column sets. It must run after DefineRecordset, as the
// column positions are taken from the recordset then in the model.
void FrmRelOrc::Layout(bool detalhado)
{
    // Both sets have NOMECLI and TOTAL, and only the summary gives TOTAL a pattern. Without this
    // reset the settings of the previous view would carry over to the next one.
    m_dados->LimpaLayout();
    // The view keeps hidden flags by position, not by field, so a column hidden in one view would
    // hide an unrelated field in the other.
    for (int c = 0; c < m_dados->columnCount(); ++c)
        TDBGridGeral->setColumnHidden(c, false);
    const auto aplica = [this](const ColunaRel* colunas, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const ColunaRel& c = colunas[i];
            const QString campo = QLatin1String(c.campo);
            m_dados->DefineRotulo(campo, QString::fromUtf8(c.rotulo));
            if (c.formato)
                m_dados->DefineFormato(campo, QLatin1String(c.formato));
            if (c.alinhamento == 1)
                m_dados->DefineAlinhamento(campo, Qt::AlignLeft);
            else if (c.alinhamento == 2)
                m_dados->DefineAlinhamento(campo, Qt::AlignRight);
            else if (c.alinhamento == 3)
                m_dados->DefineAlinhamento(campo, Qt::AlignHCenter);
            const int coluna = m_dados->Coluna(campo);
            // The layout's width, or what the texts need on this screen's font.
            if (coluna >= 0) {
                // The column is first fitted to its contents and that width is then compared with
                // the table's. If 800 twips come to 53 pixels and the texts need 70, the column
                // gets 70; if they need 40, it stays at 53.
                TDBGridGeral->resizeColumnToContents(coluna);
                TDBGridGeral->setColumnWidth(coluna,
                                             std::max(PixelsDeTwips(c.largura), TDBGridGeral->columnWidth(coluna)));
            }
        }
    };
    if (detalhado)
        aplica(kDetalhe, std::size(kDetalhe));
    else
        aplica(kResumo, std::size(kResumo));
    // Makes the view read its captions again. The max keeps the last section at 0 when the model
    // has no columns, where the subtraction would give -1.
    Q_EMIT m_dados->headerDataChanged(Qt::Horizontal, 0, std::max(0, m_dados->columnCount() - 1));
}

// Works in a fixed order: build the conditions, load vk_relorc, show the rows, then compute the
// totals from the same table. The approval choice is left out of the load and applied at each
// read.
void FrmRelOrc::CmdVisualizar_Click()
{
    Ampulheta ampulheta;
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        // Pai = 0 keeps root items alone. What lies below a root is already inside its unit value,
        // so listing the children too would count their value twice.
        QStringList cond{QStringLiteral("CadProjetoOrc.Pai = 0"), QStringLiteral("CadProjetoOrc.ID_Projeto > 0")};
        // The period and the two lookups, every value bound.
        QVariantList valores;
        // Condicao returns the SQL text and adds the matching values to valores. The two fixed
        // conditions above hold no placeholder, so the values still line up with the question
        // marks once the parts are joined.
        if (const QString filtros = Condicao(valores); !filtros.isEmpty())
            cond << filtros;
        // One pass over the items; the approval groups ignore the approval choice.
        db.ExecutaInstrucao(QLatin1String(kTabelaRel)).ValorOuLanca();
        // The temporary table outlives this call and the CREATE does nothing when it is already
        // there, so the rows of the previous search have to be removed before the load.
        db.ExecutaInstrucao(QStringLiteral("TRUNCATE vk_relorc")).ValorOuLanca();
        db.ExecutaInstrucao(QLatin1String(kCargaRel) + QStringLiteral(" WHERE ") + cond.join(QStringLiteral(" AND ")),
                            valores)
            .ValorOuLanca();
        // The neutral condition lets the reads below always write WHERE followed by this text,
        // whichever option is marked.
        QString aprovacao = QStringLiteral("true");
        if (Opcao("OptSim")->isChecked())
            aprovacao = QStringLiteral("aprovado <> 0");
        else if (Opcao("OptNao")->isChecked())
            aprovacao = QStringLiteral("aprovado = 0");

        const bool detalhado = Marca("ChkDetalhado")->isChecked();
        // In PostgreSQL a bare name in ORDER BY means the output column first, so TOTAL sorts the
        // summary by the sum and not by the table's column total. NULLS LAST is needed because a
        // descending sort would otherwise put customers without a value on top; the customer's
        // name settles ties.
        const QString sql = detalhado
            ? QStringLiteral("SELECT data AS DATA, nomecli AS NOMECLI, contato AS CONTATO, id_projeto AS ID_PROJETO,"
                             " desenho AS DESENHO, denominacao AS DENOMINACAO, quant AS Quant, vlrunit AS VLRUNIT,"
                             " total AS TOTAL, criadopor AS CRIADOPOR FROM vk_relorc WHERE ")
                + aprovacao + QStringLiteral(" ORDER BY data DESC, nrorc, id_proorc")
            : QStringLiteral("SELECT nomecli AS NOMECLI, count(*) AS QTD, sum(total) AS TOTAL FROM vk_relorc WHERE ")
                + aprovacao + QStringLiteral(" GROUP BY nomecli ORDER BY TOTAL DESC NULLS LAST, nomecli");
        RecordsetPtr rs = db.ConsultaRecordset(sql).ValorOuLanca();
        m_dados->DefineRecordset(rs);
        Layout(detalhado);

        Total("LblQuantCli")->setText(QString::number(m_dados->rowCount()));
        // Summed by the database and not from the grid, under the same approval condition as the
        // rows. The coalesce turns the null sum of an empty result into zero.
        const double geral = RetornaNumero(
            db.ConsultaValor(QStringLiteral("SELECT coalesce(sum(total), 0) FROM vk_relorc WHERE ") + aprovacao)
                .ValorOuLanca());
        Total("LblTotGeral")->setText(FormataTotal(geral));

        // The grouped query returns no row for a flag that does not occur, and the loop skips the
        // group the user left out. Resetting first stops those labels from keeping the numbers of
        // the last search.
        for (const char* n : {"LblQtdApro", "LblQtdRepro", "LblQtdTot"})
            Total(n)->setText(QStringLiteral("0"));
        for (const char* n : {"LblTotApro", "LblTotRepro"})
            Total(n)->setText(QStringLiteral("0,00"));
        // An empty flag counts with the sheets not approved.
        const auto grupos = db.ConsultaLinhas(
            QStringLiteral("SELECT coalesce(aprovado, 0) <> 0, count(*), coalesce(sum(total), 0) FROM vk_relorc"
                           " GROUP BY 1"));
        qint64 quantos = 0;
        for (const auto& g : grupos) {
            const bool aprovados = g.value(0).toBool();
            if (aprovados ? Opcao("OptNao")->isChecked() : Opcao("OptSim")->isChecked())
                continue;
            const qint64 n = static_cast<qint64>(RetornaNumero(g.value(1)));
            quantos += n;
            Total(aprovados ? "LblQtdApro" : "LblQtdRepro")->setText(QString::number(n));
            Total(aprovados ? "LblTotApro" : "LblTotRepro")->setText(FormataTotal(RetornaNumero(g.value(2))));
        }
        Total("LblQtdTot")->setText(QString::number(quantos));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmRelOrc.CmdVisualizar_Click"));
    }
}

void FrmRelOrc::CmdExcel_Click()
{
    // The grid was handed to the base form by DefineGrade in Form_Load, so no grid is passed here.
    ExportaGrade();
}

void FrmRelOrc::CmdImprimir_Click()
{
    ImprimeGrade(nullptr, QString(), 9);
}
