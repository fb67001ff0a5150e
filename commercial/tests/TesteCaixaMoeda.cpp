// The cash-book guard, the currency revaluation and the customer's open amount.
#include "core/dados/DBFunc.h"
#include "testkit/Concorrente.h"
#include "testkit/SuiteBanco.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>

namespace {

using testkit::Concorrente;
using testkit::EsperaTravar;

// Exercises the database's own rules on cadmovcax and cadmoeda and the function
// get_cliente_valor_em_aberto. Tests write rows with plain SQL and mostly read them back as one
// joined text, so a failed comparison shows keys, dates and amounts together.
class CaixaMoedaTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // The expected texts name the keys that cadmovcax hands out, counting from 1, so the
        // numbering has to start over along with the rows.
        Esvazia("cadmovcax, cadmoeda, cadconapa, cadconrec, cadalt, cadaltdad, cadpeditem, cadped, cadtipomov, "
                "cadpedven, cadkitven, tb_erro",
                true);
        // The cadpar row outlives a test. Without this reset, a closing date of 2024-03-31 left by
        // one test would redirect the entry of 2024-03-01 that another one inserts.
        Sql("UPDATE cadpar SET dtfechamento_finc = NULL, atuavlrfincotacao = 0, atuavlrcadprocotacao = 0");
        Sql("INSERT INTO cadcli (codicli) VALUES (10), (11) ON CONFLICT DO NOTHING");
    }
    // First column of the first row. A failed statement or an empty result fails the test but not
    // the run: the caller goes on with a null QVariant, which reads as 0 or as an empty text.
    QVariant Valor(const QString& sql, DBFunc* conexao = nullptr)
    {
        QSqlQuery q((conexao ? conexao : db.get())->VariavelADODBConnection());
        const bool ok = q.exec(sql) && q.next();
        EXPECT_TRUE(ok) << qPrintable(sql) << " " << qPrintable(q.lastError().text());
        return ok ? q.value(0) : QVariant();
    }
    QString Movimentos()
    {
        // The coalesce matters: joining a NULL description would make the whole row's text NULL,
        // and string_agg would drop the movement from the result instead of showing it as "nulo".
        return Valor("SELECT string_agg(auto || ':' || to_char(dtvcto, 'YYYY-MM-DD') || ':' || valor || ':' "
                     "|| coalesce(descricao, 'nulo'), ' | ' ORDER BY auto) FROM cadmovcax")
            .toString();
    }
    static QString Hoje() { return QDate::currentDate().toString("yyyy-MM-dd"); }
};

TEST_F(CaixaMoedaTeste, SemFechamentoNadaEGuardado)
{
    Sql("INSERT INTO cadmovcax (dtvcto, valor, descricao) VALUES ('2020-01-01', 5, 'A')");
    Sql("UPDATE cadmovcax SET dtvcto = '2020-02-01'");
    EXPECT_EQ(Movimentos(), "1:2020-02-01:5:A");
    Sql("DELETE FROM cadmovcax");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadmovcax").toInt(), 0);
}

// The closing carries 15:00, but its day at midnight is the limit. An entry of 2024-03-31 00:00 is
// moved to today, while the one of 10:00 that day keeps its date, although it is earlier than
// 15:00.
TEST_F(CaixaMoedaTeste, LancamentoNoPeriodoFechadoVaiParaHoje)
{
    Sql("UPDATE cadpar SET dtfechamento_finc = '2024-03-31 15:00'");
    Sql("INSERT INTO cadmovcax (dtvcto, valor, descricao) VALUES ('2024-03-31', 1, 'Fechado'), "
        "('2024-03-10', 2, NULL), ('2024-03-31 10:00', 3, 'Depois da meia-noite'), ('2024-04-02', 4, 'Aberto')");
    // The second entry has no description, so its date changes but no note is written: it stays
    // "nulo". The one arg() call fills both %1 places, and it takes today from the client's clock,
    // so client and server must be on the same day.
    EXPECT_EQ(
        Movimentos(),
        QString::fromUtf8("1:%1:1:(Registro lançado com data inferior ao ult. fechamento, data alterada para atual. "
                          "(Dt. Reg. Lançada: 31/03/2024) ) - Fechado | 2:%1:2:nulo | "
                          "3:2024-03-31:3:Depois da meia-noite | 4:2024-04-02:4:Aberto")
            .arg(Hoje()));
}

TEST_F(CaixaMoedaTeste, ExclusaoNoPeriodoFechadoVoltaComNovasChavesEAlteracaoDeDataVolta)
{
    // Inserted before the closing date is set; afterwards the entry of 2024-03-01 would be moved
    // to today and there would be no closed movement to delete.
    Sql("INSERT INTO cadmovcax (dtvcto, valor, descricao) VALUES ('2024-03-01', 1, 'Fechado'), "
        "('2024-05-01', 2, 'Aberto'), ('2024-05-02', 3, NULL)");
    Sql("UPDATE cadpar SET dtfechamento_finc = '2024-03-31'");
    // deleted together: both come back, with their own dates and descriptions
    Sql("DELETE FROM cadmovcax WHERE auto IN (1, 2)");
    // One closed row brings back the whole statement's rows: 1 and 2 return as 4 and 5, the open
    // one included. The closed one returns with 2024-03-01 and is not redirected as a new entry
    // would be.
    EXPECT_EQ(Movimentos(), "3:2024-05-02:3:nulo | 4:2024-03-01:1:Fechado | 5:2024-05-01:2:Aberto");
    // an open movement alone goes
    Sql("DELETE FROM cadmovcax WHERE auto = 3");
    EXPECT_EQ(Movimentos(), "4:2024-03-01:1:Fechado | 5:2024-05-01:2:Aberto");
    // a closed movement keeps a new amount, but not a new date
    Sql("UPDATE cadmovcax SET valor = 9, dtvcto = '2024-06-01'");
    // The same UPDATE hits both rows. Row 4 is closed, so it takes the amount 9 and keeps
    // 2024-03-01; row 5 is open and takes both values.
    EXPECT_EQ(Movimentos(), "4:2024-03-01:9:Fechado | 5:2024-06-01:9:Aberto");
}

TEST_F(CaixaMoedaTeste, CotacoesIncompletasSomemESemOsParametrosNadaMuda)
{
    Sql("INSERT INTO cadconrec (auto, valor, pago, vlrmoeda, tipomoeda, cliente) VALUES (1, 100, 0, 100, 'USD', 10)");
    // Just the first quotation is complete. Those with an empty or blank type, the date 1900-01-01
    // or a rate of 0 are accepted without an error and are gone when the table is read.
    Sql("INSERT INTO cadmoeda (tipo, data, cotacao) VALUES ('USD', '2024-03-01', 5.4321), ('', '2024-03-01', 1), "
        "(' ', '2024-03-01', 1), ('USD', '1900-01-01', 1), ('USD', '2024-03-02', 0), "
        "('USD', '2024-03-03', NULL)");
    EXPECT_EQ(Valor("SELECT string_agg(tipo || ':' || cotacao, ' ') FROM cadmoeda").toString(), "USD:5.4321");
    // With both options at 0 the receivable keeps 100, where a conversion would give 100 x 5.4321
    // = 543.21, and nothing is logged.
    EXPECT_EQ(Valor("SELECT valor FROM cadconrec").toDouble(), 100);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0);
}

TEST_F(CaixaMoedaTeste, ReavaliaContasEProdutosEmMoeda)
{
    Sql("UPDATE cadpar SET atuavlrfincotacao = 1, atuavlrcadprocotacao = 1");
    Sql("INSERT INTO cadconrec (auto, valor, pago, vlrmoeda, tipomoeda, cliente) VALUES (1, 100, 0, 100, 'USD', 10), "
        "(2, 7, 1, 100, 'USD', 10), (3, 7, 0, 100, 'EUR', 10)");
    Sql("INSERT INTO cadconapa (auto, valor, pago, vlrmoeda, tipomoeda) VALUES (5, 1, 0, 2, 'USD')");
    Sql("INSERT INTO cadpro (codigo, avista, precus, vlrcompramoeda, tipomoeda) VALUES ('M1', 10, 1, 2, 'USD')");
    // Both quotations arrive in one statement and the one of the later date counts: rate 5.4321,
    // not 1.
    Sql("INSERT INTO cadmoeda (tipo, data, cotacao) VALUES ('USD', '2024-03-01', 1), ('USD', '2024-03-05', 5.4321)");
    // Receivable 1 becomes 100 x 5.4321 = 543.21. Number 2 is paid and number 3 is in a currency
    // without a quotation, so both stay at 7.
    EXPECT_EQ(Valor("SELECT string_agg(auto || ':' || valor, ' ' ORDER BY auto) FROM cadconrec").toString(),
              "1:543.21 2:7 3:7");
    EXPECT_EQ(Valor("SELECT valor FROM cadconapa").toDouble(), 10.86);
    // The cost keeps four decimals, 2 x 5.4321 = 10.8642, while the payable with the same 2 units
    // is rounded to 10.86. The sale price avista is not converted.
    EXPECT_EQ(Valor("SELECT avista || '/' || precus FROM cadpro WHERE codigo = 'M1'").toString(), "10/10.8642");
    EXPECT_EQ(
        Valor("SELECT string_agg(a.tela || ':' || a.ref || ':' || d.campo || ':' || d.valant || '>' || d.valpos "
              "|| ':' || d.msg, ' | ' ORDER BY d.codalt) FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo")
            .toString(),
        QString::fromUtf8("FrmModificarApagar:5:valor:1>10.86:Alterado via trigger Cad. Moeda - Cotação: 5.4321 | "
                          "FrmModificarReceber:1:valor:100>543.21:Alterado via trigger Cad. Moeda - Cotação: 5.4321 | "
                          "FrmCadPro:M1:Precus:1>10.8642:Alterado via trigger Cad. Moeda - Cotação: 5.4321"));
    // a second change logs a header per open item, and a detail only where a value changed
    Sql("UPDATE cadmoeda SET cotacao = cotacao");
    // The insert logged three headers with a detail each. This update touches two quotations but
    // adds one header for the open receivable and one for the open payable, and none for the
    // unchanged product: 3 + 2 = 5 headers, still 3 details.
    EXPECT_EQ(Valor("SELECT count(*) || '/' || (SELECT count(*) FROM cadaltdad) FROM cadalt").toString(), "5/3");
}

// An item whose amount already is the converted one gets its header but no detail, whatever
// the text forms of the two amounts ("500" against "500.00").
TEST_F(CaixaMoedaTeste, DetalheSoQuandoOValorMuda)
{
    // The new amount is rounded to cents before it is compared, the old one is not. 0.001 x 5 =
    // 0.005 becomes 0.01 and equals the stored 0.01, so no detail; 500.004 against 500.00 differs
    // and gets one.
    struct Caso {
        double valor, vlrMoeda;
        const char* detalhe; // empty: none
    };
    // clang-format off
    const Caso casos[] = {
        {500,     100,   ""},
        {3,       0.6,   ""},
        {543.21,  100,   ""},
        {499,     100,   "499>500.00"},
        {500.004, 100,   "500.004>500.00"},
        {0.01,    0.001, ""},
    };
    // clang-format on
    Sql("UPDATE cadpar SET atuavlrfincotacao = 1");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        Esvazia("cadmoeda, cadconrec, cadconapa, cadalt, cadaltdad", true);
        // Seventeen significant digits carry a double through text unchanged, so the stored amount
        // is exactly the one in the table of cases.
        Sql(QStringLiteral("INSERT INTO cadconrec (auto, valor, pago, vlrmoeda, tipomoeda, cliente) VALUES "
                           "(1, %1, 0, %2, 'USD', 10)")
                .arg(c.valor, 0, 'g', 17)
                .arg(c.vlrMoeda, 0, 'g', 17));
        // 543.21 is what 100 units give at 5.4321; the other cases are worked out for a rate of 5.
        const double cotacao = c.valor == 543.21 ? 5.4321 : 5;
        Sql(QStringLiteral("INSERT INTO cadmoeda (tipo, data, cotacao) VALUES ('USD', '2024-03-01', %1)").arg(cotacao));
        EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 1);
        EXPECT_EQ(Valor("SELECT coalesce(string_agg(valant || '>' || valpos, ' '), '') FROM cadaltdad").toString(),
                  c.detalhe);
    }
}

TEST_F(CaixaMoedaTeste, DuasCotacoesAoMesmoTempoTerminam)
{
    Sql("UPDATE cadpar SET atuavlrfincotacao = 1, atuavlrcadprocotacao = 1");
    Sql("INSERT INTO cadconrec (auto, valor, pago, vlrmoeda, tipomoeda, cliente) "
        "SELECT g, 1, 0, g, 'USD', 10 FROM generate_series(1, 50) g");
    Sql("INSERT INTO cadconapa (auto, valor, pago, vlrmoeda, tipomoeda) SELECT g, 1, 0, g, 'EUR' FROM "
        "generate_series(1, 50) g");
    Sql("INSERT INTO cadmoeda (tipo, data, cotacao) VALUES ('USD', '2024-03-01', 2), ('EUR', '2024-03-01', 3)");
    db->BenginTrans();
    // Stays uncommitted while the other connection quotes a different currency. The first revalues
    // receivables in USD and the second payables in EUR, yet the second has to wait for the first.
    ASSERT_TRUE(db->ExecutaComando("INSERT INTO cadmoeda (tipo, data, cotacao) VALUES ('USD', '2024-03-02', 4)"));
    Concorrente outro([this] {
        // Opened inside the function because a Qt SQL connection may be used only by the thread
        // that created it.
        auto d = AbreOutro();
        return QVariant(
            d->ExecutaComando("INSERT INTO cadmoeda (tipo, data, cotacao) VALUES ('EUR', '2024-03-02', 5)"));
    });
    // Has to come before the check below: without it, "not ready" could just mean that the other
    // side had not started.
    EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    db->CommitTrans();
    EXPECT_TRUE(outro.Espera().toBool());
    // The amounts 1 to 50 add up to 1275. Factors 4 and 5 show that both late quotations took
    // effect; the first ones would leave 2 x 1275 and 3 x 1275.
    EXPECT_EQ(Valor("SELECT sum(valor) FROM cadconrec").toDouble(), 4 * 1275);
    EXPECT_EQ(Valor("SELECT sum(valor) FROM cadconapa").toDouble(), 5 * 1275);
}

TEST_F(CaixaMoedaTeste, ValorEmAbertoDoCliente)
{
    Sql("INSERT INTO cadpro (codigo) VALUES ('M1') ON CONFLICT DO NOTHING");
    EXPECT_EQ(Valor("SELECT get_cliente_valor_em_aberto(11)").toDouble(), 0);
    Sql("INSERT INTO cadtipomov (auto, faturamento) VALUES (1, 1), (2, 0)");
    Sql("INSERT INTO cadped (nrped, codcli, situacao, tipomov, \"desc\") VALUES (1, 10, 0, 1, 10), (2, 10, 0, 2, 0), "
        "(3, 10, 1, 1, 0)");
    // 4 open x (10 less the order's 10 %); 2 open x (3.33 less the line's 5 %, 3.16); a closed line; other orders
    Sql("INSERT INTO cadpeditem (auto, nrped, quant, qtdfat, valor, \"desc\", situacao) VALUES "
        "(1, 1, 5, 1, 10, 0, 0), (2, 1, 2, 0, 3.33, 5, 0), (3, 1, 9, 0, 10, 0, 1), (4, 2, 9, 0, 10, 0, 0), "
        "(5, 3, 9, 0, 10, 0, 0)");
    // A discount on the line replaces the order's 10 % and does not add to it. The unit price is
    // rounded before it is multiplied: 3.33 less 5 % is 3.1635, so 2 x 3.16 = 6.32. Order 2 has a
    // type without billing and order 3 is closed, so neither counts.
    EXPECT_DOUBLE_EQ(Valor("SELECT get_cliente_valor_em_aberto(10)").toDouble(), 36 + 6.32);
    Sql("INSERT INTO cadconrec (auto, valor, pago, cliente, nrped) VALUES (1, 100, 0, 10, 1), (2, 50, 1, 10, 1), "
        "(3, 70, 0, 10, NULL)");
    // sales orders: 3 open x 8.99 (9.99 less 10 %); an invoiced line; kit rows add nothing
    Sql("INSERT INTO cadpedven (auto, nrped, cliente, quant, quantfat, unit, desconto, fat) VALUES "
        "(1, 1, 10, 5, 2, 9.99, 10, 0), (2, 1, 10, 5, 0, 9.99, 0, 1), (3, 1, 10, 5, 5, 9.99, 0, 0)");
    Sql("INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (1, 'PV', 'M1', 4)");
    // Of the receivables just the 100 counts: the 50 is paid and the 70 has no order number. The
    // sales line again rounds first, 9.99 less 10 % = 8.991, taken as 8.99.
    EXPECT_DOUBLE_EQ(Valor("SELECT get_cliente_valor_em_aberto(10)").toDouble(), 36 + 6.32 + 100 + 3 * 8.99);
}

} // namespace
