/*
 * Fixture for tests on the product group tree: it starts each test with empty group, product and
 * change-log tables. Its helpers create groups, read single values back and make the server refuse
 * chosen rows.
 */
#pragma once
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// A clone of the template (with the group tree's server objects), the tree and the products
// emptied before each test.
class SuiteGrupoH : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // A test that stopped early may have left its refusing trigger behind, and that would
        // break the inserts of the next one.
        Sql("DROP TRIGGER IF EXISTS trg_recusa ON cadpro; DROP TRIGGER IF EXISTS trg_recusa ON cadalt; "
            "DROP TRIGGER IF EXISTS trg_recusa ON cadaltdad");
        Esvazia("cadgruh, cadctrcus, cadalt, cadaltdad", true);
        Esvazia("cadpro");
    }
    QVariant Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        const bool ok = q.exec(sql) && q.next();
        // A failed query or an empty result marks the test as failed but does not stop it; the
        // caller goes on with an invalid value, which toInt() turns into 0.
        EXPECT_TRUE(ok) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
        return ok ? q.value(0) : QVariant();
    }
    QString Texto(const QString& sql)
    {
        const QVariant v = Valor(sql);
        // Keeps Null apart from an empty text; string_agg over no rows, for example, gives Null.
        return v.isNull() ? QStringLiteral("<nulo>") : v.toString();
    }
    int Conta(const QString& tabela, const QString& filtro = QStringLiteral("true"))
    {
        return Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabela, filtro)).toInt();
    }
    int Grupo(int pai, const QString& descricao, int mostra = 1)
    {
        return Valor(QStringLiteral("INSERT INTO cadgruh (pai, descricao, mostradescricao) VALUES (%1, '%2', %3) "
                                    "RETURNING id_gru")
                         .arg(pai)
                         .arg(descricao)
                         .arg(mostra))
            .toInt();
    }
    // A product refused by the server when it is written (the failure half-way).
    void RecusaEscrita(const QString& tabela, const QString& condicao)
    {
        // The condition is an expression over NEW. All tables share this one function, so another
        // call also changes the condition of triggers already in place.
        Sql(QStringLiteral("CREATE OR REPLACE FUNCTION recusa_f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                           "IF %1 THEN RAISE EXCEPTION 'escrita recusada'; END IF; RETURN NEW; END $$")
                .arg(condicao));
        Sql(QStringLiteral("CREATE TRIGGER trg_recusa BEFORE INSERT OR UPDATE ON %1 FOR EACH ROW "
                           "EXECUTE FUNCTION recusa_f()")
                .arg(tabela));
    }
};
