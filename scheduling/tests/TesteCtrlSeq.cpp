// The sequence boxes of a position on a real server: the states by execution mark, the time bars
// (no plan, a running execution counted to now, twice the plan), the quantity texts by machine
// group and mode with the reject suffix, the summary column, the overall bars, the modes, the
// scroll bar, and the duration and quantity texts as a table.
#include "ApoioProgramacao.h"
#include "core/base/RuntimeVB.h"
#include "core/telas/clsToolTip.h"
#include "scheduling/chao/BarraCtrlSeq.h"
#include "scheduling/chao/CtrlSeq.h"
#include "scheduling/chao/DadosCtrlSeq.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using testkit::TelaTeste;

// Keeps one control inside a shown window and seeds the workstations, positions and sequences it
// draws. The tests write rows through f, then call setPosicao, Redesenha or Clique, and read the
// boxes and bars back from the control by number.
class CtrlSeqTeste : public SuiteProgramacao {
protected:
    void SetUp() override
    {
        SuiteProgramacao::SetUp();
        // The counter gives each test its own workstation codes, IN1, EX1 and XP1 in the first and
        // IN2, EX2 and XP2 in the next, so codes of an earlier test do not collide.
        const QString r = QString::number(++s_rodada);
        // The second argument is the machine group, on which the quantity text depends: group 1
        // shows finished pieces, group 3 two numbers, group 2 finished and running pieces
        // together.
        interno = f->Posto("IN" + r, 1, {{"descricao", "Torno"}});
        externo = f->Posto("EX" + r, 3, {{"descricao", "Zincagem"}});
        expedicao = f->Posto("XP" + r, 2, {{"descricao", "Expedição"}});
        // The control reads these flags again when it redraws, so a test can change one here and
        // call Redesenha.
        ctx->ctx.ApontaQuantidade = true;
        ctx->ctx.OSQtdApontada = false;
        ctx->ctx.UsaRefugo = true;
        host = std::make_unique<QWidget>();
        // With no layout margins the control takes the full 620 pixels, which are 620 x 15 = 9300
        // units of the scroll bar.
        host->resize(620, 170);
        ctrl = new CtrlSeq(ctx->ctx, host.get());
        auto* l = new QVBoxLayout(host.get());
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(ctrl);
        host->show();
    }
    void TearDown() override
    {
        // The window is the control's parent, so this destroys both. It goes before the base
        // teardown because the control works on that fixture's context.
        host.reset();
        SuiteProgramacao::TearDown();
    }
    // Each call makes a new order with one top position. The order number is not returned, so a
    // test that needs it looks it up through cadpos.
    int Posicao(double quant) { return f->Posicao(f->Ordem(), 0, quant, {{"hierarquia", "01"}}); }
    // A null marca is stored as NULL and an empty one as an empty string, so leaving the argument
    // out and passing "" give different rows. tempo is the planned time in minutes: 60 is shown as
    // 1h.
    int Seq(int pos, int passo, const QString& posto, const QString& marca = QString(), double tempo = 0)
    {
        return f->Sequencia(pos, passo, posto,
                            {{"apont2", marca.isNull() ? QVariant() : QVariant(marca)}, {"tempo", tempo}});
    }
    // The caption boxes and bars of the sequences, in column order.
    QList<QLabel*> Legendas() const
    {
        QList<QLabel*> r;
        // Labels and bars are numbered from 1, and the walk ends at the first number that has
        // neither; a number with only one of the two must not end it. A y of 4 tells a caption
        // from a quantity label.
        for (int n = 1; ctrl->Lbl(n) || ctrl->Pic(n); ++n)
            if (QLabel* l = ctrl->Lbl(n); l && l->y() == 4)
                r << l;
        return r;
    }
    // Fetch the bars again after a click or a redraw, as the tests do, instead of keeping earlier
    // pointers.
    QList<BarraCtrlSeq*> Barras() const
    {
        QList<BarraCtrlSeq*> r;
        for (int n = 1; ctrl->Lbl(n) || ctrl->Pic(n); ++n)
            if (BarraCtrlSeq* b = ctrl->Pic(n))
                r << b;
        return r;
    }
    // Any label placed lower than the captions counts, so the test that compares the texts of four
    // sequences cuts the list to its first four.
    QList<QLabel*> Quantidades() const
    {
        QList<QLabel*> r;
        for (int n = 1; ctrl->Lbl(n) || ctrl->Pic(n); ++n)
            if (QLabel* l = ctrl->Lbl(n); l && l->y() > 4)
                r << l;
        return r;
    }
    static int s_rodada;
    QString interno, externo, expedicao;
    std::unique_ptr<QWidget> host;
    CtrlSeq* ctrl = nullptr;
};
int CtrlSeqTeste::s_rodada = 0;

TEST_F(CtrlSeqTeste, EstadosPelaMarcaDeExecucao)
{
    const int pos = Posicao(10);
    const int s1 = Seq(pos, 10, interno, "x");
    Seq(pos, 20, interno, "o");
    Seq(pos, 30, interno, "0");
    Seq(pos, 40, externo, "-");
    // The number of the sequence before this one is not kept, so the expectation below writes it
    // as s5 - 1 and needs the two inserts to get consecutive numbers.
    const int s5 = Seq(pos, 50, externo, "");
    ctrl->setPosicao(0);
    EXPECT_EQ(ctrl->Lbl(1), nullptr) << "position 0 leaves the control empty";
    EXPECT_EQ(ctrl->BarraTempo(), nullptr);
    ctrl->setPosicao(pos);
    const QList<QLabel*> legendas = Legendas();
    ASSERT_EQ(legendas.size(), 5);
    // clang-format off
    struct Caso { const char* texto; QColor cor; const char* estado; } casos[] = {
        {"x",  QColor(0x00, 0x00, 0xFF), "Executado"},
        {"o",  QColor(0xFF, 0x00, 0x00), "Executando"},
        {"0",  QColor(0xFF, 0x00, 0x00), "Executando"},
        {"-",  QColor(0xFF, 0x80, 0x00), "Entrega Parcial a Executar"},
        {"",   QColor(Qt::black),        "A Executar"},
    };
    // clang-format on
    for (int i = 0; i < 5; ++i) {
        // The caption ends in the mark itself, so the row without a mark must end right after the
        // colon and the space.
        EXPECT_TRUE(legendas.at(i)->text().endsWith(QString(": ") + casos[i].texto)) << i;
        EXPECT_EQ(legendas.at(i)->palette().color(QPalette::WindowText), casos[i].cor) << i;
        EXPECT_TRUE(ctrl->ToolTip().TextoMostrado(legendas.at(i)).startsWith(casos[i].estado)) << i;
    }
    EXPECT_EQ(ctrl->ToolTip().TextoMostrado(legendas.at(0)), QString("Executado - Torno - Programa: %1").arg(s1));
    EXPECT_EQ(ctrl->ProgramasTratamento(), QString("%1,%2").arg(s5 - 1).arg(s5)) << "outside-service sequences";
    EXPECT_EQ(ctrl->BarraTempo()->CorFundo(), QColor(0x40, 0x10, 0x10)) << "the highest state, running";

    // an empty mark on an invoiced position is a partial delivery
    f->Sql("INSERT INTO cadfattez (autopos, quant) VALUES (?, 1)", {pos});
    // The invoice row is written after the drawing, so a redraw is needed to read it. The fifth
    // sequence was black before and changes colour although its mark is the same.
    ctrl->Redesenha();
    EXPECT_EQ(Legendas().at(4)->palette().color(QPalette::WindowText), QColor(0xFF, 0x80, 0x00));
}

TEST_F(CtrlSeqTeste, BarrasDeTempoEModos)
{
    const int pos = Posicao(1);
    const int semPlano = Seq(pos, 10, interno, "x", 0);
    // 07:00 to 08:30 is 90 minutes against a plan of 0. The employee number is needed because the
    // tip prints the name that belongs to it.
    f->Execucao(semPlano, 1, {{"inicio", "2026-03-02 07:00:00"}, {"fim", "2026-03-02 08:30:00"}, {"funcionario", 1}});
    const int rodando = Seq(pos, 20, interno, "o", 60);
    // Started at 09:30 and without an end. The expected 30m holds because the suite's clock stands
    // at 10:00 on 2 March 2026.
    f->Execucao(rodando, 0, {{"executando", 1}, {"inicio", "2026-03-02 09:30:00"}, {"fim", QVariant()}});
    const int dobro = Seq(pos, 30, interno, "x", 30);
    f->Execucao(dobro, 1, {{"inicio", "2026-03-01 08:00:00"}, {"fim", "2026-03-01 09:00:00"}});
    if (!f->Valor("SELECT 1 FROM cadfuntez WHERE codigo = 1").isValid())
        f->Sql("INSERT INTO cadfuntez (codigo, descricao) VALUES (1, 'Ana')");
    ctrl->setPosicao(pos);
    QList<BarraCtrlSeq*> b = Barras();
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b.at(0)->Texto(), "1,5h/1,5h") << "no plan: the plan takes the executed time";
    EXPECT_EQ(b.at(0)->Preenchimento(), 1);
    EXPECT_EQ(b.at(1)->Texto(), "30m/1h") << "a running execution counts to now";
    EXPECT_EQ(b.at(1)->Fundo(), 1);
    EXPECT_DOUBLE_EQ(b.at(1)->Preenchimento(), 0.5);
    // The bar is scaled to the longer of the two times. Here the background covers plan / executed
    // = 30 / 60 = 0.5 and the fill covers it all; for the running sequence the plan is longer, so
    // the background is 1 and the fill 30 / 60.
    EXPECT_EQ(b.at(2)->Fundo(), 0.5) << "executed twice the plan";
    EXPECT_EQ(b.at(2)->Preenchimento(), 1);
    EXPECT_EQ(b.at(2)->CorPreenchimento(), QColor(0x60, 0x80, 0xFF));
    // the tip breaks its lines at 240 pixels; read it as one text with its empty line kept
    auto corrido = [](QString t) { return t.replace("\n\n", " | ").replace('\n', ' '); };
    const QString dica = ctrl->ToolTip().TextoMostrado(b.at(0));
    // The expected text has three line breaks of its own, so more than four show that the tip was
    // wrapped.
    EXPECT_GT(dica.count('\n'), 4);
    // Both sides go through corrido, which replaces the empty line first. Replacing single breaks
    // first would turn that line into two spaces and lose it.
    EXPECT_EQ(
        corrido(dica),
        corrido(
            QString("Executado - Torno - Programa: %1\nExecutado: 1,5h - Programado: 1,5h - 100% do tempo previsto\n\n"
                    "Funcionario: Ana - Posto: %2 - Torno - Inicio: 02/03/26 07:00 - Fim: 02/03/26 08:30 - "
                    "Tempo(min): 90,00 - Quant: 1")
                .arg(semPlano)
                .arg(interno)));
    TelaTeste::Captura(host->grab(), "CtrlSeq_modo0");

    // Two clicks lead from mode 0 to mode 2, which shows the executed time as a share of the plan:
    // 60 of 30 minutes is 200%.
    ctrl->Clique();
    ctrl->Clique();
    EXPECT_EQ(ctrl->Modo(), 2);
    b = Barras();
    EXPECT_EQ(b.at(0)->Texto(), "100%");
    EXPECT_EQ(b.at(2)->Texto(), "200%");
    TelaTeste::Captura(host->grab(), "CtrlSeq_modo2");
    // a click on a box, as the user does it
    QMouseEvent clique(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    // The event goes to a caption label, not to the control, so it also shows that a box passes
    // the click on. processEvents lets anything the click queued run before the mode is read.
    QApplication::sendEvent(Legendas().at(0), &clique);
    QApplication::processEvents();
    EXPECT_EQ(ctrl->Modo(), 0) << "three clicks back to mode 0";

    ctrl->setFlat(true);
    ctrl->Redesenha();
    EXPECT_TRUE(Barras().at(0)->Plano());
    EXPECT_EQ(Barras().at(0)->CorFundo(), QColor(0x00, 0x80, 0xC0));
    EXPECT_EQ(Barras().at(0)->CorPreenchimento(), QColor(0xFF, 0x64, 0x64));
}

TEST_F(CtrlSeqTeste, QuantidadesRefugoEBarrasDaPosicao)
{
    const int pos = Posicao(20);
    const int torno = Seq(pos, 10, interno, "x", 1);
    // For this group only the finished 12 count; the 5 still running stay out of the text and of
    // the 60% (12 / 20).
    f->Execucao(torno, 12);
    f->Execucao(torno, 5, {{"executando", 1}, {"fim", QVariant()}});
    // The two reject rows together give the suffix |2(1). The summary counts only the 2, and 2 /
    // 20 is its 10,00%.
    f->Refugo(torno, 1, 0, 2);
    f->Refugo(torno, 0, 1, 0);
    const int nada = Seq(pos, 20, externo);
    Q_UNUSED(nada);
    const int zinco = Seq(pos, 30, externo);
    // 8 and -3 give the text 5/3: the balance 8 - 3 = 5 before the slash and the 3 after it. The
    // percentage uses the 3: 3 / 20 = 15%.
    f->ItemServico(zinco, 8, 1);
    f->ItemServico(zinco, -3, 0);
    const int expede = Seq(pos, 40, expedicao);
    f->Execucao(expede, 4);
    // Here the running execution counts too: 4 + 2 = 6, or 30% of 20. The overall bar still takes
    // only the finished 4: (12 + 4) / 80 = 20%.
    f->Execucao(expede, 2, {{"executando", 1}, {"fim", QVariant()}});
    ctrl->setPosicao(pos);
    // clang-format off
    const QStringList esperado[] = {
        {"12|2(1)", "", "5/3", "6"},
        {"", "", "", ""}, // mode 1: filled below from the released quantities
        {"60%", "0%", "15%", "30%"},
    };
    // clang-format on
    QStringList liberadas;
    // The texts of mode 1 are taken from the server's own function, so they check that the control
    // shows its value, not how that value is worked out.
    for (int s : {torno, nada, zinco, expede})
        liberadas << RuntimeVB::CStr(f->Valor("SELECT get_qtd_liberada_programa(?)", {s})) + " LB";
    for (int modo = 0; modo < 3; ++modo) {
        QStringList textos;
        for (QLabel* l : Quantidades())
            textos << l->text();
        EXPECT_EQ(textos.mid(0, 4), modo == 1 ? liberadas : esperado[modo]) << modo;
        TelaTeste::Captura(host->grab(), QString("CtrlSeq_quantidades_%1").arg(modo));
        // A click at the end of each pass steps through the modes and leaves the control in mode 0
        // again, which the later check for "12" needs.
        ctrl->Clique();
    }
    EXPECT_EQ(ctrl->findChild<QLabel*>("LblQtd")->text(), "20");
    EXPECT_EQ(ctrl->findChild<QLabel*>("LblQtdRefugo")->text(), "2");
    EXPECT_EQ(ctrl->findChild<QLabel*>("LblPerRefugo")->text(), "10,00%");
    EXPECT_TRUE(ctrl->findChild<QLabel*>("LblCRefugo")->isVisible());
    // 12 + 4 finished of 4 x 20 planned
    EXPECT_EQ(ctrl->BarraQuantidade()->Texto(), "Quantidade: 20%");
    ASSERT_NE(ctrl->BarraTempo(), nullptr);

    // The flags are switched one after another on the same position. Without quantity reporting
    // there are no quantity labels, and the overall quantity bar comes back as null.
    ctx->ctx.UsaRefugo = false;
    ctrl->Redesenha();
    EXPECT_EQ(Quantidades().at(0)->text(), "12") << "no reject suffix";
    EXPECT_FALSE(ctrl->findChild<QLabel*>("LblCQtd")->isVisible());
    ctx->ctx.ApontaQuantidade = false;
    ctrl->Redesenha();
    EXPECT_TRUE(Quantidades().isEmpty());
    EXPECT_EQ(ctrl->BarraQuantidade(), nullptr);
    // with OSQtdApon the order's own mark decides
    ctx->ctx.OSQtdApontada = true;
    // ApontaQuantidade is still off, so the four texts return only through the mark of this order.
    f->Sql("UPDATE cados SET usaqtdapon = 1 WHERE nrserv = (SELECT nrserv FROM cadpos WHERE auto = ?)", {pos});
    ctrl->Redesenha();
    EXPECT_EQ(Quantidades().size(), 4);
}

TEST_F(CtrlSeqTeste, RolagemPorColunasEPosicaoAcimaDeCem)
{
    const int pos = Posicao(5);
    const int a = Seq(pos, 10, interno);
    for (int i = 2; i <= 12; ++i)
        Seq(pos, 10 * i, interno);
    // 15 finished pieces are more than the 5 of the position, but over twelve sequences they are
    // 15 / 60 = 25%.
    f->Execucao(a, 15);
    ctx->ctx.UsaRefugo = false;
    ctrl->setPosicao(pos);
    QScrollBar* rolagem = ctrl->Rolagem();
    ASSERT_TRUE(rolagem->isVisible());
    // A leading gap of 60 and twelve columns of 1335 + 60 make 16800 units, 15 to a pixel. Less
    // the visible 9300, the maximum is 7500.
    const int faixa = 60 + 12 * (1335 + 60);
    EXPECT_EQ(rolagem->maximum(), faixa - ctrl->width() * 15);
    EXPECT_EQ(rolagem->singleStep(), 1335);
    EXPECT_EQ(rolagem->pageStep(), 1335);
    // One step is 1335 units, or 1335 / 15 = 89 pixels, and the strip moves left by that much.
    rolagem->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(ctrl->Faixa()->x(), -89) << "one column";
    EXPECT_EQ(ctrl->BarraQuantidade()->Texto(), "Quantidade: 25%");
    // 15 pieces of 5 on a position of two sequences: 150%, the fill capped
    f->Sql("DELETE FROM cadseq WHERE posicao = ? AND auto <> ? AND sequencia > 20", {pos, a});
    // Two columns need 60 + 2 x 1395 = 2850 units and fit, so the scroll bar goes away. The text
    // keeps the real share, 15 / 10, while the fill stops at 1.
    ctrl->Redesenha();
    EXPECT_FALSE(ctrl->Rolagem()->isVisible());
    EXPECT_EQ(ctrl->BarraQuantidade()->Texto(), "Quantidade: 150%");
    EXPECT_EQ(ctrl->BarraQuantidade()->Preenchimento(), 1);
}

// Durations are in minutes below 60, in hours below 1440 and in days from there, with a decimal
// comma and no zero decimal. The unit is chosen before rounding: 1439 / 60 = 23,98 becomes 24h,
// not 1d, while 1728 / 1440 gives 1,2d.
TEST(TextosCtrlSeq, DuracoesESufixos)
{
    // clang-format off
    struct { double minutos; const char* texto; } duracoes[] = {
        {0, "0m"}, {45, "45m"}, {7.5, "7,5m"}, {59.9, "59,9m"}, {60, "1h"}, {150, "2,5h"}, {1439, "24h"},
        {1440, "1d"}, {1728, "1,2d"},
    };
    // r follows a bar and p stands in parentheses; a zero drops its own part.
    struct { qint64 r, p; const char* texto; } sufixos[] = {
        {2, 1, "|2(1)"}, {2, 0, "|2"}, {0, 1, "(1)"}, {0, 0, ""},
    };
    // clang-format on
    for (const auto& d : duracoes)
        EXPECT_EQ(DadosCtrlSeq::Duracao(d.minutos), d.texto) << d.minutos;
    for (const auto& s : sufixos)
        EXPECT_EQ(DadosCtrlSeq::SufixoRefugo(s.r, s.p), s.texto);
    EXPECT_EQ(DadosCtrlSeq::DuasCasas(100.0 / 3), "33,33");
}

} // namespace
