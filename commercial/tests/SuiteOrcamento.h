#pragma once
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

// A clone of the template with one customer, company, payment term and a status of each type;
// each test starts without quotes. Quotes and lines are written from "column=value" texts.
class SuiteOrcamento : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Esvazia("cadorctezitem, cadorctez, cadstatusorc", true);
        Sql("DELETE FROM cadcli WHERE codicli IN (1, 2); DELETE FROM cadpra WHERE codprazo IN (1, 2);"
            " DELETE FROM cademp WHERE codigo = 1; DELETE FROM cadven WHERE codigo IN (1, 2)");
        Sql("INSERT INTO cademp (codigo, empfan) VALUES (1, 'EMPRESA')");
        Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (1, 'CLIENTE'), (2, 'OUTRO')");
        Sql("INSERT INTO cadpra (codprazo, desprazo) VALUES (1, '30 DIAS'), (2, '60 DIAS')");
        // Statuses of every type; the first Enviado by pipeline order is 6.
        Sql("INSERT INTO cadstatusorc (idcadstatusorc, des, tipo, ordempipeline) VALUES (1, 'Desenv.', 1, 1),"
            " (4, 'Ganho', 4, 6), (5, 'Perdido', 5, 7), (6, 'Enviado', 6, 3), (9, 'Enviado 2', 6, 5),"
            " (7, 'Espera', 7, 4), (8, 'Cancelado', 8, 8)");
    }

    // A quote (customer 1, company 1, term 1, status 1) with the columns given; its key.
    int Orcamento(const QString& colunas = QString())
    {
        QStringList nomes{"orcamento", "criadopor", "situacao", "cliente", "empresa", "codpra"};
        QStringList valores{"(SELECT coalesce(max(orcamento), 0) + 1 FROM cadorctez)", "'TESTE'", "1", "1", "1", "1"};
        Divide(colunas, nomes, valores);
        return Valor(QStringLiteral("INSERT INTO cadorctez (%1) VALUES (%2) RETURNING auto")
                         .arg(nomes.join(','), valores.join(',')))
            .toInt();
    }
    // A line of the quote with the columns given; its key.
    int Linha(int orcamento, const QString& colunas)
    {
        QStringList nomes{"autoorctez", "item", "desenho", "descricao"};
        QStringList valores{
            QString::number(orcamento),
            QStringLiteral("(SELECT coalesce(max(item), 0) + 1 FROM cadorctezitem WHERE autoorctez = %1)")
                .arg(orcamento),
            "'D-1'", "'PECA'"};
        Divide(colunas, nomes, valores);
        return Valor(QStringLiteral("INSERT INTO cadorctezitem (%1) VALUES (%2) RETURNING auto")
                         .arg(nomes.join(','), valores.join(',')))
            .toInt();
    }

    // "a=1 b=2": a column given again replaces the default.
    static void Divide(const QString& colunas, QStringList& nomes, QStringList& valores)
    {
        for (const QString& par : colunas.split(' ', Qt::SkipEmptyParts)) {
            const QString nome = par.section('=', 0, 0).toLower();
            const QString valor = par.section('=', 1);
            const int i = nomes.indexOf(nome);
            if (i >= 0)
                valores[i] = valor;
            else {
                nomes << nome;
                valores << valor;
            }
        }
    }

    QVariant Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        const bool ok = q.exec(sql) && q.next();
        EXPECT_TRUE(ok) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
        return ok ? q.value(0) : QVariant();
    }
    QString Texto(const QString& sql)
    {
        const QVariant v = Valor(sql);
        return v.isNull() ? QStringLiteral("<nulo>") : v.toString();
    }
};
