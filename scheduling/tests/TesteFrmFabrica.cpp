// The machine-status board on a real server: the rows of its one query (what is counted, which
// operation each tile shows), the tiles' three states, the interval box and its setting, the
// layout in columns with the scroll bar, the board's own connection and the double-click.
#include "ApoioProgramacao.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RuntimeVB.h"
#include "core/telas/Principal.h"
#include "core/telas/RegistroCore.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/lookup/CtrlText.h"
#include "scheduling/RegistroScheduling.h"
#include "scheduling/RelatoriosProducao.h"
#include "scheduling/chao/CtrlSitMaq.h"
#include "scheduling/chao/FrmFabrica.h"
#include "scheduling/chao/QuadroFabrica.h"
#include "testkit/GeradorFabrica.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <functional>

namespace {

using testkit::TelaTeste;

// Builds small shops on the test server and checks what the board makes of them at three levels:
// rows from QuadroFabrica::Le, one CtrlSitMaq tile filled by hand, and the whole FrmFabrica form,
// alone or inside the main window. The tests create data through Posto and Sequencia, add
// executions, then read the rows or force a refresh with Atualiza(true) before looking at the
// tiles. Time comes from the server's test clock, 2 March 2026 10:00 unless a test moves it, so
// the dates written here count as due or future against that day. Workstations outlive a test,
// which is why SetUp must run first.
class FrmFabricaTeste : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        // Tempo, OcultaInf and AbrirApon live in this group. Values kept from an earlier run would
        // break the tests that expect the starting interval of 10 and no stored Tempo.
        ConfiguracaoUsuario::Abre(ctx->ctx.TituloPrograma)->remove("SitMaq");
        // earlier tests' workstations out of the way
        f->Sql("UPDATE cadposto SET inativo = 1");
        // Executions refer to employees 1 and 2 by code. Code 1 stands for the pair: when it
        // exists, neither is inserted again.
        if (!f->Valor("SELECT 1 FROM cadfuntez WHERE codigo = 1").isValid()) {
            f->Sql("INSERT INTO cadfuntez (codigo, descricao) VALUES (1, 'Ana'), (2, 'Bruno')");
        }
    }
    // A fresh workstation code for each test.
    QString Posto(const QString& nome, QVariantMap campos = {}, int tipo = 1)
    {
        // The code changes from test to test while the description stays the plain name, so
        // expected rows and tiles can be written with fixed names.
        const QString codigo = nome + QString::number(++s_rodada);
        if (!campos.contains("descricao"))
            campos.insert("descricao", nome);
        // The board reads workstations with inativo = 0, so a new one is active unless the test
        // says otherwise.
        campos.insert("inativo", campos.value("inativo", 0));
        return f->Posto(codigo, tipo, campos);
    }
    // One open sequence of its own order and position.
    int Sequencia(const QString& posto, const QString& data, QVariantMap seq = {}, QVariantMap os = {},
                  double quant = 10)
    {
        // A common delivery day makes sequences tie on delivery unless a test sets dtentr itself.
        // An explicit null QVariant is kept, since contains() looks at the key and not at the
        // value.
        if (!os.contains("dtentr"))
            os.insert("dtentr", "2026-03-20");
        const int nrserv = f->Ordem(os);
        const int p = f->Posicao(nrserv, 0, quant, {{"hierarquia", "01"}, {"bruta", QString("DES-%1").arg(nrserv)}});
        // The data argument wins over a "data" entry in seq, whereas concluido and status give way
        // to what the caller passed.
        seq.insert("data", data);
        seq.insert("concluido", seq.value("concluido", 0));
        seq.insert("status", seq.value("status", "LB"));
        // The returned number is the sequence's key: executions store it in programa, and the
        // board's rows give it back as Programa.
        return f->Sequencia(p, 10, posto, seq);
    }
    // Flattens a row to seven fields for comparison as text. Null values and an invalid start
    // become empty, so a workstation with nothing to do reads "Parado/0/0////".
    QString Linha(const QuadroFabrica::Linha& l)
    {
        auto texto = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
        return QStringList{
            l.Posto,       QString::number(l.QtdApo),           QString::number(l.QtdPro), texto(l.Programa),
            l.Funcionario, l.Inicio.toString("dd/MM hh:mm:ss"), texto(l.QtdRestante)}
            .join('/');
    }
    // Static because the test framework builds a new fixture object for each test; a plain member
    // would restart at 0 and repeat workstation codes.
    static int s_rodada;
};
int FrmFabricaTeste::s_rodada = 0;

TEST_F(FrmFabricaTeste, LinhasDoQuadroNumaConsulta)
{
    const QString rodando = Posto("Rodando");
    // The fraction checks the truncation: 10.7 less the 3 finished leaves 7.7, shown as 7.
    const int r1 = Sequencia(rodando, "2026-02-20", {}, {}, 10.7);
    const int r2 = Sequencia(rodando, "2026-02-21");
    f->Execucao(r1, 3); // finished: counts against the remaining quantity
    f->Execucao(r2, 4, {{"executando", 1}, {"funcionario", 2}, {"inicio", "2026-03-02 09:00:00"}, {"fim", QVariant()}});
    // The seconds are there to be cut: 08:15:42 must come back as 08:15:00. Inserted after r2's
    // execution, this one gets the lower Auto through the update that follows.
    f->Execucao(r1, 5, {{"executando", 1}, {"funcionario", 1}, {"inicio", "2026-03-02 08:15:42"}, {"fim", QVariant()}});
    // Of two running, the older execution (lower Auto) shows, though it started later.
    f->Sql("UPDATE cadexe SET auto = auto + 1000 WHERE programa = ? AND executando = 1", {r2});

    const QString proximo = Posto("Proximo");
    const int lb = Sequencia(proximo, "2026-02-25", {{"status", "LB"}}, {{"dtentr", "2026-03-03"}});
    // Status ranks before every date: EX is shown although the LB sequence has the earlier day (25
    // against 27 February) and the earlier delivery (3 against 30 March).
    const int ex = Sequencia(proximo, "2026-02-27", {{"status", "EX"}}, {{"dtentr", "2026-03-30"}});
    // Blocked sequences are neither counted nor offered as next. With the three below also left
    // out, the count for Proximo stays at 2.
    Sequencia(proximo, "2026-02-20", {{"status", "BL"}});
    Sequencia(proximo, "2026-03-03");                        // after today
    Sequencia(proximo, "2026-02-20", {{"concluido", 1}});    // concluded
    Sequencia(proximo, "2026-02-20", {}, {{"situacao", 0}}); // not in production
    Q_UNUSED(lb);

    Posto("Parado");
    Posto("Inativo", {{"inativo", 1}});
    // Written directly because the helper always gives a type. Without a machine group the
    // workstation must not appear on the board.
    f->Sql("INSERT INTO cadposto (codigo, descricao, tipo, inativo) VALUES ('SG', 'Sem grupo', NULL, 0)");

    const QuadroFabrica::Quadro q = QuadroFabrica::Le(*db, QString());
    QStringList linhas;
    for (const auto& l : q.Linhas)
        linhas << Linha(l);
    // The list is compared unsorted, so the order is tested too: by name, though the workstations
    // were created in the reverse order. With nothing running, the start is the sequence's own
    // day, 27/02 at midnight, and there is no employee.
    EXPECT_EQ(linhas,
              (QStringList{"Parado/0/0////", QString("Proximo/0/2/%1//27/02 00:00:00/10").arg(ex),
                           QString("Rodando/2/2/%1/Ana/02/03 08:15:00/7").arg(r1)}));
    EXPECT_EQ(q.Agora, QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
}

TEST_F(FrmFabricaTeste, ProximaOperacaoPorEntregaDiaPrioridadeEOrdem)
{
    // clang-format off
    // Each workstation has two sequences; the one inserted second must win on the key named.
    struct Caso { const char* chave; QVariantMap perde, ganha, osPerde, osGanha; } casos[] = {
        {"entrega",    {{"prioridade", 1}}, {{"prioridade", 9}}, {{"dtentr", "2026-03-20"}}, {{"dtentr", "2026-03-10"}}},
        {"dia",        {{"prioridade", 1}, {"data", "2026-02-28"}}, {{"prioridade", 9}, {"data", "2026-02-26"}}, {}, {}},
        {"prioridade", {{"prioridade", 5}}, {{"prioridade", 2}}, {}, {}},
    };
    // clang-format on
    QHash<QString, int> esperado;
    // Each winner is worse on a lower key where there is one: in "entrega" priority 9 beats
    // priority 1 because delivery on 10 March comes before 20 March. Swapping two sort keys would
    // therefore fail here.
    for (const Caso& c : casos) {
        const QString p = Posto(c.chave);
        Sequencia(p, c.perde.value("data", "2026-02-27").toString(), c.perde, c.osPerde);
        esperado[c.chave] = Sequencia(p, c.ganha.value("data", "2026-02-27").toString(), c.ganha, c.osGanha);
    }
    // The tie on every key works the other way round: the first sequence created wins, having the
    // lower order number.
    const QString ordem = Posto("ordem");
    esperado["ordem"] = Sequencia(ordem, "2026-02-27");
    Sequencia(ordem, "2026-02-27");
    // Posto in a row holds the description, not the code, so the case's key finds the expected
    // sequence directly.
    for (const auto& l : QuadroFabrica::Le(*db, QString()).Linhas)
        EXPECT_EQ(l.Programa.toInt(), esperado.value(l.Posto)) << qPrintable(l.Posto);
}

TEST_F(FrmFabricaTeste, TresEstadosDoPosto)
{
    const QDateTime agora(QDate(2026, 3, 2), QTime(0, 0));
    // clang-format off
    struct Caso { const char* apo; const char* pro; QDateTime inicio; CtrlSitMaq::Estado estado;
                  // l12 to l16 are the texts expected in the labels of those numbers; frame, verde
                  // and palido are the details frame, the green mark and the pale background. The
                  // first row shows that one running execution is enough to outrank waiting
                  // sequences. The next two differ in the start alone: a day before the reference
                  // gives the pale background, a start equal to it does not.
                  const char* l12; const char* l13; const char* l14; const char* l16; bool frame; bool verde; bool palido; } casos[] = {
        {"2", "5", agora.addDays(-1), CtrlSitMaq::Estado::Executando, "Qtd. Apon.:", "2", "Funcionário:", "Em execução", true, true, false},
        {"0", "3", agora.addDays(-1), CtrlSitMaq::Estado::Programado, "Qtd Seq. LB:", "3", "", "Próxima operação programada", true, false, true},
        {"0", "3", agora,             CtrlSitMaq::Estado::Programado, "Qtd Seq. LB:", "3", "", "Próxima operação programada", true, false, false},
        {"0", "0", QDateTime(),       CtrlSitMaq::Estado::Parado,     "Qtd Seq. LB:", "0", "", "", false, false, false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        CtrlSitMaq t;
        // Refresh before any field is set must leave the tile empty; the state is worked out from
        // the fields at each Refresh, so they are filled before the second call.
        t.Refresh(agora);
        EXPECT_EQ(t.EstadoAtual(), CtrlSitMaq::Estado::Vazio) << "nothing without a workstation";
        t.CdPosto = "P1";
        t.DSPosto = "Prensa";
        t.QtdApo = c.apo;
        t.QtdPro = c.pro;
        t.Inicio = c.inicio;
        t.NrServ = "1001";
        t.Funcionario = "Ana";
        t.Refresh(agora);
        EXPECT_EQ(t.EstadoAtual(), c.estado) << c.apo << c.pro;
        EXPECT_EQ(t.Label(12), c.l12);
        EXPECT_EQ(t.Label(13), c.l13);
        EXPECT_EQ(t.Label(14), c.l14);
        EXPECT_EQ(t.Label(16), c.l16);
        EXPECT_EQ(t.Label(1), "Prensa");
        EXPECT_EQ(t.Valor("O.S.:"), "1001");
        EXPECT_EQ(t.FmInfVisivel(), c.frame);
        EXPECT_EQ(t.VerdeVisivel(), c.verde);
        EXPECT_EQ(t.PretoVisivel(), !c.verde);
        // Compared with the expected flag in both directions, so a running tile that started
        // yesterday must keep its normal background.
        EXPECT_EQ(t.CorFundo() == QColor(0xD7, 0x9F, 0x9F), c.palido) << c.pro;
    }
    // The size follows the switch at once, with no Refresh and no workstation. The board's layout
    // tests rely on these two sizes.
    CtrlSitMaq t;
    t.setOcultarInf(true);
    EXPECT_EQ(t.size(), QSize(267, 48));
    t.setOcultarInf(false);
    EXPECT_EQ(t.size(), QSize(410, 77));
}

TEST_F(FrmFabricaTeste, QuadroComIntervaloColunasEConexaoPropria)
{
    QStringList postos;
    for (int i = 0; i < 20; ++i) {
        // Two digits keep name order equal to creation order ("M02" before "M10"), so tile i is
        // workstation i.
        const QString p = Posto(QString("M%1").arg(i, 2, 10, QChar('0')));
        postos << p;
        // The remainder by 3 chooses the state: 0 stopped, 1 with a programmed sequence, 2
        // running. Tiles 0, 1 and 2 thus show one of each.
        if (i % 3 == 1)
            Sequencia(p, "2026-02-27");
        if (i % 3 == 2) {
            const int s = Sequencia(p, "2026-02-27");
            f->Execucao(s, 1, {{"executando", 1}, {"funcionario", 1}, {"fim", QVariant()}});
        }
    }
    auto tela = TelaTeste::Abre(*ctx, "FrmFabrica", {RegistraScheduling});
    auto& form = tela.Form<FrmFabrica>();
    EXPECT_EQ(form.windowTitle(), "Situação das Máquinas");
    // The tick is separate from the interval: the timer fires every 5 seconds, and Atualiza(false)
    // decides whether enough time has gone by to read again.
    EXPECT_EQ(tela.Controle<QTimer>("Timer1").interval(), 5000);
    // Another connection sees the test's rows once they are committed, so data held in an open
    // transaction would be missing from the board.
    ASSERT_NE(form.Conexao(), ctx->ctx.DBPrincipal) << "a connection of its own";
    EXPECT_TRUE(form.Conexao()->Senha.isEmpty()) << "the password stays inside the driver's connection";
    // A fixed size makes the columns predictable; the forced refresh afterwards lays the tiles out
    // for it.
    tela.Form().resize(1000, 620);
    form.Atualiza(true);
    QList<CtrlSitMaq*> tiles = form.Postos();
    ASSERT_EQ(tiles.size(), 20);
    EXPECT_EQ(tiles.at(0)->DSPosto, "M00");
    EXPECT_EQ(tiles.at(1)->EstadoAtual(), CtrlSitMaq::Estado::Programado);
    EXPECT_EQ(tiles.at(2)->EstadoAtual(), CtrlSitMaq::Estado::Executando);
    // columns from the top; a new one when the next tile would pass the area
    EXPECT_EQ(tiles.at(0)->pos(), QPoint(0, 4));
    EXPECT_EQ(tiles.at(1)->pos(), QPoint(0, 4 + 77));
    int porColuna = 0;
    // The number of tiles per column depends on the height left for the area, so it is measured
    // from the tiles at x = 0 instead of being written here.
    while (porColuna < tiles.size() && tiles.at(porColuna)->x() == 0)
        ++porColuna;
    ASSERT_GT(porColuna, 1);
    EXPECT_EQ(tiles.at(porColuna)->pos(), QPoint(410, 4));
    auto& rolagem = tela.Controle<QScrollBar>("HScroll1");
    // Rounds up, as a column begun counts whole: with 6 tiles to a column, 20 tiles need (20 + 5)
    // / 6 = 4 columns.
    const int colunas = (20 + porColuna - 1) / porColuna;
    auto& area = tela.Controle<QWidget>("FmMaq");
    const int visivel = area.parentWidget()->width();
    // The bar covers just the part that does not fit, at 15 twips a pixel and 100 twips a step.
    // Four columns are 1640 pixels; with 1000 visible, 640 × 15 / 100 gives a maximum of 96.
    EXPECT_EQ(rolagem.maximum(), qRound((colunas * 410 - visivel) * 15 / 100.0));
    rolagem.setValue(3);
    // Three steps are 300 twips, and 300 / 15 moves the area 20 pixels to the left.
    EXPECT_EQ(area.x(), -20) << "100 twips a step";
    TelaTeste::Captura(tela.Form().grab(), "FrmFabrica");

    // the interval: only 1 to 599, taken when the box is left
    const QString titulo = ctx->ctx.TituloPrograma;
    // 0 and 600 are the first values outside the range; the others are not numbers. A refusal
    // leaves both the interval in use and the stored setting as they were.
    for (const char* recusado : {"0", "600", "abc", ""}) {
        tela.Digita("Txt", recusado);
        tela.Tecla("Txt", Qt::Key_Return);
        EXPECT_EQ(form.Intervalo(), 10) << recusado;
        EXPECT_FALSE(ConfiguracaoUsuario::Le(titulo, "SitMaq", "Tempo").isValid()) << recusado;
    }
    // Added before the accepted value so that the refresh it causes can be seen: 20 tiles become
    // 21. "Outro" below is the opposite probe, a workstation that must stay unseen while the new
    // interval runs.
    Posto("Novo");
    tela.Digita("Txt", "15");
    tela.Tecla("Txt", Qt::Key_Return);
    EXPECT_EQ(form.Intervalo(), 15);
    EXPECT_EQ(ConfiguracaoUsuario::Le(titulo, "SitMaq", "Tempo").toInt(), 15);
    EXPECT_EQ(form.Postos().size(), 21) << "the change refreshes at once";
    Posto("Outro");
    form.Atualiza(false);
    EXPECT_EQ(form.Postos().size(), 21) << "not before the interval";

    // hidden information: small tiles, settings kept at closing
    tela.Clica("ChkOcultar");
    form.Atualiza(true);
    EXPECT_EQ(form.Postos().at(0)->size(), QSize(267, 48));
    // Tile 2 is a running workstation, whose details frame would otherwise be visible; hiding
    // takes precedence over the state.
    EXPECT_FALSE(form.Postos().at(2)->FmInfVisivel());
    TelaTeste::Captura(tela.Form().grab(), "FrmFabrica_oculto");
    tela.Clica("Opt_0");
    tela.Form().close();
    EXPECT_EQ(ConfiguracaoUsuario::Le(titulo, "SitMaq", "OcultaInf").toInt(), 1);
    // Choosing Opt_0 stores AbrirApon as true, yet Opt_0 is the option that opens the production
    // report in the double-click test. Go by the option's index, not by the setting's name, when
    // changing either.
    EXPECT_TRUE(RuntimeVB::CBool(ConfiguracaoUsuario::Le(titulo, "SitMaq", "AbrirApon")));
}

TEST_F(FrmFabricaTeste, FiltrosEmpresaEGrupoEErroNaAtualizacao)
{
    // The company code is an identity column, so a chosen value needs the override. The conflict
    // clause lets the tests that use company 2 run in any order.
    f->Sql("INSERT INTO cademp (codigo, empfan) OVERRIDING SYSTEM VALUE VALUES (2, 'Filial') ON CONFLICT DO NOTHING");
    Posto("Matriz", {{"empresa", 1}});
    Posto("Filial", {{"empresa", 2}});
    Posto("Externo", {{"empresa", 2}}, 3);
    auto tela = TelaTeste::Abre(*ctx, "FrmFabrica", {RegistraScheduling});
    auto& form = tela.Form<FrmFabrica>();
    EXPECT_EQ(form.Postos().size(), 3);
    tela.Controle<CtrlText>("CtrlEmp").setCodigo("2");
    form.Atualiza(true);
    ASSERT_EQ(form.Postos().size(), 2);
    // The group is added to the company filter, not put in its place: company 2 has Filial and
    // Externo, and just Externo is of type 3.
    tela.Controle<CtrlText>("CtrlGru").setCodigo(QString::number(f->GrupoMaquina(3)));
    form.Atualiza(true);
    ASSERT_EQ(form.Postos().size(), 1);
    EXPECT_EQ(form.Postos().at(0)->DSPosto, "Externo");

    // An error ends the refresh through the error report; the next one works again.
    tela.Mensagens();
    // The board's query reads the employees, so taking their table away makes the next refresh
    // fail on the server.
    f->Sql("ALTER TABLE cadfuntez RENAME TO cadfuntez_fora");
    form.Atualiza(true);
    // The table gets its name back before any assertion: a failing ASSERT leaves the test at once
    // and would leave later tests without employees.
    f->Sql("ALTER TABLE cadfuntez_fora RENAME TO cadfuntez");
    const QStringList m = tela.Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m.at(0).startsWith("Erro: ")) << qPrintable(m.at(0));
    // The same connection must serve again after the failed query, with the filters still in
    // force, hence one tile.
    form.Atualiza(true);
    EXPECT_EQ(form.Postos().size(), 1);
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

// What the clerk changes on the board shows at once, without waiting for the next tick or the
// interval: hiding the details, a company, a machine group, the group cleared. A change that
// leaves the lookups' condition as it was rebuilds nothing.
TEST_F(FrmFabricaTeste, MudancaDeFiltroOuOcultarAtualizaNaHora)
{
    f->Sql("INSERT INTO cademp (codigo, empfan) OVERRIDING SYSTEM VALUE VALUES (2, 'Filial') ON CONFLICT DO NOTHING");
    Posto("Matriz", {{"empresa", 1}});
    Posto("Filial", {{"empresa", 2}});
    Posto("Externo", {{"empresa", 2}}, 3);
    auto tela = TelaTeste::Abre(*ctx, "FrmFabrica", {RegistraScheduling});
    auto& form = tela.Form<FrmFabrica>();
    // With the timer running, a tick could refresh the board and hide a change that fails to do so
    // itself.
    tela.Controle<QTimer>("Timer1").stop(); // only the changes themselves refresh here
    ASSERT_EQ(form.Postos().size(), 3);
    // Lets events queued by a change run before the tiles are read; several passes, since handling
    // one event may queue another.
    auto espera = [] {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    const QString grupo = QString::number(f->GrupoMaquina(3));
    // clang-format off
    const struct { const char* nome; std::function<void()> muda; int postos; QSize tamanho; } casos[] = {
        {"ocultar",      [&] { tela.Clica("ChkOcultar"); },                                3, QSize(267, 48)},
        {"empresa",      [&] { tela.Controle<CtrlText>("CtrlEmp").setCodigo("2"); },       2, QSize(267, 48)},
        {"grupo",        [&] { tela.Controle<CtrlText>("CtrlGru").setCodigo(grupo); },     1, QSize(267, 48)},
        {"mostrar",      [&] { tela.Clica("ChkOcultar"); },                                1, QSize(410, 77)},
        {"grupo limpo",  [&] { tela.Controle<CtrlText>("CtrlGru").Clear(); },              2, QSize(410, 77)},
    };
    // clang-format on
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases build on each other and cannot be reordered: company 2 stays set to the end,
        // so clearing the group gives 2 tiles and not 3.
        c.muda();
        espera();
        // Stops the test when the count is wrong, since the next line reads the first tile.
        ASSERT_EQ(form.Postos().size(), c.postos);
        EXPECT_EQ(form.Postos().at(0)->size(), c.tamanho);
    }
    // Filial comes before Externo against the alphabet because the machine group ranks ahead of
    // the name: Filial is of type 1, Externo of type 3.
    EXPECT_EQ(form.Postos().at(0)->DSPosto, "Filial");
    EXPECT_EQ(form.Postos().at(1)->DSPosto, "Externo");
    // the same company again: the condition is as it was, the tiles stay
    const QPointer<CtrlSitMaq> primeiro = form.Postos().at(0);
    tela.Controle<CtrlText>("CtrlEmp").setCodigo("2");
    espera();
    EXPECT_FALSE(primeiro.isNull()) << "nothing rebuilt";
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

// The board inside the main window at its first size (1024×720), opened from the menu: the
// sub-window fits the area, the filters and the first column of tiles are inside it; ticking
// "Ocultar informações" there gives the small tiles at once. Pictured (VK_CAPTURA).
TEST_F(FrmFabricaTeste, NaJanelaPrincipal)
{
    for (int i = 0; i < 12; ++i) {
        const QString p = Posto(QString("Torno %1").arg(i + 1, 2, 10, QChar('0')));
        if (i % 3 == 1)
            Sequencia(p, "2026-02-27");
        if (i % 3 == 2)
            f->Execucao(Sequencia(p, "2026-02-27"), 1,
                        {{"executando", 1}, {"funcionario", 1}, {"inicio", "2026-03-02 08:00:00"}, {"fim", QVariant()}});
    }
    // The form is opened by name through the main window, so the modules are registered before
    // Principal is built.
    RegistraCore(ctx->ctx);
    RegistraFormkit(ctx->ctx);
    RegistraScheduling(ctx->ctx);
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.resize(1024, 720);
    principal.show();
    QWidget* form = principal.MostraFormulario("FrmFabrica", true);
    ASSERT_NE(form, nullptr);
    // The form sits directly in its MDI sub-window. Position and fit are checked on that frame,
    // which includes the title bar and borders.
    auto* janela = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(janela, nullptr);
    // Wraps the form already open in the main window, giving the same access to controls and
    // messages as a form opened by TelaTeste::Abre.
    TelaTeste tela(*form, *ctx);
    tela.Controle<QTimer>("Timer1").stop();
    auto espera = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    espera();
    // Forced after the first wait, when the sub-window has its final size, as the columns are
    // worked out from the area's height.
    static_cast<FrmFabrica*>(form)->Atualiza(true);
    espera();
    // A sub-window's geometry is relative to the viewport, so the area starts at the origin and
    // takes the viewport's size alone.
    const QRect area(QPoint(), principal.AreaFormularios()->viewport()->size());
    EXPECT_TRUE(area.contains(janela->geometry()));
    for (const char* nome : {"CtrlEmp", "CtrlGru", "Txt", "ChkOcultar", "Opt_0", "Opt_1", "CtrlSitMaq_1", "HScroll1"}) {
        auto& w = tela.Controle<QWidget>(QString::fromLatin1(nome));
        EXPECT_TRUE(w.isVisible()) << nome;
        // isVisible() is also true for a control cut off by its parent, so each control's
        // rectangle is mapped to the sub-window and must lie wholly inside it.
        EXPECT_TRUE(janela->rect().contains(QRect(w.mapTo(janela, QPoint()), w.size()))) << nome;
    }
    TelaTeste::Captura(principal.grab(), "janela-FrmFabrica");
    tela.Clica("ChkOcultar");
    espera();
    EXPECT_EQ(static_cast<FrmFabrica*>(form)->Postos().at(0)->size(), QSize(267, 48));
    TelaTeste::Captura(principal.grab(), "janela-FrmFabrica-oculto");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

// Stands in for the report service and opens nothing: each call becomes one text in a shared list,
// so a test can check which report was asked for, with which arguments and in what order.
class RelatoriosFalsos : public RelatoriosProducao {
public:
    void AbreProgramacaoMaquina(const QString& Posto, const QDate& Ate) override
    {
        chamadas << "Prod " + Posto + " " + Ate.toString("dd/MM/yyyy");
    }
    void AbreApontamentosEmExecucao(const QString& Posto) override { chamadas << "Apont " + Posto; }
    QStringList chamadas;
};

TEST_F(FrmFabricaTeste, DuploCliqueAbreORelatorioComODireito)
{
    const QString p = Posto("Torno");
    // The group starts with the appointments right and without mnRelProd, so one option works and
    // the other is refused.
    ctx->ctx.GrupoUsuario = semente->Grupo(44, "CHAO", 1, {"mnSit", "mnRelApont"});
    auto tela = TelaTeste::Abre(*ctx, "FrmFabrica", {RegistraScheduling});
    auto& form = tela.Form<FrmFabrica>();
    ASSERT_EQ(form.Postos().size(), 1);
    // Emits the tile's signal directly and fetches the tile anew each time, since a refresh may
    // have replaced it.
    auto duplo = [&] { Q_EMIT form.Postos().at(0)->DblClick(); };
    // No report service is registered yet, so the double-click has to answer with a message.
    tela.Clica("Opt_1");
    duplo();
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"O relatório de produção e o de apontamento não está disponível nesta instalação."});
    auto falsos = std::make_shared<RelatoriosFalsos>();
    // Registered with the form already open: the board has to look the service up at the
    // double-click, not when it is created.
    ctx->ctx.Servicos().Registra<RelatoriosProducao>(falsos);
    duplo();
    tela.Clica("Opt_0");
    duplo(); // without mnRelProd nothing happens
    // One entry proves that the double-click under Opt_0 asked for nothing. The argument is the
    // workstation's code, not the description shown on the tile.
    EXPECT_EQ(falsos->chamadas, QStringList{"Apont " + p});
    // The right is given while the form is open and must count at the next double-click. The
    // production report then runs up to the test clock's day, 02/03/2026.
    semente->Direitos(44, {"mnRelProd"});
    duplo();
    EXPECT_EQ(falsos->chamadas, (QStringList{"Apont " + p, "Prod " + p + " 02/03/2026"}));
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

// The per-workstation form of the board's query, as the old batch's cursor ran it: each workstation
// counts its due sequences and walks the orders in production for its next one on its own.
const char* const kQuadroPorPosto =
    "SELECT cadposto.codigo, cadposto.descricao, cadgrumaq.codigo, cadgrumaq.descricao, a.qtdapo, b.qtdpro, "
    "d.nrserv, d.posicao, d.desenho, d.programa, d.sequencia, d.funcionario, date_trunc('minute', d.inicio), "
    "d.qtdrestante "
    "FROM cadposto INNER JOIN cadgrumaq ON cadgrumaq.codigo = cadposto.tipo "
    "CROSS JOIN (SELECT date_trunc('day', vk_agora()) AS hoje) h "
    "CROSS JOIN LATERAL (SELECT count(*)::integer AS qtdapo FROM cadexe e "
    "  WHERE e.posto = cadposto.codigo AND e.executando = 1) a "
    "CROSS JOIN LATERAL (SELECT count(*)::integer AS qtdpro FROM cadseq s INNER JOIN cados o ON o.nrserv = s.nrserv "
    "  WHERE s.posto = cadposto.codigo AND s.data <= h.hoje AND s.concluido = 0 AND o.situacao = 1 "
    "  AND s.status <> 'BL') b "
    "LEFT JOIN LATERAL ("
    " (SELECT pos.nrserv, pos.hierarquia AS posicao, pos.bruta AS desenho, seq.auto AS programa, seq.sequencia, "
    "   fun.descricao AS funcionario, exe.inicio, trunc(pos.quant - coalesce((SELECT sum(f.quant) FROM cadexe f "
    "   WHERE f.executando = 0 AND f.programa = seq.auto), 0))::integer AS qtdrestante "
    "  FROM cadpos pos INNER JOIN cadseq seq ON seq.posicao = pos.auto "
    "  INNER JOIN cadexe exe ON exe.programa = seq.auto INNER JOIN cadfuntez fun ON fun.codigo = exe.funcionario "
    "  WHERE a.qtdapo > 0 AND exe.executando = 1 AND exe.posto = cadposto.codigo ORDER BY exe.auto LIMIT 1) "
    " UNION ALL "
    " (SELECT pos.nrserv, pos.hierarquia, pos.bruta, seq.auto, seq.sequencia, ''::citext, seq.data, "
    "   trunc(pos.quant - coalesce((SELECT sum(f.quant) FROM cadexe f "
    "   WHERE f.executando = 0 AND f.programa = seq.auto), 0))::integer "
    "  FROM cados os INNER JOIN cadpos pos ON pos.nrserv = os.nrserv INNER JOIN cadseq seq ON seq.posicao = pos.auto "
    "  WHERE a.qtdapo = 0 AND os.situacao = 1 AND seq.posto = cadposto.codigo AND seq.data <= h.hoje "
    "  AND seq.concluido = 0 AND seq.status <> 'BL' "
    "  ORDER BY CASE seq.status WHEN 'BL' THEN 2 WHEN 'LB' THEN 1 ELSE 0 END, os.dtentr NULLS FIRST, seq.data, "
    "  seq.prioridade NULLS FIRST, pos.nrserv, seq.auto LIMIT 1)"
    ") d ON true "
    "WHERE cadposto.inativo = 0";

// The board's one query gives the rows of the per-workstation form on a generated shop, with what
// the generator leaves out spread over it: statuses (blocked ones, some typed in lower case),
// sequences and executions naming their workstation in another case, running executions (two on
// some workstations), finished ones against the remaining quantity, priorities and delivery days
// that tie, an order in production without positions and one whose positions have no sequence.
TEST_F(FrmFabricaTeste, MesmasLinhasQueAConsultaPorPostoNumaFabricaGerada)
{
    // The comparison needs a shop made by the generator alone; rows from earlier tests would
    // change the count of 60 workstations expected at the end.
    Esvazia("cadaltdad, cadalt, cadmovest, cadexeparada, cadexe, cadositem, cadseq, cadpos, cados, cadpeditem, cadped,"
            " cadorctezitem, cadorctez, caditemorc, cadficha, cadcale, cadposto, cadgrumaq, cadturnolinha, cadpro, cadcli,"
            " cadgruh",
            true);
    GeradorFabrica::Opcoes o;
    o.fracao = 0.02;
    o.hoje = QDate(2026, 12, 1);
    GeradorFabrica::Gera(*db, o);
    // The server's clock must agree with the generator's day. Otherwise the condition data <=
    // today would pick too many or too few sequences.
    Hoje("2026-12-01 10:00:00");
    // SQL arrays start at 1, hence 1 + auto % 7: sequence 9 gives 9 % 7 = 2, element 3, 'BL'. A
    // null status fails the test status <> 'BL', so such a sequence is neither counted nor next,
    // though it can still show as running.
    f->Sql("UPDATE cadseq SET status = (ARRAY['LB', 'EX', 'BL', 'bl', 'lb', NULL, 'EX'])[1 + auto % 7], "
           "prioridade = CASE WHEN auto % 3 = 0 THEN NULL ELSE auto % 4 END, "
           "posto = CASE WHEN auto % 5 = 0 THEN lower(posto) ELSE posto END WHERE concluido = 0");
    // Cutting the delivery to its Monday makes many orders tie, so the day, priority and number
    // decide. Every fourth order has none, and nulls sort first.
    f->Sql("UPDATE cados SET dtentr = CASE WHEN nrserv % 4 = 0 THEN NULL ELSE date_trunc('week', dtentr) END "
           "WHERE situacao = 1");
    // Row e = 1 is a running execution, e = 0 a finished one. Sequence 26 gets both, its
    // workstation in lower case because 26 is even, with 1 + 26 % 3 = 3 pieces finished; sequence
    // 5 gets just the finished one.
    f->Sql("INSERT INTO cadexe (programa, posto, funcionario, inicio, executando, quant) "
           "SELECT s.auto, CASE WHEN s.auto % 2 = 0 THEN lower(s.posto) ELSE s.posto END, 1 + s.auto % 3, "
           "s.data + interval '1 hour', e, CASE WHEN e = 0 THEN 1 + s.auto % 3 ELSE 0 END "
           "FROM cadseq s JOIN cados o ON o.nrserv = s.nrserv CROSS JOIN (VALUES (0), (1)) x (e) "
           "WHERE o.situacao = 1 AND s.concluido = 0 AND (s.auto % 13 = 0 OR (e = 0 AND s.auto % 4 = 1))");
    // With no delivery day these two orders sort ahead of dated ones. A query that picked the
    // order first and looked for its sequence afterwards would stop at them and show nothing.
    const int semPosicao = f->Ordem({{"dtentr", QVariant()}});
    const int semSequencia = f->Ordem({{"dtentr", QVariant()}});
    f->Posicao(semSequencia, 0, 5);
    Q_UNUSED(semPosicao);
    // Refreshes the planner's statistics after the bulk changes, so that both queries are planned
    // on the real table sizes.
    f->Sql("ANALYZE");

    auto linhas = [this](const QString& sql) {
        QStringList r;
        for (const auto& l : db->ConsultaLinhas(sql)) {
            QStringList campos;
            // Fourteen is the length of the select list in kQuadroPorPosto. Null is written as "~"
            // to keep it apart from the empty employee text of a programmed operation.
            for (int i = 0; i < 14; ++i)
                campos << (l.at(i).isNull() ? QStringLiteral("~") : l.at(i).toString());
            r << campos.join('|');
        }
        // The per-workstation query has no ORDER BY, so both sides are sorted; this test compares
        // contents, and the row order is covered by LinhasDoQuadroNumaConsulta.
        r.sort();
        return r;
    };
    const QStringList esperado = linhas(QString::fromLatin1(kQuadroPorPosto));
    ASSERT_EQ(linhas(QuadroFabrica::Sql(QString())), esperado);
    // what the comparison went through
    int rodando = 0, dois = 0, programado = 0, parado = 0;
    // Equal results prove little if a branch had no data. These counts make sure the shop had
    // running workstations, some with two executions, programmed ones and stopped ones.
    for (const auto& l : QuadroFabrica::Le(*db, QString()).Linhas) {
        rodando += l.QtdApo > 0;
        dois += l.QtdApo > 1;
        programado += l.QtdApo == 0 && !l.Programa.isNull();
        parado += l.QtdApo == 0 && l.Programa.isNull();
    }
    // One row per active workstation: the stopped ones are kept by the left join, and a second
    // running execution adds no row.
    EXPECT_EQ(esperado.size(), 60);
    EXPECT_GT(rodando, 5);
    EXPECT_GT(dois, 0);
    EXPECT_GT(programado, 5);
    EXPECT_GT(parado, 0);
}

} // namespace
