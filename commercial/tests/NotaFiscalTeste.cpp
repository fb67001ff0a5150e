/*
 * Builds draft invoices in the database, has the server's confirma_nf process them and reads back
 * the result. SetUp empties the tables and lays down the master rows; a test then adds a header
 * with NotaEmDigitacao and lines with LinhaEmDigitacao, calls Confirma and finds the final header
 * through Cabecalho. The draft rows in cadfat, cadpedfat, cadnotdadt and cadnotitemt are tied
 * together by nrFat, so one test must use the same number throughout. Failed statements are
 * recorded as test failures without stopping the test.
 */
#include "NotaFiscalTeste.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Every table the invoicing procedures read or write, emptied before each test.
const char* const kTabelas =
    "cadnotdadt, cadnotitemt, cadnotdad, cadnotitem, cadfat, cadpedfat, cadpedvenconf, cadcomissaoven, cadparcnf, "
    "cadagruitemnf, caddi, cadkitven, cadc111, cadc112, cadmovest, cadnfei, cadnfe, cadpedorc, cadorc, cadstatusorc, "
    "cadcom, cadpedcom, cadsolicservitem, cadsolicserv, cadsolicassist, cadasstecpro, cadcontratofech, cadnumchassi, "
    "cadpedsev, cadpedven, cadstatuspedven, cadfattez, cados, cadpos, cadseq, cadexe, cadposto, cadgrumaq, "
    "cadpeditem, cadped, cadsolservitem, cadnatope, cadproemp, cadpro, cadlocest, cademp, cadven, cadcli, cadpra, "
    "cadtrans, cadtipopgto, cadconrec, cadsoliccannf, tb_erro";

// The stock procedure's signature; one move row, result 1. Installed only while the stock
// subsystem's own procedure is missing.
const char* const kEstoqueSubstituto = R"(
CREATE FUNCTION estoque(p_produto text, p_nrnf text, p_serie text, p_quant double precision,
    p_entrada integer, p_autoped integer, p_tipomov text, p_valor double precision, p_cliente integer,
    p_fornec integer, p_vendakit integer, p_qtdlance double precision, p_manual integer, p_idlocal integer,
    p_datamov timestamp, p_obs text, p_lote text, p_dtfab timestamp, p_dtvalidade timestamp, p_empresa integer,
    p_usu text, p_autocc integer, p_autocc2 integer, p_lote_ref text, p_local_estoque text,
    p_conferente integer DEFAULT NULL, p_prodnaoconferido integer DEFAULT 0, p_transferencia integer DEFAULT 0)
RETURNS integer LANGUAGE sql AS $$
    INSERT INTO cadmovest (produto, nrnf, serie, quant, entrada, autoped, tipomov, unit, codcli, vendakit, idlocal,
                           data, loteest, idempresa, usuario, transferencia)
    VALUES (p_produto, p_nrnf, p_serie, p_quant, p_entrada, p_autoped, p_tipomov, p_valor, p_cliente, p_vendakit,
            nullif(p_idlocal, 0), p_datamov, p_lote, nullif(p_empresa, 0), p_usu, p_transferencia);
    SELECT 1;
$$)";

} // namespace

void NotaFiscalTeste::SetUp()
{
    SuiteBancoAtualizado::SetUp();
    // The check goes by name alone, so a procedure called estoque with any signature keeps the
    // substitute out.
    if (Valor("SELECT count(*) FROM pg_proc WHERE proname = 'estoque'").toInt() == 0)
        Sql(QString::fromLatin1(kEstoqueSubstituto));
    // Has to come before the inserts, whose fixed codes would otherwise meet rows left by an
    // earlier test.
    Esvazia(QLatin1String(kTabelas), true);
    // cadpar is not among the emptied tables, so its settings are put back by an update and not
    // inserted.
    Sql("UPDATE cadpar SET variosvend = 0, estkitfat = 0, tornavo = 0, empresa = 0");
    Sql("INSERT INTO cademp (codigo, habilitarnfe, serienfe, serienfce) VALUES (1, 0, '1', '2'), (2, 0, '3', '4')");
    Sql("INSERT INTO cadcli (codicli) VALUES (10), (11)");
    Sql("INSERT INTO cadven (codigo) VALUES (1), (2), (3)");
    Sql("INSERT INTO cadpra (codprazo) VALUES (1), (2)");
    Sql("INSERT INTO cadtrans (transcodigo) VALUES (1), (2)");
    Sql("INSERT INTO cadtipopgto (codigo) VALUES (1), (2)");
    // The two natures differ in naobaixarest, 0 for the one with stock and 1 for the one without,
    // so a test picks the stock behaviour through the nature it sets.
    Sql(QStringLiteral("INSERT INTO cadnatope (natureza, naobaixarest) VALUES (%1, 0), (%2, 1)")
            .arg(kNaturezaComEstoque)
            .arg(kNaturezaSemEstoque));
    Sql("INSERT INTO cadpro (codigo, precus, avista) VALUES ('P1', 2.5, 4.75), ('P2', 3, 5), ('K1', 1, 1), "
        "('K2', 1, 1), ('SERV', 0, 0)");
    // the stock booking puts a move on the company's first location
    Sql("INSERT INTO cadlocest (idlocal, idempresa) VALUES (3, 1), (4, 1)");
}

QVariant NotaFiscalTeste::Valor(const QString& sql)
{
    QSqlQuery q(db->VariavelADODBConnection());
    // A query that succeeds but returns no row also counts as a failure. The caller then gets an
    // invalid variant, which toInt() turns into 0.
    const bool ok = q.exec(sql) && q.next();
    EXPECT_TRUE(ok) << qPrintable(sql) << " " << qPrintable(q.lastError().text());
    return ok ? q.value(0) : QVariant();
}

QVariant NotaFiscalTeste::Insere(const QString& tabela, const QVariantMap& campos, const QString& retorno)
{
    // One placeholder is made per field. A QVariantMap iterates in key order, so the names from
    // keys() and the values bound below line up: item and nrnotaf give (item, nrnotaf) VALUES (?,
    // ?). Table, column and retorno names go into the text as they are.
    QStringList marcas;
    for (int i = 0; i < campos.size(); ++i)
        marcas << QStringLiteral("?");
    QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, campos.keys().join(", "), marcas.join(", "));
    if (!retorno.isEmpty())
        sql += QStringLiteral(" RETURNING ") + retorno;
    QSqlQuery q(db->VariavelADODBConnection());
    q.prepare(sql);
    for (const QVariant& v : campos)
        q.addBindValue(v);
    const bool ok = q.exec();
    EXPECT_TRUE(ok) << qPrintable(sql) << " " << qPrintable(q.lastError().text());
    // Without a retorno there is no row to read, so an invalid variant is the normal result of a
    // plain insert.
    if (!ok || retorno.isEmpty() || !q.next())
        return QVariant();
    return q.value(0);
}

void NotaFiscalTeste::NotaEmDigitacao(double nrFat, const QVariantMap& campos)
{
    Insere("cadfat", {{"nrfat", nrFat}, {"impresso", 0}});
    QVariantMap c{{"nrnotaf", nrFat}, {"tiponf", "S"},  {"serie", "1"},
                  {"idempresa", 1},   {"codcli", "10"}, {"codnat", QString::number(kNaturezaSemEstoque)}};
    // The caller's fields replace the defaults or add to them; passing codnat, for example, swaps
    // the nature without stock for another.
    for (auto it = campos.begin(); it != campos.end(); ++it)
        c[it.key()] = it.value();
    Insere("cadnotdadt", c);
}

int NotaFiscalTeste::LinhaEmDigitacao(double nrFat, const QVariantMap& campos)
{
    // Inserted first because the draft item below needs the generated auto for its pedfatauto.
    const int linha = Insere("cadpedfat", {{"nrfat", nrFat}, {"sit", 0}}, "auto").toInt();
    // Numbers the item after those already drafted: with two present the new one gets 3.
    const int item =
        Valor(QStringLiteral("SELECT count(*) + 1 FROM cadnotitemt WHERE nrnotaf = %1").arg(nrFat)).toInt();
    QVariantMap c{{"nrnotaf", nrFat}, {"item", item},  {"codpro", "P1"},     {"quantida", 1},
                  {"prunit", 10},     {"tiponf", "X"}, {"pedfatauto", linha}};
    for (auto it = campos.begin(); it != campos.end(); ++it)
        c[it.key()] = it.value();
    Insere("cadnotitemt", c);
    // Returns the auto of the cadpedfat row, not the item number.
    return linha;
}

int NotaFiscalTeste::Confirma(double nrFat, double numero, const QString& usuario, DBFunc* conexao)
{
    // Passing another connection runs the confirmation in that session, while a null one means the
    // suite's own.
    QSqlQuery q((conexao ? conexao : db.get())->VariavelADODBConnection());
    q.prepare("SELECT confirma_nf(?, ?, ?)");
    q.addBindValue(nrFat);
    q.addBindValue(numero);
    q.addBindValue(usuario);
    const bool ok = q.exec() && q.next();
    EXPECT_TRUE(ok) << qPrintable(q.lastError().text());
    // -1 reports that the call itself failed; otherwise the result is the procedure's own value.
    return ok ? q.value(0).toInt() : -1;
}

int NotaFiscalTeste::Cabecalho(double numero)
{
    // Gives 0 when no header has this number, and the highest auto when several do.
    return Valor(QStringLiteral("SELECT coalesce(max(auto), 0) FROM cadnotdad WHERE nrnotaf = %1").arg(numero)).toInt();
}
