/*
 * Reads settings and single values, runs statements and shows messages for the order module on the
 * context's main data-access object, and builds the INSERT ... SELECT text that copies rows.
 * InsertCopia takes its columns from ColunasCopiadas, which looks first in the ColunasDaCopia
 * objects alive on this thread and queries the server's catalogue when none holds the table. Those
 * objects are chained through t_colunas, so they must end in the reverse order of their creation.
 */
#include "serviceorders/modulo/ApoioModuloOS.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"

#include <QRegularExpression>

namespace ModuloOS::Apoio {

DBFunc& Banco(ContextoSistema& ctx)
{
    DBFunc* db = ctx.DBPrincipal;
    if (!db)
        throw ErroSistema(91, QStringLiteral("Variável de objeto não definida"), QStringLiteral("ModuloOS"));
    return *db;
}

bool Ligado(ContextoSistema& ctx, const QString& parametro, const QString& padrao)
{
    const QString v = LeParametroTez(ctx, parametro, padrao).toString().trimmed();
    // After trimming, " 0 " and blanks read as off, while other text, even "00", reads as on.
    return !v.isEmpty() && v != QLatin1String("0");
}

QVariant Valor(ContextoSistema& ctx, const QString& sql, const QVariantList& valores)
{
    return Banco(ctx).ConsultaValor(sql, valores).Valor();
}

bool Executa(ContextoSistema& ctx, const QString& sql, const QVariantList& valores)
{
    return Banco(ctx).ExecutaInstrucao(sql, valores).Ok();
}

void Mensagem(ContextoSistema& ctx, const QString& texto, Dialogos::Icone icone)
{
    ctx.dialogos->Mensagem(texto, icone, ctx.TituloPrograma);
}

namespace {
// Innermost live column list, one per thread, so a copy running on another thread never sees it.
thread_local ColunasDaCopia* t_colunas = nullptr;
// Negative attnum values are system columns. The constructor below swaps the exact text "attnum >
// 0" for a placeholder, so the two must change together.
const QString kColunasCopiadas = QStringLiteral(" AND attnum > 0 AND NOT attisdropped AND attidentity = ''"
                                                " AND attgenerated = '' AND attname <> 'auto'");
} // namespace

ColunasDaCopia::ColunasDaCopia(ContextoSistema& ctx, const QStringList& tabelas) : m_ctx(&ctx), m_anterior(t_colunas)
{
    // The tables are the code's own names, written into the text, and the first column number is
    // bound: the plan made without its value is kept (not dearer than one made for it), where a
    // bound list of tables was planned again at every copy.
    static const QRegularExpression nome(QStringLiteral("^[a-z_][a-z0-9_]*$"));
    for (const QString& t : tabelas)
        if (!nome.match(t).hasMatch())
            throw ErroSistema(5, QStringLiteral("Tabela inválida para a cópia: ") + t, QStringLiteral("ModuloOS"));
    const auto r =
        Banco(ctx)
            .ConsultaArray(
                QStringLiteral("SELECT t.nome, a.attname::text FROM unnest('{") + tabelas.join(QLatin1Char(','))
                    + QStringLiteral("}'::text[]) WITH ORDINALITY AS t(nome, ordem)"
                                     " JOIN pg_attribute a ON a.attrelid = to_regclass(t.nome)")
                    + QString(kColunasCopiadas).replace(QStringLiteral("attnum > 0"), QStringLiteral("attnum > ?"))
                    + QStringLiteral(" ORDER BY t.ordem, a.attnum"),
                {0})
            .ValorOuLanca();
    // Even a table for which no column is found gets an entry, so its look-up ends here instead of
    // querying again.
    for (const QString& t : tabelas)
        m_colunas.insert(t, {});
    // The result is indexed by column, then row: r[0] holds the table names, r[1] their column
    // names.
    if (!r.isEmpty())
        for (int i = 0; i < r[0].size(); ++i)
            m_colunas[r[0][i].toString()] << r[1][i].toString();
    // Set last: an exception above skips the destructor, which would leave the chain pointing at a
    // dead object.
    t_colunas = this;
}

ColunasDaCopia::~ColunasDaCopia()
{
    t_colunas = m_anterior;
}

QStringList ColunasCopiadas(ContextoSistema& ctx, const QString& tabela)
{
    // The innermost list is tried first; one of another context, or without the table, passes the
    // search to the outer one.
    for (const ColunasDaCopia* c = t_colunas; c; c = c->m_anterior)
        if (c->m_ctx == &ctx) {
            const auto i = c->m_colunas.constFind(tabela);
            if (i != c->m_colunas.cend())
                return *i;
        }
    const auto r = Banco(ctx)
                       .ConsultaArray(QStringLiteral("SELECT attname::text FROM pg_attribute"
                                                     " WHERE attrelid = to_regclass(?)")
                                          + kColunasCopiadas + QStringLiteral(" ORDER BY attnum"),
                                      {tabela})
                       .ValorOuLanca();
    QStringList colunas;
    if (!r.isEmpty())
        for (const QVariant& v : r[0])
            colunas << v.toString();
    return colunas;
}

QString InsertCopia(ContextoSistema& ctx, const QString& tabela, const QHash<QString, QString>& troca)
{
    QStringList destino, origem;
    for (const QString& c : ColunasCopiadas(ctx, tabela)) {
        const QString nome = QLatin1Char('"') + c + QLatin1Char('"');
        destino << nome;
        // With troca mapping nrserv to ?, columns nrserv and qtd give ("nrserv", "qtd") SELECT ?,
        // s."qtd"; the caller appends the FROM that defines s.
        origem << troca.value(c, QStringLiteral("s.") + nome);
    }
    return QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + destino.join(QStringLiteral(", "))
        + QStringLiteral(") SELECT ") + origem.join(QStringLiteral(", "));
}

} // namespace ModuloOS::Apoio
