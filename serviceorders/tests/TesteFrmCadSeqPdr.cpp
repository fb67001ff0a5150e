// The standard routings' register driven as a clerk drives it: steps, position codes, the matrix
// position with its change log, the save and delete checks, and F10 of the workstation register.
#include "ApoioTesteFrmPos.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "masterdata/RegistroMasterdata.h"
#include "serviceorders/telas/FrmCadSeqPdr.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Each test starts from empty routing tables, two active workstations and two routings, and works
// on the form through TelaTeste by control name. The static helpers load a routing, add a step and
// flatten a grid column to text. Expectations then compare the grid, the messages shown and the
// database rows, so a change that updates only the screen or only the tables is noticed.
class CadSeqPdr : public FormPos {
protected:
    void SetUp() override
    {
        FormPos::SetUp();
        // Steps and position codes carry the routing's id, so they are deleted before the
        // routings. The tables must be empty because later checks count whole tables, such as
        // exactly 2 routings after a refused save.
        for (const char* t : {"CadSeqPdrPos", "CadSeqPdrItem", "CadSeqPdr"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        ctx->ctx.GrupoUsuario = semente->Grupo(
            "Roteiros", {testkit::Direito("MnServ"), testkit::Direito("MnPos"), testkit::Direito("mnPosto")});
        PostoAtivo("RA", 1, {{"empresa", 1}});
        PostoAtivo("RB", 1, {{"empresa", 1}});
        // The descriptions differ from the codes on purpose: the step grid shows CORTE where the
        // step row stores RA, and the tests check both.
        Sql("UPDATE cadposto SET descricao = 'CORTE' WHERE codigo = 'RA'");
        Sql("UPDATE cadposto SET descricao = 'DOBRA' WHERE codigo = 'RB'");
        corte = Roteiro("CORTE LASER");
        solda = Roteiro("SOLDA");
    }
    int Roteiro(const QString& descricao)
    {
        return f->Insere("cadseqpdr", {{"descricao", descricao}, {"empresa", 1}}, "id_cadseqpdr").toInt();
    }
    TelaTeste AbreRoteiros() { return TelaTeste::Abre(*ctx, "FrmCadSeqPdr", {RegistraFormkit, RegistraServiceorders}); }
    // Loads a routing as if its code had been entered. Going to another routing and back also
    // serves to reload data changed behind the form.
    static void Mostra(TelaTeste& t, int id) { t.Form<FormularioCadastro>().DefineCodigoCadastro(QString::number(id)); }
    // Joins one column by spaces, top to bottom, so three steps read "1 2 3". A cell without an
    // item counts as empty text, which means no rows and a single empty cell both give "".
    static QString Grade(TelaTeste& t, const char* nome, int coluna)
    {
        auto& g = t.Controle<QTableWidget>(QString::fromLatin1(nome));
        QStringList v;
        for (int i = 0; i < g.rowCount(); ++i)
            v << (g.item(i, coluna) ? g.item(i, coluna)->text() : QString());
        return v.join(' ');
    }
    // A routing must already be shown, since the step is added to the current one.
    static void Passo(TelaTeste& t, const char* posto)
    {
        t.Controle<CtrlText>("CtrlPosto").setCodigo(QString::fromLatin1(posto));
        t.Clica("CmdAddSeq");
    }
    int corte = 0, solda = 0;
};

TEST_F(CadSeqPdr, PassosNaoSaoRenumerados)
{
    auto t = AbreRoteiros();
    // 38 is the full length of the expected text, so whatever the title adds after it is not
    // checked.
    EXPECT_EQ(t.Form().windowTitle().left(38), "Cadastro de Sequencia Padrão - Roteiro");
    Mostra(t, corte);
    Passo(t, "RA");
    Passo(t, "RB");
    Passo(t, "RA");
    EXPECT_EQ(Grade(t, "GridSeq", 0), "1 2 3");
    EXPECT_EQ(Grade(t, "GridSeq", 1), "CORTE DOBRA CORTE");
    EXPECT_TRUE(t.Controle<CtrlText>("CtrlPosto").Codigo().isEmpty()) << "the lookup is cleared for the next";

    auto& g = t.Controle<QTableWidget>("GridSeq");
    // Row 1 is step 2, DOBRA. Delete acts on the current row, and the answer is registered before
    // the key press that raises the question.
    g.setCurrentCell(1, 0);
    t.Responde("Deseja excluir este item?", R::Nao);
    t.Tecla("GridSeq", Qt::Key_Delete);
    EXPECT_EQ(Grade(t, "GridSeq", 0), "1 2 3") << "no keeps the step";
    g.setCurrentCell(1, 0);
    t.Responde("Deseja excluir este item?", R::Sim);
    t.Tecla("GridSeq", Qt::Key_Delete);
    // Steps 1 and 3 remain here, so the new one takes 4, one past the highest. Numbering by row
    // count would give 3 a second time.
    Passo(t, "RB");
    EXPECT_EQ(Grade(t, "GridSeq", 0), "1 3 4");
    // CmdAdicionar was never clicked: adding and deleting steps reach the table at once, without
    // saving the routing.
    EXPECT_EQ(Linhas("SELECT ordem, posto FROM cadseqpdritem WHERE id_cadseqpdr = ? ORDER BY ordem", {corte}),
              "1/RA 3/RA 4/RB");
    // the other routing starts at 1 and shows only its own
    Mostra(t, solda);
    EXPECT_EQ(Grade(t, "GridSeq", 0), "");
    Passo(t, "RB");
    EXPECT_EQ(Grade(t, "GridSeq", 0), "1");
    // Both questions are listed, the refused one too, and nothing else was shown.
    EXPECT_EQ(t.Mensagens(), (QStringList{"Deseja excluir este item?", "Deseja excluir este item?"}));
}

TEST_F(CadSeqPdr, CodigoDePosicaoUnicoEntreRoteiros)
{
    auto t = AbreRoteiros();
    Mostra(t, corte);
    t.Controle<QTabWidget>("SSTab1").setCurrentIndex(1);
    t.Digita("Text_3", "  SUP-10  ");
    t.Clica("CmdAddPos");
    EXPECT_EQ(t.Texto("Text_3"), "");
    EXPECT_EQ(Grade(t, "GridPos", 1), "SUP-10");
    // The brackets expose leftover spaces: an untrimmed value would read "[  SUP-10  ]".
    EXPECT_EQ(Linhas("SELECT '[' || posicao || ']' FROM cadseqpdrpos WHERE id_cadseqpdr = ?", {corte}), "[SUP-10]");
    EXPECT_TRUE(t.Controle<QTableWidget>("GridPos").isColumnHidden(0)) << "the key is hidden";

    // The message names the routing that holds the code, so it shows the id of corte even while
    // solda is on screen.
    const QString repetida = QStringLiteral("Posição já cadastrada no roteiro código: %1").arg(corte);
    for (int roteiro : {corte, solda}) {
        Mostra(t, roteiro);
        // The trailing space shows that the text is trimmed before it is compared; otherwise
        // "SUP-10 " would pass as a new code.
        t.Digita("Text_3", "SUP-10 ");
        t.Clica("CmdAddPos");
        // Reading the messages also empties the list, which is why the second pass again finds
        // just one.
        EXPECT_EQ(t.Mensagens(), QStringList{repetida}) << "the same routing too";
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseqpdrpos").toInt(), 1);

    // Delete asks, then removes the code
    Mostra(t, corte);
    t.Controle<QTableWidget>("GridPos").setCurrentCell(0, 1);
    t.Responde("Deseja excluir este item?", R::Sim);
    t.Tecla("GridPos", Qt::Key_Delete);
    EXPECT_EQ(t.Mensagens(), QStringList{"Deseja excluir este item?"});
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseqpdrpos").toInt(), 0);
    EXPECT_EQ(Grade(t, "GridPos", 1), "");
}

TEST_F(CadSeqPdr, RecusasAoGravar)
{
    struct Caso {
        const char* descricao;
        const char* empresa;
        const char* mensagem;
    };
    // Each case breaks a single rule and keeps the other field valid, so the message can only come
    // from that rule.
    const Caso casos[] = {
        {"SOLDA", "1", "Já existe uma sequencia com o mesmo nome no sistema!"},
        {"   ", "1", "É necessário informar uma descrição para sequencia!"},
        {"PINTURA", "", "É necessário informar uma empresa para sequencia!"},
    };
    for (const Caso& c : casos) {
        auto t = AbreRoteiros();
        // On a new record the button works in two stages: the first click starts the entry, the
        // second tries to save it.
        t.Clica("CmdAdicionar");
        t.Digita("Text_1", QString::fromLatin1(c.descricao));
        t.Controle<CtrlText>("CtrlEmp").setCodigo(QString::fromLatin1(c.empresa));
        t.Clica("CmdAdicionar");
        // The messages contain accented letters and are decoded as UTF-8; Latin-1 would turn each
        // accent into two characters.
        EXPECT_EQ(t.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)}) << c.descricao;
        EXPECT_EQ(Valor("SELECT count(*) FROM cadseqpdr").toInt(), 2) << c.descricao;
        t.Tecla("Text_1", Qt::Key_Escape);
    }
    {
        auto t = AbreRoteiros();
        t.Clica("CmdAdicionar");
        t.Digita("Text_1", "PINTURA");
        t.Controle<CtrlText>("CtrlEmp").setCodigo("1");
        t.Clica("CmdAdicionar");
        EXPECT_EQ(t.Mensagens(), QStringList{});
        EXPECT_EQ(Valor("SELECT count(*) FROM cadseqpdr WHERE descricao = 'PINTURA' AND empresa = 1").toInt(), 1);
    }
    // an edit to a name another routing has is not checked
    auto t = AbreRoteiros();
    Mostra(t, corte);
    t.Digita("Text_1", "SOLDA");
    // With an existing routing on screen a single click saves. Afterwards both routings are called
    // SOLDA.
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT descricao FROM cadseqpdr WHERE id_cadseqpdr = ?", {corte}).toString(), "SOLDA");
}

TEST_F(CadSeqPdr, PosicaoMatrizDoEditorComLog)
{
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"bruta", "DES-9"}, {"revisao", "B"}});
    // CmdVincular takes the position selected in the order editor, so the editor has to be open
    // with that position selected before the click.
    auto editor = Abre();
    AbreOS(editor, os);
    Seleciona(editor, pos);

    auto t = AbreRoteiros();
    Mostra(t, corte);
    t.Clica("CmdVincular");
    EXPECT_EQ(t.Texto("Text_2"), QString::number(pos));
    EXPECT_EQ(t.Texto("LblPosicao"), QStringLiteral("O.S.: %1 - Desenho: DES-9[B]\nDescrição: SUPORTE").arg(os));
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT autopos FROM cadseqpdr WHERE id_cadseqpdr = ?", {corte}).toInt(), pos);
    // Nulls print as "-". With position 57, linking logs "AutoPos/-/57" and unlinking adds
    // "AutoPos/57/-".
    const QString log = "SELECT d.campo, coalesce(d.valant, '-'), coalesce(d.valpos, '-') FROM cadaltdad d"
                        " JOIN cadalt a ON a.codigo = d.codalt WHERE d.campo = 'AutoPos' ORDER BY d.codalt";
    EXPECT_EQ(Linhas(log), QStringLiteral("AutoPos/-/%1").arg(pos));

    // without a revision, no brackets; removing the link empties the label and stores null
    Sql("UPDATE cadpos SET revisao = NULL WHERE auto = ?", {pos});
    // Leaving the routing and coming back makes the form build the label again from the changed
    // row.
    Mostra(t, solda);
    Mostra(t, corte);
    EXPECT_EQ(t.Texto("LblPosicao"), QStringLiteral("O.S.: %1 - Desenho: DES-9\nDescrição: SUPORTE").arg(os));
    t.Clica("CmdRemover");
    EXPECT_EQ(t.Texto("LblPosicao"), "");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // Tested with isNull because toInt() gives 0 for a null as well as for a stored 0.
    EXPECT_TRUE(Valor("SELECT autopos FROM cadseqpdr WHERE id_cadseqpdr = ?", {corte}).isNull());
    EXPECT_EQ(Linhas(log), QStringLiteral("AutoPos/-/%1 AutoPos/%1/-").arg(pos));
}

TEST_F(CadSeqPdr, ExclusaoPergunta)
{
    auto t = AbreRoteiros();
    Mostra(t, solda);
    t.Responde("Deseja realmente excluir esta sequencia?", R::Nao);
    t.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseqpdr WHERE id_cadseqpdr = ?", {solda}).toInt(), 1);
    t.Responde("Deseja realmente excluir esta sequencia?", R::Sim);
    t.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseqpdr WHERE id_cadseqpdr = ?", {solda}).toInt(), 0);
}

TEST_F(CadSeqPdr, F10DoCadastroDePostosAbreORoteiro)
{
    // The workstation register comes from masterdata, but F10 opens a serviceorders form, so that
    // module is registered too.
    auto postos = TelaTeste::Abre(*ctx, "FrmCadPosto", {RegistraFormkit, RegistraMasterdata, RegistraServiceorders});
    postos.Tecla("Text_1", Qt::Key_F10);
    EXPECT_EQ(postos.Mensagens(), QStringList{});
    QWidget* aberta = nullptr;
    // The application opens this window itself, so no TelaTeste refers to it and it is searched
    // for among the top-level widgets. The visibility test skips instances that exist but are
    // hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<FrmCadSeqPdr*>(w))
            aberta = w;
    // Stops the test here, because the lines below use the pointer.
    ASSERT_NE(aberta, nullptr);
    EXPECT_TRUE(aberta->windowTitle().startsWith("Cadastro de Sequencia Padrão - Roteiro"));
    aberta->close();
}

TEST_F(CadSeqPdr, Captura)
{
    auto t = AbreRoteiros();
    Mostra(t, corte);
    Passo(t, "RA");
    Passo(t, "RB");
    // The size is set first so that the picture does not depend on the size the form opens with.
    t.Form().resize(1024, 720);
    t.Captura("FrmCadSeqPdr", TelaTeste::Tamanho::Atual);
}

} // namespace
