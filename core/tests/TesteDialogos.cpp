// The dialog service's default button: the one Enter presses in the real box, the answer the
// console gives with nobody at the screen, and the fake's Enter.
#include "core/base/DialogosConsole.h"
#include "core/telas/DialogosQt.h"
#include "testkit/DialogosFake.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using B = Dialogos::Botoes;
using R = Dialogos::Resposta;
using testkit::DialogosFake;

struct CasoPadrao {
    B botoes;
    R padrao;
    R enter; // what Enter answers
};
// The first button unless the box names another of its own; a default the box lacks is ignored.
const CasoPadrao kCasos[] = {
    {B::OK, R::OK, R::OK},
    {B::OK, R::Nao, R::OK},
    {B::OKCancelar, R::OK, R::OK},
    {B::OKCancelar, R::Cancelar, R::Cancelar},
    {B::OKCancelar, R::Nao, R::OK},
    {B::SimNao, R::Sim, R::Sim},
    {B::SimNao, R::Nao, R::Nao},
    {B::SimNao, R::Cancelar, R::Sim},
    {B::SimNaoCancelar, R::Sim, R::Sim},
    {B::SimNaoCancelar, R::Nao, R::Nao},
    {B::SimNaoCancelar, R::Cancelar, R::Cancelar},
    {B::SimNaoCancelar, R::OK, R::Sim},
};

std::string Caso(const CasoPadrao& c)
{
    return "botoes " + std::to_string(static_cast<int>(c.botoes)) + " padrao " + std::to_string(static_cast<int>(c.padrao));
}

// Enter on the box as the program shows it presses the default button.
TEST(DialogosQtTeste, EnterPressionaOBotaoPadrao)
{
    for (const CasoPadrao& c : kCasos) {
        QMessageBox caixa;
        const DialogosQt::BotoesCaixa b =
            DialogosQt::Monta(caixa, QStringLiteral("Deseja continuar?"), c.botoes, Dialogos::Icone::Pergunta,
                              QStringLiteral("Teste"), c.padrao);
        caixa.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&caixa)) << Caso(c);
        QTest::keyClick(&caixa, Qt::Key_Return);
        EXPECT_EQ(DialogosQt::RespostaDe(b, caixa.clickedButton()), c.enter) << Caso(c);
    }
    // The plain box (no default named) keeps Enter on its first button.
    QMessageBox caixa;
    const auto b = DialogosQt::Monta(caixa, QStringLiteral("Gravar?"), B::SimNao, Dialogos::Icone::Pergunta,
                                     QString(), Dialogos::PrimeiroBotao(B::SimNao));
    caixa.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&caixa));
    QTest::keyClick(&caixa, Qt::Key_Enter);
    EXPECT_EQ(DialogosQt::RespostaDe(b, caixa.clickedButton()), R::Sim);
}

TEST(DialogosQtTeste, EscNaoPressionaOPadrao)
{
    struct {
        B botoes;
        R esc;
    } const casos[] = {{B::SimNao, R::Nao}, {B::SimNaoCancelar, R::Cancelar}, {B::OKCancelar, R::Cancelar}};
    for (const auto& c : casos) {
        QMessageBox caixa;
        const auto b = DialogosQt::Monta(caixa, QStringLiteral("Excluir?"), c.botoes, Dialogos::Icone::Pergunta,
                                         QString(), R::Sim);
        caixa.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&caixa));
        QTest::keyClick(&caixa, Qt::Key_Escape);
        EXPECT_EQ(DialogosQt::RespostaDe(b, caixa.clickedButton()), c.esc) << static_cast<int>(c.botoes);
    }
}

// With nobody at the screen a named default is the answer; otherwise the negative one, as before.
TEST(DialogosConsoleTeste, PadraoNomeadoOuRespostaNegativa)
{
    struct {
        B botoes;
        R padrao;
        R resposta;
    } const casos[] = {
        {B::OK, R::OK, R::OK},
        {B::OKCancelar, R::OK, R::Cancelar},
        {B::OKCancelar, R::Cancelar, R::Cancelar},
        {B::SimNao, R::Sim, R::Nao},
        {B::SimNao, R::Nao, R::Nao},
        {B::SimNaoCancelar, R::Sim, R::Cancelar},
        {B::SimNaoCancelar, R::Nao, R::Nao},
    };
    DialogosConsole console;
    for (const auto& c : casos)
        EXPECT_EQ(console.MsgBox(QStringLiteral("?"), c.botoes, Dialogos::Icone::Pergunta, QString(), c.padrao),
                  c.resposta)
            << static_cast<int>(c.botoes) << " " << static_cast<int>(c.padrao);
    EXPECT_EQ(console.MsgBox(QStringLiteral("?"), B::SimNao, Dialogos::Icone::Pergunta, QString()), R::Nao);
    EXPECT_FALSE(console.Pergunta(QStringLiteral("Excluir?"), QString(), R::Nao));
    EXPECT_EQ(console.Caixas(), 9);
}

// The fake: Enter scripted, queued or for every unscripted box answers with the default; the box
// keeps the default it was shown with.
TEST(DialogosFakeTeste, EnterRespondeComOPadrao)
{
    for (const CasoPadrao& c : kCasos) {
        DialogosFake roteiro;
        roteiro.Responde(QStringLiteral("Excluir?"), DialogosFake::Enter());
        EXPECT_EQ(roteiro.MsgBox(QStringLiteral("Excluir?"), c.botoes, Dialogos::Icone::Pergunta, QString(), c.padrao),
                  c.enter)
            << Caso(c);
        EXPECT_TRUE(roteiro.ConfereRoteiro());
        ASSERT_EQ(roteiro.caixas.size(), 1);
        EXPECT_EQ(roteiro.caixas[0].padrao, c.enter) << Caso(c);

        DialogosFake fila;
        fila.respostas = {DialogosFake::Enter()};
        EXPECT_EQ(fila.MsgBox(QStringLiteral("Excluir?"), c.botoes, Dialogos::Icone::Pergunta, QString(), c.padrao),
                  c.enter)
            << Caso(c);

        DialogosFake todas;
        todas.enterNasDemais = true;
        EXPECT_EQ(todas.MsgBox(QStringLiteral("Excluir?"), c.botoes, Dialogos::Icone::Pergunta, QString(), c.padrao),
                  c.enter)
            << Caso(c);
    }
}

TEST(DialogosFakeTeste, SemRoteiroContinuaOKOuSim)
{
    DialogosFake fake;
    EXPECT_TRUE(fake.Pergunta(QStringLiteral("Excluir?"), QString(), R::Nao));
    EXPECT_EQ(fake.MsgBox(QStringLiteral("Sair?"), B::SimNaoCancelar, Dialogos::Icone::Pergunta, QString(), R::Cancelar),
              R::Sim);
    fake.Responde(QStringLiteral("Excluir?"), R::Sim);
    EXPECT_TRUE(fake.Pergunta(QStringLiteral("Excluir?"), QString(), R::Nao));
    // Pergunta with a default goes through the same box, plain Pergunta keeps Enter on Sim.
    fake.enterNasDemais = true;
    EXPECT_FALSE(fake.Pergunta(QStringLiteral("Excluir?"), QString(), R::Nao));
    EXPECT_TRUE(fake.Pergunta(QStringLiteral("Gravar?"), QString()));
    ASSERT_EQ(fake.caixas.size(), 5);
    EXPECT_EQ(fake.caixas[0].padrao, R::Nao);
    EXPECT_EQ(fake.caixas[4].padrao, R::Sim);
    EXPECT_TRUE(fake.ConfereRoteiro());
}

// A fake built on the fake sees every box, plain or with a default.
TEST(DialogosFakeTeste, DerivadoInterceptaTodasAsCaixas)
{
    struct Contador : DialogosFake {
        Resposta MsgBoxPadrao(const QString& texto, Botoes botoes, Icone icone, const QString& titulo,
                              Resposta padrao) override
        {
            ++vistas;
            return DialogosFake::MsgBoxPadrao(texto, botoes, icone, titulo, padrao);
        }
        int vistas = 0;
    } fake;
    Dialogos& d = fake;
    d.Mensagem(QStringLiteral("a"), Dialogos::Icone::Informacao, QString());
    d.Pergunta(QStringLiteral("b"), QString());
    d.Pergunta(QStringLiteral("c"), QString(), R::Nao);
    d.MsgBox(QStringLiteral("d"), B::OKCancelar, Dialogos::Icone::Nenhum, QString(), R::Cancelar);
    EXPECT_EQ(fake.vistas, 4);
}

} // namespace
