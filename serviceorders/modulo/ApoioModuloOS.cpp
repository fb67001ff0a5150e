#include "serviceorders/modulo/ApoioModuloOS.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"

namespace ModuloOS::Apoio {

ContextoSistema& Contexto()
{
    return ContextoSistema::Atual();
}

DBFunc& Banco()
{
    DBFunc* db = Contexto().DBPrincipal;
    if (!db)
        throw ErroSistema(91, QStringLiteral("Variável de objeto não definida"), QStringLiteral("ModuloOS"));
    return *db;
}

bool Ligado(const QString& parametro, const QString& padrao)
{
    const QString v = LeParametroTez(parametro, padrao).toString().trimmed();
    return !v.isEmpty() && v != QLatin1String("0");
}

QVariant Valor(const QString& sql, const QVariantList& valores)
{
    return Banco().ConsultaValor(sql, valores).Valor();
}

bool Executa(const QString& sql, const QVariantList& valores)
{
    return Banco().ExecutaInstrucao(sql, valores).Ok();
}

void Mensagem(const QString& texto, Dialogos::Icone icone)
{
    ContextoSistema& ctx = Contexto();
    ctx.dialogos->Mensagem(texto, icone, ctx.TituloPrograma);
}

} // namespace ModuloOS::Apoio
