/*
 * Shows the position trees of a source and a target order side by side, and copies or removes
 * branches in the target. Leaving a number box queues SaiOS, which looks the order up and fills
 * its tree; the buttons then act on the selected nodes but read the order numbers from the boxes
 * again. Adding and removing first ask DestinoAlteravel, run in a transaction and reload the
 * target tree once it is confirmed. The source order also serves to create new headings and a
 * rework order.
 */
#include "serviceorders/telas/FrmCopia.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/servicos/ModuloAjuda.h"
#include "core/telas/AbreFormulario.h"
#include "formkit/TextoDigitado.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSCopia.h"
#include "serviceorders/modulo/SituacaoOS.h"
#include "serviceorders/telas/FrmOS.h"
#include "serviceorders/telas/IconePosicao.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

// Named, not anonymous: the screens of this library are compiled together in batches.
namespace frmcopia {

// Role under which each node keeps the auto of its cadpos row. MontaArvore writes it, and it is
// the only link from a node back to the database.
constexpr int kPapelPosicao = Qt::UserRole;

// The parent widget owns the button, so callers need the pointer only to place and connect it.
QPushButton* Botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace frmcopia

using frmcopia::Botao;
using frmcopia::kPapelPosicao;

// Lays out three columns: source at 0, the two transfer buttons at 1, target at 2. Access rights
// are read last, when the button they may disable exists.
FrmCopia::FrmCopia(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCopia"));
    setWindowTitle(QStringLiteral("Cópia de Ordem de Serviço"));

    auto* grade = new QGridLayout;
    const QString rotulos[2] = {QStringLiteral("O.S. de Origem:"), QStringLiteral("O.S. de Destino:")};
    // Index 0 is the source and 1 the target, the same numbering SaiOS gets from the event filter.
    // Only the source has a label for the externo text, so the target row is filled with a
    // stretch.
    for (int i = 0; i < 2; ++i) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("text_%1").arg(i));
        Text[i]->setMaximumWidth(Text[i]->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
        Text[i]->installEventFilter(this);
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(rotulos[i], this));
        linha->addWidget(Text[i]);
        if (i == 0) {
            LbDes = new QLabel(this);
            LbDes->setObjectName(QStringLiteral("LbDes"));
            linha->addWidget(LbDes, 1);
        } else {
            linha->addStretch(1);
        }
        grade->addLayout(linha, 0, i == 0 ? 0 : 2);
        grade->addWidget(new QLabel(QStringLiteral("Posições:"), this), 1, i == 0 ? 0 : 2);
    }
    TV1 = new QTreeWidget(this);
    TV2 = new QTreeWidget(this);
    for (auto [arvore, nome] : {std::pair{TV1, "TV1"}, std::pair{TV2, "TV2"}}) {
        arvore->setObjectName(QString::fromLatin1(nome));
        arvore->setHeaderHidden(true);
        arvore->setMinimumSize(340, 380);
        grade->addWidget(arvore, 2, arvore == TV1 ? 0 : 2);
    }
    auto* meio = new QVBoxLayout;
    auto* adicionar = Botao(this, "CmdAdi", QStringLiteral("&Adicionar >>>"));
    auto* excluir = Botao(this, "CmdExc", QStringLiteral("<<< &Excluir"));
    meio->addStretch(1);
    meio->addWidget(adicionar);
    meio->addWidget(excluir);
    meio->addStretch(1);
    grade->addLayout(meio, 2, 1);
    grade->setColumnStretch(0, 1);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(2, 1);

    LbTip = new QLabel(QStringLiteral("Informe a O.S. de origem e a O.S. de destino."), this);
    LbTip->setObjectName(QStringLiteral("LbTip"));
    auto* criar = Botao(this, "CmdCriarOS", QStringLiteral("Criar O.S."));
    auto* rnc = Botao(this, "CmdRNC", QStringLiteral("Gerar RNC"));
    auto* copOS = Botao(this, "CmdCopOS", QStringLiteral("Copiar OS matriz"));
    auto* altPed = Botao(this, "CmdAltPed", QStringLiteral("Alterar Pedido e Data de Entrega"));
    CmdSolRNC = Botao(this, "CmdSolRNC", QStringLiteral("Solicitações de RNC"));
    auto* sair = Botao(this, "CmdSair", QStringLiteral("Sai&r"));
    auto* tab = Botao(this, "CmdTab", QStringLiteral("TAB"));
    // Out of sight but still connected: a click sent to it by code moves the focus to the next
    // widget.
    tab->hide();
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {criar, rnc, copOS, altPed, CmdSolRNC})
        botoes->addWidget(b);
    botoes->addStretch(1);
    botoes->addWidget(sair);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(grade, 1);
    corpo->addWidget(LbTip);
    corpo->addLayout(botoes);

    connect(adicionar, &QPushButton::clicked, this, [this] { CmdAdi_Click(); });
    connect(excluir, &QPushButton::clicked, this, [this] { CmdExc_Click(); });
    connect(criar, &QPushButton::clicked, this, [this] { CmdCriarOS_Click(); });
    connect(rnc, &QPushButton::clicked, this, [this] { CmdRNC_Click(); });
    // This screen and the next are opened by registered name, so their classes need not be known
    // here.
    connect(copOS, &QPushButton::clicked, this,
            [this] { AbreFormularioRegistrado(QStringLiteral("FrmCopOS"), m_ctx); });
    connect(altPed, &QPushButton::clicked, this,
            [this] { AbreFormularioRegistrado(QStringLiteral("FrmAltPed"), m_ctx); });
    connect(CmdSolRNC, &QPushButton::clicked, this, [this] { CmdSolRNC_Click(); });
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    connect(tab, &QPushButton::clicked, this, [this] { focusNextChild(); });

    try {
        const ClsAcesso acesso(&m_ctx);
        // Stays 0 for a user not limited to one company; OrdemExiste then leaves the company out
        // of its query.
        if (acesso.Permissao(QStringLiteral("MnCopiaOS")).SomenteEmpresa)
            m_empresa = acesso.getEmpresa();
        // This permission governs a single button; the rest of the screen stays usable without it.
        CmdSolRNC->setEnabled(!acesso.Permissao(QStringLiteral("CopiaOSBlTelaSolRNC")).NaoLib);
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmCopia.Form_Load"));
    }
}

// Builds the tree in one pass. Sorting by hierarquia puts a parent such as "1" ahead of its child
// "1.2", so the parent's node is already in nos when the child arrives. For example, auto 10 with
// pai 0 becomes a root, and auto 11 with pai 10 hangs below it.
void FrmCopia::MontaArvore(QTreeWidget& arvore, qint32 NrServ)
{
    arvore.clear();
    const auto linhas = m_ctx.BancoPrincipal().ConsultaLinhas(
        QStringLiteral("SELECT auto, coalesce(pai, 0), descricao, hierarquia FROM cadpos WHERE nrserv = ?"
                       " ORDER BY hierarquia, auto"),
        {NrServ});
    QHash<qint32, QTreeWidgetItem*> nos;
    for (const auto& l : linhas) {
        const qint32 autoPos = l.value(0).toInt(), pai = l.value(1).toInt();
        // A parent that has not been read gives null here, and the position then appears at the
        // top level instead of being dropped.
        QTreeWidgetItem* acima = pai == 0 ? nullptr : nos.value(pai);
        auto* no = acima ? new QTreeWidgetItem(acima) : new QTreeWidgetItem(&arvore);
        no->setText(0, RuntimeVB::TextoDe(l.value(3)) + QStringLiteral(" - ") + RuntimeVB::TextoDe(l.value(2)));
        no->setData(0, kPapelPosicao, autoPos);
        no->setData(0, Qt::UserRole + 1, QString(QStringLiteral("K") + QString::number(autoPos)));
        // The icon follows the pai value of the row, not the place the node got in the tree.
        no->setIcon(0, IconePosicao(pai == 0 ? 1 : 2));
        nos.insert(autoPos, no);
    }
    arvore.expandAll();
    // A filled tree starts with its first root selected, so the buttons have a position to act on
    // before the user clicks a node.
    if (arvore.topLevelItemCount() > 0)
        arvore.setCurrentItem(arvore.topLevelItem(0));
}

// Gives 0 when no node is current. CmdAdi_Click and CmdExc_Click check that the tree has nodes
// before they rely on the result.
qint32 FrmCopia::PosicaoSelecionada(const QTreeWidget& arvore)
{
    const QTreeWidgetItem* no = arvore.currentItem();
    return no ? no->data(0, kPapelPosicao).toInt() : 0;
}

// For a user limited to one company, an order of another company counts as not existing. externo
// may be null, and it is left untouched when the order is not found.
bool FrmCopia::OrdemExiste(qint32 NrServ, QString* externo) const
{
    QString sql = QStringLiteral("SELECT externo FROM cados WHERE nrserv = ?");
    QVariantList valores{NrServ};
    if (m_empresa != 0) {
        // The condition and its value are added together, so the number of ? matches the list in
        // both cases.
        sql += QStringLiteral(" AND empresa = ?");
        valores << m_empresa;
    }
    const auto linhas = m_ctx.DBPrincipal->ConsultaLinhas(sql + QStringLiteral(" LIMIT 1"), valores);
    if (linhas.isEmpty())
        return false;
    if (externo)
        *externo = RuntimeVB::TextoDe(linhas.first().value(0));
    return true;
}

// Loads the order typed in one box into the tree on its side. An unknown number is reported, then
// box and tree are emptied so that no positions of an earlier order stay beside it.
void FrmCopia::SaiOS(int indice)
{
    const QString texto = Text[indice]->text().trimmed();
    // An empty box is simply left alone, and so is a source text that is no number.
    if (texto.isEmpty() || (indice == 0 && !TextoDigitado::Numero(texto)))
        return;
    try {
        bool achou = false;
        QString externo;
        qint32 nr = 0;
        {
            // Lives in a block of its own, so it is gone before the message below waits for the
            // user.
            Ampulheta ampulheta;
            // The query runs only if the text was read as a whole number, so nr is set by then.
            achou = FrmOS::NumeroInteiro(texto, nr) && OrdemExiste(nr, &externo);
            if (achou) {
                if (indice == 0) {
                    LbDes->setText(externo);
                    LbTip->clear();
                }
                MontaArvore(indice == 0 ? *TV1 : *TV2, nr);
            }
        }
        if (!achou) {
            m_ctx.dialogos->Mensagem(QStringLiteral("Ordem de Serviço não cadastrada."), Dialogos::Icone::Exclamacao,
                                     m_ctx.TituloPrograma);
            LbDes->clear();
            Text[indice]->clear();
            (indice == 0 ? TV1 : TV2)->clear();
            // The box is emptied before it gets the focus back, so leaving it again ends at the
            // empty check and does not repeat the message.
            Text[indice]->setFocus();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmCopia.Text_LostFocus"));
    }
}

// Decides whether the target may be changed, and tells the user why not. CmdAdi_Click and
// CmdExc_Click ask at each click instead of trusting the loaded tree, since the order may have
// moved on in the meantime.
bool FrmCopia::DestinoAlteravel(qint32 NrServ)
{
    const auto linhas = m_ctx.DBPrincipal->ConsultaLinhas(
        QStringLiteral("SELECT coalesce(rnc, 0), coalesce(matriz, 0) FROM cados WHERE nrserv = ? AND situacao = ?"),
        {NrServ, SituacaoOS::EmProgramacao});
    // The situation is part of the query, so no row means that the order is missing or is past
    // programming; both get the same message.
    if (linhas.isEmpty()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("A O.S. deve estar em programação para ser alterada."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return false;
    }
    // The order's rnc and matriz flags select the rule to apply. An empty text means no block.
    const QString bloqueio = ModuloOS::MensagemBloqueioAlteracaoOS(m_ctx, linhas.first().value(0).toInt() != 0,
                                                                   linhas.first().value(1).toInt() != 0);
    if (!bloqueio.isEmpty()) {
        m_ctx.dialogos->Mensagem(bloqueio, Dialogos::Icone::Critico, QStringLiteral("Acesso negado"));
        return false;
    }
    return true;
}

// Disabling the widget disables its child controls too, so a second click cannot start another
// copy or removal while one is running.
void FrmCopia::Habilita(bool sim)
{
    setEnabled(sim);
}

// Copies the branch selected in the source into the target. What is already in the target decides
// where it goes and with which quantity.
void FrmCopia::CmdAdi_Click()
{
    qint32 origem = 0, destino = 0;
    if (!FrmOS::NumeroInteiro(Text[0]->text().trimmed(), origem)
        || !FrmOS::NumeroInteiro(Text[1]->text().trimmed(), destino))
        return;
    DBFunc& db = *m_ctx.DBPrincipal;
    Habilita(false);
    try {
        // The target is checked first, so its message appears even when the source tree is empty.
        if (DestinoAlteravel(destino) && TV1->topLevelItemCount() > 0) {
            Ampulheta ampulheta;
            const qint32 copiada = PosicaoSelecionada(*TV1);
            GuardaTransacao trans(db);
            if (TV2->topLevelItemCount() > 0) {
                // The target already has positions, so the branch goes below the selected one.
                // Quantity 0 is passed because no order quantity is looked up in this case.
                ModuloOS::CopiaRamoPosicao(m_ctx, copiada, PosicaoSelecionada(*TV2), destino, 0, false);
            } else {
                // For an empty target the branch becomes the root (parent 0) and needs a quantity,
                // taken from the sales order item linked to the target. With qtdos 50, 50 is
                // passed on; a null qtdos counts as 0.
                const double quant =
                    db.ConsultaValor(QStringLiteral("SELECT coalesce(i.qtdos, 0) FROM cados o"
                                                    " JOIN cadpeditem i ON i.auto = o.autopeditem WHERE o.nrserv = ?"),
                                     {destino})
                        .ValorOuLanca()
                        .toDouble();
                ModuloOS::CopiaRamoPosicao(m_ctx, copiada, 0, destino, quant, false);
            }
            // The tree is read again only after the commit, so it shows stored positions and keeps
            // the old picture if the transaction is not confirmed.
            if (trans.Confirma())
                MontaArvore(*TV2, destino);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CmdAdi_Click"), &db);
    }
    // Also reached after an error, since the catch block does not return; otherwise the screen
    // would stay disabled.
    Habilita(true);
}

// Removes the selected position with its branch and the rows that depend on it, in one
// transaction, after a confirmation.
void FrmCopia::CmdExc_Click()
{
    qint32 destino = 0;
    if (TV2->topLevelItemCount() == 0 || !FrmOS::NumeroInteiro(Text[1]->text().trimmed(), destino))
        return;
    DBFunc& db = *m_ctx.DBPrincipal;
    Habilita(false);
    try {
        // The question comes only once the target is known to be changeable, and the transaction
        // opens after the answer, so none is held while the user thinks.
        if (DestinoAlteravel(destino)
            && m_ctx.dialogos->Pergunta(QStringLiteral("Deseja realmente remover este item da O.S.?"),
                                        m_ctx.TituloPrograma)) {
            Ampulheta ampulheta;
            GuardaTransacao trans(db);
            // the position and its branch: its own path, and the paths that continue it
            const QString ramo = QStringLiteral(
                "SELECT r.auto FROM cadpos r, cadpos p WHERE p.auto = ? AND r.nrserv = ? AND (r.auto = p.auto"
                " OR (coalesce(p.hierarquia, '') <> '' AND left(r.hierarquia, length(p.hierarquia) + 1)"
                " = p.hierarquia || '.'))");
            // Each statement below contains ramo once, so the same two values fit them: the
            // position, then its order. The order number also ties the rows removed to the target
            // typed. Because of the dot, path "1.1" takes in "1.1.2" but not "1.10"; a position
            // without a path removes only itself.
            const QVariantList chaves{PosicaoSelecionada(*TV2), destino};
            // what hangs on the steps and lines that go (links, template values, the needs' links)
            for (const char* tabela :
                 {"DELETE FROM cadseqlk WHERE autoseq IN (SELECT auto FROM cadseq WHERE posicao IN (",
                  "DELETE FROM cadseqcampos WHERE autoseq IN (SELECT auto FROM cadseq WHERE posicao IN (",
                  "UPDATE cadneccom SET programa = NULL WHERE programa IN (SELECT auto FROM cadseq WHERE posicao IN (",
                  "UPDATE cadneccom SET autoositem = NULL WHERE autoositem IN (SELECT auto FROM cadositem"
                  " WHERE autopos IN ("})
                db.ExecutaInstrucao(QString::fromLatin1(tabela) + ramo + QStringLiteral("))"), chaves).ValorOuLanca();
            // The order matters: the statements above find their rows through cadseq and
            // cadositem, so those go only now. cadpos goes last, because ramo reads the branch
            // from it and would find nothing for the other tables once it was gone. These need one
            // closing parenthesis where the earlier group, nested one level deeper, needs two.
            for (const char* tabela :
                 {"DELETE FROM cadseq WHERE posicao IN (", "DELETE FROM cadositem WHERE autopos IN (",
                  "DELETE FROM cadposdim WHERE autopos IN (", "DELETE FROM cadpos WHERE auto IN ("})
                db.ExecutaInstrucao(QString::fromLatin1(tabela) + ramo + QLatin1Char(')'), chaves).ValorOuLanca();
            if (trans.Confirma())
                MontaArvore(*TV2, destino);
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("CmdExc_Click"), &db);
    }
    Habilita(true);
}

// Creates the requested number of orders from the heading of the source. Unlike the rework order,
// no position copy is asked for here, and the source tree plays no part.
void FrmCopia::CmdCriarOS_Click()
{
    qint32 origem = 0;
    if (!FrmOS::NumeroInteiro(Text[0]->text().trimmed(), origem)) {
        m_ctx.dialogos->Mensagem(QStringLiteral("O.S. inválida!"), Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    const auto quant = m_ctx.dialogos->InputBox(
        QStringLiteral("Informe a Quantidade de O.S. que deseja gerar apartir desta O.S."), m_ctx.TituloPrograma,
        QStringLiteral("1"));
    // read as a number box reads it: "1.5" is no count, never 15
    const auto quantas = quant ? TextoDigitado::Numero(*quant) : std::nullopt;
    // A cancelled box leaves quantas empty, so cancelling, unreadable text and counts below 1 end
    // here without a message. An answer of 3 passes 3 to the copy in a single call.
    if (!quantas || RuntimeVB::CLng(*quantas) < 1)
        return;
    try {
        qint32 nova = 0;
        {
            Ampulheta ampulheta;
            nova = ModuloOS::CopiaCabecalhoOS(m_ctx, origem, RuntimeVB::CLng(*quantas), false);
        }
        // A result of 0 means nothing was created, which is reported as an invalid source order.
        m_ctx.dialogos->Mensagem(nova ? QStringLiteral("O.S. Criada com Sucesso!") : QStringLiteral("O.S. inválida!"),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

// Asks for a reason and a quantity, then creates one rework order from the source. The selection
// in the source tree decides how much of it is copied. Both answers are collected before the
// transaction begins.
void FrmCopia::CmdRNC_Click()
{
    qint32 origem = 0;
    if (!FrmOS::NumeroInteiro(Text[0]->text().trimmed(), origem))
        return;
    // Cancelling gives the same empty text as an empty answer, so either way the user is told that
    // a reason is required.
    const QString motivo = m_ctx.dialogos
                               ->InputBox(QStringLiteral("Informe o motivo da RNC."), m_ctx.TituloPrograma, QString())
                               .value_or(QString());
    if (motivo.isEmpty()) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Para gerar a RNC é necessário informar um motivo."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    // A cancelled box becomes empty text and goes through the same reading as a typed answer.
    const QString quantidade =
        m_ctx.dialogos->InputBox(QStringLiteral("Informe a quantidade a produzir."), m_ctx.TituloPrograma, QString())
            .value_or(QString());
    // "1.5" is no quantity (never 15): refused as letters are
    const auto lida = TextoDigitado::Numero(quantidade);
    if (!lida) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Valor invalido"), Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        qint32 nova = 0;
        {
            Ampulheta ampulheta;
            // the reference is drawn and written in one unit with the whole rework order
            GuardaTransacao trans(db);
            // One heading is made, with the last argument true where CmdCriarOS_Click passes
            // false. A result of 0 leaves the function with the transaction unconfirmed and
            // without a success message.
            nova = ModuloOS::CopiaCabecalhoOS(m_ctx, origem, 1, true);
            if (!nova)
                return;
            // Runs after the heading exists, replacing its remark and order number. For source
            // 4711 and reason "trinca" the remark reads "Referente a O.S. 4711 - trinca".
            db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET obs = ?, ordem = ? WHERE nrserv = ?"),
                                {QString(QStringLiteral("Referente a O.S. ") + QString::number(origem)
                                         + QStringLiteral(" - ") + motivo),
                                 ModuloOS::ProximaOrdemRNC(m_ctx), nova})
                .ValorOuLanca();
            // Three cases follow: a root node stands for the whole source order, a lower node for
            // its own branch only, and no selection leaves the new order with its heading alone.
            const QTreeWidgetItem* no = TV1->currentItem();
            const double quant = *lida;
            if (no && !no->parent()) {
                // The whole-order copy takes a whole number in a variable of its own, while the
                // branch copy below gets the quantity as it was read.
                qint32 q = RuntimeVB::CLng(quant);
                // a cancelled quantity box ends the unit: no order, no reference used up
                if (!ModuloOS::CopiaPosicoesOS(m_ctx, origem, nova, q, false))
                    return;
            } else if (no) {
                // Parent 0 makes the chosen position the root of the new order, although it sat
                // below another one in the source.
                ModuloOS::CopiaRamoPosicao(m_ctx, no->data(0, kPapelPosicao).toInt(), 0, nova, quant, false);
            }
            // Runs once the positions are in the new order and before the commit, so its removals
            // belong to the same unit as the copy.
            ModuloOS::ExcluiSequenciasExpedicaoOS(m_ctx, nova);
            if (!trans.Confirma())
                return;
        }
        // Placed after the block, so the transaction is over and the wait cursor released before
        // the message waits for the user.
        m_ctx.dialogos->Mensagem(QStringLiteral("OS Nr: ") + QString::number(nova)
                                     + QStringLiteral(" Criada com sucesso."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
    }
}

void FrmCopia::CmdSolRNC_Click()
{
    // The result is tested because opening may give no window; the focus is set only on one that
    // exists.
    if (QWidget* lista = AbreFormularioRegistrado(QStringLiteral("FrmListaSolRNC"), m_ctx))
        lista->setFocus();
}

// Only watches the two number boxes. No event is consumed, so they behave as ordinary edits and
// the lookup happens on top of that.
bool FrmCopia::eventFilter(QObject* objeto, QEvent* evento)
{
    for (int i = 0; i < 2; ++i) {
        if (objeto != Text[i])
            continue;
        if (evento->type() == QEvent::FocusIn) {
            // Waits for the current event to end, as the mouse press that gives the focus would
            // otherwise clear the selection.
            QTimer::singleShot(0, Text[i], &QLineEdit::selectAll);
        } else if (evento->type() == QEvent::FocusOut) {
            const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
            // A change of window or an opening popup does not count as leaving. For a real exit
            // SaiOS is queued, because it may show a message and set the focus, which has to wait
            // until this focus change is complete.
            if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
                QMetaObject::invokeMethod(
                    this, [this, i] { SaiOS(i); }, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// Ctrl+F1 opens the help of this screen; F1 alone is passed on like other keys.
void FrmCopia::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1 && (evento->modifiers() & Qt::ControlModifier)) {
        ModuloAjuda::AbreAjuda(m_ctx, QStringLiteral("FrmCopia"));
        return;
    }
    QWidget::keyPressEvent(evento);
}
