/*
 * Decides whether a project may still be changed, and turns a typed quantity into a stored one.
 * Reading and storing are separate: LeQuantidade only judges the text, while GravaQuantidade
 * writes the item, stamps its project and then refreshes the final quantities. Database errors
 * leave through ValorOuLanca, so a false result is an ordinary answer for the caller to handle.
 */
#include "projects/AlteracaoProjeto.h"

#include "commercial/orcamentos/ModuloOrcamento.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "projects/ModuloProjetoArvore.h"

#include <cmath>
#include <optional>

namespace ModuloProjeto {

bool PodeAlterarProjeto(ContextoSistema& ctx, qint32 Situacao, qint32 IdProjetoGravado)
{
    if (!ctx.BloqueiaAltProjAprov)
        return true;
    // The status in the box is judged first; the stored one is queried only when the box does not
    // already show an approved type.
    bool aprovado = ModuloOrcamento::RetornaTipoStatus(ctx, Situacao) == ModuloOrcamento::StatusAprovado;
    if (!aprovado && IdProjetoGravado != 0) {
        const QVariant gravada = ctx.BancoPrincipal()
                                     .ConsultaValor(QStringLiteral("SELECT situacao FROM cadprojeto WHERE id_projeto = ?"),
                                                    {IdProjetoGravado}, false)
                                     .ValorOuLanca();
        // No row, or a row with a null situacao, counts as not approved.
        aprovado = !gravada.isNull()
            && ModuloOrcamento::RetornaTipoStatus(ctx, gravada.toInt()) == ModuloOrcamento::StatusAprovado;
    }
    if (!aprovado)
        return true;
    // Without a dialog object only the message is lost; the refusal stands.
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(QStringLiteral("Você não tem permissão para alterar um projeto aprovado."),
                               Dialogos::Icone::Informacao, ctx.TituloPrograma);
    return false;
}

void MarcaAlteracao(ContextoSistema& ctx, qint32 IdProjeto)
{
    if (IdProjeto == 0)
        return;
    ctx.BancoPrincipal()
        .ExecutaInstrucao(QStringLiteral("UPDATE cadprojeto SET dtultalt = localtimestamp WHERE id_projeto = ?"),
                          {IdProjeto}, false)
        .ValorOuLanca();
}

QuantidadeDigitada LeQuantidade(ContextoSistema& ctx, const QString& Texto)
{
    QuantidadeDigitada r;
    const QString texto = Texto.trimmed();
    if (texto.isEmpty() || !RuntimeVB::IsNumeric(texto)) {
        r.Mensagem = QStringLiteral("Quantidade inválida!!");
        return r;
    }
    // Cutting comes before the test against zero, so "0,7" becomes 0 and is ignored rather than
    // stored.
    const double inteira = std::trunc(RuntimeVB::CDbl(texto));
    if (inteira <= 0) {
        r.estado = QuantidadeDigitada::Ignorada;
        return r;
    }
    const QString recusa =
        ctx.BancoPrincipal().RecusaValor(QStringLiteral("CadProjetoOrc"), QStringLiteral("Quant"), inteira);
    // The upper limit protects the cast below, which is undefined for a double beyond qint32:
    // 2147483648 stops here even if the column would take it.
    if (!recusa.isEmpty() || inteira > 2147483647.0) {
        r.Mensagem = recusa.isEmpty() ? QStringLiteral("Quantidade inválida!!") : recusa;
        return r;
    }
    r.estado = QuantidadeDigitada::Valida;
    r.Quant = static_cast<qint32>(inteira);
    return r;
}

bool GravaQuantidade(ContextoSistema& ctx, qint32 IdProOrc, qint32 Quant)
{
    DBFunc& db = ctx.BancoPrincipal();
    // Inside a unit already open (a save that calls this) the writes join it; a guard of its own
    // would commit that unit.
    std::optional<GuardaTransacao> transacao;
    if (!db.TransacaoAtiva())
        transacao.emplace(db);
    // RETURNING hands back the owning project from the same statement, so a missing item shows up
    // as an empty value without a separate query.
    const QVariant projeto =
        db.ConsultaValor(QStringLiteral("UPDATE cadprojetoorc SET quant = ? WHERE id_proorc = ? RETURNING id_projeto"),
                         {Quant, IdProOrc}, false)
            .ValorOuLanca();
    if (projeto.isNull() || !projeto.isValid())
        return false; // nothing was written; the guard rolls back its empty unit
    MarcaAlteracao(ctx, projeto.toInt());
    PropagaQuantidades(ctx, projeto.toInt());
    // In a joined transaction true only means the writes were made; they last once the caller
    // commits.
    return !transacao || transacao->Confirma();
}

} // namespace ModuloProjeto
