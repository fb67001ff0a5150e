#pragma once
// Shared pieces of the sales-order server tests: a suite on the keyed template with the
// sheets' unit-quantity function in place, and small query helpers.
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace pedidos {

// The project-item unit quantity belongs to the technical sheets; until their library installs
// it, the suite's database gets one with the same definition.
inline const char* const kQtdUnitProOrc = R"(
CREATE FUNCTION PEGA_QTD_UNIT_PROORC(p_id_proorc integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_pai integer;
    v_qtd double precision;
    v_raiz integer;
    v_qtd_raiz double precision;
BEGIN
    SELECT x.pai, x.quantfinal INTO v_pai, v_qtd FROM cadprojetoorc x WHERE x.id_proorc = p_id_proorc;
    IF coalesce(v_pai, 0) = 0 THEN
        RETURN 1;
    END IF;
    LOOP
        v_raiz := NULL;
        SELECT x.pai, x.id_proorc, x.quantfinal INTO v_pai, v_raiz, v_qtd_raiz FROM cadprojetoorc x WHERE x.id_proorc = v_pai;
        EXIT WHEN v_raiz IS NULL OR coalesce(v_pai, 0) = 0;
    END LOOP;
    RETURN trunc(v_qtd / nullif(v_qtd_raiz, 0))::integer;
END
$$;)";

class SuitePedidos : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        if (Valor("SELECT to_regproc('pega_qtd_unit_proorc') IS NULL").toBool())
            Sql(QString::fromUtf8(kQtdUnitProOrc));
    }

    QVariant Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        if (!q.exec(sql) || !q.next()) {
            ADD_FAILURE() << qPrintable(sql) << "\n" << qPrintable(q.lastError().text());
            return {};
        }
        return q.value(0);
    }

    // Every row of a query, columns joined by "|", rows in order.
    QStringList Linhas(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        QStringList r;
        if (!q.exec(sql)) {
            ADD_FAILURE() << qPrintable(sql) << "\n" << qPrintable(q.lastError().text());
            return r;
        }
        while (q.next()) {
            QStringList cols;
            for (int c = 0; c < q.record().count(); ++c)
                cols << (q.value(c).isNull() ? QStringLiteral("null") : q.value(c).toString());
            r << cols.join(QLatin1Char('|'));
        }
        return r;
    }

    int Conta(const QString& tabela, const QString& filtro = QStringLiteral("true"))
    {
        return Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(tabela, filtro)).toInt();
    }
};

} // namespace pedidos
