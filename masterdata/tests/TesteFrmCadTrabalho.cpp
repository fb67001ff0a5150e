// The work texts of a workstation: the register restricted to it and the picker that fills the
// placeholders with the position's measures.
#include "masterdata/producao/FrmCadTrabalho.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QListWidget>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// Reseeds the table before each test with two texts for DOB and one for LAS, so a list that
// ignored the workstation would show three rows instead of two. Valor reads back what a click
// stored and Itens copies what the list shows, which lets a test compare the screen with the
// table.
class CadTrabalho : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // Emptying the table makes the counts exact: the DOB list starts at 2, grows to 3 after
        // the add and returns to 2 after the delete.
        Sql("DELETE FROM CadTrabalho");
        // The placeholders are written in three styles of letter case on purpose: the picking test
        // expects {largura} and {COMPRIMENTO} both to be filled, so the match must ignore case.
        Sql("INSERT INTO CadTrabalho (Posto, Descricao) VALUES ('DOB', 'Dobrar {Espessura} mm'), "
            "('DOB', 'Cortar {largura} x {COMPRIMENTO}'), ('LAS', 'Cortar a laser')");
    }
    QVariant Valor(const QString& sql) { return db->ConsultaValor(sql).Valor(); }
    static QStringList Itens(const QListWidget& l)
    {
        QStringList r;
        for (int i = 0; i < l.count(); ++i)
            r << l.item(i)->text();
        return r;
    }
};

TEST_F(CadTrabalho, SoOsTextosDoPosto)
{
    FrmCadTrabalho form(ctx->ctx, "DOB");
    TelaTeste tela(form, *ctx);
    tela.Mostra();
    tela.Captura();
    EXPECT_EQ(form.windowTitle(), "Cadastro de Descricao de Trabalho");
    // The order is the order of insertion; an alphabetical list would put "Cortar" before
    // "Dobrar".
    EXPECT_EQ(Itens(*form.List1), (QStringList{"Dobrar {Espessura} mm", "Cortar {largura} x {COMPRIMENTO}"}));
    EXPECT_EQ(form.TextoDe("Text(0)"), "Dobrar {Espessura} mm"); // the first item is selected
    form.List1->setCurrentRow(1);
    EXPECT_EQ(form.TextoDe("Text(0)"), "Cortar {largura} x {COMPRIMENTO}");

    // A text of another workstation counts as a duplicate; a blank one is refused.
    tela.Clica("CmdAdicionar");
    // clang-format off
    const char* const casos[][2] = {
        {"Cortar a laser", "Já existe uma descrição de trabalho com o mesmo nome!"},
        {"   ",            "É necessário informar a descrição de trabalho!"},
    };
    // clang-format on
    for (const auto& c : casos) {
        // The form stays in its adding state after a refusal, so the second case only types over
        // the first and presses the same button to try the save again.
        tela.Digita("Text_0", c[0]);
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c[1])});
        EXPECT_EQ(tela.Foco(), "Text_0");
    }
    // The same unfinished record is now saved with an acceptable text, without starting a new one.
    tela.Digita("Text_0", "Rebarbar");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // The workstation is not typed anywhere in the form; it has to come from the constructor
    // argument.
    EXPECT_EQ(Valor("SELECT Posto FROM CadTrabalho WHERE Descricao = 'Rebarbar'").toString(), "DOB");
    EXPECT_EQ(form.List1->count(), 3);

    // The answer is prepared before the click because the question is asked while the click is
    // being handled.
    tela.Responde("Deseja realmente excluir esta descrição de trabalho?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTrabalho WHERE Descricao = 'Rebarbar'").toInt(), 0);
    EXPECT_EQ(form.List1->count(), 2);
}

TEST_F(CadTrabalho, EscolhaPreencheAsMedidas)
{
    FrmCadTrabalho form(ctx->ctx, "DOB");
    // The measures are texts with a decimal comma and go by position: the second fills {largura}
    // and the third {COMPRIMENTO}, so row 1 becomes "Cortar 150 x 3000". The row has no
    // {Espessura}, so "2,00" does not appear.
    form.Posicao = {"2,00", "150", "3000"};
    TelaTeste tela(form, *ctx);
    tela.Mostra();
    form.List1->setCurrentRow(1);
    form.List1->setFocus();
    EXPECT_FALSE(tela.Controle("CmdTab").isEnabled()); // Enter belongs to the list
    tela.Tecla("List1", Qt::Key_Return);
    // Choosing leaves three results for the caller: the flag, the filled text and a closed form.
    EXPECT_TRUE(form.Escolheu);
    EXPECT_EQ(form.Trabalho, "Cortar 150 x 3000");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(CadTrabalho, PostoSemTextos)
{
    FrmCadTrabalho form(ctx->ctx, "SOL");
    TelaTeste tela(form, *ctx);
    tela.Mostra();
    EXPECT_EQ(form.List1->count(), 0);
    EXPECT_EQ(form.TextoDe("Text(0)"), "");
    // The first key typed starts a new text.
    tela.Digita("Text_0", "Soldar");
    // The caption proves that typing alone entered the adding state. The click that follows
    // therefore saves, where from the resting state it would begin a new record.
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT Posto FROM CadTrabalho WHERE Descricao = 'Soldar'").toString(), "SOL");
    EXPECT_EQ(form.List1->count(), 1);
    // Double click on the text chooses it.
    form.Posicao = {"1,5", "", ""};
    // Emitting the signal directly avoids depending on where the row is painted. Index (0, 0) is
    // valid because the count above is 1, and the blank measures do no harm since "Soldar" has no
    // placeholder.
    Q_EMIT form.List1->doubleClicked(form.List1->model()->index(0, 0));
    EXPECT_EQ(form.Trabalho, "Soldar");
}

} // namespace
