// Copies and moves of positions, and the semi-finished and service products.
#include "ApoioTesteOS.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSCopia.h"
#include "testkit/Concorrente.h"

#include <QSqlQuery>
#include <functional>

namespace {

using testkit::Concorrente;
using testkit::EsperaTravar;

// A source order: top position A (4 pieces) with two steps, child B (2 per A, 8) with one step,
// its material line tied to that step and to the position, and two dimensions.
class CopiaOS : public SuiteModuloOS {
protected:
    void SetUp() override
    {
        SuiteModuloOS::SetUp();
        Produto("CH-1");
        PostoAtivo("CORTE", 4);
        PostoAtivo("DOBRA", 4);
        origem = f->Ordem({{"situacao", 0}});
        a = f->Posicao(origem, 0, 4, {{"qtdunit", 4}, {"descricao", "Conjunto"}, {"acabada", "7"}});
        b = f->Posicao(origem, a, 8, {{"qtdunit", 2}, {"descricao", "Chapa"}, {"concluido", 1}, {"rnc", 1}});
        f->Sql("UPDATE cadpos SET posicao = auto, hierarquia = CASE WHEN auto = ? THEN '1' ELSE '1.1' END"
               " WHERE nrserv = ?",
               {a, origem});
        a10 = f->Sequencia(a, 10, "DOBRA", {{"tempopreparo", 20}, {"tempounitario", 3}});
        a20 = f->Sequencia(a, 20, "CORTE",
                           {{"concluido", 1}, {"apont2", "X"}, {"qtdapontada", 4}, {"data", "2020-01-01"}});
        b10 = f->Sequencia(b, 10, "CORTE", {{"status", "EX"}, {"concluido", 1}});
        itemB = f->Insere("cadositem",
                          {{"autopos", b}, {"codigo", "CH-1"}, {"quant", 1.5}, {"programa", b10}, {"quantbaixada", 3}})
                    .toInt();
        f->Sql("UPDATE cadpos SET autoositem = ? WHERE auto = ?", {itemB, b});
        f->Insere("cadposdim", {{"autopos", b}, {"item", 2}, {"especificacao", "Furo 10"}});
        f->Insere("cadposdim", {{"autopos", b}, {"item", 1}, {"especificacao", "Largura 200"}});
        ctx->ctx.NomeUsuario = "PLANEJADOR";
    }
    int origem = 0, a = 0, b = 0, a10 = 0, a20 = 0, b10 = 0, itemB = 0;
};

TEST_F(CopiaOS, OrdemInteiraComQuantidadeNova)
{
    const int destino = f->Ordem({{"situacao", 0}});
    qint32 quant = 10;
    ASSERT_TRUE(ModuloOS::CopiaPosicoesOS(ctx->ctx, origem, destino, quant, false));

    // the top copy takes 10, the child 10 x 8 / 4; reset columns; paths rebuilt
    EXPECT_EQ(Linhas("SELECT hierarquia, quant, qtdunit, concluido, rnc, criadopor, coalesce(acabada, '-'),"
                     " posicao = auto, descricao FROM cadpos WHERE nrserv = ? ORDER BY hierarquia",
                     {destino}),
              "1/10/10/0/0/PLANEJADOR/7/true/Conjunto 1.1/20/2/0/0/PLANEJADOR/-/true/Chapa");
    const int ca = Valor("SELECT auto FROM cadpos WHERE nrserv = ? AND hierarquia = '1'", {destino}).toInt();
    const int cb = Valor("SELECT auto FROM cadpos WHERE nrserv = ? AND hierarquia = '1.1'", {destino}).toInt();
    EXPECT_EQ(Valor("SELECT pai FROM cadpos WHERE auto = ?", {cb}).toInt(), ca);

    // every copied step starts unbooked, planned for today, with the time of its new quantity
    EXPECT_EQ(Linhas("SELECT p.hierarquia, s.sequencia, s.concluido, s.qtdapontada, coalesce(s.apont2, '-'),"
                     " to_char(s.data, 'YYYY-MM-DD'), s.nrserv = p.nrserv, s.autoagru IS NULL, s.tempo"
                     " FROM cadseq s JOIN cadpos p ON p.auto = s.posicao WHERE p.nrserv = ?"
                     " ORDER BY p.hierarquia, s.sequencia",
                     {destino}),
              "1/10/0/0//2024-03-05/true/true/5 1/20/0/0//2024-03-05/true/true/- "
              "1.1/10/0/0//2024-03-05/true/true/-");
    // each status is what the status rule gives the copied step
    const QString copias = Linhas("SELECT s.auto FROM cadseq s JOIN cadpos p ON p.auto = s.posicao"
                                  " WHERE p.nrserv = ? ORDER BY p.hierarquia, s.sequencia",
                                  {destino});
    for (const QString& s : copias.split(' '))
        EXPECT_EQ(Valor("SELECT status FROM cadseq WHERE auto = ?", {s.toInt()}).toString(),
                  ModuloOS::RetornaStatusSequencia(ctx->ctx, s.toInt(), false))
            << qPrintable(s);

    // the material line follows its position and its step; the dimensions keep their order
    const int cb10 = Valor("SELECT auto FROM cadseq WHERE posicao = ?", {cb}).toInt();
    EXPECT_EQ(Linhas("SELECT codigo, quant, quantbaixada, programa = ?, programaantigo = ? FROM cadositem"
                     " WHERE autopos = ?",
                     {cb10, b10, cb}),
              "CH-1/1.5/0/true/true");
    EXPECT_EQ(
        Valor("SELECT autoositem = (SELECT auto FROM cadositem WHERE autopos = ?) FROM cadpos WHERE auto = ?", {cb, cb})
            .toBool(),
        true);
    EXPECT_EQ(Linhas("SELECT item, especificacao FROM cadposdim WHERE autopos = ? ORDER BY auto", {cb}),
              "1/Largura 200 2/Furo 10");
    // the source is untouched
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpos WHERE nrserv = ?", {origem}), "2");
    EXPECT_EQ(Valor("SELECT programa FROM cadositem WHERE auto = ?", {itemB}).toInt(), b10);
}

// The material lines of a whole order's copy are keyed before the positions are written, so a
// copy's AutoOSItem goes in with its row: a source naming its second line names that line's copy,
// one naming another position's line or a key of no line keeps the value, one naming none keeps
// none. The lines' keys and the dimensions' keys follow the sources' paths, then the source keys,
// as when each insert drew them; a position without lines or dimensions between takes no key.
TEST_F(CopiaOS, LinhaPrincipalDaCopiaEChavesNaOrdemDasFontes)
{
    const int a1 =
        f->Insere("cadositem", {{"autopos", a}, {"codigo", "CH-1"}, {"quant", 11}, {"programa", a20}}).toInt();
    const int a2 =
        f->Insere("cadositem", {{"autopos", a}, {"codigo", "CH-1"}, {"quant", 12}, {"programa", a10}}).toInt();
    f->Sql("UPDATE cadpos SET autoositem = ? WHERE auto = ?", {a2, a});
    // C, read before B (path 1.0), names B's line; D has no line and names a key of none; E names none
    const int c = f->Posicao(origem, a, 4, {{"qtdunit", 1}, {"descricao", "C"}});
    const int d = f->Posicao(origem, a, 4, {{"qtdunit", 1}, {"descricao", "D"}});
    const int e = f->Posicao(origem, a, 4, {{"qtdunit", 1}, {"descricao", "E"}});
    f->Insere("cadositem", {{"autopos", c}, {"codigo", "CH-1"}, {"quant", 31}});
    f->Insere("cadositem", {{"autopos", e}, {"codigo", "CH-1"}, {"quant", 51}});
    f->Sql(
        "UPDATE cadpos SET posicao = auto, hierarquia = CASE auto WHEN ? THEN '1.0' WHEN ? THEN '1.2' ELSE '1.3' END,"
        " autoositem = CASE auto WHEN ? THEN ? WHEN ? THEN 999999 END WHERE auto IN (?, ?, ?)",
        {c, d, c, itemB, d, c, d, e});
    f->Insere("cadposdim", {{"autopos", e}, {"item", 1}, {"especificacao", "E1"}});
    f->Insere("cadposdim", {{"autopos", a}, {"item", 3}, {"especificacao", "A3"}});

    const int destino = f->Ordem({{"situacao", 0}});
    qint32 quant = 4;
    ASSERT_TRUE(ModuloOS::CopiaPosicoesOS(ctx->ctx, origem, destino, quant, false));
    // each copy's main line, by the quantity of the line it names (or the key it keeps)
    EXPECT_EQ(Linhas("SELECT p.descricao, coalesce(i.quant::text, p.autoositem::text, '-'),"
                     " coalesce((i.autopos = p.auto)::text, '-') FROM cadpos p"
                     " LEFT JOIN cadositem i ON i.auto = p.autoositem WHERE p.nrserv = ? ORDER BY p.descricao",
                     {destino}),
              "C/1.5/false Chapa/1.5/true Conjunto/12/true D/999999/- E/-/-");
    const int cb = Valor("SELECT auto FROM cadpos WHERE nrserv = ? AND descricao = 'C'", {destino}).toInt();
    EXPECT_EQ(Valor("SELECT autoositem FROM cadpos WHERE auto = ?", {cb}).toInt(), itemB);
    // the new lines' keys in the order of the sources' paths, then of the source lines' keys
    EXPECT_EQ(Linhas("SELECT p.descricao || ':' || i.quant FROM cadositem i JOIN cadpos p ON p.auto = i.autopos"
                     " WHERE p.nrserv = ? ORDER BY i.auto",
                     {destino}),
              "Conjunto:11 Conjunto:12 C:31 Chapa:1.5 E:51");
    EXPECT_EQ(Valor("SELECT count(*) FROM (SELECT i.auto, lag(i.auto) OVER (ORDER BY i.auto) AS antes"
                    " FROM cadositem i JOIN cadpos p ON p.auto = i.autopos WHERE p.nrserv = ?) x"
                    " WHERE x.antes IS NOT NULL AND x.auto <> x.antes + 1",
                    {destino})
                  .toInt(),
              0);
    // the sequences' keys in the order of the sources' paths, then of the step numbers
    EXPECT_EQ(Linhas("SELECT p.descricao || ':' || s.sequencia FROM cadseq s JOIN cadpos p ON p.auto = s.posicao"
                     " WHERE p.nrserv = ? ORDER BY s.auto",
                     {destino}),
              "Conjunto:10 Conjunto:20 Chapa:10");
    // each line on the copy of its step, the source's step kept
    EXPECT_EQ(Linhas("SELECT i.quant, s.sequencia, i.programaantigo = ?, s.posicao = i.autopos FROM cadositem i"
                     " JOIN cadseq s ON s.auto = i.programa JOIN cadpos p ON p.auto = i.autopos"
                     " WHERE p.nrserv = ? AND p.descricao = 'Conjunto' ORDER BY i.auto",
                     {a20, destino}),
              "11/20/true/true 12/10/false/true");
    EXPECT_EQ(Linhas("SELECT p.descricao || ':' || d.especificacao FROM cadposdim d JOIN cadpos p ON p.auto = d.autopos"
                     " WHERE p.nrserv = ? ORDER BY d.auto",
                     {destino}),
              "Conjunto:A3 Chapa:Largura 200 Chapa:Furo 10 E:E1");
    // the source is untouched
    EXPECT_EQ(
        Linhas("SELECT descricao, coalesce(autoositem, 0) = CASE descricao WHEN 'Conjunto' THEN ? WHEN 'C' THEN ?"
               " WHEN 'D' THEN 999999 WHEN 'Chapa' THEN ? ELSE 0 END FROM cadpos WHERE nrserv = ? ORDER BY descricao",
               {a2, itemB, itemB, origem}),
        "C/true Chapa/true Conjunto/true D/true E/true");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadositem WHERE auto IN (?, ?)", {a1, a2}).toInt(), 2);
}

// A copy is written with the quantities, times and released quantities the quantity refresh
// gives it, so the refresh that ends the copy rewrites nothing: three levels, a unit counted in
// whole pieces and one that is not, a unit quantity that rounds, none, and zero, a repeated step
// number and a step without one. Worked out again from scratch, the refresh gives the same rows;
// inside the caller's transaction no step and no material line was written twice.
TEST_F(CopiaOS, CopiaGravadaComOQueARenovacaoDaQuantidadeDaria)
{
    f->Sql("DELETE FROM cadunidade WHERE unidade IN ('UNI', 'MT')");
    f->Unidade("UNI", 1);
    f->Unidade("MT", 0);
    const int fonte = f->Ordem({{"situacao", 0}});
    const int t = f->Posicao(fonte, 0, 1, {{"qtdunit", 1}, {"unidade", "UNI"}});
    struct Filha {
        const char* caminho;
        QVariant qtdunit;
        const char* unidade;
        bool neta;
    };
    const Filha filhas[] = {
        {"1.1", 0.3333333, "UNI", false},  // 0.999999: no whole piece released
        {"1.2", 2.5, "MT", true},          // a parent: its first step waits for the grandchild
        {"1.3", QVariant(), "UNI", false}, // no unit quantity: no quantity
        {"1.4", 0.0, "MT", false},         // zero: the time per piece alone
    };
    f->Sql("UPDATE cadpos SET hierarquia = '1' WHERE auto = ?", {t});
    f->Sequencia(t, 10, "CORTE", {{"tempopreparo", 30}, {"tempounitario", 1.5}});
    f->Sequencia(t, 20, "DOBRA", {{"tempopreparo", 12}, {"tempounitario", 0.25}});
    for (const Filha& h : filhas) {
        const int c = f->Posicao(fonte, t, 1, {{"qtdunit", h.qtdunit}, {"unidade", h.unidade}});
        f->Sql("UPDATE cadpos SET hierarquia = ? WHERE auto = ?", {h.caminho, c});
        f->Sequencia(c, 10, "CORTE", {{"tempopreparo", 30}, {"tempounitario", 1.5}, {"qtdliberada", 99}});
        const int s10 = f->Sequencia(c, 10, "DOBRA", {{"tempopreparo", 7}, {"tempounitario", 2}});
        const int item =
            f->Insere("cadositem", {{"autopos", c}, {"codigo", "CH-1"}, {"quant", 2}, {"programa", s10}}).toInt();
        f->Sql("UPDATE cadpos SET autoositem = ? WHERE auto = ?", {item, c});
        f->Sequencia(c, 30, "DOBRA", {{"tempopreparo", 5}, {"tempounitario", 1}, {"qtdliberada", 4}});
        if (h.neta) {
            const int n = f->Posicao(fonte, c, 1, {{"qtdunit", 1.1}, {"unidade", "UNI"}});
            f->Sql("UPDATE cadpos SET hierarquia = ? WHERE auto = ?",
                   {QString(QString::fromLatin1(h.caminho) + ".1"), n});
            f->Sequencia(n, 10, "CORTE", {{"tempopreparo", 30}, {"tempounitario", 1.5}});
            f->Sequencia(n, 0, "CORTE", {{"tempopreparo", 3}, {"tempounitario", 1}});
            f->Sql("UPDATE cadseq SET sequencia = NULL WHERE posicao = ? AND sequencia = 0", {n});
        }
    }
    f->Sql("ANALYZE cadpos");

    const int destino = f->Ordem({{"situacao", 0}});
    const QString linhas = QStringLiteral(
        "SELECT p.hierarquia, coalesce(p.quant::text, '-'), coalesce(s.sequencia::text, '-'), s.posto,"
        " coalesce(s.tempo::text, '-'), s.qtdliberada FROM cadpos p JOIN cadseq s ON s.posicao = p.auto"
        " WHERE p.nrserv = ? ORDER BY p.hierarquia, s.sequencia NULLS FIRST, s.auto");
    {
        GuardaTransacao trans(*ctx->ctx.DBPrincipal);
        const QString escritas = QStringLiteral("SELECT relname, n_tup_upd FROM pg_stat_xact_user_tables"
                                                " WHERE relname IN ('cadseq', 'cadositem') ORDER BY relname");
        const QString antes = Linhas(escritas);
        qint32 quant = 3;
        ASSERT_TRUE(ModuloOS::CopiaPosicoesOS(ctx->ctx, fonte, destino, quant, false));
        EXPECT_EQ(Linhas(escritas), antes);
        ASSERT_TRUE(trans.Confirma());
    }
    const QString copia = Linhas(linhas, {destino});
    EXPECT_EQ(copia,
              "1/3/10/CORTE/11.5/0 1/3/20/DOBRA/4.25/0 "
              "1.1/0.999999/10/CORTE/31.5/0 1.1/0.999999/10/DOBRA/9/0 1.1/0.999999/30/DOBRA/6/0 "
              "1.2/7.5/10/CORTE/5.5/0 1.2/7.5/10/DOBRA/2.933/0 1.2/7.5/30/DOBRA/1.667/0 "
              "1.2.1/8.25/-/CORTE/1.364/8 1.2.1/8.25/10/CORTE/5.136/8 "
              "1.3/-/10/CORTE/-/0 1.3/-/10/DOBRA/-/0 1.3/-/30/DOBRA/-/0 "
              "1.4/0/10/CORTE/1.5/0 1.4/0/10/DOBRA/2/0 1.4/0/30/DOBRA/1/0");

    // each material line on the copy of its step, each copy naming its own line
    EXPECT_EQ(Linhas("SELECT p.hierarquia, s.posto, s.sequencia, p.autoositem = i.auto FROM cadositem i"
                     " JOIN cadpos p ON p.auto = i.autopos JOIN cadseq s ON s.auto = i.programa AND s.posicao = p.auto"
                     " WHERE p.nrserv = ? ORDER BY p.hierarquia",
                     {destino}),
              "1.1/DOBRA/10/true 1.2/DOBRA/10/true 1.3/DOBRA/10/true 1.4/DOBRA/10/true");

    // the refresh from scratch: every quantity below the top, time and released quantity spoilt
    const int topo = Valor("SELECT auto FROM cadpos WHERE nrserv = ? AND pai = 0", {destino}).toInt();
    f->Sql("UPDATE cadpos SET quant = -1 WHERE nrserv = ? AND pai <> 0", {destino});
    f->Sql("UPDATE cadseq SET tempo = -1, qtdliberada = -1 WHERE nrserv = ?", {destino});
    f->Sql("SELECT PPOSICAO_ATUALIZA_QUANTIDADE(?)", {topo});
    EXPECT_EQ(Linhas(linhas, {destino}), copia);
}

// The status of each copied step: a first step is released on a position without children and
// waits (the default status) on one with children; a later step waits, unless its workstation
// releases ahead and the source step held a released quantity. The default is "LB" only with
// StatusLBPadrao and booking by time.
TEST_F(CopiaOS, StatusDasCopiasPelaRegraDoPasso)
{
    PostoAtivo("PINTA", 4, {{"antex", 1}});
    const int b20 = f->Sequencia(b, 20, "PINTA", {{"qtdliberada", 3}, {"status", "EX"}});
    f->Sequencia(b, 30, "PINTA", {{"qtdliberada", 0}, {"status", "LB"}});
    f->Sequencia(b, 30, "CORTE", {{"status", "EX"}}); // the same step number twice
    struct Caso {
        const char* nome;
        bool lbPadrao, porQuantidade;
        const char* esperado; // path/step/workstation/status in path, step and key order
    };
    const Caso casos[] = {
        {"padrão BL", false, false,
         "1/10/DOBRA/BL 1/20/CORTE/BL 1.1/10/CORTE/LB 1.1/20/PINTA/LB 1.1/30/PINTA/BL 1.1/30/CORTE/BL"},
        {"StatusLBPadrao por tempo", true, false,
         "1/10/DOBRA/LB 1/20/CORTE/LB 1.1/10/CORTE/LB 1.1/20/PINTA/LB 1.1/30/PINTA/LB 1.1/30/CORTE/LB"},
        {"StatusLBPadrao não vale por quantidade", true, true,
         "1/10/DOBRA/BL 1/20/CORTE/BL 1.1/10/CORTE/LB 1.1/20/PINTA/LB 1.1/30/PINTA/BL 1.1/30/CORTE/BL"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx->ctx.OSQtdApontada = false;
        ctx->ctx.ApontaQuantidade = c.porQuantidade;
        Parametros({{QStringLiteral("statuslbpadrao"), c.lbPadrao ? 1 : 0}});
        const int destino = f->Ordem({{"situacao", 0}});
        qint32 quant = 4;
        ASSERT_TRUE(ModuloOS::CopiaPosicoesOS(ctx->ctx, origem, destino, quant, false));
        EXPECT_EQ(
            Linhas("SELECT p.hierarquia, s.sequencia, s.posto, s.status FROM cadseq s"
                   " JOIN cadpos p ON p.auto = s.posicao WHERE p.nrserv = ? ORDER BY p.hierarquia, s.sequencia, s.auto",
                   {destino}),
            c.esperado);
        // the copies carry no source key, and each material line points at its own position's copy
        EXPECT_EQ(Linhas("SELECT count(*) FROM cadseq WHERE nrserv = ? AND autoagru IS NOT NULL", {destino}), "0");
        EXPECT_EQ(Linhas("SELECT count(*) FROM cadositem i JOIN cadpos p ON p.auto = i.autopos"
                         " JOIN cadseq s ON s.auto = i.programa AND s.posicao = i.autopos AND s.sequencia = 10"
                         " WHERE p.nrserv = ?",
                         {destino}),
                  "1");
    }
    EXPECT_EQ(Valor("SELECT status FROM cadseq WHERE auto = ?", {b20}).toString(), "EX");
}

// Hook 1499 runs once for every copied sequence, in the order the copies are made (by path, then
// step number), whole-order copies and branch copies alike: Col holds the target and the source
// order, the new sequence and the one it was copied from, RstOri stands on that source sequence,
// and the new sequence is already in the target, on the copy of its position, with its material
// lines moved to it. A third position C has a step number twice and steps keyed out of order.
TEST_F(CopiaOS, Gancho1499ACadaSequenciaCopiada)
{
    const int c = f->Posicao(origem, a, 4, {{"qtdunit", 1}, {"descricao", "C"}, {"hierarquia", "1.2"}});
    f->Sql("UPDATE cadpos SET posicao = auto WHERE auto = ?", {c});
    const int c20 = f->Sequencia(c, 20, "DOBRA");
    f->Sequencia(c, 10, "DOBRA");
    f->Sequencia(c, 10, "CORTE");
    f->Insere("cadositem", {{"autopos", c}, {"codigo", "CH-1"}, {"quant", 2}, {"programa", c20}});
    f->Sql("DROP TABLE IF EXISTS vk_teste_1499");
    f->Sql("CREATE TABLE vk_teste_1499 (n serial, destino int, origem int, nova int, fonte int, rst_auto int,"
           " rst_passo text, nova_nrserv int, nova_itens int)");
    clsScript s(&ctx->ctx);
    ASSERT_TRUE(s.SalvaScript(
        1499,
        "DadosADO.ExecutaComando \"INSERT INTO vk_teste_1499 (destino, origem, nova, fonte, rst_auto, rst_passo,"
        " nova_nrserv, nova_itens) SELECT \" & Col(1) & \", \" & Col(2) & \", \" & Col(3) & \", \" & Col(4)"
        " & \", \" & RstOri(\"Auto\") & \", '\" & RstOri(\"Sequencia\") & \":\" & RstOri(\"Posto\") & \"',"
        " (SELECT nrserv FROM cadseq WHERE auto = \" & Col(3) & \"),"
        " (SELECT count(*) FROM cadositem WHERE programa = \" & Col(3) & \")\""));
    // each call: its values agree (target, source order, RstOri on the source, the new sequence in
    // the target), then the source step, the new one, the lines on the new one
    const QString chamadas =
        "SELECT h.destino = ? AND h.origem = ? AND h.rst_auto = h.fonte AND h.rst_passo = f.sequencia || ':' || f.posto"
        " AND h.nova_nrserv = ? AND cp.nrserv = ?,"
        " fp.descricao || ':' || f.sequencia || ':' || f.posto, cp.descricao || ':' || n.sequencia || ':' || n.posto,"
        " h.nova_itens FROM vk_teste_1499 h JOIN cadseq f ON f.auto = h.fonte JOIN cadpos fp ON fp.auto = f.posicao"
        " LEFT JOIN cadseq n ON n.auto = h.nova LEFT JOIN cadpos cp ON cp.auto = n.posicao ORDER BY h.n";
    const QString conjunto = "true/Conjunto:10:DOBRA/Conjunto:10:DOBRA/0 true/Conjunto:20:CORTE/Conjunto:20:CORTE/0";
    const QString chapa = "true/Chapa:10:CORTE/Chapa:10:CORTE/1";
    const QString posicaoC = "true/C:10:DOBRA/C:10:DOBRA/0 true/C:10:CORTE/C:10:CORTE/0 true/C:20:DOBRA/C:20:DOBRA/1";
    struct Caso {
        const char* nome;
        std::function<void(int destino)> copia;
        QString esperado;
    };
    const Caso casos[] = {
        {"ordem inteira",
         [this](int destino) {
             qint32 quant = 4;
             ModuloOS::CopiaPosicoesOS(ctx->ctx, origem, destino, quant, false);
         },
         conjunto + " " + chapa + " " + posicaoC},
        {"só o topo",
         [this](int destino) {
             qint32 quant = 4;
             ModuloOS::CopiaPosicoesOS(ctx->ctx, origem, destino, quant, true);
         },
         conjunto},
        {"ramo", [this](int destino) { ModuloOS::CopiaRamoPosicao(ctx->ctx, a, 0, destino, 2, false); },
         conjunto + " " + chapa + " " + posicaoC},
        {"só a posição", [this, c](int destino) { ModuloOS::CopiaRamoPosicao(ctx->ctx, c, 0, destino, 0, true); },
         posicaoC},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        f->Sql("TRUNCATE vk_teste_1499");
        const int destino = f->Ordem({{"situacao", 0}});
        k.copia(destino);
        EXPECT_EQ(Linhas(chamadas, {destino, origem, destino, destino}), k.esperado);
        EXPECT_EQ(
            Linhas("SELECT count(DISTINCT nova) = count(*) AND count(DISTINCT fonte) = count(*) FROM vk_teste_1499"),
            "true");
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
    s.DeletaScript(1499);
    s.GuardaNoCache(1499, QString());
    f->Sql("DROP TABLE vk_teste_1499");
}

TEST_F(CopiaOS, SoTopoEQuantidadePerguntada)
{
    const int destino = f->Ordem({{"situacao", 0}});
    qint32 quant = 0;
    // a text, then 0, are asked again; 6 is taken and comes back to the caller
    ctx->dialogos.Informa("Digite a nova Quantidade para esta O.S.", "seis");
    ctx->dialogos.Informa("Digite a nova Quantidade para esta O.S.", "0");
    ctx->dialogos.Informa("Digite a nova Quantidade para esta O.S.", "6");
    ASSERT_TRUE(ModuloOS::CopiaPosicoesOS(ctx->ctx, origem, destino, quant, true));
    EXPECT_TRUE(ctx->dialogos.ConfereRoteiro());
    EXPECT_EQ(ctx->dialogos.caixas[0].titulo, "Quantidade de Peças");
    EXPECT_EQ(quant, 6);
    EXPECT_EQ(Linhas("SELECT hierarquia, quant FROM cadpos WHERE nrserv = ?", {destino}), "1/6");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadseq s JOIN cadpos p ON p.auto = s.posicao WHERE p.nrserv = ?", {destino}),
              "2");

    // cancelling the box copies nothing
    const int outra = f->Ordem({{"situacao", 0}});
    quant = 0;
    ctx->dialogos.Informa("Digite a nova Quantidade para esta O.S.", testkit::DialogosFake::Cancelar());
    EXPECT_FALSE(ModuloOS::CopiaPosicoesOS(ctx->ctx, origem, outra, quant, false));
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpos WHERE nrserv = ?", {outra}), "0");
}

TEST_F(CopiaOS, GruposDeSoldaCopiadosOsOutrosNao)
{
    PostoAtivo("SOLDA", 9);
    PostoAtivo("LASER", 5);
    const int s1 = f->Sequencia(a, 30, "SOLDA");
    const int s2 = f->Sequencia(b, 30, "SOLDA");
    f->Sql("UPDATE cadseq SET autoagru = ? WHERE auto IN (?, ?)", {s1, s1, s2});
    const int l1 = f->Sequencia(a, 40, "LASER");
    const int l2 = f->Sequencia(b, 40, "LASER");
    f->Sql("UPDATE cadseq SET autoagru = ? WHERE auto IN (?, ?)", {l1, l1, l2});
    // a welding group shared with another order
    const int outra = f->Ordem();
    const int po = f->Posicao(outra, 0, 1);
    const int x1 = f->Sequencia(a, 50, "SOLDA");
    const int x2 = f->Sequencia(po, 50, "SOLDA");
    f->Sql("UPDATE cadseq SET autoagru = ? WHERE auto IN (?, ?)", {x1, x1, x2});

    EXPECT_EQ(ModuloOS::AgrupamentosDaOS(ctx->ctx, origem), (QVector<qint32>{s1, l1, x1}));
    EXPECT_TRUE(ModuloOS::AgrupamentoDeUmaOS(ctx->ctx, s1));
    EXPECT_FALSE(ModuloOS::AgrupamentoDeUmaOS(ctx->ctx, x1));

    const int destino = f->Ordem({{"situacao", 0}});
    qint32 quant = 4;
    ModuloOS::CopiaPosicoesOS(ctx->ctx, origem, destino, quant, false);
    const int c1 = Valor("SELECT s.auto FROM cadseq s JOIN cadpos p ON p.auto = s.posicao"
                         " WHERE p.nrserv = ? AND p.hierarquia = '1' AND s.sequencia = 30",
                         {destino})
                       .toInt();
    EXPECT_EQ(Linhas("SELECT p.hierarquia, s.sequencia, coalesce(s.autoagru = ?, false) FROM cadseq s"
                     " JOIN cadpos p ON p.auto = s.posicao WHERE p.nrserv = ? AND s.sequencia >= 30"
                     " ORDER BY s.sequencia, p.hierarquia",
                     {c1, destino}),
              "1/30/true 1.1/30/true 1/40/false 1.1/40/false 1/50/false");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq s JOIN cadpos p ON p.auto = s.posicao"
                    " WHERE p.nrserv = ? AND s.autoagru IS NOT NULL",
                    {destino})
                  .toInt(),
              2);
}

TEST_F(CopiaOS, RamoSobOutroPai)
{
    const int destino = f->Ordem({{"situacao", 0}});
    const int pai = f->Posicao(destino, 0, 5, {{"qtdunit", 5}, {"acabada", "3"}, {"hierarquia", "1"}});
    f->Sql("UPDATE cadpos SET posicao = auto WHERE auto = ?", {pai});
    // B with its sub-tree (a child of its own) under the new parent, quantities from the parent
    const int neto = f->Posicao(origem, b, 16, {{"qtdunit", 2}, {"hierarquia", "1.1.1"}});
    f->Sql("UPDATE cadpos SET posicao = auto WHERE auto = ?", {neto});
    ModuloOS::CopiaRamoPosicao(ctx->ctx, b, pai, destino, 1, false);
    EXPECT_EQ(Linhas("SELECT hierarquia, quant, qtdunit, acabada FROM cadpos WHERE nrserv = ? ORDER BY hierarquia",
                     {destino}),
              "1/5/5/3 1.1/10/2/4 1.1.1/20/2/5");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadseq s JOIN cadpos p ON p.auto = s.posicao WHERE p.nrserv = ?", {destino}),
              "1");
    // the position alone, with the quantities it had
    ModuloOS::CopiaRamoPosicao(ctx->ctx, b, pai, destino, 0, true);
    EXPECT_EQ(Linhas("SELECT hierarquia, quant, qtdunit FROM cadpos WHERE nrserv = ? AND pai = ? ORDER BY hierarquia",
                     {destino, pai}),
              "1.1/10/2 1.2/8/2");
    // a position that does not exist copies nothing
    ModuloOS::CopiaRamoPosicao(ctx->ctx, 999999, 0, destino, 1, false);
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpos WHERE nrserv = ?", {destino}), "4");
}

TEST_F(CopiaOS, MoverComApontamentoSoParaPaiDeMesmaQuantidade)
{
    const int c = f->Posicao(origem, a, 8, {{"qtdunit", 2}, {"hierarquia", "1.2"}});
    const int d = f->Posicao(origem, a, 9, {{"qtdunit", 9}, {"hierarquia", "1.3"}});
    f->Execucao(b10, 2);
    const QString recusa = "Não é possivel mover uma posição com apontamento e quantidades diferentes.";
    // B's parent A has 4; D has 9: refused
    ModuloOS::MovePosSeq(ctx->ctx, b, d, 0);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{recusa});
    EXPECT_EQ(Valor("SELECT pai FROM cadpos WHERE auto = ?", {b}).toInt(), a);
    // C of the same quantity as A takes it; nothing happens for a position under itself
    ctx->dialogos.Limpa();
    f->Sql("UPDATE cadpos SET quant = 4 WHERE auto = ?", {c});
    ModuloOS::MovePosSeq(ctx->ctx, b, b, 0);
    ModuloOS::MovePosSeq(ctx->ctx, b, c, 0);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
    EXPECT_EQ(Valor("SELECT pai FROM cadpos WHERE auto = ?", {b}).toInt(), c);
    EXPECT_EQ(Valor("SELECT hierarquia FROM cadpos WHERE auto = ?", {b}).toString(), "1.1.1");
}

TEST_F(CopiaOS, MoverParaOutraOrdemLevaORamo)
{
    const int neto = f->Posicao(origem, b, 16, {{"qtdunit", 2}, {"hierarquia", "1.1.1"}});
    const int sn = f->Sequencia(neto, 10, "CORTE");
    const int destino = f->Ordem({{"situacao", 0}});
    const int topo = f->Posicao(destino, 0, 3, {{"qtdunit", 3}, {"hierarquia", "1"}, {"acabada", "1"}});
    ModuloOS::MovePosSeq(ctx->ctx, b, topo, destino);
    EXPECT_EQ(
        Linhas("SELECT auto = ?, hierarquia, quant FROM cadpos WHERE nrserv = ? ORDER BY hierarquia", {b, destino}),
        "false/1/3 true/1.1/6 false/1.1.1/12");
    EXPECT_EQ(Linhas("SELECT nrserv FROM cadseq WHERE auto IN (?, ?) ORDER BY auto", {b10, sn}),
              QString("%1 %1").arg(destino));
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpos WHERE nrserv = ?", {origem}), "1");
    EXPECT_EQ(Valor("SELECT autopos FROM cadositem WHERE auto = ?", {itemB}).toInt(), b) << "items follow";
    EXPECT_EQ(Linhas("SELECT coalesce(acabada, '-') FROM cadpos WHERE nrserv = ? ORDER BY hierarquia", {destino}),
              "1 2 3");
}

// A layout that lays the parts in a plain grid.
class GradeSimples : public AproveitamentoChapa {
public:
    int CalculaAproveitamento(double W, double H, double w, double h) override
    {
        chamadas << QString("%1x%2").arg(w).arg(h);
        return int(W / w) * int(H / h);
    }
    QStringList chamadas;
};

TEST_F(CopiaOS, QuantidadeDeChapas)
{
    Produto("CHAPA-PC", {{"tipoproduto", 1}, {"formato", 0}, {"unidade", "PÇ"}});
    Produto("CHAPA-KG", {{"tipoproduto", 1}, {"formato", 0}, {"unidade", "KG"}});
    const int p = f->Posicao(origem, 0, 25,
                             {{"mp", "CHAPA-PC"},
                              {"chapaw", 1000},
                              {"chapah", 2000},
                              {"largura", 300},
                              {"comprimento", 700},
                              {"quantchapa", 9},
                              {"hierarquia", "4"}});
    // without the layout nothing changes and the log says why
    ModuloOS::CalculaQuantChapa(ctx->ctx, p, true);
    EXPECT_EQ(Valor("SELECT quantchapa FROM cadpos WHERE auto = ?", {p}).toDouble(), 9);

    auto grade = std::make_shared<GradeSimples>();
    ctx->ctx.Servicos().Registra<AproveitamentoChapa>(grade);
    // 2000 x 1000: as 300 x 700 six fit, as 700 x 300 six fit too (the second wins the tie);
    // 25 / 6 with one decimal
    ModuloOS::CalculaQuantChapa(ctx->ctx, p, true);
    EXPECT_EQ(grade->chamadas, (QStringList{"300x700", "700x300"}));
    EXPECT_DOUBLE_EQ(Valor("SELECT quantchapa FROM cadpos WHERE auto = ?", {p}).toDouble(), 4.2);
    // a part larger than the sheet counts one per sheet, with the message
    f->Sql("UPDATE cadpos SET largura = 3000 WHERE auto = ?", {p});
    ModuloOS::CalculaQuantChapa(ctx->ctx, p, true);
    EXPECT_EQ(Valor("SELECT quantchapa FROM cadpos WHERE auto = ?", {p}).toDouble(), 25);
    EXPECT_EQ(ctx->dialogos.Textos(),
              QStringList{QString("A posição 4 da O.S. %1 está com dimensões de chapa inferior em relação as peças."
                                  "\r\nÉ necessário alterar estes valores para corrigir o aproveitamento.")
                              .arg(origem)});
    // a material counted in kilos is left alone
    f->Sql("UPDATE cadpos SET mp = 'CHAPA-KG', largura = 300, quantchapa = 9 WHERE auto = ?", {p});
    ModuloOS::CalculaQuantChapa(ctx->ctx, p, false);
    EXPECT_EQ(Valor("SELECT quantchapa FROM cadpos WHERE auto = ?", {p}).toDouble(), 9);
}

// The semi-finished and service products of a drawing.
class ProdutosOS : public SuiteModuloOS {
protected:
    void SetUp() override
    {
        SuiteModuloOS::SetUp();
        f->Sql("INSERT INTO cadcli (codicli) VALUES (70), (71) ON CONFLICT DO NOTHING");
        f->Sql("DELETE FROM cadunidade WHERE unidade IN ('PÇ', 'KG', 'PC')");
        f->Sql("INSERT INTO cadunidade (unidade, descricao) VALUES ('PÇ', 'PECA'), ('KG', 'QUILO')");
        f->Sql("DELETE FROM cadtrat WHERE codigo IN (5, 6)");
        f->Sql("INSERT INTO cadtrat (codigo, descricao, unidade, fatura) VALUES (5, 'ZINCAGEM', 'KG', 1),"
               " (6, 'PINTURA', NULL, 0)");
        Parametros({{"qrlgru", "12"}, {"clafissemi", ""}, {"clafis", "7318"}, {"id_gru", "3"}, {"qrlfor", "44"}});
        f->Sql("INSERT INTO cadclafis (codigo, aliqipi) VALUES ('7318', 5) ON CONFLICT DO NOTHING");
        f->Sql("INSERT INTO cadgru (codigo, descricao) VALUES (12, 'Semi') ON CONFLICT DO NOTHING");
        f->Sql("INSERT INTO cadfor (codigo) VALUES (44) ON CONFLICT DO NOTHING");
        f->Sql("INSERT INTO cadgruh (id_gru, descricao) OVERRIDING SYSTEM VALUE VALUES (3, 'Semi') ON CONFLICT DO "
               "NOTHING");
    }
};

TEST_F(ProdutosOS, SemiAcabadoReusadoOuCriado)
{
    // a finished product of the drawing is the customer's semi-finished one
    Produto("ACAB-1", {{"ref", "D-100"}, {"cliente", 70}, {"tipoproduto", 3}});
    EXPECT_EQ(ModuloOS::getCodProSemi(ctx->ctx, 70, "d-100", "B", "Suporte", "PÇ"), "ACAB-1");
    EXPECT_EQ(Linhas("SELECT unidade, descricao, fatorconversao, tolerancia FROM cadproun WHERE codpro = 'ACAB-1'"),
              "PÇ/PECA/1/0");

    // none for the other customer: created once, shared by the revisions
    const QString novo = ModuloOS::getCodProSemi(ctx->ctx, 71, "D-100", "A", "Suporte", "PÇ");
    ASSERT_FALSE(novo.isEmpty());
    EXPECT_EQ(ModuloOS::getCodProSemi(ctx->ctx, 71, "D-100", "B", "Suporte novo", "PÇ"), novo);
    EXPECT_EQ(Linhas("SELECT tipoproduto, ref, cliente, revisao, descricao, descabrev, avista, precus, grupo,"
                     " clasfiscal, unidade, grupoh, fornec, aliqipi, sittribut, saldo, coalesce(cean, '-'),"
                     " to_char(dtcad, 'YYYY-MM-DD') FROM cadpro WHERE codigo = ?",
                     {novo}),
              "11/D-100/71/A/Suporte/Suporte/0/0/12/7318/PÇ/3/44/5/0/0/-/2024-03-05");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadproun WHERE codpro = ?", {novo}), "1");
}

TEST_F(ProdutosOS, ServicoSegueAUltimaChamada)
{
    f->Sql("UPDATE cadpar SET addsemgtin = 1");
    const QString z = ModuloOS::getCodProServico(ctx->ctx, 70, "D-200", "A", "Eixo", 5, 12.5);
    ASSERT_FALSE(z.isEmpty());
    EXPECT_EQ(Linhas("SELECT tipoproduto, codserv, descricao, unidade, avista, precus, cean, ceantrib"
                     " FROM cadpro WHERE codigo = ?",
                     {z}),
              "9/5/ZINCAGEM - D-200[A] - Eixo/KG/12.5/12.5/SEM GTIN/SEM GTIN");
    // another revision and cost: the same product, refreshed
    EXPECT_EQ(ModuloOS::getCodProServico(ctx->ctx, 70, "D-200", "", "Eixo", 5, 14), z);
    EXPECT_EQ(Linhas("SELECT descricao, coalesce(revisao, ''), avista, precus FROM cadpro WHERE codigo = ?", {z}),
              "ZINCAGEM - D-200 - Eixo//14/14");
    // another treatment is another product; without a unit it counts pieces
    const QString p = ModuloOS::getCodProServico(ctx->ctx, 70, "D-200", "A", "Eixo", 6, 0);
    EXPECT_NE(p, z);
    EXPECT_EQ(Linhas("SELECT p.unidade, u.unidade, u.descricao FROM cadpro p JOIN cadproun u ON u.codpro = p.codigo"
                     " WHERE p.codigo = ?",
                     {p}),
              "PC/PC/PECA");
}

TEST_F(ProdutosOS, DuasEstacoesCriamUmSo)
{
    // another workstation holds the product's lock while it creates the product: this one waits
    // for it and then takes that product instead of making a second
    std::atomic<bool> travou{false};
    Concorrente outro([this, &travou] {
        auto d = AbreOutro();
        QSqlQuery q(d->VariavelADODBConnection());
        bool ok = q.exec("BEGIN")
            && q.exec("SELECT pg_advisory_xact_lock(hashtext('vk_produto_os'),"
                      " hashtext(lower(concat_ws('|', '71', 'D-300', '11', ''))))")
            && q.exec("INSERT INTO cadpro (codigo, ref, cliente, tipoproduto) VALUES ('OUTRA-1', 'D-300', 71, 11)");
        travou = true;
        QElapsedTimer t;
        t.start();
        while (!testkit::AlguemEsperaTrava(*d) && t.elapsed() < 10000)
            QThread::msleep(20);
        return QVariant(ok && q.exec("COMMIT"));
    });
    while (!travou && !outro.Pronto())
        QThread::msleep(10);
    const QString codigo = ModuloOS::getCodProSemi(ctx->ctx, 71, "D-300", "", "Peça", "PÇ");
    EXPECT_TRUE(outro.Espera().toBool());
    EXPECT_EQ(codigo, "OUTRA-1");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpro WHERE ref = 'D-300'"), "1");
}

} // namespace
