// The sales-order server procedures on a database at the last schema step with the server
// objects installed: the tax calculation of a 500-line order, saving it unchanged, and the
// import-content calculation over 2,000 products with a year of invoices.
#include "bench/AmbienteBenchmark.h"
#include "commercial/RegistroCommercial.h"
#include "core/base/ArquivoIni.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/BancoDados.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Times three server functions, called straight from SQL without a form: tax calculation, order
// saving and the import-content run. Prepara builds the database once by writing the connection
// settings, running the real upgrade and loading the base data. Each case then opens its own
// connection, puts its input rows back before each call and times only the function call with a
// manual clock. The first two cases pass lines through the work table cadtemp, whose rows carry
// the same three keys the function call names. A result other than 1 ends the case with an error.
AmbienteBenchmark* g_ambiente = nullptr;
const QString kBanco = QStringLiteral("bench_pedidos");
// The staging SQL takes its line count from here, but kDados creates its products, classes and
// invoices with a literal 500. Raising this value alone would stage lines such as P501 whose
// product does not exist.
constexpr int kLinhas = 500;

// Until the technical sheets install it, the project-item unit quantity as they define it.
const char* const kQtdUnitProOrc = R"(
CREATE OR REPLACE FUNCTION PEGA_QTD_UNIT_PROORC(p_id_proorc integer) RETURNS integer
LANGUAGE sql STABLE RETURN 1;)";

// Product, class, MVA row and state rates on every line; the order is interstate with DIFAL and
// substitution on every other line; purchases for the imported-content rule.
const char* const kDados = R"(
DELETE FROM cadest;
UPDATE cadpar SET cadesticms = 0, mvaestoridest = 0, altorigemprod = 0, dividirfreoutsegporcvlr = 1, empresa = 0;
INSERT INTO cadnatope (natureza, natliscal, codbase0, basered0, perc0, cstipi0, cstpiscofins0, codbase1, basered1, perc1,
                       cstipi1, cstpiscofins1, ipicomfrete, fretebase, ipibase, somafat)
VALUES (9001, '6.102', 0, 0, 0, 50, 1, 10, 1, 140, 50, 1, 1, 1, 1, 1);
INSERT INTO cademp (codigo, empest, regtributario, perpis, percofins) VALUES (901, 'SP', 3, 1.65, 7.6);
INSERT INTO cadcli (codicli, estacli, regtributariocli, tipocliforfat, ignienfe) VALUES (9001, 'MG', 3, 3, 1);
INSERT INTO cadest (codigo, descricao, icms, icmsinterno, icmsimportacao, fcp, percbase) VALUES
  (1, 'SP', 18, 18, 4, 2, 0), (2, 'MG', 12, 18, 4, 2, 30);
INSERT INTO cadclafis (codigo) SELECT 'C' || g FROM generate_series(1, 500) g;
INSERT INTO cadmva (est, codclafis, perc) SELECT 'MG', 'C' || g, 140 FROM generate_series(1, 500) g;
INSERT INTO cadpro (codigo, basered, aliqipi, sittribut, clasfiscal, tipoproduto, precus)
SELECT 'P' || g, CASE WHEN g % 2 = 0 THEN 10 ELSE 0 END, 10, CASE WHEN g % 3 = 0 THEN '2' ELSE '0' END, 'C' || g, 0, 30
  FROM generate_series(1, 500) g;
INSERT INTO cadproemp (codigo, idempresa, origem) SELECT 'P' || g, 901, NULL FROM generate_series(1, 500) g;
INSERT INTO cadnfe (auto, dtnfe, idempresa, natopera) SELECT g, date '2024-01-01' + g, 901, 9001 FROM generate_series(1, 500) g;
INSERT INTO cadnfei (auto, autocadnfe, codpro, precuno, vlripi, quantida, cfopitem)
SELECT g, g, 'P' || g, 35, 1, 2, 9001 FROM generate_series(1, 500) g;
)";

bool Executa(DBFunc& db, const QString& sql, QString* erro)
{
    // A whole script may come in one call, so the message is cut to its first 200 characters; it
    // shows which script failed, not which statement in it.
    if (db.ExecutaComando(sql, true))
        return true;
    *erro = QStringLiteral("Falhou: ") + sql.left(200);
    return false;
}

bool Prepara(QString* erro)
{
    // The steps depend on one another, so the chain stops at the first failure: the server has to
    // run before the main database and its _Aux companion can be created.
    if (!g_ambiente->IniciaServidor(erro) || !g_ambiente->CriaBanco(kBanco, erro)
        || !g_ambiente->CriaBanco(kBanco + QStringLiteral("_Aux"), erro))
        return false;
    ContextoSistema& ctx = g_ambiente->Contexto();
    RegistraCommercial(ctx);
    // The folder has to exist before the first value is written, since writing a file does not
    // create its directory.
    QDir().mkpath(ctx.Caminho(QStringLiteral("Util")));
    const QString ini = ctx.Caminho(QStringLiteral("Util/Config.ini"));
    const QString secao = QStringLiteral("Conexao");
    // The upgrade below is given only the context, so the settings that point to this server and
    // database must be on disk before it starts.
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("TipoBanco"), QStringLiteral("0"));
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Servidor"), g_ambiente->Servidor());
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Banco"), kBanco);
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Usuario"), g_ambiente->Superusuario());
    ArquivoIni::GravaValor(ini, secao, QStringLiteral("Senha"), g_ambiente->Senha());
    {
        // the schema upgrade from step 1 with the server objects, not timed
        BancoDados banco(ctx);
        // banco lives only in this inner block, so it is destroyed before the connection for
        // loading the data is opened.
        if (!banco.InicializaBanco()) {
            *erro = QStringLiteral("A atualização inicial do banco falhou.");
            return false;
        }
    }
    auto db = g_ambiente->AbreBanco(kBanco, erro);
    if (!db)
        return false;
    // Both scripts come after the upgrade because they need its tables. The lines are varied on
    // purpose through the product number: P5 gets base reduction 0 and sittribut '0', P6 gets 10
    // and '2', and P3 gets 0 and '2'.
    if (!Executa(*db, QString::fromUtf8(kQtdUnitProOrc), erro) || !Executa(*db, QString::fromUtf8(kDados), erro))
        return false;
    // Gives the planner statistics on the freshly loaded tables at once, so plans do not depend on
    // when autovacuum gets to them.
    return Executa(*db, QStringLiteral("ANALYZE"), erro);
}

// The screen stages the order's lines before each calculation, as the business product does.
bool PreparaLinhas(QSqlQuery& q)
{
    // DELETE and VACUUM are separate calls because VACUUM cannot run in a transaction block, which
    // a multi-statement string would form. Without the VACUUM, dead rows from earlier iterations
    // would pile up in cadtemp and slow the later ones. As an example of the rows, g = 8 gives
    // product P8, num01 = 1 + 8 % 7 = 2, num02 = 82.96 and num03 = 3.
    return q.exec(QStringLiteral("DELETE FROM cadtemp")) && q.exec(QStringLiteral("VACUUM cadtemp"))
        && q.exec(QStringLiteral("INSERT INTO cadtemp (par1, par2, par3, texto01, num01, num02, num03, num18) "
                                 "SELECT 'BENCH', 'FRMPEDPROD', 'ITEM', 'P' || g, 1 + g % 7, 10.37 * g, g % 5, g "
                                 "FROM generate_series(1, %1) g")
                      .arg(kLinhas));
}

void BM_CalculaImpostos500Linhas(benchmark::State& state)
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    QSqlQuery q(db->VariavelADODBConnection());
    // The benchmark argument, 0 or 1, is written to the parameter table, where it stays after the
    // case ends; each run therefore sets it explicitly and does not assume the value from kDados.
    if (!q.exec(QStringLiteral("UPDATE cadpar SET altorigemprod = %1").arg(state.range(0)))) {
        state.SkipWithError("parâmetro");
        return;
    }
    for (auto _ : state) {
        if (!PreparaLinhas(q)) {
            state.SkipWithError("linhas de trabalho");
            break;
        }
        // The clock starts after the lines are staged, so deleting, vacuuming and inserting them
        // stay out of the time.
        const auto inicio = std::chrono::steady_clock::now();
        // The first three arguments repeat par1, par2 and par3 of the staged rows. Success needs
        // both a query without error and a returned 1; a function that runs but returns something
        // else is a failure too.
        const bool ok =
            q.exec(QStringLiteral(
                "SELECT calculaimpostos_ped_orc('BENCH', 'FRMPEDPROD', 'ITEM', 9001, 250.0, 0, 75.0, 9001, 901)"))
            && q.next() && q.value(0).toInt() == 1;
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("cálculo falhou: ") + q.lastError().text()));
            break;
        }
    }
    state.SetLabel(state.range(0) ? "AltOrigemProd ligado" : "AltOrigemProd desligado");
}
// Each Arg is a case of its own, so this makes 2 x 3 x 20 = 120 timed calls. UseManualTime is what
// makes SetIterationTime count.
BENCHMARK(BM_CalculaImpostos500Linhas)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3);

// The same text serves the first, untimed save and the timed ones. Header values are therefore
// identical each time, and the fixed dates keep the order unchanged whatever day the benchmark
// runs.
const QString kSalva = QStringLiteral(
    "SELECT salva_pedpro(9100, 5, 'BENCH', 9001, 9001, NULL, 'BB', '2024-03-10', NULL, '2024-03-10 15:07', 'obs',"
    " 'obs2', 'PC-1', '55', 7, NULL, '2024-03-01', 'Rui', '1234', 'NM', 901, 0, 10.5, 2, 30, 2, 1, 3, NULL, 0, 1.5,"
    " NULL)");

// The screen reloads the saved order into its work rows, every column as the line holds it.
bool CarregaPedido(QSqlQuery& q)
{
    // The two column lists pair up by position, so a column added to one must go to the same place
    // in the other; a shift would turn the unchanged save into one full of differences. The casts
    // through text keep the decimal digits: widening a single-precision 0.1 directly to float8
    // gives about 0.1000000015, which would no longer match the stored value.
    return q.exec(QStringLiteral("DELETE FROM cadtemp")) && q.exec(QStringLiteral("VACUUM cadtemp"))
        && q.exec(QStringLiteral(
            "INSERT INTO cadtemp (par1, par2, par3, autocontrole, texto01, texto02, num01, num02, num03, num04,"
            " num05, data01, num06, texto04, texto06, texto07, num07, bool01, texto10, data02, texto09, num16,"
            " bool02, num18, num19, num21, num22, num25, num24, texto14, num26, num27, texto15, num12, num13,"
            " num10, texto16, texto17, num11, texto18, num28, bool03, num29, num08, num30)"
            " SELECT 'BENCH', 'FRMPEDPROD', 'ITEMPRODUCAO', v.auto, v.produto, v.descricao, v.quant, v.unit,"
            " v.desconto::text::float8, v.perctaxafinanc, v.quantfat, v.dtentrpro, v.fat, v.motivoaltdtentr,"
            " v.codstatus::text, v.obsrepro, v.comissao, v.baixado, v.usuariobaixado, v.databaixado,"
            " v.motivobaixado, v.mc, v.impressaoproducao, v.item, v.mcextra, v.qtdcomprometido, v.qtdsolicitado,"
            " v.percicms, v.percipi, v.tipomoeda, v.vlrvendamoeda, v.cotacao, v.lote, v.vlricms, v.vlrst,"
            " v.vlripi, v.xped, v.nitemped, v.vlrpiscofins, to_char(v.horaentr, 'YYYY-MM-DD HH24:MI:SS'),"
            " v.autocadpedven_vinc, v.aponquault, v.autocadnfei, v.linha::text::float8, v.comissaopro"
            " FROM cadpedven v WHERE v.nrped = 9100 ORDER BY v.auto"));
}

// An unchanged 500-line order saved again: every line compared column by column with the log.
void BM_SalvaPedido500Linhas(benchmark::State& state)
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    QSqlQuery q(db->VariavelADODBConnection());
    // The chain first removes what an earlier run left of order 9100, then stages 500 new lines
    // and saves them once, untimed. That gives the loop an order to reload. The first string may
    // hold three statements because none of them is a VACUUM. These rows have no autocontrole, as
    // the lines have no saved key yet.
    const bool pronto =
        q.exec(QStringLiteral(
            "UPDATE cadpar SET empresa = 0; DELETE FROM cadpedven WHERE nrped = 9100; DELETE FROM cadtemp"))
        && q.exec(
            QStringLiteral(
                "INSERT INTO cadtemp (par1, par2, par3, texto01, texto02, num01, num02, num03, num04, num05, data01, "
                "num06,"
                " texto04, num07, bool01, num16, bool02, num18, num19, num21, num22, num25, num24, texto14, num26, "
                "num27,"
                " texto15, num12, num13, num10, texto16, texto17, num11, texto18, num28, bool03, num08, num30)"
                " SELECT 'BENCH', 'FRMPEDPROD', 'ITEMPRODUCAO', 'P' || g, 'Peça ' || g, 1 + g % 7, 10.37 * g, g % 5, "
                "1.25,"
                " 0, date '2024-03-10' + g % 9, 0, 'motivo', 3, 0, 25.5, 1, g, 0.5, 1, 2, 18, 5, 'BRL', 10.37 * g, 1,"
                " 'L-' || g, 2.25, 0, 0.63, 'X' || g, g::text, 0.9, '2024-03-10 10:30', 0, 0, g, 0"
                " FROM generate_series(1, %1) g")
                .arg(kLinhas))
        && q.exec(kSalva) && q.next() && q.value(0).toInt() == 1;
    if (!pronto) {
        state.SkipWithError(qPrintable(QStringLiteral("pedido: ") + q.lastError().text()));
        return;
    }
    for (auto _ : state) {
        // Reloading from the saved order gives each row the key of its line in autocontrole and
        // the values as stored, so each timed save starts from the same input.
        if (!CarregaPedido(q)) {
            state.SkipWithError("linhas de trabalho");
            break;
        }
        const auto inicio = std::chrono::steady_clock::now();
        // The call is the one that created the order; what differs is that the lines in cadtemp
        // now carry saved keys.
        const bool ok = q.exec(kSalva) && q.next() && q.value(0).toInt() == 1;
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("gravação falhou: ") + q.lastError().text()));
            break;
        }
    }
    // Counts the whole log table after the loop, so rows from the untimed first save and from
    // earlier repetitions are included. A value of -1 means the count could not be read.
    q.exec(QStringLiteral("SELECT count(*) FROM cadaltdad"));
    state.counters["detalhes_log"] = q.next() ? q.value(0).toDouble() : -1;
}
BENCHMARK(BM_SalvaPedido500Linhas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// 2,000 industrialised products of company 901: the first half bought in themselves, the other
// half kits of three imported components; a year of invoices: 10,000 outgoing (within the state
// and to other states) with 100,000 lines, 5,000 received with 50,000 imported lines.
const char* const kDadosFci = R"(
INSERT INTO cadnatope (natureza, natliscal) VALUES (5102, '5.102'), (6102, '6.102'), (3102, '3.102')
  ON CONFLICT (natureza) DO UPDATE SET natliscal = excluded.natliscal;
INSERT INTO cadpro (codigo, sittribut, inativo, prodindustrializado, avista, precus)
SELECT 'FCI' || lpad(g::text, 4, '0'), '1', 0, 1, 100, 20 FROM generate_series(1, 2000) g;
INSERT INTO cadpro (codigo, sittribut, inativo, prodindustrializado, precus)
SELECT 'CMP' || lpad(g::text, 3, '0'), CASE WHEN g % 10 = 0 THEN '3' ELSE '1' END, 0, 0, 5 FROM generate_series(1, 300) g;
INSERT INTO cadproemp (codigo, idempresa) SELECT 'FCI' || lpad(g::text, 4, '0'), 901 FROM generate_series(1, 2000) g;
INSERT INTO cadkit (produtobase, produto, quant)
SELECT 'FCI' || lpad(g::text, 4, '0'), 'CMP' || lpad((1 + (g * 3 + k) % 300)::text, 3, '0'), k
  FROM generate_series(1001, 2000) g, generate_series(1, 3) k;
INSERT INTO cadnotdad (auto, dataemis, tiponf, totfat, idempresa, codnat, cancelada)
SELECT 900000 + g, date_trunc('day', localtimestamp) - (g % 365) * interval '1 day', 'S', 100, 901,
       CASE WHEN g % 3 = 0 THEN 5102 ELSE 6102 END, 0 FROM generate_series(1, 10000) g;
INSERT INTO cadnotitem (autocadnotdad, codpro, prunit, quantida)
SELECT 900000 + 1 + (g - 1) / 10, 'FCI' || lpad((1 + g % 2000)::text, 4, '0'), 80 + g % 40, 1 + g % 5
  FROM generate_series(1, 100000) g;
INSERT INTO cadnfe (auto, dtnfe, idempresa, naoatua)
SELECT 900000 + g, date_trunc('day', localtimestamp) - (g % 365) * interval '1 day', 901, 0 FROM generate_series(1, 5000) g;
INSERT INTO cadnfei (auto, autocadnfe, codpro, precuno, quantida, cfopitem)
SELECT 900000 + g, 900000 + 1 + (g - 1) / 10,
       CASE WHEN g % 2 = 0 THEN 'FCI' || lpad((1 + g % 1000)::text, 4, '0') ELSE 'CMP' || lpad((1 + g % 300)::text, 3, '0') END,
       10 + g % 30, 1 + g % 4, 3102
  FROM generate_series(1, 50000) g;
ANALYZE;
)";

// Statement by statement, so that a failure names its statement and the server's message.
bool CarregaDadosFci(QSqlQuery& q, QString* erro)
{
    // The script is cut at each semicolon followed by a newline, so that pair may appear only at
    // the end of a statement, never inside a literal. The trimmed check drops a piece that holds
    // nothing but white space. As a sample of the data, kit FCI1001 gets components CMP005, CMP006
    // and CMP007 in quantities 1, 2 and 3.
    for (const QString& comando : QString::fromUtf8(kDadosFci).split(QStringLiteral(";\n"), Qt::SkipEmptyParts)) {
        if (comando.trimmed().isEmpty())
            continue;
        // The order of the script matters here: products go in before the kits and invoice lines
        // that name them, and ANALYZE comes last, when the tables are full.
        if (!q.exec(comando)) {
            *erro = comando.left(120) + QStringLiteral(": ") + q.lastError().text();
            return false;
        }
    }
    return true;
}

// One run over every product; the sheet rows of today are removed between runs (not timed), so
// each run selects them all again.
void BM_Fci2000Produtos(benchmark::State& state)
{
    QString erro;
    auto db = g_ambiente->AbreBanco(kBanco, &erro);
    if (!db) {
        state.SkipWithError(qPrintable(erro));
        return;
    }
    QSqlQuery q(db->VariavelADODBConnection());
    // The data is loaded by the first run only; later repetitions find product FCI0001 and skip
    // the load, which would otherwise insert the same rows a second time.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM cadpro WHERE codigo = 'FCI0001'")) || !q.next()
        || (q.value(0).toInt() == 0 && !CarregaDadosFci(q, &erro))) {
        state.SkipWithError(qPrintable(QStringLiteral("dados: ") + erro));
        return;
    }
    int produtos = 0;
    for (auto _ : state) {
        // Clears the results of the previous run for company 901, the one passed to fci below. The
        // two statements travel in one string, so they take effect together or not at all.
        if (!q.exec(
                QStringLiteral("DELETE FROM cadprofci; UPDATE cadproemp SET origem = NULL WHERE idempresa = 901"))) {
            state.SkipWithError("fichas");
            break;
        }
        const auto inicio = std::chrono::steady_clock::now();
        // '3.102' is the natliscal of operation 3102, which the received invoice lines in
        // kDadosFci carry in cfopitem; changing one without the other would leave the run without
        // matching purchases.
        const bool ok = q.exec(QStringLiteral("SELECT fci(901, 0, 'BENCH', '3.102', '')")) && q.next()
            && q.value(0).toInt() == 1;
        const auto fim = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(fim - inicio).count());
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("FCI falhou: ") + q.lastError().text()));
            break;
        }
        // Read after the clock has stopped. Each iteration overwrites the value, so the counter
        // reports the last run, or -1 if it could not be read; it lets a fast time be told from a
        // run that handled few products.
        q.exec(QStringLiteral("SELECT qtd FROM fcicontador"));
        produtos = q.next() ? q.value(0).toInt() : -1;
    }
    state.counters["produtos"] = produtos;
}
// Cases run in registration order by default, so the large invoice data this one loads is not yet
// in the tables while the other two are timed.
BENCHMARK(BM_Fci2000Produtos)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(2);

} // namespace

int main(int argc, char** argv)
{
    // The environment parameter is ignored because Prepara works through g_ambiente, which must
    // therefore be set before this callback is invoked.
    return AmbienteBenchmark::ExecutaPrograma(argc, argv, {}, g_ambiente, [](AmbienteBenchmark&, QString* erro) {
        // The program's own regional settings, and per-user settings of this run only.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Static so that the directory lasts until the program ends; a local one would be deleted
        // when the lambda returns, while the settings path still pointed to it.
        static QTemporaryDir configuracao;
        // Has to come before Prepara, since QSettings objects that already exist do not follow a
        // later change of path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
        return Prepara(erro);
    });
}
