// The positions editor's deletions (a position with its sub-tree, one sequence), the checks made
// when a box is left, the keys of the whole form and of the tree, and the links to other screens.
#include "serviceorders/telas/FrmPos.h"
#include "formkit/cadastro/ArvoreCadastro.h"
#include "formkit/TextoDigitado.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloAjuda.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/FormCadastro.h"
#include "core/telas/FrmVisLogAlt.h"
#include "core/telas/ModuloForm.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/ServicosFuncoes.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSCopia.h"
#include "serviceorders/telas/ApoioFrmPos.h"
#include "sheets/TelasContratadasSheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

using Icone = Dialogos::Icone;
using namespace ApoioFrmPos;

namespace {

// The positions of a sub-tree: the path itself and the paths below it. The segments of an order's
// paths all have one width, so "01.01" never takes "01.10"; the dot keeps "1.1" from "1.10" even
// on paths numbered before a family grew.
const char* const kSubArvore = "p.nrserv = ? AND (lower(p.hierarquia::text) = lower(?::text)"
                               " OR starts_with(lower(p.hierarquia::text), lower(?::text) || '.'))";

} // namespace

// ---------------------------------------------------------------- deleting a position

bool FrmPos::TemRelacionamento(const QString& NrServ, const QString& Hierarquia)
{
    // Answers true when the deletion must be refused, and by then the user has already seen the
    // reason, so ExcluiPosicao simply stops. The checks run over the whole sub-tree and end at the
    // first one that finds something; an empty tree has nothing to check.
    try {
        if (Tv1->topLevelItemCount() == 0)
            return false;
        DBFunc& db = Banco();
        const qint32 nr = NrServ.toInt();
        // The three values fill the three placeholders of kSubArvore in order: the order number,
        // the path for the equality, the path for the prefix. With "01.02" that takes "01.02" and
        // "01.02.01" but not "01.03". Each query below contains the condition once and no other
        // placeholder, so the same list serves them all; they must also name cadpos as p.
        const QVariantList chave{nr, Hierarquia, Hierarquia};
        const QString sub = QString::fromLatin1(kSubArvore);
        // Rows are fetched here, not a mere yes or no, because the message names each position
        // that blocks the deletion. The EXISTS keeps a position with several executed sequences on
        // a single line.
        const auto apontadas = db.ConsultaLinhas(
            QStringLiteral("SELECT p.hierarquia, p.descricao FROM cadpos p WHERE ") + sub
                + QStringLiteral(" AND EXISTS (SELECT 1 FROM cadseq s JOIN cadexe e ON e.programa = s.auto"
                                 " WHERE s.posicao = p.auto) ORDER BY p.hierarquia"),
            chave);
        if (!apontadas.isEmpty()) {
            QString texto = QStringLiteral("Não é possivel excluir porque as seguintes posições já tem apontamento.")
                + QStringLiteral("\n") + QStringLiteral("Posição: ") + QStringLiteral("\n");
            for (const auto& l : apontadas)
                texto += QStringLiteral("\t") + TextoCampo(l.value(0)) + QStringLiteral(" - ") + TextoCampo(l.value(1))
                    + QStringLiteral("\n");
            Mensagem(texto, static_cast<int>(Icone::Informacao));
            return true;
        }
        auto ha = [&](const QString& sql) { return db.ConsultaValor(sql, chave).ValorOuLanca().toBool(); };
        // This request points straight at the position through posicaornc, and it blocks whatever
        // its situacao is.
        if (ha(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadsolrnc r JOIN cadpos p ON p.auto = r.posicaornc WHERE ")
               + sub + QStringLiteral(")"))) {
            Mensagem(
                QStringLiteral("Não é possivel excluir essa posição porque ela esta ligada a uma solicitação de RNC"),
                static_cast<int>(Icone::Informacao));
            return true;
        }
        // Here the request reaches the position through one of its sequences, and a situacao of 1
        // no longer blocks. The coalesce matters: a null compared with 1 would give null and let
        // the row slip by, whereas 0 keeps it blocking.
        if (ha(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadsolrnc r JOIN cadseq s ON s.auto = r.programa"
                              " JOIN cadpos p ON p.auto = s.posicao WHERE coalesce(r.situacao, 0) <> 1 AND ")
               + sub + QStringLiteral(")"))) {
            Mensagem(QStringLiteral("Não é possivel excluir essa posição porque ela esta ligada a uma solicitação de "
                                    "RNC, Cancele a RNC para poder excluir essa posição"),
                     static_cast<int>(Icone::Informacao));
            return true;
        }
        // A material need blocks only when it has a purchase order and the setting is on. With the
        // setting off DeletaPosicao deletes no needs, it only clears their link to the item, so
        // there is nothing to protect.
        if (m_autoGeraNecCom
            && ha(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadneccom n JOIN cadositem i ON i.auto = n.autoositem"
                                 " JOIN cadpos p ON p.auto = i.autopos WHERE n.idpedcom IS NOT NULL AND ")
                  + sub + QStringLiteral(")"))) {
            Mensagem(QStringLiteral("Não é possivel excluir essa posição, existem materiais com pedido de compra, "
                                    "cancele os pedidos de compras para poder excluir a posição."),
                     static_cast<int>(Icone::Informacao));
            return true;
        }
        // The same rule for services, reached through the sequence instead of the item and
        // governed by its own setting.
        if (m_autoGeraNecComServ
            && ha(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadneccom n JOIN cadseq s ON s.auto = n.programa"
                                 " JOIN cadpos p ON p.auto = s.posicao WHERE n.idpedcom IS NOT NULL AND ")
                  + sub + QStringLiteral(")"))) {
            Mensagem(QStringLiteral("Não é possivel excluir essa posição, existem serviços com pedido de compra, "
                                    "cancele os pedidos de compras para poder excluir a posição."),
                     static_cast<int>(Icone::Informacao));
            return true;
        }
        return false;
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".TemRelacionamento"), m_ctx.DBPrincipal);
        // An error counts as a link: if the checks could not finish, the position stays.
        return true;
    }
}

bool FrmPos::DeletaPosicao(qint32 NrServ, qint32 Posicao)
{
    // The connection is taken outside the try so that the catch block can still roll back on it.
    // Everything between the guard and Confirma is one unit: either the log, the dependent rows
    // and the positions all change, or none do.
    DBFunc& db = Banco();
    try {
        GuardaTransacao trans(db);
        ModuloOS::MarcaComprometido(m_ctx, true, NrServ);
        ModuloOS::MontaHierarquiaPosicao(m_ctx, NrServ);
        // The two calls above work on the same connection, so the transaction is checked again
        // before anything is deleted. Without this, the deletes below could run outside a
        // transaction and a failure halfway would leave a sub-tree partly removed.
        if (!trans.Aberta())
            throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A transação da exclusão foi desfeita."),
                              QStringLiteral("FrmPos.DeletaPosicao"));
        // The path is read by key after MontaHierarquiaPosicao has run, not taken from the screen,
        // so the condition matches what the table holds at this moment.
        const QString hierarquia = TextoCampo(
            db.ConsultaValor(QStringLiteral("SELECT hierarquia FROM cadpos WHERE auto = ?"), {Posicao}).ValorOuLanca());
        // An empty path must never reach the deletes: the equality in kSubArvore would then match
        // every position of the order whose path is empty too, not just the chosen one.
        if (hierarquia.trimmed().isEmpty()) {
            trans.Desfaz();
            Mensagem(QStringLiteral("Posição sem Hierarquia, não é possivel excluir."),
                     static_cast<int>(Icone::Critico));
            return false;
        }
        const QString sub = QString::fromLatin1(kSubArvore);
        const QVariantList chave{NrServ, hierarquia, hierarquia};
        // the deletion log of each position of the sub-tree, in path order
        const auto posicoes = db.ConsultaLinhas(
            QStringLiteral("SELECT p.auto, coalesce(p.hierarquia, '') FROM cadpos p WHERE ") + sub
                + QStringLiteral(" ORDER BY p.hierarquia"),
            chave);
        // The entries are gathered while the positions still exist and written in one call, inside
        // the transaction, so a rollback takes the log back together with the deletion.
        QVector<LogAlteracao> logs;
        for (const auto& p : posicoes) {
            LogAlteracao log;
            // The reference is the order number, not the position, because AbreLogExclusao filters
            // by order. Position 57 at "01.02" is therefore identified by the old value, "57 -
            // 01.02", with "Exclusão" as the new value.
            log.Ref = QString::number(NrServ);
            CampoLogAlteracao campo;
            campo.Campo = QStringLiteral("NrServ");
            campo.ValorAnterior = QString(TextoCampo(p.value(0)) + QStringLiteral(" - ") + TextoCampo(p.value(1)));
            campo.ValorPosterior = QStringLiteral("Exclusão");
            log.Campos.append(campo);
            logs.append(log);
        }
        // The name given here has to stay equal to the one AbreLogExclusao passes to Filtra,
        // otherwise the entries are written but not found.
        GravaLogAlteracaoLote(db, objectName() + QStringLiteral(" - Posicao"), logs);
        // what hangs on the positions, then the positions, each table in one statement
        const QString seqs = QStringLiteral("(SELECT s.auto FROM cadseq s JOIN cadpos p ON p.auto = s.posicao WHERE ")
            + sub + QStringLiteral(")");
        const QString itens = QStringLiteral(
                                  "(SELECT i.auto FROM cadositem i JOIN cadpos p ON p.auto = i.autopos WHERE ")
            + sub + QStringLiteral(")");
        const QString posSub = QStringLiteral("(SELECT p.auto FROM cadpos p WHERE ") + sub + QStringLiteral(")");
        // Each statement embeds the sub-tree condition exactly once, which is why the one key list
        // fits all of them.
        auto apaga = [&](const QString& sql) { db.ExecutaInstrucao(sql, chave).ValorOuLanca(); };
        // The order of the statements matters, since the subqueries are evaluated again each time:
        // rows that hang on a sequence or an item are found through cadseq, cadositem and cadpos,
        // so they have to be handled while those rows are still there.
        apaga(QStringLiteral("DELETE FROM cadseqcampos WHERE autoseq IN ") + seqs);
        apaga(QStringLiteral("DELETE FROM cadseqlk WHERE autoseq IN ") + seqs);
        if (m_autoGeraNecComServ)
            apaga(QStringLiteral("DELETE FROM cadneccom WHERE idpedcom IS NULL AND programa IN ") + seqs);
        // a need that stays (one with a purchase order, or every one without the setting) keeps its
        // purchase and loses the link to the rows that go
        apaga(QStringLiteral("UPDATE cadneccom SET programa = NULL WHERE programa IN ") + seqs);
        // From here on the seqs subquery finds nothing, so any new cleanup keyed on a sequence
        // belongs above this line.
        apaga(QStringLiteral("DELETE FROM cadseq WHERE posicao IN ") + posSub);
        if (m_autoGeraNecCom)
            apaga(QStringLiteral("DELETE FROM cadneccom WHERE idpedcom IS NULL AND autoositem IN ") + itens);
        apaga(QStringLiteral("UPDATE cadneccom SET autoositem = NULL WHERE autoositem IN ") + itens);
        // The same holds for the itens subquery: needs linked to items must be deleted or unlinked
        // before this point.
        apaga(QStringLiteral("DELETE FROM cadositem WHERE autopos IN ") + posSub);
        apaga(QStringLiteral("DELETE FROM cadposdim WHERE autopos IN ") + posSub);
        // The positions go last because every subquery above joins or reads cadpos to find the
        // sub-tree.
        apaga(QStringLiteral("DELETE FROM cadpos p WHERE ") + sub);
        ModuloOS::LiberaPrimeirasSequencias(m_ctx, NrServ);
        ModuloOS::MarcaComprometido(m_ctx, false, NrServ);
        // Confirma is only tried on a transaction that is still open, and a refusal becomes an
        // exception, so the caller cannot take an unconfirmed deletion for a finished one.
        if (!trans.Aberta() || !trans.Confirma())
            throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A exclusão da posição não foi confirmada."),
                              QStringLiteral("FrmPos.DeletaPosicao"));
        return true;
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".DeletaPosicao"), m_ctx.DBPrincipal);
        // The guard has already been destroyed when this block runs; this covers a transaction
        // that is still active on the connection. The rollback comes before MarcaComprometido
        // because PostgreSQL rejects further statements in a transaction that has failed.
        if (db.TransacaoAtiva())
            db.RollBackTrans();
        ModuloOS::MarcaComprometido(m_ctx, false, NrServ);
        return false;
    }
}

void FrmPos::ExcluiPosicao()
{
    try {
        // The refusals come first and the question last, so the user is not asked to confirm
        // something that would be turned down anyway.
        if (getOSConcluidaOuCancelada(false))
            return;
        QTreeWidgetItem* no = NoSelecionado();
        if (!no || Tv1->topLevelItemCount() == 0)
            return;
        const qint32 nr = m_osCarregada.toInt();
        const qint32 pos = BuscaAutoPos();
        // TemRelacionamento has already shown its message, so nothing more is said here.
        if (TemRelacionamento(m_osCarregada, Text[1]->text()))
            return;
        const QString pergunta = TemComponentes(pos)
            ? QStringLiteral("Esta Posição contem componentes, Deseja excluir ela e seus componentes?")
            : QStringLiteral("Deseja realmente excluir Posição?");
        if (!Pergunta(pergunta))
            return;
        // the node to select next: the previous sibling, else the parent, else the first node
        QTreeWidgetItem* pai = no->parent();
        // The neighbour is worked out before the deletion, while the node still has its place in
        // the tree. The second of two roots (index 1) leads to the first, a first child (index 0)
        // leads to its parent, and the first root has neither, so proximo stays 0.
        const int indice = pai ? pai->indexOfChild(no) : Tv1->indexOfTopLevelItem(no);
        const bool primeiro = !pai && indice == 0;
        qint32 proximo = 0;
        if (!primeiro) {
            QTreeWidgetItem* anterior = indice > 0 ? (pai ? pai->child(indice - 1) : Tv1->topLevelItem(indice - 1))
                                                   : nullptr;
            QTreeWidgetItem* escolhido = anterior ? anterior : pai;
            // Only the number is kept, not the node pointer, because MontaList rebuilds the list
            // before the selection is set. The key text has one character in front of the number,
            // which mid(1) drops.
            if (escolhido)
                proximo = escolhido->data(0, kPapelChave).toString().mid(1).toInt();
        }
        bool ok = false;
        {
            Ampulheta ampulheta;
            // The form takes no input while the deletion runs. DeletaPosicao handles its own
            // errors and answers false, so the form is enabled again after a failure as well.
            // Disabling also takes the focus away, hence the setFocus on the tree afterwards.
            setEnabled(false);
            ok = DeletaPosicao(nr, pos);
            setEnabled(true);
        }
        Tv1->setFocus();
        if (!ok)
            return;
        MontaList(m_osCarregada);
        // With proximo at 0, or when the position is not found in the rebuilt tree, the selection
        // stays as MontaList left it.
        if (QTreeWidgetItem* n = proximo ? Tv1->ItemDe(proximo) : nullptr) {
            {
                // The tree's signals are held back so that selecting the node does not start its
                // own loading; MontaTree is called once, explicitly, right after.
                const QSignalBlocker quieto(Tv1);
                Tv1->setCurrentItem(n);
            }
            MontaTree(m_osCarregada, proximo, 0);
        }
        RecarregaFrmOS();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CmdExc_Click"), m_ctx.DBPrincipal);
    }
}

void FrmPos::RecarregaFrmOS()
{
    // the order editor's summary of positions follows, when it is browsing
    for (QWidget* w : FormsCarregados()) {
        if (w->objectName() != QLatin1String("FrmOS"))
            continue;
        if (auto* cad = dynamic_cast<FormCadastro*>(w); cad && cad->ModoCadastro() == 0) {
            // The code already in the box is handed back unchanged, which makes the screen take up
            // the same order again. An empty box means no order is open there, and a screen that
            // is adding or editing is skipped so that its entries are not overwritten.
            auto* codigo = w->findChild<QLineEdit*>(QStringLiteral("Text_0"));
            if (codigo && !codigo->text().isEmpty())
                cad->DefineCodigoCadastro(codigo->text());
        }
    }
}

// ---------------------------------------------------------------- deleting a sequence

bool FrmPos::ValidaExcluirSequencia(qint32 Programa)
{
    // The sense is the reverse of TemRelacionamento: true means the sequence may go. Each refusal
    // shows its own message, and an error also answers false.
    try {
        if (getOSConcluidaOuCancelada(false))
            return false;
        DBFunc& db = Banco();
        if (Achou(db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadexe WHERE programa = ? LIMIT 1"), {Programa})
                      .ValorOuLanca())) {
            Mensagem(QStringLiteral("Esta Sequencia já foi executada e não é possivel excluir ela."),
                     static_cast<int>(Icone::Informacao));
            return false;
        }
        // CmdExcSeq_Click relies on this check: under the same setting it deletes the needs of the
        // sequence without looking at idpedcom, so a need with a purchase order has to be stopped
        // here.
        if (m_autoGeraNecComServ
            && Achou(db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadneccom WHERE programa = ?"
                                                     " AND idpedcom IS NOT NULL LIMIT 1"),
                                      {Programa})
                         .ValorOuLanca())) {
            Mensagem(QStringLiteral("Não é possivel excluir essa sequencia, existem serviços com pedido de compra, "
                                    "cancele os pedidos de compras para poder excluir a sequencia."),
                     static_cast<int>(Icone::Informacao));
            return false;
        }
        if (Ligado("ValidaExcluirSeqComItem")) {
            // An item whose code equals the MPPadrao parameter does not block the deletion. If the
            // parameter is empty, the first half of the condition is true and every linked item
            // blocks.
            const QString padrao = TextoCampo(LeParametroTez(m_ctx, QStringLiteral("MPPadrao"), QString())).trimmed();
            // IS DISTINCT FROM treats an item without a code as different from the default, where
            // <> would give null and hide it; citext makes the comparison ignore case. The left
            // join keeps items whose code has no row in cadpro.
            const auto materiais = db.ConsultaLinhas(
                QStringLiteral("SELECT i.codigo, p.descricao FROM cadositem i LEFT JOIN cadpro p ON p.codigo = i.codigo"
                               " WHERE i.programa = ? AND (?::text = '' OR i.codigo IS DISTINCT FROM ?::citext)"
                               " ORDER BY i.auto"),
                {Programa, padrao, padrao});
            if (!materiais.isEmpty()) {
                QString texto = QStringLiteral(
                                    "Não é possivel excluir essa sequencia, pois ela esta ligada aos seguintes "
                                    "materiais: ")
                    + QStringLiteral("\n");
                for (const auto& m : materiais)
                    texto += TextoCampo(m.value(0)) + QStringLiteral(" - ") + TextoCampo(m.value(1))
                        + QStringLiteral("\n");
                Mensagem(texto, static_cast<int>(Icone::Critico), QStringLiteral("Validação de exclusão"));
                return false;
            }
        }
        return true;
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".ValidaExcluirSequencia"), m_ctx.DBPrincipal);
        return false;
    }
}

void FrmPos::CmdExcSeq_Click()
{
    // The caption of the add button doubles as state: anything other than "&Adicionar" means a
    // sequence is being entered. Changing that caption elsewhere would break this test and the one
    // for the page keys in Form_KeyDown.
    if (m_editSeq || CmdAdiSeq->text() != QLatin1String("&Adicionar"))
        return;
    DBFunc& db = Banco();
    try {
        if (List2->count() == 0) {
            Mensagem(QStringLiteral("Não existem sequência para ser excluída."), static_cast<int>(Icone::Exclamacao));
            return;
        }
        const qint32 seq = Text[27]->text().toInt();
        if (!ValidaExcluirSequencia(seq))
            return;
        if (!Pergunta(QStringLiteral("Deseja realmente excluir Programa?"))) {
            CmdAdi->setFocus();
            return;
        }
        const qint32 pos = BuscaAutoPos();
        // Read before the deletion, while the sequence still exists; the result is used for both
        // status calculations below.
        const bool porQtd = ModuloOS::UsaQtdAponPrograma(m_ctx, seq);
        // The following sequence has to be found now, because the query joins the row that is
        // about to be deleted. With sequences 10, 20 and 30, deleting 20 gives 30; deleting 30
        // gives no row, and the recalculation below is skipped.
        const QVariant proxima = db.ConsultaValor(
                                       QStringLiteral("SELECT s.auto FROM cadseq s JOIN cadseq a ON a.auto = ?"
                                                      " WHERE s.posicao = a.posicao AND s.sequencia > a.sequencia"
                                                      " ORDER BY s.sequencia, s.auto LIMIT 1"),
                                       {seq})
                                     .ValorOuLanca();
        {
            // The inner block ends the guard's life before the screen is reloaded, so the reload
            // does not run inside this transaction.
            GuardaTransacao trans(db);
            auto faz = [&](const QString& sql, const QVariantList& v) { db.ExecutaInstrucao(sql, v).ValorOuLanca(); };
            // No idpedcom condition is needed here because ValidaExcluirSequencia has already
            // refused a sequence with a purchased need under the same setting.
            if (m_autoGeraNecComServ)
                faz(QStringLiteral("DELETE FROM cadneccom WHERE programa = ?"), {seq});
            faz(QStringLiteral("DELETE FROM cadseqlk WHERE autoseq = ?"), {seq});
            faz(QStringLiteral("DELETE FROM cadseqcampos WHERE autoseq = ?"), {seq});
            // With the setting off the needs are still there; they keep their row and only lose
            // the link to the sequence.
            faz(QStringLiteral("UPDATE cadneccom SET programa = NULL WHERE programa = ?"), {seq});
            faz(QStringLiteral("DELETE FROM cadseq WHERE auto = ?"), {seq});
            // The items belong to the position, which stays, so they are unlinked and not deleted.
            faz(QStringLiteral("UPDATE cadositem SET programa = NULL WHERE programa = ?"), {seq});
            // The following sequence now has a different predecessor, so its released quantity is
            // worked out again after the row is gone. The status is calculated after that update
            // and therefore sees the new quantity.
            if (Achou(proxima)) {
                faz(QStringLiteral("UPDATE cadseq SET qtdliberada = GET_QTD_LIBERADA_PROGRAMA(auto) WHERE auto = ?"),
                    {proxima});
                faz(QStringLiteral("UPDATE cadseq SET status = ? WHERE auto = ?"),
                    {ModuloOS::CalculaStatusSequencia(m_ctx, proxima.toInt(), porQtd), proxima});
            }
            faz(QStringLiteral("UPDATE cadpos SET temtratamento = get_tem_tratamento_posicao(auto) WHERE auto = ?"),
                {pos});
            ModuloOS::AtualizaConcluidoPosicao(m_ctx, pos);
            // Removing the last open sequence can finish the position. It is then marked as
            // concluded, and the effect moves one level up: the first sequence of the parent
            // position gets a new released quantity and status. A position without a parent, or
            // whose parent has no sequences, ends here.
            if (ModuloOS::PosicaoSemSequenciaAberta(m_ctx, pos)) {
                faz(QStringLiteral("UPDATE cadpos SET concluido = 1 WHERE auto = ?"), {pos});
                const QVariant primeira =
                    db.ConsultaValor(QStringLiteral("SELECT s.auto FROM cadseq s JOIN cadpos p ON p.pai = s.posicao"
                                                    " WHERE p.auto = ? ORDER BY s.sequencia, s.auto LIMIT 1"),
                                     {pos})
                        .ValorOuLanca();
                if (Achou(primeira)) {
                    faz(QStringLiteral(
                            "UPDATE cadseq SET qtdliberada = GET_QTD_LIBERADA_PROGRAMA(auto) WHERE auto = ?"),
                        {primeira});
                    faz(QStringLiteral("UPDATE cadseq SET status = ? WHERE auto = ?"),
                        {ModuloOS::CalculaStatusSequencia(m_ctx, primeira.toInt(), porQtd), primeira});
                }
            }
            // As in DeletaPosicao, a transaction that was closed or not confirmed becomes an
            // exception, so the screen is not reloaded as if the sequence had gone.
            if (!trans.Aberta() || !trans.Confirma())
                throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A exclusão da sequência não foi confirmada."),
                                  QStringLiteral("FrmPos.CmdExcSeq_Click"));
        }
        MontaTree(m_osCarregada, pos, 0);
        AtualizaIconePosicao();
        if (List2->count() > 0 && List2->currentRow() != 0)
            List2->setCurrentRow(0);
        CmdAdi->setFocus();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CmdExcSeq_Click"), m_ctx.DBPrincipal);
        // The guard's scope has ended by now; this only acts if the connection still has a
        // transaction active.
        if (db.TransacaoAtiva())
            db.RollBackTrans();
    }
    // Placed after the catch so that the label is corrected after a failure too.
    if (!List2->currentItem())
        LblOpe->setText(QStringLiteral("Operação: Nenhuma"));
}

// ---------------------------------------------------------------- leaving a box

void FrmPos::Text_LostFocus(int Index)
{
    // Called by eventFilter when one of the numbered boxes loses the focus. Boxes without a case
    // have no rule on leaving.
    try {
        QLineEdit* t = Text[Index];
        if (!t)
            return;
        const QString texto = t->text();
        switch (Index) {
        case 0: {
            qint32 nr = 0;
            // Only a whole number loads an order; with any other text the order already loaded
            // stays.
            if (NumeroInteiro(texto, nr))
                CarregaOS(texto);
            break;
        }
        case 2:
            if (m_modoEdicao)
                CalculaQtdTotPosicao();
            break;
        case 3:
            // When the typed text no longer equals the REF of the product chosen in the lookup,
            // the choice is cleared, so the position does not keep a product that contradicts its
            // text.
            if (!CtrlProAca->Codigo().isEmpty()
                && TextoCampo(CtrlProAca->Campo(QStringLiteral("REF"))).trimmed() != texto.trimmed())
                CtrlProAca->Clear();
            break;
        case 5:
            // In edit mode an empty box 5 takes over the text of box 3; text the user typed is
            // kept.
            if (m_modoEdicao && texto.trimmed().isEmpty())
                t->setText(Text[3]->text());
            break;
        case 8:
        case 9:
        case 10: CalculaPeso(); break;
        case 11:
        case 22:
            // An empty box becomes "0", while text that is not a number is refused with a message,
            // cleared and given the focus again. Box 13 below is more lenient and silently turns
            // both cases into "0".
            if (texto.trimmed().isEmpty()) {
                t->setText(QStringLiteral("0"));
            } else if (!TextoDigitado::Numero(texto)) {
                Mensagem(QStringLiteral("Valor do Campo Inválido."), static_cast<int>(Icone::Exclamacao));
                t->clear();
                t->setFocus();
            }
            break;
        case 13:
            if (!TextoDigitado::Numero(texto))
                t->setText(QStringLiteral("0"));
            break;
        case 23:
        case 24: CalculaTempoPeca(LblAgru->text() == QLatin1String("Agrupado")); break;
        case 25:
            // An empty date is accepted; only text that cannot be read as a date is refused.
            if (!texto.trimmed().isEmpty() && !TextoDigitado::Data(m_ctx, texto)) {
                Mensagem(QStringLiteral("Valor Inválido!"), static_cast<int>(Icone::Informacao));
                t->clear();
                t->setFocus();
            }
            break;
        default: break;
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".Text_LostFocus"), m_ctx.DBPrincipal);
    }
}

void FrmPos::CalculaTempoPeca(bool Agrupado)
{
    (void)Agrupado;
    try {
        const QString preparo = Text[23]->text();
        const QString unitario = Text[24]->text();
        const QString total = LblQuant->text();
        // read as the number boxes read them: "1.5" minutes is no time at all, never 15
        const auto nPreparo = TextoDigitado::Numero(preparo), nUnitario = TextoDigitado::Numero(unitario);
        if (!nPreparo || !nUnitario || !RuntimeVB::IsNumeric(total))
            return;
        // the total as a whole number; none (a total below one piece) gives no time per piece
        // instead of a division by zero
        const qint32 quantidade = RuntimeVB::CLng(total);
        if (quantidade <= 0)
            return;
        const QString tempo = RuntimeVB::Format(
            ModuloOS::CalculaTempoPorPeca(*nPreparo, *nUnitario, quantidade),
            QStringLiteral("0.000"));
        // Setting the same text again would still move the cursor and clear the selection and undo
        // history of the box, so it is written only when it differs.
        if (Text[26]->text() != tempo)
            Text[26]->setText(tempo);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CalculaTempoPeca"), m_ctx.DBPrincipal);
    }
}

// ---------------------------------------------------------------- keys

bool FrmPos::eventFilter(QObject* objeto, QEvent* evento)
{
    // the least size once the boxes are polished (shown), not at every layout request: showing a
    // position changes labels and would measure the whole form each time
    if (objeto == m_conteudo && (evento->type() == QEvent::Show || evento->type() == QEvent::Polish))
        AjustaMinimo();
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    // the raw-material lookup's boxes are watched only for leaving the lookup
    if (caixa && evento->type() != QEvent::FocusOut && CtrlMP->isAncestorOf(caixa))
        return QWidget::eventFilter(objeto, evento);
    if (caixa && evento->type() == QEvent::FocusIn) {
        // the whole text is selected when a box gets the focus
        QTimer::singleShot(0, caixa, [caixa] { caixa->selectAll(); });
    } else if (caixa && evento->type() == QEvent::FocusOut && CtrlMP->isAncestorOf(caixa)) {
        // the raw-material lookup left: the weight follows its format
        QWidget* proximo = QApplication::focusWidget();
        // At this moment the focus widget is already the one being entered. Moving between two
        // boxes inside the lookup therefore does not recalculate; leaving it, or having no focus
        // widget at all, does.
        if (!proximo || !CtrlMP->isAncestorOf(proximo))
            CalculaPeso();
    } else if (caixa && evento->type() == QEvent::FocusOut) {
        for (int i = 0; i < 29; ++i)
            if (Text[i] == caixa) {
                // the order box opens its order with Enter already; leaving it again is no new order
                if (i != 0 || Text[0]->text() != m_osCarregada)
                    Text_LostFocus(i);
                break;
            }
    } else if (evento->type() == QEvent::MouseButtonDblClick) {
        if (objeto == LbDes)
            LbDes_DblClick();
        else if (objeto == LblNrOrc)
            LblNrOrc_DblClick();
        else if (objeto == LbStatus)
            LbStatus_DblClick();
    } else if (evento->type() == QEvent::MouseButtonRelease && objeto == LblAgru) {
        LblAgru_Click();
    } else if (evento->type() == QEvent::KeyPress && objeto == Text[24]
               && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F7) {
        AbreConversaoTempo();
        return true;
    } else if (evento->type() == QEvent::Enter && caixa && m_ctx.LoginFabricante
               && (QApplication::keyboardModifiers() & Qt::ControlModifier)) {
        // the maker's session reads a box's index in the caption
        for (int i = 0; i < 29; ++i)
            if (Text[i] == caixa)
                setWindowTitle(QStringLiteral("Posições - Text(%1)").arg(i));
    } else if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // The tree is asked before the form. Returning true consumes the key, so the widget's own
        // handling of it does not run.
        if (objeto == Tv1 && Tv1_KeyDown(k->key(), k->modifiers()))
            return true;
        if (k->key() == Qt::Key_Delete && objeto == DBAgre) {
            DeletaAgre();
            return true;
        }
        if (k->key() == Qt::Key_Delete && objeto == DBArq) {
            ExcluiVinculoArquivo();
            return true;
        }
        // Because the filter sees a key before the widget does, the form's keys also work while a
        // list or a box has the focus. Keys that arrive at the form itself go through
        // keyPressEvent to the same method.
        if (Form_KeyDown(k->key(), k->modifiers()))
            return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmPos::keyPressEvent(QKeyEvent* evento)
{
    if (!Form_KeyDown(evento->key(), evento->modifiers()))
        QWidget::keyPressEvent(evento);
}

bool FrmPos::Form_KeyDown(int tecla, Qt::KeyboardModifiers estado)
{
    // The result tells the caller whether the key was used up; false lets Qt carry on with its
    // normal handling.
    const bool ctrl = estado & Qt::ControlModifier;
    const bool shift = estado & Qt::ShiftModifier;
    switch (tecla) {
    case Qt::Key_Escape:
        // a position being edited is cancelled first; otherwise the form closes
        if (m_modoEdicao)
            CancelaPosicao();
        else if (m_modoEdicaoSeq)
            CancelaSequencia();
        else
            close();
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The key is swallowed while something is being edited: moving to another record would
        // abandon the entry, and returning false would let the focused widget scroll.
        if (m_modoEdicao || m_editSeq || CmdAdiSeq->text() != QLatin1String("&Adicionar"))
            return true;
        MoverRegistro(tecla == Qt::Key_PageUp, ctrl);
        return true;
    case Qt::Key_F1:
        if (!ctrl)
            return false;
        ModuloAjuda::AbreAjuda(m_ctx, QStringLiteral("FrmPos"));
        return true;
    case Qt::Key_F8: AbreSeqPadrao(); return true;
    case Qt::Key_F11:
        if (ClsAcesso(&m_ctx).Permissao(QStringLiteral("MnPos")).NaoUpd) {
            Mensagem(QStringLiteral("Você não tem permissão para modificar!"), static_cast<int>(Icone::Informacao));
            return true;
        }
        setEnabled(false);
        if (ctrl)
            VinculaAutomatico();
        else
            VinculaArquivo();
        setEnabled(true);
        return true;
    case Qt::Key_F9:
        // Ctrl with Shift must be tested before Ctrl alone, otherwise the deletion log could not
        // be reached.
        if (ctrl && shift)
            AbreLogExclusao();
        else if (ctrl)
            AbreLogAlteracao();
        else
            return false;
        return true;
    default: return false;
    }
}

bool FrmPos::Tv1_KeyDown(int tecla, Qt::KeyboardModifiers estado)
{
    // The sign of m_clipboard carries the operation: for position 57, a copy stores 57, a cut
    // stores -57, and 0 means nothing to paste.
    if (!(estado & Qt::ControlModifier) || (tecla != Qt::Key_C && tecla != Qt::Key_X && tecla != Qt::Key_V))
        return false;
    if (tecla == Qt::Key_C) {
        m_clipboard = BuscaAutoPos();
        return true;
    }
    // Copying changes nothing and is allowed on a concluded or cancelled order, which is why it is
    // handled above. A cut or paste on such an order is refused and also empties the clipboard.
    if (getOSConcluidaOuCancelada(false)) {
        m_clipboard = 0;
        return true;
    }
    if (tecla == Qt::Key_X) {
        m_clipboard = -BuscaAutoPos();
        return true;
    }
    // the paste, under the selected position
    if (m_clipboard == 0)
        return true;
    // A copy goes under the selected position of the loaded order. The clipboard is left as it is,
    // so the same branch can be pasted again.
    if (m_clipboard > 0) {
        qint32 nr = 0;
        NumeroInteiro(m_osCarregada, nr);
        ModuloOS::CopiaPosicoes(m_ctx, m_clipboard, BuscaAutoPos(), nr);
        MontaList(m_osCarregada);
        return true;
    }
    try {
        // the tree block refuses a branch under itself or one of its own positions (its message)
        // and writes the move through ModuloOS.MovePosSeq; the clipboard keeps the branch
        {
            // Signals are blocked during the move so that the tree does not react to a
            // half-changed structure; MontaList then redraws it from the tables.
            const QSignalBlocker quieto(Tv1);
            Tv1->Move(-m_clipboard, BuscaAutoPos());
        }
        MontaList(m_osCarregada);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".Tv1_KeyDown"), m_ctx.DBPrincipal);
    }
    return true;
}

void FrmPos::AbreLogAlteracao()
{
    const auto resposta = m_ctx.dialogos
        ? m_ctx.dialogos->InputBox(QStringLiteral("Informe qual Log deseja visualizar") + QStringLiteral("\n")
                                       + QStringLiteral("0 = Posição") + QStringLiteral("\n")
                                       + QStringLiteral("1 = Sequencia"),
                                   QStringLiteral("Escolha visualicao do log"), QStringLiteral("0"))
        : std::nullopt;
    // A cancelled dialog, an empty answer and "0" all lead to the position log, and so does a
    // context without a dialog service. Any other text opens the log of the current sequence.
    const QString r = resposta ? resposta->trimmed() : QString();
    auto* janela = new FrmVisLogAlt(m_ctx);
    janela->setObjectName(QStringLiteral("FrmVisLogAlt"));
    // The window gets no parent here, so this attribute is what frees it when the user closes it.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    if (r.isEmpty() || r == QLatin1String("0")) {
        const QString pos = QString::number(BuscaAutoPos());
        janela->setWindowTitle(QStringLiteral("Log de Alterações [Tela: ") + windowTitle()
                               + QStringLiteral(" - Posição: ") + pos + QStringLiteral("]"));
        // Change entries are looked up by the key of the position, unlike deletions, which
        // AbreLogExclusao looks up by order number with the last argument set to true.
        janela->Filtra(objectName() + QStringLiteral(" - Posicao"), pos, false);
    } else {
        janela->setWindowTitle(QStringLiteral("Log de Alterações [Tela: ") + windowTitle()
                               + QStringLiteral(" - Programa: ") + Text[27]->text() + QStringLiteral("]"));
        janela->Filtra(objectName() + QStringLiteral(" - Sequencia"), Text[27]->text(), false);
    }
    janela->show();
}

void FrmPos::AbreLogExclusao()
{
    auto* janela = new FrmVisLogAlt(m_ctx);
    janela->setObjectName(QStringLiteral("FrmVisLogAlt"));
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowTitle(QStringLiteral("Log de Exclusões [Tela: ") + windowTitle() + QStringLiteral(" - O.S.: ")
                           + m_osCarregada + QStringLiteral("]"));
    janela->Filtra(objectName() + QStringLiteral(" - Posicao"), m_osCarregada, true);
    janela->show();
}

void FrmPos::AbreSeqPadrao()
{
    if (Tv1->topLevelItemCount() == 0 || BuscaAutoPos() == 0)
        return;
    if (ClsAcesso(&m_ctx).Permissao(QStringLiteral("MnPos")).NaoUpd) {
        Mensagem(QStringLiteral("Você não tem permissão para modificar!"), static_cast<int>(Icone::Informacao));
        return;
    }
    if (getOSConcluidaOuCancelada(false))
        return;
    const qint32 pos = BuscaAutoPos();
    // A label that does not hold a number counts as quantity 0, which avoids a conversion error.
    const double qtd = RuntimeVB::IsNumeric(LblQuant->text()) ? RuntimeVB::CDbl(LblQuant->text()) : 0;
    AbreTela(m_ctx, TelaRoteiroPadrao{false, pos, qtd}, 1);
}

// ---------------------------------------------------------------- links to other screens

void FrmPos::LbDes_DblClick()
{
    try {
        // The order number comes from the label's Tag property, not from its visible text; an
        // empty Tag means there is no order to open.
        const QString nr = LbDes->property("Tag").toString();
        if (nr.isEmpty() || !ClsAcesso(&m_ctx).Liberado(QStringLiteral("MnServ")))
            return;
        auto* cad = dynamic_cast<FormCadastro*>(AbreFormulario(QStringLiteral("FrmOS"), m_ctx));
        if (!cad)
            return;
        // The screen is opened before its mode can be read. If it is in the middle of an entry, it
        // stays open untouched, because loading another order would discard what was typed.
        if (cad->ModoCadastro() != 0) {
            Mensagem(QStringLiteral("Existe uma O.S. sendo adicionada ou editada na tela de O.S.. Não será possível "
                                    "visualizar esta O.S.."),
                     static_cast<int>(Icone::Exclamacao));
            return;
        }
        cad->DefineCodigoCadastro(nr);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".LbDes_DblClick"), m_ctx.DBPrincipal);
    }
}

void FrmPos::LblNrOrc_DblClick()
{
    try {
        qint32 nrOrc = 0;
        if (!NumeroInteiro(LblNrOrc->text(), nrOrc) || !ClsAcesso(&m_ctx).Liberado(QStringLiteral("MnAdiOrc")))
            return;
        // The production type decides which screen holds the quotation: 1 opens FrmOrcPlastico,
        // any other value FrmFicha.
        const bool plastico = m_tipoProducao == 1;
        const QString nome = plastico ? QStringLiteral("FrmOrcPlastico") : QStringLiteral("FrmFicha");
        auto* cad = dynamic_cast<FormCadastro*>(AbreFormulario(nome, m_ctx));
        if (!cad)
            return;
        if (cad->ModoCadastro() != 0) {
            Mensagem(plastico
                         ? QStringLiteral("Existe uma ficha sendo adicionada ou editada na tela de Fichas técnicas. "
                                          "Não será possível visualizar esta ficha.")
                         : QStringLiteral("Existe uma ficha sendo adicionada ou editada na tela de fichas técnicas. "
                                          "Não será possível visualizar esta ficha."),
                     static_cast<int>(Icone::Exclamacao));
            return;
        }
        cad->DefineCodigoCadastro(QString::number(nrOrc));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".LblNrOrc_DblClick"), m_ctx.DBPrincipal);
    }
}

void FrmPos::CmdExportaCAM_Click()
{
    try {
        // A missing parameter, 0 or text that is not a number all mean that no export is set up,
        // and the button does nothing.
        if (LeParametroTez(m_ctx, QStringLiteral("SoftwareCAM"), QStringLiteral("0")).toInt() == 0)
            return;
        qint32 nr = 0;
        if (!NumeroInteiro(Text[0]->text(), nr))
            return;
        auto* cam = m_ctx.ServicoOuAviso<CAMScripts>();
        if (!cam)
            return;
        Ampulheta ampulheta;
        // Only positions with at least one sequence at a post marked exportacam = 1 are exported.
        // The EXISTS returns a position once even when two of its sequences qualify, so it is not
        // exported twice.
        const auto posicoes = Banco().ConsultaLinhas(
            QStringLiteral("SELECT p.auto FROM cadpos p WHERE p.nrserv = ? AND EXISTS (SELECT 1 FROM cadseq s"
                           " JOIN cadposto t ON t.codigo = s.posto WHERE s.posicao = p.auto AND t.exportacam = 1)"),
            {nr});
        for (const auto& p : posicoes)
            cam->ExportaCAM(p.value(0).toInt(), true, false);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CmdExportaCAM_Click"), m_ctx.DBPrincipal);
    }
}
