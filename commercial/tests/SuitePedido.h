#pragma once
#include "core/dados/Parametros.h"
#include "testkit/FixtureProducao.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <memory>

// A clone of the template with two customers, a company, a payment term, a carrier, a
// responsible, movement types with and without service orders, and products counted in whole
// units ("UN") or not ("KG"); each test starts without internal orders.
class SuitePedido : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        f = std::make_unique<FixtureProducao>(db->VariavelADODBConnection());
        Esvazia("cadpeditem, cadped, cadprotp, cadproun, cadexe, cadpos, cados, cadalt, cadaltdad, cadpro, cadcli, "
                "cadpra, cadtrans, cadfuntez, cadtipomov, cadunidade, cadpedalt, cadpedmtv",
                true);
        Sql("INSERT INTO cademp (codigo, empfan) OVERRIDING SYSTEM VALUE VALUES (1, 'EMPRESA') ON CONFLICT DO NOTHING");
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente, ocultarnotornavo) VALUES (1, 'CLIENTE', 1, 0),"
            " (2, 'OUTRO', 1, 0)");
        Sql("INSERT INTO cadpra (codprazo, desprazo, data1, quantpar) VALUES (1, '30 DIAS', 30, 1), (2, 'A VISTA', "
            "100, 0)");
        Sql("INSERT INTO cadtrans (transcodigo, transnome) VALUES (1, 'TRANSPORTADORA')");
        Sql("INSERT INTO cadfuntez (codigo, descricao, inativo) VALUES (1, 'JOAO', 0)");
        Sql("INSERT INTO cadtipomov (auto, descricao, semos, faturamento) OVERRIDING SYSTEM VALUE VALUES"
            " (1, 'COM OS', 0, 1), (2, 'SEM OS', 1, 1)");
        Sql("INSERT INTO cadunidade (unidade, descricao, inteiro) VALUES ('UN', 'UNIDADE', 1), ('KG', 'QUILO', 0)");
        Sql("INSERT INTO cadtipopro (codigo, descricao) SELECT 3, 'ACABADO' WHERE NOT EXISTS"
            " (SELECT 1 FROM cadtipopro WHERE codigo = 3)");
        Sql("INSERT INTO cadpro (codigo, ref, revisao, descricao, avista, unidade, tipoproduto, cliente, inativo) "
            "VALUES"
            " ('P1', 'D-100', 'A', 'PECA UM', 33.33, 'UN', 3, 1, 0), ('P2', 'D-200', 'B', 'PECA DOIS', 100, 'KG', 3, "
            "1, 0)");
        // The options the tests turn on, back to their defaults (the suite's database is shared).
        semente->ParametrosTez({{"CadProAca", 0},
                                {"ItemPedAuto", 0},
                                {"AnaliseProd", 0},
                                {"GeraOS", 0},
                                {"TransCompAG", 0},
                                {"PedIntTPQuarlen", 0},
                                {"InfObsCancelaOS", 0},
                                {"PedMtvAlt", 0}});
        semente->Parametros({{"Empresa", 0}, {"Limite", 0}});
        EsqueceParametros();
    }
    void TearDown() override
    {
        f.reset();
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }

    // An open order of customer 1 (term 1, carrier 1, company 1, responsible 1) with the columns given.
    int Pedido(int nrped, QVariantMap campos = {})
    {
        const QVariantMap padrao{{"nrped", nrped}, {"codcli", 1},   {"conpag", "1"}, {"transp", 1},
                                 {"empresa", 1},   {"vendedor", 1}, {"situacao", 0}, {"dataemiss", "2024-03-01"},
                                 {"\"desc\"", 0},  {"ipi", "0"},    {"tf", 0}};
        for (auto it = padrao.cbegin(); it != padrao.cend(); ++it)
            if (!campos.contains(it.key()))
                campos.insert(it.key(), it.value());
        f->Insere(QStringLiteral("cadped"), campos, QStringLiteral("nrped"));
        return nrped;
    }
    // A line of the order (product P1 by default); its Auto.
    int Linha(int nrped, double item, QVariantMap campos = {})
    {
        const QVariantMap padrao{{"nrped", nrped},         {"item", item}, {"codpro", "P1"}, {"desenho", "D-100"},
                                 {"descricao", "PECA UM"}, {"quant", 1},   {"valor", 10},    {"situacao", 0}};
        for (auto it = padrao.cbegin(); it != padrao.cend(); ++it)
            if (!campos.contains(it.key()))
                campos.insert(it.key(), it.value());
        return f->Insere(QStringLiteral("cadpeditem"), campos).toInt();
    }
    // "a/b c/d": the rows of a query, columns by "/", Null as "-".
    QString Linhas(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql);
        QStringList linhas;
        while (q.next()) {
            QStringList colunas;
            for (int i = 0; i < q.record().count(); ++i)
                colunas << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            linhas << colunas.join(QLatin1Char('/'));
        }
        return linhas.join(QLatin1Char(' '));
    }
    std::unique_ptr<FixtureProducao> f;
};
