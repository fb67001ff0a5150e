#include "serviceorders/telas/FrmCadSeqLK.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ListViewVB.h"
#include "formkit/script/ObjetosScript.h"
#include "serviceorders/modulo/SituacaoOS.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

QTreeWidget* ListaLigacao(QWidget* pai, const char* nome)
{
    auto* l = new QTreeWidget(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setRootIsDecorated(false);
    l->setAllColumnsShowFocus(true);
    l->setHeaderLabels({QString()}); // the scripts give the columns
    return l;
}

QWidget* ComTitulo(QWidget* pai, const QString& titulo, QWidget* lista)
{
    auto* caixa = new QWidget(pai);
    auto* v = new QVBoxLayout(caixa);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(titulo, caixa));
    v->addWidget(lista, 1);
    return caixa;
}

} // namespace

FrmCadSeqLK::FrmCadSeqLK(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCadSeqLK"));
    setWindowTitle(QStringLiteral("Liga sequencias aos agregados."));
    setModal(true);
    LvPT = ListaLigacao(this, "LvPT");
    LvAG = ListaLigacao(this, "LvAG");
    LvLK = ListaLigacao(this, "LvLK");
    LvAG->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LvLK->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const auto lookup = [this](const char* nome) {
        auto* c = new CtrlText(m_ctx, this, QString::fromLatin1(nome));
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    CtrlOrigem = lookup("CtrlOrigem");
    CtrlDestino = lookup("CtrlDestino");
    CtrlBaixa = lookup("CtrlBaixa");
    CtrlDestinoAca = lookup("CtrlDestinoAca");
    const auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setAutoDefault(false);
        return b;
    };
    CmdAdd = botao("CmdAdd", QStringLiteral(">"));
    CmdMinus = botao("CmdMinus", QStringLiteral("<"));
    CmdDefinir = botao("CmdDefinir", QStringLiteral("Definir"));
    CmdAdd->setToolTip(QStringLiteral("Ligar os agregados selecionados à sequencia"));
    CmdMinus->setToolTip(QStringLiteral("Desligar os agregados selecionados"));

    auto* transf = new QGroupBox(QStringLiteral("Transferencias"), this);
    auto* gt = new QGridLayout(transf);
    gt->addWidget(new QLabel(QStringLiteral("Origem:"), transf), 0, 0);
    gt->addWidget(CtrlOrigem, 0, 1);
    gt->addWidget(new QLabel(QStringLiteral("Destino:"), transf), 1, 0);
    gt->addWidget(CtrlDestino, 1, 1);
    gt->setColumnStretch(1, 1);
    auto* baixa = new QGroupBox(QStringLiteral("Baixa de materiais e entrada do produto"), this);
    auto* gb = new QGridLayout(baixa);
    gb->addWidget(new QLabel(QStringLiteral("Local Entrada:"), baixa), 0, 0);
    gb->addWidget(CtrlDestinoAca, 0, 1);
    gb->addWidget(new QLabel(QStringLiteral("Local Baixa:"), baixa), 1, 0);
    gb->addWidget(CtrlBaixa, 1, 1);
    gb->addWidget(CmdDefinir, 0, 2, 2, 1);
    gb->setColumnStretch(1, 1);

    auto* meio = new QVBoxLayout;
    meio->addStretch(1);
    meio->addWidget(CmdAdd);
    meio->addWidget(CmdMinus);
    meio->addStretch(1);
    auto* listas = new QHBoxLayout;
    listas->addWidget(ComTitulo(this, QStringLiteral("Sequencias da Posição"), LvPT), 1);
    listas->addWidget(ComTitulo(this, QStringLiteral("Agregados disponiveis"), LvAG), 1);
    listas->addLayout(meio);
    listas->addWidget(ComTitulo(this, QStringLiteral("Agregados ligados a sequencia"), LvLK), 1);
    auto* quadros = new QHBoxLayout;
    quadros->addWidget(transf, 1);
    quadros->addWidget(baixa, 1);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(listas, 1);
    corpo->addLayout(quadros);

    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAdd_Click(); });
    connect(CmdMinus, &QPushButton::clicked, this, [this] { CmdMinus_Click(); });
    connect(CmdDefinir, &QPushButton::clicked, this, [this] { CmdDefinir_Click(); });
    connect(LvPT, &QTreeWidget::itemClicked, this, [this] {
        const qint32 seq = SequenciaSelecionada();
        if (seq == 0)
            return;
        MontaAgregados(seq);
        HabilitaLigacao(seq);
    });
    connect(LvAG, &QTreeWidget::itemClicked, this, [this] {
        const qint32 seq = SequenciaSelecionada();
        if (seq != 0)
            MontaLigados(seq);
    });
}

void FrmCadSeqLK::ConfiguraAncoras()
{
    // the lists grow with the window, the frames keep to the bottom (the layouts hold them there)
    resize(PixelsDeTwips(11430), PixelsDeTwips(5100));
}

void FrmCadSeqLK::showEvent(QShowEvent* evento)
{
    // The caller's Posicao is set between the making and the showing.
    if (!m_carregado) {
        m_carregado = true;
        Carrega();
    }
    QDialog::showEvent(evento);
}

void FrmCadSeqLK::Carrega()
{
    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        const auto os = db.ConsultaLinhas(QStringLiteral("SELECT o.empresa, o.nrserv, o.situacao,"
                                                         " o.id_localdestinoacabado, o.id_localbaixamaterial"
                                                         " FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv"
                                                         " WHERE p.auto = ?"),
                                          {Posicao});
        const QVector<QVariant> o = os.isEmpty() ? QVector<QVariant>(5) : os[0];
        const qint32 empresa = RuntimeVB::IsNull(o.value(0)) ? 0 : o.value(0).toInt();
        m_nrServ = o.value(1).toInt();
        const int situacao = RuntimeVB::IsNull(o.value(2)) ? -1 : o.value(2).toInt();
        m_bloqueada = SituacaoOS::Encerrada(situacao);
        if (m_bloqueada)
            for (QPushButton* b : {CmdAdd, CmdMinus, CmdDefinir})
                b->setEnabled(false);
        ConfiguraAncoras();

        const QString sql = QStringLiteral("select idlocal,descricao from cadlocest where idempresa=")
            + QString::number(empresa) + QStringLiteral(" order by descricao");
        for (CtrlText* c : {CtrlOrigem, CtrlDestino, CtrlBaixa, CtrlDestinoAca})
            c->Abre(sql, &db, QStringLiteral("idlocal"), QStringLiteral("descricao"));
        QVariant entrada = db.ConsultaValor(QStringLiteral("SELECT idlocal FROM cadlocest WHERE idempresa = ?"
                                                           " ORDER BY (entradalocest = 1) DESC, idlocal LIMIT 1"),
                                            {empresa})
                               .Valor();
        const auto preset = [](CtrlText* c, const QVariant& v) {
            if (v.isValid() && !RuntimeVB::IsNull(v))
                c->setCodigo(QString::number(v.toLongLong()));
        };
        preset(CtrlOrigem, entrada);
        preset(CtrlDestino, entrada);
        preset(CtrlDestinoAca, o.value(3));
        preset(CtrlBaixa, o.value(4));
        MontaSequencias();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

qint32 FrmCadSeqLK::PegaID(const QString& Chave)
{
    const QString numero = Chave.mid(1);
    if (numero.isEmpty() || !numero.at(0).isDigit())
        return 0;
    bool ok = false;
    const qint64 v = numero.toLongLong(&ok);
    return ok && v > 0 && v <= std::numeric_limits<qint32>::max() ? static_cast<qint32>(v) : 0;
}

bool FrmCadSeqLK::Script(qint32 id, const QVariant& sequencia, QTreeWidget* lista)
{
    ObjetosGancho col;
    if (sequencia.isValid())
        col.push_back({"Col", std::make_shared<ColecaoVB>(QVariantList{sequencia})});
    const bool ok = ExecutaGancho(m_ctx, id, {.tela = this, .extras = std::move(col), .funcoes = false}).ok;
    for (int c = 0; c < lista->columnCount(); ++c)
        lista->resizeColumnToContents(c);
    return ok;
}

qint32 FrmCadSeqLK::SequenciaSelecionada() const
{
    QTreeWidgetItem* item = LvPT->currentItem();
    return item && item->isSelected() ? PegaID(ListViewVB::Chave(item)) : 0;
}

void FrmCadSeqLK::MontaSequencias()
{
    Script(2080, QVariant(), LvPT);
    // as the old list did, the first row is the selected one when the script chose none
    if (!LvPT->currentItem() && LvPT->topLevelItemCount() > 0)
        LvPT->setCurrentItem(LvPT->topLevelItem(0));
    const qint32 seq = SequenciaSelecionada();
    if (seq != 0) {
        MontaAgregados(seq);
        HabilitaLigacao(seq);
    }
}

void FrmCadSeqLK::MontaAgregados(qint32 Sequencia)
{
    Script(2081, Sequencia, LvAG);
    MontaLigados(Sequencia);
}

void FrmCadSeqLK::MontaLigados(qint32 Sequencia)
{
    Script(2082, Sequencia, LvLK);
}

void FrmCadSeqLK::HabilitaLigacao(qint32 Sequencia)
{
    const QString bloq =
        LeParametroTez(m_ctx, QStringLiteral("BloqOSItemSeqConcluida"), QStringLiteral("1")).toString().trimmed();
    if (bloq.isEmpty() || bloq == QLatin1String("0"))
        return;
    const QVariant concluido = m_ctx.DBPrincipal
                                   ->ConsultaValor(QStringLiteral("SELECT concluido::int FROM cadseq WHERE auto = ?"),
                                                   {Sequencia})
                                   .Valor();
    const bool habilita = !m_bloqueada && !(concluido.isValid() && !concluido.isNull() && concluido.toInt() != 0);
    CmdAdd->setEnabled(habilita);
    CmdMinus->setEnabled(CmdAdd->isEnabled());
}

QVariant FrmCadSeqLK::Local(CtrlText* lookup)
{
    const QString c = lookup->Codigo().trimmed();
    bool ok = false;
    const qint64 v = c.toLongLong(&ok);
    return ok ? QVariant(v) : QVariant();
}

void FrmCadSeqLK::CmdAdd_Click()
{
    const qint32 seq = SequenciaSelecionada();
    if (seq == 0)
        return;
    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        for (QTreeWidgetItem* item : LvAG->selectedItems()) {
            const qint32 linha = PegaID(ListViewVB::Chave(item));
            if (linha == 0)
                continue;
            db.ExecutaInstrucao(
                  QStringLiteral("INSERT INTO cadseqlk (autoseq, autoositem, idlocalorigem, idlocaldestino)"
                                 " VALUES (?, ?, ?::int, ?::int)"),
                  {seq, linha, Local(CtrlOrigem), Local(CtrlDestino)}, false)
                .ValorOuLanca();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
    MontaAgregados(seq);
}

void FrmCadSeqLK::CmdMinus_Click()
{
    try {
        DBFunc& db = *m_ctx.DBPrincipal;
        for (QTreeWidgetItem* item : LvLK->selectedItems()) {
            const qint32 ligacao = PegaID(ListViewVB::Chave(item));
            if (ligacao != 0)
                db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadseqlk WHERE auto = ?"), {ligacao}, false)
                    .ValorOuLanca();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
    const qint32 seq = SequenciaSelecionada();
    if (seq != 0)
        MontaAgregados(seq);
}

void FrmCadSeqLK::CmdDefinir_Click()
{
    try {
        m_ctx.DBPrincipal
            ->ExecutaInstrucao(QStringLiteral("UPDATE cados SET id_localdestinoacabado = ?::int,"
                                              " id_localbaixamaterial = ?::int WHERE nrserv = ?"),
                               {Local(CtrlDestinoAca), Local(CtrlBaixa), m_nrServ}, false)
            .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
        return;
    }
    close();
}
