// The stock booking procedures on a clone of the template: bookings, running balances, the
// product balance, deletion with its log, the withdrawal check and the failure path.
#include "ApoioEstoque.h"

#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"

#include <QDate>
#include <QLocale>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>

using stockteste::ChamadaEstoque;
using stockteste::Movimento;
using stockteste::SuiteEstoque;

namespace {

class EstoqueTeste : public testkit::SuiteBancoEstrutura {
protected:
    void SetUp() override
    {
        SuiteBancoEstrutura::SetUp();
        SuiteEstoque::Prepara(*this, *db);
    }
    QVariant Valor(const QString& sql) { return SuiteEstoque::Valor(*db, sql); }
    int Estoque(const Movimento& m) { return Valor(ChamadaEstoque(m)).toInt(); }
    // Saldo and saldoEmp of every move of a product in balance order, "saldo/saldoEmp" each.
    QString Saldos(const QString& produto)
    {
        return Valor("SELECT string_agg(saldo::float8 || '/' || saldoemp::float8, ' ' ORDER BY data, codigo) "
                     "FROM cadmovest WHERE produto = '"
                     + produto + "'")
            .toString();
    }
};

TEST_F(EstoqueTeste, MovimentoGravadoComoOProcedimentoEscreve)
{
    Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa) VALUES (4, 'Geral', 1)");
    ASSERT_EQ(Estoque({.produto = "p1", .quant = 2.5, .entrada = 1, .data = "2024-03-05 10:30"}), 1);
    QSqlQuery q(db->VariavelADODBConnection());
    ASSERT_TRUE(q.exec("SELECT produto, nrnf, serie, fornec, peripi, unit, quant::text, entrada, loja, tipomov, "
                       "codcli, unidade, fator, idempresa, idlocal, regdata = date_trunc('day', localtimestamp), "
                       "usuario, prodnaoconferido, transferencia, conferente IS NULL FROM cadmovest"));
    ASSERT_TRUE(q.next());
    const QStringList esperado{"p1", "NF1", "S",  "7", "12", "1.5",  "2.500000", "1", "0", "NF",
                               "0",  "CX",  "12", "1", "4",  "true", "ANA",      "0", "0", "true"};
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), esperado[i]) << "coluna " << i;
    EXPECT_EQ(Valor("SELECT saldo::float8 FROM cadpro WHERE codigo = 'P1'").toDouble(), 2.5);

    // a code without a product row: unit '', factor 1, IPI 0, supplier 0, no product row made
    ASSERT_EQ(Estoque({.produto = "SEMCAD", .quant = 1}), 1);
    EXPECT_EQ(Valor("SELECT unidade || '|' || fator || '|' || peripi || '|' || fornec FROM cadmovest "
                    "WHERE produto = 'SEMCAD'")
                  .toString(),
              "|1|0|0");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpro WHERE codigo = 'SEMCAD'").toInt(), 0);
    // an explicit supplier is kept; a product with null supplier and IPI gives 0 and "0"
    ASSERT_EQ(Estoque({.produto = "P1", .fornec = 9}), 1);
    ASSERT_EQ(Estoque({.produto = "P2"}), 1);
    EXPECT_EQ(Valor("SELECT string_agg(fornec || ':' || peripi, ' ' ORDER BY codigo) FROM cadmovest "
                    "WHERE produto IN ('P1', 'P2') AND codigo > (SELECT min(codigo) FROM cadmovest)")
                  .toString(),
              "9:12 0:0");
}

TEST_F(EstoqueTeste, SaldosCorridosPorDataEmpresaEOrdemDeGravacao)
{
    ASSERT_EQ(Estoque({.quant = 5, .entrada = 1, .data = "2024-03-10"}), 1);
    ASSERT_EQ(Estoque({.quant = 2, .entrada = 0, .data = "2024-03-20"}), 1);
    EXPECT_EQ(Saldos("P1"), "5/5 3/3");
    // an entry dated before both raises both balances by 10
    ASSERT_EQ(Estoque({.quant = 10, .entrada = 1, .data = "2024-03-01"}), 1);
    EXPECT_EQ(Saldos("P1"), "10/10 15/15 13/13");
    // the same date as an existing move counts after it
    ASSERT_EQ(Estoque({.quant = 1, .entrada = 0, .data = "2024-03-10"}), 1);
    EXPECT_EQ(Saldos("P1"), "10/10 15/15 14/14 12/12");
    // an exit in company 2 lowers Saldo of every later move, saldoEmp only of company 2's
    ASSERT_EQ(Estoque({.quant = 3, .entrada = 1, .data = "2024-03-25", .empresa = 2}), 1);
    ASSERT_EQ(Estoque({.quant = 4, .entrada = 0, .data = "2024-03-05", .empresa = 2}), 1);
    EXPECT_EQ(Saldos("P1"), "10/10 6/-4 11/15 10/14 8/12 11/-1");
    // a company missing from CadEmp keeps its provisional saldoEmp
    ASSERT_EQ(Estoque({.quant = 7, .entrada = 1, .data = "2024-02-01", .empresa = 3}), 1);
    EXPECT_EQ(Saldos("P1"), "7/7 17/10 13/-4 18/15 17/14 15/12 18/-1");
    EXPECT_EQ(Valor("SELECT saldo::float8 FROM cadpro WHERE codigo = 'P1'").toDouble(), 18);
    EXPECT_EQ(SuiteEstoque::Invariantes(*db), "");
}

TEST_F(EstoqueTeste, LocalEscolhidoQuandoNaoInformado)
{
    Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa, saidalocest, entradalocest) VALUES "
        "(9, 'Outro', 1, 0, 0), (7, 'Saida B', 1, 1, 0), (3, 'Saida A', 1, 1, 0), (8, 'Entrada', 1, 0, 1), "
        "(5, 'Filial', 2, 0, 0), (6, 'Filial 2', 2, 0, 0)");
    const struct {
        int entrada;
        int empresa;
        const char* local;
        const char* gravado;
        // clang-format off
    } casos[] = {
        {0, 1, "0", "3"},       // two exit locations: the lowest
        {1, 1, "0", "8"},       // the entry location
        {0, 2, "0", "5"},       // none flagged: the company's lowest
        {0, 4, "0", "0"},       // a company without locations keeps 0
        {0, 1, "NULL", "nulo"}, // null is stored as null, no choice
        {1, 1, "9", "9"},       // a given location is kept
    };
    // clang-format on
    for (const auto& c : casos) {
        Sql("DELETE FROM cadmovest");
        ASSERT_EQ(Estoque({.entrada = c.entrada, .empresa = c.empresa, .idLocal = c.local}), 1);
        EXPECT_EQ(Valor("SELECT coalesce(idlocal::text, 'nulo') FROM cadmovest").toString(), c.gravado)
            << c.entrada << " " << c.empresa << " " << c.local;
    }
}

TEST_F(EstoqueTeste, TextoDeDataDoServidorAntigo)
{
    const struct {
        const char* data;
        const char* texto;
        // clang-format off
    } casos[] = {
        {"2024-03-05", "Mar  5 2024 12:00AM"}, {"2024-11-15 13:05", "Nov 15 2024  1:05PM"},
        {"2024-01-01 12:30", "Jan  1 2024 12:30PM"}, {"1999-12-31 00:59:59", "Dec 31 1999 12:59AM"},
        {"2024-07-09 23:00", "Jul  9 2024 11:00PM"},
    };
    // clang-format on
    for (const auto& c : casos)
        EXPECT_EQ(Valor(QStringLiteral("SELECT vk_texto_data('%1')").arg(c.data)).toString(), c.texto) << c.data;
    EXPECT_TRUE(Valor("SELECT vk_texto_data(NULL) IS NULL").toBool());
}

TEST_F(EstoqueTeste, ExclusaoRegistraCadDelERecalculaOProduto)
{
    ASSERT_EQ(Estoque({.quant = 10, .entrada = 1, .data = "2024-03-01"}), 1);
    Sql("UPDATE cadmovest SET autoped = 44, tipomov = 'OS', nrnf = '123', serie = 'Tez', fornec = 7");
    ASSERT_EQ(Estoque({.quant = 2.5, .entrada = 0, .data = "2024-03-05"}), 1);
    ASSERT_EQ(Estoque({.quant = 1, .entrada = 0, .data = "2024-03-09"}), 1);
    Sql("UPDATE cadmovest SET autoped = 45, tipomov = 'TEZ', nrnf = '123', serie = 'Tez', fornec = 7 "
        "WHERE data = '2024-03-05'");
    const int codigo = Valor("SELECT codigo FROM cadmovest WHERE data = '2024-03-05'").toInt();
    ASSERT_EQ(Valor(QStringLiteral("SELECT estoque_delete_movest(%1, 'MARIA')").arg(codigo)).toInt(), 1);
    EXPECT_EQ(Saldos("P1"), "10/10 9/9");
    EXPECT_EQ(Valor("SELECT saldo::float8 FROM cadpro WHERE codigo = 'P1'").toDouble(), 9);

    const QString hoje = QLocale(QLocale::English).toString(QDate::currentDate(), "MMM") + " "
        + QString::number(QDate::currentDate().day()).rightJustified(2, ' ') + " "
        + QString::number(QDate::currentDate().year()) + " 12:00AM";
    QSqlQuery q(db->VariavelADODBConnection());
    ASSERT_TRUE(q.exec("SELECT par1, par2, par3, par4, par5, tipo, par6, data = date_trunc('day', localtimestamp) "
                       "FROM caddel"));
    ASSERT_TRUE(q.next());
    const QStringList esperado{"P1",
                               "123-Tez Fornec: 7",
                               "Mar  5 2024 12:00AM-Dt. Exc.: " + hoje,
                               "-2.500000",
                               "TEZ-45",
                               "ExcMovEst",
                               "MARIA",
                               "true"};
    for (int i = 0; i < esperado.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), esperado[i]) << "coluna " << i;
    EXPECT_FALSE(q.next());

    // a code that matches no move logs and deletes nothing and rebuilds every product's history
    Sql("UPDATE cadmovest SET saldo = 99, saldoemp = 98");
    ASSERT_EQ(Estoque({.produto = "P2", .quant = 4, .data = "2023-01-01"}), 1);
    Sql("UPDATE cadmovest SET saldo = 0 WHERE produto = 'P2'");
    ASSERT_EQ(Valor("SELECT estoque_delete_movest(987654, 'MARIA')").toInt(), 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM caddel").toInt(), 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadmovest").toInt(), 3);
    EXPECT_EQ(SuiteEstoque::Invariantes(*db), "");
}

// The old procedure's walk, statement by statement, as the reference of the set-based recalculation.
const char* const kRecalculoReferencia = R"(
CREATE OR REPLACE FUNCTION ref_recalcula(p_codpro text, p_dataest timestamp) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    desde timestamp := p_dataest;
    pr citext;
    emp integer;
    s numeric;
    m record;
BEGIN
    IF desde IS NULL THEN
        SELECT coalesce(min(data), localtimestamp) INTO desde FROM cadmovest;
    END IF;
    FOR pr IN SELECT DISTINCT produto FROM cadmovest WHERE p_codpro = '' OR produto = p_codpro::citext ORDER BY 1 LOOP
        s := coalesce((SELECT saldo FROM cadmovest WHERE produto = pr AND data < desde
                       ORDER BY data DESC, codigo DESC LIMIT 1), 0);
        FOR m IN SELECT codigo, entrada, quant FROM cadmovest WHERE produto = pr AND data >= desde
                 ORDER BY data, codigo LOOP
            s := s + CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END;
            UPDATE cadmovest SET saldo = s WHERE codigo = m.codigo;
        END LOOP;
        FOR emp IN SELECT codigo FROM cademp LOOP
            s := coalesce((SELECT saldoemp FROM cadmovest WHERE produto = pr AND idempresa = emp AND data < desde
                           ORDER BY data DESC, codigo DESC LIMIT 1), 0);
            FOR m IN SELECT codigo, entrada, quant FROM cadmovest WHERE produto = pr AND idempresa = emp
                     AND data >= desde ORDER BY data, codigo LOOP
                s := s + CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END;
                UPDATE cadmovest SET saldoemp = s WHERE codigo = m.codigo;
            END LOOP;
        END LOOP;
    END LOOP;
END
$$)";

TEST_F(EstoqueTeste, RecalculoEmConjuntoIgualAoPercursoDaReferencia)
{
    ASSERT_TRUE(db->ExecutaComando(kRecalculoReferencia, false));
    // generated moves with stale balances, same-date ties, a company missing from CadEmp
    Sql("INSERT INTO cadmovest (produto, data, entrada, quant, idempresa, saldo, saldoemp) "
        "SELECT (ARRAY['P1','p2','P3'])[1 + i % 3], timestamp '2024-01-01' + (i * 7 % 40) * interval '1 day', "
        "(i % 3 <> 1)::int, (i % 11) + 0.25, 1 + i % 3, (i * 13 % 17) - 8, i % 5 FROM generate_series(1, 300) i");
    Sql("CREATE TABLE ref_antes AS SELECT codigo, saldo, saldoemp FROM cadmovest");
    const struct {
        const char* produto;
        const char* data;
    } casos[] = {{"P1", "'2024-01-20'"}, {"p3", "NULL"},         {"", "'2024-01-15'"},
                 {"", "NULL"},           {"P2", "'2030-01-01'"}, {"SEM", "NULL"}};
    for (const auto& c : casos) {
        Sql("UPDATE cadmovest m SET saldo = a.saldo, saldoemp = a.saldoemp FROM ref_antes a WHERE a.codigo = m.codigo");
        ASSERT_EQ(Valor(QStringLiteral("SELECT estoque_recalculasaldomovest('%1', %2)").arg(c.produto, c.data)).toInt(),
                  1);
        Sql("DROP TABLE IF EXISTS ref_conjunto; CREATE TABLE ref_conjunto AS SELECT codigo, saldo, saldoemp FROM "
            "cadmovest");
        Sql("UPDATE cadmovest m SET saldo = a.saldo, saldoemp = a.saldoemp FROM ref_antes a WHERE a.codigo = m.codigo");
        Sql(QStringLiteral("SELECT ref_recalcula('%1', %2)").arg(c.produto, c.data));
        EXPECT_EQ(Valor("SELECT count(*) FROM cadmovest m JOIN ref_conjunto r USING (codigo) "
                        "WHERE m.saldo IS DISTINCT FROM r.saldo OR m.saldoemp IS DISTINCT FROM r.saldoemp")
                      .toInt(),
                  0)
            << c.produto << " " << c.data;
    }
    // nothing to change writes nothing
    Sql("SELECT estoque_recalculasaldomovest('', NULL)");
    const QString antes = Valor("SELECT string_agg(xmin::text, ',' ORDER BY codigo) FROM cadmovest").toString();
    ASSERT_EQ(Valor("SELECT estoque_recalculasaldomovest('', NULL)").toInt(), 1);
    EXPECT_EQ(Valor("SELECT string_agg(xmin::text, ',' ORDER BY codigo) FROM cadmovest").toString(), antes);
}

TEST_F(EstoqueTeste, SequenciaAleatoriaMantemOsTresInvariantes)
{
    QRandomGenerator gerador(20240305);
    const QStringList produtos{"P1", "p2", "P3"};
    int exclusoes = 0;
    for (int passo = 0; passo < 200; ++passo) {
        const int n = Valor("SELECT count(*) FROM cadmovest").toInt();
        if (n > 5 && gerador.bounded(5) == 0) {
            const int codigo = Valor(QStringLiteral("SELECT codigo FROM cadmovest ORDER BY codigo OFFSET %1 LIMIT 1")
                                         .arg(gerador.bounded(n)))
                                   .toInt();
            ASSERT_EQ(Valor(QStringLiteral("SELECT estoque_delete_movest(%1, 'X')").arg(codigo)).toInt(), 1);
            ++exclusoes;
        } else {
            Movimento m;
            m.produto = produtos[gerador.bounded(3)];
            m.quant = gerador.bounded(1, 20) / 4.0;
            m.entrada = gerador.bounded(3) == 0 ? 0 : 1;
            m.data = QDate(2024, 1, 1).addDays(gerador.bounded(30)).toString(Qt::ISODate);
            m.empresa = 1 + gerador.bounded(3);
            ASSERT_EQ(Estoque(m), 1) << passo;
        }
        const QString erros = SuiteEstoque::Invariantes(*db);
        ASSERT_EQ(erros, "") << "passo " << passo;
    }
    EXPECT_GT(exclusoes, 20);
    EXPECT_EQ(Valor("SELECT count(*) FROM tb_erro").toInt(), 0);
}

// With the products' kept balances (a table of the program's own catalogue, which the structure
// template lacks): a booking adds its move to the kept sum instead of summing the product's whole
// history, and every other write of moves (an insert, a quantity or direction changed, a move
// moved to another product, a delete, a truncate, as the invoice procedures and the code changes
// write them) drops the kept sums it touches, so the balance is still the full sum after each.
class EstoqueSaldoGuardadoTeste : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        Sql("CREATE TABLE IF NOT EXISTS cadprosaldosoma (codigo citext, soma numeric(18,6))");
        Sql("CREATE UNIQUE INDEX IF NOT EXISTS ix_cadprosaldosoma_codigo ON cadprosaldosoma (codigo)");
        Sql("DELETE FROM cadprosaldosoma");
    }
    // Books m in a transaction of its own; how many times the product's history was summed.
    int Somas(const Movimento& m)
    {
        db->BenginTrans();
        Sql("SET LOCAL track_functions = 'pl'");
        const QString chamadas = "SELECT coalesce(pg_stat_get_xact_function_calls('vk_saldo_soma_completa'::regproc), 0)";
        const int antes = Valor(chamadas).toInt();
        EXPECT_EQ(Estoque(m), 1);
        const int somas = Valor(chamadas).toInt() - antes;
        db->CommitTrans();
        return somas;
    }
};

TEST_F(EstoqueSaldoGuardadoTeste, ReservaSomaSoOSeuMovimentoEOutrasEscritasDescartam)
{
    Movimento m;
    m.quant = 2.5;
    EXPECT_EQ(Somas(m), 1) << "the first booking sums and keeps";
    m.entrada = 0;
    m.quant = 0.75;
    EXPECT_EQ(Somas(m), 0);
    m.data = "2024-01-02"; // before every move: the running balances are rewritten, the sum is kept
    m.empresa = 2;
    EXPECT_EQ(Somas(m), 0);
    EXPECT_EQ(SuiteEstoque::Invariantes(*db), "");
    const struct {
        const char* escrita;
        int somas;
    } casos[] = {
        {"INSERT INTO cadmovest (produto, data, entrada, quant, idempresa, saldo, saldoemp)"
         " VALUES ('p1', '2024-02-01', 1, 10, 1, 0, 0)",
         1},
        {"SELECT 1", 0},
        {"UPDATE cadmovest SET quant = quant + 1 WHERE codigo = (SELECT min(codigo) FROM cadmovest)", 1},
        {"UPDATE cadmovest SET obs = 'só a observação'", 0},
        {"UPDATE cadmovest SET entrada = 1 - entrada WHERE codigo = (SELECT max(codigo) FROM cadmovest)", 1},
        {"UPDATE cadmovest SET produto = 'P1' WHERE codigo = (SELECT max(codigo) FROM cadmovest WHERE produto = 'P2')", 1},
        {"DELETE FROM cadmovest WHERE codigo = (SELECT min(codigo) FROM cadmovest)", 1},
        {"TRUNCATE cadmovest", 1},
    };
    Movimento p2 = m;
    p2.produto = "P2";
    p2.data = "2024-03-05";
    ASSERT_EQ(Estoque(p2), 1);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrita);
        Sql(c.escrita);
        // the invoice procedures book after their own writes; so does this, and the other
        // product's balance is written again
        Sql("SELECT estoque_recalculasaldomovest('', NULL)");
        Sql("SELECT estoque_saldoestoque('P2')");
        Movimento r;
        r.quant = 0.5;
        EXPECT_EQ(Somas(r), c.somas);
        EXPECT_EQ(SuiteEstoque::Invariantes(*db), "");
    }
}

TEST_F(EstoqueSaldoGuardadoTeste, SequenciaAleatoriaMantemOsTresInvariantes)
{
    QRandomGenerator gerador(20261228);
    const QStringList produtos{"P1", "p2", "P3"};
    for (int passo = 0; passo < 150; ++passo) {
        const int n = Valor("SELECT count(*) FROM cadmovest").toInt();
        const int sorteio = gerador.bounded(10);
        if (n > 5 && sorteio == 0) {
            const int codigo = Valor(QStringLiteral("SELECT codigo FROM cadmovest ORDER BY codigo OFFSET %1 LIMIT 1")
                                         .arg(gerador.bounded(n)))
                                   .toInt();
            ASSERT_EQ(Valor(QStringLiteral("SELECT estoque_delete_movest(%1, 'X')").arg(codigo)).toInt(), 1);
        } else if (n > 5 && sorteio == 1) {
            // a write of its own (a move of a registered company: another's company balance is
            // its quantity as booked), then the product's balances written again by the procedures
            const int codigo = Valor(QStringLiteral("SELECT coalesce((SELECT codigo FROM cadmovest WHERE idempresa = 1"
                                                    " ORDER BY codigo OFFSET %1 LIMIT 1), 0)")
                                         .arg(gerador.bounded(n)))
                                   .toInt();
            if (codigo == 0)
                continue;
            Sql(QStringLiteral("UPDATE cadmovest SET quant = quant * 2 WHERE codigo = %1").arg(codigo));
            const QString produto = Valor(QStringLiteral("SELECT produto FROM cadmovest WHERE codigo = %1").arg(codigo)).toString();
            Sql("SELECT estoque_recalculasaldomovest('" + produto + "', NULL)");
            Sql("SELECT estoque_saldoestoque('" + produto + "')");
        } else {
            Movimento m;
            m.produto = produtos[gerador.bounded(3)];
            m.quant = gerador.bounded(1, 20) / 4.0;
            m.entrada = gerador.bounded(3) == 0 ? 0 : 1;
            m.data = QDate(2024, 1, 1).addDays(gerador.bounded(30)).toString(Qt::ISODate);
            m.empresa = 1 + gerador.bounded(3);
            ASSERT_EQ(Estoque(m), 1) << passo;
        }
        const QString erros = SuiteEstoque::Invariantes(*db);
        ASSERT_EQ(erros, "") << "passo " << passo;
    }
    EXPECT_GT(Valor("SELECT count(*) FROM cadprosaldosoma").toInt(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM tb_erro").toInt(), 0);
}

TEST_F(EstoqueTeste, FalhaSemTransacaoGravaTbErroEDentroDaTransacaoSobeComNumeroELinha)
{
    ASSERT_EQ(Estoque({.quant = 5, .data = "2024-03-01"}), 1);
    Sql("CREATE FUNCTION falha_teste() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'falha de teste'; END $$");
    const int codigo = Valor("SELECT codigo FROM cadmovest").toInt();
    const struct {
        const char* gatilho;
        QString chamada;
        // clang-format off
    } casos[] = {
        {"BEFORE INSERT ON cadmovest", ChamadaEstoque({.quant = 2})},
        {"BEFORE UPDATE ON cadmovest", ChamadaEstoque({.quant = 2, .data = "2024-01-01"})},
        {"BEFORE UPDATE ON cadpro", ChamadaEstoque({.quant = 2})},
        {"BEFORE DELETE ON cadmovest", QStringLiteral("SELECT estoque_delete_movest(%1, 'X')").arg(codigo)},
        {"BEFORE UPDATE ON cadmovest", "SELECT estoque_recalculasaldomovest('P1', NULL)"},
        {"BEFORE UPDATE ON cadpro", "SELECT estoque_saldoestoque('P1')"},
    };
    // clang-format on
    for (const auto& c : casos) {
        Sql("UPDATE cadmovest SET saldo = 0; DELETE FROM tb_erro");
        Sql(QStringLiteral("CREATE TRIGGER falha_teste %1 FOR EACH ROW EXECUTE FUNCTION falha_teste()").arg(c.gatilho));
        EXPECT_EQ(Valor(c.chamada).toInt(), 0) << c.gatilho;
        EXPECT_EQ(Valor("SELECT count(*) FROM cadmovest").toInt(), 1) << c.gatilho;
        EXPECT_EQ(Valor("SELECT count(*) FROM caddel").toInt(), 0) << c.gatilho;
        EXPECT_EQ(
            Valor("SELECT count(*) FROM tb_erro WHERE errormessage LIKE 'falha de teste%' AND errornumber = 50000 "
                  "AND errorseverity = 16 AND errorline > 0")
                .toInt(),
            1)
            << c.gatilho;
        // inside a client transaction the error reaches the caller, with its number and line
        db->BenginTrans();
        QString erro;
        try {
            db->CarregaRecordset(c.chamada);
        } catch (const ErroSistema& e) {
            erro = e.Descricao;
        }
        db->RollBackTrans();
        EXPECT_TRUE(erro.contains("falha de teste Err. Num.: 50000 Err. Linha.: ")) << qPrintable(erro);
        EXPECT_EQ(Valor("SELECT count(*) FROM tb_erro").toInt(), 1);
        Sql(QStringLiteral("DROP TRIGGER falha_teste ON %1").arg(QString(c.gatilho).section(' ', 3)));
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM cadmovest").toInt(), 1);
}

TEST_F(EstoqueTeste, ProdutoOuQuantidadeNulosFalhamSemMovimento)
{
    for (const QString& chamada : {ChamadaEstoque({.produto = "P1"}).replace("'P1'", "NULL"),
                                   ChamadaEstoque({.quant = 123}).replace(", 123,", ", NULL,")}) {
        Sql("DELETE FROM tb_erro");
        EXPECT_EQ(Valor(chamada).toInt(), 0) << qPrintable(chamada);
        EXPECT_EQ(Valor("SELECT count(*) FROM tb_erro").toInt(), 1);
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM cadmovest").toInt(), 0);
}

TEST_F(EstoqueTeste, ValidacaoDaBaixa)
{
    Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa, saidalocest) VALUES (3, 'Almox A', 1, 1), "
        "(7, 'Almox B', 1, 1), (9, 'Almox C', 1, 0), (5, 'Almox Filial', 2, 0)");
    // stock of P1: 10 at location 3 (batch L1 6, L2 4), 5 at 9, 8 in company 2
    ASSERT_EQ(Estoque({.quant = 6, .empresa = 1, .idLocal = "3", .lote = "'L1'"}), 1);
    ASSERT_EQ(Estoque({.quant = 4, .empresa = 1, .idLocal = "3", .lote = "'L2'"}), 1);
    ASSERT_EQ(Estoque({.quant = 5, .empresa = 1, .idLocal = "9", .lote = "'L1'"}), 1);
    ASSERT_EQ(Estoque({.quant = 8, .empresa = 2, .idLocal = "5"}), 1);
    Sql("UPDATE cadpro SET ingtravarestneg = 1 WHERE codigo = 'P2'");
    const QString emp1 = "Produto: P1 - Parafuso\r\n(Empresa: Matriz - Almoxarifado: Almox A)\r\n";
    const struct {
        const char* parametros; // naoestoque, travarestneg, esttodasempresas, baixaloteest
        const char* chamada;
        int retorno;
        QString mensagem;
        // clang-format off
    } casos[] = {
        {"0, 0, 0, 0", "'P1', 1, 0, NULL, 1000", 1, ""},
        {"1, 1, 0, 0", "'P1', 1, 0, NULL, 1000", 1, ""},
        {"0, 1, 0, 0", "'P2', 1, 0, NULL, 1000", 1, ""},
        {"0, 1, 0, 0", "'P1', 1, 0, NULL, 10", 1, ""},
        {"0, 1, 0, 0", "'P1', 1, 0, NULL, 10.5", 0, emp1 + "Qtd. Solicitada: 10.5 - Qtd. Estoque: 10"},
        {"0, 1, 0, 0", "'P1', 1, 9, NULL, 6", 0,
         "Produto: P1 - Parafuso\r\n(Empresa: Matriz - Almoxarifado: Almox C)\r\nQtd. Solicitada: 6 - Qtd. Estoque: 5"},
        {"0, 1, 1, 0", "'P1', 1, 0, NULL, 23", 1, ""},
        {"0, 1, 1, 0", "'P1', 1, 0, NULL, 23.0001", 0,
         "Produto: P1 - Parafuso\r\n(Empresa: Todas)\r\nQtd. Solicitada: 23.0001 - Qtd. Estoque: 23"},
        {"0, 1, NULL, 0", "'P1', 1, 0, NULL, 24", 0,
         "Produto: P1 - Parafuso\r\n(Empresa: Todas)\r\nQtd. Solicitada: 24 - Qtd. Estoque: 23"},
        {"0, 1, 0, 1", "'P1', 1, 0, 'L1', 7", 0,
         "Produto: P1 - Parafuso\r\n(Empresa: Matriz - Almoxarifado: Almox A - Lote: L1)\r\nQtd. Solicitada: 7 - Qtd. Estoque: 6"},
        {"0, 1, 0, 1", "'P1', 1, 0, NULL, 10.5", 0,
         "Produto: P1 - Parafuso\r\n(Empresa: Matriz - Almoxarifado: Almox A - Lote: )\r\nQtd. Solicitada: 10.5 - Qtd. Estoque: 10"},
        {"0, 1, 0, NULL", "'P1', 1, 0, 'L2', 5", 0, emp1 + "Qtd. Solicitada: 5 - Qtd. Estoque: 4"},
        {"0, 1, 1, 1", "'P1', 1, 0, 'L1', 12", 0,
         "Produto: P1 - Parafuso\r\n(Empresa: Todas - Lote: L1)\r\nQtd. Solicitada: 12 - Qtd. Estoque: 11"},
        {"0, NULL, 0, 0", "'P1', 2, 0, NULL, 1234567", 0,
         "Produto: P1 - Parafuso\r\n(Empresa: Filial - Almoxarifado: Almox Filial)\r\nQtd. Solicitada: 1.23457e+006 - Qtd. Estoque: 8"},
        // a company without locations or name and an unknown product still give three lines
        {"0, 1, 0, 0", "'XX', 4, 0, NULL, 1", 0,
         "Produto: XX - \r\n(Empresa:  - Almoxarifado: )\r\nQtd. Solicitada: 1 - Qtd. Estoque: 0"},
    };
    // clang-format on
    for (const auto& c : casos) {
        Sql(QStringLiteral("UPDATE cadpar SET (naoestoque, travarestneg, esttodasempresas, baixaloteest) = (%1)")
                .arg(c.parametros));
        QSqlQuery q(db->VariavelADODBConnection());
        ASSERT_TRUE(
            q.exec(QStringLiteral("SELECT retorno, coalesce(mensagem, '') FROM validabaixaestoque(%1)").arg(c.chamada)))
            << qPrintable(q.lastError().text());
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), c.retorno) << c.parametros << " / " << c.chamada;
        EXPECT_EQ(q.value(1).toString(), c.mensagem) << c.parametros << " / " << c.chamada;
    }
    // without a CadPar row nothing is locked
    Sql("CREATE TABLE cadpar_guarda AS SELECT * FROM cadpar; DELETE FROM cadpar");
    EXPECT_EQ(Valor("SELECT retorno FROM validabaixaestoque('P1', 1, 0, NULL, 1000)").toInt(), 1);
    Sql("INSERT INTO cadpar SELECT * FROM cadpar_guarda");
}

// On the keyed schema, what the foreign keys of CadMovEst refuse ends in the failure template.
class EstoqueChavesTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        SuiteEstoque::Prepara(*this, *db);
    }
};

TEST_F(EstoqueChavesTeste, ChavesRecusamProdutoLocalEEmpresaInexistentes)
{
    Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa) VALUES (1, 'Local', 1)");
    ASSERT_EQ(SuiteEstoque::Valor(*db, ChamadaEstoque({.produto = "P1"})).toInt(), 1);
    for (const Movimento& m :
         {Movimento{.produto = "SEMCAD"}, Movimento{.empresa = 2}, Movimento{.empresa = 9, .idLocal = "1"}}) {
        Sql("DELETE FROM tb_erro");
        EXPECT_EQ(SuiteEstoque::Valor(*db, ChamadaEstoque(m)).toInt(), 0) << qPrintable(ChamadaEstoque(m));
        EXPECT_EQ(SuiteEstoque::Valor(*db, "SELECT count(*) FROM tb_erro WHERE errornumber = 23503").toInt(), 1);
    }
    EXPECT_EQ(SuiteEstoque::Valor(*db, "SELECT count(*) FROM cadmovest").toInt(), 1);
    EXPECT_EQ(SuiteEstoque::Valor(*db, "SELECT saldo::float8 FROM cadpro WHERE codigo = 'P1'").toDouble(), 1);
}

} // namespace
