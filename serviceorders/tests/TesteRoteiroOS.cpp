// A standard routing appended to a position: numbers, planned days, the template copy, the
// follow-up, and nothing appended when a step fails.
#include "ApoioTesteOS.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QDate>
#include <QDateTime>

namespace {

// Fixture for appending a routing to a position. SetUp leaves three workstations with known setup
// times, Roteiro() builds the standard routing, and Novas() reads back what InsereSequenciaPadrao
// appended as one line of text, with days counted from hoje so that the expected values hold on
// any date.
class RoteiroOS : public SuiteModuloOS {
protected:
    void SetUp() override
    {
        SuiteModuloOS::SetUp();
        // Dependent rows go first: links before sequences, sequences before positions, positions
        // before orders, and routing steps before their routing.
        for (const char* t :
             {"CadSeqLK", "CadSeq", "CadOSItem", "CadPos", "CadOS", "CadSeqPdrPos", "CadSeqPdrItem", "CadSeqPdr"})
            f->Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // An existing company 1 is kept as it is; the insert only makes sure there is one for the
        // routings to refer to.
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ') ON CONFLICT (Codigo) DO NOTHING");
        Parametros({{"AutoGeraNecComServ", 0}});
        PostoAtivo("RA", 1, {{"setup", 12}});
        // A setup left NULL is the edge case: the appended RB steps are expected with 0, not with
        // NULL.
        PostoAtivo("RB", 1, {{"setup", QVariant()}});
        PostoAtivo("RC", 1, {{"setup", 3}});
        // Today is asked of the database object and kept, so the delivery dates passed in and the
        // day offsets read back count from the same day.
        hoje = ctx->ctx.DBPrincipal->Data().date();
    }
    void Sql(const QString& sql, const QVariantList& v = {}) { f->Sql(sql, v); }
    // Creates the routing header and one step per workstation, numbered from 1 in list order, and
    // returns the header's key. An empty list gives a routing without steps. Callers pass
    // usarposicao and autopos through campos; description and company are overwritten here.
    int Roteiro(const QStringList& postos, QVariantMap campos = {})
    {
        campos.insert("descricao", QStringLiteral("ROTEIRO %1").arg(++m_roteiros));
        campos.insert("empresa", 1);
        const int id = f->Insere("cadseqpdr", campos, "id_cadseqpdr").toInt();
        for (int i = 0; i < postos.size(); ++i)
            Sql("INSERT INTO cadseqpdritem (id_cadseqpdr, posto, ordem) VALUES (?, ?, ?)", {id, postos[i], i + 1});
        return id;
    }
    // The appended sequences: number, workstation, days after today, status, setup, priority, employee.
    QString Novas(int pos, int depois)
    {
        // Values bind in the order the marks appear in the text, so hoje comes before the
        // position. The filter on sequencia leaves out the steps that were there before the call.
        return Linhas("SELECT sequencia, posto, (data::date - ?::date), status, tempopreparo, prioridade, funcionario"
                      " FROM cadseq WHERE posicao = ? AND sequencia > ? ORDER BY sequencia",
                      {hoje, pos, depois});
    }
    QDateTime Dia(int n) const { return QDateTime(hoje.addDays(n), QTime(0, 0)); }
    QDate hoje;
    int m_roteiros = 0;
};

TEST_F(RoteiroOS, NumerosEDiasPlanejados)
{
    struct Caso {
        const char* nome;
        QStringList postos;
        int entregaEmDias; // from today
        int intervalo;
        const char* esperado;
    };
    // Numbers go on from the last step, 30, by the interval: 40, 50, 60, or 35, 40 with interval
    // 5. Days are the whole part of the days to delivery divided by the steps: 10 / 3 gives 3, so
    // 0, 3, 6; 7 / 2 gives 3, so 0, 3. A delivery in the past counts as today and puts the steps
    // all on day 0.
    const Caso casos[] = {
        {"30 + three steps", {"RA", "RB", "RC"}, 10, 10, "40/RA/0/BL/12/4/7 50/RB/3/BL/0/4/7 60/RC/6/BL/3/4/7"},
        {"a past delivery", {"RA", "RB", "RC"}, -5, 10, "40/RA/0/BL/12/4/7 50/RB/0/BL/0/4/7 60/RC/0/BL/3/4/7"},
        {"interval 5, due today", {"RB", "RA"}, 0, 5, "35/RB/0/BL/0/4/7 40/RA/0/BL/12/4/7"},
        {"two steps, 7 days", {"RC", "RA"}, 7, 10, "40/RC/0/BL/3/4/7 50/RA/3/BL/12/4/7"},
    };
    for (const Caso& c : casos) {
        const int os = f->Ordem();
        const int pos = f->Posicao(os, 0, 1);
        // These two earlier steps matter for the status as well as for the numbers: behind them
        // the new steps keep the BL passed in, while on an empty position the first one comes out
        // as LB.
        f->Sequencia(pos, 10, "RA");
        f->Sequencia(pos, 30, "RB");
        ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, Roteiro(c.postos), 7, "BL", Dia(c.entregaEmDias),
                                        c.intervalo);
        EXPECT_EQ(Novas(pos, 30), QString::fromLatin1(c.esperado)) << c.nome;
        // The count filters by order too, so it fails if the appended rows do not carry the
        // order's number. It expects the two earlier steps plus the routing's.
        EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE posicao = ? AND nrserv = ?", {pos, os}).toInt(),
                  2 + c.postos.size())
            << c.nome;
    }
    // no sequence yet: the first is the interval itself; no delivery date is today
    const int os = f->Ordem();
    const int pos = f->Posicao(os, 0, 1);
    ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, Roteiro({"RA"}), 7, "LB", QDateTime(), 10);
    EXPECT_EQ(Novas(pos, 0), "10/RA/0/LB/12/4/7");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(RoteiroOS, SemPassosAindaAtualizaAPosicao)
{
    const int os = f->Ordem();
    const int pos = f->Posicao(os, 0, 1);
    f->Sequencia(pos, 10, "RA", {{"concluido", 1}});
    // Setting the position back to open gives the follow-up something to change; otherwise a 1
    // could be left over from the setup and the check would show nothing.
    Sql("UPDATE cadpos SET concluido = 0 WHERE auto = ?", {pos});
    ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, Roteiro({}), 7, "BL", Dia(4), 10);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE posicao = ?", {pos}).toInt(), 1);
    EXPECT_EQ(Valor("SELECT concluido::int FROM cadpos WHERE auto = ?", {pos}).toInt(), 1)
        << "the position without open sequences is concluded by the follow-up";
}

TEST_F(RoteiroOS, CopiaDaPosicaoModelo)
{
    const int osModelo = f->Ordem();
    const int modelo = f->Posicao(osModelo, 0, 1);
    // Step 20 is inserted before step 10, so a copy made in key order instead of sequence order
    // would show up in the result.
    f->Sequencia(modelo, 20, "RC",
                 {{"trabalho", "DOBRAR"},
                  {"tempopreparo", 5},
                  {"tempounitario", 2},
                  {"tempo", 7},
                  {"funcionario", 9},
                  {"concluido", 1},
                  {"apont2", "X"},
                  {"prioridade", 2}});
    f->Sequencia(modelo, 10, "RB", {{"trabalho", "CORTAR"}, {"tempo", 1}, {"funcionario", 8}, {"prioridade", 1}});
    // The routing has its own step RA as well. With the flag on and a template position set, RA
    // must not appear among the copied steps.
    const int comModelo = Roteiro({"RA"}, {{"usarposicao", 1}, {"autopos", modelo}});
    const int semModelo = Roteiro({"RA"}, {{"usarposicao", 1}, {"autopos", QVariant()}});
    const int desligado = Roteiro({"RA"}, {{"usarposicao", 0}, {"autopos", modelo}});

    const int os = f->Ordem();
    const int pos = f->Posicao(os, 0, 1);
    ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, comModelo, 7, "LB", Dia(6), 10);
    // The copy takes times, employee and priority from the template: RC keeps setup 5 and employee
    // 9, not the workstation's 3 nor the 7 passed in, and a NULL stays NULL. Days are spread as
    // for ordinary steps: 6 days over 2 steps gives 0 and 3. The status passed was LB, yet the
    // second step is BL.
    EXPECT_EQ(Linhas("SELECT sequencia, posto, trabalho, tempopreparo, tempounitario, tempo, funcionario,"
                     " concluido::int, coalesce(apont2, '-'), prioridade, status, data::date - ?::date, nrserv = ?"
                     " FROM cadseq WHERE posicao = ? ORDER BY sequencia",
                     {hoje, os, pos}),
              "10/RB/CORTAR/-/-/1/8/0/-/1/LB/0/true 20/RC/DOBRAR/5/2/7/9/0/-/2/BL/3/true")
        << "the template's sequences in their order, reset as not concluded; the release rules set the first free";
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE posicao = ?", {modelo}).toInt(), 2) << "the template stays";

    // without a template position, or with the flag off, the routing's own steps
    for (int roteiro : {semModelo, desligado}) {
        // A fresh position per routing keeps the numbering at 10 and the single step first in
        // line, which is why it reads LB although BL was passed.
        const int outra = f->Posicao(os, 0, 1);
        ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, outra, roteiro, 7, "BL", Dia(0), 10);
        EXPECT_EQ(Novas(outra, 0), "10/RA/0/LB/12/4/7") << roteiro;
    }
}

TEST_F(RoteiroOS, FalhaNoMeioNaoDeixaNada)
{
    const int os = f->Ordem();
    const int pos = f->Posicao(os, 0, 1);
    f->Sequencia(pos, 10, "RA");
    const int roteiro = Roteiro({"RA", "RB", "RC"});
    // the position's follow-up fails after the sequences went in
    Sql("CREATE OR REPLACE FUNCTION teste_roteiro_falha() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN RAISE EXCEPTION 'falha de teste'; END $$");
    // The trigger fires only for this position and only when temtratamento is among the updated
    // columns, so the inserts into cadseq pass first. The key is put into the text because CREATE
    // TRIGGER takes no bound values.
    Sql(QStringLiteral("CREATE TRIGGER teste_roteiro_falha BEFORE UPDATE OF temtratamento ON cadpos FOR EACH ROW"
                       " WHEN (OLD.auto = %1) EXECUTE FUNCTION teste_roteiro_falha()")
            .arg(pos));
    // The trigger is dropped by an explicit call further down, not at the end of the scope.
    const auto depois = [&] { Sql("DROP TRIGGER IF EXISTS teste_roteiro_falha ON cadpos"); };
    DBFunc& db = *ctx->ctx.DBPrincipal;

    EXPECT_ANY_THROW(ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, roteiro, 7, "BL", Dia(3), 10));
    // With no transaction open at the call, the routine opens its own and must have ended it
    // before the error leaves.
    EXPECT_FALSE(db.TransacaoAtiva());
    EXPECT_EQ(Linhas("SELECT sequencia FROM cadseq WHERE posicao = ?", {pos}), "10") << "its own transaction";

    // inside the caller's transaction the error reaches the caller, who undoes it all
    db.BenginTrans();
    EXPECT_ANY_THROW(ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, roteiro, 7, "BL", Dia(3), 10));
    EXPECT_TRUE(db.TransacaoAtiva()) << "the caller's unit is the caller's to end";
    // PostgreSQL refuses further statements in a transaction after an error, so the rollback has
    // to come before the next query.
    db.RollBackTrans();
    EXPECT_EQ(Linhas("SELECT sequencia FROM cadseq WHERE posicao = ?", {pos}), "10");

    depois();
    // The same routing now goes in. Numbering from 20 and not from 50 shows that the two failed
    // attempts left no steps behind.
    ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, roteiro, 7, "BL", Dia(3), 10);
    EXPECT_EQ(Linhas("SELECT sequencia FROM cadseq WHERE posicao = ? ORDER BY sequencia", {pos}), "10 20 30 40");
}

TEST_F(RoteiroOS, LigacoesPadraoDasNovasSequencias)
{
    // with two stock locations, VERIFICA_LK_SEQUENCIA links the position's material line to the
    // first appended sequence and to the outside service, once each
    Sql("INSERT INTO cadlocest (idlocal, descricao, idempresa) VALUES (9901, 'TESTE ROTEIRO A', 1), (9902, 'TESTE "
        "ROTEIRO B', 1)");
    PostoAtivo("RT", 3);
    const int os = f->Ordem();
    const int pos = f->Posicao(os, 0, 1, {{"mpforcliente", 0}});
    Produto("MPR");
    f->Insere("cadositem", {{"autopos", pos}, {"codigo", "MPR"}, {"quant", 1}, {"tipoproduto", "3"}});
    // The steps become 10 on RA, 20 on RB and 30 on RT. Links are expected on 10, the first one,
    // and on 30, the workstation of kind 3, with none on 20. The query has no DISTINCT, so a link
    // made twice would show as a repeated number.
    ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, Roteiro({"RA", "RB", "RT"}), 7, "BL", Dia(0), 10);
    EXPECT_EQ(Linhas("SELECT s.sequencia FROM cadseqlk k JOIN cadseq s ON s.auto = k.autoseq WHERE s.posicao = ?"
                     " ORDER BY s.sequencia",
                     {pos}),
              "10 30");
    // The links go before the locations they may point to. SetUp's list does not clear cadlocest,
    // so the two locations have to be removed here.
    Sql("DELETE FROM cadseqlk");
    Sql("DELETE FROM cadlocest WHERE descricao LIKE 'TESTE ROTEIRO %'");
}

} // namespace
