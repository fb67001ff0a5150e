#include "ApoioDocumentos.h"

#include "core/dados/DBFunc.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <gtest/gtest.h>

namespace stockteste {

void LimpaDocumentos(DBFunc& db)
{
    QSqlQuery q(db.VariavelADODBConnection());
    for (const char* tabela :
         {"cadpedven", "cadkitven", "cadpeditem", "cadped", "cadtipomov", "cadcom", "cadpedcom", "cadpedsev",
          "cadordsev", "cadasstecpro", "cadasstec", "cadositem", "cadpos", "cados", "cadfattez"})
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela))))
            << qPrintable(q.lastError().text());
    ASSERT_TRUE(q.exec(
        QStringLiteral("INSERT INTO cadpartez (mppadrao) SELECT NULL WHERE NOT EXISTS (SELECT 1 FROM cadpartez)")))
        << qPrintable(q.lastError().text());
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE cadpartez SET mppadrao = NULL")));
}

void InstalaQtdUnitProjeto(DBFunc& db)
{
    QSqlQuery q(db.VariavelADODBConnection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT to_regproc('pega_qtd_unit_proorc') IS NULL")) && q.next());
    if (!q.value(0).toBool())
        return;
    ASSERT_TRUE(q.exec(QStringLiteral(R"(
CREATE FUNCTION PEGA_QTD_UNIT_PROORC(p_id_proorc integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
    item record;
    raiz record;
BEGIN
    SELECT n.quantfinal, coalesce(n.pai, 0) AS pai INTO item FROM cadprojetoorc n WHERE n.id_proorc = p_id_proorc;
    IF NOT FOUND THEN
        RETURN NULL;
    ELSIF item.pai = 0 THEN
        RETURN 1;
    END IF;
    raiz := item;
    WHILE raiz.pai <> 0 LOOP
        SELECT n.quantfinal, coalesce(n.pai, 0) AS pai INTO raiz FROM cadprojetoorc n WHERE n.id_proorc = raiz.pai;
    END LOOP;
    RETURN item.quantfinal / raiz.quantfinal;
END
$$)"))) << qPrintable(q.lastError().text());
}

} // namespace stockteste
