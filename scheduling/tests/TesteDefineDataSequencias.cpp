// The server's scheduling procedure on its own rules, and against the engine where both plan the
// same way: one position per level, the plain mode, a stored minimum start, outside leads of a
// day or more.
#include "ApoioProgramacao.h"
#include "scheduling/ModuloAgruSeq.h"

#include <random>

namespace {

// Seeds two inside workstations and an outside one, runs the server procedure on an order and
// reads the planned dates back as text. The last test plans the same orders with the engine and
// compares both results.
class DefineDataSequencias : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        const QString p = QString::number(++s_rodada);
        const QVariantMap oito{{"horas", 8}};
        a = f->Posto("SA" + p, 1, oito);
        b = f->Posto("SB" + p, 1, oito);
        t = f->Posto("ST" + p, 3, oito);
        // The closed weekends run from February to June, around the dates planned here. SB gets
        // none, so Saturdays and Sundays are working days for it.
        FinsDeSemana(a, QDate(2026, 2, 1), QDate(2026, 6, 30));
        FinsDeSemana(t, QDate(2026, 2, 1), QDate(2026, 6, 30));
        // The general lead of outside steps, in working days; a step with a treatment uses the
        // treatment's own lead.
        f->Sql("UPDATE cadpartez SET diasleadtimett = 2");
    }
    void Executa(int os) { f->Sql("SELECT pDefineDataSequencias(?)", {os}); }
    QString Data(int seq) { return Linhas("SELECT to_char(data, 'DD/MM HH24:MI') FROM cadseq WHERE auto = ?", {seq}); }

    static int s_rodada;
    QString a, b, t;
};
int DefineDataSequencias::s_rodada = 0;

TEST_F(DefineDataSequencias, CasosDoProcedimento)
{
    const int os = f->Ordem({{"dtentr", "2026-03-20"}, {"data", "2026-03-02"}});
    const int raiz = f->Posicao(os, 0, 1, {{"hierarquia", "01"}});
    const int filho = f->Posicao(os, raiz, 1, {{"hierarquia", "01.01"}});
    // posicao repeats the row's own auto, which is known only after the insert, so it is filled
    // afterwards for the whole order.
    f->Sql("UPDATE cadpos SET posicao = auto WHERE nrserv = ?", {os});
    const int trat =
        f->Insere("cadtrat", {{"codigo", 90 + s_rodada}, {"descricao", "Zincar"}, {"leadtime", 4}}, "codigo").toInt();
    // This step keeps its date and still sets the limit of the child position, whose last step
    // counts back from the 12th.
    const int r10 = f->Sequencia(raiz, 10, a, {{"concluido", 1}, {"data", "2026-03-12"}});
    // The delivery is Friday 20 March. Four working days back, over the 19th, 18th and 17th, is
    // Monday the 16th, with no weekend in between.
    const int r20 = f->Sequencia(raiz, 20, t, {{"codtrat", trat}});
    const int semGrupo = f->Sequencia(raiz, 15, QString(), {{"data", "2026-01-02"}});
    const int f10 = f->Sequencia(filho, 10, b);
    const int f20 = f->Sequencia(filho, 20, t);
    Executa(os);
    EXPECT_EQ(Data(r10), "12/03 00:00") << "a concluded step is not planned";
    EXPECT_EQ(Data(semGrupo), "02/01 00:00") << "a step whose workstation has no machine group is not planned";
    // the top position's last step, outside: its treatment's 4 working days before delivery
    EXPECT_EQ(Data(r20), "16/03 00:00");
    // the child's last step starts from the parent's first step, concluded: the 12th; the
    // general lead of 2 working days of ST
    EXPECT_EQ(Data(f20), "10/03 00:00");
    EXPECT_EQ(Data(f10), "09/03 00:00") << "SB has no calendar: the day before";
    EXPECT_EQ(Linhas("SELECT datainiciominimo FROM cados WHERE nrserv = ?", {os}), "2026-03-02T10:00:00.000")
        << "no start days: now, with its time";

    // a lead of 0 (no treatment lead, none in general) leaves the outside step on the next date
    f->Sql("UPDATE cadpartez SET diasleadtimett = 0");
    Executa(os);
    EXPECT_EQ(Data(f20), "12/03 00:00");
}

TEST_F(DefineDataSequencias, EntregaHojeComAHoraEInicioPorUmPosto)
{
    const int hoje = f->Ordem({{"dtentr", "2026-03-02"}});
    const int p = f->Posicao(hoje, 0, 1, {{"hierarquia", "01"}});
    f->Sql("UPDATE cadpos SET posicao = auto WHERE nrserv = ?", {hoje});
    const int s1 = f->Sequencia(p, 10, a, {{"concluido", 1}});
    const int s2 = f->Sequencia(p, 20, a);
    Executa(hoje);
    // A delivery on the current day gives both steps the present date and hour, the concluded one
    // included, whereas the order of the previous test leaves a concluded step alone.
    EXPECT_EQ(Data(s1) + " " + Data(s2), "02/03 10:00 02/03 10:00") << "every sequence, with the time";

    // the start-day count takes Saturday the 7th, when only SB works
    f->Sql("UPDATE cadpartez SET reprogramarsequenciadiasinicio = 5");
    // Five days on from Monday 2 March are the 3rd, 4th, 5th, 6th and 7th. The Saturday counts
    // because one workstation of the order is open on it.
    const int os = f->Ordem({{"dtentr", "2026-04-30"}, {"data", "2026-03-02"}});
    const int q = f->Posicao(os, 0, 1, {{"hierarquia", "01"}});
    f->Sql("UPDATE cadpos SET posicao = auto WHERE nrserv = ?", {os});
    f->Sequencia(q, 10, a);
    f->Sequencia(q, 20, b);
    Executa(os);
    EXPECT_EQ(Linhas("SELECT datainiciominimo::date FROM cados WHERE nrserv = ?", {os}), "2026-03-07");
    // Goes back to 0 so the start-day count does not carry over to other cases.
    f->Sql("UPDATE cadpartez SET reprogramarsequenciadiasinicio = 0");
}

TEST_F(DefineDataSequencias, IgualAoMotorOndeAsRegrasSeEncontram)
{
    // The fixed seed draws the same 25 orders on each run of the same build, so a difference can
    // be repeated.
    std::mt19937 rnd(5);
    // Both ends are included: n(10, 60) puts a delivery between 12 March and 1 May, inside the
    // weekend calendar.
    auto n = [&rnd](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rnd); };
    const QStringList postos = {a, b, t};
    std::vector<int> ordens;
    for (int i = 0; i < 25; ++i) {
        const QDate entrega = QDate(2026, 3, 2).addDays(n(10, 60));
        // With the minimum start already stored, both sides plan against the same limit instead of
        // one taken from the clock.
        const int os = f->Ordem({{"dtentr", entrega.startOfDay()}, {"datainiciominimo", "2026-03-04"}});
        ordens.push_back(os);
        int pai = 0;
        QString caminho;
        for (int nivel = 0, niveis = n(1, 3); nivel < niveis; ++nivel) {
            // Each level hangs under the one before it, giving 01, 01.01 and 01.01.01, and pai
            // carries the parent's id down.
            caminho += (caminho.isEmpty() ? "" : ".") + QStringLiteral("01");
            pai = f->Posicao(os, pai, 1, {{"hierarquia", caminho}});
            for (int s = 1, passos = n(1, 4); s <= passos; ++s)
                f->Sequencia(pai, s * 10, postos[n(0, 2)]);
        }
        f->Sql("UPDATE cadpos SET posicao = auto WHERE nrserv = ?", {os});
    }
    for (int os : ordens)
        Executa(os);
    // Order numbers grow with each insert, so this condition selects the orders made here. The
    // cast drops the time of day, and only dates are compared.
    const QString servidor = Linhas("SELECT auto, data::date FROM cadseq WHERE nrserv >= ? ORDER BY auto", {ordens[0]});
    // Without this, a step the engine skips would keep the server's date and count as equal.
    f->Sql("UPDATE cadseq SET data = NULL WHERE nrserv >= ?", {ordens[0]});
    for (int os : ordens)
        ModuloAgruSeq(ctx->ctx).ReprogramaSequenciasOS(
            os,
            Linhas("SELECT dtentr FROM cados WHERE nrserv = ?", {os}).isEmpty()
                ? QDateTime()
                : QDateTime::fromString(Linhas("SELECT dtentr FROM cados WHERE nrserv = ?", {os}), Qt::ISODateWithMs),
            true);
    EXPECT_EQ(Linhas("SELECT auto, data::date FROM cadseq WHERE nrserv >= ? ORDER BY auto", {ordens[0]}), servidor);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

} // namespace
