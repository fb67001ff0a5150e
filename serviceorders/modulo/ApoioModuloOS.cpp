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
    const QString v = LeParametroTez(Contexto(), parametro, padrao).toString().trimmed();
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

QStringList ColunasCopiadas(const QString& tabela)
{
    const auto r = Banco()
                       .ConsultaArray(QStringLiteral("SELECT attname::text FROM pg_attribute"
                                                     " WHERE attrelid = to_regclass(?) AND attnum > 0"
                                                     " AND NOT attisdropped AND attidentity = '' AND attgenerated = ''"
                                                     " AND attname <> 'auto' ORDER BY attnum"),
                                      {tabela})
                       .ValorOuLanca();
    QStringList colunas;
    if (!r.isEmpty())
        for (const QVariant& v : r[0])
            colunas << v.toString();
    return colunas;
}

QString InsertCopia(const QString& tabela, const QHash<QString, QString>& troca)
{
    QStringList destino, origem;
    for (const QString& c : ColunasCopiadas(tabela)) {
        const QString nome = QLatin1Char('"') + c + QLatin1Char('"');
        destino << nome;
        origem << troca.value(c, QStringLiteral("s.") + nome);
    }
    return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + destino.join(QStringLiteral(", "))
        + QStringLiteral(") SELECT ") + origem.join(QStringLiteral(", "));
}

} // namespace ModuloOS::Apoio
