// The positions editor's edit cycle of a position: starting a new one, the checks before saving,
// the writes in one transaction (the row, its change log, its own raw-material line, the tree's
// numbering, the purchase needs), cancelling, and the rebuild of the order's paths.
#include "serviceorders/telas/FrmPos.h"
#include "formkit/cadastro/ArvoreCadastro.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "formkit/lookup/CtrlText.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/telas/ApoioFrmPos.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

using Icone = Dialogos::Icone;
using namespace ApoioFrmPos;

namespace {

// The purchase-need procedures already said to be missing in this login.
struct NecessidadesIndisponiveis {
    // Holds each name exactly as the caller passed it, in mixed case. The set is reached through
    // the context's EstadoBiblioteca, so it outlives a single save or form and the warning isn't
    // repeated at each save.
    QSet<QString> nomes;
};

} // namespace

// Calls a database function by name if it exists, and otherwise warns once and carries on, so a
// database without it can still save positions. The function name goes into the SQL text, because
// a name can't be bound as a parameter. Pass only constant names in nome, as the callers here do,
// and let everything variable travel in valores.
void FrmPos::ExecutaNecessidade(const QString& nome, const QString& funcao, const QVariantList& valores)
{
    DBFunc& db = Banco();
    // The lookup comes first because calling a missing function raises an error, and in PostgreSQL
    // an error inside a transaction aborts the whole of it, here the save of the position. The
    // name is lowered because PostgreSQL folds unquoted names: pAtualizaNecComPosicao is stored in
    // pg_proc as patualizaneccomposicao.
    const bool existe = db.ConsultaValor(
                              QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_proc WHERE proname = lower(?))"), {nome})
                            .ValorOuLanca()
                            .toBool();
    if (!existe) {
        auto& ditos = m_ctx.EstadoBiblioteca<NecessidadesIndisponiveis>().nomes;
        if (!ditos.contains(nome)) {
            ditos.insert(nome);
            m_ctx.AvisaIndisponivel(funcao);
        }
        return;
    }
    // One placeholder per value: three values give SELECT nome(?,?,?). The order of valores must
    // therefore match the function's parameters.
    QStringList marcas;
    for (int i = 0; i < valores.size(); ++i)
        marcas << QStringLiteral("?");
    db.ConsultaValor(QStringLiteral("SELECT %1(%2)").arg(nome, marcas.join(QLatin1Char(','))), valores).ValorOuLanca();
}

// One button serves both halves of the cycle, and its caption tells which half is due. With
// exactly "&Adicionar" it starts a position, with any other caption it checks and saves. Changing
// that caption elsewhere means changing this comparison too.
void FrmPos::CmdAdi_Click()
{
    // The button stays disabled while the work runs, since a message box processes events and a
    // second click could otherwise start the same save again.
    CmdAdi->setEnabled(false);
    if (CmdAdi->text() == QLatin1String("&Adicionar")) {
        IniciaPosicao();
        CmdAdi->setEnabled(true);
        return;
    }
    bool desprogramado = false, servDesprogramado = false;
    if (ValidaGravacao(desprogramado, servDesprogramado))
        GravaPosicao(desprogramado, servDesprogramado);
    CmdAdi->setEnabled(true);
}

// Puts the form into adding mode and fills in the defaults. Nothing is written to the database
// here; the row is created by GravaPosicao at the next click. It returns without a message when
// the order number isn't numeric or no order is loaded.
void FrmPos::IniciaPosicao()
{
    try {
        qint32 nr = 0;
        if (!NumeroInteiro(Text[0]->text(), nr) || m_osCarregada.isEmpty())
            return;
        if (getOSConcluidaOuCancelada(false))
            return;
        HabilitaCamposPosicao(true);
        // Must be set before CalculaQtdTotPosicao below, which uses it to decide whether the
        // parent is the selected node or the Pai of the loaded row.
        m_adicionando = true;
        Edita();
        Limpa();
        // the top position of an order made from an internal-order line takes the line's product
        if (Tv1->topLevelItemCount() == 0) {
            const auto linha = Banco().ConsultaLinhas(
                QStringLiteral("SELECT i.codpro, i.qtdos, p.unidade, p.ref, p.descricao FROM cadpeditem i"
                               " LEFT JOIN cadpro p ON p.codigo = i.codpro WHERE i.nrserv = ? LIMIT 1"),
                {nr});
            if (!linha.isEmpty()) {
                const auto& l = linha[0];
                CtrlProAca->setCodigo(TextoCampo(l.value(0)));
                // The product is dictated by the order line, so it is locked and the focus goes to
                // the quantity instead. GravaPosicao and CancelaPosicao unlock it again.
                CtrlProAca->setHabilitado(false);
                // The join is a LEFT JOIN, so an unknown product code gives empty columns. Unit,
                // drawing and description are then left alone, while the quantity from the line is
                // taken in both cases.
                if (!TextoCampo(l.value(3)).isEmpty() || !TextoCampo(l.value(4)).isEmpty()) {
                    Text[14]->setText(TextoCampo(l.value(2)));
                    Text[3]->setText(TextoCampo(l.value(3)));
                    Text[5]->setText(TextoCampo(l.value(4)));
                }
                Text[2]->setText(TextoCampo(l.value(1)));
            }
        }
        if (Text[14]->text().trimmed().isEmpty())
            Text[14]->setText(QStringLiteral("PC"));
        CalculaQtdTotPosicao();
        if (CtrlProAca->isEnabled())
            CtrlProAca->setFocus();
        else
            Text[2]->setFocus();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CmdAdi_Click"), m_ctx.DBPrincipal);
    }
}

// Normalises the typed unit quantity and shows the total, which is the unit quantity times the
// parent's stored total. With 3 typed and a parent whose quant is 4 the label shows 12; a top
// position shows 3. GravaCampos later stores that label as Quant, so this has to run before a
// save. Outside edit mode it changes nothing.
void FrmPos::CalculaQtdTotPosicao()
{
    if (!m_modoEdicao)
        return;
    try {
        // A quantity below 1 is raised to 1 and written back to the box, so 0 or 0.5 both become
        // 1, while 2.5 is kept.
        double qtd = NumeroCaixa(Text[2]->text());
        if (qtd < 1)
            qtd = 1;
        {
            // The previous value is put back instead of plain false, so a caller that had already
            // raised m_editPos still finds it raised afterwards.
            const bool antes = m_editPos;
            m_editPos = true;
            Text[2]->setText(RuntimeVB::TextoDe(qtd));
            m_editPos = antes;
        }
        double total = qtd;
        qint32 pai = 0;
        // While adding, BuscaAutoPos gives the node that will become the parent; while editing it
        // gives the position itself, so the parent has to come from the loaded row. The same
        // double meaning applies in ValidaGravacao and GravaPosicao.
        if (m_adicionando)
            pai = Tv1->topLevelItemCount() > 0 ? BuscaAutoPos() : 0;
        else if (m_rsPos)
            pai = RuntimeVB::IsNull(m_rsPos->Value(QStringLiteral("Pai")))
                ? 0
                : m_rsPos->Value(QStringLiteral("Pai")).toInt();
        if (pai) {
            const QVariant q =
                Banco().ConsultaValor(QStringLiteral("SELECT quant FROM cadpos WHERE auto = ?"), {pai}).ValorOuLanca();
            // A parent without a stored quantity counts as 0, which makes the total 0 as well.
            total = qtd * (RuntimeVB::IsNull(q) ? 0 : RuntimeVB::CDbl(q));
        }
        LblQuant->setText(RuntimeVB::TextoDe(total));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CalculaQtdTotPosicao"), m_ctx.DBPrincipal);
    }
}

// Runs the checks in order and stops at the first refusal, having already told the user why. The
// two output flags say that the position is being taken off the schedule and its purchase needs
// may be deleted. They are set only in steps 8 and 9, so the caller must pass them in as false. It
// writes nothing to the database, but it does rewrite some boxes on the form.
bool FrmPos::ValidaGravacao(bool& desprogramado, bool& servDesprogramado)
{
    DBFunc& db = Banco();
    // Always returns false, so a check can show its message, move the focus and leave in a single
    // return statement. A disabled widget is skipped, because it can't take the focus.
    auto recusa = [this](const QString& texto, Icone icone, QWidget* foco = nullptr, const QString& titulo = {}) {
        Mensagem(texto, static_cast<int>(icone), titulo);
        if (foco && foco->isEnabled())
            foco->setFocus();
        return false;
    };
    // 1
    if (getOSConcluidaOuCancelada(false))
        return false;
    // Runs before the field checks so that they, and the later comparisons, see the normalised
    // quantity and a fresh total.
    CalculaQtdTotPosicao();
    // 2
    if (Text[2]->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Preencha corretamente a quantidade"), Icone::Critico, Text[2]);
    if (Text[3]->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Preencha corretamente o desenho"), Icone::Critico, Text[3]);
    if (Text[5]->text().trimmed().isEmpty())
        return recusa(QStringLiteral("Preencha corretamente a descrição"), Icone::Critico, Text[5]);
    // 3
    if (m_tipoProducao == 2) {
        // For this production type the raw material and its measures are optional. The boxes are
        // rewritten as plain numbers instead of being required.
        for (int i : {8, 9, 10, 12, 15})
            Text[i]->setText(RuntimeVB::TextoDe(NumeroCaixa(Text[i]->text())));
    } else {
        if (CtrlMP->Codigo().trimmed().isEmpty())
            return recusa(QStringLiteral("Preencha corretamente a matéria prima"), Icone::Critico, CtrlMP);
        if (Text[8]->text().trimmed().isEmpty())
            return recusa(QStringLiteral("Preencha corretamente a espessura"), Icone::Critico, Text[8]);
        if (Text[9]->text().trimmed().isEmpty())
            return recusa(QStringLiteral("Preencha corretamente a Largura"), Icone::Critico, Text[9]);
        if (Text[10]->text().trimmed().isEmpty())
            return recusa(QStringLiteral("Preencha corretamente o comprimento"), Icone::Critico, Text[10]);
        // The number of sheets is required only when both sheet measures are above zero. With 1000
        // and 2000 typed, Text[13] must hold a number; with 0 and 2000 it may stay blank.
        if (NumeroCaixa(Text[12]->text()) > 0 && NumeroCaixa(Text[15]->text()) > 0
            && !TextoDigitado::Numero(Text[13]->text()))
            return recusa(QStringLiteral("Preencha o campo Quantidade de chapa utilizada."), Icone::Informacao,
                          Text[13]);
    }
    // 4
    if (!CtrlMP->Codigo().trimmed().isEmpty()) {
        // Applies to both production types whenever a material is given, even where it is
        // optional.
        const QVariant inativo = db.ConsultaValor(QStringLiteral("SELECT inativo FROM cadpro WHERE codigo = ?"),
                                                  {CtrlMP->Codigo()})
                                     .ValorOuLanca();
        if (Marcado(inativo))
            return recusa(QStringLiteral("Não é permitido usar produto Inativo."), Icone::Critico);
    }
    const qint32 nr = m_osCarregada.toInt();
    const qint32 pos = m_adicionando ? 0 : BuscaAutoPos();
    const bool raiz = PosicaoRaiz();
    // 5
    if (raiz) {
        // A top position has to agree with the order line it came from. The product is silently
        // set back to the line's product, whereas a different quantity is the user's choice.
        // Answering yes lets the save go on, and GravaPosicao then writes the new quantity to the
        // line.
        const auto linha = db.ConsultaLinhas(
            QStringLiteral("SELECT codpro, qtdos FROM cadpeditem WHERE nrserv = ? LIMIT 1"), {nr});
        if (!linha.isEmpty()) {
            const QString codpro = TextoCampo(linha[0].value(0));
            if (CtrlProAca->Codigo() != codpro) {
                const bool antes = m_editPos;
                m_editPos = true;
                CtrlProAca->setCodigo(codpro);
                m_editPos = antes;
            }
            const double qtdos = RuntimeVB::IsNull(linha[0].value(1)) ? 0 : RuntimeVB::CDbl(linha[0].value(1));
            if (NumeroCaixa(Text[2]->text()) != qtdos
                && !Pergunta(QStringLiteral("Quantidade diferente do pedido, desejar usar essa nova quantidade no "
                                            "pedido?")))
                return false;
        }
    }
    // 6
    if (!raiz && !CtrlProAca->Codigo().trimmed().isEmpty()) {
        // The search starts from the parent, not from the position, because the question is
        // whether this product already occurs above the place where it is being put. For an edit
        // the parent is the stored Pai, with null read as 0.
        const qint32 pai = m_adicionando ? BuscaAutoPos()
                                         : (RuntimeVB::IsNull(m_rsPos->Value(QStringLiteral("Pai")))
                                                ? 0
                                                : m_rsPos->Value(QStringLiteral("Pai")).toInt());
        if (ModuloOS::VerificaReferenciaCircular(m_ctx, pai, CtrlProAca->Codigo()))
            return recusa(QStringLiteral("Não é possivel usar um produto na sua própria composição."),
                          Icone::Informacao, nullptr, QStringLiteral("Referência Circular"));
    }
    // The remaining checks compare with the loaded row and with needs already generated, neither
    // of which exists for a new position. Both output flags stay false in that case.
    if (m_adicionando)
        return true;
    // 7
    if (CtrlProAca->Codigo().trimmed().isEmpty()) {
        // A position with a step marked for outside service needs a product code. The query gives
        // an invalid or null value when there is no such step, so both are tested.
        const QVariant fat =
            db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadseq WHERE posicao = ? AND fattrat = 1 LIMIT 1"), {pos})
                .ValorOuLanca();
        if (fat.isValid() && !RuntimeVB::IsNull(fat))
            return recusa(QStringLiteral("Preencha o campo Produto com o Código do Produto que ira para o serviço de "
                                         "terceiros."),
                          Icone::Informacao, CtrlProAca);
    }
    const double qtdGuardada = RuntimeVB::IsNull(m_rsPos->Value(QStringLiteral("QtdUnit")))
        ? 0
        : RuntimeVB::CDbl(m_rsPos->Value(QStringLiteral("QtdUnit")));
    const bool programadoGuardado = Marcado(m_rsPos->Value(QStringLiteral("Programado")));
    // True only for the change from scheduled to unscheduled. A position that was never scheduled
    // has no schedule to withdraw and isn't stopped by the checks below.
    const bool desprograma = !ChkProgramado->isChecked() && programadoGuardado;
    const bool menor = NumeroCaixa(Text[2]->text()) < qtdGuardada;
    // 8
    if (m_autoGeraNecCom) {
        // Looks only at the position's own raw-material line, while the count that follows covers
        // every item of the position. Changing the material is thus blocked by an order for that
        // material, not by an order for another item.
        const QVariant comPedido = db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadneccom"
                                                                   " WHERE autoositem = ? AND idpedcom IS NOT NULL)"),
                                                    {m_autoOSItem})
                                       .ValorOuLanca();
        const int pedidos = db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadneccom n JOIN cadositem i"
                                                            " ON i.auto = n.autoositem WHERE i.autopos = ?"
                                                            " AND n.idpedcom IS NOT NULL"),
                                             {pos})
                                .ValorOuLanca()
                                .toInt();
        if (CtrlMP->Codigo() != TextoCampo(m_rsPos->Value(QStringLiteral("MP"))) && m_autoOSItem && comPedido.toBool())
            return recusa(QStringLiteral("Não é possivel alterar a matéria prima dessa posição pois já existe pedido "
                                         "de compra vinculado."),
                          Icone::Informacao);
        // Without linked orders anything goes, and unscheduling is passed on to the caller. With
        // at least one, lowering the quantity or unscheduling is refused but raising it is
        // allowed: from a stored 10, typing 8 is refused and 12 passes.
        if (pedidos == 0) {
            desprogramado = desprograma;
        } else if (menor) {
            return recusa(QStringLiteral("Não é possivel alterar quantidade da posição para menor após ter pedido de "
                                         "compra vinculado."),
                          Icone::Informacao);
        } else if (desprograma) {
            return recusa(QStringLiteral("Já existem materiais com pedido de compra vinculado, calcele os pedidos de "
                                         "compra para poder alterar."),
                          Icone::Informacao);
        }
    }
    // 9
    if (m_autoGeraNecComServ) {
        // Unlike the material count, this one also includes needs that are blocked without having
        // a purchase order yet.
        const int servicos = db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadneccom n JOIN cadseq s"
                                                             " ON s.auto = n.programa WHERE s.posicao = ?"
                                                             " AND (n.idpedcom IS NOT NULL OR n.bloqueado = 1)"),
                                              {pos})
                                 .ValorOuLanca()
                                 .toInt();
        const QString servicosMsg = QStringLiteral("Já existem serviços com pedido de compra vinculado ou bloqueado, "
                                                   "calcele os pedidos de compra para poder alterar.");
        // Same pattern as for materials, with one more refusal: once a service is ordered or
        // blocked, the product code and the drawing may not change either.
        if (servicos == 0) {
            servDesprogramado = desprograma;
        } else if (menor) {
            return recusa(QStringLiteral("Não é possivel alterar quantidade da posição para menor após ter pedido de "
                                         "compra vinculado."),
                          Icone::Informacao);
        } else if (desprograma) {
            return recusa(servicosMsg, Icone::Informacao);
        } else if (CtrlProAca->Codigo() != TextoCampo(m_rsPos->Value(QStringLiteral("CodPro")))
                   || Text[3]->text() != TextoCampo(m_rsPos->Value(QStringLiteral("Bruta")))) {
            return recusa(servicosMsg, Icone::Informacao);
        }
    }
    return true;
}

// Tells whether the stored row differs from m_rsPos, the copy loaded when the user opened the
// position. GravaPosicao uses it to avoid overwriting someone else's change. It returns false when
// there is no row or no loaded copy to compare.
bool FrmPos::VerificaAlteracaoPosicao(qint32 Posicao)
{
    DBFunc& db = Banco();
    // inside the save's transaction the row stays locked until it ends, so a second save of the
    // same position waits here and then sees the first one's row
    const QString sql = db.TransacaoAtiva() ? QStringLiteral("SELECT * FROM cadpos WHERE auto = ? FOR UPDATE")
                                            : QStringLiteral("SELECT * FROM cadpos WHERE auto = ?");
    const RecordsetPtr agora = db.ConsultaRecordset(sql, {Posicao}).ValorOuLanca();
    if (!agora || agora->RecordCount() == 0 || !m_rsPos)
        return false;
    agora->MoveFirst();
    // These columns are compared as text through TextoCampo on both sides. A new editable column
    // should be added to this list as well as to GravaCampos and GravaLogPosicao, or a concurrent
    // change to it goes unnoticed.
    for (const char* c :
         {"CodPro", "QtdUnit", "Quant", "bruta", "DesenhoCAM", "Revisao", "acabada", "Descricao", "Observacao", "MP",
          "Espessura", "Largura", "Comprimento", "Valor", "ChapaW", "ChapaH", "QuantAprov", "QuantChapa", "Unidade"}) {
        const QString coluna = QString::fromLatin1(c);
        if (TextoCampo(agora->Value(coluna)) != TextoCampo(m_rsPos->Value(coluna)))
            return true;
    }
    // The flags are compared as numbers, so their textual form doesn't matter. A null on either
    // side is skipped and doesn't count as a change.
    for (const char* c : {"Retalho", "MPForCliente", "Programado"}) {
        const QVariant a = agora->Value(QString::fromLatin1(c)), b = m_rsPos->Value(QString::fromLatin1(c));
        if (RuntimeVB::IsNull(a) || RuntimeVB::IsNull(b))
            continue;
        if (RuntimeVB::CDbl(a) != RuntimeVB::CDbl(b))
            return true;
    }
    return false;
}

// Only queues the columns on db; the Insert or Update in GravaPosicao sends them. Both share this
// list, so a column added here is written for new and existing positions alike. Parent and posicao
// are left out because GravaPosicao sets them itself.
void FrmPos::GravaCampos(DBFunc& db, bool novo)
{
    auto texto = [&](const char* coluna, const QString& valor) {
        db.Add(QString::fromLatin1(coluna), valor, true, false, true);
    };
    db.Add(QStringLiteral("NrServ"), m_osCarregada.toInt());
    db.Add(QStringLiteral("CodPro"),
           CtrlProAca->Codigo().trimmed().isEmpty() ? QVariant() : QVariant(CtrlProAca->Codigo()), true, false, true);
    // The fallback of 1 has to match the one used in GravaLogPosicao and in the quantity
    // comparison of GravaPosicao, or a blank box would be logged or compared as a different value
    // from the one stored.
    db.Add(QStringLiteral("QtdUnit"), NumeroCaixa(Text[2]->text(), 1));
    db.Add(QStringLiteral("Quant"), NumeroOuNulo(LblQuant->text()));
    texto("Bruta", Text[3]->text());
    texto("DesenhoCAM", Text[17]->text());
    texto("Revisao", Text[16]->text());
    texto("acabada", Text[4]->text());
    texto("Descricao", Text[5]->text());
    texto("observacao", Text[6]->text());
    texto("MP", CtrlMP->Codigo());
    db.Add(QStringLiteral("Espessura"), NumeroOuNulo(Text[8]->text()));
    db.Add(QStringLiteral("Largura"), NumeroOuNulo(Text[9]->text()));
    db.Add(QStringLiteral("Comprimento"), NumeroOuNulo(Text[10]->text()));
    db.Add(QStringLiteral("Valor"), NumeroOuNulo(Text[11]->text()));
    db.Add(QStringLiteral("ChapaW"), InteiroCaixa(Text[12]->text()));
    db.Add(QStringLiteral("ChapaH"), InteiroCaixa(Text[15]->text()));
    db.Add(QStringLiteral("QuantAprov"), InteiroCaixa(Text[7]->text()));
    // Queued only when the box holds a number. Otherwise the column isn't part of the statement,
    // and an existing row keeps its stored value.
    if (const auto chapa = TextoDigitado::Numero(Text[13]->text()))
        db.Add(QStringLiteral("QuantChapa"), *chapa);
    db.Add(QStringLiteral("Retalho"), ChkRetalho->isChecked() ? 1 : 0);
    db.Add(QStringLiteral("mpforcliente"), ChkForCli->isChecked() ? 1 : 0);
    texto("Unidade", Text[14]->text());
    db.Add(QStringLiteral("Programado"), ChkProgramado->isChecked() ? 1 : 0);
    if (!LblCriadoPor->text().trimmed().isEmpty())
        texto("CriadoPor", LblCriadoPor->text());
    // The time is stamped once, when the position is scheduled and has no time yet. Unscheduling
    // doesn't clear it, so scheduling again later keeps the first time.
    if (ChkProgramado->isChecked()
        && (novo || !m_rsPos || RuntimeVB::IsNull(m_rsPos->Value(QStringLiteral("programadodatahora")))))
        db.Add(QStringLiteral("ProgramadoDataHora"), db.DataHora());
    // The flag is copied from the order header at each save, so it follows the order and not
    // anything typed on the form.
    const QVariant rnc = db.ConsultaValor(QStringLiteral("SELECT rnc FROM cados WHERE nrserv = ?"),
                                          {m_osCarregada.toInt()})
                             .ValorOuLanca();
    db.Add(QStringLiteral("RNC"), Marcado(rnc) ? 1 : 0);
}

// Logs old against new values, reading the old ones from the table and the new ones from the form.
// It must therefore run before the Update, since afterwards both sides would be the same.
void FrmPos::GravaLogPosicao(qint32 Posicao)
{
    DBFunc& db = Banco();
    const RecordsetPtr rs =
        db.ConsultaRecordset(QStringLiteral("SELECT * FROM cadpos WHERE auto = ?"), {Posicao}).ValorOuLanca();
    if (!rs || rs->RecordCount() == 0)
        return;
    rs->MoveFirst();
    const qint32 codigo = GravaLogAlteracao(m_ctx, objectName() + QStringLiteral(" - Posicao"),
                                            QString::number(Posicao));
    // Throwing here abandons the whole save, so a position isn't changed without its log entry.
    if (codigo == 0)
        throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("O log de alterações da posição não foi gravado."),
                          QStringLiteral("FrmPos.GravaLogPosicao"));
    auto campo = [&](const char* coluna, const QVariant& novo) {
        GravaLogAlteracaoCampo(m_ctx, rs->Value(QString::fromLatin1(coluna)), novo, codigo,
                               QString::fromLatin1(coluna));
    };
    campo("CodPro", CtrlProAca->Codigo());
    campo("QtdUnit", NumeroCaixa(Text[2]->text(), 1));
    campo("Quant", NumeroOuNulo(LblQuant->text()));
    campo("Bruta", Text[3]->text());
    campo("DesenhoCAM", Text[17]->text());
    campo("Revisao", Text[16]->text());
    campo("Acabada", Text[4]->text());
    campo("Descricao", Text[5]->text());
    campo("Observacao", Text[6]->text());
    campo("MP", CtrlMP->Codigo());
    campo("Espessura", NumeroOuNulo(Text[8]->text()));
    campo("Largura", NumeroOuNulo(Text[9]->text()));
    campo("Comprimento", NumeroOuNulo(Text[10]->text()));
    campo("ChapaW", InteiroCaixa(Text[12]->text()));
    campo("ChapaH", InteiroCaixa(Text[15]->text()));
    if (const auto chapa = TextoDigitado::Numero(Text[13]->text()))
        campo("QuantChapa", *chapa);
    campo("Retalho", ChkRetalho->isChecked() ? 1 : 0);
    campo("Unidade", Text[14]->text());
    GravaLogAlteracaoCampo(
        m_ctx, Marcado(rs->Value(QStringLiteral("Programado"))) ? QStringLiteral("True") : QStringLiteral("False"),
        ChkProgramado->isChecked() ? QStringLiteral("True") : QStringLiteral("False"), codigo,
        QStringLiteral("Programado"));
}

// Keeps the position's own raw-material line in step with the form. There are three outcomes: the
// line is deleted when an optional material was cleared, updated when it exists, or inserted and
// linked otherwise. It needs the position's row to be stored already, because it reads cadpos and
// writes back to it.
void FrmPos::AtualizaItemMP(qint32 Posicao, const QString& MPAnterior)
{
    DBFunc& db = Banco();
    // The line counts as the position's own only if the link holds both ways: cadpos.autoositem
    // points to it and its autopos points back. Other items of the same position are thus not
    // overwritten.
    const QVariant linha = db.ConsultaValor(
                                 QStringLiteral("SELECT i.auto FROM cadositem i JOIN cadpos p ON p.autoositem = i.auto"
                                                " WHERE p.auto = ? AND i.autopos = ?"),
                                 {Posicao, Posicao})
                               .ValorOuLanca();
    const bool existe = linha.isValid() && !RuntimeVB::IsNull(linha);
    const QString mp = CtrlMP->Codigo().trimmed();
    if (m_tipoProducao == 2 && mp.isEmpty()) {
        if (MPAnterior.trimmed().isEmpty())
            return;
        // Needs go before the line because they are found through its number. Those already tied
        // to a purchase order are kept by the idpedcom filter.
        if (m_autoGeraNecCom && existe)
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadneccom WHERE autoositem = ? AND idpedcom IS NULL"),
                                {linha})
                .ValorOuLanca();
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadositem WHERE autopos = ? AND tipoproduto = '1'"
                                           " AND codigo = ?"),
                            {Posicao, MPAnterior})
            .ValorOuLanca();
        return;
    }
    db.Add(QStringLiteral("TipoProduto"), QStringLiteral("1"));
    db.Add(QStringLiteral("codigo"), mp, true, false, true);
    db.Add(QStringLiteral("Comprimento"), NumeroOuNulo(Text[10]->text()));
    db.Add(QStringLiteral("Largura"), NumeroOuNulo(Text[9]->text()));
    db.Add(QStringLiteral("Altura"), NumeroOuNulo(Text[8]->text()));
    db.Add(QStringLiteral("Quant"), NumeroCaixa(Text[13]->text()));
    qint32 item = 0;
    if (existe) {
        item = linha.toInt();
        db.Update(QStringLiteral("CadOSItem"), QStringLiteral("auto = ") + db.LiteralInteiro(item));
    } else {
        // The position number and the price are set only on insert. A later change of material
        // updates the same line and leaves the price it was created with.
        db.Add(QStringLiteral("AutoPos"), Posicao);
        db.Add(QStringLiteral("Valor"),
               db.ConsultaValor(QStringLiteral("SELECT coalesce(avista, 0) FROM cadpro WHERE codigo = ?"), {mp})
                   .ValorOuLanca());
        item = db.Insert(QStringLiteral("CadOSItem"), QStringLiteral("Auto")).toInt();
        if (item == 0)
            throw ErroSistema(ErroSistema::E_FAIL,
                              QStringLiteral("A linha de matéria prima da posição não foi gravada."),
                              QStringLiteral("FrmPos.AtualizaItemMP"));
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadpos SET autoositem = ? WHERE auto = ?"), {item, Posicao})
            .ValorOuLanca();
    }
    m_autoOSItem = item;
    // The needs are recalculated only when the material code changes. A new position comes with an
    // empty MPAnterior, so any material counts as a change there.
    if (mp != MPAnterior.trimmed() && m_autoGeraNecCom)
        ExecutaNecessidade(QStringLiteral("pAtualizaNecComAutoOSItem"),
                           QStringLiteral("A atualização das necessidades de compra da matéria prima"),
                           {item, m_ctx.NomeUsuario});
}

// Stores the position and everything that depends on it in one transaction, then rebuilds the
// screen. It expects ValidaGravacao to have passed and takes its two flags. False means nothing
// was confirmed: either an error, already reported, or a change by another user.
bool FrmPos::GravaPosicao(bool desprogramado, bool servDesprogramado)
{
    DBFunc& db = Banco();
    const qint32 nr = m_osCarregada.toInt();
    const bool novo = m_adicionando;
    const bool raiz = PosicaoRaiz();
    qint32 pos = novo ? 0 : BuscaAutoPos();
    const qint32 pai = novo ? (raiz ? 0 : BuscaAutoPos()) : 0;
    QTreeWidgetItem* no = nullptr;
    bool recusadaPorOutro = false;
    try {
        GuardaTransacao trans(db);
        // a module routine that reports an error has rolled the unit back: nothing more may run
        auto aberta = [&] {
            if (!trans.Aberta())
                throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A transação da gravação foi desfeita."),
                                  QStringLiteral("FrmPos.CmdAdi_Click"));
        };
        // the row as stored, locked: a save of the same position by someone else either ended
        // before (and is seen here) or waits until this one ends
        if (!novo && VerificaAlteracaoPosicao(pos)) {
            // The transaction ends here but the message waits until after the try block, so the
            // row isn't kept locked while a dialog stands open.
            trans.Desfaz();
            recusadaPorOutro = true;
        } else {
            QString mpAnterior;
            bool recemProgramado = false, qtdMudou = false;
            if (!novo) {
                mpAnterior = TextoCampo(m_rsPos->Value(QStringLiteral("MP")));
                GravaLogPosicao(pos);
            }
            CtrlProAca->setHabilitado(true);
            GravaCampos(db, novo);
            // A new position has no steps yet, so the search for outside services is skipped for
            // it.
            const int imagem = ModuloOS::RetornaImagemPosicao(raiz, ChkForCli->isChecked(),
                                                              !novo && TemServicoTerceiros(pos));
            if (novo) {
                pos = db.Insert(QStringLiteral("CadPos"), QStringLiteral("Auto")).toInt();
                if (pos == 0)
                    throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A posição não foi gravada."),
                                      QStringLiteral("FrmPos.CmdAdi_Click"));
                // A second statement is needed because posicao repeats the row's own number, which
                // is known only after the insert. A top position gets 0 as its parent.
                db.ExecutaInstrucao(QStringLiteral("UPDATE cadpos SET posicao = ?, pai = ? WHERE auto = ?"),
                                    {pos, pai, pos})
                    .ValorOuLanca();
            } else {
                recemProgramado = ChkProgramado->isChecked() && !Marcado(m_rsPos->Value(QStringLiteral("Programado")));
                if (!db.Update(QStringLiteral("CadPos"), QStringLiteral("auto = ") + db.LiteralInteiro(pos)))
                    throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A posição não foi gravada."),
                                      QStringLiteral("FrmPos.CmdAdi_Click"));
                const double guardada = RuntimeVB::IsNull(m_rsPos->Value(QStringLiteral("QtdUnit")))
                    ? 0
                    : RuntimeVB::CDbl(m_rsPos->Value(QStringLiteral("QtdUnit")));
                // AtualizaQuantidadePosicao receives just the position number, so the new quantity
                // must already be in the table when it is called.
                if (NumeroCaixa(Text[2]->text(), 1) != guardada) {
                    ModuloOS::AtualizaQuantidadePosicao(m_ctx, pos);
                    qtdMudou = true;
                }
            }
            aberta();
            // the top position carries its quantity and revision to the internal-order line
            if (raiz) {
                const auto linha = db.ConsultaLinhas(
                    QStringLiteral("SELECT auto, qtdos, quant, revisao FROM cadpeditem WHERE nrserv = ? LIMIT 1"),
                    {nr});
                const double qtdos = linha.isEmpty() || RuntimeVB::IsNull(linha[0].value(1))
                    ? 0
                    : RuntimeVB::CDbl(linha[0].value(1));
                const double qtd = NumeroCaixa(Text[2]->text(), 1);
                if (!linha.isEmpty() && qtd != qtdos) {
                    // The line's quant follows qtdos only while the two were equal. With both at
                    // 10 and 12.5 typed, qtdos becomes 12.5 and quant 12, the fraction being cut
                    // off. With quant at 8 or null, only qtdos changes.
                    const bool juntas = !RuntimeVB::IsNull(linha[0].value(2))
                        && RuntimeVB::CDbl(linha[0].value(2)) == qtdos;
                    if (juntas)
                        db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET qtdos = ?, quant = ? WHERE auto = ?"),
                                            {qtd, static_cast<qint64>(RuntimeVB::Fix(qtd)), linha[0].value(0)})
                            .ValorOuLanca();
                    else
                        db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET qtdos = ? WHERE auto = ?"),
                                            {qtd, linha[0].value(0)})
                            .ValorOuLanca();
                }
                // Without an order line the stored revision counts as empty, so any revision typed
                // still reaches the order header in cados.
                const QString revisao = linha.isEmpty() ? QString() : TextoCampo(linha[0].value(3));
                if (Text[16]->text() != revisao) {
                    db.ExecutaInstrucao(QStringLiteral("UPDATE cadpeditem SET revisao = ? WHERE nrserv = ?"),
                                        {Text[16]->text(), nr})
                        .ValorOuLanca();
                    db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET revisao = ? WHERE nrserv = ?"),
                                        {Text[16]->text(), nr})
                        .ValorOuLanca();
                }
            }
            // the order's paths and numbers, and the first steps
            ModuloOS::MontaHierarquiaPosicao(m_ctx, nr);
            aberta();
            ModuloOS::NumeraAcabadas(m_ctx, nr);
            aberta();
            ModuloOS::LiberaPrimeirasSequencias(m_ctx, nr);
            aberta();
            // Comes after the row has its number and before the needs of the whole position, which
            // may depend on the material line.
            AtualizaItemMP(pos, mpAnterior);
            aberta();
            if (m_autoGeraNecCom) {
                // Both flags can be true only for an edit. The procedure's second argument tells
                // the cases apart: 1 when the quantity changed, 0 when the position was merely
                // scheduled.
                if (qtdMudou || recemProgramado)
                    ExecutaNecessidade(QStringLiteral("pAtualizaNecComPosicao"),
                                       QStringLiteral("A atualização das necessidades de compra da posição"),
                                       {pos, qtdMudou ? 1 : 0, m_ctx.NomeUsuario});
                // No filter on linked purchase orders is needed in this delete, because
                // ValidaGravacao raises the flag only after counting none.
                if (desprogramado)
                    db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadneccom WHERE autoositem IN"
                                                       " (SELECT auto FROM cadositem WHERE autopos = ?)"),
                                        {pos})
                        .ValorOuLanca();
            }
            if (m_autoGeraNecComServ) {
                ModuloOS::AtualizaDesenhoProdutoServico(m_ctx, pos);
                aberta();
                if (qtdMudou || recemProgramado)
                    ExecutaNecessidade(
                        QStringLiteral("pAtualizaNecComServPosicao"),
                        QStringLiteral("A atualização das necessidades de compra de serviços da posição"),
                        {pos, qtdMudou ? 1 : 0, m_ctx.NomeUsuario});
                if (servDesprogramado)
                    db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadneccom WHERE programa IN"
                                                       " (SELECT auto FROM cadseq WHERE posicao = ?)"),
                                        {pos})
                        .ValorOuLanca();
            }
            aberta();
            if (!trans.Confirma())
                throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A gravação da posição não foi confirmada."),
                                  QStringLiteral("FrmPos.CmdAdi_Click"));
            // the node, once the row is stored
            const auto guardada = db.ConsultaLinhas(
                QStringLiteral("SELECT hierarquia, descricao, bruta, revisao FROM cadpos WHERE auto = ?"), {pos});
            if (novo) {
                // Signals are held back while the node is added, so handlers of the tree don't
                // react to a half-prepared node.
                const QSignalBlocker quieto(Tv1);
                no = Tv1->AdicionaNo(raiz ? QVariant() : QVariant(pai),
                                     {{QStringLiteral("auto"), pos}, {QStringLiteral("pai"), raiz ? QVariant() : QVariant(pai)}});
                if (no && no->parent())
                    no->parent()->setExpanded(true);
            } else {
                no = Tv1->ItemDe(pos);
            }
            if (no) {
                DefineImagem(no, imagem);
                if (!guardada.isEmpty())
                    no->setText(0,
                                TextoNo(guardada[0].value(0), guardada[0].value(1), guardada[0].value(2),
                                        guardada[0].value(3)));
                const QSignalBlocker quieto(Tv1);
                Tv1->setCurrentItem(no);
            }
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CmdAdi_Click"), m_ctx.DBPrincipal);
        // Columns queued before the failure would otherwise still be on db and end up in the next
        // insert or update.
        db.RemoveAll();
        return false;
    }
    db.RemoveAll();
    if (recusadaPorOutro) {
        Mensagem(QStringLiteral("Não é possível salvar esse registro devido ter sido alterado por outro usuário."),
                 static_cast<int>(Icone::Informacao));
        return false;
    }
    CmdAdi->setEnabled(true);
    Edita();
    HabilitaCamposPosicao(true);
    MontaTree(m_osCarregada, pos, 0);
    // the paths of the other nodes may have moved with the renumbering
    MontaList(m_osCarregada);
    // With the signals blocked, selecting the node triggers no loading, so MontaItem is called
    // explicitly, once. This also replaces the loaded copy's role as the old state: the form now
    // shows what was stored.
    if (QTreeWidgetItem* n = Tv1->ItemDe(pos)) {
        {
            const QSignalBlocker quieto(Tv1);
            Tv1->setCurrentItem(n);
        }
        MontaItem(pos);
    }
    return true;
}

// Leaves the edit without touching the database. With an empty tree there is no position to go
// back to, so the fields are disabled; otherwise the boxes are filled again from the row still
// loaded in m_rsPos.
void FrmPos::CancelaPosicao()
{
    if (Tv1->topLevelItemCount() == 0)
        HabilitaCamposPosicao(false);
    Edita();
    CtrlProAca->setHabilitado(Tv1->topLevelItemCount() > 0);
    if (Tv1->topLevelItemCount() > 0 && m_rsPos)
        BuscaCampos();
}

// Rebuilds the paths and numbers of a whole order, and only while its situacao is 0. A null status
// is refused like any other value.
void FrmPos::CmdRemontaHierarquia_Click()
{
    try {
        qint32 nr = 0;
        if (!NumeroInteiro(Text[0]->text(), nr))
            return;
        DBFunc& db = Banco();
        const QVariant sit =
            db.ConsultaValor(QStringLiteral("SELECT situacao FROM cados WHERE nrserv = ?"), {nr}).ValorOuLanca();
        if (RuntimeVB::IsNull(sit) || sit.toInt() != 0) {
            Mensagem(QStringLiteral("É necessário que a O.S. esteja em programação para remontar as posições."),
                     static_cast<int>(Icone::Informacao));
            return;
        }
        if (!Pergunta(QStringLiteral("Deseja Remontar as posições desta O.S.? ") + QStringLiteral("\n")
                      + QStringLiteral("Isto podera alterar a ordem em que elas estao sendo visualizadas.")))
            return;
        {
            GuardaTransacao trans(db);
            // Both columns are emptied for every position of the order so that the two routines
            // below start from nothing. Values of acabada typed by hand are lost in the process,
            // which is why the user is asked first.
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadpos SET hierarquia = NULL, acabada = NULL WHERE nrserv = ?"),
                                {nr})
                .ValorOuLanca();
            ModuloOS::MontaHierarquiaPosicao(m_ctx, nr);
            ModuloOS::NumeraAcabadas(m_ctx, nr);
            // A routine that hit an error has already undone the transaction, and then there is
            // nothing left to confirm.
            if (trans.Aberta())
                trans.Confirma();
        }
        MontaList(QString::number(nr));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CmdRemontaHierarquia_Click"), m_ctx.DBPrincipal);
    }
}
