/*
 * Searches the sheets by a set of filters and lists them, up to kLimite rows, to be opened, put
 * into a project, exported or printed. TabelasFiltroOrc describes the controls as data for the
 * base form, and clicks and changes come back by name through Comando_Click and Filtro_Change.
 * CmdFiltrar_Click turns the controls into a condition with its values, fills m_modelo and keeps
 * both, so that printing works from the last search and not from what the boxes hold now. m_modo
 * decides what OK does: 2 hands the sheet to the projects window, anything else shows it in the
 * editor. No search runs until ConfiguraModo has set m_pronto.
 */
#include "sheets/ficha/FrmFiltroOrc.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ExportacaoGrid.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/script/ServicosFuncoes.h"
#include "sheets/ServicosFicha.h"
#include "sheets/ficha/ModeloLinhas.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>

namespace {

// The section name also goes into the filter table as t.secao, so the colour read and written here
// uses the same section name as the remembered filters.
const QString kAplicativoLista = QStringLiteral("VadrenkII");
const QString kSecaoLista = QStringLiteral("ListarFicha");

QVariant LeLista(const char* chave, const QVariant& padrao)
{
    return ConfiguracaoUsuario::Le(kAplicativoLista, kSecaoLista, QString::fromLatin1(chave), padrao);
}

void GravaLista(const char* chave, const QVariant& valor)
{
    ConfiguracaoUsuario::Grava(kAplicativoLista, kSecaoLista, QString::fromLatin1(chave), valor);
}

// A colour as the old settings keep it: red + green × 256 + blue × 65536.
QColor CorDeNumero(qint64 n)
{
    // The default of CorAprovado, 65535, is 0x00FFFF: red 255, green 255 and blue 0, a yellow.
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

// The inverse of CorDeNumero; transparency is dropped. Red 0, green 128 and blue 255 give 0 +
// 32768 + 16711680 = 16744448.
qint64 NumeroDeCor(const QColor& c)
{
    return qint64(c.red()) | (qint64(c.green()) << 8) | (qint64(c.blue()) << 16);
}

// A date the box holds, or an invalid one.
QDate DataCaixa(const ContextoSistema& ctx, const QLineEdit* caixa)
{
    // The time part is dropped, and text that gives no date ends as an invalid QDate, so callers
    // have to test isValid before using the result.
    const auto d = TextoDigitado::DataHora(ctx, caixa->text().trimmed());
    return d ? d->date() : QDate();
}

// Built on the first call and shared by every window of this class, so nothing that belongs to one
// window may go into it; the lambdas receive the form and the control instead. Entries with a
// construtor get their SQL from CondicaoDe. The period, CtrPosto, CtrlMP, the check boxes and the
// inactive list have none, and CmdFiltrar_Click handles them by hand: a new entry without a
// construtor has no effect on the search until it is added there.
const filtros::Definicao& TabelasFiltroOrc()
{
    using filtros::Construtor;
    using filtros::Controle;
    static const filtros::Definicao d = [] {
        filtros::Definicao t;
        t.nome = QStringLiteral("FrmFiltroOrc");
        t.titulo = QStringLiteral("Listar Ficha Técnica");
        t.direito = QStringLiteral("MnAdiOrc");
        t.secao = kSecaoLista;
        t.molduras = {{QStringLiteral("FmPeriodo"), QStringLiteral("Período:")},
                      {QStringLiteral("FmFiltros"), QStringLiteral("Filtros")}};
        // clang-format off
        t.filtros = {
            // The period counts only with both ends dates (CmdFiltrar); the boxes check themselves.
            {.nome = "Text(0)", .legenda = "De:", .moldura = "FmPeriodo", .largura = 1400},
            {.nome = "Text(1)", .legenda = "a:", .moldura = "FmPeriodo", .mesmaLinha = true, .largura = 1400},
            {.nome = "ChkData", .legenda = "Trazer ultimo dia", .controle = Controle::Marca,
             .memoria = "TrazerUltimoDia", .padrao = 1, .moldura = "FmPeriodo", .mesmaLinha = true},
            {.nome = "CtrlCli", .legenda = "Cliente:", .controle = Controle::Lookup, .construtor = Construtor::Lookup,
             .abre = [](FormularioFiltros&, CtrlText& c) {
                 // TabelaFiltro and CampoFiltro name the column the lookup's condition compares.
                 // The table must therefore be part of the FROM that Origem builds, as CadCli is.
                 c.setModoFiltro(true);
                 ModuloCtrlText::AbreCtrlCliente(c);
                 c.TabelaFiltro = QStringLiteral("CadCli");
                 c.CampoFiltro = QStringLiteral("Codicli");
             }, .moldura = "FmFiltros"},
            {.nome = "CtrlEmp", .legenda = "Empresa:", .controle = Controle::Lookup, .construtor = Construtor::Lookup,
             .abre = [](FormularioFiltros& f, CtrlText& c) {
                 c.setModoFiltro(true);
                 ModuloCtrlText::AbreCtrlEmpresa(c, f.EmpresaRestrita(), true);
                 c.TabelaFiltro = QStringLiteral("Cadficha");
                 c.CampoFiltro = QStringLiteral("Empresa");
             }, .moldura = "FmFiltros", .mesmaLinha = true},
            // The product code as typed, the user's own wildcards applying; the others contain
            // the typed text (drawing and revision count as empty when only blanks).
            {.nome = "Text(8)", .legenda = "CodPro:", .construtor = Construtor::Padrao, .coluna = "CadFicha.CodPro",
             .moldura = "FmFiltros"},
            {.nome = "Text(2)", .legenda = "Desenho:", .construtor = Construtor::Contem, .coluna = "CadFicha.Desenho",
             .moldura = "FmFiltros", .mesmaLinha = true},
            {.nome = "Text(6)", .legenda = "Rev.:", .construtor = Construtor::Contem, .coluna = "CadFicha.Revisao",
             .moldura = "FmFiltros", .mesmaLinha = true, .largura = 900},
            {.nome = "Text(3)", .legenda = "Denominação:", .construtor = Construtor::Contem, .coluna = "CadFicha.Denominacao",
             .brancoFiltra = true, .moldura = "FmFiltros"},
            {.nome = "Text(4)", .legenda = "Ordem Compra:", .construtor = Construtor::Contem, .coluna = "CadFicha.OrdemCompra",
             .brancoFiltra = true, .moldura = "FmFiltros", .mesmaLinha = true},
            {.nome = "Text(5)", .legenda = "Contato:", .construtor = Construtor::Contem, .coluna = "CadFicha.Contato",
             .brancoFiltra = true, .moldura = "FmFiltros", .mesmaLinha = true},
            {.nome = "Text(7)", .legenda = "Projeto:", .construtor = Construtor::Numero,
             .coluna = "CadProjetoOrc.ID_Projeto", .moldura = "FmFiltros", .dica = "Ex.: 1;3-5 ou <>2"},
            // The line lookups go into sub-queries of their own (CmdFiltrar).
            {.nome = "CtrPosto", .legenda = "Posto de trabalho:", .controle = Controle::Lookup,
             .abre = [](FormularioFiltros& f, CtrlText& c) {
                 DBFunc& db = *f.Contexto().DBPrincipal;
                 c.setModoFiltro(true);
                 QString postos = QStringLiteral(
                     "Select CadPosto.Codigo,CadPosto.Descricao,CadGruMaq.Descricao as Grupo From CadGruMaq"
                     " inner join CadPosto on CadGruMaq.Codigo = CadPosto.Tipo ");
                 // Zero means no restriction to one company; any other number limits the
                 // workstations offered to that company.
                 if (f.EmpresaRestrita() != 0)
                     postos += QStringLiteral("Where CadPosto.Empresa = ") + db.LiteralInteiro(f.EmpresaRestrita())
                         + QLatin1Char(' ');
                 c.Abre(postos + QStringLiteral("Order by CadPosto.Descricao"), &db, QStringLiteral("Codigo"),
                        QStringLiteral("Descricao"), QStringLiteral("Descricao"));
                 // PT is no table but the alias CadItemOrc gets in the sub-query of
                 // CmdFiltrar_Click. The lookup's own condition then reads PT.Par1, so the alias
                 // has to be the same in both places.
                 c.TabelaFiltro = QStringLiteral("PT");
                 c.CampoFiltro = QStringLiteral("Par1");
             }, .moldura = "FmFiltros"},
            {.nome = "CtrlMP", .legenda = "Material:", .controle = Controle::Lookup,
             .abre = [](FormularioFiltros& f, CtrlText& c) {
                 c.setModoFiltro(true);
                 // The inner joins leave out products without a product group or a product type.
                 // The last arguments give the lookup the groups of CadGruH with their parent
                 // column, next to the flat list of products.
                 c.Abre(QStringLiteral("Select CadPro.Codigo,CadPro.Descricao,CadTipoPro.Descricao as Tipo From CadPro"
                                       " INNER JOIN CadGruH ON CadPro.GrupoH = CadGruH.ID_Gru inner join cadtipopro on"
                                       " cadpro.tipoproduto = cadtipopro.codigo Order by CadPro.Descricao"),
                        f.Contexto().DBPrincipal, QStringLiteral("Codigo"), QStringLiteral("Descricao"),
                        QStringLiteral("Descricao"), QStringLiteral("Hierarquia"), QStringLiteral("Pai"),
                        QStringLiteral("ID_Gru"), QStringLiteral("Descricao"),
                        QStringLiteral("SELECT CadGruH.ID_Gru, CadGruH.Descricao, CadGruH.Hierarquia, CadGruH.Pai"
                                       " FROM CadGruH"));
                 // The alias of the second sub-query, which looks at the material lines in the
                 // same way as PT does for workstations.
                 c.TabelaFiltro = QStringLiteral("MP");
                 c.CampoFiltro = QStringLiteral("Par1");
             }, .moldura = "FmFiltros", .mesmaLinha = true},
            {.nome = "ChkCadPro", .legenda = "Com produto cadastrado", .controle = Controle::Marca,
             .memoria = "ComProduto", .padrao = 0, .moldura = "FmFiltros"},
            {.nome = "CbProInativo", .legenda = "Inativo:", .controle = Controle::Combo, .itens = {"Ambos", "Não", "Sim"},
             .padraoIndice = -1, .memoria = "Inativo", .padrao = -1, .moldura = "FmFiltros", .mesmaLinha = true},
            {.nome = "OptOrd(0)", .legenda = "Nr. Fich.", .controle = Controle::Opcao, .memoria = "Ordem",
             .padrao = "True", .valorOpcao = "True", .abaixo = true, .grupo = "Ordem"},
            {.nome = "OptOrd(1)", .legenda = "Nr. de Desenho", .controle = Controle::Opcao, .memoria = "Ordem",
             .padrao = "True", .valorOpcao = "False", .mesmaLinha = true, .abaixo = true, .grupo = "Ordem"},
            {.nome = "ChkCopiaHierarquia", .legenda = "Copiar Hierarquia", .controle = Controle::Marca,
             .memoria = "CopiaHierarquia", .padrao = 0, .mesmaLinha = true, .abaixo = true,
             .dica = "Se estiver marcada a opção ira copiar a arvore de hierarquia do item selecionado, igual ocorre "
                     "usar Contrl C, Control V"},
        };
        // clang-format on
        t.comandos = {{QStringLiteral("CmdFiltrar"), QStringLiteral("&Filtrar"), true},
                      {QStringLiteral("CmdOK"), QStringLiteral("&OK")},
                      {QStringLiteral("CmdExcel"), QStringLiteral("&Excel")},
                      {QStringLiteral("CmdImprimir(1)"), QStringLiteral("&Imprimir")}};
        t.sair = QStringLiteral("CmdCancelar");
        t.legendaSair = QStringLiteral("&Cancelar");
        t.tab = QStringLiteral("CmdTab");
        t.relatorio = QStringLiteral("RelFichaListar");
        return t;
    }();
    return d;
}

} // namespace

FrmFiltroOrc::FrmFiltroOrc(ContextoSistema& ctx, QWidget* parent) : FormularioFiltros(ctx, TabelasFiltroOrc(), parent)
{
    // A cancelled QColorDialog returns an invalid colour, turned here into an empty optional. As
    // EscolheCor is a function object, the choice can be replaced without opening a dialog.
    EscolheCor = [this](const QColor& atual) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(atual, this);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 6);
    m_grade->verticalHeader()->hide();
    m_grade->setMinimumSize(PixelsDeTwips(9000), PixelsDeTwips(2200));
    // The model is a child of the grid and goes with it.
    m_modelo = new ModeloLinhas(m_grade);
    m_grade->setModel(m_modelo);
    m_opcoes = new GridOptions(m_ctx, this);
    m_opcoes->setObjectName(QStringLiteral("GridOptions1"));
    m_label1 = new QLabel(QStringLiteral("Max. 1000"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_legenda = new QLabel(QStringLiteral("Aprovada"), this);
    m_legenda->setObjectName(QStringLiteral("LblLegAprov"));
    // A QLabel paints its palette's Window colour only with this on. That palette entry is also
    // where the form keeps the colour of approved rows, see CorAprovado.
    m_legenda->setAutoFillBackground(true);
    m_legenda->setFrameShape(QFrame::Box);
    m_legenda->setMargin(2);
    m_legenda->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_legenda->setToolTip(QStringLiteral("Duplo clique para escolher a cor."));
    // QLabel has no signal for a double click, so eventFilter catches it.
    m_legenda->installEventFilter(this);
    // Comes last because Form_Load places and connects the grid, the options and the labels
    // created above.
    Carrega();
}

FrmFiltroOrc::~FrmFiltroOrc() = default;

void FrmFiltroOrc::Form_Load()
{
    auto* linhaGrade = new QWidget(this);
    auto* l = new QHBoxLayout(linhaGrade);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_grade, 1);
    l->addWidget(m_opcoes, 0, Qt::AlignTop);
    DefineCorpo(linhaGrade);
    DefineGrade(m_grade);
    AdicionaAoRodape(m_label1);
    AdicionaAoRodape(m_legenda);
    // The old form's size, 11640 × 6540 twips, or what the controls need.
    resize(std::max(sizeHint().width(), PixelsDeTwips(11640)), std::max(sizeHint().height(), PixelsDeTwips(6540)));

    connect(m_grade, &QTableView::doubleClicked, this, [this] { CmdOK_Click(); });
    connect(m_opcoes, &GridOptions::ConfiguraColunas, this, [this] { ArrumaGrid(); });
    // The row colour is worked out from the hidden column aprovado and from the label's palette
    // each time it is asked for, so a new colour needs a repaint and no new search. An invalid
    // QColor leaves the row as it is.
    m_modelo->DefineCorLinha([this](int linha) {
        return RetornaNumero(m_modelo->Valor(linha, QStringLiteral("aprovado"))) != 0 ? CorAprovado() : QColor();
    });
    // A lookup is a compound control, and the keys and the focus go to the line edits inside it.
    // They need the filter themselves for Enter, Escape and the selection on entry to work there.
    for (const char* nome : {"CtrlCli", "CtrlEmp", "CtrPosto", "CtrlMP"})
        for (QLineEdit* e : Lookup(QLatin1String(nome))->findChildren<QLineEdit*>())
            e->installEventFilter(this);
    m_opcoes->Inicializa(m_grade, m_modelo);
    m_opcoes->setAutoSave(true);
    m_opcoes->setColunasAutoSize(true);
    // The order of the rows is that of the query's ORDER BY, chosen with the two OptOrd options.
    m_opcoes->setOrdena(false);
    // The settings kept: "Trazer ultimo dia" fills the period; the inactive list follows its box.
    if (Marca("ChkData")->isChecked())
        PreencheUltimoDia();
    // The inactive list has a meaning only with the product box ticked, since only then does
    // Origem join CadPro.
    Combo("CbProInativo")->setEnabled(Marca("ChkCadPro")->isChecked());
    try {
        QPalette cores = m_legenda->palette();
        cores.setColor(QPalette::Window,
                       CorDeNumero(static_cast<qint64>(RetornaNumero(LeLista("CorAprovado", 65535)))));
        m_legenda->setPalette(cores);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CarregaConfig"));
    }
    // Left for the end because it sets m_pronto: a change of OptOrd reported while the settings
    // are being restored finds it false and starts no search.
    ConfiguraModo();
}

void FrmFiltroOrc::Form_Unload()
{
    // The memory keeps the rest; the kept order is "True" by sheet number, "False" by drawing.
}

// Indexed names arrive with an underscore: the table's CmdImprimir(1) is CmdImprimir_1 here, and
// OptOrd(0) is OptOrd_0 in Filtro_Change. A name written in the table's form would match nothing.
void FrmFiltroOrc::Comando_Click(const QString& nome)
{
    if (nome == QLatin1String("CmdFiltrar"))
        CmdFiltrar_Click();
    else if (nome == QLatin1String("CmdOK"))
        CmdOK_Click();
    else if (nome == QLatin1String("CmdExcel"))
        CmdExcel_Click();
    else if (nome == QLatin1String("CmdImprimir_1"))
        CmdImprimir_Click();
}

// The order is part of the SQL, so changing it means searching again. Ticking ChkData fills the
// period, while clearing it leaves the dates that are there.
void FrmFiltroOrc::Filtro_Change(const QString& nome)
{
    if (nome == QLatin1String("OptOrd_0") || nome == QLatin1String("OptOrd_1"))
        CmdFiltrar_Click();
    else if (nome == QLatin1String("ChkCadPro"))
        Combo("CbProInativo")->setEnabled(Marca("ChkCadPro")->isChecked());
    else if (nome == QLatin1String("ChkData") && Marca("ChkData")->isChecked())
        PreencheUltimoDia();
}

void FrmFiltroOrc::keyPressEvent(QKeyEvent* evento)
{
    // Covers the focus being on a control that eventFilter does not watch; the text boxes deal
    // with Escape there.
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    FormularioFiltros::keyPressEvent(evento);
}

void FrmFiltroOrc::setModo(int modo)
{
    m_modo = modo;
    ConfiguraModo();
}

void FrmFiltroOrc::ConfiguraModo()
{
    // CmdOK_Click reads ChkCopiaHierarquia in mode 2 only, so a remembered tick has no effect
    // while the box is hidden.
    if (m_modo == 2) {
        setWindowTitle(QStringLiteral("Listar Ficha Técnica ( Projeto )"));
        Marca("ChkCopiaHierarquia")->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("Listar Ficha Técnica ( Ficha Técnica )"));
        Marca("ChkCopiaHierarquia")->setVisible(false);
    }
    m_pronto = true;
}

// Fills in the client without searching: Filtro_Change does not react to this lookup, so the list
// changes at the next CmdFiltrar_Click.
void FrmFiltroOrc::DefineCliente(const QString& codigo)
{
    Lookup("CtrlCli")->setCodigo(codigo);
}

QColor FrmFiltroOrc::CorAprovado() const
{
    return m_legenda->palette().color(QPalette::Window);
}

// If Data() gives the 10th, the boxes get the 9th and the 10th, and the search then covers both
// days whole. On an error the failure is reported and the period may stay as it was.
void FrmFiltroOrc::PreencheUltimoDia()
{
    try {
        const QDate hoje = m_ctx.DBPrincipal->Data().date();
        Caixa("Text(0)")->setText(hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
        Caixa("Text(1)")->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.ChkData_Click"));
    }
}

// Shared by the list and the printing, so that one condition fits both. A sheet without a client
// record drops out, while one without a project stays, because the test ID_Projeto > 0 is in the
// ON and not in the WHERE. A sheet that is in two projects gives two rows with the same NrOrc.
// Conditions and columns on CadPro are valid only with comProduto.
QString FrmFiltroOrc::Origem(bool comProduto) const
{
    QString sql = QStringLiteral(" FROM CadFicha INNER JOIN CadCli ON CadCli.Codicli = CadFicha.Cliente"
                                 " LEFT JOIN CadProjetoOrc ON CadProjetoOrc.NrOrc = CadFicha.NrOrc"
                                 " AND CadProjetoOrc.ID_Projeto > 0");
    if (comProduto)
        sql += QStringLiteral(" INNER JOIN CadPro ON CadPro.Codigo = CadFicha.CodPro");
    return sql;
}

void FrmFiltroOrc::CmdFiltrar_Click()
{
    if (!m_pronto)
        return;
    Ampulheta ampulheta;
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        // Keeps the WHERE valid when no filter is filled in. It also means m_condicao is never
        // empty after a search, which CmdImprimir_Click relies on to tell whether there was one.
        QStringList cond{QStringLiteral("1 = 1")};
        QVariantList valores;
        // CondicaoDe appends its values to the list itself, and an empty text means the filter is
        // not in use. The placeholders are matched by position, so conditions and values must grow
        // in the same order throughout this method.
        const auto parte = [&](const char* nome) {
            if (const QString f = CondicaoDe(*Linha(QLatin1String(nome)), valores); !f.isEmpty())
                cond << f;
        };
        parte("CtrlCli");
        parte("CtrlEmp");
        // Both ends of the period, the last day whole.
        const QDate de = DataCaixa(m_ctx, Caixa("Text(0)")), ate = DataCaixa(m_ctx, Caixa("Text(1)"));
        // The upper end is open: from the 1st to the 3rd means from the 1st at 0:00 up to but not
        // including the 4th at 0:00, so a sheet of the 3rd at 23:59 is found.
        if (de.isValid() && ate.isValid()) {
            cond << QStringLiteral("CadFicha.Data >= ? AND CadFicha.Data < ?");
            valores << de.startOfDay() << ate.addDays(1).startOfDay();
        }
        for (const char* nome : {"Text(8)", "Text(2)", "Text(6)", "Text(3)", "Text(4)", "Text(5)", "Text(7)"})
            parte(nome);
        // A line's code: one picked code is an equality (the same rows as the lookup's pattern
        // without wildcards, and the index on Par1 serves it); lists and patterns are the lookup's.
        const auto codigoLinha = [&](CtrlText* c, const QString& alias, QVariantList& v) -> QString {
            // A code with %, _, a backslash or a semicolon is a pattern or a list. So 12 becomes
            // PT.Par1 = ? with the value 12, while 12;15, 1% and <>12 go to the lookup's
            // RetornaFiltro, as does everything in advanced mode. Nothing chosen goes there too,
            // and an empty result adds no condition.
            static const QRegularExpression especiais(QStringLiteral("[%_\\\\;]"));
            const QString codigo = c->Codigo();
            if (!c->ModoAvancado() && !codigo.isEmpty() && !codigo.startsWith(QLatin1String("<>"))
                && !codigo.contains(especiais)) {
                v << codigo;
                return alias + QStringLiteral(".Par1 = ?");
            }
            return c->RetornaFiltro(v);
        };
        {
            QVariantList v;
            const QString f = codigoLinha(Lookup("CtrPosto"), QStringLiteral("PT"), v);
            if (!f.isEmpty()) {
                // A sub-query and not a join, so that a sheet with several matching lines is not
                // repeated in the list.
                cond << QStringLiteral("CadFicha.NrOrc IN (SELECT PT.NrOrc FROM CadItemOrc PT WHERE PT.Tipo = 'PT'"
                                       " AND ")
                        + f + QLatin1Char(')');
                // The values are collected apart and appended together with their condition, which
                // keeps them in step with the placeholders.
                valores << v;
            }
        }
        {
            QVariantList v;
            const QString f = codigoLinha(Lookup("CtrlMP"), QStringLiteral("MP"), v);
            if (!f.isEmpty()) {
                // A code counts as material in any of the three line types, so one matching line
                // of type MP, AG or IN is enough.
                cond << QStringLiteral("CadFicha.NrOrc IN (SELECT MP.NrOrc FROM CadItemOrc MP WHERE"
                                       " MP.Tipo IN ('MP', 'AG', 'IN') AND ")
                        + f + QLatin1Char(')');
                valores << v;
            }
        }
        const bool comProduto = Marca("ChkCadPro")->isChecked();
        const int inativo = Combo("CbProInativo")->currentIndex();
        // Index 1, "Não", looks for 0 and index 2, "Sim", for 1; "Ambos" at 0 and no choice at -1
        // add nothing. A null Inativo counts as not inactive.
        if (comProduto && inativo > 0) {
            cond << QStringLiteral("coalesce(CadPro.Inativo, 0) = ?");
            valores << (inativo == 2 ? 1 : 0);
        }
        // These three belong together: the condition's placeholders need exactly these values, and
        // its columns need the joins that m_comProduto selects. Printing uses them later, when the
        // boxes may already say something else.
        m_condicao = cond.join(QStringLiteral(" AND "));
        m_valores = valores;
        m_comProduto = comProduto;

        // ID_proorc and aprovado are read for the code and not for the user: the first goes to the
        // project in CmdOK_Click, the second colours the row, and ArrumaGrid hides both.
        QString sql = QStringLiteral(
            "SELECT CadFicha.NrOrc, CadFicha.Cliente AS CodCli, CadCli.NOMECLI, CadFicha.Contato, CadFicha.CODPRO,"
            " CadFicha.Desenho, CadFicha.Revisao, CadFicha.Denominacao, CadProjetoOrc.ID_Projeto,"
            " CadProjetoOrc.ID_proorc, CASE WHEN CadProjetoOrc.ID_ProOrc IS NULL THEN NULL"
            " WHEN CadProjetoOrc.Pai = 0 THEN 'Produto' ELSE 'Componente' END AS Produto, CadFicha.ValorNeg,"
            " CadFicha.ordemcompra, CadFicha.Data, CadFicha.aprovado");
        if (comProduto)
            sql += QStringLiteral(", CASE WHEN coalesce(CadPro.Inativo, 0) = 0 THEN 'Não' ELSE 'Sim' END AS Inativo");
        // The sort comes before the limit, so with too many matches the highest sheet numbers
        // stay, or the first drawings when ordering by drawing. ID_ProOrc at the end gives the
        // rows of one sheet in several projects a fixed order.
        sql += Origem(comProduto) + QStringLiteral(" WHERE ") + m_condicao
            + (Opcao("OptOrd(1)")->isChecked() ? QStringLiteral(" ORDER BY CadFicha.Desenho, CadFicha.NrOrc DESC")
                                     : QStringLiteral(" ORDER BY CadFicha.NrOrc DESC"))
            + QStringLiteral(", CadProjetoOrc.ID_ProOrc LIMIT %1").arg(kLimite);
        RecordsetPtr rs = db.ConsultaRecordset(sql, valores).ValorOuLanca();
        m_modelo->DefineRecordset(rs);
        // Runs on both sides of AtualizaVinculo: the options find the labels already set, and the
        // second call puts labels, formats and hidden columns in force again whatever was changed
        // in between.
        ArrumaGrid();
        m_opcoes->AtualizaVinculo();
        ArrumaGrid();
        // Counts rows and not sheets, so a sheet in two projects counts twice.
        m_label1->setText(QStringLiteral("Max. 1000, Registros: ") + QString::number(m_modelo->rowCount()));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.CmdFiltrar_Click"));
    }
}

// Goes by field name and not by position, so the query's columns may be reordered freely. It also
// runs whenever the grid options report a change of columns. Inativo is in the query only with the
// product box ticked, but its label is set every time.
void FrmFiltroOrc::ArrumaGrid()
{
    // clang-format off
    static const struct { const char* campo; const char* rotulo; } kColunas[] = {
        {"NrOrc", "Ficha"}, {"NOMECLI", "Cliente"}, {"Contato", "Contato"}, {"CODPRO", "CodPro"},
        {"Desenho", "Desenho"}, {"Revisao", "Rev."}, {"Denominacao", "Denominação"}, {"ID_Projeto", "Projeto"},
        {"Produto", "Tipo"}, {"ValorNeg", "Valor"}, {"ordemcompra", "Ordem Compra"}, {"Data", "Data"},
        {"aprovado", "Aprovada"}, {"Inativo", "Inativo"},
    };
    // clang-format on
    for (const auto& c : kColunas)
        m_modelo->DefineRotulo(QLatin1String(c.campo), QString::fromUtf8(c.rotulo));
    m_modelo->DefineAlinhamento(QStringLiteral("Data"), Qt::AlignHCenter);
    m_modelo->DefineFormato(QStringLiteral("ValorNeg"), QStringLiteral("#,##0.00"));
    m_modelo->DefineAlinhamento(QStringLiteral("ValorNeg"), Qt::AlignRight);
    for (const char* oculta : {"ID_proorc", "aprovado"}) {
        // The index is negative when the model does not have the field, and hiding is then
        // skipped.
        const int c = m_modelo->Coluna(QLatin1String(oculta));
        if (c >= 0)
            m_grade->setColumnHidden(c, true);
    }
}

void FrmFiltroOrc::CmdOK_Click()
{
    // Before the first search the model has no data, and OK does nothing at all; with data but no
    // current row the user is told to select one.
    if (!m_modelo->Dados())
        return;
    const QModelIndex atual = m_grade->currentIndex();
    if (!atual.isValid()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Selecione um Orçamento"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
        return;
    }
    try {
        const qint32 nr = static_cast<qint32>(RetornaNumero(m_modelo->Valor(atual.row(), QStringLiteral("NrOrc"))));
        if (m_modo == 2) {
            // Without a projects window there is nothing to add to, so the user gets the standard
            // message and the list stays open.
            ProjetosFicha* projetos = JanelaProjetos(m_ctx);
            if (!projetos) {
                m_ctx.dialogos->Mensagem(ProjetosFicha::Indisponivel(), Dialogos::Icone::Informacao,
                                         m_ctx.TituloPrograma);
                return;
            }
            // Zero stands for the sheet alone. For a row with NrOrc 500 and ID_proorc 42, a ticked
            // box leads to Add_Orc(500, 42) and a clear one to Add_Orc(500, 0).
            const qint32 item = Marca("ChkCopiaHierarquia")->isChecked()
                ? static_cast<qint32>(RetornaNumero(m_modelo->Valor(atual.row(), QStringLiteral("ID_proorc"))))
                : 0;
            projetos->Add_Orc(nr, item);
            return;
        }
        const QString editor = m_ctx.TipoProducaoAtiva == 1 ? QStringLiteral("FrmOrcPlastico")
                                                            : QStringLiteral("FrmFicha");
        // A mode other than 0 means a record is being added or edited. Setting another code would
        // pull that record away from the user, so the editor windows already loaded are checked
        // before anything is opened.
        for (QWidget* w : FormsCarregados())
            if (w->objectName() == editor)
                if (auto* f = dynamic_cast<FormularioCadastro*>(w); f && f->Cadastro().Modo() != 0) {
                    m_ctx.dialogos->Mensagem(
                        QStringLiteral("Existe um orçamento sendo adicionado ou editado na tela de Orçamentos. Não "
                                       "será possível visualizar este Orçamento."),
                        Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
                    return;
                }
        QWidget* w = AbreFormulario(editor, m_ctx);
        if (!w)
            return;
        if (auto* f = dynamic_cast<FormularioCadastro*>(w)) {
            // The same test on the window actually returned: if it is adding or editing, its
            // record is not touched.
            if (f->Cadastro().Modo() != 0)
                return;
            f->Cadastro().Atualizar();
            f->Cadastro().setCodigo(QString::number(nr));
        }
        w->activateWindow();
        w->setFocus();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.CmdOK_Click"));
    }
}

void FrmFiltroOrc::CmdExcel_Click()
{
    if (!m_modelo->Dados())
        return;
    ExportaGrade();
}

// Does nothing before the first search. Only the sheet numbers are read again, with the kept
// condition, and the report fetches its own data from them: sheets 12 and 15 give {CadFicha.NrOrc}
// in[12,15]. A number repeated because of several projects does not change what the list selects.
void FrmFiltroOrc::CmdImprimir_Click()
{
    if (m_condicao.isEmpty())
        return;
    // The form is disabled so that no second command starts meanwhile. It is enabled again after
    // the catch, so an error does not leave it locked.
    setEnabled(false);
    try {
        Ampulheta ampulheta;
        DBFunc& db = *m_ctx.DBPrincipal;
        const QVector<QVector<QVariant>> linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT CadFicha.NrOrc") + Origem(m_comProduto) + QStringLiteral(" WHERE ") + m_condicao
                + QStringLiteral(" LIMIT %1").arg(kLimite),
            m_valores);
        QStringList numeros;
        for (const auto& l : linhas)
            numeros << QString::number(static_cast<qint64>(RetornaNumero(l.value(0))));
        // With no rows the list in brackets would be empty, so no report is made.
        if (!numeros.isEmpty()) {
            std::unique_ptr<RelatorioScripts> relatorio = NovoRelatorio();
            relatorio->AdicionaParametro(m_ctx.NomeUsuario);
            relatorio->CarregaRelatorio(QStringLiteral("RelFichaListar"),
                                        QStringLiteral("{CadFicha.NrOrc} in[") + numeros.join(QLatin1Char(','))
                                            + QLatin1Char(']'),
                                        true, 1);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmFiltroOrc.CmdImprimir_Click"));
    }
    setEnabled(true);
}

// The new colour is saved at once and not when the window closes. Repainting the viewport is
// enough, because the rows take their colour from the label's palette.
void FrmFiltroOrc::LblLegAprov_DblClick()
{
    const std::optional<QColor> cor = EscolheCor ? EscolheCor(CorAprovado()) : std::nullopt;
    if (!cor || !cor->isValid())
        return;
    QPalette cores = m_legenda->palette();
    cores.setColor(QPalette::Window, *cor);
    m_legenda->setPalette(cores);
    GravaLista("CorAprovado", NumeroDeCor(*cor));
    m_grade->viewport()->update();
}

bool FrmFiltroOrc::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_legenda && evento->type() == QEvent::MouseButtonDblClick) {
        LblLegAprov_DblClick();
        return true;
    }
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (!caixa)
        return FormularioFiltros::eventFilter(objeto, evento);
    // The date handling below applies to the two period boxes only; the other boxes and the
    // lookups share just the selection, Enter and Escape.
    const bool data = caixa == Caixa("Text(0)") || caixa == Caixa("Text(1)");
    switch (evento->type()) {
    // Delayed until the current event is over, because the mouse press that gave the focus would
    // otherwise place the cursor and undo the selection. With the box as context object the call
    // is dropped if the box is destroyed first.
    case QEvent::FocusIn: QTimer::singleShot(0, caixa, &QLineEdit::selectAll); break;
    case QEvent::FocusOut:
        if (data && !caixa->text().isEmpty()) {
            // On leaving, a valid date is rewritten as dd/MM/yyyy and anything else is cleared, so
            // a mistyped date leaves the box empty and the search ignores the period.
            const QDate d = DataCaixa(m_ctx, caixa);
            caixa->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        }
        break;
    case QEvent::KeyPress: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Returning true keeps the key from the box and from the form, so Enter only moves the
            // focus.
            focusNextChild();
            return true;
        }
        if (tecla->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (data) {
            // Arrow keys and the like carry no text, and reading its first character would go out
            // of range, so they count as 0. The filter runs before the box receives the key, so a
            // separator is already in place when the digit is typed.
            const int ascii = tecla->text().isEmpty() ? 0 : tecla->text()[0].unicode();
            ModuloTextBox::InsereSeparador(caixa, ascii, false, QStringLiteral("/"), true);
        }
        break;
    }
    default: break;
    }
    return FormularioFiltros::eventFilter(objeto, evento);
}
