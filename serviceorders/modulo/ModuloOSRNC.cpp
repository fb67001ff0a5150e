// Copies of an order's header, the paste of a copied branch into the positions tree, and the
// rework orders made from a position.
#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSCopia.h"
#include "serviceorders/modulo/PontoSalvamentoOS.h"

namespace ModuloOS {

using namespace Apoio;

// Makes Copias copies of the cados row NrServ and returns the number of the last one. It returns 0
// when the source order does not exist or when Copias is zero or negative, so callers can treat 0
// as "nothing was copied".
qint32 CopiaCabecalhoOS(ContextoSistema& ctx, qint32 NrServ, int Copias, bool RNC)
{
    DBFunc& db = Banco(ctx);
    // An INSERT fed by a SELECT on a missing order writes no row and raises no error. Without this
    // probe the function would draw a number and return it for an order that was never written.
    const QVariant existe =
        db.ConsultaValor(QStringLiteral("SELECT 1 FROM cados WHERE nrserv = ?"), {NrServ}).ValorOuLanca();
    if (!existe.isValid() || existe.isNull())
        return 0;
    // the new number is bound at the first placeholder, the source at the last
    const QString sql = InsertCopia(ctx, QStringLiteral("cados"),
                                    {{QStringLiteral("nrserv"), QStringLiteral("?::int")},
                                     {QStringLiteral("imprimida"), QStringLiteral("0")},
                                     {QStringLiteral("matriz"), QStringLiteral("0")},
                                     {QStringLiteral("situacao"), QStringLiteral("0")},
                                     {QStringLiteral("data"), QStringLiteral("date_trunc('day', vk_agora())")},
                                     {QStringLiteral("autopeditem"), QStringLiteral("NULL")},
                                     {QStringLiteral("rnc"), RNC ? QStringLiteral("1") : QStringLiteral("0")},
                                     {QStringLiteral("nrservorigem"), QStringLiteral("s.nrserv")},
                                     {QStringLiteral("qtdentregue"), QStringLiteral("0")},
                                     {QStringLiteral("lbfat"), QStringLiteral("0")},
                                     {QStringLiteral("quantfat"), QStringLiteral("0")},
                                     {QStringLiteral("qrlfat"), QStringLiteral("0")},
                                     {QStringLiteral("concluidaem"), QStringLiteral("NULL")},
                                     {QStringLiteral("dataconclusao"), QStringLiteral("NULL")},
                                     {QStringLiteral("datainiciominimo"), QStringLiteral("NULL")}})
        + QStringLiteral(" FROM cados s WHERE s.nrserv = ?");
    qint32 ultima = 0;
    // Each pass draws its own number. If the draws for three copies are 801, 802 and 803, three
    // rows are written and 803 is returned.
    for (int i = 0; i < Copias; ++i) {
        const qint32 nova = PegaNovoCodOS(ctx);
        db.ExecutaInstrucao(sql, {nova, NrServ}).ValorOuLanca();
        ultima = nova;
    }
    return ultima;
}

void CopiaPosicoes(ContextoSistema& ctx, qint32 Copiada, qint32 Pai, qint32 NrServ)
{
    // Copiada equal to Pai would hang a branch beneath itself. With Pai 0 the branch goes to the
    // top of the order, so NrServ is then required to say which order that is.
    if ((Pai == 0 && NrServ == 0) || Copiada == Pai || Copiada == 0)
        return;
    DBFunc& db = Banco(ctx);
    Ampulheta ampulheta;
    try {
        // The quantity handed to the branch copy comes from the new parent or, at the top of an
        // order, from the order's internal line.
        double quant = 0;
        if (Pai != 0) {
            quant = db.ConsultaValor(QStringLiteral("SELECT coalesce(quant, 0) FROM cadpos WHERE auto = ?"), {Pai})
                        .ValorOuLanca()
                        .toDouble();
        } else {
            quant = db.ConsultaValor(QStringLiteral("SELECT coalesce(i.qtdos, 0) FROM cados o"
                                                    " JOIN cadpeditem i ON i.auto = o.autopeditem WHERE o.nrserv = ?"),
                                     {NrServ})
                        .ValorOuLanca()
                        .toDouble();
            // Zero covers both an order with no linked line and a line without a quantity. The
            // copied position's own quantity then stands in.
            if (quant == 0)
                quant = db.ConsultaValor(QStringLiteral("SELECT coalesce(quant, 0) FROM cadpos WHERE auto = ?"),
                                         {Copiada})
                            .ValorOuLanca()
                            .toDouble();
        }
        GuardaTransacao trans(db);
        CopiaRamoPosicao(ctx, Copiada, Pai, NrServ, quant, false);
        trans.Confirma();
    } catch (...) {
        // The guard lives inside the try block and is already destroyed when this handler runs. A
        // transaction still active on db at this point is rolled back as well.
        TrataErro(db.Contexto(), std::current_exception(), QStringLiteral("ModuloOS.CopiaPosicoes"), &db);
        if (db.TransacaoAtiva())
            db.RollBackTrans();
    }
}

// Call this inside the transaction that writes the reference. The advisory lock lasts until that
// transaction ends; with none open it is gone as soon as its statement finishes.
QString ProximaOrdemRNC(ContextoSistema& ctx)
{
    DBFunc& db = Banco(ctx);
    // Two stations drawing a reference wait for each other until the first one's transaction ends,
    // so the second reads the reference the first wrote.
    db.ConsultaValor(QStringLiteral("SELECT 1 FROM pg_advisory_xact_lock(hashtext('CadOS.Ordem'), hashtext('RNC-'))"))
        .ValorOuLanca();
    // Position 5 is the first character after "RNC-". The pattern keeps only references made of
    // digits from there on, so RNC-12A is skipped and cannot break the cast. Comparing as numbers
    // places 1000000 above 999999, which a text comparison would reverse.
    const QVariant maior = db.ConsultaValor(
                                 QStringLiteral("SELECT max(substr(ordem, 5)::numeric) FROM cados"
                                                " WHERE ordem ILIKE 'RNC-%' AND substr(ordem, 5) ~ '^[0-9]+$'"))
                               .ValorOuLanca();
    // With RNC-000041 as the largest the result is RNC-000042. With no usable reference the
    // maximum is null and numbering starts at RNC-000001.
    const double proximo = (maior.isNull() || !maior.isValid() ? 0 : maior.toDouble()) + 1;
    return QStringLiteral("RNC-") + RuntimeVB::Format(proximo, QStringLiteral("000000"));
}

void ExcluiSequenciasExpedicaoOS(ContextoSistema& ctx, qint32 NrServ)
{
    DBFunc& db = Banco(ctx);
    // Selects the order's steps whose workplace belongs to a machine group of tipo 2. Both
    // statements below use it, and the UPDATE has to come first: once the steps are deleted the
    // subquery finds nothing, and material lines would keep pointing at removed steps.
    const QString expedicao = QStringLiteral(
        "SELECT s.auto FROM cadseq s JOIN cadposto t ON t.codigo = s.posto"
        " JOIN cadgrumaq g ON g.codigo = t.tipo WHERE s.nrserv = ? AND g.tipo = 2");
    // a material line issued at the expedition step keeps no step of the order
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadositem SET programa = NULL WHERE programa IN (") + expedicao
                            + QLatin1Char(')'),
                        {NrServ})
        .ValorOuLanca();
    db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadseq WHERE auto IN (") + expedicao + QLatin1Char(')'), {NrServ})
        .ValorOuLanca();
}

// Creates a rework order from one position and returns its number, or 0 when the position is not
// found, the header is not copied or the copying of positions is refused.
qint32 CriarRNC(ContextoSistema& ctx, qint32 Posicao, double Quantidade, bool SomenteSelecao, bool SemProgramacao)
{
    DBFunc& db = Banco(ctx);
    // The result is indexed by column first and row second, so pos[3][0] is the parent of the
    // single row and pos[0][0] its order.
    const auto pos = db.ConsultaArray(QStringLiteral("SELECT nrserv, bruta, revisao, coalesce(pai, 0) FROM cadpos"
                                                     " WHERE auto = ?"),
                                      {Posicao})
                         .ValorOuLanca();
    if (pos.isEmpty() || pos[0].isEmpty())
        return 0;
    const qint32 origem = pos[0][0].toInt();
    // A copy whose quantity box is cancelled takes the header back with it: the caller's unit
    // keeps no rework order without positions.
    PontoSalvamentoOS ponto(db, QStringLiteral("criar_rnc"));
    const qint32 nova = CopiaCabecalhoOS(ctx, origem, 1, true);
    if (!nova)
        return 0;
    if (!SemProgramacao) {
        // A position without a parent goes through the copy of the order's positions. A child
        // position has only its own branch copied, and Pai 0 makes that branch a top position of
        // the new order.
        if (pos[3][0].toInt() == 0) {
            // This path works with a whole number, while the branch copy below receives Quantidade
            // with any fraction it has.
            qint32 quant = RuntimeVB::CLng(Quantidade);
            if (!CopiaPosicoesOS(ctx, origem, nova, quant, SomenteSelecao)) {
                // Rolling back to a savepoint leaves the savepoint itself in place, so it is
                // released as well before leaving.
                ponto.Desfaz();
                ponto.Libera();
                return 0;
            }
        } else {
            CopiaRamoPosicao(ctx, Posicao, 0, nova, Quantidade, SomenteSelecao);
        }
    }
    // The observation copied with the header is replaced, for example by "Referente a O.S. 500".
    // interno and revisao are taken from the chosen position, not from the source header.
    db.ExecutaInstrucao(
          QStringLiteral("UPDATE cados SET obs = ?, interno = ?, revisao = ? WHERE nrserv = ?"),
          {QString(QStringLiteral("Referente a O.S. ") + QString::number(origem)), pos[1][0], pos[2][0], nova})
        .ValorOuLanca();
    // Runs after the copy because the steps to remove only exist once the positions have been
    // copied. With SemProgramacao this call copied none.
    if (!SemProgramacao)
        ExcluiSequenciasExpedicaoOS(ctx, nova);

    auto col = std::make_shared<ColecaoVB>();
    col->Adiciona(origem, QStringLiteral("Origem"));
    col->Adiciona(nova, QStringLiteral("Destino"));
    // The hook gets both order numbers and runs when the new order is already complete. The
    // savepoint is still open here, so an exception leaving the hook skips both the release and
    // the return of the number.
    ExecutaGancho(ctx, nullptr, 1510, {{"Col", col}});
    ponto.Libera();
    return nova;
}

// Returns the text of the first block that applies, or an empty string when none does. The first
// two tests exclude each other through RNC. The Matriz test applies to both kinds, so a blocked
// rework order that is also a matrix gets the RNC text.
QString MensagemBloqueioAlteracaoOS(ContextoSistema& ctx, bool RNC, bool Matriz)
{
    const ClsAcesso acesso(&ctx);
    if (RNC && acesso.Permissao(QStringLiteral("BloqAltOSRNC")).NaoLib)
        return QStringLiteral("Seu nivel de acesso não tem permissão de alterar O.S.s RNC.");
    if (!RNC && acesso.Permissao(QStringLiteral("BloqAltOSNormal")).NaoLib)
        return QStringLiteral("Seu nivel de acesso não tem permissão de alterar O.S.s Normal.");
    if (Matriz && acesso.Permissao(QStringLiteral("BloqAltOSMatriz")).NaoLib)
        return QStringLiteral("Seu nivel de acesso não tem permissão de alterar O.S.s Matriz.");
    return QString();
}

} // namespace ModuloOS
