#include "core/dados/Parametros.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/Relogio.h"
#include "core/dados/DBFunc.h"

namespace {
// One cache per table: the detached copy and when it was read. The age is measured on the
// context's clock, so a read after midnight still sees 300 seconds pass.
struct Cache {
    RecordsetPtr copia;
    QDateTime lido;
    bool carregado = false;
    const ContextoSistema* contexto = nullptr;
};

Cache g_tez, g_par;

QVariant Le(const ContextoSistema& ctx, Cache& cache, const QString& tabela, const QString& Campo,
            const QString& Padrao, bool Recarregar)
{
    const QDateTime agora = ctx.relogio->Agora();
    if (!cache.carregado || cache.contexto != &ctx || cache.lido.msecsTo(agora) > 300000 || agora < cache.lido)
        Recarregar = true;
    if (Recarregar) {
        cache.lido = agora;
        cache.carregado = true;
        cache.contexto = &ctx;
        cache.copia.reset();
        if (ctx.DBPrincipal)
            cache.copia = ctx.DBPrincipal->CarregaRecordset(QStringLiteral("select * from ") + tabela, true);
    }
    if (!cache.copia)
        throw ErroSistema(91, QStringLiteral("Variável de objeto não definida (parâmetros de %1)").arg(tabela));
    Recordset& rs = *cache.copia;
    if (rs.IndiceCampo(Campo) < 0)
        throw ErroSistema(3265,
                          QStringLiteral("Item não encontrado na coleção correspondente ao nome ou ordinal "
                                         "solicitado: %1.%2")
                              .arg(tabela, Campo));
    if (rs.RecordCount() == 0)
        return Padrao;
    if (rs.Eof() || rs.Bof())
        rs.MoveFirst();
    const QVariant v = rs.Value(Campo);
    if (!v.isValid() || v.isNull())
        return Padrao;
    return v;
}
} // namespace

QVariant LeParametroTez(const ContextoSistema& ctx, const QString& Campo, const QString& Padrao, bool Recarregar)
{
    return Le(ctx, g_tez, QStringLiteral("CadParTez"), Campo, Padrao, Recarregar);
}

QVariant LeParametro(const ContextoSistema& ctx, const QString& Campo, const QString& Padrao, bool Recarregar)
{
    return Le(ctx, g_par, QStringLiteral("CadPar"), Campo, Padrao, Recarregar);
}

void GravaParametro(const ContextoSistema& ctx, const QString& Campo, const QVariant& Valor)
{
    DBFunc* db = &ctx.BancoPrincipal();
    db->RemoveAll();
    db->Add(Campo, Valor, true, false, true);
    if (db->RecordCount(QStringLiteral("CadPar"), QStringLiteral("1=1")) > 0)
        db->Update(QStringLiteral("CadPar"), QStringLiteral("Auto=auto"));
    else
        db->Insert(QStringLiteral("CadPar"));
}

void CarregaTipoProducao(ContextoSistema& ctx)
{
    ctx.TipoProducaoAtiva = LeParametroTez(ctx, QStringLiteral("TipoProducao"), QStringLiteral("0")).toInt();
}

QString RetornaCampoNomeCliente(const ContextoSistema& ctx)
{
    const QVariant v = LeParametroTez(ctx, QStringLiteral("CliNmFan"), QStringLiteral("0"));
    return v.toDouble() != 0 ? QStringLiteral("Fantasia") : QStringLiteral("NomeCli");
}

void EsqueceParametros()
{
    g_tez = Cache();
    g_par = Cache();
}
