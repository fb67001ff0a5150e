// A standard routing appended to a position: the running numbers, the planned days spread to the
// delivery date, the routing's steps or a copy of its template position's sequences, the
// follow-up, and nothing appended when a step fails.
#include "ApoioTesteOS.h"
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QDate>

namespace {

// Fixture with two workstations, one with a setup time and one without, and Rota() to build a
// standard routing with or without a template position. Tests call InsereSequenciaPadrao and
// compare the rows in cadseq with dates built by Dia().
class SequenciaPadrao : public SuiteModuloOS {
protected:
    void SetUp() override
    {
        SuiteModuloOS::SetUp();
        // Rows that refer to others are deleted ahead of them: routing steps before routings,
        // links and executions before sequences.
        for (const char* t : {"CadSeqPdrItem", "CadSeqPdr", "CadSeqLK", "CadExe", "CadSeq"})
            f->Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        PostoAtivo(QStringLiteral("PT1"), 1);
        PostoAtivo(QStringLiteral("PT2"), 1);
        f->Sql("UPDATE cadposto SET setup = 15 WHERE codigo = 'PT1'");
        // The NULL setup checks that a step on PT2 is stored with 0.
        f->Sql("UPDATE cadposto SET setup = NULL WHERE codigo = 'PT2'");
        // The date comes from the server, since the appended rows are compared with it.
        hoje = Valor("SELECT current_date").toDate();
    }
    // A template key turns usarposicao on. Without one the QVariant is invalid, so autopos is
    // stored as NULL and the flag as 0. The steps are numbered from 1 in list order.
    int Rota(QStringList postos, QVariant modelo = {})
    {
        const int id = f->Insere(
                            "cadseqpdr",
                            {{"descricao", "ROTA"}, {"autopos", modelo}, {"usarposicao", modelo.isValid() ? 1 : 0}},
                            "id_cadseqpdr")
                           .toInt();
        for (int i = 0; i < postos.size(); ++i)
            f->Insere("cadseqpdritem", {{"id_cadseqpdr", id}, {"posto", postos[i]}, {"ordem", i + 1}}, "id_cadseqpdr");
        return id;
    }
    QString Dia(int n) const { return hoje.addDays(n).toString(Qt::ISODate); }
    QDate hoje;
};

TEST_F(SequenciaPadrao, PassosNumerosEDias)
{
    struct Caso {
        const char* nome;
        int ultima;      // the position's last step before (0: none)
        int diasEntrega; // the delivery date from today
        QStringList postos;
        QString esperado; // sequencia/posto/tempopreparo/data of the appended steps
    };
    // clang-format off
    const Caso casos[] = {
        {"30 e três passos", 30, 10, {"PT1", "PT2", "PT1"},
         QStringLiteral("40/PT1/15/%1 50/PT2/0/%2 60/PT1/15/%3")},
        {"entrega passada", 0, -5, {"PT1", "PT2"}, QStringLiteral("10/PT1/15/%1 20/PT2/0/%1")},
        {"sem passos", 20, 10, {}, QString()},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The case name is added to the message of a failure inside the loop.
        SCOPED_TRACE(c.nome);
        const int os = f->Ordem({{"situacao", 0}});
        const int pos = f->Posicao(os, 0, 2, {{"hierarquia", "1"}});
        // The earlier step is already concluded, so the case without new steps must leave the
        // position concluded. When ultima is 0 the position starts empty.
        if (c.ultima)
            f->Sequencia(pos, c.ultima, "PT2", {{"concluido", 1}, {"status", "EX"}});
        const int rota = Rota(c.postos);
        ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, rota, 7, QStringLiteral("BL"),
                                        QDateTime(hoje.addDays(c.diasEntrega), QTime(0, 0)), 10);
        QString esperado = c.esperado;
        // %3 is tested first because the text with three dates contains %1 too. The empty text of
        // the last case is left alone, as it has nothing to replace.
        if (esperado.contains("%3"))
            esperado = esperado.arg(Dia(0), Dia(3), Dia(6));
        else if (esperado.contains("%1"))
            esperado = esperado.arg(Dia(0));
        EXPECT_EQ(Linhas("SELECT sequencia, posto, tempopreparo, data::date FROM cadseq WHERE posicao = ?"
                         " AND sequencia > ? ORDER BY sequencia",
                         {pos, c.ultima}),
                  esperado);
        if (!c.postos.isEmpty()) {
            // DISTINCT folds the appended steps into one row if they agree, so a single row means
            // the same employee 7, priority 4, zero times and no work text throughout.
            EXPECT_EQ(Linhas("SELECT DISTINCT funcionario, prioridade, tempounitario, tempo, trabalho IS NULL"
                             " FROM cadseq WHERE posicao = ? AND sequencia > ?",
                             {pos, c.ultima}),
                      "7/4/0/0/true");
        }
        // the follow-up ran: the position is open exactly when a sequence is
        EXPECT_EQ(Valor("SELECT concluido FROM cadpos WHERE auto = ?", {pos}).toInt(), c.postos.isEmpty() ? 1 : 0);
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(SequenciaPadrao, CopiaDaPosicaoModeloEFalhaNoMeio)
{
    const int os = f->Ordem({{"situacao", 0}});
    const int modelo = f->Posicao(os, 0, 1, {{"hierarquia", "1"}});
    f->Sequencia(modelo, 10, "PT2",
                 {{"trabalho", "DOBRAR"},
                  {"tempo", 5},
                  {"tempounitario", 2},
                  {"concluido", 1},
                  {"apont2", "O"},
                  {"funcionario", 3},
                  {"prioridade", 9},
                  {"status", "EX"}});
    f->Sequencia(modelo, 20, "PT1", {{"trabalho", "SOLDAR"}, {"concluido", 0}});
    const int pos = f->Posicao(os, 0, 1, {{"hierarquia", "2"}});
    // The last number is 5 and the interval 10, so the copies become 15 and 25: the interval is
    // added, not rounded to a multiple of ten.
    f->Sequencia(pos, 5, "PT1");
    const int rota = Rota({"PT1"}, modelo);
    ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, pos, rota, 7, QStringLiteral("LB"),
                                    QDateTime(hoje.addDays(4), QTime(0, 0)), 10);
    // Employee 3 and priority 9 come from the template, and where its second step has none they
    // stay NULL; the 7 passed in is not used. The concluded mark and apont2 are reset. Four days
    // over two steps gives today and +2.
    EXPECT_EQ(Linhas("SELECT sequencia, posto, trabalho, tempo, tempounitario, concluido, apont2 IS NULL, funcionario,"
                     " prioridade, data::date, nrserv = ? FROM cadseq WHERE posicao = ? AND sequencia > 5"
                     " ORDER BY sequencia",
                     {os, pos}),
              QStringLiteral("15/PT2/DOBRAR/5/2/0/true/3/9/%1/true 25/PT1/SOLDAR/-/-/0/true/-/-/%2/true")
                  .arg(Dia(0), Dia(2)));

    // a step refused by the server: the caller hears of it and nothing of the routing stays
    f->Sql("CREATE OR REPLACE FUNCTION recusa_rota() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
           " IF NEW.posto = 'PT2' AND NEW.trabalho IS NULL THEN RAISE EXCEPTION 'passo recusado'; END IF;"
           " RETURN NEW; END $$");
    // The trigger refuses PT2 only without a work text, as the routing's own steps have. In the
    // routing below PT1 is inserted first and PT2 is refused, so there is a row to undo.
    f->Sql("CREATE TRIGGER recusa_rota BEFORE INSERT ON cadseq FOR EACH ROW EXECUTE FUNCTION recusa_rota()");
    const int outra = f->Posicao(os, 0, 1, {{"hierarquia", "3"}});
    const int falha = Rota({"PT1", "PT2", "PT1"});
    bool erro = false;
    try {
        ModuloOS::InsereSequenciaPadrao(ctx->ctx, os, outra, falha, 7, QStringLiteral("BL"),
                                        QDateTime(hoje, QTime(0, 0)), 10);
    } catch (const ErroSistema&) {
        erro = true;
    }
    f->Sql("DROP TRIGGER recusa_rota ON cadseq");
    EXPECT_TRUE(erro);
    // Zero rows, not one: the PT1 step inserted before the refusal must be gone as well.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE posicao = ?", {outra}).toInt(), 0);
    EXPECT_FALSE(ctx->ctx.DBPrincipal->TransacaoAtiva());
}

} // namespace
