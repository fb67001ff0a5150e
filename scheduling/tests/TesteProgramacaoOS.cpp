// The backward scheduling of one order on the real server: a three-level order with dates worked
// out by hand, the gate and the hook after the run, the all-today case, the server's procedure in
// its place, the minimum start and an error in the middle of a run.
#include "ApoioProgramacao.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/script/clsScript.h"
#include "scheduling/ModuloAgruSeq.h"
#include "scheduling/RegistroScheduling.h"
#include "serviceorders/ServicosOS.h"

#include <QWidget>

namespace {

class ProgramacaoOS : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        const QString p = QStringLiteral("%1").arg(++s_rodada);
        const QVariantMap oito{{"horas", 8}};
        corte = f->Posto(QStringLiteral("CORTE") + p, 1, oito);
        solda = f->Posto(QStringLiteral("SOLDA") + p, 1, oito);
        pint = f->Posto(QStringLiteral("PINT") + p, 1, oito);
        tt = f->Posto(QStringLiteral("TT") + p, 3, oito);
        for (const QString& posto : {corte, pint, tt})
            FinsDeSemana(posto, QDate(2026, 2, 1), QDate(2026, 4, 30));
        f->Sql(QStringLiteral("CREATE TABLE IF NOT EXISTS tb_gancho2500 (texto text)"));
        f->Sql(QStringLiteral("DELETE FROM tb_gancho2500"));
        clsScript(&ctx->ctx).SalvaScript(
            2500,
            QStringLiteral("DadosADO.ExecutaComando \"INSERT INTO tb_gancho2500 VALUES ('\" & Col(1) & \"|\" & "
                           "Col(2) & \"|\" & Col(3) & \"|\" & Col(4) & \"')\""));
    }

    // Root 01 (SOLDA, PINT), 01.01 (CORTE, SOLDA) with 01.01.01 (CORTE), 01.02 (CORTE, TT):
    // delivery Friday the 20th of March 2026.
    void MontaOrdem(QVariantMap campos = {})
    {
        if (!campos.contains("dtentr"))
            campos.insert("dtentr", QStringLiteral("2026-03-20"));
        if (!campos.contains("data"))
            campos.insert("data", QStringLiteral("2026-03-02"));
        os = f->Ordem(campos);
        raiz = f->Posicao(os, 0, 2, {{"hierarquia", "01"}});
        filho1 = f->Posicao(os, raiz, 2, {{"hierarquia", "01.01"}});
        neto = f->Posicao(os, filho1, 4, {{"hierarquia", "01.01.01"}});
        filho2 = f->Posicao(os, raiz, 2, {{"hierarquia", "01.02"}});
        f->Sql(QStringLiteral("UPDATE cadpos SET posicao = auto WHERE nrserv = ?"), {os});
        r10 = f->Sequencia(raiz, 10, solda, {{"tempo", 30}});
        r20 = f->Sequencia(raiz, 20, pint, {{"tempo", 30}});
        rFeita = f->Sequencia(raiz, 30, pint, {{"concluido", 1}, {"data", "2026-01-05"}});
        a10 = f->Sequencia(filho1, 10, corte);
        a20 = f->Sequencia(filho1, 20, solda);
        n10 = f->Sequencia(neto, 10, corte);
        b10 = f->Sequencia(filho2, 10, corte);
        b20 = f->Sequencia(filho2, 20, tt);
    }
    QString Datas()
    {
        QStringList datas;
        for (int s : {r10, r20, rFeita, a10, a20, n10, b10, b20})
            datas << Linhas(QStringLiteral("SELECT to_char(data, 'DD/MM HH24:MI') FROM cadseq WHERE auto = ?"), {s});
        return datas.join(QLatin1Char(' '));
    }
    QString Minimo() { return Linhas(QStringLiteral("SELECT datainiciominimo FROM cados WHERE nrserv = ?"), {os}); }
    QString Gancho() { return Linhas(QStringLiteral("SELECT texto FROM tb_gancho2500")); }
    void Programa(const QString& entrega = QStringLiteral("2026-03-20"), bool forcar = true)
    {
        ModuloAgruSeq(ctx->ctx).ReprogramaSequenciasOS(os, QDateTime::fromString(entrega, Qt::ISODate), forcar);
    }

    static int s_rodada;
    QString corte, solda, pint, tt;
    int os = 0, raiz = 0, filho1 = 0, neto = 0, filho2 = 0;
    int r10 = 0, r20 = 0, rFeita = 0, a10 = 0, a20 = 0, n10 = 0, b10 = 0, b20 = 0;
};
int ProgramacaoOS::s_rodada = 0;

TEST_F(ProgramacaoOS, TresNiveisComDatasContadasAMao)
{
    Parametros({{"diasleadtimett", 2}});
    MontaOrdem();
    Programa();
    // top: PINT Thu 19, SOLDA Wed 18; middle: slot 2 is outside (only 01.02 has TT there) and
    // walks two days of SOLDA, which has no calendar (Mon 16), slot 1 CORTE skips the weekend
    // (Fri 13); bottom: CORTE Thu 12. The concluded step keeps its date.
    EXPECT_EQ(Datas(),
              "18/03 00:00 19/03 00:00 05/01 00:00 13/03 00:00 16/03 00:00 12/03 00:00 13/03 00:00 16/03 00:00");
    EXPECT_EQ(Minimo(), "2026-03-02T00:00:00.000") << "today, stored once";
    EXPECT_EQ(Gancho(), QStringLiteral("%1|20/03/2026|Verdadeiro|02/03/2026").arg(os));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(ProgramacaoOS, PortaoEGancho)
{
    MontaOrdem();
    const QString antes = Datas();
    Programa(QStringLiteral("2026-03-20"), false);
    EXPECT_EQ(Datas(), antes) << "ReprogramaOS off and not forced: nothing planned";
    EXPECT_EQ(Minimo(), "-");
    EXPECT_EQ(Gancho(), QStringLiteral("%1|20/03/2026|Falso|02/03/2026").arg(os)) << "the hook still runs";

    Parametros({{"reprogramaos", 1}});
    Programa(QStringLiteral("2026-03-20"), false);
    EXPECT_NE(Datas(), antes);

    // through the services the subsystem registers: the order module's and the scripts'
    RegistraScheduling(ctx->ctx);
    f->Sql(QStringLiteral("UPDATE cadseq SET data = NULL WHERE nrserv = ?"), {os});
    ctx->ctx.Servico<ReprogramacaoSequenciasOS>().ReprogramaSequenciasOS(os, QDate(2026, 3, 20), false);
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadseq WHERE nrserv = ? AND data IS NOT NULL", {os}), "7");
    f->Sql(QStringLiteral("UPDATE cadseq SET data = NULL WHERE nrserv = ?"), {os});
    ctx->ctx.Servico<ProgramacaoScripts>().ReprogramaSequenciasOS(os, QDate(2026, 3, 20).startOfDay(), true);
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadseq WHERE nrserv = ? AND data IS NOT NULL", {os}), "7");
}

TEST_F(ProgramacaoOS, SemSequenciaNaoHaGanchoTodasConcluidasHa)
{
    os = f->Ordem({{"dtentr", "2026-03-20"}});
    Programa();
    EXPECT_EQ(Gancho(), "") << "an order without any sequence ends the run without the hook";
    EXPECT_EQ(Minimo(), "-");

    MontaOrdem();
    f->Sql(QStringLiteral("UPDATE cadseq SET concluido = 1, data = '2026-01-05' WHERE nrserv = ?"), {os});
    Programa();
    EXPECT_EQ(Linhas("SELECT DISTINCT data::date FROM cadseq WHERE nrserv = ?", {os}), "2026-01-05");
    EXPECT_EQ(Gancho(), QStringLiteral("%1|20/03/2026|Verdadeiro|02/03/2026").arg(os));
}

TEST_F(ProgramacaoOS, EntregaHojeOuAntesPoeTudoEmHoje)
{
    for (const char* entrega : {"2026-03-02", "2026-02-27"}) {
        MontaOrdem({{"dtentr", QString::fromLatin1(entrega)}});
        Programa(QString::fromLatin1(entrega));
        EXPECT_EQ(Linhas("SELECT DISTINCT data FROM cadseq WHERE nrserv = ?", {os}), "2026-03-02T00:00:00.000")
            << "concluded ones too: " << entrega;
    }
}

TEST_F(ProgramacaoOS, ProcedimentoDoServidorNoLugar)
{
    Parametros({{"usarreproseqsp", 1}, {"diasleadtimett", 2}});
    MontaOrdem();
    f->Sql(QStringLiteral("DELETE FROM cadseq WHERE auto = ?"), {rFeita});
    Programa();
    // each step one working day of its own workstation before the next step of its position, a
    // position's last step before its parent's first; the outside step two days of TT
    QStringList datas;
    for (int s : {r10, r20, a10, a20, n10, b10, b20})
        datas << Linhas(QStringLiteral("SELECT to_char(data, 'DD/MM') FROM cadseq WHERE auto = ?"), {s});
    EXPECT_EQ(datas.join(' '), "18/03 19/03 16/03 17/03 13/03 13/03 16/03");
    EXPECT_EQ(Gancho(), QStringLiteral("%1|20/03/2026|Verdadeiro|02/03/2026").arg(os));
}

TEST_F(ProgramacaoOS, InicioMinimo)
{
    // null with 5 start days: the fifth day on which every workstation of the order works
    Parametros({{"reprogramarsequenciadiasinicio", 5}});
    MontaOrdem();
    Programa();
    EXPECT_EQ(Minimo(), "2026-03-09T00:00:00.000");
    // a stored one is never worked out again
    Parametros({{"reprogramarsequenciadiasinicio", 1}});
    Programa();
    EXPECT_EQ(Minimo(), "2026-03-09T00:00:00.000");

    // fewer working days than asked before delivery: the delivery date
    Parametros({{"reprogramarsequenciadiasinicio", 5}});
    MontaOrdem({{"dtentr", "2026-03-04"}});
    Programa(QStringLiteral("2026-03-04"));
    EXPECT_EQ(Minimo(), "2026-03-04T00:00:00.000");

    // a past one holds the run at today and stays stored
    Parametros({{"reprogramarsequenciadiasinicio", 0}});
    MontaOrdem({{"datainiciominimo", "2026-02-20"}, {"dtentr", "2026-03-05"}});
    Programa(QStringLiteral("2026-03-05"));
    EXPECT_EQ(Minimo(), "2026-02-20T00:00:00.000");
    EXPECT_EQ(Linhas("SELECT min(data)::date FROM cadseq WHERE nrserv = ? AND concluido = 0", {os}), "2026-03-02");

    // steps before the minimum start land on it, even on a Sunday (CORTE does not work then)
    Parametros({{"diasleadtimett", 2}});
    MontaOrdem({{"datainiciominimo", "2026-03-15"}});
    Programa();
    EXPECT_EQ(Datas(),
              "18/03 00:00 19/03 00:00 05/01 00:00 15/03 00:00 16/03 00:00 15/03 00:00 15/03 00:00 16/03 00:00");
}

TEST_F(ProgramacaoOS, EstouroNaMontagemSegueComAsFamiliasProntas)
{
    os = f->Ordem({{"dtentr", "2026-03-20"}, {"data", "2026-03-02"}});
    raiz = f->Posicao(os, 0, 1, {{"hierarquia", "01"}});
    filho1 = f->Posicao(os, raiz, 1, {{"hierarquia", "01.01"}});
    r10 = f->Sequencia(raiz, 10, solda, {{"data", "2026-01-05"}});
    r20 = f->Sequencia(raiz, 40000, pint, {{"data", "2026-01-05"}});
    a10 = f->Sequencia(filho1, 10, pint);
    Programa();
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Erro: 6 - Estouro"});
    // the deeper level was built before the top one failed: planned from the delivery date
    EXPECT_EQ(
        Linhas("SELECT to_char(data, 'DD/MM') FROM cadseq WHERE auto IN (?, ?, ?) ORDER BY auto", {r10, r20, a10}),
        "05/01 05/01 19/03");
    EXPECT_EQ(Gancho(), QStringLiteral("%1|20/03/2026|Verdadeiro|02/03/2026").arg(os)) << "the run went on";
}

TEST_F(ProgramacaoOS, ErroNoMeioDaCorridaGuardaAsDatasAntigas)
{
    MontaOrdem();
    const int falha = os;
    f->Sql(QStringLiteral("UPDATE cadseq SET data = '2026-01-10' WHERE nrserv = ?"), {falha});
    f->Sql(QStringLiteral("CREATE OR REPLACE FUNCTION tg_falha_programacao() RETURNS trigger LANGUAGE plpgsql AS $$"
                          " BEGIN IF NEW.nrserv = %1 AND NEW.data > '2026-03-01' THEN"
                          " RAISE EXCEPTION 'sequência travada'; END IF; RETURN NEW; END $$")
               .arg(falha));
    f->Sql(QStringLiteral("CREATE TRIGGER tg_falha_programacao BEFORE UPDATE ON cadseq FOR EACH ROW"
                          " EXECUTE FUNCTION tg_falha_programacao()"));
    MontaOrdem();
    const int seguinte = os;
    ModuloAgruSeq(ctx->ctx).ReprogramaLote(
        {{falha, QDate(2026, 3, 20).startOfDay()}, {seguinte, QDate(2026, 3, 20).startOfDay()}}, true);
    f->Sql(QStringLiteral("DROP TRIGGER tg_falha_programacao ON cadseq"));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.startsWith("Erro: ")) << qPrintable(ctx->dialogos.caixas[0].texto);
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.contains("sequência travada"));
    EXPECT_EQ(Linhas("SELECT DISTINCT data::date FROM cadseq WHERE nrserv = ?", {falha}), "2026-01-10")
        << "one statement per order: nothing of it written";
    EXPECT_EQ(Linhas("SELECT datainiciominimo FROM cados WHERE nrserv = ?", {falha}), "-");
    EXPECT_EQ(Gancho(), QStringLiteral("%1|20/03/2026|Verdadeiro|02/03/2026").arg(seguinte))
        << "no hook after the error; the next order is planned";
}

} // namespace
