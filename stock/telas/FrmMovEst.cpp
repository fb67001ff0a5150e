#include "stock/telas/FrmMovEst.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/ClsColuna.h"
#include "formkit/EntradaTipada.h"
#include "formkit/TextoDigitado.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The grids' normal height, and the entries grid's over the space of both in the list mode.
constexpr int kAlturaGrade = 1575;
constexpr int kAlturaLista = 3975;

// The columns of CadMovEst that an opener's condition may name.
const char* const kColunasFiltro[] = {"Codigo", "Produto", "Data", "Quant", "Unit", "NRNF", "Serie", "Entrada",
                                      "TipoMov", "AutoPed", "Fornec", "CodCli", "QtdLanCE", "Obs", "Conferente",
                                      "IdLocal", "IdEmpresa", "VendaKit"};

// The party of an exit: for an invoice line the invoice's customer or supplier, else the move's
// customer.
const char kNomeSaida[] =
    "CASE WHEN m.tipomov = 'NF' THEN (SELECT CASE WHEN d.clifo = 'C' THEN c2.nomecli ELSE f2.descricao END "
    "FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad LEFT JOIN cadcli c2 ON c2.codicli = d.codcli "
    "LEFT JOIN cadfor f2 ON f2.codigo = d.codcli WHERE i.auto = m.autoped LIMIT 1) "
    "ELSE (SELECT c.nomecli FROM cadcli c WHERE c.codicli = m.codcli LIMIT 1) END";
const char kFornecedor[] = "(SELECT f.descricao FROM cadfor f WHERE f.codigo = m.fornec LIMIT 1)";

QString Texto(const char* s)
{
    return QString::fromUtf8(s);
}

// The date as the box's kind reads it (day first; never "02/13/2024" as 13 February read month first).
QDate DataDaCaixa(const ContextoSistema& ctx, const QLineEdit* caixa)
{
    return TextoDigitado::Data(ctx, caixa->text()).value_or(QDate());
}

} // namespace

FrmMovEst::FrmMovEst(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmMovEst"));
    setWindowTitle(QStringLiteral("Movimentações"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(PixelsDeTwips(14900), PixelsDeTwips(9600));

    auto* raiz = new QVBoxLayout(this);

    // company, location and kit
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Empresa:"), this));
    CtrlEmp = new CtrlText(m_ctx, this, QStringLiteral("CtrlEmp"));
    CtrlEmp->setObjectName(QStringLiteral("CtrlEmp"));
    topo->addWidget(CtrlEmp, 3);
    LblLocEst = new QLabel(QStringLiteral("Almoxarifado:"), this);
    LblLocEst->setObjectName(QStringLiteral("LblLocEst"));
    DbLocEst = new QComboBox(this);
    DbLocEst->setObjectName(QStringLiteral("DbLocEst"));
    DbLocEst->setMinimumWidth(PixelsDeTwips(2400));
    topo->addWidget(LblLocEst);
    topo->addWidget(DbLocEst, 2);
    LblVendaKit = new QLabel(QStringLiteral("Venda Kit:"), this);
    LblVendaKit->setObjectName(QStringLiteral("LblVendaKit"));
    DbVendaKit = new QComboBox(this);
    DbVendaKit->setObjectName(QStringLiteral("DbVendaKit"));
    DbVendaKit->addItem(QStringLiteral("Não"), 0);
    DbVendaKit->addItem(QStringLiteral("Sim"), -1);
    DbVendaKit->setCurrentIndex(-1);
    topo->addWidget(LblVendaKit);
    topo->addWidget(DbVendaKit, 1);
    ChkIgnMovTransf = new QCheckBox(QStringLiteral("Ignorar movimentações de transferência"), this);
    ChkIgnMovTransf->setObjectName(QStringLiteral("ChkIgnMovTransf"));
    topo->addWidget(ChkIgnMovTransf);
    raiz->addLayout(topo);

    auto* meio = new QHBoxLayout;
    // move types, transfers and the view mode
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Ignorar Tipo Mov.:"), this));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMaximumWidth(PixelsDeTwips(2200));
    esquerda->addWidget(List1, 1);
    auto* quadroModo = new QGroupBox(QStringLiteral("Visualizar"), this);
    auto* modos = new QVBoxLayout(quadroModo);
    auto* grupoModo = new QButtonGroup(this);
    const char* const rotulosModo[] = {"Mvto por Mvto", "Diário", "Semanal", "Mensal", "Mov. Lista"};
    for (int i = 0; i < 5; ++i) {
        Opt[i] = new QRadioButton(Texto(rotulosModo[i]), quadroModo);
        Opt[i]->setObjectName(QStringLiteral("Opt_%1").arg(i));
        grupoModo->addButton(Opt[i], i);
        modos->addWidget(Opt[i]);
    }
    Opt[0]->setChecked(true);
    esquerda->addWidget(quadroModo);
    meio->addLayout(esquerda);

    // the two grids and their row details
    auto* grades = new QVBoxLayout;
    auto grade = [this](const char* nome) {
        auto* g = new QTableView(this);
        g->setObjectName(Texto(nome));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
        g->verticalHeader()->setDefaultSectionSize(PixelsDeTwips(255));
        g->setMinimumHeight(PixelsDeTwips(kAlturaGrade));
        return g;
    };
    auto detalhe = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(Texto(nome));
        return l;
    };
    LblEntradas = new QLabel(QStringLiteral("Entrada"), this);
    LblEntradas->setObjectName(QStringLiteral("LblEntradas"));
    DbGridEnt = grade("DbGridEnt");
    LblCEEnt = detalhe("LblCEEnt");
    LblObsEnt = detalhe("LblObsEnt");
    LblSaidas = new QLabel(QStringLiteral("Saídas:"), this);
    LblSaidas->setObjectName(QStringLiteral("LblSaidas"));
    DbGridSai = grade("DbGridSai");
    LblCESai = detalhe("LblCESai");
    LblObsSai = detalhe("LblObsSai");
    LblConferente = detalhe("LblConferente");
    grades->addWidget(LblEntradas);
    grades->addWidget(DbGridEnt, 1);
    auto* detEnt = new QHBoxLayout;
    detEnt->addWidget(LblCEEnt);
    detEnt->addWidget(LblObsEnt, 1);
    grades->addLayout(detEnt);
    grades->addWidget(LblSaidas);
    grades->addWidget(DbGridSai, 1);
    auto* detSai = new QHBoxLayout;
    detSai->addWidget(LblCESai);
    detSai->addWidget(LblObsSai, 1);
    detSai->addWidget(LblConferente);
    grades->addLayout(detSai);
    meio->addLayout(grades, 1);
    raiz->addLayout(meio, 1);

    // period, buttons and statistics
    auto* baixo = new QHBoxLayout;
    auto* periodo = new QGroupBox(QStringLiteral("Período:"), this);
    auto* lp = new QHBoxLayout(periodo);
    for (int i = 0; i < 2; ++i) {
        Text[i] = new QLineEdit(periodo);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->setMaximumWidth(PixelsDeTwips(1300));
        EntradaTipada::Aplica(ctx, Text[i], QStringLiteral("D"));
    }
    lp->addWidget(new QLabel(QStringLiteral("De:"), periodo));
    lp->addWidget(Text[0]);
    lp->addWidget(new QLabel(QStringLiteral("À:"), periodo));
    lp->addWidget(Text[1]);
    CmdImprimir = new QPushButton(QStringLiteral("&Imprimir"), periodo);
    CmdImprimir->setObjectName(QStringLiteral("CmdImprimir"));
    CmdGrafico = new QPushButton(QStringLiteral("Gerar gráfico"), periodo);
    CmdGrafico->setObjectName(QStringLiteral("CmdGrafico"));
    CmdGrafico->setEnabled(false);
    lp->addWidget(CmdImprimir);
    lp->addWidget(CmdGrafico);
    baixo->addWidget(periodo);

    auto* estat = new QGridLayout;
    auto valor = [this](const char* nome) {
        auto* l = new QLabel(QStringLiteral("0"), this);
        l->setObjectName(Texto(nome));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(PixelsDeTwips(1100));
        return l;
    };
    LblUlt3Meses = valor("LblUlt3Meses");
    LblUlt3MesesAnoAnt = valor("LblUlt3MesesAnoAnt");
    LblUltAno = valor("LblUltAno");
    LblMediaMensal = valor("LblMediaMensal");
    estat->addWidget(new QLabel(QStringLiteral("Últimos 3 Meses:"), this), 0, 0);
    estat->addWidget(LblUlt3Meses, 0, 1);
    estat->addWidget(new QLabel(QStringLiteral("Últimos 3 Meses(Ano Ant):"), this), 0, 2);
    estat->addWidget(LblUlt3MesesAnoAnt, 0, 3);
    estat->addWidget(new QLabel(QStringLiteral("Último Ano:"), this), 1, 0);
    estat->addWidget(LblUltAno, 1, 1);
    estat->addWidget(new QLabel(QStringLiteral("Média Mensal Último Ano:"), this), 1, 2);
    estat->addWidget(LblMediaMensal, 1, 3);
    baixo->addLayout(estat);
    baixo->addStretch();
    raiz->addLayout(baixo);

    if (m_ctx.DBPrincipal) {
        m_entradas = new ModeloPaginado(*m_ctx.DBPrincipal, this);
        m_saidas = new ModeloPaginado(*m_ctx.DBPrincipal, this);
        DbGridEnt->setModel(m_entradas);
        DbGridSai->setModel(m_saidas);
        connect(DbGridEnt->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& atual) { MostraDetalhe(true, atual.row()); });
        connect(DbGridSai->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& atual) { MostraDetalhe(false, atual.row()); });
    }

    // Load: the location and kit choices as the installation has them, the companies, the move
    // types present, then the card.
    LblVendaKit->hide();
    DbVendaKit->hide();
    LblLocEst->hide();
    DbLocEst->hide();
    Trata(QStringLiteral("Private Sub Form_Load() "), [this](int& linha) {
        DBFunc& db = Banco();
        linha = 1;
        if (RuntimeVB::CDbl(LeParametro(m_ctx, QStringLiteral("Empresa"), QStringLiteral("0"))) == 21
            && RuntimeVB::CDbl(LeParametro(m_ctx, QStringLiteral("PadCuritiba"), QStringLiteral("0"))) == 1) {
            LblVendaKit->show();
            DbVendaKit->show();
        }
        linha = 2;
        if (RuntimeVB::CDbl(LeParametro(m_ctx, QStringLiteral("LocalEst"), QStringLiteral("0"))) == 1) {
            LblLocEst->show();
            DbLocEst->show();
            DbLocEst->addItem(QString(), 0);
            for (const auto& l : db.ConsultaLinhas(
                     QStringLiteral("SELECT idlocal, descricao FROM cadlocest ORDER BY descricao, idlocal")))
                DbLocEst->addItem(RuntimeVB::TextoDe(l.at(1)), l.at(0).toInt());
            DbLocEst->setCurrentIndex(0);
        }
        linha = 3;
        CtrlEmp->DefineColunas({{QStringLiteral("codigo"), QStringLiteral("Código"), 800},
                                {QStringLiteral("empfan"), QStringLiteral("Empresa"), 4000}});
        CtrlEmp->Abre(QStringLiteral("Select codigo,empfan from CadEmp order by codigo"), &db, QStringLiteral("codigo"),
                      QStringLiteral("empfan"));
        linha = 4;
        // the distinct move types by a loose index scan over (tipomov): one probe per type
        // instead of a pass over every move
        const auto tipos = db.ConsultaLinhas(QStringLiteral(
            "WITH RECURSIVE t (tipo) AS ((SELECT tipomov FROM cadmovest WHERE tipomov IS NOT NULL ORDER BY tipomov "
            "LIMIT 1) UNION ALL SELECT (SELECT m.tipomov FROM cadmovest m WHERE m.tipomov > t.tipo ORDER BY m.tipomov "
            "LIMIT 1) FROM t WHERE t.tipo IS NOT NULL) SELECT tipo FROM t WHERE tipo IS NOT NULL"));
        for (const auto& t : tipos) {
            auto* item = new QListWidgetItem(RuntimeVB::TextoDe(t.at(0)), List1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
    m_carregado = true;

    connect(CtrlEmp, &CtrlText::Change, this, &FrmMovEst::Kardex);
    connect(DbLocEst, &QComboBox::currentIndexChanged, this, &FrmMovEst::Kardex);
    connect(DbVendaKit, &QComboBox::currentIndexChanged, this, &FrmMovEst::Kardex);
    connect(List1, &QListWidget::itemChanged, this, &FrmMovEst::Kardex);
    connect(ChkIgnMovTransf, &QCheckBox::toggled, this, &FrmMovEst::Kardex);
    connect(grupoModo, &QButtonGroup::idClicked, this, &FrmMovEst::MudaModo);
    connect(CmdImprimir, &QPushButton::clicked, this, &FrmMovEst::Imprime);
    connect(CmdGrafico, &QPushButton::clicked, this, &FrmMovEst::GeraGrafico);
}

FrmMovEst::~FrmMovEst() = default;

DBFunc& FrmMovEst::Banco() const
{
    if (!m_ctx.DBPrincipal)
        throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."));
    return *m_ctx.DBPrincipal;
}

void FrmMovEst::setCodPro(const QString& codigo)
{
    m_codPro = codigo;
    Kardex();
}

void FrmMovEst::setFiltroMovEst(const QVector<CondicaoMovEst>& condicoes)
{
    m_filtro = condicoes;
    Kardex();
}

bool FrmMovEst::Bloqueado(const char* objeto) const
{
    return ClsAcesso(&m_ctx).Permissao(Texto(objeto)).NaoLib != 0;
}

void FrmMovEst::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- errors

void FrmMovEst::Registra(const QString& rotina, int linha, const std::exception_ptr& erro)
{
    const ErroSistema e = ErroDeExcecao(erro);
    const QDateTime agora = m_ctx.relogio->Agora();
    const QString texto = QString(139, QLatin1Char('-')) + QStringLiteral("\r\n") + rotina
        + agora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + QStringLiteral(" - Erro: ")
        + QString::number(e.Numero) + QStringLiteral(" - ") + e.Descricao + QStringLiteral(" Linha: ")
        + QString::number(linha) + QStringLiteral("\r\n");
    QString falha;
    if (!AnexaArquivoPrivado(m_ctx.Caminho(QStringLiteral("Util/Erro_FrmMovEst.txt")), texto.toUtf8(), &falha))
        RegistraNoSistema(m_ctx, QStringLiteral("Util/Erro_FrmMovEst.txt: %1").arg(falha));
    TrataErro(m_ctx, erro, QString());
}

void FrmMovEst::Trata(const QString& rotina, const std::function<void(int& linha)>& corpo)
{
    int linha = 0;
    try {
        corpo(linha);
    } catch (...) {
        Registra(rotina, linha, std::current_exception());
    }
}

// ---------------------------------------------------------------- the card

FrmMovEst::Condicao FrmMovEst::MontaCondicao() const
{
    Condicao c;
    auto junta = [&c](const QString& texto, const QVariantList& valores = {}) {
        c.texto += QStringLiteral(" AND ") + texto;
        c.valores += valores;
    };
    if (DbLocEst->count() > 0) {
        const int local = DbLocEst->currentIndex() >= 0 ? DbLocEst->currentData().toInt() : 0;
        if (local != 0)
            junta(QStringLiteral("m.idlocal = ?"), {local});
    }
    const QString empresa = CtrlEmp->Codigo().trimmed();
    if (!empresa.isEmpty())
        junta(QStringLiteral("m.idempresa = ?"), {RuntimeVB::CLng(empresa)});
    for (const CondicaoMovEst& f : m_filtro) {
        QString coluna;
        for (const char* nome : kColunasFiltro)
            if (f.Coluna.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                coluna = QString::fromLatin1(nome).toLower();
        if (coluna.isEmpty())
            throw ErroSistema(5, QStringLiteral("A coluna \"%1\" não é das movimentações de estoque.").arg(f.Coluna));
        if (RuntimeVB::IsNull(f.Valor))
            junta(QStringLiteral("m.%1 IS NULL").arg(coluna));
        else
            junta(QStringLiteral("m.%1 = ?").arg(coluna), {f.Valor});
    }
    if (ChkIgnMovTransf->isChecked()) {
        junta(QStringLiteral(
            "NOT (m.tipomov = 'NF' AND m.autoped IN (SELECT i.auto FROM cadnotitem i JOIN cadnotdad d ON d.auto = "
            "i.autocadnotdad JOIN cadnatope n ON n.natureza = d.codnat WHERE coalesce(n.vostrtransferenciacusto, 0) <> "
            "0)) AND NOT (m.tipomov = 'RM' AND m.autoped IN (SELECT i.auto FROM cadnfei i JOIN cadnfe d ON d.auto = "
            "i.autocadnfe JOIN cadnatope n ON n.natureza = d.natopera WHERE coalesce(n.vostrtransferenciacusto, 0) <> "
            "0)) AND m.tipomov IS DISTINCT FROM 'TR'"));
    }
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->checkState() == Qt::Checked)
            junta(QStringLiteral("m.tipomov IS DISTINCT FROM ?"), {List1->item(i)->text()});
    if (Bloqueado("PerVisMovEnt"))
        junta(QStringLiteral("m.entrada = 0"));
    if (Bloqueado("PerVisMovSai"))
        junta(QStringLiteral("m.entrada <> 0"));
    return c;
}

void FrmMovEst::Kardex()
{
    if (!m_carregado || !m_entradas)
        return;
    Trata(QStringLiteral("Private Sub Kardex() "), [this](int& linha) {
        Ampulheta ampulheta;
        linha = 1;
        const Condicao c = MontaCondicao();
        linha = 2;
        AbreGrades(c);
        linha = 3;
        ConfiguraColunas();
        linha = 4;
        Estatisticas(c);
    });
}

void FrmMovEst::AbreGrades(const Condicao& c)
{
    const bool porEmpresa = !CtrlEmp->Codigo().trimmed().isEmpty();
    const QString saldo = porEmpresa ? QStringLiteral("m.saldoemp") : QStringLiteral("m.saldo");
    QString kit;
    QVariantList valoresKit;
    if (DbVendaKit->currentIndex() >= 0)
        kit = DbVendaKit->currentData().toInt() != 0 ? QStringLiteral(" AND m.vendakit <> 0")
                                                     : QStringLiteral(" AND m.vendakit = 0");
    const QString base = QStringLiteral(" FROM cadmovest m WHERE m.produto = ?");
    QVariantList valores{m_codPro};
    valores += c.valores;
    const QString entradas = base + QStringLiteral(" AND m.entrada <> 0") + c.texto;
    const QString saidas = base + QStringLiteral(" AND m.entrada = 0") + c.texto + kit;
    // the totals of a period read every move of the product anyway: their count comes with the
    // first page instead of a second pass
    const bool totais = m_modo >= 1 && m_modo <= 3;
    auto abre = [totais](ModeloPaginado* modelo, const QString& sql, const QVariantList& v, const QString& ordem) {
        modelo->ContagemNaPagina = totais;
        modelo->Abre(sql, v, ordem);
    };
    switch (m_modo) {
    case 0: {
        const QString colunas = QStringLiteral(
                                    "SELECT m.codigo AS \"Codigo\", m.data AS \"Data\", m.quant AS \"Quant\", m.unit "
                                    "AS \"Unit\", m.nrnf AS \"NRNF\", m.serie AS \"Serie\", %1 AS \"Saldo\", ")
                                    .arg(saldo);
        const QString fim = QStringLiteral(
            ", m.qtdlance AS \"QtdLanCE\", m.obs AS \"Obs\", m.conferente AS \"Conferente\"");
        abre(m_entradas,
             colunas + QStringLiteral("CASE WHEN m.tipomov = 'NF' THEN '' ELSE %1 END AS \"Nome\"").arg(Texto(kFornecedor))
                 + fim + entradas,
             valores, QStringLiteral("m.data DESC, m.codigo DESC"));
        abre(m_saidas, colunas + Texto(kNomeSaida) + QStringLiteral(" AS \"Nome\"") + fim + saidas, valores,
             QStringLiteral("m.data DESC, m.codigo DESC"));
        break;
    }
    case 1:
    case 2: {
        const QString dia = m_modo == 1 ? QStringLiteral("m.data::date")
                                        : QStringLiteral("(m.data::date - extract(dow FROM m.data)::int)");
        const QString sql = QStringLiteral("SELECT %1 AS \"Data\", sum(m.quant) AS \"Total\", avg(m.unit) AS \"Unit\"")
                                .arg(dia);
        const QString grupo = QStringLiteral(" GROUP BY 1");
        abre(m_entradas, sql + entradas + grupo, valores, QStringLiteral("1 DESC"));
        abre(m_saidas, sql + saidas + grupo, valores, QStringLiteral("1 DESC"));
        break;
    }
    case 3: {
        const QString sql = QStringLiteral(
            "SELECT extract(month FROM m.data)::int AS \"Data\", extract(year FROM m.data)::int AS \"Ano\", "
            "sum(m.quant) AS \"Total\", avg(m.unit) AS \"Unit\"");
        const QString grupo = QStringLiteral(" GROUP BY 1, 2");
        abre(m_entradas, sql + entradas + grupo, valores, QStringLiteral("2 DESC, 1 DESC"));
        abre(m_saidas, sql + saidas + grupo, valores, QStringLiteral("2 DESC, 1 DESC"));
        break;
    }
    default: {
        // every move in one list: exits negative; the kit choice does not apply
        const QString sql =
            QStringLiteral("SELECT m.codigo AS \"Codigo\", m.data AS \"Data\", CASE WHEN m.entrada <> 0 THEN m.quant "
                           "ELSE -m.quant END AS \"Quant\", m.unit AS \"Unit\", m.nrnf AS \"NRNF\", m.serie AS "
                           "\"Serie\", %1 AS \"Saldo\", CASE WHEN m.entrada <> 0 THEN %2 ELSE %3 END AS \"Nome\", "
                           "m.qtdlance AS \"QtdLanCE\", m.conferente AS \"Conferente\"")
                .arg(saldo, Texto(kFornecedor), Texto(kNomeSaida));
        abre(m_entradas, sql + base + c.texto, valores, QStringLiteral("m.data DESC, m.codigo DESC"));
        abre(m_saidas, QStringLiteral("SELECT NULL::timestamp AS \"Data\" WHERE false"), {}, QString());
        break;
    }
    }
}

void FrmMovEst::ConfiguraColunas()
{
    const bool semCompra = Bloqueado("NaoVisPreCom");
    const bool semVenda = Bloqueado("NaoVisPreVen");
    struct Coluna {
        const char* campo;
        const char* rotulo;
        const char* formato;
    };
    auto aplica = [](QTableView* grade, ModeloPaginado* modelo, const QVector<Coluna>& colunas,
                     const QStringList& ocultas, bool semValor) {
        for (int i = 0; i < modelo->columnCount(); ++i) {
            grade->setColumnHidden(i, false);
            modelo->DefineFormato(i, QString());
        }
        QStringList rotulos;
        for (const auto& campo : modelo->Campos())
            rotulos << campo.Name;
        for (const Coluna& c : colunas) {
            const int i = modelo->IndiceCampo(Texto(c.campo));
            if (i < 0)
                continue;
            rotulos[i] = Texto(c.rotulo);
            if (*c.formato)
                modelo->DefineFormato(i, Texto(c.formato));
        }
        modelo->DefineRotulos(rotulos);
        for (const QString& o : ocultas) {
            const int i = modelo->IndiceCampo(o);
            if (i >= 0)
                grade->setColumnHidden(i, true);
        }
        if (semValor) {
            const int i = modelo->IndiceCampo(QStringLiteral("Unit"));
            if (i >= 0)
                grade->setColumnHidden(i, true);
        }
    };
    switch (m_modo) {
    case 0:
    case 4: {
        const QVector<Coluna> base = {{"Data", "Data", "dd/mm/yyyy"}, {"Quant", "Quant.", "#,##0.00"},
                                      {"Unit", "Valor", "#,##0.00"},  {"NRNF", "Nr. Doc.", ""},
                                      {"Serie", "Série", ""},         {"Saldo", "Saldo", "#,##0.00"}};
        QVector<Coluna> ent = base, sai = base;
        if (m_modo == 0) {
            ent.append({"Nome", "Fornecedor", ""});
            sai.append({"Nome", "Cliente", ""});
            const QStringList ocultas{QStringLiteral("Codigo"), QStringLiteral("QtdLanCE"), QStringLiteral("Obs"),
                                      QStringLiteral("Conferente")};
            aplica(DbGridEnt, m_entradas, ent, ocultas, semCompra);
            aplica(DbGridSai, m_saidas, sai, ocultas, semVenda);
        } else {
            ent.append({"Nome", "Cliente/Fornecedor", ""});
            aplica(DbGridEnt, m_entradas, ent,
                   {QStringLiteral("Codigo"), QStringLiteral("QtdLanCE"), QStringLiteral("Conferente")},
                   semCompra || semVenda);
        }
        break;
    }
    case 1:
        aplica(DbGridEnt, m_entradas,
               {{"Data", "Data", "dd/mm/yyyy"}, {"Total", "Quant.", "#,##0.00"}, {"Unit", "Valor", "#,##0.00"}}, {},
               semCompra);
        aplica(DbGridSai, m_saidas,
               {{"Data", "Data", "dd/mm/yyyy"}, {"Total", "Quant.", "#,##0.00"}, {"Unit", "Valor", "#,##0.00"}}, {},
               semVenda);
        break;
    case 3:
        aplica(DbGridEnt, m_entradas,
               {{"Data", "Mês", ""}, {"Ano", "Ano", ""}, {"Total", "Quant", "#,##0.00"}, {"Unit", "Valor", "#,##0.00"}},
               {}, semCompra);
        aplica(DbGridSai, m_saidas,
               {{"Data", "Mês", ""}, {"Ano", "Ano", ""}, {"Total", "Quant", "#,##0.00"}, {"Unit", "Valor", "#,##0.00"}},
               {}, semVenda);
        break;
    default:
        // the weekly totals as they come
        aplica(DbGridEnt, m_entradas, {}, {}, semCompra);
        aplica(DbGridSai, m_saidas, {}, {}, semVenda);
        break;
    }
    for (auto* l : {LblCEEnt, LblObsEnt, LblCESai, LblObsSai, LblConferente}) {
        l->clear();
        l->setToolTip(QString());
    }
}

void FrmMovEst::Estatisticas(const Condicao& c)
{
    DBFunc& db = Banco();
    const QDate hoje = db.Data().date();
    auto soma = [&](const QDate& de, const QDate& ate) {
        QVariantList v{m_codPro};
        v += c.valores;
        v << QDateTime(de, QTime(0, 0)) << QDateTime(ate.addDays(1), QTime(0, 0));
        const QVariant r = db.ConsultaValor(QStringLiteral("SELECT sum(m.quant) FROM cadmovest m WHERE m.produto = ? "
                                                           "AND m.entrada = 0")
                                                + c.texto + QStringLiteral(" AND m.data >= ? AND m.data < ?"),
                                            v, false)
                               .ValorOuLanca();
        return RuntimeVB::IsNull(r) || !RuntimeVB::IsNumeric(r) ? 0.0 : RuntimeVB::CDbl(r);
    };
    const double ult3 = soma(hoje.addMonths(-3), hoje);
    const double ult3AnoAnt = soma(hoje.addMonths(-15), hoje.addMonths(-12));
    const double ultAno = soma(hoje.addMonths(-12), hoje);
    LblUlt3Meses->setText(RuntimeVB::CStr(ult3));
    LblUlt3MesesAnoAnt->setText(RuntimeVB::CStr(ult3AnoAnt));
    LblUltAno->setText(RuntimeVB::CStr(ultAno));
    LblMediaMensal->setText(RuntimeVB::Format(ultAno / 12, QStringLiteral("0.0##")));
}

void FrmMovEst::MostraDetalhe(bool entrada, int linha)
{
    if (m_modo != 0)
        return;
    Trata(entrada ? QStringLiteral("Private Sub DbGridEnt_RowColChange() ")
                  : QStringLiteral("Private Sub DbGridSai_RowColChange() "),
          [&](int& passo) {
              ModeloPaginado* m = entrada ? m_entradas : m_saidas;
              QLabel* ce = entrada ? LblCEEnt : LblCESai;
              QLabel* obs = entrada ? LblObsEnt : LblObsSai;
              passo = 1;
              ce->clear();
              obs->clear();
              obs->setToolTip(QString());
              if (linha < 0 || linha >= m->Carregadas())
                  return;
              passo = 2;
              if (RuntimeVB::TextoDe(m->Valor(linha, QStringLiteral("Serie"))) == QLatin1String("CE"))
                  ce->setText((entrada ? QStringLiteral("Qtd. CE Ent.: ") : QStringLiteral("Qtd. CE Sai.: "))
                              + RuntimeVB::TextoDe(m->Valor(linha, QStringLiteral("QtdLanCE"))));
              const QString texto = RuntimeVB::TextoDe(m->Valor(linha, QStringLiteral("Obs")));
              if (!texto.isEmpty()) {
                  obs->setText(QStringLiteral("Obs.: ") + texto);
                  obs->setToolTip(texto);
              }
              passo = 3;
              if (RuntimeVB::CDbl(LeParametro(m_ctx, QStringLiteral("MovEsp"), QStringLiteral("0"))) != 0) {
                  const QVariant conferente = m->Valor(linha, QStringLiteral("Conferente"));
                  QString nome;
                  if (!RuntimeVB::IsNull(conferente)) {
                      const bool funcionario =
                          RuntimeVB::CDbl(LeParametro(m_ctx, QStringLiteral("MovEspApliFun"), QStringLiteral("0")))
                          != 0;
                      const QVariant r =
                          Banco()
                              .ConsultaValor(funcionario
                                                 ? QStringLiteral("SELECT descricao FROM cadfuntez WHERE codigo = ?")
                                                 : QStringLiteral("SELECT nome FROM cadfunc WHERE codigo = ?"),
                                             {conferente}, false)
                              .ValorOuLanca();
                      nome = RuntimeVB::TextoDe(r);
                  }
                  if (RuntimeVB::IsNull(conferente))
                      LblConferente->clear();
                  else
                      LblConferente->setText(QStringLiteral("Conferente: ") + nome);
              }
          });
}

void FrmMovEst::MudaModo(int modo)
{
    m_modo = modo;
    Kardex();
    const bool lista = modo == 4;
    DbGridSai->setVisible(!lista);
    LblSaidas->setVisible(!lista);
    LblCESai->setVisible(!lista);
    LblObsSai->setVisible(!lista);
    DbGridEnt->setMinimumHeight(PixelsDeTwips(lista ? kAlturaLista : kAlturaGrade));
    LblEntradas->setText(lista ? QStringLiteral("Ent./Saída") : QStringLiteral("Entrada"));
    CmdImprimir->setVisible(modo == 0);
    CmdGrafico->setEnabled(modo >= 1 && modo <= 3);
}

// ---------------------------------------------------------------- print and chart

namespace {

// A text as a literal of the selection formula (its quotes doubled).
QString LiteralFormula(const QString& texto)
{
    return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString DataFormula(const QDate& d)
{
    return QStringLiteral("Date(%1,%2,%3)").arg(d.year()).arg(d.month()).arg(d.day());
}

// The scratch rows of this user and form under a key, as the selection formula names them.
QString FormulaTemp(const QString& usuario, const char* chave)
{
    return QStringLiteral("{CadTemp.Par1} = %1 and {CadTemp.Par2} = 'FrmMovEst' and {CadTemp.Par3} = '%2'")
        .arg(LiteralFormula(usuario), QLatin1String(chave));
}

} // namespace

bool FrmMovEst::LePeriodo(bool obrigatorio, QDate& de, QDate& ate)
{
    for (int i = 0; i < 2; ++i) {
        const QString t = Text[i]->text().trimmed();
        const QDate d = DataDaCaixa(m_ctx, Text[i]);
        if ((obrigatorio || !t.isEmpty()) && !d.isValid()) {
            m_ctx.dialogos->MsgBox(QStringLiteral("Data Inválida"), Dialogos::Botoes::OK, Dialogos::Icone::Exclamacao,
                                   m_ctx.TituloPrograma);
            Text[i]->setFocus();
            return false;
        }
        (i == 0 ? de : ate) = d;
    }
    return true;
}

void FrmMovEst::Imprime()
{
    Trata(QStringLiteral("Private Sub CmdImprimir_Click() "), [this](int& linha) {
        DBFunc& db = Banco();
        linha = 1;
        QDate de, ate;
        if (!LePeriodo(false, de, ate))
            return;
        // only the product and the period, and the rights on entries and exits: the totals
        // per type leave out what the list leaves out
        QString condicao = QStringLiteral("m.produto = ?");
        QVariantList valores{m_codPro};
        QString formula = QStringLiteral("{CadMovEst.Produto} = ") + LiteralFormula(m_codPro);
        if (de.isValid()) {
            condicao += QStringLiteral(" AND m.data >= ?");
            valores << QDateTime(de, QTime(0, 0));
            formula += QStringLiteral(" and {CadMovEst.Data} >= ") + DataFormula(de);
        }
        if (ate.isValid()) {
            condicao += QStringLiteral(" AND m.data < ?");
            valores << QDateTime(ate.addDays(1), QTime(0, 0));
            formula += QStringLiteral(" and {CadMovEst.Data} < ") + DataFormula(ate.addDays(1));
        }
        if (Bloqueado("PerVisMovEnt")) {
            condicao += QStringLiteral(" AND m.entrada = 0");
            formula += QStringLiteral(" and {CadMovEst.Entrada} = false");
        }
        if (Bloqueado("PerVisMovSai")) {
            condicao += QStringLiteral(" AND m.entrada <> 0");
            formula += QStringLiteral(" and {CadMovEst.Entrada} = true");
        }
        linha = 2;
        {
            GuardaTransacao t(db);
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadtemp WHERE par1 = ? AND par2 = 'FrmMovEst' AND par3 = "
                                               "'TotTipoMov'"),
                                {m_ctx.NomeUsuario});
            QVariantList v{m_ctx.NomeUsuario};
            v += valores;
            db.ExecutaInstrucao(
                QStringLiteral("INSERT INTO cadtemp (par1, par2, par3, texto01, num01) SELECT ?, 'FrmMovEst', "
                               "'TotTipoMov', m.tipomov, sum(CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END) "
                               "FROM cadmovest m WHERE ")
                    + condicao + QStringLiteral(" GROUP BY m.tipomov"),
                v);
            if (!t.Confirma())
                return;
        }
        linha = 3;
        ClsRelatorio_Vinculado relatorio(m_ctx);
        relatorio.Parametro.Add(m_ctx.NomeUsuario);
        relatorio.Parametro.Add(m_ctx.NomeUsuario);
        relatorio.Parametro.Add(QStringLiteral("FrmMovEst"));
        relatorio.Parametro.Add(QStringLiteral("TotTipoMov"));
        QString totais = QStringLiteral("Rel_Estoque_TipoMov; and ") + FormulaTemp(m_ctx.NomeUsuario, "TotTipoMov");
        if (AoImprimir)
            AoImprimir(relatorio, formula, totais);
        else
            relatorio.CarregaRelatorio(QStringLiteral("Rel_Estoque"), formula, true, false,
                                       QStringLiteral("Movimentação do Estoque"), 1, true, QString(), false, 0,
                                       QString(), true, false, &totais);
    });
}

void FrmMovEst::GeraGrafico()
{
    Trata(QStringLiteral("Private Sub CmdGrafico_Click() "), [this](int& linha) {
        DBFunc& db = Banco();
        linha = 1;
        QDate de, ate;
        if (!LePeriodo(true, de, ate))
            return;
        linha = 2;
        {
            GuardaTransacao t(db);
            db.ExecutaInstrucao(
                QStringLiteral("DELETE FROM cadtemp WHERE par1 = ? AND par2 = 'FrmMovEst' AND par3 = 'Grafico'"),
                {m_ctx.NomeUsuario});
            linha = 3;
            // the rows of both grids whose day (in the monthly mode the month's first day) is in the period
            auto copia = [&](ModeloPaginado* m, bool entradas) {
                for (int i = 0; m->GaranteLinha(i); ++i) {
                    QDate dia;
                    if (m_modo == 3)
                        dia = QDate(m->Valor(i, QStringLiteral("Ano")).toInt(), m->Valor(i, QStringLiteral("Data")).toInt(),
                                    1);
                    else
                        dia = m->Valor(i, QStringLiteral("Data")).toDate();
                    if (!dia.isValid() || dia < de || dia > ate)
                        continue;
                    const double total = RuntimeVB::CDbl(m->Valor(i, QStringLiteral("Total")));
                    db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadtemp (par1, par2, par3, data01, num02, num03) "
                                                       "VALUES (?, 'FrmMovEst', 'Grafico', ?, ?, ?)"),
                                        {m_ctx.NomeUsuario, QDateTime(dia, QTime(0, 0)), entradas ? total : 0.0,
                                         entradas ? 0.0 : total});
                }
            };
            copia(m_entradas, true);
            copia(m_saidas, false);
            if (!t.Confirma())
                return;
        }
        linha = 4;
        ClsRelatorio_Vinculado relatorio(m_ctx);
        relatorio.Parametro.Add(QStringLiteral("Movimentação do Estoque"));
        const QVariant descricao =
            db.ConsultaValor(QStringLiteral("SELECT descricao FROM cadpro WHERE codigo = ?"), {m_codPro}, false)
                .ValorOuLanca();
        relatorio.Parametro.Add(QStringLiteral("Produto: %1 - %2").arg(m_codPro, RuntimeVB::TextoDe(descricao)));
        const QString formula = FormulaTemp(m_ctx.NomeUsuario, "Grafico");
        if (AoImprimir) {
            QString nada;
            AoImprimir(relatorio, formula, nada);
        } else
            relatorio.CarregaRelatorio(QStringLiteral("MovEstGrafico"), formula, true, false,
                                       QStringLiteral("Movimentação do Estoque"), 1, true, QString(), false, 0,
                                       QString(), true, false);
    });
}
