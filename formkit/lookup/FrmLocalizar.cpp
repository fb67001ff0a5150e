/*
 * Runs a search dialog over a lookup's SQL. Abre takes the lookup's definition, fills the controls
 * and ends in Carrega, which builds one query with bound values and opens it in the paged model
 * behind the grid. Three filters meet there: the tree node's prefix (m_filtroGrupo), the keyword
 * (MontaCondicaoPalavra) and the right-click conditions by column (m_filtrosColuna). A change to
 * the tree, a column filter or the order updates its state and calls Carrega again, while
 * m_carregando keeps signals raised during a load from starting another. Escolhe leaves the picked
 * code in Codigo and accepts the dialog.
 */
#include "formkit/lookup/FrmLocalizar.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/telas/ModuloForm.h"
#include "formkit/TextoDigitado.h"
#include "formkit/grade/ExportacaoGridPadrao.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/FrmLocalizarFiltro.h"
#include "formkit/lookup/FrmLocalizarSQL.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// The items of the right-click menus; the dates' "Todas as Datas do Período" carry the quarter
// (kTrimestre + n) or the month (kMes + n).
namespace AcaoMenu {
// FiltraColuna tests these by range: NumIgual to NumEntre, TxtIgual to TxtNaoTermina and DtIgual
// to DtEntre are the items that ask for a value. A new item has to go inside its own group, or it
// lands in the wrong test. The plain values run from 1 to 36 (Futuro), so they don't meet the
// quarters, 101 to 104, or the months, 201 to 212.
enum : int {
    NumIgual = 1,
    NumDiferente,
    NumMenor,
    NumMaior,
    NumEntre,
    TxtIgual,
    TxtDiferente,
    TxtComeca,
    TxtNaoComeca,
    TxtContem,
    TxtNaoContem,
    TxtTermina,
    TxtNaoTermina,
    DtIgual,
    DtDiferente,
    DtAntes,
    DtApos,
    DtEntre,
    Amanha,
    Hoje,
    Ontem,
    ProximaSemana,
    EstaSemana,
    UltimaSemana,
    ProximoMes,
    EsteMes,
    MesPassado,
    ProximoTrimestre,
    EsteTrimestre,
    UltimoTrimestre,
    ProximoAno,
    EsteAno,
    DesdeInicioAno,
    UltimoAno,
    Passado,
    Futuro,
    kTrimestre = 100,
    kMes = 200
};
} // namespace AcaoMenu

// One menu row: a UTF-8 caption, decoded in MontaMenus, and the AcaoMenu value its click sends to
// FiltraColuna. An "&" in the caption marks the letter that picks the row from the keyboard.
struct ItemMenuLocalizar {
    const char* texto;
    int acao;
};

// clang-format off
const ItemMenuLocalizar kMenuNumerico[] = {
    {"É &Igual a...", AcaoMenu::NumIgual}, {"É &Diferente de...", AcaoMenu::NumDiferente}, {"É &Menor do que...", AcaoMenu::NumMenor},
    {"É M&aior do que...", AcaoMenu::NumMaior}, {"&Está Entre...", AcaoMenu::NumEntre}};
const ItemMenuLocalizar kMenuTexto[] = {
    {"É Igual a...", AcaoMenu::TxtIgual}, {"É Diferente de...", AcaoMenu::TxtDiferente}, {"Começa com...", AcaoMenu::TxtComeca},
    {"Não Começa com...", AcaoMenu::TxtNaoComeca}, {"Contém...", AcaoMenu::TxtContem}, {"Não Contém", AcaoMenu::TxtNaoContem},
    {"Termina Com...", AcaoMenu::TxtTermina}, {"Não Termina com...", AcaoMenu::TxtNaoTermina}};
// From "Amanhã" on the rows need no typed value: FiltraColuna works the period out from today. The
// submenu of quarters and months is added by MontaMenus.
const ItemMenuLocalizar kMenuData[] = {
    {"É Igual a...", AcaoMenu::DtIgual}, {"É Diferente de...", AcaoMenu::DtDiferente}, {"Antes...", AcaoMenu::DtAntes}, {"Após...", AcaoMenu::DtApos},
    {"Está Entre...", AcaoMenu::DtEntre}, {"Amanhã", AcaoMenu::Amanha}, {"Hoje", AcaoMenu::Hoje}, {"Ontem", AcaoMenu::Ontem},
    {"Próxima Semana", AcaoMenu::ProximaSemana}, {"Está Semana", AcaoMenu::EstaSemana}, {"Última Semana", AcaoMenu::UltimaSemana},
    {"Próximo Mês", AcaoMenu::ProximoMes}, {"Este Mês", AcaoMenu::EsteMes}, {"Mês Passado", AcaoMenu::MesPassado},
    {"Próximo Trimestre", AcaoMenu::ProximoTrimestre}, {"Este Trimestre", AcaoMenu::EsteTrimestre},
    {"Último Trimestre", AcaoMenu::UltimoTrimestre}, {"Próximo Ano", AcaoMenu::ProximoAno}, {"Este Ano", AcaoMenu::EsteAno},
    {"Desde o Início do Ano", AcaoMenu::DesdeInicioAno}, {"Último Ano", AcaoMenu::UltimoAno}, {"Passado", AcaoMenu::Passado},
    {"Futuro", AcaoMenu::Futuro}};
// In calendar order: MontaMenus reads month m at m - 1 and sends kMes + m, so "março" sends 203.
const char* const kMesesMenu[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto",
                              "setembro", "outubro", "novembro", "dezembro"};
// clang-format on

QDate HojeDoRelogioLocalizar(const ContextoSistema& ctx)
{
    // The context's clock decides what "today" is for the period filters; the machine's date
    // serves only when there is none.
    const Relogio* r = ctx.relogio;
    return r ? r->Hoje() : QDate::currentDate();
}

QVariant DiaInicioLocalizar(const QDate& d)
{
    // Midnight of the day: with ">=" it takes the whole day in, with "<" it leaves the whole day
    // out.
    return QDateTime(d, QTime(0, 0));
}

// Literal text inside a LIKE pattern: the typed wildcards stay plain characters.
QString LiteralLikeLocalizar(QString v)
{
    // The backslash is doubled first; done last, it would also double the ones put before % and _.
    // "50%_a" becomes "50\%\_a". The pattern belongs in a LIKE with ESCAPE '\', which the callers
    // write.
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    v.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return v;
}

// A text column that begins with the pattern bound after it, compared as citext compares (both
// sides lower-cased by the server's rules, then matched byte by byte, as citext's LIKE does), but
// written so that an index on lower(column::text) COLLATE "C" serves it: citext's own LIKE is
// served by no index. The file database has no citext: its LIKE already ignores case.
QString ComecaComLocalizar(const QString& col, bool pg, bool escape)
{
    QString r = pg ? QStringLiteral("lower(CAST(%1 AS text)) COLLATE \"C\" LIKE lower(?)").arg(col)
                   : QString(col + QStringLiteral(" LIKE ?"));
    // Asked for when the bound pattern came through LiteralLikeLocalizar. The keyword box passes
    // false and binds what was typed, so a % in the middle of it still matches any run of
    // characters.
    if (escape)
        r += QStringLiteral(" ESCAPE '\\'");
    return r;
}

// The whole numbers whose text begins with the digits typed, as ranges an index on the column
// serves: 51 is 51, 510 to 519, 5100 to 5199, ... up to the largest of the column's type (a negative
// number's text begins with its sign). Empty where the digits are not a whole number's beginning
// (a leading zero, a sign, a separator, too many digits) or the type is not a whole number's: the
// text's LIKE decides alone there.
QString FaixasDoPrefixoLocalizar(const QString& col, int tipo, const QString& digitos, QVariantList& valores)
{
    qint64 maximo = 0;
    switch (tipo) {
    case TipoAdo::adSmallInt: maximo = 32767; break;
    case TipoAdo::adInteger: maximo = 2147483647; break;
    case TipoAdo::adBigInt: maximo = std::numeric_limits<qint64>::max(); break;
    default: return QString();
    }
    // At most 18 digits, so toLongLong can't overflow: the qint64 maximum has 19. Both early
    // returns come before anything is bound, so an empty answer leaves valores as it was.
    static const QRegularExpression inteiro(QStringLiteral("^(0|[1-9][0-9]{0,17})$"));
    if (!inteiro.match(digitos).hasMatch())
        return QString();
    qint64 de = digitos.toLongLong(), ate = de;
    QStringList faixas{col + QStringLiteral(" = CAST(? AS bigint)")};
    valores << de;
    // Each turn adds one digit: 3 in an adSmallInt column gives 30 to 39, 300 to 399, 3000 to 3999
    // and then 30000 to 32767. The test against maximo / 10 stops before de could pass the
    // maximum. A typed 0 gets no ranges, since no larger whole number begins with 0.
    while (de != 0 && de <= maximo / 10) {
        de *= 10;
        // Capped before it is multiplied: for 32767 the limit is 3275, so 3999 becomes 32767, not
        // 39999. For adBigInt the same test keeps the product from overflowing.
        ate = ate > (maximo - 9) / 10 ? maximo : ate * 10 + 9;
        faixas << QStringLiteral("%1 BETWEEN CAST(? AS bigint) AND CAST(? AS bigint)").arg(col);
        valores << de << ate;
    }
    return QLatin1Char('(') + faixas.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

} // namespace

QStringList FrmLocalizar::Condicoes()
{
    // The place in this list is the condition's meaning: MontaCondicaoPalavra takes 0 to 5 as
    // operators, 6 as "begins with", 7 as "anywhere" and 8 as "all the words", and Carrega tests
    // for 7 and up. CondicaoPadrao and CondicaoSelecionada are such places too, so reordering the
    // list changes what they mean.
    return {QStringLiteral("="),
            QStringLiteral(">"),
            QStringLiteral(">="),
            QStringLiteral("<"),
            QStringLiteral("<="),
            QStringLiteral("<>"),
            QStringLiteral("Que comece com"),
            QStringLiteral("Em qualquer parte"),
            QStringLiteral("Que contenha")};
}

// Builds and wires the controls only. The grid has no model until the first Abre, which is why
// Carrega and the export buttons test m_modelo.
FrmLocalizar::FrmLocalizar(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmLocalizar"));
    setWindowTitle(QStringLiteral("Localizar"));
    auto nomeia = [](QWidget* w, const char* n) {
        w->setObjectName(QString::fromLatin1(n));
        return w;
    };
    m_fmFiltros = new QGroupBox(QStringLiteral("Filtros"), this);
    nomeia(m_fmFiltros, "fmFiltros");
    auto* g = new QGridLayout(m_fmFiltros);
    auto* l1 = new QLabel(QStringLiteral("Campo:"), m_fmFiltros);
    nomeia(l1, "Label1");
    m_dbCampo = new QComboBox(m_fmFiltros);
    nomeia(m_dbCampo, "DbCampo");
    auto* l2 = new QLabel(QStringLiteral("Condição:"), m_fmFiltros);
    nomeia(l2, "Label2");
    m_dbCondicao = new QComboBox(m_fmFiltros);
    nomeia(m_dbCondicao, "DbCondicao");
    m_dbCondicao->addItems(Condicoes());
    auto* l3 = new QLabel(QStringLiteral("Palavra-Chave:"), m_fmFiltros);
    nomeia(l3, "Label3");
    m_text = new QLineEdit(m_fmFiltros);
    nomeia(m_text, "Text");
    m_cmdLoc = new QPushButton(QStringLiteral("&Localizar"), m_fmFiltros);
    nomeia(m_cmdLoc, "CmdLoc");
    m_cmdOK = new QPushButton(QStringLiteral("&OK"), m_fmFiltros);
    nomeia(m_cmdOK, "CmdOK");
    m_cmdCancela = new QPushButton(QStringLiteral("&Cancelar"), m_fmFiltros);
    nomeia(m_cmdCancela, "CmdCancela");
    m_cmdExcel = new QPushButton(QStringLiteral("Excel"), m_fmFiltros);
    nomeia(m_cmdExcel, "CmdExcel");
    m_cmdExcel->setToolTip(QStringLiteral("Enviar para o Excel"));
    m_cmdImprimir = new QPushButton(QStringLiteral("Imprimir"), m_fmFiltros);
    nomeia(m_cmdImprimir, "CmdImprimir");
    m_cmdImprimir->setToolTip(QStringLiteral("Imprimir dados da pesquisa"));
    m_chkLimite = new QCheckBox(QStringLiteral("Max. 100 Linhas"), m_fmFiltros);
    nomeia(m_chkLimite, "ChkLimite");
    m_chkPersonalizado = new QCheckBox(QStringLiteral("Usar Configurações Pessoais"), m_fmFiltros);
    nomeia(m_chkPersonalizado, "ChkPersonalizado");
    m_cmdAdd = new QPushButton(QStringLiteral("+"), m_fmFiltros);
    nomeia(m_cmdAdd, "CmdAdd");
    m_lblNrReg = new QLabel(QStringLiteral("Registros: 0"), m_fmFiltros);
    nomeia(m_lblNrReg, "LblNrReg");
    m_lblAviso = new QLabel(m_fmFiltros);
    nomeia(m_lblAviso, "LblAviso");
    m_lblAviso->setStyleSheet(QStringLiteral("color: #b00000"));
    m_cmdTab = new QPushButton(QStringLiteral("Tab"), m_fmFiltros);
    nomeia(m_cmdTab, "CmdTab");
    m_cmdTab->setFixedSize(0, 0); // the hidden default button: Enter moves on
    g->addWidget(l1, 0, 0);
    g->addWidget(m_dbCampo, 0, 1);
    g->addWidget(l2, 0, 2);
    g->addWidget(m_dbCondicao, 0, 3);
    g->addWidget(m_cmdLoc, 0, 4);
    g->addWidget(m_cmdOK, 0, 5);
    g->addWidget(l3, 1, 0);
    g->addWidget(m_text, 1, 1, 1, 3);
    g->addWidget(m_cmdCancela, 1, 5);
    auto* linha = new QHBoxLayout;
    linha->addWidget(m_chkLimite);
    linha->addWidget(m_chkPersonalizado);
    linha->addWidget(m_cmdAdd);
    linha->addWidget(m_lblAviso, 1);
    linha->addWidget(m_lblNrReg);
    linha->addWidget(m_cmdExcel);
    linha->addWidget(m_cmdImprimir);
    linha->addWidget(m_cmdTab);
    g->addLayout(linha, 2, 0, 1, 6);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    m_fmHierarquia = new QGroupBox(QStringLiteral("Hierarquia"), this);
    nomeia(m_fmHierarquia, "fmHierarquia");
    m_tv1 = new QTreeWidget(m_fmHierarquia);
    nomeia(m_tv1, "Tv1");
    m_tv1->setHeaderHidden(true);
    (new QVBoxLayout(m_fmHierarquia))->addWidget(m_tv1);

    m_fmLista = new QGroupBox(this);
    nomeia(m_fmLista, "fmLista");
    m_grade = new QTableView(m_fmLista);
    nomeia(m_grade, "DBGrid");
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 6);
    m_grade->verticalHeader()->hide();
    (new QVBoxLayout(m_fmLista))->addWidget(m_grade);

    auto* principal = new QHBoxLayout(this);
    principal->addWidget(m_fmHierarquia, 1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(m_fmLista, 1);
    direita->addWidget(m_fmFiltros);
    principal->addLayout(direita, 3);

    // From here eventFilter sees the events of the grid and the keyword box before they do; it
    // uses m_cmdTab, which is already made.
    m_grade->installEventFilter(this);
    m_text->installEventFilter(this);
    // Qt now raises customContextMenuRequested with the position in the viewport's coordinates,
    // which is what AbreMenu expects.
    m_grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grade, &QWidget::customContextMenuRequested, this, &FrmLocalizar::AbreMenu);
    MontaMenus();
    // In a QDialog, Enter presses the default button. With the hidden one as default, Enter in the
    // keyword box acts as Tab and doesn't choose a row or close the window.
    m_cmdTab->setDefault(true);
    m_cmdTab->setAutoDefault(false);
    // Push buttons in a dialog are auto-default unless told otherwise: one that gets the focus
    // would become the default and take Enter away from m_cmdTab.
    for (QPushButton* b : {m_cmdLoc, m_cmdOK, m_cmdCancela, m_cmdExcel, m_cmdImprimir, m_cmdAdd})
        b->setAutoDefault(false);

    // The customisation editor is the maker's: the maker login's own session only.
    m_cmdAdd->setVisible(m_ctx.LoginFabricante && m_ctx.NomeUsuario == QLatin1String("YEM"));

    connect(m_cmdTab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
    connect(m_cmdLoc, &QPushButton::clicked, this, &FrmLocalizar::Carrega);
    connect(m_cmdOK, &QPushButton::clicked, this, &FrmLocalizar::Escolhe);
    connect(m_cmdCancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] {
        if (m_modelo && m_modelo->rowCount() > 0)
            ExportaGridPadrao(m_ctx, this, m_grade, QString());
    });
    connect(m_cmdImprimir, &QPushButton::clicked, this, [this] {
        if (m_modelo && m_modelo->rowCount() > 0)
            ImprimeGridPadrao(m_ctx, this, m_grade, windowTitle());
    });
    connect(m_cmdAdd, &QPushButton::clicked, this, &FrmLocalizar::Customiza);
    // Wired to clicked, not toggled: setChecked in Abre doesn't raise clicked, so setting the
    // boxes there starts no load and writes no setting.
    connect(m_chkLimite, &QCheckBox::clicked, this, [this] {
        m_ordemCabecalho.clear(); // the lookup's own order again, the direction kept
        Carrega();
    });
    connect(m_chkPersonalizado, &QCheckBox::clicked, this, &FrmLocalizar::Personalizado);
    // Searches at each keystroke when ProcurarAuto is on. The flag's test matters because
    // MontaCondicaoPalavra may rewrite this box in the middle of a load, which raises the signal
    // again.
    connect(m_text, &QLineEdit::textChanged, this, [this] {
        if (ProcurarAuto && !m_carregando)
            Carrega();
    });
    connect(m_grade, &QTableView::doubleClicked, this, &FrmLocalizar::Escolhe);
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, &FrmLocalizar::OrdenaCabecalho);
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionResized, this, &FrmLocalizar::ColunaRedimensionada);
    connect(m_tv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { CliqueNo(i); });
    connect(m_tv1, &QTreeWidget::itemDoubleClicked, this, [this] { Escolhe(); });
    resize(PixelsDeTwips(11000), PixelsDeTwips(6500));
}

FrmLocalizar::~FrmLocalizar() = default;

// Names the settings section of one control on one form: "FrmX", "TxtY" and "Largura" give
// "FrmX_TxtY_Largura". With no control both names are empty and the section is "__Largura".
QString FrmLocalizar::SecaoUsuario(const QString& sufixo) const
{
    QWidget* form = m_ctrl ? FormDoControle(m_ctrl) : nullptr;
    return (form ? form->objectName() : QString()) + QLatin1Char('_') + (m_ctrl ? m_ctrl->objectName() : QString())
        + QLatin1Char('_') + sufixo;
}

// Several rows may be picked only when the control is in both modes at once. Abre sets the grid's
// selection mode by this answer and Escolhe the shape of Codigo.
bool FrmLocalizar::MultiSelecao() const
{
    return m_ctrl && m_ctrl->ModoFiltro() && m_ctrl->ModoAvancado();
}

// Takes the whole definition of a lookup, drops the code and the tree and column filters left by
// the last search, and loads the first list. The model is made on the first call and kept. An
// exception ends in TrataErro and doesn't reach the caller.
void FrmLocalizar::Abre(CtrlText* ObjetoParent, const QString& Rotulo, DBFunc* Banco, const QString& Tabela,
                        const QVector<Recordset::Campo>& Campos, const QVector<ClsColuna>& Colunas,
                        const QString& CampoCodigo, const QString& CampoDescricao, const QString& CampoPadrao,
                        const QString& CampoHierarquia, const QString& CampoPai, const QString& CampoAutoH,
                        const QString& CampoDescricaoH, const QString& SQLH, int CondicaoPadrao, int FocoPadrao,
                        bool ColunasAutoSize, bool Limite_)
{
    try {
        // On until the definition is complete, so that a signal from a control doesn't load a
        // half-set lookup.
        m_carregando = true;
        // Has to come first: MultiSelecao and SecaoUsuario below answer from m_ctrl.
        m_ctrl = ObjetoParent;
        m_grade->setSelectionMode(MultiSelecao() ? QAbstractItemView::ExtendedSelection
                                                 : QAbstractItemView::SingleSelection);
        m_chkLimite->setChecked(Limite_);
        Codigo.clear();
        m_filtroGrupo.clear();
        // These are keyed by column number, which would point at some other field in a new table's
        // list.
        m_filtrosColuna.clear();
        m_banco = Banco;
        setWindowTitle(Rotulo);
        if (m_ctrl && m_ctrl->EmGabarito) {
            m_chkPersonalizado->hide();
            m_cmdAdd->hide();
        } else {
            m_chkPersonalizado->setChecked(ConfiguracaoUsuario::Le(m_ctx.TituloPrograma,
                                                                   SecaoUsuario(QStringLiteral("Personalizado")),
                                                                   QStringLiteral("Personalizado"), 0)
                                               .toInt()
                                           != 0);
        }
        m_tabela = Tabela;
        m_campos = Campos;
        m_colunas = Colunas;
        m_campoCodigo = CampoCodigo;
        m_campoDescricao = CampoDescricao;
        m_campoPadrao = CampoPadrao;
        m_campoHierarquia = CampoHierarquia;
        m_campoPai = CampoPai;
        m_campoAutoH = CampoAutoH;
        m_campoDescricaoH = CampoDescricaoH;
        m_sqlH = SQLH;
        m_colunasAutoSize = ColunasAutoSize;
        MontaComboCampos();
        // A condition outside the list selects nothing (-1); a typed keyword then gets a notice
        // from MontaCondicaoPalavra instead of a filter.
        m_dbCondicao->setCurrentIndex(CondicaoPadrao >= 0 && CondicaoPadrao < m_dbCondicao->count() ? CondicaoPadrao
                                                                                                    : -1);
        Foco = FocoPadrao;
        // Divided once here; Carrega puts its query together from these parts at each load.
        m_sql = SqlLookup::Divide(Tabela);
        if (!m_modelo) {
            m_modelo = new ModeloPaginado(*m_banco, this);
            // A sort asked of the model takes the same way as a header click. The direction it
            // passes is left aside, since OrdenaCabecalho flips its own m_direcao.
            m_modelo->AoOrdenar = [this](int c, Qt::SortOrder) { OrdenaCabecalho(c); };
            m_grade->setModel(m_modelo);
        }
        // The tree needs all five texts, for its own query and for the filter it sets; with one of
        // them empty there is no tree.
        m_hierarquia = !m_campoHierarquia.isEmpty() && !m_campoPai.isEmpty() && !m_campoAutoH.isEmpty()
            && !m_campoDescricaoH.isEmpty() && !m_sqlH.isEmpty();
        MontaArvore();
        // Released before the call, because Carrega returns at once while the flag is on.
        m_carregando = false;
        Carrega();
    } catch (...) {
        // Left on, the flag would make later calls of Carrega return without loading.
        m_carregando = false;
        TrataErro(m_ctx, QString());
    }
}

// Only visible columns are offered, so a place in the combo is not a place in m_colunas. Each
// entry therefore carries its column number counted from 1: with column 0 hidden, the first entry
// carries 2. Readers take m_campos at that number less 1; 0, which currentData().toInt() gives
// with nothing selected, means no field.
void FrmLocalizar::MontaComboCampos()
{
    m_dbCampo->clear();
    int escolhido = -1;
    for (int i = 0; i < m_colunas.size(); ++i) {
        if (!m_colunas.at(i).Visivel)
            continue;
        m_dbCampo->addItem(m_colunas.at(i).Rotulo(), i + 1);
        // The first match wins, whatever its case. A default that is hidden or not found falls
        // back to the first entry.
        if (escolhido < 0 && i < m_campos.size()
            && m_campos.at(i).Name.compare(m_campoPadrao, Qt::CaseInsensitive) == 0)
            escolhido = m_dbCampo->count() - 1;
    }
    m_dbCampo->setCurrentIndex(escolhido >= 0 ? escolhido : (m_dbCampo->count() > 0 ? 0 : -1));
}

// Turns the keyword into one condition on the chosen field, with a "?" for each value and the
// values appended to valores in the same order. The field's type picks the branch. An empty answer
// means no keyword filter, and the list still loads. In that case valores must stay untouched, or
// the marks and values of Carrega's query fall out of step.
QString FrmLocalizar::MontaCondicaoPalavra(QVariantList& valores)
{
    QString kw = m_text->text();
    // The quotes leave the box too, so it shows what is searched. The setText raises textChanged,
    // which starts nothing because Carrega has m_carregando on.
    if (kw.contains(QLatin1Char('\''))) {
        kw.remove(QLatin1Char('\''));
        m_text->setText(kw);
    }
    // A leading wildcard gives no condition, and the notice keeps its last text.
    if (kw.startsWith(QLatin1Char('%')) || kw.startsWith(QLatin1Char('*')))
        return QString();
    if (kw.isEmpty()) {
        m_lblAviso->setText(QStringLiteral("Sem filtro."));
        return QString();
    }
    const int pos = m_dbCampo->currentData().toInt();
    const int cond = m_dbCondicao->currentIndex();
    if (pos <= 0 || pos > m_campos.size() || cond < 0) {
        m_lblAviso->setText(QStringLiteral("Sem campo ou condição selecionado para filtro."));
        return QString();
    }
    const Recordset::Campo& campo = m_campos.at(pos - 1);
    // Tells the two SQL dialects apart: citext and to_char on the server, strftime in the file
    // database.
    const bool pg = m_banco->TipoBanco != kBancoArquivo;
    const QString col = SqlLookup::ColunaDerivada(campo.Name);
    // Same order as the first six of Condicoes(), since cond indexes both.
    static const QStringList ops{QStringLiteral("="), QStringLiteral(">"),  QStringLiteral(">="),
                                 QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("<>")};
    QString r;
    if (ModeloPaginado::TipoNumero(campo.Type)) {
        // a number as the number boxes read one: "1.5" is none, never 15
        const auto numero = TextoDigitado::Numero(kw);
        if (!numero) {
            m_lblAviso->setText(QStringLiteral("Palavra-Chave deve ser númerica!"));
            return QString();
        }
        // 0 to 5 compare the number itself; from 6 on its text is compared, so "Que comece com" 51
        // finds 51, 510 and 5199. For numbers 7 and 8 give the same pattern.
        if (cond <= 5) {
            r = col + QLatin1Char(' ') + ops.at(cond) + QStringLiteral(" ?");
            valores << *numero;
        } else {
            r = QStringLiteral("CAST(%1 AS %2) LIKE ?").arg(col, pg ? QStringLiteral("text") : QStringLiteral("TEXT"));
            valores << (cond == 6 ? QString(kw + QLatin1Char('%')) : QString(QLatin1Char('%') + kw + QLatin1Char('%')));
            // "begins with" on a whole number: the text's LIKE over the ranges of the numbers it can
            // be, so the server reads those rows, not every row's text
            if (cond == 6 && pg) {
                // Called after the LIKE's value is bound, because the LIKE stands first in the
                // joined text: for 51 the values run "51%", 51, 510, 519, 5100, 5199 and on. An
                // empty answer binds nothing and leaves the LIKE alone.
                const QString faixas = FaixasDoPrefixoLocalizar(col, campo.Type, kw, valores);
                if (!faixas.isEmpty())
                    r = QLatin1Char('(') + r + QStringLiteral(" AND ") + faixas + QLatin1Char(')');
            }
        }
    } else if (ModeloPaginado::TipoData(campo.Type)) {
        // day first, as the date boxes read it (a time of day too)
        const auto data = TextoDigitado::DataHora(m_ctx, kw);
        if (!data) {
            m_lblAviso->setText(QStringLiteral("Data Inválida."));
            return QString();
        }
        if (cond <= 5) {
            r = col + QLatin1Char(' ') + ops.at(cond) + QStringLiteral(" ?");
            valores << *data;
        } else {
            // The date as the list shows it (dd/mm/yyyy), so a typed part of it matches.
            r = pg ? QStringLiteral("to_char(%1, 'DD/MM/YYYY') LIKE ?").arg(col)
                   : QStringLiteral("strftime('%d/%m/%Y', %1) LIKE ?").arg(col);
            valores << (cond == 6 ? QString(kw + QLatin1Char('%')) : QString(QLatin1Char('%') + kw + QLatin1Char('%')));
        }
    } else if (ModeloPaginado::TipoTexto(campo.Type)) {
        // On the server the cast makes the comparisons ignore case. "Begins with" goes through
        // ComecaComLocalizar instead, so that an index can serve it.
        const QString c = pg ? QStringLiteral("CAST(%1 AS citext)").arg(col) : col;
        if (cond <= 5) {
            r = c + QLatin1Char(' ') + ops.at(cond) + QStringLiteral(" ?");
            valores << kw;
        } else if (cond == 6) {
            r = ComecaComLocalizar(col, pg, false);
            valores << QString(kw + QLatin1Char('%'));
        } else if (cond == 7) {
            r = c + QStringLiteral(" LIKE ?");
            valores << QString(QLatin1Char('%') + kw + QLatin1Char('%'));
        } else {
            // Each word has to be in the text, in whatever order: "silva ana" binds "%silva%" and
            // "%ana%" and finds "Ana da Silva". A keyword of spaces alone leaves no words and so
            // no filter.
            QStringList partes;
            for (const QString& p : kw.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                partes << c + QStringLiteral(" LIKE ?");
                valores << QString(QLatin1Char('%') + p + QLatin1Char('%'));
            }
            if (partes.isEmpty())
                return QString();
            r = QLatin1Char('(') + partes.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
    } else {
        return QString();
    }
    // Takes away the notice of an earlier try; Carrega may still write "Nenhum item encontrado."
    // after this.
    m_lblAviso->clear();
    return r;
}

// Builds the query from the present state and opens it in the model. The rule to keep is the order
// of valores: the tree's prefix sits inside the derived query and comes first, then the keyword,
// then the columns, just as their "?" stand in the text. When the model's Abre answers false, the
// count and the layout stay as they were.
void FrmLocalizar::Carrega()
{
    if (m_carregando || !m_banco || !m_modelo)
        return;
    m_carregando = true;
    // Qt stacks override cursors, so each way out from here has to restore exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        QVariantList valores;
        QString interna;
        if (!m_filtroGrupo.isEmpty() && !m_campoHierarquia.isEmpty()) {
            interna = m_campoHierarquia + QStringLiteral(" LIKE ?");
            // The group's code as a prefix: "01.02" binds "01.02%" and takes in the codes that
            // continue it.
            valores << QString(m_filtroGrupo + QLatin1Char('%'));
        }
        QVariantList valoresPalavra;
        m_condicaoPalavra = MontaCondicaoPalavra(valoresPalavra);
        valores += valoresPalavra;
        QString ordem;
        bool ordemInterna = false;
        // A clicked header beats the lookup's own order.
        if (!m_ordemCabecalho.isEmpty()) {
            ordem = m_ordemCabecalho + (m_direcao.isEmpty() ? QString() : QString(QLatin1Char(' ') + m_direcao));
        } else if (!m_sql.Ordem().isEmpty()) {
            ordem = m_sql.OrdemDerivada();
            // No derived form of the order leaves ordem empty; the flag passes that on to
            // Derivada.
            ordemInterna = ordem.isEmpty();
            // An order that already ends in a direction keeps it, since a second one after it
            // would not be valid SQL.
            if (!ordem.isEmpty() && !m_direcao.isEmpty() && !ordem.endsWith(QLatin1String("DESC"))
                && !ordem.endsWith(QLatin1String("ASC")))
                ordem += QLatin1Char(' ') + m_direcao;
        }
        QString sql = m_sql.Derivada(interna, ordemInterna);
        QStringList condicoes;
        if (!m_condicaoPalavra.isEmpty())
            condicoes << m_condicaoPalavra;
        const QString colunas = CondicaoColunas(&valores);
        if (!colunas.isEmpty())
            condicoes << colunas;
        // Added outside the derived query, so these conditions use the names ColunaDerivada gives,
        // while the tree's condition inside uses m_campoHierarquia as it came.
        if (!condicoes.isEmpty())
            sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
        // A limit in the lookup's own SQL beats the box, even a limit of 0. Without one, the
        // ticked box gives 100 and the unticked one -1.
        const int maximo = m_sql.Limite() >= 0 ? m_sql.Limite() : (m_chkLimite->isChecked() ? 100 : -1);
        // A keyword that is not a prefix reads every row: count and first page in one pass.
        const int cond = m_dbCondicao->currentIndex();
        m_modelo->ContagemNaPagina = !m_condicaoPalavra.isEmpty() && cond >= 7;
        if (m_modelo->Abre(sql, valores, ordem, maximo)) {
            if (m_modelo->Total() == 0)
                m_lblAviso->setText(QStringLiteral("Nenhum item encontrado."));
            m_lblNrReg->setText(QStringLiteral("Registros: %1").arg(m_modelo->Total()));
            LayoutColunas();
            // Makes the first row current, so Enter in the grid has a row to choose.
            if (m_modelo->rowCount() > 0)
                m_grade->setCurrentIndex(m_modelo->index(0, 0));
        }
    } catch (...) {
        // Cursor and flag are put back before TrataErro, which runs inside the handler while the
        // exception is still the current one.
        QApplication::restoreOverrideCursor();
        m_carregando = false;
        TrataErro(m_ctx, QString());
        return;
    }
    QApplication::restoreOverrideCursor();
    m_carregando = false;
}

// Gives the model its titles and alignments and the grid its widths, after a load and again on
// show. Model column i pairs with m_colunas at i; a column past the end of m_colunas shows its
// field name, 2000 twips wide and visible.
void FrmLocalizar::LayoutColunas()
{
    const QString app = m_ctx.TituloPrograma;
    const bool pessoal = m_chkPersonalizado->isChecked();
    QStringList rotulos;
    QVector<int> alinhamentos;
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        const ClsColuna* c = i < m_colunas.size() ? &m_colunas.at(i) : nullptr;
        rotulos << (c ? c->Rotulo() : m_modelo->Campos().at(i).Name);
        alinhamentos << (c ? c->Alinhamento : 0);
    }
    m_modelo->DefineRotulos(rotulos);
    m_modelo->DefineAlinhamentos(alinhamentos);
    // setColumnWidth raises sectionResized, and ColunaRedimensionada would store these widths as
    // if someone had dragged them. When showEvent calls this, m_carregando is off and only the
    // blocker prevents it.
    QSignalBlocker b(m_grade->horizontalHeader());
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        const ClsColuna* c = i < m_colunas.size() ? &m_colunas.at(i) : nullptr;
        double largura = c ? c->Largura : 2000;
        // Looked up by field name, not by place, so a column keeps its width when the order of the
        // fields changes. The lookup's own width is the default.
        if (pessoal)
            largura = RuntimeVB::CDbl(ConfiguracaoUsuario::Le(app, SecaoUsuario(QStringLiteral("Largura")),
                                                              m_modelo->Campos().at(i).Name, largura)
                                          .toString());
        m_grade->setColumnWidth(i, PixelsDeTwips(largura));
        m_grade->setColumnHidden(i, c && !c->Visivel);
        // Personal widths win over the sizing to content.
        if (!pessoal && m_colunasAutoSize)
            m_grade->resizeColumnToContents(i);
    }
}

// m_direcao is one for the whole grid and flips at each call, whichever column was clicked: empty
// gives DESC, DESC gives ASC, ASC gives DESC. The order goes into a new query, since the model may
// hold only the first pages of the list.
void FrmLocalizar::OrdenaCabecalho(int coluna)
{
    if (!m_modelo || coluna < 0 || coluna >= m_modelo->columnCount())
        return;
    m_direcao = m_direcao == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    m_ordemCabecalho = SqlLookup::ColunaDerivada(m_modelo->Campos().at(coluna).Name);
    Carrega();
}

// Follows a drag of the column's edge. The width is stored in twips under the field's name, as
// LayoutColunas reads it back, and only while the personal box is ticked.
void FrmLocalizar::ColunaRedimensionada(int coluna, int, int depois)
{
    if (m_carregando || !m_modelo || coluna >= m_modelo->columnCount())
        return;
    const int twips = depois * kTwipsPorPixel;
    // Where the customisation button shows, the title tells the width in twips during the drag.
    if (m_cmdAdd->isVisible())
        setWindowTitle(QString::number(twips));
    if (m_chkPersonalizado->isChecked())
        ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, SecaoUsuario(QStringLiteral("Largura")),
                                   m_modelo->Campos().at(coluna).Name, QString::number(twips));
}

// Stores the mark for the next Abre and nothing more: the widths on screen change when
// LayoutColunas next runs and looks at the box.
void FrmLocalizar::Personalizado(bool marcado)
{
    if (m_ctrl && m_ctrl->EmGabarito)
        return;
    ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, SecaoUsuario(QStringLiteral("Personalizado")),
                               QStringLiteral("Personalizado"), marcado ? QStringLiteral("1") : QStringLiteral("0"));
}

// Fills the tree from m_sqlH, run on BancoPrincipal() and not on m_banco. A row with parent 0
// hangs from "Geral"; another row needs its parent's node already in nos, so the order by parent
// has to bring the parent first. A parent not met yet throws, and that ends the filling.
void FrmLocalizar::MontaArvore()
{
    if (!m_hierarquia) {
        m_fmHierarquia->hide();
        resize(PixelsDeTwips(8340), height());
        return;
    }
    m_fmHierarquia->show();
    m_tv1->clear();
    try {
        auto r = m_ctx.BancoPrincipal().ConsultaRecordset(
            m_sqlH + QStringLiteral(" order by %1,%2,%3").arg(m_campoPai, m_campoDescricaoH, m_campoAutoH));
        auto* raiz = new QTreeWidgetItem(m_tv1, QStringList{QStringLiteral("Geral")});
        // CliqueNo reads the key from its second character: "R0" gives 0, which means no group,
        // and "K12" gives group 12.
        raiz->setData(0, Qt::UserRole, QStringLiteral("R0"));
        raiz->setExpanded(true);
        if (!r || !r.Valor())
            return;
        Recordset& rs = *r.Valor();
        QHash<QString, QTreeWidgetItem*> nos;
        const int iPai = rs.IndiceCampo(m_campoPai), iAuto = rs.IndiceCampo(m_campoAutoH),
                  iDesc = rs.IndiceCampo(m_campoDescricaoH);
        for (const QVector<QVariant>& l : rs.Linhas()) {
            const qint64 pai = l.value(iPai).toLongLong();
            QTreeWidgetItem* mae = raiz;
            if (pai != 0) {
                mae = nos.value(QStringLiteral("K%1").arg(pai));
                if (!mae)
                    throw ErroSistema(35601, QStringLiteral("Elemento não encontrado"));
            }
            // Must have the same form as the key searched above: parent 12 is looked up as "K12",
            // so the node with number 12 is kept under that.
            const QString chave = QStringLiteral("K") + TextoValorLookup(l.value(iAuto));
            auto* no = new QTreeWidgetItem(mae, QStringList{l.value(iDesc).toString()});
            no->setData(0, Qt::UserRole, chave);
            nos.insert(chave, no);
        }
    } catch (...) {
        TrataErro(m_ctx, QString()); // the nodes added so far stay
    }
}

// The node holds just the group's number, so its hierarchy code is fetched at the click and
// becomes the prefix in m_filtroGrupo. "Geral", or a group whose row is not found, leaves no group
// filter; the keyword and column filters go on applying.
void FrmLocalizar::CliqueNo(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const qint64 id = item->data(0, Qt::UserRole).toString().mid(1).toLongLong();
    if (id == 0) {
        m_filtroGrupo.clear();
    } else {
        const SqlLookup h = SqlLookup::Divide(m_sqlH);
        auto r = m_ctx.BancoPrincipal().ConsultaRecordset(h.Texto(m_campoAutoH + QStringLiteral(" = ?"), QString(), 1),
                                                          {id});
        // Cleared before the answer is looked at, so an empty answer doesn't leave the last
        // group's filter under the new node.
        m_filtroGrupo.clear();
        if (r && r.Valor() && r.Valor()->RecordCount() > 0)
            m_filtroGrupo = r.Valor()->Value(m_campoHierarquia).toString();
    }
    Carrega();
}

// Moves the grid to a row whose field equals texto (exato) or begins with it, and tells whether
// there was one. Text fields and exact numbers are asked of the server; other cases look only
// among the rows already read. The field may carry a table's name: "T.Codigo" is searched as
// "Codigo".
bool FrmLocalizar::Posiciona(const QString& campo, const QString& texto, bool exato)
{
    if (!m_modelo)
        return false;
    const int c = m_modelo->IndiceCampo(campo.contains(QLatin1Char('.')) ? campo.section(QLatin1Char('.'), -1) : campo);
    if (c < 0)
        return false;
    const auto confere = [&](int i) {
        const QString v = TextoValorLookup(m_modelo->Valor(i, c));
        return exato ? v.compare(texto, Qt::CaseInsensitive) == 0 : v.startsWith(texto, Qt::CaseInsensitive);
    };
    const auto vai = [&](int i) {
        m_grade->setCurrentIndex(m_modelo->index(i, 0));
        m_grade->scrollTo(m_modelo->index(i, 0));
        return true;
    };
    // The server finds the row's place in the whole list; the pages up to it are then read.
    const int tipo = m_modelo->Campos().at(c).Type;
    const QString col = SqlLookup::ColunaDerivada(m_modelo->Campos().at(c).Name);
    const bool pg = m_banco->TipoBanco != kBancoArquivo;
    QString condicao;
    QVariantList valores;
    if (ModeloPaginado::TipoTexto(tipo)) {
        const QString t = pg ? QStringLiteral("CAST(%1 AS citext)").arg(col) : col;
        condicao = exato ? t + QStringLiteral(" = ?") : t + QStringLiteral(" LIKE ? ESCAPE '\\'");
        valores << (exato ? texto : LiteralLikeLocalizar(texto) + QLatin1Char('%'));
    } else if (ModeloPaginado::TipoNumero(tipo) && exato) {
        const auto numero = TextoDigitado::Numero(texto);
        if (!numero)
            return false;
        condicao = col + QStringLiteral(" = ?");
        valores << *numero;
    }
    if (!condicao.isEmpty()) {
        // A negative place ends the search here: no row of the list meets the condition, so those
        // already read needn't be looked at.
        const int linha = m_modelo->ProcuraLinha(condicao, valores);
        if (linha < 0)
            return false;
        // The place counts only if the row read there does match; otherwise the loop below looks
        // for it.
        if (m_modelo->GaranteLinha(linha) && confere(linha))
            return vai(linha);
    }
    // Rows that tie in the list's order may come in another order: look among those read.
    for (int i = 0; i < m_modelo->rowCount(); ++i)
        if (confere(i))
            return vai(i);
    return false;
}

// ---------------------------------------------------------------- right-click menus

void FrmLocalizar::MontaMenus()
{
    // Makes one menu from its table. acao is captured by value, so each entry keeps its own
    // number; a reference would point at a loop variable long gone when the click comes.
    const auto monta = [this](const QString& nome, const QString& titulo, const ItemMenuLocalizar* itens, size_t n) {
        auto* m = new QMenu(titulo, this);
        m->setObjectName(nome);
        for (size_t i = 0; i < n; ++i) {
            const int acao = itens[i].acao;
            connect(m->addAction(QString::fromUtf8(itens[i].texto)), &QAction::triggered, this,
                    [this, acao] { FiltraColuna(acao); });
        }
        return m;
    };
    m_mnuNumerico = monta(QStringLiteral("mnuNumerico"), QStringLiteral("Numérico"), kMenuNumerico,
                          std::size(kMenuNumerico));
    m_mnuTexto = monta(QStringLiteral("mnuTexto"), QStringLiteral("Texto"), kMenuTexto, std::size(kMenuTexto));
    m_mnuData = monta(QStringLiteral("mnuData"), QStringLiteral("Data"), kMenuData, std::size(kMenuData));
    // Hangs from the date menu, so only date columns offer it. Quarter 2 sends 102 and March 203,
    // which FiltraColuna takes apart in its default case.
    QMenu* periodo = m_mnuData->addMenu(QStringLiteral("Todas as Datas do Período"));
    periodo->setObjectName(QStringLiteral("mnuDataPeriodo"));
    for (int t = 1; t <= 4; ++t)
        connect(periodo->addAction(QStringLiteral("Trimestre %1").arg(t)), &QAction::triggered, this,
                [this, t] { FiltraColuna(AcaoMenu::kTrimestre + t); });
    periodo->addSeparator();
    for (int m = 1; m <= 12; ++m)
        connect(periodo->addAction(QString::fromUtf8(kMesesMenu[m - 1])), &QAction::triggered, this,
                [this, m] { FiltraColuna(AcaoMenu::kMes + m); });
}

// Picks the menu by the column's type; a type that is no date, text or number gets none. popup
// returns before an item is chosen, so the column waits in m_colunaMenu for FiltraColuna.
void FrmLocalizar::AbreMenu(const QPoint& posicao)
{
    if (!m_modelo || m_modelo->columnCount() == 0)
        return;
    const QModelIndex i = m_grade->indexAt(posicao);
    // Below the last row there is no index, but x still tells the column. So a filter that left
    // the list empty can be changed or taken away from the same menu.
    const int coluna = i.isValid() ? i.column() : m_grade->columnAt(posicao.x());
    if (coluna < 0 || coluna >= m_modelo->columnCount())
        return;
    if (i.isValid())
        m_grade->setCurrentIndex(i);
    const int tipo = m_modelo->Campos().at(coluna).Type;
    QMenu* menu = ModeloPaginado::TipoData(tipo) ? m_mnuData
        : ModeloPaginado::TipoTexto(tipo)        ? m_mnuTexto
        : ModeloPaginado::TipoNumero(tipo)       ? m_mnuNumerico
                                                 : nullptr;
    if (!menu)
        return;
    m_colunaMenu = coluna;
    menu->popup(m_grade->viewport()->mapToGlobal(posicao));
}

// Turns a menu action into one FiltroColuna, SQL text plus its values, for the column in
// m_colunaMenu. The map is keyed by column: a new choice replaces that column's last one, while
// the other columns keep theirs, and Carrega applies them together.
void FrmLocalizar::FiltraColuna(int acao)
{
    if (!m_modelo || m_colunaMenu < 0 || m_colunaMenu >= m_modelo->columnCount() || !m_banco)
        return;
    const int coluna = m_colunaMenu;
    const QString col = SqlLookup::ColunaDerivada(m_modelo->Campos().at(coluna).Name);
    const bool pg = m_banco->TipoBanco != kBancoArquivo;
    const bool numero = acao >= AcaoMenu::NumIgual && acao <= AcaoMenu::NumEntre;
    const bool texto = acao >= AcaoMenu::TxtIgual && acao <= AcaoMenu::TxtNaoTermina;
    const bool intervalo = acao == AcaoMenu::NumEntre || acao == AcaoMenu::DtEntre;
    FiltroColuna f;

    // The items with "..." ask for their value; cancelling the box takes the column's condition
    // away.
    QString v1, v2;
    if (numero || texto || (acao >= AcaoMenu::DtIgual && acao <= AcaoMenu::DtEntre)) {
        FrmLocalizarFiltro caixa(m_ctx, this);
        // The first argument tells whether two values are wanted; the second is the kind: 0
        // number, 1 text, 2 date.
        caixa.Abre(intervalo, numero ? 0 : texto ? 1 : 2);
        caixa.exec();
        v1 = caixa.strResult1;
        v2 = caixa.strResult2;
        if (v1.isEmpty()) {
            m_filtrosColuna.remove(coluna);
            Carrega();
            return;
        }
    }
    // With the end left out, a time on the last day still falls inside: "Hoje" runs from 00:00
    // today to just before 00:00 tomorrow.
    const auto faixa = [&](const QDate& de, const QDate& ate) { // de <= col < ate
        f.condicao = QStringLiteral("(%1 >= ? AND %1 < ?)").arg(col);
        f.valores << DiaInicioLocalizar(de) << DiaInicioLocalizar(ate);
    };
    // Goes after faixa, because it wraps the condition already in f. The parentheses faixa writes
    // make NOT cover both bounds.
    const auto fora = [&] { // the rows outside the range, those without a value too
        f.condicao = QStringLiteral("(%1 IS NULL OR NOT %2)").arg(col, f.condicao);
    };
    const QDate hoje = HojeDoRelogioLocalizar(m_ctx);
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday) and % 7 turns Sunday into 0: a Wednesday goes
    // back 3 days, a Sunday none.
    const QDate semana = hoje.addDays(-(hoje.dayOfWeek() % 7)); // weeks begin on Sunday
    // Day 1 keeps addMonths exact; from the 31st it would stop at a shorter month's last day.
    const QDate mes(hoje.year(), hoje.month(), 1);
    // The whole division falls to the quarter's first month: August gives (8 - 1) / 3 * 3 + 1 = 7,
    // July.
    const QDate trimestre(hoje.year(), (hoje.month() - 1) / 3 * 3 + 1, 1);
    const QDate ano(hoje.year(), 1, 1);
    const QString t = pg ? QStringLiteral("CAST(%1 AS citext)").arg(col) : col;
    const QString como = t + QStringLiteral(" LIKE ? ESCAPE '\\'");
    // In SQL a NULL makes both LIKE and its NOT unknown, so without the IS NULL test rows with no
    // value would be missing from "Não Contém".
    const QString naoComo = QStringLiteral("(%1 IS NULL OR NOT %2 LIKE ? ESCAPE '\\')").arg(col, t);

    // the values as the filter dialog checked them (FrmLocalizarFiltro): numbers and dates as the
    // boxes read them
    const auto NumeroFiltro = [](const QString& v) { return TextoDigitado::Numero(v).value_or(0); };
    const auto DataFiltro = [this](const QString& v) { return TextoDigitado::Data(m_ctx, v).value_or(QDate()); };
    switch (acao) {
    case AcaoMenu::NumIgual: f.condicao = col + QStringLiteral(" = ?"), f.valores << NumeroFiltro(v1); break;
    case AcaoMenu::NumDiferente:
        f.condicao = QStringLiteral("(%1 IS NULL OR %1 <> ?)").arg(col), f.valores << NumeroFiltro(v1);
        break;
    case AcaoMenu::NumMenor: f.condicao = col + QStringLiteral(" < ?"), f.valores << NumeroFiltro(v1); break;
    case AcaoMenu::NumMaior: f.condicao = col + QStringLiteral(" > ?"), f.valores << NumeroFiltro(v1); break;
    case AcaoMenu::NumEntre: {
        const double a = NumeroFiltro(v1), b = NumeroFiltro(v2);
        f.condicao = QStringLiteral("%1 BETWEEN ? AND ?").arg(col);
        // BETWEEN finds nothing when its first bound is the larger, so 20 and 10 are bound as 10
        // and 20.
        f.valores << std::min(a, b) << std::max(a, b);
        break;
    }
    case AcaoMenu::TxtIgual: f.condicao = t + QStringLiteral(" = ?"), f.valores << v1; break;
    case AcaoMenu::TxtDiferente:
        f.condicao = QStringLiteral("(%1 IS NULL OR %2 <> ?)").arg(col, t), f.valores << v1;
        break;
    case AcaoMenu::TxtComeca:
        f.condicao = ComecaComLocalizar(col, pg, true), f.valores << QString(LiteralLikeLocalizar(v1) + QLatin1Char('%'));
        break;
    case AcaoMenu::TxtNaoComeca:
        f.condicao = naoComo, f.valores << QString(LiteralLikeLocalizar(v1) + QLatin1Char('%'));
        break;
    case AcaoMenu::TxtContem:
        f.condicao = como, f.valores << QString(QLatin1Char('%') + LiteralLikeLocalizar(v1) + QLatin1Char('%'));
        break;
    case AcaoMenu::TxtNaoContem:
        f.condicao = naoComo, f.valores << QString(QLatin1Char('%') + LiteralLikeLocalizar(v1) + QLatin1Char('%'));
        break;
    case AcaoMenu::TxtTermina:
        f.condicao = como, f.valores << QString(QLatin1Char('%') + LiteralLikeLocalizar(v1));
        break;
    case AcaoMenu::TxtNaoTermina:
        f.condicao = naoComo, f.valores << QString(QLatin1Char('%') + LiteralLikeLocalizar(v1));
        break;
    case AcaoMenu::DtIgual: {
        const QDate d = DataFiltro(v1);
        // One date is a range of one day, since "=" would miss values that carry a time of day.
        faixa(d, d.addDays(1));
        break;
    }
    case AcaoMenu::DtDiferente: {
        const QDate d = DataFiltro(v1);
        faixa(d, d.addDays(1));
        fora();
        break;
    }
    case AcaoMenu::DtAntes:
        f.condicao = col + QStringLiteral(" < ?"), f.valores << DiaInicioLocalizar(DataFiltro(v1));
        break;
    case AcaoMenu::DtApos:
        // Starts at the next midnight, so "Após" the 10th leaves out the whole of the 10th.
        f.condicao = col + QStringLiteral(" >= ?"),
        f.valores << DiaInicioLocalizar(DataFiltro(v1).addDays(1));
        break;
    case AcaoMenu::DtEntre: {
        QDate a = DataFiltro(v1), b = DataFiltro(v2);
        if (b < a)
            std::swap(a, b);
        // The extra day brings the second date in: the 1st to the 5th becomes >= the 1st and < the
        // 6th.
        faixa(a, b.addDays(1));
        break;
    }
    case AcaoMenu::Amanha: faixa(hoje.addDays(1), hoje.addDays(2)); break;
    case AcaoMenu::Hoje: faixa(hoje, hoje.addDays(1)); break;
    case AcaoMenu::Ontem: faixa(hoje.addDays(-1), hoje); break;
    case AcaoMenu::ProximaSemana: faixa(semana.addDays(7), semana.addDays(14)); break;
    case AcaoMenu::EstaSemana: faixa(semana, semana.addDays(7)); break;
    case AcaoMenu::UltimaSemana: faixa(semana.addDays(-7), semana); break;
    case AcaoMenu::ProximoMes: faixa(mes.addMonths(1), mes.addMonths(2)); break;
    case AcaoMenu::EsteMes: faixa(mes, mes.addMonths(1)); break;
    case AcaoMenu::MesPassado: faixa(mes.addMonths(-1), mes); break;
    case AcaoMenu::ProximoTrimestre: faixa(trimestre.addMonths(3), trimestre.addMonths(6)); break;
    case AcaoMenu::EsteTrimestre: faixa(trimestre, trimestre.addMonths(3)); break;
    case AcaoMenu::UltimoTrimestre: faixa(trimestre.addMonths(-3), trimestre); break;
    case AcaoMenu::ProximoAno: faixa(ano.addYears(1), ano.addYears(2)); break;
    case AcaoMenu::EsteAno: faixa(ano, ano.addYears(1)); break;
    // Ends with today, while EsteAno runs to the end of December.
    case AcaoMenu::DesdeInicioAno: faixa(ano, hoje.addDays(1)); break;
    case AcaoMenu::UltimoAno: faixa(ano.addYears(-1), ano); break;
    // Today is in neither of these two: Passado ends before it and Futuro begins tomorrow.
    case AcaoMenu::Passado: f.condicao = col + QStringLiteral(" < ?"), f.valores << DiaInicioLocalizar(hoje); break;
    case AcaoMenu::Futuro:
        f.condicao = col + QStringLiteral(" >= ?"), f.valores << DiaInicioLocalizar(hoje.addDays(1));
        break;
    default: {
        // Any year: the quarter or the month of the date.
        const bool porTrimestre = acao > AcaoMenu::kTrimestre && acao <= AcaoMenu::kTrimestre + 4;
        const int n = porTrimestre ? acao - AcaoMenu::kTrimestre : acao - AcaoMenu::kMes;
        // An action without a case returns before the insert, so the column keeps the filter it
        // had.
        if (!porTrimestre && (n < 1 || n > 12))
            return;
        const QString mesDe = pg ? QStringLiteral("EXTRACT(MONTH FROM %1)").arg(col)
                                 : QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(col);
        // In the file database the quarter comes from the month: August is (8 + 2) / 3 = 3 and
        // December 14 / 3 = 4. The CAST in mesDe turns strftime's text "08" into the number 8,
        // which the month's "= ?" needs to match a bound number.
        f.condicao = porTrimestre ? (pg ? QStringLiteral("EXTRACT(QUARTER FROM %1) = ?").arg(col)
                                        : QStringLiteral("(%1 + 2) / 3 = ?").arg(mesDe))
                                  : mesDe + QStringLiteral(" = ?");
        f.valores << n;
        break;
    }
    }
    m_filtrosColuna.insert(coluna, f);
    Carrega();
}

// Text and values leave each filter in the same turn, so they agree in whatever order the map is
// walked. A null pointer asks for the text alone. The pieces are joined with a bare AND, so a
// condition with an OR has to bring its own parentheses, as those of FiltraColuna do.
QString FrmLocalizar::CondicaoColunas(QVariantList* valores) const
{
    QStringList partes;
    for (const FiltroColuna& f : m_filtrosColuna) {
        partes << f.condicao;
        if (valores)
            *valores += f.valores;
    }
    return partes.join(QStringLiteral(" AND "));
}

// Leaves the outcome in the members and accepts: the code, the condition, the limit box and, in
// CampoPadrao, the name of the field chosen in the combo. With no rows it beeps and the dialog
// stays open.
void FrmLocalizar::Escolhe()
{
    if (!m_modelo || m_modelo->rowCount() == 0) {
        QApplication::beep();
        return;
    }
    CondicaoSelecionada = m_dbCondicao->currentIndex();
    Limite = m_chkLimite->isChecked();
    const int c = m_modelo->IndiceCampo(
        m_campoCodigo.contains(QLatin1Char('.')) ? m_campoCodigo.section(QLatin1Char('.'), -1) : m_campoCodigo);
    Codigo.clear();
    if (MultiSelecao()) {
        // A ";" follows each code, the last too: 12 and 15 give "12;15;". With no row selected
        // Codigo stays empty and the dialog is accepted all the same.
        for (const QModelIndex& i : m_grade->selectionModel()->selectedRows())
            Codigo += TextoValorLookup(m_modelo->Valor(i.row(), c)) + QLatin1Char(';');
    } else {
        // Without a current row the first is taken, which exists since rowCount was tested above.
        const int linha = m_grade->currentIndex().isValid() ? m_grade->currentIndex().row() : 0;
        Codigo = TextoValorLookup(m_modelo->Valor(linha, c));
    }
    const int pos = m_dbCampo->currentData().toInt();
    CampoPadrao = pos > 0 && pos <= m_campos.size() ? m_campos.at(pos - 1).Name : QString();
    accept();
}

// Hands the editor the grid as it stands, dragged widths included. Titles and widths go as
// "field=value" lines joined by CR LF, the widths turned from pixels into twips.
void FrmLocalizar::Customiza()
{
    QStringList rotulos, larguras;
    for (int i = 0; i < m_modelo->columnCount(); ++i) {
        const QString nome = m_modelo->Campos().at(i).Name;
        rotulos << nome + QLatin1Char('=') + m_modelo->headerData(i, Qt::Horizontal).toString();
        larguras << nome + QLatin1Char('=') + QString::number(m_grade->columnWidth(i) * kTwipsPorPixel);
    }
    QWidget* form = m_ctrl ? FormDoControle(m_ctrl) : nullptr;
    FrmLocalizarSQL f(m_ctx, this);
    f.Abre(form ? form->objectName() : QString(), m_ctrl ? m_ctrl->objectName() : QString(), m_tabela,
           rotulos.join(QStringLiteral("\r\n")), larguras.join(QStringLiteral("\r\n")), m_campoCodigo, m_campoDescricao,
           m_campoPadrao);
    f.exec();
}

// Gives some keys another meaning in the grid and the keyword box. Returning true uses the event
// up; the others go on to QDialog.
bool FrmLocalizar::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == m_grade) {
        if (ev->type() == QEvent::FocusIn) {
            // In the grid Enter means "choose this row", so the hidden Tab button stops being the
            // default until the focus leaves.
            m_cmdTab->setDefault(false);
        } else if (ev->type() == QEvent::FocusOut) {
            m_cmdTab->setDefault(true);
        } else if (ev->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(ev);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                Escolhe();
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                // Let through, Escape would reach QDialog and close the window; here it goes back
                // to the keyword.
                m_text->setFocus();
                return true;
            }
        }
    } else if (obj == m_text && ev->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(ev);
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && m_modelo && m_modelo->rowCount() > 0) {
            // Only the focus moves: the key is used up, so the grid's current row stays until the
            // next press.
            m_grade->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(obj, ev);
}

// Relies on Abre having run before, since it set Foco and the automatic sizing.
void FrmLocalizar::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    // resizeColumnToContents looks at the rows in view, so the columns are measured again now that
    // the dialog is shown.
    if (m_colunasAutoSize && m_modelo)
        LayoutColunas();
    // 0 starts in the grid, another value in the keyword box. There end(false) puts the cursor
    // after the text with nothing selected, so typing adds to the keyword instead of replacing it.
    if (Foco == 0) {
        m_grade->setFocus();
    } else {
        m_text->setFocus();
        m_text->end(false);
    }
}
