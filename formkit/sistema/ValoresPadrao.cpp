/*
 * Fills a record's null fields from the column defaults of its PostgreSQL table: one catalogue
 * query lists the not-null columns that have a default, and the server then evaluates the default
 * of those still null.
 */
#include "formkit/sistema/ValoresPadrao.h"

#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/TiposDados.h"
#include "formkit/cadastro/ClsCadastro.h"

void PreencheValoresPadrao(ClsCadastro& cadastro, DBFunc& db)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    const auto padroes = db.ConsultaArray(
        QStringLiteral(
            "select a.attname::text, pg_catalog.pg_get_expr(d.adbin, d.adrelid) from pg_catalog.pg_attribute a "
            "join pg_catalog.pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
            "where a.attrelid = to_regclass(?) and a.attnotnull and not a.attisdropped"),
        {cadastro.NomeTabela().toLower()});
    if (!padroes || padroes.Valor().size() < 2)
        return;
    // The result is indexed by column first, then by row: [0] holds the names, [1] the default
    // expressions.
    for (int i = 0; i < padroes.Valor()[1].size(); ++i) {
        DBFuncCol* c = cadastro.Campo(padroes.Valor()[0][i].toString());
        if (!c || !(c->Valor().isNull() || RuntimeVB::IsNull(c->Valor())))
            continue;
        // The expression comes from the server's own catalogue.
        const auto valor = db.ConsultaValor(QStringLiteral("select ") + padroes.Valor()[1][i].toString());
        // A default that cannot be evaluated leaves its field null and the loop goes on.
        if (valor)
            c->setValor(valor.Valor());
    }
}
