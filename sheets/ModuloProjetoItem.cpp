/*
 * Both public look-ups add one SQL condition with its value and leave the query, the optional
 * revision filter and the choice among several matches to ItemTopo.
 */
#include "sheets/ModuloProjetoItem.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"

namespace ModuloProjeto {

namespace {

DBFunc& Banco(ContextoSistema& ctx)
{
    DBFunc* db = ctx.DBPrincipal;
    // Without this check the return below would dereference a null pointer; callers get an
    // ErroSistema instead.
    if (!db)
        throw ErroSistema(91, QStringLiteral("Variável de objeto não definida"), QStringLiteral("ModuloProjeto"));
    return *db;
}

bool PorRevisao(ContextoSistema& ctx)
{
    const QString v = LeParametroTez(ctx, QStringLiteral("GerarOSRev"), QStringLiteral("0")).toString().trimmed();
    // Any text except empty or "0" turns the setting on: " 0 " is off after trimming, but "N" is
    // on.
    return !v.isEmpty() && v != QLatin1String("0");
}

// Values bind by position: valores must start with the drawing, then follow the order of the
// conditions in filtro, e.g. Desenho, Projeto, Revisao.
qint32 ItemTopo(ContextoSistema& ctx, QString filtro, QVariantList valores, const QString& Revisao)
{
    if (PorRevisao(ctx)) {
        // A sheet whose revision is NULL compares as empty text, and citext ignores case.
        filtro += QStringLiteral(" AND coalesce(f.revisao, '') = ?::citext");
        valores << Revisao;
    }
    // If projects 7 and 9 both match, 9 wins; between its items 40 and 52, 40 is returned.
    return Banco(ctx)
        .ConsultaValor(QStringLiteral("SELECT o.id_proorc FROM cadprojetoorc o JOIN cadficha f ON f.nrorc = o.nrorc"
                                      " WHERE coalesce(o.pai, 0) = 0 AND f.desenho = ?")
                           + filtro + QStringLiteral(" ORDER BY o.id_projeto DESC, o.id_proorc LIMIT 1"),
                       valores)
        .ValorOuLanca()
        .toInt();
}

} // namespace

qint32 PegaId_ProOrcDesenhoProjeto(ContextoSistema& ctx, const QString& Desenho, qint32 Projeto, const QString& Revisao)
{
    return ItemTopo(ctx, QStringLiteral(" AND o.id_projeto = ?"), {Desenho, Projeto}, Revisao);
}

qint32 PegaId_ProOrcDesenhoCliente(ContextoSistema& ctx, const QString& Desenho, qint32 Cliente, const QString& Revisao)
{
    return ItemTopo(ctx, QStringLiteral(" AND f.cliente = ?"), {Desenho, Cliente}, Revisao);
}

} // namespace ModuloProjeto
