// The numbering procedures on the server, alone and with several connections at once.
#include "core/dados/DBFunc.h"
#include "dbmaint/NumeracaoServidor.h"
#include "testkit/Concorrente.h"
#include "testkit/SuiteBanco.h"

#include <QDate>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace {

// Checks the numbering functions on a PostgreSQL server, some through plain SQL and some through
// their C++ wrappers in NumeracaoServidor. SetUp empties the document and parameter tables, so a
// test states its own counters and documents and then compares the numbers handed out with the
// value left in the counter column. The first tests use one connection and cover seeding, skipping
// used numbers and missing rows. The later ones open further connections from other threads and
// check that a number taken inside an open transaction holds the others back until it ends.
class NumeracaoServidorTeste : public testkit::SuiteBancoAtualizado {
protected:
    // Returns the first column of the first row. A failing statement or an empty result marks the
    // test as failed and yields an invalid QVariant, so the comparison after it usually fails too.
    QVariant Valor(const QString& sql)
    {
        // The query runs on the fixture's own connection, so inside BenginTrans it belongs to the
        // open transaction.
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql) && q.next()) << qPrintable(sql);
        return q.value(0);
    }
    // Every counter empty, one parameter row each, no documents.
    void Limpa()
    {
        Sql("DELETE FROM cadficha; DELETE FROM cados; DELETE FROM cadorc; DELETE FROM cadpedcom; "
            "DELETE FROM cadpedcotacao; DELETE FROM cadpedven; DELETE FROM cadpedfat; DELETE FROM cadordsev; "
            "DELETE FROM cadasstec; DELETE FROM cadconrec; DELETE FROM cadconapa; DELETE FROM cadmovest; "
            "DELETE FROM cadpro; DELETE FROM cadven; DELETE FROM cadpartez; DELETE FROM cadpar; "
            "INSERT INTO cadpar (ultimo) VALUES ('9008'); INSERT INTO cadpartez (ultficha) VALUES (NULL)");
    }
    void SetUp() override
    {
        // The base setup comes first, because Limpa already sends SQL.
        SuiteBancoAtualizado::SetUp();
        Limpa();
    }
};

// Counter, its parameter table, the document table and its number column of each procedure that
// seeds from the largest number in use.
struct Contador {
    // Called unquoted and without arguments, so PostgreSQL folds the mixed-case name to lower
    // case.
    const char* funcao;
    const char* parametros;
    const char* contador;
    const char* documentos;
    const char* numero;
};
// clang-format off
const Contador kContadores[] = {
    {"NovoCodFicha", "cadpartez", "ultficha", "cadficha", "nrorc"},
    {"NovoCodOS", "cadpartez", "ultos", "cados", "nrserv"},
    {"NovoCodOrc", "cadpar", "ultnrorc", "cadorc", "nrped"},
    {"NovoCodPedCom", "cadpar", "ultpedcom", "cadpedcom", "nrped"},
    {"NovoCodPedCot", "cadpar", "ultpedcot", "cadpedcotacao", "nrped"},
    {"NovoCodPed_Grupo", "cadpar", "ultcodped_grupo", "cadpedven", "codped_grupo"},
    {"GETNEXTIDENTITY_DIGFAT", "cadpar", "id_digfat", "cadpedfat", "nrfat"},
    {"GETNEXTIDENTITY_PEDVEN", "cadpar", "id_pedven", "cadpedven", "nrped"},
    {"GETNEXTIDENTITY_OS3", "cadpar", "id_os3", "cadordsev", "nrficha"},
    {"GETNEXTIDENTITY_OSOUT", "cadpar", "id_osout", "cadasstec", "id"},
};
// clang-format on

TEST_F(NumeracaoServidorTeste, PrimeiroNumeroSemeiaDoMaiorEmUsoOuDaTabelaSemLinha)
{
    // Each counter goes through three states: nothing stored, documents without a counter, and no
    // parameter row. The trace names the function, since the expectations are the same for all
    // entries.
    for (const Contador& c : kContadores) {
        SCOPED_TRACE(c.funcao);
        const QString chama = QStringLiteral("SELECT %1()").arg(QLatin1String(c.funcao));
        const QString contador =
            QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(c.contador), QLatin1String(c.parametros));
        // no document yet
        Limpa();
        // With no document the seed is 0, so the first number is 1. The second call goes on from
        // the stored counter and gives 2, although no document was saved in between.
        EXPECT_EQ(Valor(chama).toInt(), 1);
        EXPECT_EQ(Valor(contador).toInt(), 1);
        EXPECT_EQ(Valor(chama).toInt(), 2);
        // documents numbered up to 57
        Limpa();
        // The largest number is neither first nor last in the list, so 58 can come only from the
        // maximum, 57 + 1.
        Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (12), (57), (3)")
                .arg(QLatin1String(c.documentos), QLatin1String(c.numero)));
        EXPECT_EQ(Valor(chama).toInt(), 58);
        EXPECT_EQ(Valor(contador).toInt(), 58);
        // no parameter row at all: a row holding the counter is made
        Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.parametros)));
        // The documents are still there, so the lost counter is seeded from 57 again and gives 58,
        // not 1.
        EXPECT_EQ(Valor(chama).toInt(), 58);
        EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(c.parametros))).toInt(), 1);
        // The last entry of the list works on cadpar, so the row made in that round is the one
        // whose ultimo is read after the loop.
        EXPECT_EQ(Valor(contador).toInt(), 58);
    }
    // the upgrade still reads a made row as "start from step 1"
    EXPECT_EQ(Valor("SELECT ultimo FROM cadpar").toString(), "1");
}

// These two functions go on from the stored counter and step over numbers that a title already
// has, instead of starting after the largest one.
TEST_F(NumeracaoServidorTeste, PrimeiroNumeroLivrePulaTitulosJaUsados)
{
    for (const char* f : {"cadrec", "cadapa"}) {
        const QString tabela = QLatin1String(f) == QLatin1String("cadrec") ? QStringLiteral("cadconrec")
                                                                           : QStringLiteral("cadconapa");
        // From counter 10 the numbers 11 and 12 are taken, so 13 comes out. Then 14 is free, 15 is
        // taken and the third call gives 16. Seeding from the maximum would give 16 at once.
        Sql(QStringLiteral("UPDATE cadpar SET id_%1 = 10; INSERT INTO %2 (nrped) VALUES (11), (12), (15)")
                .arg(f, tabela));
        EXPECT_EQ(Valor(QStringLiteral("SELECT getnextidentity_%1()").arg(f)).toInt(), 13) << f;
        EXPECT_EQ(Valor(QStringLiteral("SELECT id_%1 FROM cadpar").arg(f)).toInt(), 13) << f;
        EXPECT_EQ(Valor(QStringLiteral("SELECT getnextidentity_%1()").arg(f)).toInt(), 14) << f;
        EXPECT_EQ(Valor(QStringLiteral("SELECT getnextidentity_%1()").arg(f)).toInt(), 16) << f;
    }
    // A Null counter counts as 0, and with no titles left the first free number is 1.
    Sql("UPDATE cadpar SET id_cadrec = NULL; DELETE FROM cadconrec");
    EXPECT_EQ(Valor("SELECT getnextidentity_cadrec()").toInt(), 1);
}

TEST_F(NumeracaoServidorTeste, LoteDeProducaoConsideraSoLotesInteirosEPulaOsUsados)
{
    // Only '7' and '12' are whole numbers, so the seed is 12 and the result 13. Had '99.5' been
    // counted, the result would be far higher.
    Sql("INSERT INTO cadmovest (loteest) VALUES ('7'), ('12'), ('A3'), ('4,5'), ('99.5')");
    EXPECT_EQ(Valor("SELECT getnextidentity_seqloteprod()").toString(), "13");
    EXPECT_EQ(Valor("SELECT seqloteprod FROM cadpar").toString(), "13");
    // The counter stands at 13, and both 14 and 15 are now in use, so the next lot is 16.
    Sql("INSERT INTO cadmovest (loteest) VALUES ('14'), ('15')");
    EXPECT_EQ(Valor("SELECT getnextidentity_seqloteprod()").toString(), "16");
    // installation 81: month and year in front, the counter keeps the plain number
    Sql("UPDATE cadpar SET empresa = 81");
    const QString mesAno = Valor("SELECT to_char(localtimestamp, 'MMYYYY')").toString();
    // The counter goes from 16 to 17, and the returned text is the six digits of month and year
    // followed by 17. Storing the prefixed text would spoil the next increment.
    EXPECT_EQ(Valor("SELECT getnextidentity_seqloteprod()").toString(), mesAno + "17");
    EXPECT_EQ(Valor("SELECT seqloteprod FROM cadpar").toString(), "17");
}

TEST_F(NumeracaoServidorTeste, CodigosDeProduto)
{
    // Three series share the column: plain numbers (largest 100), codes starting with Pro in
    // either case (largest 12) and those starting with HFX (largest 30). 'A200', '1.5' and 'ProX'
    // belong to none of them.
    Sql("INSERT INTO cadpro (codigo) VALUES ('100'), ('99'), ('A200'), ('1.5'), ('Pro7'), ('PRO12'), ('ProX'), "
        "('HFX30')");
    EXPECT_EQ(NumeracaoServidor::NOVOCODPRO(*db), "101");
    // No product 101 was saved, so 102 shows that the second call goes by the counter and not by
    // the codes.
    EXPECT_EQ(NumeracaoServidor::NOVOCODPRO(*db), "102");
    EXPECT_EQ(Valor("SELECT novocodproproduzido()").toInt(), 13);
    EXPECT_EQ(Valor("SELECT novocodproproduzido_hfx()").toInt(), 31);
    // the counter only moves up to a code saved by hand
    Sql("UPDATE cadpar SET ultcodpro = 120");
    // The cases share one counter and depend on their order: 500 raises it from 120, and the
    // smaller 50 after it must leave it at 500. Texts that are not a number change nothing, yet
    // the call still returns true.
    const struct {
        const char* codigo;
        int esperado;
    } casos[] = {{"ABC", 120}, {"0", 120}, {"500", 500}, {"50", 500}, {"x'; DELETE FROM cadpro; --", 500}};
    for (const auto& c : casos) {
        EXPECT_TRUE(NumeracaoServidor::ATUALIZA_ULTCODPRO(*db, QLatin1String(c.codigo)));
        EXPECT_EQ(Valor("SELECT ultcodpro FROM cadpar").toInt(), c.esperado) << c.codigo;
    }
    // All eight products inserted at the start remain, so the last case's text was not run as a
    // statement.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpro").toInt(), 8);
    EXPECT_EQ(NumeracaoServidor::NOVOCODPRO(*db), "501");
    // no parameter row: one is made, seeded from the codes
    Sql("DELETE FROM cadpar");
    // The 500 was held only by the deleted parameter row, so the seed falls back to the largest
    // plain code, 100.
    EXPECT_EQ(NumeracaoServidor::NOVOCODPRO(*db), "101");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

// The sequence is kept per seller, in the seller's own row: a Null starts at 1 and 40 goes on to
// 41. An unknown seller gives Null, and no row is made for it.
TEST_F(NumeracaoServidorTeste, SequenciaDoVendedor)
{
    Sql("INSERT INTO cadven (codigo, idseq) VALUES (5, NULL), (6, 40)");
    EXPECT_EQ(Valor("SELECT novoidseq_ven(5)").toInt(), 1);
    EXPECT_EQ(Valor("SELECT novoidseq_ven(5)").toInt(), 2);
    EXPECT_EQ(Valor("SELECT novoidseq_ven(6)").toInt(), 41);
    EXPECT_TRUE(Valor("SELECT novoidseq_ven(99)").isNull());
    EXPECT_EQ(Valor("SELECT count(*) FROM cadven").toInt(), 2);
}

TEST_F(NumeracaoServidorTeste, DuasConexoesAoMesmoTempoRecebemNumerosConsecutivosDiferentes)
{
    // Two threads take 100 numbers each. With no service order stored, the merged and sorted
    // result must be exactly 1 to 200, which rules out both duplicates and gaps.
    constexpr int kPorConexao = 100;
    std::vector<int> a, b;
    std::latch largada(2);
    auto trabalho = [&](std::vector<int>* numeros) {
        // The connection is opened inside the thread because a Qt SQL connection belongs to the
        // thread that created it.
        auto outro = AbreOutro();
        // Both threads wait here until the other is connected, so that their calls overlap.
        largada.arrive_and_wait();
        for (int i = 0; i < kPorConexao; ++i)
            numeros->push_back(NumeracaoServidor::NovoCodOS(*outro));
    };
    std::thread t1(trabalho, &a), t2(trabalho, &b);
    t1.join();
    t2.join();
    std::vector<int> todos = a;
    todos.insert(todos.end(), b.begin(), b.end());
    std::sort(todos.begin(), todos.end());
    ASSERT_EQ(todos.size(), 2u * kPorConexao);
    for (int i = 0; i < int(todos.size()); ++i)
        ASSERT_EQ(todos[i], i + 1);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

using testkit::AlguemEsperaTrava;
using testkit::Concorrente;
using testkit::EsperaTravar;

// The number is taken under a lock that lasts until the transaction ends. A second caller
// therefore waits, and what it gets depends on whether the first one commits or rolls back.
TEST_F(NumeracaoServidorTeste, TransacaoAbertaSeguraOContadorAteTerminar)
{
    Sql("UPDATE cadpartez SET ultos = 41");
    db->BenginTrans();
    EXPECT_EQ(NumeracaoServidor::NovoCodOS(*db), 42);
    Concorrente outro([this] {
        auto d = AbreOutro();
        return QVariant(NumeracaoServidor::NovoCodOS(*d));
    });
    EsperaTravar(*db, outro);
    // The pause gives the other call time to finish if nothing held it; after it, the call must
    // still be waiting.
    QThread::msleep(200);
    EXPECT_FALSE(outro.Pronto());
    EXPECT_TRUE(AlguemEsperaTrava(*db));
    db->CommitTrans();
    // The commit stored 42, so the waiting caller goes on to 43.
    EXPECT_EQ(outro.Espera().toInt(), 43);

    // a rolled-back number is handed out again
    db->BenginTrans();
    EXPECT_EQ(NumeracaoServidor::NovoCodOS(*db), 44);
    Concorrente terceiro([this] {
        auto d = AbreOutro();
        return QVariant(NumeracaoServidor::NovoCodOS(*d));
    });
    EsperaTravar(*db, terceiro);
    EXPECT_FALSE(terceiro.Pronto());
    db->RollBackTrans();
    // The rollback put the counter back to 43, so the waiting caller gets 44 as well.
    EXPECT_EQ(terceiro.Espera().toInt(), 44);
}

// With no parameter row there is no row to lock, and the second caller cannot see the one the
// first has just inserted. It must still wait, then go on from that row: 8 for the first, 9 for
// the second, one row in the table.
TEST_F(NumeracaoServidorTeste, DoisPrimeirosChamadoresNaTabelaVaziaNaoCriamDuasLinhas)
{
    Sql("DELETE FROM cadpar; INSERT INTO cadorc (nrped) VALUES (7)");
    db->BenginTrans();
    EXPECT_EQ(Valor("SELECT novocodorc()").toInt(), 8);
    Concorrente outro([this] {
        auto d = AbreOutro();
        QSqlQuery q(d->VariavelADODBConnection());
        // A failing call returns the server's error text, which toInt turns into 0, so the
        // comparison with 9 fails.
        return (q.exec("SELECT novocodorc()") && q.next()) ? q.value(0) : QVariant(q.lastError().text());
    });
    EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    db->CommitTrans();
    EXPECT_EQ(outro.Espera().toInt(), 9);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpar").toInt(), 1);
}

} // namespace
