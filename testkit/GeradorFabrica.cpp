#include "testkit/GeradorFabrica.h"

#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <span>

namespace {

// Every statement reads its sizes and dates from named marks ({NCLI}, {INICIO}, …) that hold the
// generator's own numbers; nothing typed by anyone becomes SQL text here.
//
// pg_temp.vk_h(k, s): a well-spread number 0..2^31-1 for row k of stream s under the seed.
// pg_temp.vk_dia(k, n): the working day of row k of n rows spread evenly from {INICIO} to {HOJE}
// (a Saturday goes back to Friday, a Sunday on to Monday).
// pg_temp.vk_mat(k, s): a raw material for row k, the low numbers far more used than the high
// ones, as a shop buys and cuts a few plates and bars most of the time.
// clang-format off
const char* const kPreparo[] = {
    "CREATE OR REPLACE FUNCTION pg_temp.vk_h(k bigint, s integer) RETURNS bigint LANGUAGE sql IMMUTABLE"
    " AS 'SELECT (hashint8(k * 7919 + s * 1000003 + {SEMENTE}) & 2147483647)::bigint'",
    "CREATE OR REPLACE FUNCTION pg_temp.vk_dia(k bigint, n bigint) RETURNS timestamp LANGUAGE sql IMMUTABLE"
    " AS 'SELECT (d + CASE extract(isodow FROM d) WHEN 6 THEN -1 WHEN 7 THEN 1 ELSE 0 END)::timestamp"
    " FROM (SELECT date ''{INICIO}'' + ((k - 1) * {DIAS} / greatest(n, 1))::integer AS d) x'",
    "CREATE OR REPLACE FUNCTION pg_temp.vk_mat(k bigint, s integer) RETURNS text LANGUAGE sql IMMUTABLE"
    " AS 'SELECT ''MP'' || lpad((1 + floor({NMAT} * power(pg_temp.vk_h(k, s) / 2147483648.0, 3)))::integer::text, 6, ''0'')'",
};

const char* const kCadastros[] = {
    "INSERT INTO cademp (codigo, empfan) OVERRIDING SYSTEM VALUE VALUES (1, 'Matriz') ON CONFLICT DO NOTHING",
    "INSERT INTO cadlocest (idlocal, descricao, idempresa, saidalocest, entradalocest)"
    " VALUES (1, 'Almoxarifado', 1, 1, 1) ON CONFLICT DO NOTHING",
    "INSERT INTO cadpra (codprazo, desprazo) VALUES (1, '28 dias') ON CONFLICT DO NOTHING",
    "INSERT INTO cadven (codigo, descricao, tipo) SELECT v, 'Vendedor ' || v, 'V' FROM generate_series(1, 5) v"
    " ON CONFLICT DO NOTHING",
    "INSERT INTO cadfuntez (codigo, descricao) SELECT f, 'Funcionário ' || f FROM generate_series(1, 50) f"
    " ON CONFLICT DO NOTHING",
    "INSERT INTO cadunidade (unidade, inteiro) VALUES ('PC', 1), ('KG', 0) ON CONFLICT DO NOTHING",
    // the group tree: 8 families, 6 lines each, 5 kinds in each line (the products hang from these)
    "INSERT INTO cadgruh (id_gru, pai, descricao, mostradescricao) OVERRIDING SYSTEM VALUE"
    " SELECT 100 + f, 0, 'Família ' || f, 1 FROM generate_series(1, 8) f",
    "INSERT INTO cadgruh (id_gru, pai, descricao, mostradescricao) OVERRIDING SYSTEM VALUE"
    " SELECT 200 + l, 100 + 1 + (l - 1) / 6, 'Linha ' || l, 1 FROM generate_series(1, 48) l",
    "INSERT INTO cadgruh (id_gru, pai, descricao, mostradescricao) OVERRIDING SYSTEM VALUE"
    " SELECT 1000 + t, 200 + 1 + (t - 1) / 5, 'Tipo ' || t, 1 FROM generate_series(1, 240) t",
    "SELECT setval(pg_get_serial_sequence('cadgruh', 'id_gru'), (SELECT max(id_gru) FROM cadgruh))",
    "INSERT INTO cadcli (codicli, nomecli, fantasia, cidacli, estacli, dtcadastro, iscliente, vendedor, idempresa)"
    " SELECT k, 'Cliente ' || k || ' Indústria Ltda', 'Cliente ' || k,"
    "        (ARRAY['Caxias do Sul', 'Joinville', 'Campinas', 'Curitiba', 'Betim', 'Sorocaba'])[1 + pg_temp.vk_h(k, 1) % 6],"
    "        (ARRAY['RS', 'SC', 'SP', 'PR', 'MG', 'SP'])[1 + pg_temp.vk_h(k, 1) % 6],"
    "        pg_temp.vk_dia(k, {NCLI}), 1, 1 + pg_temp.vk_h(k, 2) % 5, 1"
    " FROM generate_series(1, {NCLI}) k"
    // the installation's own first customer becomes the shop's first
    " ON CONFLICT (codicli) DO UPDATE SET nomecli = excluded.nomecli, fantasia = excluded.fantasia,"
    " cidacli = excluded.cidacli, estacli = excluded.estacli, dtcadastro = excluded.dtcadastro, iscliente = 1,"
    " vendedor = excluded.vendedor, idempresa = 1",
    // raw materials: three plates for two bars and bought parts
    "INSERT INTO cadpro (codigo, descricao, tipoproduto, formato, unidade, coeficiente, largura, comprimento, grupoh,"
    "                    dtcad, inativo, precus)"
    " SELECT 'MP' || lpad(k::text, 6, '0'),"
    "        CASE WHEN k % 5 < 3 THEN 'Chapa aço ' || (1 + k % 25) || ' mm nº ' || k ELSE 'Componente comprado ' || k END,"
    "        CASE WHEN k % 5 < 3 THEN 1 ELSE 2 END, CASE WHEN k % 5 < 3 THEN 0 END,"
    "        CASE WHEN k % 5 < 3 THEN 'KG' ELSE 'PC' END, CASE WHEN k % 5 < 3 THEN 7.85 END,"
    "        CASE WHEN k % 5 < 3 THEN 1200 END, CASE WHEN k % 5 < 3 THEN 3000 END,"
    "        1000 + 1 + pg_temp.vk_h(k, 3) % 40, pg_temp.vk_dia(k, {NMAT}), 0, 1 + pg_temp.vk_h(k, 4) % 90"
    " FROM generate_series(1, {NMAT}) k",
    // finished products, each a drawing of one customer
    "INSERT INTO cadpro (codigo, descricao, ref, cliente, tipoproduto, unidade, grupoh, dtcad, inativo, precus)"
    " SELECT 'PA' || lpad(k::text, 7, '0'), 'Peça usinada ' || k, 'DES-' || k,"
    "        1 + pg_temp.vk_h(k, 5) % greatest(1, (k * {NCLI}) / {NACAB}), 3, 'PC',"
    "        1000 + 41 + pg_temp.vk_h(k, 6) % 200, pg_temp.vk_dia(k, {NACAB}), (pg_temp.vk_h(k, 7) % 50 = 0)::integer,"
    "        10 + pg_temp.vk_h(k, 8) % 900"
    " FROM generate_series(1, {NACAB}) k",
    // workstations: inspection, expedition, outside services, then 57 machines in two shifts
    "INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (901, 'Produção', 0), (902, 'Inspeção', 1),"
    " (903, 'Expedição', 2), (904, 'Terceiros', 3) ON CONFLICT DO NOTHING",
    "INSERT INTO cadturnolinha (linha, inicio, fim) VALUES (1, timestamp '1899-12-30 07:00', timestamp '1899-12-30 11:30'),"
    " (1, timestamp '1899-12-30 12:30', timestamp '1899-12-30 17:00'), (2, timestamp '1899-12-30 17:00',"
    " timestamp '1899-12-30 21:00'), (2, timestamp '1899-12-30 21:30', timestamp '1899-12-30 01:30')",
    "INSERT INTO cadposto (codigo, descricao, tipo, horas, turno, empresa, cargamaquina, custo)"
    " SELECT 'PT' || lpad(p::text, 2, '0'),"
    "        CASE p WHEN 1 THEN 'Inspeção' WHEN 2 THEN 'Expedição' WHEN 3 THEN 'Terceiros'"
    "               ELSE (ARRAY['Corte laser', 'Dobra', 'Torno CNC', 'Centro usinagem', 'Solda', 'Pintura'])[1 + p % 6] || ' ' || p END,"
    "        CASE p WHEN 1 THEN 902 WHEN 2 THEN 903 WHEN 3 THEN 904 ELSE 901 END,"
    "        CASE WHEN p % 3 = 0 THEN 16 ELSE 8 END, CASE WHEN p % 3 = 0 THEN 2 ELSE 1 END, 1, 0, 60 + p"
    " FROM generate_series(1, 60) p",
    // the calendar of every workstation, every day of the years and the next four months:
    // weekends and the national holidays off
    "INSERT INTO cadcale (posto, data, tempo)"
    " SELECT p.codigo, d, CASE WHEN extract(isodow FROM d) >= 6 OR to_char(d, 'MM-DD') IN ('01-01', '04-21', '05-01',"
    "        '09-07', '10-12', '11-02', '11-15', '12-25') THEN 0 ELSE p.horas END"
    " FROM cadposto p, generate_series(timestamp '{INICIO}', timestamp '{HOJE}' + interval '120 days', interval '1 day') d"
    " WHERE p.codigo LIKE 'PT__'",
};

// Sheets, quotes and internal orders.
const char* const kComercial[] = {
    "INSERT INTO cadficha (nrorc, data, cliente, desenho, denominacao, codpro, quant, valorneg, margem, aprovado,"
    "                      empresa, vendedor, tipo, codprazo, criadopor, grupoh)"
    " SELECT k, pg_temp.vk_dia(k, {NFICHA}), p.cliente, p.ref, p.descricao, p.codigo, 1 + pg_temp.vk_h(k, 10) % 50,"
    "        50 + pg_temp.vk_h(k, 11) % 2000, 30, (pg_temp.vk_h(k, 12) % 10 < 8)::integer, 1,"
    "        1 + pg_temp.vk_h(k, 13) % 5, 0, 1, 'BENCH', p.grupoh"
    " FROM generate_series(1, {NFICHA}) k JOIN cadpro p ON p.codigo = 'PA' || lpad(k::text, 7, '0')",
    // 20 lines a sheet: five operations, two plates, thirteen bought parts
    "INSERT INTO caditemorc (nrorc, tipo, par1, par2, par3, par4, par5, par8, par10)"
    " SELECT f, CASE WHEN j <= 5 THEN 'PT' WHEN j <= 7 THEN 'MP' ELSE 'AG' END,"
    "        CASE WHEN j <= 5 THEN 'PT' || lpad((4 + pg_temp.vk_h(f * 20 + j, 14) % 57)::text, 2, '0')"
    "             ELSE pg_temp.vk_mat(f * 20 + j, 15) END,"
    "        CASE WHEN j BETWEEN 6 AND 7 THEN 0 END, CASE WHEN j <= 5 THEN NULL WHEN j <= 7 THEN 3 + j ELSE 1 + j % 4 END,"
    "        CASE WHEN j BETWEEN 6 AND 7 THEN 100 + pg_temp.vk_h(f * 20 + j, 16) % 900 END,"
    "        CASE WHEN j BETWEEN 6 AND 7 THEN 100 + pg_temp.vk_h(f * 20 + j, 17) % 1500 END,"
    "        CASE WHEN j <= 5 THEN 5 + pg_temp.vk_h(f * 20 + j, 18) % 120 WHEN j <= 7 THEN 1 ELSE 0.5 END,"
    "        CASE WHEN j <= 5 THEN j END"
    " FROM generate_series(1, {NFICHA}) f, generate_series(1, 20) j ORDER BY f, j",
    "INSERT INTO cadorctez (auto, orcamento, revisao, atual, dataemissao, criadoem, criadopor, vendedor, responsavel,"
    "                       situacao, cliente, empresa, codpra, validade, descricao, dataconclusao)"
    " OVERRIDING SYSTEM VALUE"
    " SELECT k, k, 0, 1, pg_temp.vk_dia(k, {NORC}), pg_temp.vk_dia(k, {NORC}), 'BENCH', 1 + pg_temp.vk_h(k, 20) % 5,"
    "        1 + pg_temp.vk_h(k, 21) % 50,"
    "        CASE WHEN pg_temp.vk_dia(k, {NORC}) < timestamp '{HOJE}' - interval '45 days'"
    "             THEN (ARRAY[2, 2, 2, 3, 3, 3, 3, 5, 2, 3])[1 + pg_temp.vk_h(k, 22) % 10]"
    "             ELSE (ARRAY[1, 1, 4, 4, 4])[1 + pg_temp.vk_h(k, 22) % 5] END,"
    "        1 + pg_temp.vk_h(k, 23) % {NCLI}, 1, 1, 30, 'Orçamento ' || k,"
    "        CASE WHEN pg_temp.vk_dia(k, {NORC}) < timestamp '{HOJE}' - interval '45 days'"
    "             THEN pg_temp.vk_dia(k, {NORC}) + interval '20 days' END"
    " FROM generate_series(1, {NORC}) k",
    "INSERT INTO cadorctezitem (autoorctez, item, codpro, desenho, descricao, custo, qtd, qtdemaberto, qtdaprovada,"
    "                           vlrvenda, pericms, perpiscofins, percomissao, permargemprog, pernegociacao)"
    " SELECT o.auto, i, p.codigo, p.ref, p.descricao, p.precus, q, CASE WHEN o.situacao IN (1, 4, 5) THEN q ELSE 0 END,"
    "        CASE WHEN o.situacao = 2 THEN q ELSE 0 END, round((p.precus * 1.4)::numeric, 2), 12, 9.25, 3, 20, 5"
    " FROM cadorctez o CROSS JOIN generate_series(1, 10) i"
    " CROSS JOIN LATERAL (SELECT 1 + pg_temp.vk_h(o.auto * 10 + i, 24) % 30 AS q) qq"
    " JOIN cadpro p ON p.codigo = 'PA' || lpad((1 + pg_temp.vk_h(o.auto * 10 + i, 25)"
    "      % greatest(1, (o.auto::bigint * {NACAB}) / {NORC}))::text, 7, '0')"
    " WHERE o.auto <= {NORC} ORDER BY o.auto, i",
    "SELECT setval(pg_get_serial_sequence('cadorctez', 'auto'), (SELECT max(auto) FROM cadorctez))",
    // internal orders: open when delivered less than four weeks ago or later
    "INSERT INTO cadped (nrped, codcli, dataemiss, praent, empresa, situacao, vendedor, numpedcli, obs)"
    " SELECT k, f.cliente, pg_temp.vk_dia(k, {NPED}), pg_temp.vk_dia(k, {NPED}) + interval '30 days', 1,"
    "        CASE WHEN pg_temp.vk_dia(k, {NPED}) < timestamp '{HOJE}' - interval '26 days' THEN 1 ELSE 0 END,"
    "        1 + pg_temp.vk_h(k, 30) % 5, 'PC-' || (10000 + k), NULL"
    " FROM generate_series(1, {NPED}) k"
    " JOIN cadficha f ON f.nrorc = 1 + pg_temp.vk_h(k * 6 + 1, 31) % greatest(1, (k::bigint * {NFICHA}) / {NPED})",
    // six lines an order: two made here (a sheet each, one service order each), four from stock
    "INSERT INTO cadpeditem (auto, nrped, item, desenho, descricao, codpro, quant, valor, dataentr, qtdos, qtdlib, qtdfat,"
    "                        situacao, nrserv, nrorc, id_proorc)"
    " OVERRIDING SYSTEM VALUE"
    " SELECT (p.nrped - 1) * 6 + i, p.nrped, i, CASE WHEN i <= 2 THEN f.desenho END, pr.descricao, pr.codigo,"
    "        1 + pg_temp.vk_h(p.nrped * 6 + i, 32) % 40, pr.precus * 1.4, p.praent,"
    "        CASE WHEN i <= 2 THEN 1 + pg_temp.vk_h(p.nrped * 6 + i, 32) % 40 ELSE 0 END, 0,"
    "        CASE WHEN p.situacao = 1 THEN 1 + pg_temp.vk_h(p.nrped * 6 + i, 32) % 40 ELSE 0 END,"
    "        p.situacao, CASE WHEN i <= 2 THEN (p.nrped - 1) * 2 + i END, CASE WHEN i <= 2 THEN f.nrorc::text END, NULL"
    " FROM cadped p CROSS JOIN generate_series(1, 6) i"
    " JOIN cadficha f ON f.nrorc = CASE WHEN i = 1 THEN 1 + pg_temp.vk_h(p.nrped * 6 + 1, 31)"
    "                                                    % greatest(1, (p.nrped::bigint * {NFICHA}) / {NPED})"
    "                                   ELSE 1 + pg_temp.vk_h(p.nrped * 6 + i, 33)"
    "                                        % greatest(1, (p.nrped::bigint * {NFICHA}) / {NPED}) END"
    " JOIN cadpro pr ON pr.codigo = f.codpro"
    " WHERE p.nrped <= {NPED} ORDER BY p.nrped, i",
    "SELECT setval(pg_get_serial_sequence('cadpeditem', 'auto'), (SELECT max(auto) FROM cadpeditem))",
};

// Service orders and the shop floor. Situations: 0 in programming, 1 in production, 2 cancelled,
// 3 concluded, 5 on hold.
const char* const kProducao[] = {
    "INSERT INTO cados (nrserv, data, dtentr, cliente, interno, situacao, empresa, autopeditem, ordem, responsavel,"
    "                   qtdentregue, dataconclusao, concluidaem, valororcado, valorprogramado, valorexecutado, imprimida)"
    " SELECT i.nrserv, p.dataemiss + interval '15 hours', p.praent, p.codcli, i.desenho,"
    "        CASE WHEN p.situacao = 0 THEN CASE WHEN p.dataemiss >= timestamp '{HOJE}' - interval '8 days' THEN 0"
    "                                           WHEN pg_temp.vk_h(i.nrserv, 40) % 20 = 0 THEN 5 ELSE 1 END"
    "             WHEN pg_temp.vk_h(i.nrserv, 40) % 50 = 0 THEN 2 ELSE 3 END,"
    "        1, i.auto, p.numpedcli, p.vendedor, CASE WHEN p.situacao = 1 THEN i.quant ELSE 0 END,"
    "        CASE WHEN p.situacao = 1 THEN p.praent - (pg_temp.vk_h(i.nrserv, 41) % 6) * interval '1 day' END,"
    "        CASE WHEN p.situacao = 1 THEN p.praent - (pg_temp.vk_h(i.nrserv, 41) % 6) * interval '1 day'"
    "             + interval '16 hours' END,"
    "        0, 0, 0, 1"
    " FROM cadpeditem i JOIN cadped p ON p.nrped = i.nrped WHERE i.nrserv IS NOT NULL ORDER BY i.nrserv",
    // ten positions an order in three levels: the product, three assemblies, two parts each
    "INSERT INTO cadpos (auto, nrserv, posicao, pai, quant, qtdunit, hierarquia, descricao, concluido, codpro, unidade,"
    "                    bruta, programado)"
    " OVERRIDING SYSTEM VALUE"
    " SELECT (o.nrserv - 1) * 10 + k + 1, o.nrserv, (o.nrserv - 1) * 10 + k + 1,"
    "        CASE WHEN k = 0 THEN 0 WHEN k <= 3 THEN (o.nrserv - 1) * 10 + 1 ELSE (o.nrserv - 1) * 10 + 2 + (k - 4) / 2 END,"
    "        i.quant * CASE WHEN k = 0 THEN 1 WHEN k <= 3 THEN 2 ELSE 4 END, CASE WHEN k = 0 THEN 1 ELSE 2 END,"
    "        CASE WHEN k = 0 THEN '01' WHEN k <= 3 THEN '01.0' || k ELSE '01.0' || (1 + (k - 4) / 2) || '.0' || (1 + (k - 4) % 2) END,"
    "        CASE WHEN k = 0 THEN i.descricao ELSE 'Componente ' || k END, (o.situacao = 3)::integer,"
    "        CASE WHEN k = 0 THEN i.codpro END, 'PC', i.desenho || '-' || k, (o.situacao <> 2)::integer"
    " FROM cados o JOIN cadpeditem i ON i.auto = o.autopeditem CROSS JOIN generate_series(0, 9) k"
    " WHERE o.nrserv <= {NOS} ORDER BY o.nrserv, k",
    "SELECT setval(pg_get_serial_sequence('cadpos', 'auto'), (SELECT max(auto) FROM cadpos))",
    // three operations a position, planned over the days after the order
    "INSERT INTO cadseq (auto, nrserv, posicao, sequencia, posto, tempo, tempopreparo, tempounitario, data, concluido,"
    "                    qtdapontada, qtdliberada, prioridade)"
    " OVERRIDING SYSTEM VALUE"
    " SELECT (p.auto - 1) * 3 + s, p.nrserv, p.auto, s * 10, 'PT' || lpad((4 + pg_temp.vk_h(p.auto * 3 + s, 42) % 57)::text, 2, '0'),"
    "        (4 + pg_temp.vk_h(p.auto * 3 + s, 43) % 237) * 0.25, 15, 0.5,"
    "        date_trunc('day', o.data) + ((p.auto - (o.nrserv - 1) * 10) / 4 + s) * interval '1 day' + interval '7 hours',"
    "        CASE WHEN o.situacao = 3 OR (o.situacao = 1 AND s = 1 AND pg_temp.vk_h(p.auto, 44) % 2 = 0) THEN 1 ELSE 0 END,"
    "        CASE WHEN o.situacao = 3 OR (o.situacao = 1 AND s = 1 AND pg_temp.vk_h(p.auto, 44) % 2 = 0) THEN p.quant ELSE 0 END,"
    "        CASE WHEN s = 1 THEN p.quant ELSE 0 END, 0"
    " FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv CROSS JOIN generate_series(1, 3) s"
    " WHERE p.auto <= {NOS} * 10 ORDER BY p.auto, s",
    "SELECT setval(pg_get_serial_sequence('cadseq', 'auto'), (SELECT max(auto) FROM cadseq))",
    // one material a position, cut or issued on the position's first operation
    "INSERT INTO cadositem (auto, autopos, codigo, tipoproduto, quant, quantbaixada, programa, valor)"
    " OVERRIDING SYSTEM VALUE"
    " SELECT p.auto, p.auto, m.codigo, m.tipoproduto::text, p.quant * 1.5, CASE WHEN p.concluido = 1 THEN p.quant * 1.5 ELSE 0 END,"
    "        (p.auto - 1) * 3 + 1, m.precus * p.quant * 1.5"
    " FROM cadpos p JOIN cadpro m ON m.codigo = pg_temp.vk_mat(p.auto, 45)"
    " WHERE p.auto <= {NOS} * 10 ORDER BY p.auto",
    "SELECT setval(pg_get_serial_sequence('cadositem', 'auto'), (SELECT max(auto) FROM cadositem))",
    // two executions a booked operation, a stop in one execution of ten
    "INSERT INTO cadexe (auto, programa, posto, funcionario, data, inicio, fim, executando, empresa, quant, custohora)"
    " OVERRIDING SYSTEM VALUE"
    " SELECT (s.auto - 1) * 2 + e, s.auto, s.posto, 1 + pg_temp.vk_h(s.auto * 2 + e, 46) % 50, date_trunc('day', s.data),"
    "        s.data + (e - 1) * interval '2 hours', s.data + (e - 1) * interval '2 hours' + s.tempo * interval '1 minute',"
    "        0, 1, least(32767, greatest(1, s.qtdapontada / 2)), 60"
    " FROM cadseq s CROSS JOIN generate_series(1, 2) e WHERE s.concluido = 1 AND s.auto <= {NOS} * 30"
    " ORDER BY s.auto, e",
    "SELECT setval(pg_get_serial_sequence('cadexe', 'auto'), (SELECT max(auto) FROM cadexe))",
    "INSERT INTO cadexeparada (autoaponparada, data, inicio, fim, tempo, funcionario, posto, turno, autoexeinicio, autoexefim)"
    " SELECT 1 + pg_temp.vk_h(x.auto, 47) % 8, x.data, x.inicio + interval '30 minutes',"
    "        x.inicio + interval '30 minutes' + (5 + pg_temp.vk_h(x.auto, 48) % 40) * interval '1 minute',"
    "        (5 + pg_temp.vk_h(x.auto, 48) % 40) / 60.0, x.funcionario, x.posto, 1, x.auto, x.auto"
    " FROM cadexe x WHERE x.auto % 10 = 0 ORDER BY x.auto",
};

// Stock moves in date order (the key follows the date), their running balances and the products'
// balances: each concluded order's product in and its materials out, and purchases of materials.
const char* const kEstoque[] = {
    "INSERT INTO cadmovest (produto, nrnf, data, entrada, quant, tipomov, autoped, codcli, idempresa, idlocal, unit,"
    "                       saldo, saldoemp, regdata, usuario, unidade, fator)"
    " SELECT produto, nrnf, data, entrada, quant, tipomov, autoped, codcli, 1, 1, unit, 0, 0, date_trunc('day', data),"
    "        'BENCH', unidade, 1"
    " FROM ("
    "   SELECT p.codpro AS produto, o.nrserv::text AS nrnf, o.concluidaem AS data, 1 AS entrada, p.quant, 'OS' AS tipomov,"
    "          o.autopeditem AS autoped, o.cliente AS codcli, 0::float8 AS unit, 'PC'::text AS unidade, 0 AS ordem"
    "   FROM cados o JOIN cadpos p ON p.nrserv = o.nrserv AND p.pai = 0 WHERE o.situacao = 3"
    "   UNION ALL"
    "   SELECT i.codigo, o.nrserv::text, o.concluidaem - interval '8 hours', 0, i.quant, 'OS', o.autopeditem, o.cliente,"
    "          0, NULL, 1"
    "   FROM cados o JOIN cadpos p ON p.nrserv = o.nrserv JOIN cadositem i ON i.autopos = p.auto WHERE o.situacao = 3"
    "   UNION ALL"
    "   SELECT pg_temp.vk_mat(k, 49), 'NF' || (50000 + k), pg_temp.vk_dia(k, {NCOMPRA}) + interval '9 hours', 1,"
    "          50 + pg_temp.vk_h(k, 50) % 950, 'NF', NULL, NULL, 5, NULL, 2"
    "   FROM generate_series(1, {NCOMPRA}) k"
    " ) m ORDER BY data, ordem, produto",
    "SELECT estoque_recalculasaldomovest('', NULL)",
    ("UPDATE cadpro p SET saldo = s.saldo FROM (SELECT produto, sum(CASE WHEN entrada <> 0 THEN quant ELSE -quant END)"
     " AS saldo FROM cadmovest GROUP BY produto) s WHERE s.produto = p.codigo"),
};

// The change log those writes leave: the record's creation with two of its fields, and a
// concluded order's change of situation.
const char* const kLog[] = {
    "INSERT INTO cadalt (codigo, usuario, tela, ref, data, hora, aplicativo, nomeusu)"
    " OVERRIDING SYSTEM VALUE"
    " SELECT {BASEALT} + row_number() OVER (ORDER BY quando, tela, ref), 1 + pg_temp.vk_h(length(ref) + quando::date - date '2000-01-01', 60) % 8,"
    "        tela, ref, date_trunc('day', quando), quando, 1, 'USUARIO' || (1 + pg_temp.vk_h(length(ref), 61) % 8)"
    " FROM (SELECT 'FrmCadCli' AS tela, codicli::text AS ref, dtcadastro + interval '10 hours' AS quando FROM cadcli"
    "       WHERE codicli <= {NCLI}"
    "       UNION ALL SELECT 'FrmCadPro', codigo, dtcad + interval '11 hours' FROM cadpro WHERE codigo LIKE 'MP%' OR codigo LIKE 'PA%'"
    "       UNION ALL SELECT 'FrmFichaII', nrorc::text, data + interval '14 hours' FROM cadficha WHERE nrorc <= {NFICHA}"
    "       UNION ALL SELECT 'FrmOrcTez', auto::text, dataemissao + interval '15 hours' FROM cadorctez WHERE auto <= {NORC}"
    "       UNION ALL SELECT 'FrmPedIntII', nrped::text, dataemiss + interval '16 hours' FROM cadped WHERE nrped <= {NPED}"
    "       UNION ALL SELECT 'FrmOS', nrserv::text, date_trunc('day', data) + interval '8 hours' FROM cados WHERE nrserv <= {NOS}"
    "       UNION ALL SELECT 'FrmOS', nrserv::text, concluidaem FROM cados WHERE situacao = 3 AND nrserv <= {NOS}) x",
    "INSERT INTO cadaltdad (codalt, campo, valant, valpos)"
    " SELECT a.codigo, c.campo, CASE WHEN a.tela = 'FrmOS' AND a.hora::time = time '16:00' THEN '1' END,"
    "        CASE WHEN a.tela = 'FrmOS' AND a.hora::time = time '16:00' THEN '3' ELSE a.ref END"
    " FROM cadalt a CROSS JOIN LATERAL (VALUES ('Codigo'), (CASE WHEN a.tela = 'FrmOS' THEN 'Situacao' ELSE 'Descricao' END))"
    "      c(campo)"
    " WHERE a.codigo > {BASEALT} ORDER BY a.codigo",
    "SELECT setval(pg_get_serial_sequence('cadalt', 'codigo'), (SELECT max(codigo) FROM cadalt))",
    // the counters go on from the generated numbers
    "INSERT INTO cadpartez (ultos) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM cadpartez)",
    "UPDATE cadpartez SET ultos = (SELECT max(nrserv) FROM cados), ultficha = (SELECT max(nrorc) FROM cadficha)",
    // as the server's autovacuum leaves tables after a load: statistics taken, pages marked visible
    "VACUUM ANALYZE cademp, cadlocest, cadpra, cadven, cadfuntez, cadunidade, cadgruh, cadcli, cadpro, cadproemp,"
    " cadproordemsoma, cadgrumaq, cadturnolinha, cadposto, cadcale, cadficha, caditemorc, cadorctez, cadorctezitem,"
    " cadped, cadpeditem, cados, cadpos, cadseq, cadositem, cadexe, cadexeparada, cadmovest, cadalt, cadaltdad,"
    " cadpartez",
};
// clang-format on

qint64 Tamanho(double porAno, const GeradorFabrica::Opcoes& o)
{
    return std::max<qint64>(1, std::llround(porAno * o.anos * o.fracao));
}

} // namespace

GeradorFabrica::Tamanhos GeradorFabrica::Calcula(const Opcoes& o)
{
    Tamanhos t{};
    t.clientes = Tamanho(2000, o);
    t.produtos = Tamanho(20000, o);
    t.materiais = std::max<qint64>(1, t.produtos / 5);
    t.fichas = Tamanho(5000, o);
    t.orcamentos = Tamanho(8000, o);
    t.pedidos = Tamanho(5000, o);
    t.ordens = t.pedidos * 2;
    return t;
}

QString GeradorFabrica::Assinatura(const Opcoes& o)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QStringLiteral("%1|%2|%3|%4").arg(o.semente).arg(o.anos).arg(o.fracao, 0, 'g', 17).arg(o.hoje.toString(Qt::ISODate)).toUtf8());
    for (const auto& lista : {std::span<const char* const>(kPreparo), std::span<const char* const>(kCadastros),
                              std::span<const char* const>(kComercial), std::span<const char* const>(kProducao),
                              std::span<const char* const>(kEstoque), std::span<const char* const>(kLog)})
        for (const char* texto : lista)
            h.addData(QByteArrayView(texto, qsizetype(std::strlen(texto)) + 1));
    return QString::fromLatin1(h.result().toHex().left(32));
}

GeradorFabrica::Resultado GeradorFabrica::Gera(DBFunc& db, const Opcoes& o)
{
    QElapsedTimer relogio;
    relogio.start();
    const Tamanhos t = Calcula(o);
    const QDate inicio = o.hoje.addYears(-o.anos);
    const qint64 baseAlt = db.ConsultaValor(QStringLiteral("SELECT coalesce(max(codigo), 0) FROM cadalt"))
                               .ValorOuLanca()
                               .toLongLong();
    const QHash<QString, QString> marcas{
        {QStringLiteral("SEMENTE"), QString::number(o.semente)},
        {QStringLiteral("INICIO"), inicio.toString(Qt::ISODate)},
        {QStringLiteral("HOJE"), o.hoje.toString(Qt::ISODate)},
        {QStringLiteral("DIAS"), QString::number(inicio.daysTo(o.hoje))},
        {QStringLiteral("NCLI"), QString::number(t.clientes)},
        {QStringLiteral("NMAT"), QString::number(t.materiais)},
        {QStringLiteral("NACAB"), QString::number(t.produtos - t.materiais)},
        {QStringLiteral("NFICHA"), QString::number(t.fichas)},
        {QStringLiteral("NORC"), QString::number(t.orcamentos)},
        {QStringLiteral("NPED"), QString::number(t.pedidos)},
        {QStringLiteral("NOS"), QString::number(t.ordens)},
        {QStringLiteral("NCOMPRA"), QString::number(Tamanho(90000, o))},
        {QStringLiteral("BASEALT"), QString::number(baseAlt)},
    };
    std::vector<std::pair<QString, double>> etapas;
    static const QRegularExpression marca(QStringLiteral("\\{([A-Z]+)\\}"));
    auto executa = [&](const char* const texto) {
        QString sql = QString::fromUtf8(texto);
        QString pronto;
        qsizetype desde = 0;
        for (auto it = marca.globalMatch(sql); it.hasNext();) {
            const auto m = it.next();
            pronto += sql.mid(desde, m.capturedStart() - desde);
            const auto v = marcas.constFind(m.captured(1));
            if (v == marcas.constEnd())
                throw ErroSistema(0, QStringLiteral("Marca desconhecida no gerador: ") + m.captured(0),
                                  QStringLiteral("GeradorFabrica"));
            pronto += *v;
            desde = m.capturedEnd();
        }
        pronto += sql.mid(desde);
        QElapsedTimer passo;
        passo.start();
        db.ExecutaInstrucao(pronto, {}, false).ValorOuLanca();
        etapas.emplace_back(pronto.simplified().left(70), passo.elapsed() / 1000.0);
    };
    for (const auto& lista : {std::span<const char* const>(kPreparo), std::span<const char* const>(kCadastros),
                              std::span<const char* const>(kComercial), std::span<const char* const>(kProducao),
                              std::span<const char* const>(kEstoque), std::span<const char* const>(kLog)})
        for (const char* texto : lista)
            executa(texto);

    Resultado r = Le(db, o);
    r.etapas = std::move(etapas);
    r.segundos = relogio.elapsed() / 1000.0;
    return r;
}

GeradorFabrica::Resultado GeradorFabrica::Le(DBFunc& db, const Opcoes& o)
{
    const Tamanhos t = Calcula(o);
    Resultado r;
    for (const char* tabela :
         {"cadcli", "cadgruh", "cadpro", "cadposto", "cadcale", "cadficha", "caditemorc", "cadorctez", "cadorctezitem",
          "cadped", "cadpeditem", "cados", "cadpos", "cadseq", "cadositem", "cadexe", "cadexeparada", "cadmovest",
          "cadalt", "cadaltdad"})
        r.linhas[QString::fromLatin1(tabela)] =
            db.ConsultaValor(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(tabela))
                .ValorOuLanca()
                .toLongLong();
    r.materialMaisMovido = db.ConsultaValor(QStringLiteral("SELECT produto FROM cadmovest GROUP BY produto"
                                                           " ORDER BY count(*) DESC, produto LIMIT 1"))
                               .ValorOuLanca()
                               .toString();
    r.maiorPedido = qint32(t.pedidos);
    r.ultimaOS = qint32(t.ordens);
    r.megabytes = db.ConsultaValor(QStringLiteral("SELECT pg_database_size(current_database()) / 1048576.0"))
                      .ValorOuLanca()
                      .toDouble();
    return r;
}
