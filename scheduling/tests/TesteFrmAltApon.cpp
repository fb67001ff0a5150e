// The execution-correction dialogs and the outside-service editor through the form fixture, on
// executions written as the shop-floor program writes them.
#include "ApoioProgramacao.h"
#include "formkit/grade/RodapeGrade.h"
#include "formkit/lookup/CtrlText.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/apontamento/FrmAltApon.h"
#include "scheduling/apontamento/FrmApont2.h"
#include "scheduling/apontamento/FrmEditaSolServ.h"
#include "scheduling/apontamento/FrmObsApon.h"
#include "sheets/gabaritos/GabaritoView.h"
#include "testkit/TelaTeste.h"

#include <QAbstractItemModel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using testkit::Direito;
using testkit::TelaTeste;

class FrmAltAponTeste : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        semente->Esvazia({"cadexe", "cadexeagru", "cadsolservitem", "cadsolserv", "cadseq", "cadpos", "cados",
                          "cadposto", "cadaltdad", "cadalt"});
        if (!f->Valor("SELECT 1 FROM cadcli WHERE codicli = 77").isValid())
            f->Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (77, 'Metalúrgica Alfa')");
        posto = f->Posto("LASER", 1, {{"descricao", "Laser"}});
        if (s_grupo == 0)
            s_grupo = semente->Grupo("Apontamentos", {Direito("mnRelApont")});
        ctx->ctx.GrupoUsuario = s_grupo;
    }
    TelaTeste Abre(const QString& lista)
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmAltApon", {RegistraScheduling});
        tela.Form<FrmAltApon>().setApontamentos(lista);
        return tela;
    }
    QString Tempos()
    {
        return Linhas("SELECT auto, to_char(data, 'DD'), to_char(inicio, 'DD HH24:MI'), to_char(fim, 'DD HH24:MI'), "
                      "corrigido FROM cadexe ORDER BY auto");
    }
    static int s_grupo;
    QString posto;
};
int FrmAltAponTeste::s_grupo = 0;

TEST_F(FrmAltAponTeste, ExecucoesAvulsasComSeuRegistro)
{
    const int os = f->Ordem({{"cliente", 77}, {"situacao", 3}, {"valorexecutado", -1}});
    const int outra = f->Ordem({{"cliente", 77}, {"situacao", 1}, {"valorexecutado", -1}});
    const int s1 = f->Sequencia(f->Posicao(os, 0, 10), 10, posto);
    const int s2 = f->Sequencia(f->Posicao(outra, 0, 5), 10, posto);
    const int a = f->Execucao(s1, 4, {{"inicio", "2026-03-02 08:00"}, {"fim", "2026-03-02 09:00"}});
    const int b = f->Execucao(s1, 2, {{"inicio", "2026-03-02 10:00"}, {"fim", "2026-03-02 11:30"}});
    const int c = f->Execucao(s2, 1, {{"inicio", "2026-03-02 07:00"}, {"fim", "2026-03-02 12:00"}});
    const int rodando = f->Execucao(s2, 0, {{"executando", 1}, {"inicio", "2026-03-02 07:00"}, {"fim", QVariant()}});
    auto tela = Abre(QStringLiteral("%1, %2,%3,%4").arg(a).arg(b).arg(c).arg(rodando));
    EXPECT_EQ(tela.Form().windowTitle(), "Alterar Horários de apontamentos");
    EXPECT_EQ(tela.Texto("Text_0"), "02/03/2026 08:00:00");
    EXPECT_EQ(tela.Texto("Text_1"), "02/03/2026 09:00:00");
    auto& grade = tela.Controle<QTableView>("Grade");
    EXPECT_EQ(grade.model()->rowCount(), 3) << "a running execution is never listed";
    EXPECT_EQ(tela.Texto("LblRegistros"), "Nr de Registros = 3");
    EXPECT_EQ(tela.Controle<RodapeGrade>("Rodape").Texto(11), "Total 450,000");

    // end before start, an empty start: nothing changes
    tela.Controle<QLineEdit>("Text_1").setText("01/03/2026 09:00:00");
    tela.Clica("CmdSalvar");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Momento de finalização do apontamento tem que ser superior ao inicio do apontamento."});
    tela.Controle<QLineEdit>("Text_0").clear();
    tela.Clica("CmdSalvar");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_FALSE(tela.Form<FrmAltApon>().ok());
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadexe WHERE corrigido = 1").toInt(), 0);

    // the three get one start, end and day, a log header each; the concluded order's value follows
    tela.Controle<QLineEdit>("Text_0").setText("03/03/2026 14:00:00");
    tela.Controle<QLineEdit>("Text_1").setText("03/03/2026 14:00:00");
    tela.Clica("CmdSalvar");
    EXPECT_TRUE(tela.Form<FrmAltApon>().ok());
    EXPECT_EQ(Tempos(),
              QStringLiteral("%1/03/03 14:00/03 14:00/1 %2/03/03 14:00/03 14:00/1 %3/03/03 14:00/03 14:00/1 "
                             "%4/-/02 07:00/-/0")
                  .arg(a)
                  .arg(b)
                  .arg(c)
                  .arg(rodando));
    EXPECT_EQ(Linhas("SELECT a.ref, string_agg(d.campo, ',' ORDER BY d.campo) FROM cadalt a JOIN cadaltdad d ON "
                     "d.codalt = a.codigo WHERE a.tela = 'FrmAltApon' GROUP BY a.ref ORDER BY a.ref::int"),
              QStringLiteral("%1/Fim,Inicio %2/Fim,Inicio %3/Fim,Inicio").arg(a).arg(b).arg(c));
    EXPECT_EQ(Linhas("SELECT nrserv, valorexecutado FROM cados ORDER BY nrserv"),
              QStringLiteral("%1/%2 %3/-1")
                  .arg(os)
                  .arg(f->Valor("SELECT get_custo_executado(?)", {os}).toString())
                  .arg(outra));
    tela.Captura();
}

TEST_F(FrmAltAponTeste, GrupoInteiroEFalhaNoMeio)
{
    const int os = f->Ordem({{"cliente", 77}});
    const int p1 = f->Posicao(os, 0, 10), p2 = f->Posicao(os, 0, 5);
    const int s1 = f->Sequencia(p1, 10, posto, {{"tempounitario", 1}, {"tempopreparo", 10}});
    const int s2 = f->Sequencia(p2, 10, posto, {{"tempounitario", 2}});
    f->Sql("UPDATE cadseq SET autoagru = ? WHERE auto IN (?, ?)", {s1, s1, s2});
    const int grupo = f->Insere("cadexeagru", {{"autoagru", s1}}).toInt();
    const int a = f->Execucao(s1, 0,
                              {{"autoexeagru", grupo}, {"inicio", "2026-03-02 08:10"}, {"fim", "2026-03-02 08:40"}});
    const int b = f->Execucao(s2, 0,
                              {{"autoexeagru", grupo}, {"inicio", "2026-03-02 08:00"}, {"fim", "2026-03-02 08:30"}});
    auto tela = Abre(QString::number(b));
    EXPECT_EQ(tela.Form().windowTitle(), "Alterar Horários de apontamentos (Agrupados)");
    EXPECT_EQ(tela.Texto("Text_0"), "02/03/2026 08:00:00");
    EXPECT_EQ(tela.Texto("Text_1"), "02/03/2026 08:40:00");
    EXPECT_EQ(tela.Controle<QTableView>("Grade").model()->rowCount(), 2);

    // a failure after the spread takes it back: no execution moves
    f->Sql("CREATE FUNCTION vk_teste_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
           "RAISE EXCEPTION 'falha de teste'; END $$");
    f->Sql("CREATE TRIGGER vk_teste_falha BEFORE INSERT ON cadalt FOR EACH ROW EXECUTE FUNCTION vk_teste_falha()");
    const QString antes = Tempos();
    tela.Controle<QLineEdit>("Text_0").setText("02/03/2026 09:00:00");
    tela.Controle<QLineEdit>("Text_1").setText("02/03/2026 09:45:00");
    tela.Clica("CmdSalvar");
    const QStringList falha = tela.Mensagens();
    EXPECT_EQ(falha.size(), 1) << qPrintable(falha.join(" | "));
    EXPECT_EQ(Tempos(), antes);
    EXPECT_FALSE(tela.Form<FrmAltApon>().ok());
    f->Sql("DROP TRIGGER vk_teste_falha ON cadalt");
    f->Sql("DROP FUNCTION vk_teste_falha()");

    tela.Clica("CmdSalvar");
    EXPECT_TRUE(tela.Form<FrmAltApon>().ok());
    EXPECT_EQ(Tempos(), QStringLiteral("%1/02/02 09:00/02 09:22/1 %2/02/02 09:22/02 09:45/1").arg(a).arg(b));
    EXPECT_EQ(Linhas("SELECT a.ref, d.campo, d.valant, d.valpos FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo "
                     "ORDER BY d.campo"),
              QStringLiteral("%1/Fim/02/03/2026 08:40:00/02/03/2026 09:45:00 %1/Inicio/02/03/2026 08:00:00/02/03/2026 "
                             "09:00:00")
                  .arg(grupo));
}

TEST_F(FrmAltAponTeste, DireitoEListaInvalida)
{
    const int os = f->Ordem({{"cliente", 77}});
    const int a = f->Execucao(f->Sequencia(f->Posicao(os, 0, 1), 10, posto), 1);
    auto lista = Abre(QStringLiteral("%1,2;drop").arg(a));
    EXPECT_EQ(lista.Mensagens(), QStringList{"A lista de apontamentos tem um valor que não é um número: \"2;drop\"."});
    lista.Clica("CmdSalvar");
    EXPECT_EQ(f->Valor("SELECT count(*) FROM cadexe WHERE corrigido = 1").toInt(), 0);

    ctx->ctx.GrupoUsuario = semente->Grupo("Consulta", {Direito("mnRelApont").Alterar()});
    auto tela = TelaTeste::Abre(*ctx, "FrmAltApon", {RegistraScheduling});
    EXPECT_EQ(tela.Mensagens(), QStringList{"Seu grupo não tem permissão para alterar apontamentos."});
}

TEST_F(FrmAltAponTeste, ObservacaoSomenteLeitura)
{
    const int os = f->Ordem({{"cliente", 77}});
    const int a = f->Execucao(f->Sequencia(f->Posicao(os, 0, 1), 10, posto), 1, {{"obs", "Peça com rebarba"}});
    auto tela = TelaTeste::Abre(*ctx, "FrmObsApon", {RegistraScheduling});
    auto& form = tela.Form<FrmObsApon>();
    form.setAutoExe(a);
    EXPECT_EQ(form.windowTitle(), "Observação do Apontamento");
    auto* gabarito = form.Gabarito();
    EXPECT_EQ(gabarito->Gabarito(), -11);
    EXPECT_EQ(gabarito->Tabela().toLower(), "cadexe");
    auto* texto = qobject_cast<QPlainTextEdit*>(gabarito->Txt(1));
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(texto->toPlainText(), "Peça com rebarba");
    // read-only: no save button, nothing to edit
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdOK").isHidden());
    EXPECT_FALSE(tela.Controle<QGroupBox>("FmGabarito").isEnabled());
    EXPECT_FALSE(texto->isEnabled());
    EXPECT_TRUE(tela.Mensagens().isEmpty());

    // a save reported by the panel closes the window, the notes unchanged
    QMetaObject::invokeMethod(gabarito, "Salvar");
    EXPECT_FALSE(tela.Aberta());
    EXPECT_EQ(f->Valor("SELECT obs FROM cadexe WHERE auto = ?", {a}).toString(), "Peça com rebarba");
}

TEST_F(FrmAltAponTeste, SequenciasDaPosicao)
{
    const int os = f->Ordem({{"cliente", 77}, {"usaqtdapon", 1}});
    const int p = f->Posicao(os, 0, 4);
    const int s1 = f->Sequencia(p, 10, posto, {{"trabalho", "Cortar"}, {"apont2", "O"}});
    f->Sequencia(p, 20, posto, {{"trabalho", "Dobrar"}});
    f->Execucao(s1, 4);
    ctx->ctx.OSQtdApontada = true;
    auto tela = TelaTeste::Abre(*ctx, "FrmApont2", {RegistraScheduling});
    auto& form = tela.Form<FrmApont2>();
    form.setWOS(os);
    form.setWPos(p);
    auto* m = tela.Controle<QTableView>("Grade").model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), "Situação");
    // recomputed from the executions first: 4 of 4 booked
    EXPECT_EQ(m->index(0, 3).data().toString(), "X");
    EXPECT_EQ(m->index(1, 2).data().toString(), "Dobrar");
    EXPECT_TRUE(tela.Controle<QTableView>("Grade").isColumnHidden(4));
}

TEST_F(FrmAltAponTeste, EditorDeServicoDeTerceiros)
{
    for (auto [codigo, nome] : {std::pair{5, "Zincagem Beta"}, {6, "Pintura Gama"}})
        if (!f->Valor("SELECT 1 FROM cadfor WHERE codigo = ?", {codigo}).isValid())
            f->Sql("INSERT INTO cadfor (codigo, descricao) VALUES (?, ?)", {codigo, QString::fromUtf8(nome)});
    const int os = f->Ordem({{"cliente", 77}});
    const int p = f->Posicao(os, 0, 3, {{"hierarquia", "01"}, {"bruta", "D-9"}});
    const int s[] = {f->Sequencia(p, 10, posto), f->Sequencia(p, 20, posto), f->Sequencia(p, 30, posto)};
    const int doc = f->Insere("cadsolserv",
                              {{"codfor", 5}, {"data", "2026-03-02"}, {"dataentr", "2026-03-05"}, {"envio", 0}},
                              "codigo")
                        .toInt();
    for (int q : s)
        f->Insere("cadsolservitem", {{"codsol", doc}, {"programa", q}, {"quant", -3}});
    const int outro = f->Sequencia(p, 40, posto);

    auto abre = [&] {
        auto tela = TelaTeste::Abre(*ctx, "FrmEditaSolServ", {RegistraScheduling});
        QMetaObject::invokeMethod(&tela.Form(), "Carrega", Q_ARG(qint32, doc));
        return tela;
    };
    auto tela = abre();
    EXPECT_EQ(tela.Form().windowTitle(), "Editar serviço de terceiros");
    EXPECT_EQ(tela.Texto("Text_3"), "Retorno");
    EXPECT_EQ(tela.Texto("Text_1"), "02/03/2026");
    auto* itens = tela.Controle<QTableView>("TDBGrid1").model();
    ASSERT_EQ(itens->rowCount(), 3);
    EXPECT_EQ(itens->headerData(3, Qt::Horizontal).toString(), "O.S.");
    EXPECT_EQ(itens->index(0, 1).data().toString(), "3");
    tela.Captura();

    const struct {
        QString fornecedor, entrega, mensagem;
        // clang-format off
    } recusas[] = {
        {"", "05/03/2026", "É necessário informar o fornecedor."},
        {"6", "", "É necessário informar uma data de entrega."},
        {"6", "01/03/2026", "Não é permitido usar data de entrega inferior a data do envio/retorno."},
        // clang-format on
    };
    for (const auto& r : recusas) {
        tela.Controle<CtrlText>("CtrlFor").setCodigo(r.fornecedor);
        tela.Controle<QLineEdit>("Text_2").setText(r.entrega);
        tela.Clica("CmdSalvar");
        EXPECT_EQ(tela.Mensagens(), QStringList{r.mensagem});
        EXPECT_TRUE(tela.Aberta());
    }
    EXPECT_EQ(Linhas("SELECT codfor, to_char(dataentr, 'DD/MM') FROM cadsolserv"), "5/05/03");

    // delivery on the document's own day: lead time 0 on its three sequences only
    tela.Controle<CtrlText>("CtrlFor").setCodigo("6");
    tela.Controle<QLineEdit>("Text_2").setText("02/03/2026");
    tela.Clica("CmdSalvar");
    EXPECT_FALSE(tela.Aberta());
    EXPECT_EQ(Linhas("SELECT codfor, to_char(dataentr, 'DD/MM') FROM cadsolserv"), "6/02/03");
    EXPECT_EQ(Linhas("SELECT auto, coalesce(leadtime::text, '-') FROM cadseq ORDER BY auto"),
              QStringLiteral("%1/0 %2/0 %3/0 %4/-").arg(s[0]).arg(s[1]).arg(s[2]).arg(outro));

    // three days later; "Sair" after typing changes nothing
    auto outra = abre();
    outra.Controle<QLineEdit>("Text_2").setText("05/03/2026");
    outra.Clica("CmdSalvar");
    EXPECT_EQ(Linhas("SELECT DISTINCT leadtime FROM cadseq WHERE auto <> ?", {outro}), "3");
    auto sair = abre();
    sair.Controle<QLineEdit>("Text_2").setText("20/03/2026");
    sair.Clica("CmdSair");
    EXPECT_EQ(Linhas("SELECT to_char(dataentr, 'DD/MM') FROM cadsolserv"), "05/03");
}

} // namespace
