#include "sheets/ficha/FrmFichaMatOpe.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/ListViewVB.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/clsScript.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidget* ListaMatOpe(QWidget* pai, const char* nome)
{
    auto* l = new QTreeWidget(pai);
    l->setObjectName(QLatin1String(nome));
    l->setRootIsDecorated(false);
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->setColumnCount(0);
    return l;
}

const QString kMatOpeSemPermissao = QStringLiteral("Você não tem permissão para modificar!");

} // namespace

FrmFichaMatOpe::FrmFichaMatOpe(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmFichaMatOpe"));
    setWindowTitle(QStringLiteral("Liga material a posto de trabalho"));
    resize(PixelsDeTwips(11145), PixelsDeTwips(5085));
    auto* grade = new QGridLayout(this);
    auto rotulo = [this](const QString& t) { return new QLabel(t, this); };
    LvPT = ListaMatOpe(this, "LvPT");
    LvPT->setSelectionMode(QAbstractItemView::SingleSelection);
    LvAG = ListaMatOpe(this, "LvAG");
    LvLK = ListaMatOpe(this, "LvLK");
    grade->addWidget(rotulo(QStringLiteral("Postos de trabalho da ficha")), 0, 0);
    grade->addWidget(LvPT, 1, 0, 2, 1);
    grade->addWidget(rotulo(QStringLiteral("Materiais disponiveis")), 0, 1);
    grade->addWidget(LvAG, 1, 1);

    auto* botoes = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+"), this);
    add->setObjectName(QStringLiteral("CmdAdd"));
    add->setToolTip(QStringLiteral("Liga os materiais selecionados ao posto de trabalho"));
    auto* minus = new QPushButton(QStringLiteral("-"), this);
    minus->setObjectName(QStringLiteral("CmdMinus"));
    minus->setToolTip(QStringLiteral("Remove as ligações selecionadas"));
    for (QPushButton* b : {add, minus}) {
        b->setAutoDefault(false);
        b->setMaximumWidth(PixelsDeTwips(600));
        botoes->addWidget(b);
    }
    botoes->addWidget(rotulo(QStringLiteral("Materiais ligados ao posto de trabalho")));
    botoes->addStretch(1);
    auto* direita = new QVBoxLayout;
    direita->addLayout(botoes);
    direita->addWidget(LvLK, 1);
    grade->addLayout(direita, 2, 1);

    auto* transf = new QGroupBox(QStringLiteral("Transferencias"), this);
    auto* gt = new QGridLayout(transf);
    CtrlOrigem = Local("CtrlOrigem", QStringLiteral("Origem:"), gt, 0);
    CtrlDestino = Local("CtrlDestino", QStringLiteral("Destino:"), gt, 1);
    auto* baixa = new QGroupBox(QStringLiteral("Baixa de materiais e entrada do produto"), this);
    auto* gb = new QGridLayout(baixa);
    CtrlBaixa = Local("CtrlBaixa", QStringLiteral("Local Baixa:"), gb, 0);
    CtrlDestinoAca = Local("CtrlDestinoAca", QStringLiteral("Local Entrada:"), gb, 1);
    auto* definir = new QPushButton(QStringLiteral("Definir"), baixa);
    definir->setObjectName(QStringLiteral("CmdDefinir"));
    definir->setAutoDefault(false);
    gb->addWidget(definir, 2, 1, Qt::AlignRight);
    auto* molduras = new QHBoxLayout;
    molduras->addWidget(transf);
    molduras->addWidget(baixa);
    molduras->addStretch(1);
    grade->addLayout(molduras, 3, 0, 1, 2);
    grade->setColumnStretch(0, 2);
    grade->setColumnStretch(1, 3);
    grade->setRowStretch(1, 1);
    grade->setRowStretch(2, 1);

    connect(add, &QPushButton::clicked, this, &FrmFichaMatOpe::CmdAdd_Click);
    connect(minus, &QPushButton::clicked, this, &FrmFichaMatOpe::CmdMinus_Click);
    connect(definir, &QPushButton::clicked, this, &FrmFichaMatOpe::CmdDefinir_Click);
    connect(LvPT, &QTreeWidget::itemClicked, this, [this] { SelecionaOperacao(); });
    connect(LvAG, &QTreeWidget::itemClicked, this, [this] {
        if (const qint32 op = OperacaoSelecionada())
            ExecutaHook(82, op);
    });
}

CtrlText* FrmFichaMatOpe::Local(const char* nome, const QString& rotulo, QGridLayout* grade, int linha)
{
    auto* c = new CtrlText(m_ctx, this, QLatin1String(nome));
    c->setObjectName(QLatin1String(nome));
    c->setMinimumWidth(PixelsDeTwips(3600));
    auto* l = new QLabel(rotulo, this);
    l->setBuddy(c);
    grade->addWidget(l, linha, 0);
    grade->addWidget(c, linha, 1);
    return c;
}

qint32 FrmFichaMatOpe::PegaID(const QString& chave)
{
    return static_cast<qint32>(RetornaNumero(chave.mid(1)));
}

void FrmFichaMatOpe::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!m_carregado) {
        m_carregado = true;
        Carrega();
    }
}

void FrmFichaMatOpe::Carrega()
{
    DBFunc& db = m_ctx.BancoPrincipal();
    try {
        const QString sql = QStringLiteral("Select IdLocal, Descricao From CadLocEst Where IdEmpresa = ")
            + db.LiteralInteiro(Empresa) + QStringLiteral(" Order By Descricao");
        for (CtrlText* c : {CtrlOrigem, CtrlDestino, CtrlBaixa, CtrlDestinoAca})
            c->Abre(sql, &db, QStringLiteral("idlocal"), QStringLiteral("descricao"), QStringLiteral("descricao"));
        QVariant padrao = db.ConsultaValor(QStringLiteral("SELECT idlocal FROM cadlocest WHERE idempresa = ?"
                                                          " AND entradalocest = 1 ORDER BY descricao, idlocal LIMIT 1"),
                                           {Empresa})
                              .ValorOuLanca();
        if (padrao.isNull())
            padrao = db.ConsultaValor(QStringLiteral("SELECT idlocal FROM cadlocest WHERE idempresa = ?"
                                                     " ORDER BY descricao, idlocal LIMIT 1"),
                                      {Empresa})
                         .ValorOuLanca();
        if (!padrao.isNull()) {
            CtrlOrigem->setCodigo(RuntimeVB::TextoDe(padrao));
            CtrlDestino->setCodigo(RuntimeVB::TextoDe(padrao));
        }
        const QVector<QVector<QVariant>> ficha = db.ConsultaLinhas(
            QStringLiteral("SELECT id_localdestinoacabado, id_localbaixamaterial FROM cadficha WHERE nrorc = ?"),
            {NrFicha});
        if (!ficha.isEmpty()) {
            CtrlDestinoAca->setCodigo(RuntimeVB::TextoDe(ficha[0].value(0)));
            CtrlBaixa->setCodigo(RuntimeVB::TextoDe(ficha[0].value(1)));
        }
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMatOpe.Form_Load"), &db);
    }
    ExecutaHook(80, 0);
    if (LvPT->topLevelItemCount() > 0 && !LvPT->currentItem())
        LvPT->setCurrentItem(LvPT->topLevelItem(0));
    if (LvPT->currentItem())
        SelecionaOperacao();
}

void FrmFichaMatOpe::ExecutaHook(int id, qint32 operacao)
{
    clsScript script(&m_ctx);
    script.AddTela(*this);
    script.Define_hWnd(this);
    script.Add(m_ctx.DBPrincipal, QStringLiteral("DadosADO"));
    if (id != 80)
        script.Add(std::make_shared<ColecaoVB>(QVariantList{operacao}), QStringLiteral("Col"));
    script.ExecutaScript(id);
    QTreeWidget* lista = id == 80 ? LvPT : id == 81 ? LvAG : LvLK;
    for (int c = 0; c < lista->columnCount(); ++c)
        lista->resizeColumnToContents(c);
}

qint32 FrmFichaMatOpe::OperacaoSelecionada() const
{
    const QTreeWidgetItem* item = LvPT->currentItem();
    if (!item || !item->isSelected())
        return 0;
    return PegaID(ListViewVB::Chave(item));
}

void FrmFichaMatOpe::SelecionaOperacao()
{
    const QTreeWidgetItem* item = LvPT->currentItem();
    if (!item)
        return;
    if (!item->isSelected())
        LvPT->currentItem()->setSelected(true);
    const qint32 op = PegaID(ListViewVB::Chave(item));
    ExecutaHook(81, op);
    ExecutaHook(82, op);
}

void FrmFichaMatOpe::CmdAdd_Click()
{
    if (!Alterar) {
        m_ctx.dialogos->Mensagem(kMatOpeSemPermissao, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    const qint32 op = OperacaoSelecionada();
    if (op == 0)
        return;
    DBFunc& db = m_ctx.BancoPrincipal();
    try {
        GuardaTransacao transacao(db);
        const QVariant origem = CtrlOrigem->Codigo().isEmpty() ? QVariant() : QVariant(RetornaNumero(CtrlOrigem->Codigo()));
        const QVariant destino =
            CtrlDestino->Codigo().isEmpty() ? QVariant() : QVariant(RetornaNumero(CtrlDestino->Codigo()));
        for (QTreeWidgetItem* item : LvAG->selectedItems())
            db.ExecutaInstrucao(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, autoitempt, codfor, par1, par2, par3)"
                                               " VALUES (?, 'LK', ?, ?, ?, ?, ?)"),
                                {NrFicha, op, PegaID(ListViewVB::Chave(item)), item->text(2), origem, destino})
                .ValorOuLanca();
        transacao.Confirma();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMatOpe.CmdAdd_Click"), &db);
    }
    SelecionaOperacao();
}

void FrmFichaMatOpe::CmdMinus_Click()
{
    if (!Alterar) {
        m_ctx.dialogos->Mensagem(kMatOpeSemPermissao, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    DBFunc& db = m_ctx.BancoPrincipal();
    try {
        GuardaTransacao transacao(db);
        for (QTreeWidgetItem* item : LvLK->selectedItems())
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM caditemorc WHERE auto = ? AND nrorc = ? AND tipo = 'LK'"),
                                {PegaID(ListViewVB::Chave(item)), NrFicha})
                .ValorOuLanca();
        transacao.Confirma();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMatOpe.CmdMinus_Click"), &db);
    }
    if (OperacaoSelecionada() != 0)
        SelecionaOperacao();
}

void FrmFichaMatOpe::CmdDefinir_Click()
{
    if (!Alterar) {
        m_ctx.dialogos->Mensagem(kMatOpeSemPermissao, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    DBFunc& db = m_ctx.BancoPrincipal();
    auto codigo = [](CtrlText* c) { return c->Codigo().isEmpty() ? QVariant() : QVariant(static_cast<qint32>(RetornaNumero(c->Codigo()))); };
    try {
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadficha SET id_localdestinoacabado = ?, id_localbaixamaterial = ?"
                                           " WHERE nrorc = ?"),
                            {codigo(CtrlDestinoAca), codigo(CtrlBaixa), NrFicha})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, QStringLiteral("FrmFichaMatOpe.CmdDefinir_Click"), &db);
        return;
    }
    accept();
}
