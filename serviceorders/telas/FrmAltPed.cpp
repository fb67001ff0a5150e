#include "serviceorders/telas/FrmAltPed.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/EntradaTipada.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/ModuloCtrlText.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/SituacaoOS.h"

#include <QCloseEvent>
#include <cmath>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace frmaltped {

const QString kSecao = QStringLiteral("FrmAltPed");
constexpr double kLeadTimeMaximo = 36500; // a hundred years of days

// The columns every load reads, in AddOS's order.
const QString kSelecao = QStringLiteral(
    "SELECT c.nrserv, cli.nomecli, c.ordem, c.interno, c.dtentr, c.situacao, g.descricao, c.rnc, c.data,"
    " c.leadtime, c.datainiciominimo FROM cados c LEFT JOIN cadgruos g ON c.grupo = g.auto"
    " LEFT JOIN cadcli cli ON c.cliente = cli.codicli");

QString Texto(const QVariant& v)
{
    return RuntimeVB::IsNull(v) || !v.isValid() ? QString() : RuntimeVB::TextoDe(v);
}

QString Data(const QVariant& v)
{
    return RuntimeVB::IsNull(v) || !v.isValid() || !RuntimeVB::IsDate(v)
        ? QString()
        : RuntimeVB::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// A box's text as a date, as the date boxes read it; invalid when it is not one.
QDate DataDe(const ContextoSistema& ctx, const QLineEdit* caixa)
{
    return TextoDigitado::Data(ctx, caixa->text()).value_or(QDate());
}

QString Lista(const QVector<qint32>& numeros)
{
    QStringList t;
    for (qint32 n : numeros)
        t << QString::number(n);
    return t.join(QStringLiteral(", "));
}

QString ArrayInteiros(const QVector<qint32>& numeros)
{
    QStringList t;
    for (qint32 n : numeros)
        t << QString::number(n);
    return QLatin1Char('{') + t.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace frmaltped

using frmaltped::Texto;

FrmAltPed::FrmAltPed(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAltPed"));
    m_titulo = QStringLiteral("Alterar Pedido e Data de Entrega");
    setWindowTitle(m_titulo);
    for (int i = 0; i < 11; ++i) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->installEventFilter(this);
    }
    auto larga = [](QLineEdit* c, int n) {
        c->setFixedWidth(c->fontMetrics().horizontalAdvance(QLatin1Char('0')) * n);
    };
    for (int i : {0, 1, 6, 7, 8, 9, 3})
        larga(Text[i], 11);
    larga(Text[10], 8);
    larga(Text[4], 14);
    larga(Text[5], 14);
    // the boxes' kinds: the date boxes put in the separators as the clerk types
    for (int i : {0, 1, 10})
        EntradaTipada::Aplica(ctx, Text[i], QStringLiteral("N"));
    for (int i : {3, 6, 7, 8, 9})
        EntradaTipada::Aplica(ctx, Text[i], QStringLiteral("D"));

    // the filters
    auto* filtros = new QGroupBox(QStringLiteral("O.S.:"), this);
    filtros->setObjectName(QStringLiteral("FraFiltro"));
    auto* g = new QGridLayout(filtros);
    auto rotulo = [&](const QString& t, int l, int c, QWidget* pai) {
        auto* r = new QLabel(t, pai);
        g->addWidget(r, l, c, Qt::AlignRight);
        return r;
    };
    rotulo(QStringLiteral("O.S. Inicio:"), 0, 0, filtros);
    g->addWidget(Text[0], 0, 1);
    rotulo(QStringLiteral("O.S. Fim:"), 0, 2, filtros);
    g->addWidget(Text[1], 0, 3);
    rotulo(QStringLiteral("Pedido"), 0, 4, filtros);
    g->addWidget(Text[4], 0, 5);
    LblCNC = rotulo(QStringLiteral("Programa CNC"), 0, 6, filtros);
    LblCNC->setObjectName(QStringLiteral("LblCNC"));
    g->addWidget(Text[5], 0, 7);
    rotulo(QStringLiteral("Data O.S. de:"), 1, 0, filtros);
    g->addWidget(Text[6], 1, 1);
    rotulo(QStringLiteral("até:"), 1, 2, filtros);
    g->addWidget(Text[7], 1, 3);
    rotulo(QStringLiteral("Entrega de:"), 1, 4, filtros);
    g->addWidget(Text[8], 1, 5);
    rotulo(QStringLiteral("até:"), 1, 6, filtros);
    g->addWidget(Text[9], 1, 7);
    CtrlCli = new CtrlText(m_ctx, filtros, QStringLiteral("CtrlCli"));
    CtrlEmp = new CtrlText(m_ctx, filtros, QStringLiteral("CtrlEmp"));
    rotulo(QStringLiteral("Cliente:"), 2, 0, filtros);
    g->addWidget(CtrlCli, 2, 1, 1, 5);
    rotulo(QStringLiteral("Empresa:"), 3, 0, filtros);
    g->addWidget(CtrlEmp, 3, 1, 1, 5);
    CbTipoOS = new QComboBox(filtros);
    CbTipoOS->setObjectName(QStringLiteral("CbTipoOS"));
    CbTipoOS->addItems({QStringLiteral("Todas"), QStringLiteral("Normal"), QStringLiteral("RNC")});
    rotulo(QStringLiteral("Tipo O.S.:"), 2, 6, filtros);
    g->addWidget(CbTipoOS, 2, 7);
    DbSitF = new QComboBox(filtros);
    DbSitF->setObjectName(QStringLiteral("DbSitF"));
    DbSitF->addItems(SituacaoOS::Textos({SituacaoOS::EmProgramacao, SituacaoOS::EmProducao, SituacaoOS::Concluida}));
    DbSitF->addItem(QStringLiteral("Todas"));
    DbSitF->addItem(SituacaoOS::Texto(SituacaoOS::EmEspera));
    DbSitF->setCurrentIndex(3);
    rotulo(QStringLiteral("Situação"), 3, 6, filtros);
    g->addWidget(DbSitF, 3, 7);
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar"), filtros);
    filtrar->setObjectName(QStringLiteral("CmdVis"));
    CmdMais = new QPushButton(QStringLiteral("+"), filtros);
    CmdMais->setObjectName(QStringLiteral("CmdMais"));
    CmdMais->setFixedWidth(CmdMais->fontMetrics().horizontalAdvance(QStringLiteral("+")) * 4);
    g->addWidget(filtrar, 0, 8);
    g->addWidget(CmdMais, 1, 8);
    g->setColumnStretch(9, 1);

    // the new data
    FraDados = new QGroupBox(QStringLiteral("Dados:"), this);
    FraDados->setObjectName(QStringLiteral("FraDados"));
    auto* d = new QGridLayout(FraDados);
    d->addWidget(new QLabel(QStringLiteral("Novo Ped.:"), FraDados), 0, 0, Qt::AlignRight);
    d->addWidget(Text[2], 0, 1);
    d->addWidget(new QLabel(QStringLiteral("Nova Dt. Entr.:"), FraDados), 0, 2, Qt::AlignRight);
    d->addWidget(Text[3], 0, 3);
    d->addWidget(new QLabel(QStringLiteral("LeadTime:"), FraDados), 0, 4, Qt::AlignRight);
    d->addWidget(Text[10], 0, 5);
    CtrlGruOS = new CtrlText(m_ctx, FraDados, QStringLiteral("CtrlGruOS"));
    d->addWidget(new QLabel(QStringLiteral("Grupo de Ordem de Serviço:"), FraDados), 0, 6, Qt::AlignRight);
    d->addWidget(CtrlGruOS, 0, 7);
    CmdAlterar = new QPushButton(QStringLiteral("&Alterar"), FraDados);
    CmdAlterar->setObjectName(QStringLiteral("CmdAlterar"));
    d->addWidget(CmdAlterar, 0, 8);
    d->setColumnStretch(7, 1);

    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setUniformRowHeights(true);
    LV1->setAlternatingRowColors(true);
    LV1->setMinimumSize(700, 220);

    LbReg = new QLabel(this);
    LbReg->setObjectName(QStringLiteral("LbReg"));
    cbTop = new QComboBox(this);
    cbTop->setObjectName(QStringLiteral("cbTop"));
    cbTop->setEditable(true);
    cbTop->addItems({QStringLiteral("10"), QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100"),
                     QStringLiteral("500"), QStringLiteral("1000"), QStringLiteral("Todos")});
    DbSit = new QComboBox(this);
    DbSit->setObjectName(QStringLiteral("DbSit"));
    for (int sit : SituacaoOS::EscolhasMassa())
        DbSit->addItem(SituacaoOS::Texto(sit), sit);
    DbSit->setCurrentIndex(-1);
    auto* altSit = new QPushButton(QStringLiteral("Alterar &Situação"), this);
    altSit->setObjectName(QStringLiteral("CmdAltSit"));
    auto* sair = new QPushButton(QStringLiteral("Sai&r"), this);
    sair->setObjectName(QStringLiteral("CmdSair"));
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(LbReg);
    rodape->addWidget(new QLabel(QStringLiteral("Nr Máximo Registros:"), this));
    rodape->addWidget(cbTop);
    rodape->addWidget(new QLabel(QStringLiteral("F2 = Seleciona Todos      F3 = Inverte Seleção"), this));
    rodape->addWidget(new QLabel(QStringLiteral("Situação:"), this));
    rodape->addWidget(DbSit);
    rodape->addWidget(altSit);
    rodape->addStretch(1);
    rodape->addWidget(sair);

    // one above the other, so the screen fits the main window's default size
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(filtros);
    corpo->addWidget(FraDados);
    corpo->addWidget(LV1, 1);
    corpo->addLayout(rodape);

    connect(filtrar, &QPushButton::clicked, this, [this] { CmdVis_Click(); });
    connect(CmdMais, &QPushButton::clicked, this, [this] { CmdMais_Click(); });
    connect(CmdAlterar, &QPushButton::clicked, this, [this] { CmdAlterar_Click(); });
    connect(altSit, &QPushButton::clicked, this, [this] { CmdAltSit_Click(); });
    connect(sair, &QPushButton::clicked, this, &QWidget::close);

    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        m_mudarOSProgramacao =
            LeParametroTez(ctx, QStringLiteral("MudarOSProgramacao"), QStringLiteral("0")).toString();
        const ClsAcesso acesso(&m_ctx);
        if (acesso.Permissao(QStringLiteral("MnCopiaOS")).SomenteEmpresa)
            m_empresa = acesso.getEmpresa();
        ModuloCtrlText::AbreCtrlEmpresa(*CtrlEmp, m_empresa, true);
        CtrlEmp->TabelaFiltro = QStringLiteral("c"); // the filter's alias of cados
        CtrlEmp->CampoFiltro = QStringLiteral("empresa");
        ModuloCtrlText::AbreCtrlCliente(*CtrlCli);
        CtrlGruOS->Abre(QStringLiteral("Select auto,descricao from cadgruos order by descricao"), &db,
                        QStringLiteral("auto"), QStringLiteral("descricao"));
        if (acesso.Permissao(QStringLiteral("CopiaOSBlAltPed")).NaoLib) {
            CmdAlterar->setEnabled(false);
            FraDados->setEnabled(false);
        }
        cbTop->setEditText(
            ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, frmaltped::kSecao, QStringLiteral("cbTop"), 100).toString());
        Text[5]->setEnabled(m_ctx.SoftwareCAMAtivo != 0);
        LblCNC->setEnabled(m_ctx.SoftwareCAMAtivo != 0);
        CmdMais->setEnabled(m_ctx.SoftwareCAMAtivo == 1);
        if (acesso.Permissao(QStringLiteral("BloqAltOSRNC")).NaoLib) {
            CbTipoOS->setCurrentIndex(1);
            CbTipoOS->setEnabled(false);
        }
        if (acesso.Permissao(QStringLiteral("BloqAltOSNormal")).NaoLib) {
            CbTipoOS->setCurrentIndex(2);
            CbTipoOS->setEnabled(false);
        }
        m_bloqMatriz = acesso.Permissao(QStringLiteral("BloqAltOSMatriz")).NaoLib;
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmAltPed.Form_Load"));
    }
}

FrmAltPed::~FrmAltPed() = default;

int FrmAltPed::LimiteRegistros(const QString& Texto)
{
    const QString t = Texto.trimmed();
    if (t.compare(QLatin1String("Todos"), Qt::CaseInsensitive) == 0)
        return -1;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && n >= 0 ? n : 100;
}

void FrmAltPed::AddOS(qint32 NrServ, const QString& Cliente, const QString& Ordem, const QString& Desenho,
                      const QVariant& DtEntr, int Situacao, const QString& Grupo, bool RNC, const QVariant& Data,
                      const QVariant& LeadTime, const QVariant& DataInicioMinimo)
{
    if (m_naLista.contains(NrServ))
        return;
    if (LV1->columnCount() <= 1) {
        LV1->setHeaderLabels({QStringLiteral("O.S."), QStringLiteral("Cliente"), QStringLiteral("Ordem (Pedido)"),
                              QStringLiteral("Desenho"), QStringLiteral("Data Entrega"), QStringLiteral("Situação"),
                              QStringLiteral("Grupo de Ordem de Serviço"), QStringLiteral("RNC"),
                              QStringLiteral("Data Emissão"), QStringLiteral("LeadTime"),
                              QStringLiteral("DataInicioMinimo")});
        for (int c : {4, 8, 10})
            LV1->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    }
    auto* item = new QTreeWidgetItem(
        QStringList{QString::number(NrServ), Cliente, Ordem, Desenho, frmaltped::Data(DtEntr), SituacaoOS::TextoOuSem(Situacao),
                    Grupo, RNC ? QStringLiteral("Sim") : QStringLiteral("Não"), frmaltped::Data(Data), Texto(LeadTime),
                    frmaltped::Data(DataInicioMinimo)});
    item->setData(0, Qt::UserRole, QString(QStringLiteral("K") + QString::number(NrServ)));
    item->setData(0, Qt::UserRole + 1, NrServ);
    item->setCheckState(0, Qt::Checked);
    for (int c : {4, 8, 10})
        item->setTextAlignment(c, Qt::AlignCenter);
    LV1->addTopLevelItem(item);
    m_naLista.insert(NrServ);
}

void FrmAltPed::AdicionaOrdens(const QString& Condicao, const QVariantList& Valores, int Limite)
{
    const auto linhas = m_ctx.DBPrincipal->ConsultaLinhas(
        frmaltped::kSelecao + QStringLiteral(" WHERE ") + Condicao + QStringLiteral(" ORDER BY c.nrserv")
            + (Limite >= 0 ? QStringLiteral(" LIMIT %1").arg(Limite) : QString()),
        Valores);
    LV1->setUpdatesEnabled(false);
    for (const auto& l : linhas)
        AddOS(l.value(0).toInt(), Texto(l.value(1)), Texto(l.value(2)), Texto(l.value(3)), l.value(4),
              RuntimeVB::IsNull(l.value(5)) ? -1 : l.value(5).toInt(), Texto(l.value(6)),
              !RuntimeVB::IsNull(l.value(7)) && l.value(7).toInt() != 0, l.value(8), l.value(9), l.value(10));
    LV1->setUpdatesEnabled(true);
    LbReg->setText(QString::number(linhas.size()) + QStringLiteral(" registros"));
}

bool FrmAltPed::MontaFiltro(QString& Condicao, QVariantList& Valores)
{
    QStringList c{QStringLiteral("1=1")};
    auto numero = [&](int i, const char* sql) {
        // read as the number box reads it: "1.5" is no order number (never 15)
        if (const auto n = TextoDigitado::Numero(Text[i]->text())) {
            c << QString::fromLatin1(sql);
            Valores << RuntimeVB::CLng(*n);
        }
    };
    numero(0, "c.nrserv >= ?");
    numero(1, "c.nrserv <= ?");
    if (!Text[4]->text().trimmed().isEmpty()) {
        c << QStringLiteral("c.ordem = ?");
        Valores << Text[4]->text();
    }
    const char* datas[] = {"c.data >= ?", "c.data <= ?", "c.dtentr >= ?", "c.dtentr <= ?"};
    for (int i = 6; i <= 9; ++i) {
        const QDate dt = frmaltped::DataDe(m_ctx, Text[i]);
        if (dt.isValid()) {
            c << QString::fromLatin1(datas[i - 6]);
            Valores << QDateTime(dt, QTime(0, 0));
        }
    }
    if (!CtrlCli->Codigo().isEmpty() && RuntimeVB::IsNumeric(CtrlCli->Codigo())) {
        c << QStringLiteral("c.cliente = ?");
        Valores << RuntimeVB::CLng(CtrlCli->Codigo());
    }
    QString empresa;
    CtrlEmp->AddFiltro(empresa);
    if (!empresa.trimmed().isEmpty())
        c << QStringLiteral("(") + empresa + QStringLiteral(")");
    if (CbTipoOS->currentIndex() == 1)
        c << QStringLiteral("coalesce(c.rnc, 0) = 0");
    else if (CbTipoOS->currentIndex() == 2)
        c << QStringLiteral("c.rnc = 1");
    const int situacoes[] = {SituacaoOS::EmProgramacao, SituacaoOS::EmProducao, SituacaoOS::Concluida, -1,
                             SituacaoOS::EmEspera};
    const int sit = DbSitF->currentIndex() >= 0 ? situacoes[DbSitF->currentIndex()] : -1;
    if (sit >= 0) {
        c << QStringLiteral("c.situacao = ?");
        Valores << sit;
    }
    const QString cnc = Text[5]->text().trimmed();
    if (!cnc.isEmpty()) {
        auto* cam = m_ctx.ServicoOuAviso<ProgramaCNCOS>();
        if (!cam)
            return false;
        QVector<qint32> numeros;
        for (const QString& n : cam->RetornaOSProgramaCNC(cnc).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint32 v = n.trimmed().toInt(&ok);
            if (ok)
                numeros << v;
        }
        if (numeros.isEmpty())
            return false;
        c << QStringLiteral("c.nrserv = ANY(?::int[])");
        Valores << frmaltped::ArrayInteiros(numeros);
    }
    if (m_empresa != 0) {
        c << QStringLiteral("c.empresa = ?");
        Valores << m_empresa;
    }
    if (m_bloqMatriz)
        c << QStringLiteral("coalesce(c.matriz, 0) = 0");
    Condicao = c.join(QStringLiteral(" AND "));
    return true;
}

void FrmAltPed::CmdVis_Click()
{
    try {
        Ampulheta ampulheta;
        LV1->clear();
        m_naLista.clear();
        LbReg->clear();
        QString condicao;
        QVariantList valores;
        if (!MontaFiltro(condicao, valores))
            return;
        AdicionaOrdens(condicao, valores, LimiteRegistros(cbTop->currentText()));
        for (int c = 0; c < LV1->columnCount(); ++c)
            LV1->resizeColumnToContents(c);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAltPed.CmdVis_Click"));
    }
}

QVector<qint32> FrmAltPed::Marcadas() const
{
    QVector<qint32> v;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i)
        if (LV1->topLevelItem(i)->checkState(0) == Qt::Checked)
            v << LV1->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt();
    return v;
}

void FrmAltPed::Progresso(int i, int n)
{
    setWindowTitle(QString::number(qRound(double(i) / qMax(n, 1) * 100)) + QStringLiteral("%"));
    QCoreApplication::processEvents();
}

void FrmAltPed::Termina()
{
    setWindowTitle(m_titulo);
    setEnabled(true);
}

void FrmAltPed::AlteraOrdem(qint32 NrServ, bool AltDataEntrPedido)
{
    DBFunc& db = *m_ctx.DBPrincipal;
    const auto linhas = db.ConsultaLinhas(
        QStringLiteral("SELECT dtentr, ordem, grupo, leadtime FROM cados WHERE nrserv = ?"), {NrServ});
    if (linhas.isEmpty())
        return;
    const auto& atual = linhas.first();
    const QDate entrega = frmaltped::DataDe(m_ctx, Text[3]);
    const QString pedido = Text[2]->text();
    const QString grupo = CtrlGruOS->Codigo();
    const QString lead = Text[10]->text().trimmed();
    const bool mudaLead = lead != Texto(atual.value(3)).trimmed();
    const std::optional<double> leadNumero = TextoDigitado::Numero(lead);

    GuardaTransacao trans(db);
    const qint32 log = GravaLogAlteracao(m_ctx, QStringLiteral("FrmOS"), QString::number(NrServ));
    QStringList sets;
    QVariantList valores;
    if (entrega.isValid()) {
        GravaLogAlteracaoCampo(m_ctx, atual.value(0), QDateTime(entrega, QTime(0, 0)), log, QStringLiteral("DtEntr"));
        sets << QStringLiteral("dtentr = ?");
        valores << QDateTime(entrega, QTime(0, 0));
    }
    if (!pedido.isEmpty()) {
        GravaLogAlteracaoCampo(m_ctx, atual.value(1), pedido, log, QStringLiteral("Ordem"));
        sets << QStringLiteral("ordem = ?");
        valores << pedido;
    }
    if (!grupo.isEmpty()) {
        GravaLogAlteracaoCampo(m_ctx, atual.value(2), grupo, log, QStringLiteral("Grupo"));
        sets << QStringLiteral("grupo = ?");
        valores << RuntimeVB::CLng(grupo);
    }
    if (mudaLead) {
        GravaLogAlteracaoCampo(m_ctx, atual.value(3), lead, log, QStringLiteral("LeadTime"));
        sets << QStringLiteral("leadtime = ?");
        valores << (leadNumero ? QVariant(static_cast<qint32>(*leadNumero)) : QVariant());
    }
    if (!sets.isEmpty()) {
        valores << NrServ;
        db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET ") + sets.join(QStringLiteral(", "))
                                + QStringLiteral(" WHERE nrserv = ?"),
                            valores)
            .ValorOuLanca();
    }
    if (entrega.isValid() || mudaLead)
        ModuloOS::AtualizaLeadTimeOS(m_ctx, NrServ);
    if (AltDataEntrPedido) {
        const auto pedidos = db.ConsultaLinhas(QStringLiteral("SELECT DISTINCT i.nrped, p.numpedcli FROM cadpeditem i"
                                                              " JOIN cadped p ON p.nrped = i.nrped WHERE i.nrserv = ?"
                                                              " ORDER BY 1"),
                                               {NrServ});
        for (const auto& p : pedidos) {
            const qint32 logPed = GravaLogAlteracao(m_ctx, QStringLiteral("FrmPedIntII"), Texto(p.value(0)));
            if (!pedido.isEmpty()) {
                GravaLogAlteracaoCampo(m_ctx, p.value(1), pedido, logPed, QStringLiteral("NumPedCli"));
                db.ExecutaInstrucao(QStringLiteral("UPDATE cadped SET numpedcli = ? WHERE nrped = ?"),
                                    {pedido, p.value(0)})
                    .ValorOuLanca();
            }
        }
        if (entrega.isValid())
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET dataentr = ? WHERE nrserv = ?"),
                                {QDateTime(entrega, QTime(0, 0)), NrServ})
                .ValorOuLanca();
    }
    trans.Confirma();
}

bool FrmAltPed::ValidaDados()
{
    // A box refused on leaving may still hold what was typed when the button is clicked: nothing is
    // written from a value that is no date or no number.
    auto recusa = [this](QLineEdit* caixa, const QString& mensagem) {
        m_ctx.dialogos->Mensagem(mensagem, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        caixa->setFocus();
        caixa->selectAll();
        return false;
    };
    // the new order number goes into the order and, with AltDataEntrPedido, into its internal order
    DBFunc& db = *m_ctx.DBPrincipal;
    const QString pedido = Text[2]->text();
    if (!pedido.isEmpty())
        for (const auto& [tabela, coluna] : {std::pair{"CadOS", "Ordem"}, std::pair{"CadPed", "NumPedCli"}}) {
            const QString mensagem =
                db.RecusaValor(QString::fromLatin1(tabela), QString::fromLatin1(coluna), pedido, QStringLiteral("Novo Ped."));
            if (!mensagem.isEmpty())
                return recusa(Text[2], mensagem);
        }
    if (!Text[3]->text().trimmed().isEmpty() && !frmaltped::DataDe(m_ctx, Text[3]).isValid())
        return recusa(Text[3], QStringLiteral("Data Inválida!"));
    const QString lead = Text[10]->text().trimmed();
    if (!lead.isEmpty()) {
        const std::optional<double> n = TextoDigitado::Numero(lead);
        if (!n)
            return recusa(Text[10], QStringLiteral("Valor Inválido!"));
        // whole days, and few enough that the dates counted back from the delivery exist
        if (*n != std::trunc(*n) || *n < 0 || *n > frmaltped::kLeadTimeMaximo)
            return recusa(Text[10], QStringLiteral("O LeadTime deve ser um número inteiro de dias entre 0 e 36.500."));
    }
    return true;
}

void FrmAltPed::CmdAlterar_Click()
{
    auto avisa = [this](const QString& t) {
        m_ctx.dialogos->Mensagem(t, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    };
    if (Text[2]->text().isEmpty() && Text[3]->text().isEmpty() && CtrlGruOS->Codigo().isEmpty()
        && Text[10]->text().isEmpty())
        return avisa(QStringLiteral("Necessário preencher um campo para gerar alteração"));
    if (!ValidaDados())
        return;
    const QDate entrega = frmaltped::DataDe(m_ctx, Text[3]);
    if (entrega.isValid() && entrega < m_ctx.relogio->Hoje())
        return avisa(QStringLiteral("Data de entrega deve ser superior ao dia de hoje."));
    if (!m_ctx.dialogos->Pergunta(QStringLiteral("Deseja realmente fazer essa alteração?"), m_ctx.TituloPrograma))
        return;
    setEnabled(false);
    try {
        Ampulheta ampulheta;
        const bool altPedido =
            LeParametroTez(m_ctx, QStringLiteral("AltDataEntrPedido"), QStringLiteral("0")).toString()
            != QLatin1String("0");
        const QVector<qint32> marcadas = Marcadas();
        int i = 0;
        for (qint32 nr : marcadas) {
            Progresso(++i, marcadas.size());
            AlteraOrdem(nr, altPedido);
        }
        CmdVis_Click();
        avisa(QStringLiteral("O.S. modificadas com sucesso"));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAltPed.CmdAlterar_Click"), m_ctx.DBPrincipal);
    }
    Termina();
}

void FrmAltPed::CmdAltSit_Click()
{
    ContextoSistema& ctx = m_ctx;
    DBFunc& db = *ctx.DBPrincipal;
    // The situation chosen (the list's fifth entry stands for "Em Espera").
    const int escolha = DbSit->currentIndex() < 0 ? -1 : SituacaoOS::EscolhasMassa().value(DbSit->currentIndex(), -1);
    if (escolha < 0) {
        ctx.dialogos->Mensagem(QStringLiteral("Necessário selecionar uma situação."), Dialogos::Icone::Exclamacao,
                               ctx.TituloPrograma);
        return;
    }
    if (escolha == SituacaoOS::Cancelada && ClsAcesso(&ctx).Permissao(QStringLiteral("CadPedBloqCancelar")).NaoLib) {
        ctx.dialogos->Mensagem(QStringLiteral("Não é possivel cancelar item do pedido."), Dialogos::Icone::Critico,
                               QStringLiteral("Acesso Negado"));
        return;
    }
    if (ctx.dialogos->MsgBox(QStringLiteral("Deseja realmente alterar a situacao dessas o.s.?"),
                             Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, ctx.TituloPrograma)
        != Dialogos::Resposta::Sim)
        return;
    auto ligado = [&ctx](const char* p) {
        return LeParametroTez(ctx, QString::fromLatin1(p), QStringLiteral("0")).toString().trimmed()
            != QLatin1String("0");
    };
    QString motivo;
    if (escolha == SituacaoOS::Cancelada && ligado("InfObsCancelaOS"))
        while (motivo.trimmed().isEmpty()) {
            const auto t = ctx.dialogos->InputBox(QStringLiteral("Informe um motivo para o cancelamento da O.S."),
                                                  ctx.TituloPrograma, QString());
            if (!t)
                return; // the user gave up the change
            motivo = *t;
        }
    const bool mudarProg = m_mudarOSProgramacao.trimmed() != QLatin1String("0")
        && !m_mudarOSProgramacao.trimmed().isEmpty();
    int alteradas = 0;
    try {
        Ampulheta ampulheta;
        const QVector<qint32> marcadas = Marcadas();
        if (escolha == SituacaoOS::EmProducao && !marcadas.isEmpty()) {
            const auto atrasadas = db.ConsultaArray(
                                         QStringLiteral("SELECT c.nrserv FROM cados c WHERE c.nrserv = ANY(?::int[])"
                                                        " AND c.situacao IS DISTINCT FROM ?"
                                                        " AND c.dtentr < date_trunc('day', vk_agora())%1"
                                                        " ORDER BY c.nrserv")
                                             .arg(ligado("NaoValDtEntrOSProd")
                                                      ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM cadpeditem i"
                                                                       " WHERE i.nrserv = c.nrserv)")
                                                      : QString()),
                                         {frmaltped::ArrayInteiros(marcadas), SituacaoOS::EmEspera})
                                       .ValorOuLanca();
            QVector<qint32> nums;
            if (!atrasadas.isEmpty())
                for (const QVariant& v : atrasadas[0])
                    nums << v.toInt();
            if (!nums.isEmpty()) {
                QGuiApplication::restoreOverrideCursor();
                ctx.dialogos->Mensagem(
                    QStringLiteral("Data de Entrega não pode ser igual ou inferior ao dia de hoje!\r\n"
                                   "Altere a data de entrega destas O.S. para poder alterar a "
                                   "situação para produção.\r\n")
                        + frmaltped::Lista(nums) + QStringLiteral("."),
                    Dialogos::Icone::Informacao, ctx.TituloPrograma);
                QGuiApplication::setOverrideCursor(Qt::WaitCursor);
                return;
            }
        }
        if (escolha == SituacaoOS::Cancelada) {
            QVector<qint32> comCompra;
            for (qint32 nr : marcadas)
                if (ModuloOS::TemPedidoCompraOS(m_ctx, nr, false))
                    comCompra << nr;
            if (!comCompra.isEmpty()) {
                ctx.dialogos->Mensagem(
                    QStringLiteral("Não é possivel cancelar, existem materiais com pedido de compra, "
                                   "cancele os pedidos de compras para poder cancelar.\r\n")
                        + frmaltped::Lista(comCompra) + QStringLiteral("."),
                    Dialogos::Icone::Informacao, ctx.TituloPrograma);
                return;
            }
        }
        if (escolha == SituacaoOS::Concluida && !ligado("ConcluiOS")) {
            ctx.dialogos->Mensagem(QStringLiteral("Não é possivel concluir Ordens de serviço manualmente."),
                                   Dialogos::Icone::Informacao, ctx.TituloPrograma);
            return;
        }

        setEnabled(false);
        int i = 0;
        for (qint32 nr : marcadas) {
            ++i;
            const auto linha = db.ConsultaLinhas(QStringLiteral("SELECT situacao FROM cados WHERE nrserv = ?"), {nr});
            if (linha.isEmpty())
                continue;
            const int antiga = SituacaoOS::De(linha.first().value(0));
            bool mudou = false;
            if (escolha == SituacaoOS::Concluida) {
                Progresso(i, marcadas.size());
                // the stock moves and the conclusion of one order are one unit: a failure keeps
                // neither and ends the run
                GuardaTransacao unidade(db);
                if (ctx.IntegradoQuarlenII)
                    if (auto* estoque = ctx.ServicoOuAviso<MovimentacaoEstoqueOS>())
                        estoque->MovimentaEstoqueOSConcluida(nr);
                ModuloOS::FechaOS(m_ctx, nr, true);
                if (!unidade.Confirma())
                    break;
                mudou = true;
            } else {
                if (!SituacaoOS::MudancaEmMassaPermitida(escolha, antiga, mudarProg))
                    continue;
                if (escolha == SituacaoOS::Cancelada && !mudarProg) {
                    if (ModuloOS::TemExecucaoAbertaOS(m_ctx, nr)
                        && ctx.dialogos->MsgBox(QStringLiteral("A ordem de serviço ") + QString::number(nr)
                                                    + QStringLiteral(" tem apontamentos em aberto, deseja realmente "
                                                                     "cancelar?"),
                                                Dialogos::Botoes::SimNao, Dialogos::Icone::Pergunta, ctx.TituloPrograma)
                            != Dialogos::Resposta::Sim)
                        continue;
                    if (ModuloOS::TemPedidoCompraOS(m_ctx, nr, true))
                        continue;
                }
                Progresso(i, marcadas.size());
                db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET situacao = ? WHERE nrserv = ?"), {escolha, nr})
                    .ValorOuLanca();
                if (escolha == SituacaoOS::EmProducao)
                    ModuloOS::VoltaPraProducaoOS(m_ctx, nr);
                if (escolha == SituacaoOS::Cancelada)
                    ModuloOS::CancelaOS(m_ctx, nr, false, motivo);
                mudou = true;
            }
            ++alteradas;
            const QVariant agora =
                db.ConsultaValor(QStringLiteral("SELECT situacao FROM cados WHERE nrserv = ?"), {nr}).ValorOuLanca();
            if (!RuntimeVB::IsNull(agora) && agora.toInt() != antiga) {
                const qint32 log = GravaLogAlteracao(ctx, QStringLiteral("FrmOS"), QString::number(nr));
                GravaLogAlteracaoCampo(ctx, antiga, agora.toInt(), log, QStringLiteral("situacao"));
            }
            if (mudou)
                QCoreApplication::processEvents();
        }
        if (escolha == SituacaoOS::Concluida)
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadexe e SET fim = e.inicio, executando = 0"
                                               " FROM cadseq s JOIN cados o ON o.nrserv = s.nrserv"
                                               " WHERE s.auto = e.programa AND e.executando <> 0"
                                               " AND o.situacao IS DISTINCT FROM ?"),
                                {SituacaoOS::EmProducao})
                .ValorOuLanca();
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmAltPed.CmdAltSit_Click"), &db);
    }
    Termina();
    CmdVis_Click();
    ctx.dialogos->Mensagem(alteradas > 0 ? QString::number(alteradas) + QStringLiteral(" O.S.s foram Alteradas.")
                                         : QStringLiteral("Nenhuma O.S. foi Alterada."),
                           Dialogos::Icone::Informacao, ctx.TituloPrograma);
}

void FrmAltPed::CmdMais_Click()
{
    const bool instalacao49 = LeParametro(m_ctx, QStringLiteral("Empresa"), QStringLiteral("0")).toString().trimmed()
        == QLatin1String("49");
    AbreFormularioRegistrado(instalacao49 ? QStringLiteral("FrmAltPedFiltro") : QStringLiteral("FrmImportaCNC"), m_ctx,
                             1);
}

void FrmAltPed::Tecla(int tecla)
{
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = LV1->topLevelItem(i);
        if (tecla == Qt::Key_F2)
            it->setCheckState(0, Qt::Checked);
        else
            it->setCheckState(0, it->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

bool FrmAltPed::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusIn)
        if (auto* caixa = qobject_cast<QLineEdit*>(objeto))
            QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
    return QWidget::eventFilter(objeto, evento);
}

void FrmAltPed::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F2 || evento->key() == Qt::Key_F3) {
        Tecla(evento->key());
        return;
    }
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void FrmAltPed::closeEvent(QCloseEvent* evento)
{
    ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, frmaltped::kSecao, QStringLiteral("cbTop"), cbTop->currentText());
    QWidget::closeEvent(evento);
}
