#include "scheduling/FrmAceSeq.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/ModuloForm.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/sistema/FrmBar.h"
#include "scheduling/ModuloAgruSeq.h"
#include "serviceorders/modulo/SituacaoOS.h"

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
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// The filter's choices: a text and the situations it lists (-1 closes a shorter list).
struct Situacao {
    const char* texto;
    int situacoes[3];
};
constexpr int kProg = SituacaoOS::EmProgramacao, kProd = SituacaoOS::EmProducao, kEsp = SituacaoOS::EmEspera;
// clang-format off
const Situacao kSituacoes[] = {
    {"Programação", {kProg, -1, -1}},
    {"Produção", {kProd, -1, -1}},
    {"Espera", {kEsp, -1, -1}},
    {"Programação + Produção", {kProg, kProd, -1}},
    {"Programação + Produção + Espera", {kProg, kProd, kEsp}},
    {"Programação + Espera", {kProg, kEsp, -1}},
    {"Produção + Espera", {kProd, kEsp, -1}},
};
// clang-format on

// The choice as the numeric filter's list ("0;1;5").
QString FiltroSituacoes(const Situacao& s)
{
    QStringList l;
    for (int v : s.situacoes)
        if (v >= 0)
            l << QString::number(v);
    return l.join(QLatin1Char(';'));
}

const char* const kColunas[] = {"O.S.", "Pedido",  "Cliente",  "Desenho", "Rev.",
                                "Data", "Entrega", "Situação", "Empresa"};
constexpr int kColunaEntrega = 6;

QWidget* JanelaPrincipal()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("Principal"))
            return w;
    return nullptr;
}

QString TextoCelula(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

} // namespace

FrmAceSeq::FrmAceSeq(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAceSeq"));
    setWindowTitle(QStringLiteral("Reprogramar"));

    ChkAvancado = new QCheckBox(QStringLiteral("Avançado"), this);
    ChkAvancado->setObjectName(QStringLiteral("ChkAvancado"));

    Frame2 = new QGroupBox(QStringLiteral("Filtros O.S.:"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    CbSit = new QComboBox(Frame2);
    CbSit->setObjectName(QStringLiteral("CbSit"));
    for (const Situacao& s : kSituacoes)
        CbSit->addItem(QString::fromUtf8(s.texto));
    auto* filtros = new QGridLayout(Frame2);
    filtros->addWidget(CbSit, 0, 0, 1, 2);
    const char* rotulos[] = {"O.S.:", "Pedido:"};
    for (int i = 0; i < 2; ++i) {
        auto* rotulo = new QLabel(QString::fromUtf8(rotulos[i]), Frame2);
        rotulo->setObjectName(QStringLiteral("Label_%1").arg(i));
        Text[i] = new QLineEdit(Frame2);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        rotulo->setBuddy(Text[i]);
        filtros->addWidget(rotulo, 0, 2 + 2 * i);
        filtros->addWidget(Text[i], 0, 3 + 2 * i);
    }
    CmdVis = new QPushButton(QStringLiteral("Visualizar"), Frame2);
    CmdVis->setObjectName(QStringLiteral("CmdVis"));
    filtros->addWidget(CmdVis, 0, 6);
    filtros->setColumnStretch(3, 1);
    filtros->setColumnStretch(5, 1);

    Frame1 = new QGroupBox(QStringLiteral("Seleção  F2 = Selecionar Tudo, F3 = Inverter Seleção"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Lv1 = new QTreeWidget(Frame1);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    Lv1->setRootIsDecorated(false);
    Lv1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lv1->setUniformRowHeights(true);
    // no columns until the first list (a list without columns would head itself "1")
    Lv1->setHeaderHidden(true);
    auto* lista = new QVBoxLayout(Frame1);
    lista->addWidget(Lv1);

    CmdAcerta = new QPushButton(QStringLiteral("R&eprogramar sequências"), this);
    CmdAcerta->setObjectName(QStringLiteral("CmdAcerta"));
    L1 = new QLabel(this);
    L1->setObjectName(QStringLiteral("L1"));
    L2 = new QLabel(this);
    L2->setObjectName(QStringLiteral("L2"));

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(CmdAcerta);
    rodape->addWidget(L1, 1);
    rodape->addWidget(L2);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(ChkAvancado);
    tudo->addWidget(Frame2);
    tudo->addWidget(Frame1, 1);
    tudo->addLayout(rodape);
    // without the list (the simple mode) the slack goes below the run command, not above it
    tudo->addStretch(0);

    connect(ChkAvancado, &QCheckBox::toggled, this, &FrmAceSeq::ChkAvancado_Click);
    connect(CmdVis, &QPushButton::clicked, this, &FrmAceSeq::CmdVis_Click);
    connect(CmdAcerta, &QPushButton::clicked, this, &FrmAceSeq::CmdAcerta_Click);
    connect(Lv1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int coluna) {
        if (coluna == 0)
            Lv1_ItemCheck(item);
    });
    Lv1->installEventFilter(this);

    Form_Load();
}

bool FrmAceSeq::Tecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_F2: Marca(true); return true;
    case Qt::Key_F3: Marca(false); return true;
    default: return false;
    }
}

void FrmAceSeq::keyPressEvent(QKeyEvent* evento)
{
    if (!Tecla(evento->key()))
        QWidget::keyPressEvent(evento);
}

bool FrmAceSeq::eventFilter(QObject* objeto, QEvent* evento)
{
    // the list would take F2 as an edit key
    if (objeto == Lv1 && evento->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent*>(evento)->key()))
        return true;
    return QWidget::eventFilter(objeto, evento);
}

void FrmAceSeq::Form_Load()
{
    try {
        const QString titulo = m_ctx.TituloPrograma;
        const bool modo = ConfiguracaoUsuario::Le(titulo, objectName(), QStringLiteral("modo"), 0).toInt() != 0;
        const int situacao = ConfiguracaoUsuario::Le(titulo, objectName(), QStringLiteral("situacao"), 2).toInt();
        CbSit->setCurrentIndex(situacao >= 0 && situacao < CbSit->count() ? situacao : -1);
        ChkAvancado->setChecked(modo);
        ChkAvancado_Click(); // the size follows the mode also when it did not change
        // that installation always works in the advanced mode
        if (LeParametro(m_ctx, QStringLiteral("Empresa"), QStringLiteral("0")).toInt() == 49) {
            ChkAvancado->setChecked(true);
            ChkAvancado->setEnabled(false);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAceSeq.Form_Load"), m_ctx.DBPrincipal);
    }
}

void FrmAceSeq::ChkAvancado_Click()
{
    const bool avancado = ChkAvancado->isChecked();
    Frame1->setVisible(avancado);
    Frame2->setVisible(avancado);
    layout()->activate();
    const QSize alvo = avancado ? QSize(PixelsDeTwips(8025), PixelsDeTwips(6855))
                                : QSize(PixelsDeTwips(3495), PixelsDeTwips(2010));
    setMinimumSize(minimumSizeHint());
    // inside the main window the sub-window takes the new size too, so the filters and the run
    // command are never left under its old frame
    DimensionaForm(this, alvo.expandedTo(minimumSizeHint()));
    ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, objectName(), QStringLiteral("modo"), avancado ? 1 : 0);
}

void FrmAceSeq::CmdVis_Click()
{
    try {
        if (CbSit->currentIndex() < 0) {
            m_ctx.dialogos->Mensagem(QStringLiteral("É necessário selecionar um filtro de situação."),
                                     Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            CbSit->setFocus();
            return;
        }
        ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, objectName(), QStringLiteral("situacao"),
                                   CbSit->currentIndex());
        DBFunc& db = *m_ctx.DBPrincipal;
        QVariantList valores;
        QString sql = QStringLiteral(
            "SELECT cados.nrserv, cados.ordem AS pedido, cadcli.nomecli AS cliente, cados.interno AS desenho,"
            " cados.revisao AS rev, cados.data, cados.dtentr AS entrega,"
            " ")
            + SituacaoOS::CaseSql(QStringLiteral("cados.situacao"))
            + QStringLiteral(" AS situacao, cademp.empfan AS empresa"
            " FROM cados JOIN cadcli ON cados.cliente = cadcli.codicli JOIN cademp ON cados.empresa = cademp.codigo"
            " WHERE ");
        sql += ModuloTextBox::MontaFiltroNumero(QStringLiteral("cados.situacao"),
                                                FiltroSituacoes(kSituacoes[CbSit->currentIndex()]), false,
                                                &valores);
        if (!Text[0]->text().trimmed().isEmpty())
            sql += QStringLiteral(" AND ")
                + ModuloTextBox::MontaFiltroNumero(QStringLiteral("cados.nrserv"), Text[0]->text(), false, &valores);
        if (!Text[1]->text().trimmed().isEmpty())
            sql += QStringLiteral(" AND ")
                + ModuloTextBox::MontaFiltroTexto(m_ctx, QStringLiteral("cados.ordem"), Text[1]->text(), false, false,
                                                  false, &db, &valores);
        sql += QStringLiteral(" ORDER BY cados.situacao DESC, cados.dtentr, cados.nrserv");
        Ampulheta ampulheta;
        const RecordsetPtr rs = db.ConsultaRecordset(sql, valores, false).ValorOuLanca();
        Lv1->setVisible(false);
        m_marcando = true;
        Lv1->clear();
        QStringList cabecalhos;
        for (const char* c : kColunas)
            cabecalhos << QString::fromUtf8(c);
        Lv1->setHeaderLabels(cabecalhos);
        Lv1->setHeaderHidden(false);
        for (const auto& linha : rs->Linhas()) {
            QStringList textos;
            for (int i = 0; i < 9; ++i)
                textos << TextoCelula(linha.value(i));
            auto* item = new QTreeWidgetItem(Lv1, textos);
            item->setData(0, Qt::UserRole, QString(QLatin1Char('K') + textos[0]));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
        m_marcando = false;
        for (int i = 0; i < Lv1->columnCount(); ++i)
            Lv1->resizeColumnToContents(i);
        Lv1->setVisible(true);
    } catch (...) {
        m_marcando = false;
        Lv1->setVisible(true);
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAceSeq.CmdVis_Click"), m_ctx.DBPrincipal);
    }
}

void FrmAceSeq::Lv1_ItemCheck(QTreeWidgetItem* item)
{
    if (m_marcando)
        return;
    m_marcando = true;
    const Qt::CheckState marca = item->checkState(0);
    for (QTreeWidgetItem* selecionado : Lv1->selectedItems())
        selecionado->setCheckState(0, marca);
    m_marcando = false;
}

void FrmAceSeq::Marca(bool todos)
{
    m_marcando = true;
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Lv1->topLevelItem(i);
        item->setCheckState(0, todos || item->checkState(0) != Qt::Checked ? Qt::Checked : Qt::Unchecked);
    }
    m_marcando = false;
}

void FrmAceSeq::CmdAcerta_Click()
{
    if (!m_ctx.dialogos->Pergunta(QStringLiteral("Deseja realmente reprogramar as sequências?"), m_ctx.TituloPrograma))
        return;
    const bool avancadoHabilitado = ChkAvancado->isEnabled();
    {
        Ampulheta ampulheta;
        CmdAcerta->setEnabled(false);
        Frame1->setEnabled(false);
        Frame2->setEnabled(false);
        ChkAvancado->setEnabled(false);
        try {
            Programa();
            m_ctx.dialogos->Mensagem(QStringLiteral("Reprogramação concluída com sucesso!"),
                                     Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        } catch (...) {
            TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAceSeq.CmdAcerta_Click"), m_ctx.DBPrincipal);
        }
    }
    CmdAcerta->setEnabled(true);
    Frame1->setEnabled(true);
    Frame2->setEnabled(true);
    ChkAvancado->setEnabled(avancadoHabilitado);
    L1->clear();
    L2->clear();
}

void FrmAceSeq::Programa()
{
    DBFunc& db = *m_ctx.DBPrincipal;
    auto respira = [this] {
        repaint();
        QCoreApplication::processEvents();
    };
    const bool porTempo =
        RuntimeVB::CLng(LeParametroTez(m_ctx, QStringLiteral("AgruSeqPorTempo"), QStringLiteral("0"))) != 0;
    // the clearing and the batch read and write the planned load: one planner at a time
    ModuloAgruSeq::TravaCarga trava(m_ctx, porTempo);
    // the orders to plan and their delivery dates; a bad date ends the run at its order
    std::vector<ModuloAgruSeq::OrdemLote> ordens;
    qint32 ruim = 0;
    QString dataRuim;
    QVector<qint32> depois; // the orders after the bad one, never planned
    auto adiciona = [&](qint32 nr, const QDateTime& entrega, const QString& texto) {
        if (ruim)
            depois << nr;
        else if (!entrega.isValid()) {
            ruim = nr;
            dataRuim = texto;
        } else
            ordens.push_back({nr, entrega});
    };
    if (ChkAvancado->isChecked()) {
        for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = Lv1->topLevelItem(i);
            if (item->checkState(0) == Qt::Checked)
                adiciona(item->text(0).toInt(),
                         QDate::fromString(item->text(kColunaEntrega), QStringLiteral("dd/MM/yyyy")).startOfDay(),
                         item->text(kColunaEntrega).trimmed());
        }
    } else {
        if (porTempo) {
            // the load-based steps start from an empty plan
            L1->setText(QStringLiteral("Limpando Programação"));
            respira();
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET data = getdate()::date FROM cados"
                                               " WHERE cadseq.nrserv = cados.nrserv AND cados.situacao IN (0, 1)"
                                               " AND cadseq.concluido = 0"),
                                {}, false)
                .ValorOuLanca();
        }
        const RecordsetPtr rs = db.ConsultaRecordset(QStringLiteral("SELECT nrserv, dtentr FROM cados WHERE situacao IN"
                                                                    " (0, 1) ORDER BY situacao DESC, dtentr, nrserv"),
                                                     {}, false)
                                    .ValorOuLanca();
        for (const auto& l : rs->Linhas())
            adiciona(l.value(0).toInt(), l.value(1).isNull() ? QDateTime() : l.value(1).toDateTime(), QString());
    }
    L1->setText(QStringLiteral("Reprogramando"));
    const int total = int(ordens.size()) + (ruim ? 1 : 0);
    L2->setText(QString::number(total));
    std::unique_ptr<FrmBar> barra;
    if (total > 0) {
        barra = std::make_unique<FrmBar>(JanelaPrincipal());
        barra->Bar->setRange(0, total);
        barra->Bar->setValue(0);
        barra->show();
    }
    ModuloAgruSeq(m_ctx).ReprogramaLote(ordens, true, [&](int feitos) {
        L2->setText(QString::number(total - feitos - 1));
        barra->Bar->setValue(feitos + 1);
        respira();
    });
    if (ruim) {
        // the run ends at the order, and the clerk learns which orders got their plan
        auto lista = [](const QVector<qint32>& nrs) {
            QStringList t;
            for (qint32 n : nrs)
                t << QString::number(n);
            return t.isEmpty() ? QStringLiteral("nenhuma") : t.join(QStringLiteral(", "));
        };
        QVector<qint32> feitas;
        for (const auto& o : ordens)
            feitas << o.NrServ;
        const QString motivo = dataRuim.isEmpty()
            ? QStringLiteral("A O.S. %1 está sem data de entrega").arg(ruim)
            : QStringLiteral("A O.S. %1 tem a data de entrega \"%2\", que não é uma data").arg(ruim).arg(dataRuim);
        throw ErroSistema(RuntimeVB::ErroTiposIncompativeis,
                          motivo + QStringLiteral(": a reprogramação parou nela.\r\nO.S. reprogramadas: ")
                              + lista(feitas) + QStringLiteral(".\r\nO.S. não reprogramadas: ")
                              + lista(QVector<qint32>{ruim} + depois) + QStringLiteral("."),
                          QStringLiteral("FrmAceSeq.CmdAcerta_Click"));
    }
}

bool FrmAceSeq::GravaDataSequencia(qint32 Auto, const QDate& Data)
{
    DBFunc& db = *m_ctx.DBPrincipal;
    db.RemoveAll();
    db.Add(QStringLiteral("data"), Data.startOfDay());
    db.Add(QStringLiteral("DataSequencia"), true);
    return db.Update(QStringLiteral("CadSeq"), QStringLiteral("Auto=") + db.LiteralInteiro(Auto));
}
