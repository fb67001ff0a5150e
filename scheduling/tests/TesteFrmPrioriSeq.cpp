// The priorities screen over a listing handed over as a query with bound values, the machine-load
// screen and the grouped booking's time call, through the form fixture on the run's cluster.
#include "ApoioProgramacao.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "formkit/lookup/CtrlText.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/agrupamento/ModuloOSAgrupamento.h"
#include "scheduling/prioridades/FrmPrioriSeq.h"
#include "testkit/TelaTeste.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using testkit::TelaTeste;

// The listing of the production report's machine programming, by position as the screen reads it.
const char* const kListagem =
    "SELECT s.prioridade, p.espessura, s.data, o.dtentr, s.tempo * (p.quant - get_qtd_apontada_programa(s.auto)), "
    "p.quant - get_qtd_apontada_programa(s.auto), s.status, coalesce(s.apont2, ''), s.nrserv, p.hierarquia, s.auto, "
    "c.nomecli, p.bruta, p.descricao, t.descricao FROM cadseq s JOIN cadpos p ON p.auto = s.posicao "
    "JOIN cados o ON o.nrserv = p.nrserv LEFT JOIN cadcli c ON c.codicli = o.cliente "
    "LEFT JOIN cadposto t ON t.codigo = s.posto WHERE o.ordem = ?";

class FrmPrioriSeqTeste : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        semente->Esvazia({"cadexe", "cadseq", "cadpos", "cados", "cadposto", "cadfilacarga", "cadaltdad", "cadalt"});
        if (!f->Valor("SELECT 1 FROM cadcli WHERE codicli = 77").isValid())
            f->Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (77, 'Metalúrgica Alfa')");
        laser = f->Posto("LASER", 1, {{"descricao", "Laser"}});
        expedicao = f->Posto("EXP", 2, {{"descricao", "Expedição"}});
        Parametros({{"apontatelapri", 1}});
    }
    int Ordem(const QString& pedido = "PR-1")
    {
        return f->Ordem({{"ordem", pedido}, {"cliente", 77}, {"responsavel", 7}, {"dtentr", "2026-03-20"}});
    }
    TelaTeste Abre(const QString& pedido = "PR-1", const QString& duplicado = QString())
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmPrioriSeq", {RegistraScheduling});
        QString sql = QString::fromUtf8(kListagem);
        QVariantList valores{pedido};
        if (!duplicado.isEmpty()) {
            sql += QStringLiteral(" UNION ALL ") + QString::fromUtf8(kListagem);
            valores << duplicado;
        }
        tela.Form<FrmPrioriSeq>().DefineConsulta(sql + QStringLiteral(" ORDER BY 11"), valores);
        return tela;
    }
    static void Seleciona(TelaTeste& tela, QList<int> linhas)
    {
        auto& lv = tela.Controle<QTreeWidget>("LV1");
        lv.clearSelection();
        for (int l : linhas)
            lv.topLevelItem(l)->setSelected(true);
    }
    static QStringList Coluna(TelaTeste& tela, int coluna)
    {
        auto& lv = tela.Controle<QTreeWidget>("LV1");
        QStringList r;
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            r << lv.topLevelItem(i)->text(coluna);
        return r;
    }
    QString laser, expedicao;
};

TEST_F(FrmPrioriSeqTeste, ListaDefineEFilaDeCarga)
{
    const int os = Ordem();
    const int p = f->Posicao(os, 0, 10, {{"hierarquia", "01"}, {"bruta", "D-1"}, {"descricao", "Base"}});
    const int a = f->Sequencia(p, 10, laser, {{"prioridade", 3}, {"data", "2026-03-10"}, {"tempo", 2}});
    const int b = f->Sequencia(p, 20, laser, {{"data", "2026-03-11"}});
    f->Execucao(a, 4);
    const int os2 = Ordem("PR-1"), os3 = Ordem("PR-1");
    const int c = f->Sequencia(f->Posicao(os2, 0, 1), 10, laser);
    const int d = f->Sequencia(f->Posicao(os3, 0, 1), 10, laser);
    // the queue: os at 7, os2 at 3, os3 at 5, and another order's row at 4 that keeps its place
    for (auto [nr, ordem] : {std::pair{os, 7}, {os2, 3}, {os3, 5}, {9999, 4}})
        f->Insere("cadfilacarga", {{"nrserv", nr}, {"ordem", ordem}});

    auto tela = Abre("PR-1", "PR-1");
    EXPECT_EQ(tela.Form().windowTitle(), "Prioridade das Sequencias");
    auto& lv = tela.Controle<QTreeWidget>("LV1");
    EXPECT_EQ(lv.columnCount(), 16);
    EXPECT_EQ(lv.headerItem()->text(15), "Fila Carga");
    ASSERT_EQ(lv.topLevelItemCount(), 4) << "every sequence once, though the query repeats it";
    QStringList primeira;
    for (int col = 0; col < 16; ++col)
        primeira << lv.topLevelItem(0)->text(col);
    EXPECT_EQ(primeira.mid(0, 6), (QStringList{"3", "", "10/03/26", "20/03/26", "12", "6"}));
    EXPECT_EQ(
        primeira.mid(8),
        (QStringList{QString::number(os), "01", QString::number(a), "Metalúrgica Alfa", "D-1", "Base", "Laser", "7"}));
    EXPECT_EQ(Coluna(tela, 15), (QStringList{"7", "7", "3", "5"}));

    // a priority out of range writes nothing
    Seleciona(tela, {0, 1});
    tela.Digita("Text_0", "40000");
    tela.Digita("Text_1", "12/03/2026");
    tela.Clica("CmdDef");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"O número da Prioridade não pode ser inferior a -32768 e superior a 32767."});
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadalt").toInt(), 0);
    // only the date: one header per sequence, one detail where the date changed
    f->Sql("UPDATE cadseq SET data = '2026-03-12' WHERE auto = ?", {b});
    tela.Controle<QLineEdit>("Text_0").clear();
    tela.Clica("CmdDef");
    EXPECT_EQ(Linhas("SELECT to_char(data, 'DD/MM'), coalesce(prioridade::text, '-') FROM cadseq WHERE auto IN (?, ?) "
                     "ORDER BY auto",
                     {a, b}),
              "12/03/3 12/03/-");
    EXPECT_EQ(Linhas("SELECT a.tela, a.ref, d.campo FROM cadalt a LEFT JOIN cadaltdad d ON d.codalt = a.codigo "
                     "ORDER BY a.ref::int"),
              QStringLiteral("FrmPos - Sequencia/%1/Data FrmPos - Sequencia/%2/-").arg(a).arg(b));
    EXPECT_EQ(tela.Texto("Text_1"), QString());
    // "abc" as priority: the other fields still go
    Seleciona(tela, {2});
    tela.Digita("Text_0", "abc");
    tela.Controle<CtrlText>("CtrlPosto").setCodigo("EXP");
    tela.Clica("CmdDef");
    EXPECT_EQ(Linhas("SELECT posto || '/' || coalesce(prioridade::text, '-') FROM cadseq WHERE auto = ?", {c}),
              "EXP/-");
    // What only looks like a number or a date, still in its box when "Definir" is pressed, is
    // refused with the box's message and nothing is written: "1.5" is no priority 15, "02/13/2026"
    // no 13 February.
    const int alteracoes = f->Valor("SELECT count(*) FROM cadalt").toInt();
    const auto seqC = [&] {
        return Linhas("SELECT coalesce(prioridade::text, '-') || '/' || to_char(data, 'DD/MM/YYYY') FROM cadseq "
                      "WHERE auto = ?",
                      {c});
    };
    const QString antes = seqC();
    tela.Digita("Text_0", "1.5");
    tela.Clica("CmdDef");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Valor Inválido!"});
    EXPECT_EQ(tela.Foco(), "Text_0");
    tela.Digita("Text_0", "");
    tela.Digita("Text_1", "02/13/2026");
    tela.Clica("CmdDef");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Data Inválida!"});
    EXPECT_EQ(tela.Foco(), "Text_1");
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadalt").toInt(), alteracoes);
    EXPECT_EQ(seqC(), antes);

    // the queue rows at 7, 3 and 5 become 3, 5 and 7 in list order
    tela.Clica("CmdFilaCarga");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Atualizado com sucesso!"});
    EXPECT_EQ(Linhas("SELECT nrserv, ordem FROM cadfilacarga ORDER BY nrserv"),
              QStringLiteral("%1/3 %2/5 %3/7 9999/4").arg(os).arg(os2).arg(os3));
    EXPECT_EQ(Coluna(tela, 15), (QStringList{"3", "3", "5", "7"}));
    Q_UNUSED(d);

    // with a CAM program chosen: its utilities are not in this installation, and the nesting
    // program's procedure is missing
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdCNC").isEnabled());
    ctx->ctx.SoftwareCAMAtivo = 1;
    auto cam = Abre();
    cam.Clica("CmdCNC");
    EXPECT_EQ(cam.Mensagens(), QStringList{"A integração com o programa CAM não está disponível nesta instalação."});
    cam.Clica("CmdImpEstoque");
    EXPECT_EQ(cam.Mensagens(),
              QStringList{"O procedimento atualiza_sigma da integração com o programa de nesting "
                          "não está instalado neste banco de dados."});
}

TEST_F(FrmPrioriSeqTeste, ApontarEmUmaTransacao)
{
    const int os = Ordem();
    const int p = f->Posicao(os, 0, 10, {{"hierarquia", "01"}});
    const int a = f->Sequencia(p, 10, laser, {{"status", "LB"}});
    const int b = f->Sequencia(p, 20, laser, {{"status", "BL"}});
    const int e = f->Sequencia(p, 30, expedicao, {{"status", "BL"}});
    f->Execucao(a, 4);
    auto tela = Abre();
    ASSERT_EQ(tela.Controle<QTreeWidget>("LV1").topLevelItemCount(), 3);
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdAponta").isEnabled());
    // nothing selected: nothing runs
    Seleciona(tela, {});
    tela.Clica("CmdAponta");
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadexe").toInt(), 1);

    // a failure after the procedure takes its executions back with it
    f->Sql("CREATE FUNCTION vk_teste_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
           "RAISE EXCEPTION 'falha de teste'; END $$");
    f->Sql("CREATE TRIGGER vk_teste_falha BEFORE UPDATE ON cadseq FOR EACH ROW EXECUTE FUNCTION vk_teste_falha()");
    Seleciona(tela, {0, 2});
    tela.Clica("CmdAponta");
    EXPECT_EQ(tela.Mensagens().size(), 1);
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadexe").toInt(), 1);
    EXPECT_TRUE(tela.Form().isEnabled());
    f->Sql("DROP TRIGGER vk_teste_falha ON cadseq");
    f->Sql("DROP FUNCTION vk_teste_falha()");

    tela.Clica("CmdAponta");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_EQ(Linhas("SELECT programa, quant, obs FROM cadexe WHERE obs IS NOT NULL"),
              QStringLiteral("%1/6/Apontado via Tornavo").arg(a));
    // the position's steps recomputed: the first done; the shipping step is not booked
    EXPECT_EQ(Linhas("SELECT status, concluido FROM cadseq WHERE auto IN (?, ?, ?) ORDER BY auto", {a, b, e}),
              "EX/1 BL/0 BL/0");
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdAponta").isEnabled());

    // without the setting the button stays off
    Parametros({{"apontatelapri", 0}});
    auto outra = Abre();
    EXPECT_FALSE(outra.Controle<QPushButton>("CmdAponta").isEnabled());
    outra.Captura();
}

TEST_F(FrmPrioriSeqTeste, CargaMaquinaDoDia)
{
    const int os = f->Ordem({{"situacao", 1}, {"empresa", 1}});
    const int p = f->Posicao(os, 0, 10);
    f->Sequencia(p, 10, laser, {{"data", "2026-03-10"}, {"tempo", 30}, {"qtdapontada", 4}});
    f->Sequencia(p, 20, laser, {{"data", "2026-03-10"}, {"tempo", 6}, {"qtdapontada", 0}});
    f->Sequencia(p, 30, laser, {{"data", "2026-03-10"}, {"tempo", 60}, {"qtdapontada", 0}, {"concluido", 1}});
    f->Sequencia(p, 40, laser, {{"data", "2026-03-11"}, {"tempo", 60}, {"qtdapontada", 0}});
    auto tela = TelaTeste::Abre(*ctx, "FrmCargMaq", {RegistraScheduling});
    EXPECT_EQ(tela.Form().windowTitle(), "Carga Maquina");
    tela.Clica("CmdVis");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É obrigatório o preenchimento do campo data."});
    EXPECT_EQ(tela.Controle<QListWidget>("lstcarga").count(), 0);
    tela.Digita("Text_0", "10032026");
    tela.Clica("CmdVis");
    auto& lista = tela.Controle<QListWidget>("lstcarga");
    ASSERT_EQ(lista.count(), 3);
    EXPECT_EQ(lista.item(0)->text(), "Posto       Trabalho                    Tempo(hrs) Data");
    EXPECT_EQ(lista.item(1)->text(), QString(98, QLatin1Char('-')));
    // (6 × 30 + 10 × 6) / 60 = 4 hours; the concluded step does not count
    EXPECT_EQ(lista.item(2)->text(), "LASER        Laser                           4,00  10/03/26  ");
    tela.Captura();
    // Asked while the date is still in its box (Alt+V): read day first as the box reads it; a
    // month-first date is refused with the box's message and the list stays.
    struct Caso {
        const char* digitado;
        const char* mensagem; // nullptr: listed
    };
    for (const Caso& c : {Caso{"10/3/26", nullptr}, Caso{"03/13/2026", "Data Inválida!"}, Caso{"10.03.2026", "Data Inválida!"}}) {
        tela.Digita("Text_0", c.digitado);
        tela.Clica("CmdVis");
        EXPECT_EQ(tela.Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{}) << c.digitado;
        ASSERT_EQ(lista.count(), 3) << c.digitado;
        EXPECT_EQ(lista.item(2)->text(), "LASER        Laser                           4,00  10/03/26  ") << c.digitado;
    }
}

TEST_F(FrmPrioriSeqTeste, HorarioDoApontamentoAgrupado)
{
    const int os = Ordem();
    const int p1 = f->Posicao(os, 0, 10), p2 = f->Posicao(os, 0, 5);
    const int a = f->Sequencia(p1, 10, laser, {{"tempounitario", 1}, {"tempopreparo", 10}});
    const int b = f->Sequencia(p2, 10, laser, {{"tempounitario", 2}, {"autoagru", a}});
    f->Sql("UPDATE cadseq SET autoagru = ? WHERE auto = ?", {a, a});
    f->Execucao(a, 0, {{"autoexeagru", 42}});
    f->Execucao(b, 0, {{"autoexeagru", 42}});
    const QDateTime inicio(QDate(2026, 3, 2), QTime(8, 0));
    EXPECT_TRUE(ModuloOS::MudaHorarioApontamentoAgrupado(ctx->ctx, 42, inicio, inicio.addSecs(45 * 60)));
    EXPECT_EQ(Linhas("SELECT to_char(inicio, 'HH24:MI:SS'), to_char(fim, 'HH24:MI:SS'), corrigido FROM cadexe "
                     "ORDER BY auto"),
              "08:00:00/08:22:30/1 08:22:30/08:45:00/1");
    // an end before the start fails, goes to the error report and changes nothing
    EXPECT_FALSE(ModuloOS::MudaHorarioApontamentoAgrupado(ctx->ctx, 42, inicio, inicio.addSecs(-60)));
    EXPECT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_EQ(Linhas("SELECT to_char(fim, 'HH24:MI:SS') FROM cadexe ORDER BY auto"), "08:22:30 08:45:00");
}

} // namespace
