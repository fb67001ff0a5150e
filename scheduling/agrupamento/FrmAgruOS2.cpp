/*
 * Shows two paged grids, a filtered listing of sequences and the members of one group, and lets
 * the planner move sequences between them by writing cadseq.AutoAgru, which holds the key of the
 * group's main sequence. The constructor builds the widgets and ends in Form_Load, which applies
 * rights and stored filters; the grids are filled later, on request. Both grids use the same
 * select list, joins and order, so one set of column numbers serves both. TextA holds the current
 * group key, and the group query reads it from there. The add and remove handlers check first,
 * write in one transaction, then read both grids again.
 */
#include "scheduling/agrupamento/FrmAgruOS2.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloAjuda.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/grade/RodapeGrade.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/SituacaoOS.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The select list and joins both grids share.
QString Selecao()
{
    // The column order here is a contract with kRotulos, kColunaPrograma and kColunaTempo. The
    // aliases Programa and TempoTotal are also read by name in the aggregate of AtualizaListagem,
    // so renaming one means changing it there too. TempoTotal is worked out per row: a Quant of 4
    // and a Tempo of 2.5 give 10.
    return QStringLiteral("Select cados.Ordem as Pedido, cados.NrServ as OS, ")
        + SituacaoOS::CaseSql(QStringLiteral("CadOS.Situacao"))
        + QStringLiteral(" as Situacao, cadpos.Hierarquia as Posicao, cadseq.Sequencia, "
                         "cadseq.Auto as Programa, cadseq.Posto, cadposto.Descricao, cadpos.Quant, "
                         "(cadpos.Quant * cadseq.Tempo) as TempoTotal, CadSeq.AutoAgru as Agrupamento ");
}
// These are all inner joins, so a sequence drops out of both grids when its work centre, machine
// group or client has no matching row. No column of cadcli is selected; that join acts purely as
// such a filter.
const char* const kJuncoes =
    "From CadOS inner join CadPos on CadOS.NrServ = CadPos.NrServ inner join CadSeq on CadPos.Auto = "
    "CadSeq.Posicao inner join CadPosto on CadSeq.Posto = CadPosto.Codigo inner join CadGruMaq on cadposto.tipo = "
    "CadGruMaq.Codigo inner join cadcli on cados.Cliente = cadcli.CODICLI ";
// It starts with "and", so a condition must stand before it; Condicoes supplies at least the one
// on the order's situation. The listing applies it but the group grid does not, so a group can
// show members that the listing leaves out.
const char* const kFixos = " and cadgrumaq.tipo not in (2,3) and cadposto.tipoapon = 1";
// The old server sorted the ungrouped (null) rows first and texts without regard to case; each
// text key is folded once per row (citext would fold it at every comparison), and the sequence
// key makes the order total, so pages never overlap.
const char* const kOrdem = "cadseq.autoagru NULLS FIRST, lower(cadposto.descricao::text), lower(cados.ordem::text), "
                           "cados.nrserv, lower(cadpos.hierarquia::text), cadseq.sequencia, cadseq.auto";
// One heading per selected column, in the order of Selecao; a column added there needs its heading
// at the same place here.
const char* const kRotulos[] = {"Pedido", "OS",        "Situacao", "Posicao",    "Sequencia",  "Programa",
                                "Posto",  "Descricao", "Quant",    "TempoTotal", "Agrupamento"};
// Positions count from zero in the select list: Pedido is 0, Programa is 5 and TempoTotal is 9.
// Inserting a column before either one shifts its number, and a wrong kColunaPrograma would make
// the buttons update other rows.
constexpr int kColunaTempo = 9;
constexpr int kColunaPrograma = 5;

QString Texto(const char* t)
{
    // The literals hold UTF-8 text, so they are decoded as such rather than as Latin-1.
    return QString::fromUtf8(t);
}

} // namespace

// Widgets, models and footers get a Qt parent and are destroyed with the screen. The models are
// built on the connection behind m_ctx.DBPrincipal, which must therefore be set before the screen
// is created.
FrmAgruOS2::FrmAgruOS2(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    // The object name is also the section under which the filters are stored, so it has to be set
    // before Form_Load reads them, and changing it would lose the saved values.
    setObjectName(QStringLiteral("FrmAgruOS2"));
    setWindowTitle(QStringLiteral("Agrupar Sequencias"));

    FmLista = new QGroupBox(QStringLiteral("Listagem"), this);
    FmLista->setObjectName(QStringLiteral("FmLista"));
    auto* filtros = new QGridLayout;
    // Each label takes the given column and its field the next one, so calls use columns 0, 2, 4
    // and 6. The buddy link is what lets a label mnemonic move the focus to the field.
    auto rotulo = [&](const QString& texto, QWidget* buddy, int linha, int coluna) {
        auto* l = new QLabel(texto, FmLista);
        l->setBuddy(buddy);
        filtros->addWidget(l, linha, coluna);
        filtros->addWidget(buddy, linha, coluna + 1);
    };
    for (int i = 0; i < 3; ++i) {
        Text[i] = new QLineEdit(FmLista);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
    }
    CbSit = new QComboBox(FmLista);
    CbSit->setObjectName(QStringLiteral("CbSit"));
    // Condicoes goes by the index and not the text: 0 is in programming, 1 in production and 2
    // both. The index is also what gets saved, so reordering the entries would change the meaning
    // of stored filters.
    CbSit->addItems(SituacaoOS::Textos({SituacaoOS::EmProgramacao, SituacaoOS::EmProducao}));
    CbSit->addItem(QStringLiteral("Programação e Produção"));
    CtrlPosto = new CtrlText(m_ctx, FmLista, QStringLiteral("CtrlPosto"));
    CtrlEmp = new CtrlText(m_ctx, FmLista, QStringLiteral("CtrlEmp"));
    CbTipo = new QComboBox(FmLista);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    // Indexes 1 and 2 match the values of m_tipoFixo, which Form_Load passes straight to
    // setCurrentIndex.
    CbTipo->addItems({QStringLiteral("Todas"), QStringLiteral("Normal"), QStringLiteral("RNC")});
    CbAgrupado = new QComboBox(FmLista);
    CbAgrupado->setObjectName(QStringLiteral("CbAgrupado"));
    // Index 0, the default, lists sequences without a group, 1 those with one, and 2 adds no
    // condition.
    CbAgrupado->addItems({QStringLiteral("Não"), QStringLiteral("Sim"), QStringLiteral("Ambos")});
    ChkSomentePai = new QCheckBox(QStringLiteral("Somente Posição Principal"), FmLista);
    ChkSomentePai->setObjectName(QStringLiteral("ChkSomentePai"));
    CmdVisualizar = new QPushButton(QStringLiteral("Visualizar"), FmLista);
    CmdVisualizar->setObjectName(QStringLiteral("CmdVisualizar"));
    rotulo(QStringLiteral("Pedido:"), Text[0], 0, 0);
    filtros->addWidget(new QLabel(QStringLiteral("O.S.:"), FmLista), 0, 2);
    filtros->addWidget(Text[1], 0, 3);
    rotulo(QStringLiteral("Data:"), Text[2], 0, 4);
    rotulo(QStringLiteral("Situação da O.S.:"), CbSit, 0, 6);
    rotulo(QStringLiteral("Posto:"), CtrlPosto, 1, 0);
    filtros->addWidget(CtrlPosto, 1, 1, 1, 3);
    rotulo(QStringLiteral("Empresa:"), CtrlEmp, 1, 4);
    filtros->addWidget(CtrlEmp, 1, 5, 1, 3);
    rotulo(QStringLiteral("Tipo O.S.:"), CbTipo, 2, 0);
    rotulo(QStringLiteral("Agrupado:"), CbAgrupado, 2, 2);
    filtros->addWidget(ChkSomentePai, 2, 4, 1, 2);
    filtros->addWidget(CmdVisualizar, 2, 7);
    filtros->setColumnStretch(1, 1);
    filtros->setColumnStretch(5, 1);

    auto grade = [this](QWidget* dono, const QString& nome) {
        auto* g = new QTableView(dono);
        g->setObjectName(nome);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::ExtendedSelection);
        g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
        // The grid has the focus while the planner works in it and would handle F2 itself as the
        // edit key, so the screen looks at its keys first in eventFilter.
        g->installEventFilter(this);
        return g;
    };
    DbGridLista = grade(FmLista, QStringLiteral("DbGridLista"));
    m_lista = new ModeloPaginado(*m_ctx.DBPrincipal, this);
    DbGridLista->setModel(m_lista);
    RodapeLista = new RodapeGrade(DbGridLista, 1, FmLista);
    RodapeLista->setObjectName(QStringLiteral("RodapeLista"));
    LblLista = new QLabel(FmLista);
    LblLista->setObjectName(QStringLiteral("LblLista"));
    auto* lista = new QVBoxLayout(FmLista);
    lista->addLayout(filtros);
    lista->addWidget(LblLista);
    lista->addWidget(DbGridLista, 1);
    lista->addWidget(RodapeLista);

    FmAgrupamento = new QGroupBox(QStringLiteral("Agrupamento"), this);
    FmAgrupamento->setObjectName(QStringLiteral("FmAgrupamento"));
    TextA = new QLineEdit(FmAgrupamento);
    TextA->setObjectName(QStringLiteral("TextA_0"));
    CmdVisA = new QPushButton(QStringLiteral("Visualizar"), FmAgrupamento);
    CmdVisA->setObjectName(QStringLiteral("CmdVisA"));
    auto botao = [this](const QString& texto, const QString& nome) {
        auto* b = new QPushButton(texto, FmAgrupamento);
        b->setObjectName(nome);
        return b;
    };
    CmdAdd = botao(QStringLiteral("Adicionar Itens Ao Agrupamento"), QStringLiteral("CmdAdd"));
    CmdDel = botao(QStringLiteral("Remove itens do agrupamento"), QStringLiteral("CmdDel"));
    CmdLimpar = botao(QStringLiteral("Limpar"), QStringLiteral("CmdLimpar"));
    CmdAgruparTodos = botao(QStringLiteral("Agrupar Todos"), QStringLiteral("CmdAgruparTodos"));
    CmdDesagrupaTodos = botao(QStringLiteral("Desagrupar Todos"), QStringLiteral("CmdDesagrupaTodos"));
    DbGridA = grade(FmAgrupamento, QStringLiteral("DbGridA"));
    m_grupo = new ModeloPaginado(*m_ctx.DBPrincipal, this);
    DbGridA->setModel(m_grupo);
    RodapeA = new RodapeGrade(DbGridA, 1, FmAgrupamento);
    RodapeA->setObjectName(QStringLiteral("RodapeA"));
    LblA = new QLabel(FmAgrupamento);
    LblA->setObjectName(QStringLiteral("LblA"));
    auto* cabeca = new QHBoxLayout;
    auto* rotuloA = new QLabel(QStringLiteral("Agrupamento:"), FmAgrupamento);
    rotuloA->setBuddy(TextA);
    cabeca->addWidget(rotuloA);
    cabeca->addWidget(TextA);
    cabeca->addWidget(CmdVisA);
    cabeca->addStretch(1);
    for (QPushButton* b : {CmdAdd, CmdDel, CmdLimpar, CmdAgruparTodos, CmdDesagrupaTodos})
        cabeca->addWidget(b);
    auto* agrupamento = new QVBoxLayout(FmAgrupamento);
    agrupamento->addLayout(cabeca);
    agrupamento->addWidget(LblA);
    agrupamento->addWidget(DbGridA, 1);
    agrupamento->addWidget(RodapeA);

    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(FmLista, 3);
    tudo->addWidget(FmAgrupamento, 2);
    // The converted size is capped at 1000 by 680, each side on its own, so a high screen
    // resolution can't make the window open larger than that.
    resize(QSize(PixelsDeTwips(10995), PixelsDeTwips(8130)).boundedTo(QSize(1000, 680)));

    // The filters are saved after the query. AtualizaListagem catches its own exceptions, so a
    // failed listing still leaves the filters stored for the next opening.
    connect(CmdVisualizar, &QPushButton::clicked, this, [this] {
        AtualizaListagem();
        GravaConfiguracao();
    });
    // What is saved here are the listing's filters; the group number in TextA is not among the
    // stored values.
    connect(CmdVisA, &QPushButton::clicked, this, [this] {
        AtualizaAgrupamento();
        GravaConfiguracao();
    });
    connect(CmdAdd, &QPushButton::clicked, this, &FrmAgruOS2::CmdAdd_Click);
    connect(CmdDel, &QPushButton::clicked, this, &FrmAgruOS2::CmdDel_Click);
    connect(CmdLimpar, &QPushButton::clicked, this, &FrmAgruOS2::CmdLimpar_Click);
    connect(CmdAgruparTodos, &QPushButton::clicked, this, [this] { TodosDaListagem(true); });
    connect(CmdDesagrupaTodos, &QPushButton::clicked, this, [this] { TodosDaListagem(false); });
    // Enter goes through the button and not straight to AtualizaAgrupamento, so it takes the same
    // path as a click, saving included.
    connect(TextA, &QLineEdit::returnPressed, CmdVisA, &QPushButton::click);

    // This comes last because it fills combos, lookups and buttons that must already exist.
    Form_Load();
}

// The order matters: the company restriction comes before the work centre list it narrows, that
// list is opened before CarregaConfiguracao puts a stored code in it, and the fixed order type is
// set at the end. An error at any step is reported and skips the steps after it.
void FrmAgruOS2::Form_Load()
{
    try {
        const ClsAcesso acesso(&m_ctx);
        // A nonzero m_empresa ties the screen to one company: it limits the work centres offered
        // and is passed to the company lookup together with a flag saying the restriction is on.
        if (acesso.Permissao(QStringLiteral("mnuRelProj")).SomenteEmpresa != 0)
            m_empresa = acesso.getEmpresa();
        QString sql = QStringLiteral("select codigo,descricao from cadposto where cadposto.tipoapon=1 ");
        if (m_empresa != 0)
            sql += QStringLiteral(" and cadposto.empresa=") + m_ctx.DBPrincipal->LiteralInteiro(m_empresa);
        sql += QStringLiteral(" order by descricao");
        CtrlPosto->Abre(sql, m_ctx.DBPrincipal, QStringLiteral("codigo"), QStringLiteral("descricao"),
                        QStringLiteral("descricao"));
        ModuloCtrlText::AbreCtrlEmpresa(*CtrlEmp, m_empresa, m_empresa != 0);
        CtrlEmp->TabelaFiltro = QStringLiteral("cados");
        CtrlEmp->CampoFiltro = QStringLiteral("empresa");
        CarregaConfiguracao();

        // Adding to a group updates an existing cadseq row, so the button needs the right to
        // update as well as the right to add; removing likewise needs update and delete. With
        // NaoLib at 0 these details are not looked at and the buttons stay enabled.
        const ClsAcessoOpc agru = acesso.Permissao(QStringLiteral("mnuAgruSeq"));
        if (agru.NaoLib != 0) {
            CmdAdd->setEnabled(agru.NaoAdd == 0 && agru.NaoUpd == 0);
            CmdDel->setEnabled(agru.NaoDel == 0 && agru.NaoUpd == 0);
            CmdAgruparTodos->setEnabled(CmdAdd->isEnabled());
        }
        // The first right found wins, so a user with both ends up with type 1. Type 1 limits the
        // screen to orders with rnc=0 and type 2 to those with rnc=1.
        if (acesso.Permissao(QStringLiteral("BloqAltOSRNC")).NaoLib != 0)
            m_tipoFixo = 1;
        else if (acesso.Permissao(QStringLiteral("BloqAltOSNormal")).NaoLib != 0)
            m_tipoFixo = 2;
        if (m_tipoFixo != 0) {
            // The listing gets the restriction through this combo, which Condicoes reads by index;
            // disabling it keeps the user from changing the choice. The group grid gets the same
            // restriction from CondicaoTipoFixo.
            CbTipo->setCurrentIndex(m_tipoFixo);
            CbTipo->setEnabled(false);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS2.Form_Load"), m_ctx.DBPrincipal);
    }
}

// Puts back what GravaConfiguracao stored, under the same keys. The order type and the company are
// not stored, since rights may fix them in Form_Load.
void FrmAgruOS2::CarregaConfiguracao()
{
    const QString app = m_ctx.TituloPrograma, secao = objectName();
    auto le = [&](const char* chave, const QVariant& padrao) {
        return ConfiguracaoUsuario::Le(app, secao, QLatin1String(chave), padrao);
    };
    Text[0]->setText(le("Pedido", QString()).toString());
    Text[1]->setText(le("OS", QString()).toString());
    Text[2]->setText(le("Data", QString()).toString());
    const int sit = le("Situacao", 0).toInt();
    // A stored index may not fit the combo. With three entries, 0 to 2 are accepted, while -1 or 3
    // falls back to 0.
    CbSit->setCurrentIndex(sit >= 0 && sit < CbSit->count() ? sit : 0);
    const int agrupado = le("Agrupado", 0).toInt();
    CbAgrupado->setCurrentIndex(agrupado >= 0 && agrupado < CbAgrupado->count() ? agrupado : 0);
    ChkSomentePai->setChecked(le("SomentePai", 0).toInt() != 0);
    const QString posto = le("Posto", QString()).toString();
    if (!posto.isEmpty())
        CtrlPosto->setCodigo(posto);
}

// Each key must be spelled as in CarregaConfiguracao; a key changed on one side alone silently
// brings back the default.
void FrmAgruOS2::GravaConfiguracao()
{
    const QString app = m_ctx.TituloPrograma, secao = objectName();
    auto grava = [&](const char* chave, const QVariant& valor) {
        ConfiguracaoUsuario::Grava(app, secao, QLatin1String(chave), valor);
    };
    grava("Pedido", Text[0]->text());
    grava("OS", Text[1]->text());
    grava("Data", Text[2]->text());
    grava("Situacao", CbSit->currentIndex());
    grava("Posto", CtrlPosto->Codigo());
    grava("Agrupado", CbAgrupado->currentIndex());
    grava("SomentePai", ChkSomentePai->isChecked() ? 1 : 0);
}

// Builds the listing's conditions and appends their values to valores. Placeholders are bound by
// position, so each condition must add its values at the moment its text is added. With both
// situations, "Não" for grouped and a work centre chosen, the text is "cados.situacao in(?,?) AND
// CadSeq.AutoAgru is null AND cadposto.codigo = ?" with three values in that order.
QString FrmAgruOS2::Condicoes(QVariantList& valores) const
{
    QStringList c;
    switch (CbSit->currentIndex()) {
    case 1:
        c << QStringLiteral("cados.situacao = ?");
        valores << SituacaoOS::EmProducao;
        break;
    case 2:
        c << QStringLiteral("cados.situacao in(?,?)");
        valores << SituacaoOS::EmProgramacao << SituacaoOS::EmProducao;
        break;
    // This also covers index 0 and an empty combo (-1), so the result is never empty and the
    // "where" in ConsultaListagem always has something after it.
    default:
        c << QStringLiteral("cados.situacao = ?");
        valores << SituacaoOS::EmProgramacao;
        break;
    }
    if (CbTipo->currentIndex() == 1)
        c << QStringLiteral("cados.rnc=0");
    else if (CbTipo->currentIndex() == 2)
        c << QStringLiteral("cados.rnc=1");
    if (CbAgrupado->currentIndex() == 0)
        c << QStringLiteral("CadSeq.AutoAgru is null");
    else if (CbAgrupado->currentIndex() == 1)
        c << QStringLiteral("CadSeq.AutoAgru is not null");
    DBFunc* db = m_ctx.DBPrincipal;
    // Empty fragments are dropped, as joining one would leave two ANDs side by side and break the
    // statement.
    auto filtro = [&](const QString& f) {
        if (!f.isEmpty())
            c << f;
    };
    // The text, number and date builders are handed valores so that they can append their own
    // values; the order of these three blocks therefore has to agree with the order of their
    // fragments in c.
    if (!Text[0]->text().trimmed().isEmpty())
        filtro(ModuloTextBox::MontaFiltroTexto(m_ctx, QStringLiteral("cados.ordem"), Text[0]->text().trimmed(), false,
                                               false, false, db, &valores));
    if (!Text[1]->text().trimmed().isEmpty())
        filtro(ModuloTextBox::MontaFiltroNumero(QStringLiteral("Cados.nrserv"), Text[1]->text().trimmed(), false,
                                                &valores));
    if (!Text[2]->text().trimmed().isEmpty())
        filtro(ModuloTextBox::MontaFiltroData(m_ctx, QStringLiteral("Cados.data"), Text[2]->text().trimmed(), false, db,
                                              &valores));
    QString empresa;
    CtrlEmp->AddFiltro(empresa);
    filtro(empresa);
    if (!CtrlPosto->Codigo().isEmpty()) {
        c << QStringLiteral("cadposto.codigo = ?");
        valores << CtrlPosto->Codigo();
    }
    if (ChkSomentePai->isChecked())
        c << QStringLiteral("cadpos.pai=0");
    return c.join(QStringLiteral(" AND "));
}

// Returns a fragment to be put after an existing condition, or an empty string when no type is
// fixed.
QString FrmAgruOS2::CondicaoTipoFixo() const
{
    if (m_tipoFixo == 1)
        return QStringLiteral(" and cados.rnc=0");
    if (m_tipoFixo == 2)
        return QStringLiteral(" and cados.rnc=1");
    return QString();
}

// Condicoes fills c.valores while it returns the text. kFixos has no placeholders, so it can
// follow without upsetting the order of the values.
FrmAgruOS2::Consulta FrmAgruOS2::ConsultaListagem() const
{
    Consulta c;
    const QString condicoes = Condicoes(c.valores);
    c.sql = Selecao() + Texto(kJuncoes) + QStringLiteral("where ") + condicoes + Texto(kFixos);
    return c;
}

// Empty or non-numeric text and a typed 0 all give 0. Callers that must tell "no group" from a
// number parse TextA themselves, as CmdAdd_Click and CmdDel_Click do.
qint32 FrmAgruOS2::ChaveGrupo() const
{
    bool ok = false;
    const qint32 chave = TextA->text().trimmed().toInt(&ok);
    return ok ? chave : 0;
}

// Runs the sum as a query of its own, for the group grid; the listing gets its total along with
// the row count instead. When the query gives no result the footer shows zero.
void FrmAgruOS2::Rodape(RodapeGrade* rodape, ModeloPaginado* modelo, const QString& soma, const QVariantList& valores)
{
    const auto r = m_ctx.DBPrincipal->ConsultaValor(soma, valores);
    MostraTotal(rodape, r ? r.Valor().toDouble() : 0);
    Q_UNUSED(modelo);
}

void FrmAgruOS2::MostraTotal(RodapeGrade* rodape, double total)
{
    rodape->Limpa();
    rodape->DefineTexto(kColunaTempo, QStringLiteral("Total ") + RuntimeVB::Format(total, QStringLiteral("0.00")));
}

void FrmAgruOS2::AtualizaListagem()
{
    Ampulheta ampulheta;
    try {
        const Consulta c = ConsultaListagem();
        // the first page is a top-N sort; the count is a pass of its own without one, and the
        // footer's sum of the time column comes in that same pass
        // sum, and with it the keys of every listed row: "Agrupar Todos" acts on what was listed
        m_lista->ContagemNaPagina = false;
        m_lista->AgregadoNaContagem = QStringLiteral(
            "coalesce(sum(vk_c.tempototal), 0)::text || '|' || coalesce(string_agg(vk_c.programa::text, ','), '')");
        m_programasListados.clear();
        if (!m_lista->Abre(c.sql, c.valores, Texto(kOrdem)))
            return;
        // The aggregate holds the time total, a bar and the keys. "37.5|101,102" has its bar at 4,
        // which gives the total 37.5 and the keys "101,102". An empty listing gives "0|", so a
        // total of zero and no keys.
        const QString agregado = m_lista->ValorAgregado().toString();
        const qsizetype barra = agregado.indexOf(QLatin1Char('|'));
        m_programasListados = barra < 0 ? QString() : agregado.mid(barra + 1);
        m_lista->DefineRotulos([] {
            QStringList l;
            for (const char* r : kRotulos)
                l << Texto(r);
            return l;
        }());
        LblLista->setText(
            QStringLiteral("Nr Registros = %1 - F2 = Selecionar tudo, F3 = Inverter seleção").arg(m_lista->Total()));
        MostraTotal(RodapeLista, agregado.left(barra).toDouble());
        DbGridLista->resizeColumnsToContents();
        RodapeLista->Acompanha();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS2.AtualizaListagem"), m_ctx.DBPrincipal);
    }
}

// Shows the members of the group whose key is in TextA, so callers set that field first. Without a
// usable number it asks for group 0. The listing's filters play no part here.
void FrmAgruOS2::AtualizaAgrupamento()
{
    Ampulheta ampulheta;
    try {
        const qint32 chave = ChaveGrupo();
        const QString filtro = QStringLiteral("where CadSeq.AutoAgru = ?") + CondicaoTipoFixo();
        if (!m_grupo->Abre(Selecao() + Texto(kJuncoes) + filtro, {chave}, Texto(kOrdem)))
            return;
        m_grupo->DefineRotulos([] {
            QStringList l;
            for (const char* r : kRotulos)
                l << Texto(r);
            return l;
        }());
        LblA->setText(QStringLiteral("Nr Registros = %1 - Ctrl + F2 = Selecionar tudo, Ctrl + F3 = Inverter seleção")
                          .arg(m_grupo->Total()));
        Rodape(RodapeA, m_grupo,
               QStringLiteral("select coalesce(sum(cadpos.Quant * cadseq.Tempo), 0) ") + Texto(kJuncoes)
                   + QStringLiteral("where CadSeq.AutoAgru = ?"),
               {chave});
        DbGridA->resizeColumnsToContents();
        RodapeA->Acompanha();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS2.AtualizaAgrupamento"), m_ctx.DBPrincipal);
    }
}

// Shows the group that a sequence belongs to, or the sequence's own key when it has none. If 121
// has autoagru 120, TextA gets 120; if 130 has null, it gets 130, and sequences added next are
// grouped under 130.
void FrmAgruOS2::AbreProg(qint32 Programa)
{
    try {
        const auto r = m_ctx.DBPrincipal->ConsultaValor(QStringLiteral("SELECT autoagru FROM cadseq WHERE auto = ?"),
                                                        {Programa});
        const qint32 grupo = r && !r.Valor().isNull() ? r.Valor().toInt() : 0;
        TextA->setText(QString::number(grupo != 0 ? grupo : Programa));
        AtualizaAgrupamento();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS2.AbreProg"), m_ctx.DBPrincipal);
    }
}

// Text that is not a whole number is ignored without a message, and the screen stays as it was.
void FrmAgruOS2::AbreProg(const QString& Programa)
{
    bool ok = false;
    const qint32 chave = Programa.trimmed().toInt(&ok);
    if (ok)
        AbreProg(chave);
}

// Returns the sequence keys of the selected rows from top to bottom. The selection model gives no
// guaranteed order, and CmdAdd_Click makes the first key the main sequence of a new group, so
// without the sort that choice would be unpredictable.
QList<qint32> FrmAgruOS2::Selecionados(QTableView* grade, ModeloPaginado* modelo) const
{
    QList<int> linhas;
    for (const QModelIndex& i : grade->selectionModel()->selectedRows())
        linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    QList<qint32> r;
    for (int l : linhas)
        r << modelo->Valor(l, kColunaPrograma).toInt();
    return r;
}

// Puts the selected sequences in the group of TextA, or in a new one. All of them are checked
// before the first update, so one refused row leaves the whole selection unchanged.
void FrmAgruOS2::CmdAdd_Click()
{
    DBFunc& db = *m_ctx.DBPrincipal;
    Dialogos& d = *m_ctx.dialogos;
    try {
        const QList<qint32> programas = Selecionados(DbGridLista, m_lista);
        if (programas.isEmpty()) {
            d.Mensagem(QStringLiteral("Selecione um item para poder inserir"), Dialogos::Icone::Informacao,
                       m_ctx.TituloPrograma);
            return;
        }
        qint32 chave = ChaveGrupo();
        bool ok = false;
        // Parsed again because ChaveGrupo returns 0 both for a typed 0 and for text that is no
        // number; only the latter leads to the offer of a new group.
        TextA->text().trimmed().toInt(&ok);
        if (!ok) {
            if (!d.Pergunta(QStringLiteral("Não existe Agrupamento, Deseja criar um novo para os itens selecionados?"),
                            m_ctx.TituloPrograma))
                return;
            // The topmost selected row becomes the main sequence. It stays in programas, so it is
            // updated as well and its AutoAgru holds its own key: rows 120, 121 and 122 all get
            // 120.
            chave = programas.first();
        }
        // The group's work centre is that of its main sequence, so the group key must also be the
        // key of a row in cadseq.
        const QString posto = db.ConsultaValor(QStringLiteral("SELECT posto FROM cadseq WHERE auto = ?"), {chave})
                                  .ValorOuLanca()
                                  .toString();
        const bool porQuantidade = m_ctx.OSQtdApontada;
        // The main sequence sets the mode for the group, and each added sequence must have the
        // same one. The check is skipped altogether when OSQtdApontada is off.
        const bool modoGrupo = porQuantidade && ModuloOS::UsaQtdAponPrograma(m_ctx, chave);
        const bool bloqueia = RuntimeVB::CBool(
            LeParametroTez(m_ctx, QStringLiteral("BloqAgruApontado"), QStringLiteral("0")));
        // every row is checked before anything is written
        const auto linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT s.auto, s.posto, EXISTS (SELECT 1 FROM cadexe e WHERE e.programa = s.auto) "
                           "FROM cadseq s WHERE s.auto = ANY (?::int[])"),
            {QVariant(QStringLiteral("{%1}").arg([&] {
                // The keys travel as one PostgreSQL array literal in a single parameter, so 12 and
                // 15 become {12,15}.
                QStringList l;
                for (qint32 p : programas)
                    l << QString::number(p);
                return l.join(QLatin1Char(','));
            }()))});
        // The query has no order and returns nothing for a key that no longer exists, so the rows
        // are looked up by key and not matched by position.
        QHash<qint32, QPair<QString, bool>> dados;
        for (const auto& l : linhas)
            dados.insert(l.at(0).toInt(), {l.at(1).toString(), RuntimeVB::CBool(l.at(2))});
        for (qint32 p : programas) {
            const auto it = dados.constFind(p);
            // A sequence deleted since the listing gets an empty work centre here, and so is
            // refused below as different from the group's.
            const QString postoLinha = it == dados.constEnd() ? QString() : it->first;
            if (postoLinha.compare(posto, Qt::CaseInsensitive) != 0) {
                d.Mensagem(QStringLiteral("Não é permitido agrupar postos diferentes"), Dialogos::Icone::Informacao,
                           m_ctx.TituloPrograma);
                return;
            }
            // One cadexe row for the sequence is enough to refuse it, but only with the
            // BloqAgruApontado parameter on, and its default is off.
            if (bloqueia && it != dados.constEnd() && it->second) {
                d.Mensagem(QStringLiteral(
                               "Não é permitido adicionar sequencias de um agrupamento já apontado ou em andamento."),
                           Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
                return;
            }
            if (porQuantidade && ModuloOS::UsaQtdAponPrograma(m_ctx, p) != modoGrupo) {
                d.Mensagem(QStringLiteral("Esse agrupamento somente suporta O.S.s com a opção 'Qtd Apontamento' ")
                               + (modoGrupo ? QStringLiteral("marcada") : QStringLiteral("desmarcada")),
                           Dialogos::Icone::Informacao, QStringLiteral("Validação"));
                return;
            }
        }
        {
            // One transaction covers all the updates. The inner block ends the guard before the
            // grids are read again, and when Confirma returns false the screen is left as it was.
            GuardaTransacao t(db);
            for (qint32 p : programas)
                db.Update2(QStringLiteral("cadseq"), QStringLiteral("AutoAgru=") + db.LiteralInteiro(chave),
                           QStringLiteral("auto=") + db.LiteralInteiro(p));
            if (!t.Confirma())
                return;
        }
        // Set before the refresh, since AtualizaAgrupamento takes the key from this field; for a
        // new group it still held no number.
        TextA->setText(QString::number(chave));
        AtualizaListagem();
        AtualizaAgrupamento();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS2.Add"), &db);
    }
}

// Takes the selected rows out of the group by setting their AutoAgru to null. Nothing happens when
// TextA holds no number.
void FrmAgruOS2::CmdDel_Click()
{
    DBFunc& db = *m_ctx.DBPrincipal;
    Dialogos& d = *m_ctx.dialogos;
    try {
        bool ok = false;
        const qint32 chave = TextA->text().trimmed().toInt(&ok);
        if (!ok)
            return;
        const QList<qint32> programas = Selecionados(DbGridA, m_grupo);
        if (programas.isEmpty()) {
            d.Mensagem(QStringLiteral("Selecione um item para poder remover"), Dialogos::Icone::Informacao,
                       m_ctx.TituloPrograma);
            return;
        }
        // The count covers the whole group and not just the selection: with the parameter on, one
        // member with a cadexe row blocks the removal of every other member.
        if (RuntimeVB::CBool(LeParametroTez(m_ctx, QStringLiteral("BloqAgruApontado"), QStringLiteral("0")))
            && db.RecordCount(QStringLiteral("cadseq inner join cadexe on cadseq.auto = cadexe.programa"),
                              QStringLiteral("cadseq.autoagru=") + db.LiteralInteiro(chave))
                > 0) {
            d.Mensagem(QStringLiteral("Não é permitido remover sequencias de um agrupamento já apontado."),
                       Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return;
        }
        // The main sequence may leave only together with all the others, or the remaining rows
        // would point to a sequence outside the group. In group 120 with rows 120, 121 and 122,
        // removing 120 and 121 is refused, while removing 121 alone or all three is accepted.
        if (m_grupo->Total() > 1 && programas.size() < m_grupo->Total() && programas.contains(chave)) {
            d.Mensagem(QStringLiteral("Não é permitido remover programa principal do agrupamento."),
                       Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return;
        }
        {
            GuardaTransacao t(db);
            for (qint32 p : programas)
                db.Update2(QStringLiteral("cadseq"), QStringLiteral("AutoAgru=null"),
                           QStringLiteral("auto=") + db.LiteralInteiro(p));
            if (!t.Confirma())
                return;
        }
        AtualizaListagem();
        AtualizaAgrupamento();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAgruOS2.Del"), &db);
    }
}

// With the field empty ChaveGrupo gives 0, so the refresh replaces the rows of the group shown
// before. No row in the database is changed.
void FrmAgruOS2::CmdLimpar_Click()
{
    TextA->clear();
    AtualizaAgrupamento();
}

// Groups or ungroups everything listed through a database function, which receives the keys as one
// comma-separated text. The grid's selection isn't used as input, so rows on pages not read yet
// are included.
void FrmAgruOS2::TodosDaListagem(bool agrupar)
{
    DBFunc& db = *m_ctx.DBPrincipal;
    const QString rotina = agrupar ? QStringLiteral("FrmAgruOS2.AgruparTodos")
                                   : QStringLiteral("FrmAgruOS2.DesagruparTodos");
    try {
        if (m_lista->Total() == 0 || m_programasListados.isEmpty())
            return;
        // Shows the planner what the action covers; the keys sent come from m_programasListados.
        DbGridLista->selectAll();
        Ampulheta ampulheta;
        // the rows the planner saw, as listed; a row another workstation made to match since
        // waits for the next listing
        const QString procedimento = agrupar ? QStringLiteral("pSequenciaAgrupaTodas")
                                             : QStringLiteral("pSequenciaDesagrupaTodas");
        // A function name can't be a bound parameter, so it is put into the text; it is one of the
        // two fixed names above. The keys are bound as usual.
        const auto r = db.ConsultaLinhas(
            QStringLiteral("SELECT p.retorno, p.mensagem FROM %1(?) p").arg(procedimento), {m_programasListados});
        if (r.isEmpty())
            return;
        // A retorno of 1 means done, and the listing is read again; any other value shows the
        // function's own message and leaves the grid alone.
        if (r.first().at(0).toInt() == 1) {
            AtualizaListagem();
            return;
        }
        m_ctx.dialogos->Mensagem(r.first().at(1).toString(), Dialogos::Icone::Critico, QStringLiteral("Validação"));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), rotina, &db);
    }
}

// Selects all rows of a grid or inverts the selection. The model loads page by page and a view can
// select just the rows its model already has, so the last row is requested first.
void FrmAgruOS2::Seleciona(QTableView* grade, ModeloPaginado* modelo, bool inverte)
{
    // every row, not only the pages read so far
    modelo->GaranteLinha(modelo->Total() - 1);
    if (!inverte) {
        grade->selectAll();
        return;
    }
    // A single range over all rows is toggled in one call: with five rows and two of them
    // selected, the other three end up selected.
    QItemSelectionModel* s = grade->selectionModel();
    QItemSelection tudo(modelo->index(0, 0), modelo->index(modelo->rowCount() - 1, modelo->columnCount() - 1));
    s->select(tudo, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

// Takes F2 and F3 from the grids and passes them to keyPressEvent; returning true keeps the grid
// from also acting on them. Other keys go on to the grid, so moving and selecting by keyboard
// still work.
bool FrmAgruOS2::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && (objeto == DbGridLista || objeto == DbGridA)) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F3) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Ctrl, not the focus, decides which grid F2 and F3 act on: without it the listing, with it the
// group, as the captions above the grids say.
void FrmAgruOS2::keyPressEvent(QKeyEvent* evento)
{
    const bool ctrl = evento->modifiers().testFlag(Qt::ControlModifier);
    switch (evento->key()) {
    case Qt::Key_F1:
        if (ctrl)
            ModuloAjuda::AbreAjuda(m_ctx, objectName());
        break;
    case Qt::Key_F2:
    case Qt::Key_F3:
        if (ctrl)
            Seleciona(DbGridA, m_grupo, evento->key() == Qt::Key_F3);
        else
            Seleciona(DbGridLista, m_lista, evento->key() == Qt::Key_F3);
        break;
    // Keys not handled here go to the base class, which leaves them unaccepted so that a parent
    // widget can still use them.
    default: QWidget::keyPressEvent(evento); return;
    }
}
