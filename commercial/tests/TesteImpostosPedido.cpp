// Taxes of staged sales-order and quote lines, and the ST passed on by a resale.
#include "BaseImpostos.h"

#include "core/dados/DBFunc.h"

#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Master rows every case starts from: an intrastate nature (5.102) and an interstate one (6.102)
// whose set 0 serves code 0 with treatment 4 (no ICMS, no IPI, no PIS), company 1 in SP,
// customers 1 (SP), 2 (MG, DIFAL: invoicing type 3 with IgnIENFe), 3 (MG, no DIFAL) and
// 4 (SC, simple regime), product P1 of code 0, national, without class.
const char* const kBase = R"(
DELETE FROM cadtemp; DELETE FROM cadnfei; DELETE FROM cadnfe; DELETE FROM caditemorc; DELETE FROM cadprojetoorc;
DELETE FROM cadficha; DELETE FROM cadproemp; DELETE FROM cadmva; DELETE FROM cadpro; DELETE FROM cadclafis;
DELETE FROM cadcli; DELETE FROM cademp; DELETE FROM cadnatope; DELETE FROM cadest; DELETE FROM cadesticms;
DELETE FROM tb_erro;
UPDATE cadpar SET cadesticms = 0, mvaestoridest = 0, altorigemprod = 0, dividirfreoutsegporcvlr = 0,
                  altvlrunitdesc = 0, empresa = 0, destacarrepassestretido = 0;
INSERT INTO cadnatope (natureza, natliscal, codbase0, basered0, perc0) VALUES (1, '5.102', 0, 4, 0), (2, '6.102', 0, 4, 0);
INSERT INTO cadnatope (natureza, natliscal, somafat) VALUES (10, '1.102', 1), (11, '1.949', 0);
INSERT INTO cademp (codigo, empest, regtributario, perpis, percofins) VALUES (1, 'SP', 3, 1.65, 7.6);
INSERT INTO cadcli (codicli, estacli, regtributariocli, tipocliforfat, ignienfe) VALUES
  (1, 'SP', 3, 1, 0), (2, 'MG', 3, 3, 1), (3, 'MG', 3, 1, 0), (4, 'SC', 1, 1, 0);
INSERT INTO cadest (codigo, descricao, icms, icmsinterno, icmsimportacao, fcp, percbase) VALUES
  (1, 'SP', 18, 18, 4, 2, 0), (2, 'MG', 12, 18, 4, 2, 0), (3, 'SC', 12, 17, 4, 0, 0);
INSERT INTO cadpro (codigo, basered, aliqipi, sittribut, clasfiscal, tipoproduto, precus) VALUES ('P1', 0, 0, '0', NULL, 0, 0);
)";

// One row of kCasos, which CasosDeCalculo walks from top to bottom. The rows are filled by
// position, so the field order here is part of the table: in "frete em partes iguais" the tail 1,
// 100, 0, 1, 1 reads as nature 1, freight 100, other expenses 0, customer 1, result 1. Swapping
// two number fields would still compile and quietly change what the rows test.
struct Caso {
    const char* nome;
    // Runs after kBase, in the order written, and later statements win. The macros below are plain
    // adjacent string literals, so each ends in a semicolon to let the next one follow. An UPDATE
    // on cadmva has to come after MVA140, because the base leaves that table empty and the update
    // would find no row. An empty string means the base alone.
    const char* sql;    // master rows on top of the base
    // Q, P and D go to num01, num02 and num03, and the item to num18. "P1:10:100:10" is ten units
    // at 100 with a discount of 10: the IPI at 10 % is 100 on the value before the discount (1000)
    // and 90 once the nature takes it off (900).
    const char* linhas; // product:Q:P:D[:item] ...
    // Nature 1 or 2 of the base picks the intrastate or interstate rules. With -1 nothing is
    // computed: the call still returns 1, but all ten result columns, num09 included, must come
    // back as zero.
    int natureza;
    // Freight of the whole order, which the calculation shares among the lines. In equal parts,
    // 100 over three lines gives 33.33, 33.33 and 33.34, the remainder going to the line with the
    // highest item, not the one staged last. By value, 0.03 over two equal lines would round to
    // 0.02 twice, so the last line drops to 0.01 and the sum still holds.
    double frete;
    double outras;
    // Selects which taxes can appear. Customer 2 meets the DIFAL conditions, so num31 is filled in
    // interstate cases; customer 3 is in the same state without them, which lets the ST cases be
    // read with num31 at zero. One ST case uses customer 2 on purpose: DIFAL stays at 60 with the
    // state's internal 18 %, while the ST uses the 17 % of the MVA row (1400 × 17 % − 120 = 118).
    int cliente;
    // What the SQL function returns: 1 for a plain calculation, 2 when it computed but warns about
    // the column sets (two untyped sets fit the code, the single set that fits has a product type,
    // or no set has the code). The value 0 stands for a failure and belongs to ErroDesfazOCalculo,
    // so no row here expects it.
    int r;
    // One string for each staged line: {""} is one line with zero taxes, {} is no line at all.
    // Columns must be written in the order of kColunas, because the comparison is on text. For ten
    // units at 100, "num12=120 num25=12 num31=60" reads as 1000 × 12 % of ICMS, the rate itself,
    // and a DIFAL of 1000 × (18 − 12) %.
    std::vector<const char*> esperado; // per line, in staging order: "column=value ..."; unnamed columns 0
};

// Names by position for the columns that Resultado selects. Its SELECT list and its loop bound of
// ten must change together with this array, otherwise values are printed under the wrong name.
const char* const kColunas[] = {"num09", "num10", "num11", "num12", "num13",
                                "num14", "num15", "num24", "num25", "num31"};

// treatment t with percentage pc for code 0 of both natures
#define TRAT(t, pc) "UPDATE cadnatope SET basered0 = " #t ", perc0 = " #pc " WHERE natureza IN (1, 2);"
// Gives the products that exist at this point the class 1234, so products inserted by a later
// statement must name the class themselves. The 140 is the whole base in percent, not a margin to
// add: 1000 becomes 1400, and the ST is 1400 × 18 % − 120 = 132. The set's own percentage must be
// 140 as well, passed through TRAT or perc1 and the like; with 100 the line gets no tax at all.
#define MVA140                                                                                                         \
    "INSERT INTO cadclafis (codigo) VALUES ('1234'); UPDATE cadpro SET clasfiscal = '1234';"                           \
    "INSERT INTO cadmva (est, codclafis, perc) VALUES ('MG', '1234', 140), ('SC', '1234', 140);"
// At a rate of 100 % the IPI in num10 equals its base, so the freight share can be read straight
// from it. With values 3 and 1 and a freight of 10 shared by value, the lines get 7.50 and 2.50,
// shown as 10.50 and 3.50. There is no WHERE, so both operations of the base are switched.
#define IPI100 "UPDATE cadnatope SET cstipi0 = 50, ipicomfrete = 1; UPDATE cadpro SET aliqipi = 100;"
// Both switches are needed. With them, treatment 7 at 33.33 % cuts the ICMS from 120 to 80 and the
// DIFAL rises to 180 − 80 = 100; with destacarvalordiferido alone the DIFAL stays at 60.
#define DIFERIDO "UPDATE cadnatope SET destacarvalordiferido = 1; UPDATE cademp SET nfe3g = 1;"
// Turns on the recalculated origin and adds the header of purchase 1; cases hang their own
// purchase lines on it through autocadnfe and number further headers from 2. The outcome shows in
// the ICMS rate: 4 when the cost is above 40 % of the sale price, otherwise 12. A cost of 40 on a
// price of 100 is still 12, while 39 counts as imported once the purchase's IPI is added.
#define IMPORTADO                                                                                                      \
    "UPDATE cadpar SET altorigemprod = 1; UPDATE cadpro SET sittribut = '2';"                                          \
    "INSERT INTO cadnfe (auto, dtnfe, idempresa) VALUES (1, '2024-01-10', 1);"

// clang-format off
const Caso kCasos[] = {
    // shares of freight, read through IPI at 100 % on the freight share
    {"frete em partes iguais", IPI100, "P1:1:0:0 P1:1:0:0 P1:1:0:0", 1, 100, 0, 1, 1,
     {"num10=33.33 num24=100", "num10=33.33 num24=100", "num10=33.34 num24=100"}},
    {"frete por valor, o excesso sai da linha", IPI100 "UPDATE cadpar SET dividirfreoutsegporcvlr = 1;",
     "P1:1:1:0 P1:1:1:0", 1, 0.03, 0, 1, 1, {"num10=1.02 num24=100", "num10=1.01 num24=100"}},
    {"frete por valor com parâmetro vazio", IPI100 "UPDATE cadpar SET dividirfreoutsegporcvlr = NULL;",
     "P1:1:3:0 P1:1:1:0", 1, 10, 0, 1, 1, {"num10=10.50 num24=100", "num10=3.50 num24=100"}},
    {"linhas pela ordem do item, o resto na última", IPI100, "P1:1:0:0:3 P1:1:0:0:1 P1:1:0:0:2", 1, 100, 0, 1, 1,
     {"num10=33.34 num24=100", "num10=33.33 num24=100", "num10=33.33 num24=100"}},
    {"total zero vale 1", IPI100 "UPDATE cadpar SET dividirfreoutsegporcvlr = 1;", "P1:1:0:0", 1, 5, 0, 1, 1,
     {"num10=5 num24=100"}},
    {"arredondamento em dez casas", IPI100, "P1:1:0.004999999999995:0", 1, 0, 0, 1, 1, {"num10=0.01 num24=100"}},
    // IPI
    {"IPI com frete", "UPDATE cadnatope SET cstipi0 = 50, ipicomfrete = 1; UPDATE cadpro SET aliqipi = 10;",
     "P1:10:100:0", 1, 50, 0, 1, 1, {"num10=105 num24=10"}},
    {"IPI sobre o valor antes do desconto", "UPDATE cadnatope SET cstipi0 = 50; UPDATE cadpro SET aliqipi = 10;",
     "P1:10:100:10", 1, 0, 0, 1, 1, {"num10=100 num24=10"}},
    {"IPI com desconto", "UPDATE cadnatope SET cstipi0 = 50, ipicomdesc = 1; UPDATE cadpro SET aliqipi = 10;",
     "P1:10:100:10", 1, 0, 0, 1, 1, {"num10=90 num24=10"}},
    {"IPI 49 calculado", "UPDATE cadnatope SET cstipi0 = 49; UPDATE cadpro SET aliqipi = 10;", "P1:10:100:0", 1, 0,
     0, 1, 1, {"num10=100 num24=10"}},
    {"IPI 49 com NaoCalcularIPICst49e99",
     "UPDATE cadnatope SET cstipi0 = 49, naocalcularipicst49e99 = 1; UPDATE cadpro SET aliqipi = 10;", "P1:10:100:0",
     1, 0, 0, 1, 1, {""}},
    {"IPI 99 na instalação 77", "UPDATE cadnatope SET cstipi0 = 99; UPDATE cadpro SET aliqipi = 10;"
                                "UPDATE cadpar SET empresa = 77;",
     "P1:10:100:0", 1, 0, 0, 1, 1, {""}},
    {"IPI 51 não tem IPI", "UPDATE cadnatope SET cstipi0 = 51; UPDATE cadpro SET aliqipi = 10;", "P1:10:100:0", 1, 0,
     0, 1, 1, {""}},
    {"TirarIpiPro", "UPDATE cadnatope SET cstipi0 = 50, tirarIpiPro = 1; UPDATE cadpro SET aliqipi = 10;",
     "P1:10:100:0", 1, 0, 0, 1, 1, {""}},
    // PIS and COFINS: company, then the customer's own, then the class's
    {"PIS e COFINS da empresa", "UPDATE cadnatope SET cstpiscofins0 = 1;", "P1:10:100:0", 1, 0, 0, 1, 1,
     {"num11=92.50"}},
    {"PIS e COFINS do cliente",
     "UPDATE cadnatope SET cstpiscofins0 = 2; UPDATE cadcli SET clientepiscofinsdif = 1, perpiscli = 1, percofinscli = 3;",
     "P1:10:100:0", 1, 0, 0, 1, 1, {"num11=40"}},
    {"PIS e COFINS da classe antes do cliente",
     "UPDATE cadnatope SET cstpiscofins0 = 1; UPDATE cadcli SET clientepiscofinsdif = 1, perpiscli = 1, percofinscli = 3;"
     "INSERT INTO cadclafis (codigo, ncmpiscofinsdif, ncmaliqpis, ncmaliqcofins) VALUES ('99', 1, 2, 4);"
     "UPDATE cadpro SET clasfiscal = '99';",
     "P1:10:100:0", 1, 0, 0, 1, 1, {"num11=60"}},
    {"PIS com frete na base", "UPDATE cadnatope SET cstpiscofins0 = 1, calcbasepiscofinsfrete = 1;", "P1:10:100:0", 1,
     100, 0, 1, 1, {"num11=101.75"}},
    // ICMS and DIFAL
    {"DIFAL", TRAT(0, 0), "P1:10:100:0", 2, 0, 0, 2, 1, {"num12=120 num25=12 num31=60"}},
    {"DIFAL por dentro", TRAT(0, 0) "UPDATE cadnatope SET novocalcdifalst = 1;", "P1:10:100:0", 2, 0, 0, 2, 1,
     {"num12=120 num25=12 num31=73.17"}},
    {"DIFAL por dentro na instalação 133 com FCP 2",
     TRAT(0, 0) "UPDATE cadnatope SET novocalcdifalst = 1; UPDATE cadpar SET empresa = 133;", "P1:10:100:0", 2, 0, 0,
     2, 1, {"num12=120 num25=12 num31=78"}},
    {"diferimento antes do DIFAL", TRAT(7, 33.33) DIFERIDO, "P1:10:100:0", 2, 0, 0, 2, 1,
     {"num12=80 num25=12 num31=100"}},
    {"diferimento sem Nfe3G não reduz", TRAT(7, 33.33) "UPDATE cadnatope SET destacarvalordiferido = 1;",
     "P1:10:100:0", 2, 0, 0, 2, 1, {"num31=60"}},
    {"redução de base", TRAT(2, 33.33), "P1:10:100:0", 2, 0, 0, 2, 1, {"num12=80 num25=12 num31=40.01"}},
    {"redução de base com a redução interna do MVA",
     TRAT(2, 33.33) MVA140 "UPDATE cadmva SET percredicmsinterno = 10;", "P1:10:100:0", 2, 0, 0, 2, 1,
     {"num12=80 num25=12 num31=82"}},
    {"tributação integral pela natureza", TRAT(0, 7) "UPDATE cadnatope SET ignorarcadest = 1;", "P1:10:100:0", 1, 0,
     0, 1, 1, {"num12=70 num25=7"}},
    {"simples nacional com crédito",
     TRAT(0, 0) "UPDATE cademp SET regtributario = 1, nfe2g = 1, aliqcredicmssn = 3.1;", "P1:10:100:0", 1, 0, 0, 1, 1,
     {"num12=31 num25=3.1"}},
    {"tratamento 9 com NaoCalcularImpCst90", TRAT(9, 0) "UPDATE cadnatope SET naocalcularimpcst90 = 1;",
     "P1:10:100:0", 1, 0, 0, 1, 1, {"num25=18"}},
    {"base com IPI, frete e despesas",
     TRAT(0, 0) "UPDATE cadnatope SET cstipi0 = 50, ipibase = 1, fretebase = 1, baseoutradespesa = 1;"
                "UPDATE cadpro SET aliqipi = 10;",
     "P1:10:100:0", 1, 100, 50, 1, 1, {"num10=100 num12=225 num24=10 num25=18"}},
    {"FCP na operação interna", TRAT(0, 0) "UPDATE cadnatope SET natopefcp = 1;", "P1:10:100:0", 1, 0, 0, 1, 1,
     {"num12=200 num25=20"}},
    {"FCP na operação interestadual", TRAT(0, 0) "UPDATE cadnatope SET natopefcp = 1;", "P1:10:100:0", 2, 0, 0, 2, 1,
     {"num12=120 num25=12 num31=80"}},
    {"alíquota secundária", TRAT(0, 0) "UPDATE cadnatope SET icmssecundario = 1; UPDATE cadest SET icmssecundario = 7;",
     "P1:10:100:0", 1, 0, 0, 1, 1, {"num12=70 num25=7"}},
    {"estado de origem e destino",
     TRAT(0, 0) "UPDATE cadpar SET cadesticms = 1; INSERT INTO cadesticms (estori, estdes, icms, icmsinterno) "
                "VALUES ('SP', 'MG', 7, 18), ('MG', 'MG', 1, 1);",
     "P1:10:100:0", 2, 0, 0, 2, 1, {"num12=70 num25=7 num31=110"}},
    // substitution
    {"ST tratamento 1", TRAT(1, 140) MVA140, "P1:10:100:0", 2, 0, 0, 3, 1,
     {"num12=120 num13=132 num14=1000 num15=1400 num25=12"}},
    {"ST por dentro", TRAT(1, 140) MVA140 "UPDATE cadnatope SET novocalcdifalst = 1;", "P1:10:100:0", 2, 0, 0, 3, 1,
     {"num12=120 num13=160.98 num14=1000 num15=1560.98 num25=12"}},
    {"ST com frete na base", TRAT(1, 140) MVA140 "UPDATE cadnatope SET fretebase = 1;", "P1:10:100:0", 2, 50, 0, 3, 1,
     {"num12=126 num13=138.60 num14=1050 num15=1470 num25=12"}},
    {"ST por dentro com frete na base", TRAT(1, 140) MVA140 "UPDATE cadnatope SET fretebase = 1, novocalcdifalst = 1;",
     "P1:10:100:0", 2, 50, 0, 3, 1, {"num12=126 num13=169.02 num14=1050 num15=1639.02 num25=12"}},
    {"ST com despesas na base", TRAT(1, 140) MVA140 "UPDATE cadnatope SET baseoutradespesa = 1;", "P1:10:100:0", 2, 0,
     50, 3, 1, {"num12=126 num13=138.60 num14=1050 num15=1470 num25=12"}},
    {"ST desconto do MVA em SC no simples", TRAT(1, 140) MVA140 "UPDATE cadclafis SET descmva = 30;", "P1:10:100:0",
     2, 0, 0, 4, 1, {"num12=120 num13=97.60 num14=1000 num15=1280 num25=12"}},
    {"ST só com a substituição (13)", TRAT(13, 140) MVA140, "P1:10:100:0", 2, 0, 0, 3, 1, {"num13=132 num15=1400"}},
    {"ST só com a substituição (8, 14, 15)",
     MVA140 "UPDATE cadnatope SET codbase1 = 1, basered1 = 8, perc1 = 140, codbase2 = 2, basered2 = 14, perc2 = 140,"
            " codbase3 = 3, basered3 = 15, perc3 = 140;"
            "INSERT INTO cadpro (codigo, basered, clasfiscal) VALUES ('P8', 1, '1234'), ('P14', 2, '1234'), ('P15', 3, '1234');",
     "P8:10:100:0 P14:10:100:0 P15:10:100:0", 2, 0, 0, 3, 1,
     {"num09=1 num13=132 num15=1400", "num09=2 num13=132 num15=1400", "num09=3 num13=132 num15=1400"}},
    {"ST com percentual do conjunto diferente de 140", TRAT(1, 100) MVA140, "P1:10:100:0", 2, 0, 0, 3, 1, {""}},
    {"ST com o IPI na base", TRAT(1, 140) MVA140
     "UPDATE cadnatope SET cstipi0 = 50, ipibase = 1, ipibasest = 1; UPDATE cadpro SET aliqipi = 10;",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num10=100 num12=132 num13=145.20 num14=1100 num15=1540 num24=10 num25=12"}},
    {"ST tratamento 20 com a redução da natureza",
     TRAT(20, 140) MVA140 "UPDATE cadnatope SET percred = 30, percredst = 10;", "P1:10:100:0", 2, 0, 0, 3, 1,
     {"num12=84 num13=142.80 num14=700 num15=1260 num25=12"}},
    {"redução da classe não passa à linha seguinte",
     TRAT(20, 140) MVA140 "UPDATE cadclafis SET percredicms_cst70_cf = 30;"
     "INSERT INTO cadclafis (codigo) VALUES ('5678'); INSERT INTO cadmva (est, codclafis, perc) VALUES ('MG', '5678', 140);"
     "INSERT INTO cadpro (codigo, basered, clasfiscal) VALUES ('P2', 0, '5678');",
     "P1:10:100:0 P2:10:100:0", 2, 0, 0, 3, 1,
     {"num12=84 num13=168 num14=700 num15=1400 num25=12", "num12=120 num13=132 num14=1000 num15=1400 num25=12"}},
    {"redução da linha do MVA sobre a da classe",
     TRAT(20, 140) MVA140 "UPDATE cadclafis SET percredicms_cst70_cf = 30; UPDATE cadmva SET percredicms_cst70_mva = 50;",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num12=60 num13=192 num14=500 num15=1400 num25=12"}},
    {"MVA sem classe: o do estado", TRAT(1, 140) "UPDATE cadest SET percbase = 130 WHERE descricao = 'MG';",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num12=120 num13=114 num14=1000 num15=1300 num25=12"}},
    {"MVA sem classe com CadEstICMS: nada",
     TRAT(1, 140) "UPDATE cadest SET percbase = 130; UPDATE cadpar SET cadesticms = 1;"
                  "INSERT INTO cadesticms (estori, estdes, icms, icmsinterno) VALUES ('SP', 'MG', 12, 18);",
     "P1:10:100:0", 2, 0, 0, 3, 1, {""}},
    {"MVA zero na linha cai no do estado",
     TRAT(1, 140) MVA140 "UPDATE cadmva SET perc = 0; UPDATE cadest SET percbase = 130 WHERE descricao = 'MG';",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num12=120 num13=114 num14=1000 num15=1300 num25=12"}},
    {"segundo MVA", TRAT(1, 140) MVA140 "UPDATE cadmva SET perc2 = 130; UPDATE cadnatope SET perc2mva = 1;",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num12=120 num13=114 num14=1000 num15=1300 num25=12"}},
    {"MVA de importado", TRAT(1, 140) MVA140 "UPDATE cadmva SET percimportacao = 150; UPDATE cadpro SET sittribut = '1';",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num12=40 num13=230 num14=1000 num15=1500 num25=4"}},
    {"MVA por estado de origem",
     TRAT(1, 140) MVA140 "UPDATE cadpar SET mvaestoridest = 1; UPDATE cadmva SET estori = 'RJ';"
     "INSERT INTO cadmva (est, codclafis, perc, estori) VALUES ('MG', '1234', 130, 'SP');",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num12=120 num13=114 num14=1000 num15=1300 num25=12"}},
    {"ICMS interno aplicável ao regime normal",
     TRAT(1, 140) MVA140 "UPDATE cadmva SET icmsinternoaplicavel = 17, regnormal = 'S';", "P1:10:100:0", 2, 0, 0, 3, 1,
     {"num12=120 num13=118 num14=1000 num15=1400 num25=12"}},
    {"ICMS interno aplicável só ao simples", TRAT(1, 140) MVA140
     "UPDATE cadmva SET icmsinternoaplicavel = 17, regsimples = 'S';", "P1:10:100:0", 2, 0, 0, 3, 1,
     {"num12=120 num13=132 num14=1000 num15=1400 num25=12"}},
    {"ST muda a alíquota interna só depois do DIFAL",
     TRAT(1, 140) MVA140 "UPDATE cadmva SET icmsinternoaplicavel = 17, regnormal = 'S';", "P1:10:100:0", 2, 0, 0, 2, 1,
     {"num12=120 num13=118 num14=1000 num15=1400 num25=12 num31=60"}},
    {"CodBaseST sem MVA troca o código",
     "UPDATE cadnatope SET codbasest = 77, codbase1 = 10, basered1 = 1, perc1 = 140, codbase2 = 77, basered2 = 0;"
     "UPDATE cadpro SET basered = 10;",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num09=77 num12=120 num25=12"}},
    {"CodBaseST com MVA mantém o código",
     "UPDATE cadnatope SET codbasest = 77, codbase1 = 10, basered1 = 1, perc1 = 140, codbase2 = 77, basered2 = 0;"
     "UPDATE cadpro SET basered = 10; UPDATE cadest SET percbase = 140 WHERE descricao = 'MG';",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num09=10 num12=120 num13=132 num14=1000 num15=1400 num25=12"}},
    // column sets
    {"conjunto do tipo do produto e conjunto sem tipo",
     "UPDATE cadnatope SET codtipoproduto0 = 5, basered0 = 0, codbase1 = 0, basered1 = 4;"
     "UPDATE cadpro SET tipoproduto = 5; INSERT INTO cadpro (codigo, basered, tipoproduto) VALUES ('P6', 0, 6);",
     "P1:10:100:0 P6:10:100:0", 1, 0, 0, 1, 1, {"num12=180 num25=18", ""}},
    {"dois conjuntos sem tipo: o último, com aviso", "UPDATE cadnatope SET codbase1 = 0, basered1 = 0;", "P1:10:100:0",
     1, 0, 0, 1, 2, {"num12=180 num25=18"}},
    {"só um conjunto e com tipo: aviso", "UPDATE cadnatope SET codtipoproduto0 = 5, basered0 = 0;"
                                         "UPDATE cadpro SET tipoproduto = 5;",
     "P1:10:100:0", 1, 0, 0, 1, 2, {"num12=180 num25=18"}},
    {"código sem conjunto: sem impostos e aviso, mesmo depois de uma linha calculada",
     TRAT(0, 0) "UPDATE cadnatope SET cstipi0 = 50; UPDATE cadpro SET aliqipi = 10;"
                "INSERT INTO cadpro (codigo, basered, aliqipi) VALUES ('P60', 60, 10);",
     "P1:10:100:0 P60:10:100:0", 1, 0, 0, 1, 2, {"num10=100 num12=180 num24=10 num25=18", "num09=60"}},
    {"produto inexistente tem o código 0", TRAT(0, 0), "XX:10:100:0", 1, 0, 0, 1, 1, {"num12=180 num25=18"}},
    // origin, read through the ICMS rate (import rate 4)
    {"origem da empresa acima de 8 é ignorada",
     TRAT(0, 0) "UPDATE cadpro SET sittribut = '2'; INSERT INTO cadproemp (codigo, idempresa, origem) VALUES ('P1', 1, 9) ON CONFLICT (codigo, idempresa) DO UPDATE SET origem = EXCLUDED.origem;",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num12=40 num25=4"}},
    {"origem da empresa vale sobre a do produto",
     TRAT(0, 0) "UPDATE cadpro SET sittribut = '2'; INSERT INTO cadproemp (codigo, idempresa, origem) VALUES ('P1', 1, 0) ON CONFLICT (codigo, idempresa) DO UPDATE SET origem = EXCLUDED.origem;",
     "P1:10:100:0", 2, 0, 0, 3, 1, {"num12=120 num25=12"}},
    {"origem que não é número de 0 a 8 é nacional", TRAT(0, 0) "UPDATE cadpro SET sittribut = '12';", "P1:10:100:0", 2,
     0, 0, 3, 1, {"num12=120 num25=12"}},
    {"conteúdo importado acima de 40 %",
     TRAT(0, 0) IMPORTADO "INSERT INTO cadnfei (auto, autocadnfe, codpro, precuno, vlripi, quantida, cfopitem)"
                          " VALUES (1, 1, 'P1', 39, 4, 2, 10);",
     "P1:1:100:0", 2, 0, 0, 3, 1, {"num12=4 num25=4"}},
    {"conteúdo importado de 40 %",
     TRAT(0, 0) IMPORTADO "INSERT INTO cadnfei (auto, autocadnfe, codpro, precuno, vlripi, quantida, cfopitem)"
                          " VALUES (1, 1, 'P1', 40, 0, 1, 10);",
     "P1:1:100:0", 2, 0, 0, 3, 1, {"num12=12 num25=12"}},
    {"conteúdo importado pela compra mais recente que soma",
     TRAT(0, 0) IMPORTADO "INSERT INTO cadnfe (auto, dtnfe, idempresa) VALUES (2, '2024-02-10', 1), (3, '2024-03-10', 1);"
     "INSERT INTO cadnfei (auto, autocadnfe, codpro, precuno, quantida, cfopitem) VALUES"
     " (1, 1, 'P1', 90, 1, 10), (2, 2, 'P1', 30, 1, 10), (3, 3, 'P1', 80, 1, 11);",
     "P1:1:100:0", 2, 0, 0, 3, 1, {"num12=12 num25=12"}},
    {"conteúdo importado pelo custo sem compra", TRAT(0, 0) IMPORTADO "UPDATE cadpro SET precus = 50;", "P1:1:100:0", 2,
     0, 0, 3, 1, {"num12=4 num25=4"}},
    {"conteúdo importado com o desconto no preço",
     TRAT(0, 0) IMPORTADO "UPDATE cadpro SET precus = 39;", "P1:1:100:5", 2, 0, 0, 3, 1, {"num12=3.80 num25=4"}},
    {"conteúdo importado da estrutura",
     TRAT(0, 0) "UPDATE cadpar SET altorigemprod = 1;"
     "INSERT INTO cadpro (codigo, sittribut, precus) VALUES ('C1', '1', 10), ('C2', '0', 99);"
     "INSERT INTO cadnfe (auto, dtnfe, idempresa) VALUES (1, '2024-01-10', 1);"
     "INSERT INTO cadnfei (auto, autocadnfe, codpro, precuno, quantida, cfopitem) VALUES (1, 1, 'C1', 7, 1, 10);"
     "INSERT INTO cadficha (nrorc, codpro) VALUES (100, 'P1'), (101, 'X');"
     "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, hierarquia, quantfinal) VALUES"
     " (1, 5, 100, 0, '1', 2), (2, 5, 101, 1, '1.1', 4);"
     "INSERT INTO caditemorc (nrorc, tipo, par1, par3) VALUES (101, 'AG', 'C1', 3), (101, 'AG', 'C2', 1), (100, 'MP', 'C1', 9);",
     "P1:1:100:0", 2, 0, 0, 3, 1, {"num12=4 num25=4"}},
    {"estrutura sem agregado importado mantém a origem",
     TRAT(0, 0) "UPDATE cadpar SET altorigemprod = 1; UPDATE cadpro SET sittribut = '2';"
     "INSERT INTO cadpro (codigo, sittribut, precus) VALUES ('C2', '0', 99);"
     "INSERT INTO cadficha (nrorc, codpro) VALUES (100, 'P1');"
     "INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, hierarquia, quantfinal) VALUES (1, 5, 100, 0, '1', 1);"
     "INSERT INTO caditemorc (nrorc, tipo, par1, par3) VALUES (100, 'AG', 'C2', 1);",
     "P1:1:100:0", 2, 0, 0, 3, 1, {"num12=4 num25=4"}},
    // nothing to compute
    {"sem linhas", "", "", 1, 100, 0, 1, 1, {}},
    {"natureza -1 só limpa", TRAT(0, 0), "P1:10:100:0", -1, 100, 0, 1, 1, {""}},
};
// clang-format on

class ImpostosPedidoTeste : public pedidos::SuitePedidos {
protected:
    void SetUp() override
    {
        SuitePedidos::SetUp();
        // ErroDesfazOCalculo and ChavesDiferentesAoMesmoTempo build straight on this load. The two
        // tests that loop over cases run kBase again for each case, because one case's updates
        // would otherwise leak into the next.
        Sql(QString::fromUtf8(kBase));
    }

    // Stages "product:Q:P:D[:item] ..." under the key; the result columns start dirty.
    void Prepara(const QString& chave, const QString& linhas)
    {
        // Advances only for lines without an explicit item, so a plain list is numbered 1, 2, 3 in
        // staging order. The explicit items 3, 1, 2 are what make the calculation order differ
        // from the staging order.
        int item = 0;
        // Skipping empty parts makes an empty text stage no row, which the case "sem linhas"
        // depends on. Each line needs at least its four first parts, since they are read below by
        // fixed index.
        for (const QString& l : linhas.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList c = l.split(QLatin1Char(':'));
            QSqlQuery q(db->VariavelADODBConnection());
            // The nines are the dirty start: a column the calculation forgets to write shows up as
            // 9.00 instead of passing for a zero. The literals in par2 and par3 must be the same
            // ones Calcula passes, or the function would be asked for rows other than these.
            q.prepare(
                "INSERT INTO cadtemp (par1, par2, par3, texto01, num01, num02, num03, num18, num09, num10, num11,"
                " num12, num13, num14, num15, num24, num25, num31) VALUES (?, 'FRMPEDPROD', 'ITEM', ?, ?, ?, ?, ?,"
                " 9, 9, 9, 9, 9, 9, 9, 9, 9, 9)");
            q.addBindValue(chave);
            q.addBindValue(c.at(0));
            q.addBindValue(c.at(1).toDouble());
            q.addBindValue(c.at(2).toDouble());
            q.addBindValue(c.at(3).toDouble());
            q.addBindValue(c.size() > 4 ? c.at(4).toDouble() : double(++item));
            // A fatal assertion leaves only this method, and it is allowed here because the method
            // returns void. The test that called it goes on and then also fails in its
            // comparisons.
            ASSERT_TRUE(q.exec()) << qPrintable(q.lastError().text());
        }
    }

    // Takes the connection as a parameter so that a test can compute on a second one. A failed
    // call yields an invalid QVariant, whose toInt() is 0, the same number the function returns
    // after undoing its work. A test that must tell the two apart has to check isValid(), as
    // ErroDesfazOCalculo does inside a transaction.
    QVariant Calcula(DBFunc& d, const QString& chave, int natureza, double frete, double outras, int cliente,
                     QString* erro = nullptr)
    {
        QSqlQuery q(d.VariavelADODBConnection());
        // The binds are positional and the literals sit between them: key, nature and freight come
        // first, then a fixed 0, then other expenses and customer, then a fixed 1. Moving a
        // literal without moving the binds would shift the amounts into other arguments.
        q.prepare("SELECT calculaimpostos_ped_orc(?, 'FRMPEDPROD', 'ITEM', ?, ?, 0, ?, ?, 1)");
        q.addBindValue(chave);
        q.addBindValue(natureza);
        q.addBindValue(frete);
        q.addBindValue(outras);
        q.addBindValue(cliente);
        if (!q.exec() || !q.next()) {
            if (erro)
                *erro = q.lastError().databaseText();
            return {};
        }
        return q.value(0);
    }

    // The ten result columns of the key's rows in staging order, "column=value" for the non-zero ones.
    QStringList Resultado(const QString& chave)
    {
        // Reads through db even when another connection did the calculation, so those results must
        // be committed before this is called.
        QSqlQuery q(db->VariavelADODBConnection());
        q.prepare("SELECT num09, num10, num11, num12, num13, num14, num15, num24, num25, num31 FROM cadtemp"
                  " WHERE par1 = ? ORDER BY auto");
        q.addBindValue(chave);
        // A non-fatal check, because a fatal one cannot be used in a method that returns a value.
        EXPECT_TRUE(q.exec()) << qPrintable(q.lastError().text());
        QStringList r;
        while (q.next()) {
            QStringList v;
            // Zero columns are left out, and a NULL reads as 0 too, so the two look alike here.
            // Two decimals are printed, which makes the comparison one of cents: 1000 × 12 %
            // appears as "num12=120.00".
            for (int c = 0; c < 10; ++c)
                if (q.value(c).toDouble() != 0)
                    v << QStringLiteral("%1=%2").arg(QLatin1String(kColunas[c])).arg(q.value(c).toDouble(), 0, 'f', 2);
            r << v.join(QLatin1Char(' '));
        }
        return r;
    }

    // Brings the short notation of the table to the exact text Resultado prints: "num10=105
    // num24=10" becomes "num10=105.00 num24=10.00". It does not sort the columns, and an explicit
    // "num10=0" could never match, since Resultado leaves zeros out.
    static QStringList Normaliza(const std::vector<const char*>& esperado)
    {
        QStringList r;
        for (const char* e : esperado) {
            QStringList v;
            for (const QString& par : QString::fromUtf8(e).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const QStringList kv = par.split(QLatin1Char('='));
                v << QStringLiteral("%1=%2").arg(kv.at(0)).arg(kv.at(1).toDouble(), 0, 'f', 2);
            }
            // An empty expectation still adds an entry, so the list keeps one element for each
            // line and a line without taxes is compared as an empty string.
            r << v.join(QLatin1Char(' '));
        }
        return r;
    }
};

// Checks three things for each case: the returned code, the result columns and an empty tb_erro.
// The checks are non-fatal, so one failing case does not hide those after it.
TEST_F(ImpostosPedidoTeste, CasosDeCalculo)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nome);
        // Besides restoring the master rows, this empties cadtemp and tb_erro. That is why the key
        // U1 can be used again for each case and why the error count below starts from zero.
        Sql(QString::fromUtf8(kBase));
        if (*c.sql)
            Sql(QString::fromUtf8(c.sql));
        Prepara(QStringLiteral("U1"), QString::fromUtf8(c.linhas));
        // A call that fails in SQL comes back as 0 here, which cannot pass because the table
        // expects 1 or 2.
        EXPECT_EQ(Calcula(*db, QStringLiteral("U1"), c.natureza, c.frete, c.outras, c.cliente).toInt(), c.r);
        QStringList esperado = Normaliza(c.esperado);
        // a line's code is its product's unless the case names it
        const QStringList linhas = QString::fromUtf8(c.linhas).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Nature -1 is left out because it clears num09 as well. The index is also used on the
        // staged lines, so a case must not expect more lines than it stages.
        for (int i = 0; i < esperado.size(); ++i)
            if (c.natureza != -1 && !esperado[i].contains(QLatin1String("num09="))) {
                // The code is read from the database after the case's own SQL has run, so a
                // changed basered is seen. The coalesce covers a product that does not exist, such
                // as XX, which is computed under code 0.
                const int codigo =
                    Valor(QStringLiteral("SELECT coalesce((SELECT basered FROM cadpro WHERE codigo = '%1'), 0)")
                              .arg(linhas.at(i).section(QLatin1Char(':'), 0, 0)))
                        .toInt();
                // Code 0 adds nothing, since Resultado drops zeros. Any other code goes in front
                // because num09 is the first column: for code 10, "num12=120.00" becomes
                // "num09=10.00 num12=120.00". The trim removes the trailing space left when no tax
                // is expected.
                if (codigo != 0)
                    esperado[i] = QString(QStringLiteral("num09=%1.00 ").arg(codigo) + esperado[i]).trimmed();
            }
        EXPECT_EQ(Resultado(QStringLiteral("U1")), esperado);
        // The function can catch its own error, write it here and return normally, so an empty
        // table is checked apart from the result.
        EXPECT_EQ(Conta("tb_erro"), 0);
    }
}

// Shows why amounts go through two roundings. Taken to ten places first, 0.004999999999995 becomes
// 0.0050000000 and then 0.01; halves move away from zero, so −0.005 gives −0.01.
TEST_F(ImpostosPedidoTeste, ArredondamentoEmDezCasas)
{
    EXPECT_EQ(Valor("SELECT vk_arredonda_imposto(0.004999999999995)::text").toString(), "0.01");
    // The control: one direct rounding of the same number gives 0.00, which proves that the value
    // above really tells the two methods apart.
    EXPECT_EQ(Valor("SELECT round(0.004999999999995, 2)::text").toString(), "0.00");
    EXPECT_EQ(Valor("SELECT vk_arredonda_imposto(-0.005)::text").toString(), "-0.01");
    // 2.675 has no exact binary form and its nearest double lies just below the half, the kind of
    // residue the ten-place step removes before the cents are decided.
    EXPECT_EQ(Valor("SELECT vk_arredonda_imposto(2.675)::text").toString(), "2.68");
}

// Starts from the setup of the table's "DIFAL" case, where 1000 × (18 − 12) % gives 60, and
// applies one condition at a time. Each condition must be enough by itself to bring num31 to zero.
TEST_F(ImpostosPedidoTeste, CondicoesQueZeramODifal)
{
    // clang-format off
    const char* const condicoes[] = {
        "UPDATE cadnatope SET basered0 = 4",
        "UPDATE cadnatope SET basered0 = 17",
        "UPDATE cademp SET ignpartilhaicms = 1",
        "UPDATE cademp SET zerarpartilhaicms = 1",
        "UPDATE cadnatope SET natliscal = '5.102'",
        "UPDATE cadnatope SET natliscal = '6.552'",
        "UPDATE cadnatope SET natliscal = '6.922'",
        "UPDATE cadnatope SET natliscal = '6.929'",
        "UPDATE cadnatope SET natretorno = 1",
        "UPDATE cadnatope SET nfret = 1",
        "UPDATE cadcli SET tipocliforfat = 1",
        "UPDATE cadcli SET tipocliforfat = NULL",
        "UPDATE cadcli SET ignienfe = 0",
    };
    // clang-format on
    for (const char* cond : condicoes) {
        SCOPED_TRACE(cond);
        Sql(QString::fromUtf8(kBase));
        Sql(QStringLiteral(TRAT(0, 0)));
        // Has to follow TRAT, because the first two conditions replace the treatment 0 that it
        // sets.
        Sql(QString::fromUtf8(cond));
        Prepara(QStringLiteral("U1"), QStringLiteral("P1:10:100:0"));
        // The calculation still succeeds with 1: the missing DIFAL is a normal result, not an
        // error or a warning.
        EXPECT_EQ(Calcula(*db, QStringLiteral("U1"), 2, 0, 0, 2).toInt(), 1);
        // The column was staged as 9, so a zero here means that it was really written.
        EXPECT_EQ(Valor("SELECT num31 FROM cadtemp").toDouble(), 0);
    }
    // the SPC mark stands for IgnIENFe; an operation code of 2 counts as interstate
    for (const char* cond :
         {"UPDATE cadcli SET ignienfe = 0, codspc = 'difal'", "UPDATE cadnatope SET natliscal = '2.102'"}) {
        SCOPED_TRACE(cond);
        Sql(QString::fromUtf8(kBase));
        Sql(QStringLiteral(TRAT(0, 0)));
        Sql(QString::fromUtf8(cond));
        Prepara(QStringLiteral("U1"), QStringLiteral("P1:10:100:0"));
        EXPECT_EQ(Calcula(*db, QStringLiteral("U1"), 2, 0, 0, 2).toInt(), 1);
        // The same 60 as the plain DIFAL case, which shows that the change neither removed the tax
        // nor altered its amount.
        EXPECT_EQ(Valor("SELECT num31 FROM cadtemp").toDouble(), 60);
    }
}

// The gross-up divides by one minus the internal rate. At 18 % the base is (1400 − 120) / 0.82 =
// 1560.98 and the ST 160.98; at 100 % the divisor is zero. The test then compares how the same
// failure ends when the call runs on its own and when the client has a transaction open.
TEST_F(ImpostosPedidoTeste, ErroDesfazOCalculo)
{
    // an internal rate of 100 % leaves the gross-up without a divisor
    Sql(TRAT(1, 140) MVA140 "UPDATE cadnatope SET novocalcdifalst = 1; UPDATE cadest SET icmsinterno = 100;");
    Prepara(QStringLiteral("U1"), QStringLiteral("P1:10:100:0"));
    // These are the staged nines. Comparing with them later separates a real undo from a result
    // that was merely zeroed, because the function clears columns as part of its work.
    const QStringList antes = Linhas("SELECT num09, num10, num12, num31 FROM cadtemp ORDER BY auto");

    // own transaction: undone, TB_ERRO, 0
    EXPECT_EQ(Calcula(*db, QStringLiteral("U1"), 2, 0, 0, 3).toInt(), 0);
    // The call returned a value, so its statement did not fail for the client; the rows are back
    // as staged while the record in tb_erro below survives.
    EXPECT_EQ(Linhas("SELECT num09, num10, num12, num31 FROM cadtemp ORDER BY auto"), antes);
    EXPECT_EQ(Linhas("SELECT errornumber, errorseverity, errorstate, lower(errorprocedure), errormessage FROM tb_erro"),
              QStringList{"22012|16|1|calculaimpostos_ped_orc|division by zero"});

    // inside the client's transaction the error goes back to it
    db->BenginTrans();
    QString erro;
    // isValid() is what matters here: toInt() would give 0 in both endings and could not show that
    // the call itself failed.
    EXPECT_FALSE(Calcula(*db, QStringLiteral("U1"), 2, 0, 0, 3, &erro).isValid());
    EXPECT_TRUE(erro.contains(QLatin1String("division by zero Err. Num.: 22012 Err. Linha.: "))) << qPrintable(erro);
    // Must come before the next query, because PostgreSQL refuses further commands in a
    // transaction that has failed until it is rolled back.
    db->RollBackTrans();
    // Still the single record of the first call. The second failure leaves none, as its message
    // went to the client instead.
    EXPECT_EQ(Conta("tb_erro"), 1);
    EXPECT_EQ(Linhas("SELECT num09, num10, num12, num31 FROM cadtemp ORDER BY auto"), antes);
}

// The two keys use different natures, customers and quantities, so any mixing of rows or of state
// shows in the amounts: A gives 1000 × 18 % = 180, B gives 100 × 12 % = 12 with a DIFAL of 100 × 6
// % = 6.
TEST_F(ImpostosPedidoTeste, ChavesDiferentesAoMesmoTempo)
{
    Sql(TRAT(0, 0));
    // Both keys are staged before the transaction opens, otherwise the second connection could not
    // see the rows of B.
    Prepara(QStringLiteral("A"), QStringLiteral("P1:10:100:0"));
    Prepara(QStringLiteral("B"), QStringLiteral("P1:1:100:0"));
    auto outro = AbreOutro();
    // A's calculation is still open in its transaction while B computes its own rows
    db->BenginTrans();
    EXPECT_EQ(Calcula(*db, QStringLiteral("A"), 1, 0, 0, 1).toInt(), 1);
    // Everything runs in one thread. If this call had to wait for a lock held by the calculation
    // of A, the commit below would never be reached and the test would hang rather than fail.
    EXPECT_EQ(Calcula(*outro, QStringLiteral("B"), 2, 0, 0, 2).toInt(), 1);
    db->CommitTrans();
    EXPECT_EQ(Resultado(QStringLiteral("A")), QStringList{"num12=180.00 num25=18.00"});
    EXPECT_EQ(Resultado(QStringLiteral("B")), QStringList{"num12=12.00 num25=12.00 num31=6.00"});
}

// ST passed on by a resale: purchases of product R at company 1, newest first.
class RepasseSTTeste : public pedidos::SuitePedidos {
protected:
    // The base supplies natures 10, which sums into sales figures through somafat, and 11, which
    // does not; the purchases below are built from those two.
    void SetUp() override
    {
        SuitePedidos::SetUp();
        Sql(QString::fromUtf8(kBase));
        // Purchases 1 and 2 show that a summing nature on either the header or the line is enough.
        // Purchases 3 and 4 must not count, and their 999 and 99 would visibly distort any average
        // they entered. The dates matter because stock is matched from the newest entry backwards.
        // The upsert sets the balance whether or not the row of product and company already
        // exists.
        Sql("INSERT INTO cademp (codigo) VALUES (2); INSERT INTO cadpro (codigo) VALUES ('R'), ('I'), ('Z');"
            "INSERT INTO cadproemp (codigo, idempresa, saldo) VALUES ('R', 1, 15) ON CONFLICT (codigo, idempresa) DO "
            "UPDATE SET saldo = EXCLUDED.saldo;"
            "INSERT INTO cadnfe (auto, idempresa, natopera, dtentr) VALUES"
            " (1, 1, 10, '2024-01-01'), (2, 1, 11, '2024-02-01'), (3, 1, 11, '2024-03-01'), (4, 2, 10, '2024-04-01');"
            "INSERT INTO cadnfei (auto, autocadnfe, codpro, quantida, basest, vlrst, vlricms, basestret, vlrstret, "
            "cfopitem)"
            " VALUES (1, 1, 'R', 10, 100, 20, 10, 50, 5, 11)," // header nature sums
            "        (2, 2, 'R', 10, 300, 40, 30, 0, 0, 10),"  // line nature sums
            "        (3, 3, 'R', 10, 999, 99, 99, 0, 0, 11),"  // neither sums
            "        (4, 4, 'R', 10, 999, 99, 99, 0, 0, 10)"); // another company
    }
    // Returns the three totals for the quantity asked, not unit values, as "base|ST|ICMS". The
    // cast to numeric is needed because PostgreSQL has no round with a number of places for double
    // precision. Rows are joined with a semicolon, so a second row would show up and break the
    // comparison.
    QString Repasse(double qtd, const QString& produto = QStringLiteral("R"))
    {
        return Linhas(
                   QStringLiteral("SELECT round(basest_final::numeric, 4)::text, round(vlrst_final::numeric, 4)::text,"
                                  " round(vlricms_final::numeric, 4)::text FROM retorna_repasse_st('%1', 1, %2)")
                       .arg(produto)
                       .arg(qtd))
            .join(QLatin1Char(';'));
    }
};

// One set of purchases is read under changing balances and one parameter. Each step alters the
// state left by the step before, so the order of the statements matters.
TEST_F(RepasseSTTeste, CasosDoEstoque)
{
    // 15 in stock: the 10 of February and 5 of January; per unit (300 + 50) / 15, (40 + 10) / 15, (30 + 5) / 15
    EXPECT_EQ(Repasse(3), "70.0000|10.0000|7.0000");
    // the withheld ST counts when the parameter says so
    Sql("UPDATE cadpar SET destacarrepassestretido = 1");
    // January adds half of its withheld amounts, 25 of base and 2.50 of ST, because 5 of its 10
    // units are in stock: 375 / 15 × 3 = 75 and 52.50 / 15 × 3 = 10.50. The ICMS does not change.
    EXPECT_EQ(Repasse(3), "75.0000|10.5000|7.0000");
    Sql("UPDATE cadpar SET destacarrepassestretido = 0");
    // a balance above every purchase averages over all of them
    Sql("UPDATE cadproemp SET saldo = 40");
    // The divisor is the balance of 40, not the 20 units bought: (300 + 100) / 40 × 4 = 40, 60 /
    // 40 × 4 = 6 and 40 / 40 × 4 = 4.
    EXPECT_EQ(Repasse(4), "40.0000|6.0000|4.0000");
    // stock exactly the newest purchase
    Sql("UPDATE cadproemp SET saldo = 10");
    // February alone covers the 10 units, so nothing of January enters: 300 / 10, 40 / 10 and 30 /
    // 10.
    EXPECT_EQ(Repasse(1), "30.0000|4.0000|3.0000");
    Sql("UPDATE cadproemp SET saldo = 0");
    // An empty stock gives zeros and no division error, whereas a product without a balance row,
    // in the next check, gives one row of nulls. Callers have to handle both.
    EXPECT_EQ(Repasse(5), "0.0000|0.0000|0.0000");
    EXPECT_EQ(Repasse(5, QStringLiteral("SEMEMP")), "null|null|null");
}

// Two purchases equal in date, quantity and amounts must both count. Treating them as duplicates
// would halve the result, which should be (10 + 10) / 4 × 4 = 20 of base, 4 of ST and 2 of ICMS.
TEST_F(RepasseSTTeste, ComprasIguaisContamAsDuasEQuantidadeZeroVaiAoChamador)
{
    Sql("INSERT INTO cadnfe (auto, idempresa, natopera, dtentr) VALUES (5, 1, 10, '2024-05-01'), (6, 1, 10, "
        "'2024-05-01');"
        "INSERT INTO cadnfei (auto, autocadnfe, codpro, quantida, basest, vlrst, vlricms) VALUES"
        " (5, 5, 'I', 2, 10, 2, 1), (6, 6, 'I', 2, 10, 2, 1);"
        "INSERT INTO cadproemp (codigo, idempresa, saldo) VALUES ('I', 1, 4), ('Z', 1, 5) ON CONFLICT (codigo, "
        "idempresa) DO UPDATE SET saldo = EXCLUDED.saldo;"
        "INSERT INTO cadnfei (auto, autocadnfe, codpro, quantida, basest) VALUES (7, 5, 'Z', 0, 10)");
    EXPECT_EQ(Repasse(4, QStringLiteral("I")), "20.0000|4.0000|2.0000");
    QSqlQuery q(db->VariavelADODBConnection());
    // Product Z has a balance of 5 but its one purchase has quantity 0, so the value per unit
    // divides by zero. Unlike calculaimpostos_ped_orc on its own, this function lets the error
    // reach the caller. The query is run directly because Repasse returns only text and the error
    // code is needed.
    EXPECT_FALSE(q.exec("SELECT * FROM retorna_repasse_st('Z', 1, 1)"));
    EXPECT_EQ(q.lastError().nativeErrorCode(), "22012");
}

} // namespace
