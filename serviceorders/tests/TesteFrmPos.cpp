// The positions editor driven as a clerk drives it, on the real server: opening an order, the
// rights lock, the save checks and writes of a position, concurrent saves, the hierarchy, the
// deletions, the boxes' checks and the keys.
#include "ApoioTesteFrmPos.h"
#include "ApoioTesteOS.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/Principal.h"
#include "core/telas/RegistroCore.h"
#include "core/telas/TelasContratadasCore.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/RegistroServiceorders.h"
#include "serviceorders/telas/FrmOS.h"
#include "serviceorders/telas/FrmPos.h"
#include "testkit/Concorrente.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QThread>

#include <QTreeWidget>
#include <atomic>
#include <functional>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// ---------------------------------------------------------------- opening an order

TEST_F(FormPos, OrdemInexistenteOutraEmpresaECabecalho)
{
    // This order has no order line, so its header comes from the order's own fields: "PC-77" and
    // "DES-9" give "Pedido: PC-77 - Desenho: DES-9", with no item and no quantity. It is also the
    // one order here with a position, which the last block needs.
    const int semLinha = Ordem({{"ordem", "PC-77"}, {"interno", "DES-9"}});
    Posicao(semLinha, 0, "1", "SUPORTE");
    const int comLinha = Ordem({{"interno", "DES-1"}});
    const int comUM = Ordem({{"interno", "DES-2"}});
    const int outra = Ordem({{"empresa", 2}});
    Pedido(501);
    // The line names no ordered unit, so the header ends at "Qtd O.S.: 4 UN". The next line has
    // umped 'KG' and qtdped 10, and there the header goes on with "Qtd Ped: 10 KG" after its own
    // "2 UN".
    Sql("INSERT INTO cadpeditem (nrped, item, nrserv, codpro, qtdos, situacao) VALUES (501, 3, ?, 'P1', 4, 0)",
        {comLinha});
    Pedido(502);
    Sql("INSERT INTO cadpeditem (nrped, item, nrserv, codpro, qtdos, qtdped, umped, situacao)"
        " VALUES (502, 1, ?, 'P2', 2, 10, 'KG', 0)",
        {comUM});
    // The right alone does not say which company the group belongs to. SomenteEmpresa limits the
    // group to its own company and the UPDATE below ties it to company 1; both are needed for the
    // order of company 2 to be refused while the others open.
    ctx->ctx.GrupoUsuario = semente->Grupo("Filial 1",
                                           {testkit::Direito("MnServ"), testkit::Direito("MnPos").SomenteEmpresa()});
    Sql("UPDATE cadgrunivel SET idempresa = 1 WHERE id = ?", {ctx->ctx.GrupoUsuario});
    auto tela = Abre();

    // a number no order has, typed twice: told twice, nothing to edit
    for (int vez = 0; vez < 2; ++vez) {
        AbreOS(tela, 999999);
        // The second pass again expects a list of exactly one message, so reading Mensagens also
        // empties it. The whole suite relies on this: a list compared here holds only what was
        // told since the previous read.
        EXPECT_EQ(tela.Mensagens(), QStringList{"Ordem de Serviço não cadastrada."}) << vez;
        EXPECT_FALSE(tela.Controle<QPushButton>("CmdAdi").isEnabled());
        EXPECT_EQ(tela.Texto("Text_0"), "");
    }
    AbreOS(tela, outra);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Acesso negado."});
    // The refusal must come before anything of the order is shown, so the tree is checked as well
    // as the message. An order of another company with its positions already listed would have
    // leaked them.
    EXPECT_EQ(tela.Controle<QTreeWidget>("Tv1").topLevelItemCount(), 0);

    // clang-format off
    const std::pair<int, const char*> cabecalhos[] = {
        {semLinha, "Pedido: PC-77 - Desenho: DES-9"},
        {comLinha, "Pedido: 501 - Item: 3 - Desenho: DES-1 - Qtd O.S.: 4 UN"},
        {comUM,    "Pedido: 502 - Item: 1 - Desenho: DES-2 - Qtd O.S.: 2 UN - Qtd Ped: 10 KG"},
    };
    // clang-format on
    for (const auto& [os, texto] : cabecalhos) {
        // The orders are opened one after the other in the same form, so a header must fully
        // replace the one before. The short header of the first case and the long one of the third
        // would show a part left over or lacking.
        AbreOS(tela, os);
        EXPECT_EQ(tela.Texto("LbDes"), QString::fromUtf8(texto)) << os;
        EXPECT_EQ(tela.Mensagens(), QStringList{});
    }
    // The two orders opened last have no positions, so this goes back to the one that has. Opening
    // it loads its first position without a click in the tree: Text_5 already holds the
    // description, and adding is allowed.
    AbreOS(tela, semLinha);
    EXPECT_EQ(tela.Controle<QTreeWidget>("Tv1").topLevelItemCount(), 1);
    EXPECT_EQ(tela.Texto("Text_5"), "SUPORTE");
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdAdi").isEnabled());
}

// Each rights lock leaves the order browsable and nothing changeable.
TEST_F(FormPos, TravasDeDireitosDeixamNavegar)
{
    // A case pairs a group's rights with the kind of order they lock. The three blocking rights go
    // with an order of their own kind: rnc 1, matriz 1, or neither of the two for the normal one.
    // The first case locks through the right to the positions themselves, whatever the order is.
    struct Caso {
        const char* nome;
        QList<testkit::Direito> direitos;
        QVariantMap ordem;
    };
    const QList<Caso> casos = {
        {"sem alterar", {testkit::Direito("MnPos").Alterar()}, {}},
        {"normal", {testkit::Direito("MnPos"), testkit::Direito("BloqAltOSNormal")}, {}},
        {"retrabalho", {testkit::Direito("MnPos"), testkit::Direito("BloqAltOSRNC")}, {{"rnc", 1}}},
        {"matriz", {testkit::Direito("MnPos"), testkit::Direito("BloqAltOSMatriz")}, {{"matriz", 1}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int os = Ordem(c.ordem);
        const int raiz = Posicao(os, 0, "1", "RAIZ");
        const int filho = Posicao(os, raiz, "1.1", "FILHO");
        // The step gives the child one row in List2, so the count below shows that a locked
        // position still loads its sequences and not only its boxes.
        f->Sequencia(filho, 10, "PT1", {{"trabalho", "CORTAR"}});
        ctx->ctx.GrupoUsuario = semente->Grupo(QString::fromUtf8(c.nome), c.direitos);
        auto tela = Abre();
        AbreOS(tela, os);
        // Opening the order shows the root first. Choosing the child is what proves that the tree
        // still answers, since "FILHO" can only reach Text_5 through a new selection.
        Seleciona(tela, filho);
        EXPECT_EQ(tela.Texto("Text_5"), "FILHO") << "the tree still loads positions";
        EXPECT_EQ(tela.Controle<QListWidget>("List2").count(), 1);
        EXPECT_TRUE(tela.Controle<QTreeWidget>("Tv1").isEnabled());
        for (const char* n : {"CmdAdi", "CmdExc", "CmdAdiSeq", "CmdExcSeq", "CmdImp", "CmdImportarExcel", "CmdSeqUp"})
            EXPECT_FALSE(tela.Controle<QWidget>(QString::fromLatin1(n)).isEnabled()) << n;
        for (const char* n : {"Text_5", "Text_2", "Text_28"})
            EXPECT_FALSE(tela.Controle<QLineEdit>(QString::fromLatin1(n)).isEnabled()) << n;
        // reopening the same number does not lift it
        AbreOS(tela, os);
        // The lock has to be worked out again at each opening. A form that took the same number
        // typed again as a fresh start would give the buttons back here.
        EXPECT_FALSE(tela.Controle<QPushButton>("CmdAdi").isEnabled());
        EXPECT_EQ(tela.Mensagens(), QStringList{});
    }
}

// ---------------------------------------------------------------- saving

TEST_F(FormPos, ChecagensDaGravacaoEmOrdem)
{
    // The step in prepara must itself put the form into editing, since the loop does nothing else
    // before saving. The case that clears both the description and the drawing expects the
    // drawing's message alone: the checks run in a fixed order and stop at the first that fails.
    struct Caso {
        const char* nome;
        int tipoProducao;
        std::function<void(TelaTeste&)> prepara;
        QString mensagem; // empty: saved
    };
    // The returned function copies the two pointers, not the texts. They outlive this call only
    // because the callers pass string literals; a pointer into a temporary string would dangle by
    // the time the loop runs the case.
    auto texto = [](const char* caixa, const char* valor) {
        return [=](TelaTeste& t) { t.Digita(QString::fromLatin1(caixa), QString::fromUtf8(valor)); };
    };
    // clang-format off
    const QList<Caso> casos = {
        {"desenho",        0, texto("Text_3", ""),  "Preencha corretamente o desenho"},
        {"descricao",      0, [](TelaTeste& t) { t.Digita("Text_5", ""); t.Digita("Text_3", ""); },
                                                    "Preencha corretamente o desenho"},
        {"espessura",      0, [](TelaTeste& t) { t.Clica("ChkRetalho"); t.Digita("Text_8", ""); },
                                                    "Preencha corretamente a espessura"},
        {"largura",        0, texto("Text_9", ""),  "Preencha corretamente a Largura"},
        {"comprimento",    0, texto("Text_10", ""), "Preencha corretamente o comprimento"},
        {"materia prima",  0, [](TelaTeste& t) { t.Digita("Text_6", "x"); Lookup(t, "CtrlMP").Clear(); },
                                                    "Preencha corretamente a matéria prima"},
        {"chapa",          0, [](TelaTeste& t) { Lookup(t, "CtrlMP").setCodigo("MP2"); },
                                                    "Preencha o campo Quantidade de chapa utilizada."},
        {"inativa",        0, [](TelaTeste& t) { t.Digita("Text_13", "1"); Lookup(t, "CtrlMP").setCodigo("MPX"); },
                                                    "Não é permitido usar produto Inativo."},
        {"tipo 2 sem mp",  2, [](TelaTeste& t) { t.Digita("Text_9", ""); Lookup(t, "CtrlMP").Clear(); }, ""},
        {"aceita",         0, texto("Text_6", "revisada"), ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The parameter is set before the form is opened, so the form loads under the production
        // type of the case. With type 2 an empty width and no raw material are accepted, while
        // type 0 refuses both.
        Parametros({{"TipoProducao", c.tipoProducao}});
        const int os = Ordem();
        const int raiz = Posicao(os, 0, "1", "RAIZ");
        auto tela = Abre();
        AbreOS(tela, os);
        c.prepara(tela);
        // The button's caption tells the state of the form: "&Salvar" while a position is edited
        // and "&Adicionar" when it is not. Checking it before the save proves that the step of the
        // case really began an edit.
        EXPECT_EQ(tela.Texto("CmdAdi"), "&Salvar");
        Salva(tela);
        if (c.mensagem.isEmpty()) {
            EXPECT_EQ(tela.Mensagens(), QStringList{});
            EXPECT_EQ(tela.Texto("CmdAdi"), "&Adicionar");
        } else {
            EXPECT_EQ(tela.Mensagens(), QStringList{c.mensagem});
            EXPECT_EQ(tela.Texto("CmdAdi"), "&Salvar") << "stays in editing";
            EXPECT_TRUE(tela.Controle<QPushButton>("CmdAdi").isEnabled());
            // The count runs over the whole log table, not over this order. It holds because the
            // two cases that save stand last in the list; a case that saves and logs its change,
            // put before a refused one, would leave rows and break this check.
            EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0) << "nothing written";
        }
        if (c.tipoProducao == 2 && c.mensagem.isEmpty()) {
            // Linhas joins the columns of a row with "/" and the rows with a space. "0/-"
            // therefore reads as a width stored as 0 for the empty box, and a material that is
            // null, which coalesce turns into "-".
            EXPECT_EQ(Linhas("SELECT largura, coalesce(mp, '-') FROM cadpos WHERE auto = ?", {raiz}), "0/-");
        }
    }
}

// Leaving the setup or the time per piece writes the programmed time per piece: setup over the
// position's total, taken as a whole number, plus the time per piece; a total below one piece or
// a text that is no number leaves it alone.
TEST_F(FormPos, TempoProgramadoPorPeca)
{
    const int os = Ordem();
    struct Caso {
        // Worked through: 30 / 4 + 2 gives 9.5, shown as "9,500", and 10 / 4 + 2 gives 4.5. A
        // total of 2.6 counts as 3, so 9 / 3 + 1.5 is again 4.5; cut down to 2 it would give 6. A
        // total of 0.4 becomes 0, and the division is not done.
        double quant;
        const char* preparo;
        const char* unitario;
        const char* sai; // the box left
        const char* tempo;
    };
    // clang-format off
    const Caso casos[] = {
        {4,   "30", "2",   "Text_24", "9,500"},
        {4,   "10", "2",   "Text_23", "4,500"},
        {4,   "10", "2",   "Text_24", "4,500"},
        {2.6, "9",  "1,5", "Text_24", "4,500"},
        {0.4, "9",  "1",   "Text_24", "7"},
        {4,   "x",  "2",   "Text_23", "7"},
        {4,   "10", "",    "Text_24", "7"},
        {4,   "1.5", "2",  "Text_23", "7"},    // "1.5" minutes is no number, never 15
    };
    // clang-format on
    QList<int> posicoes;
    // The first position gets parent 0 and becomes the root. After it, pai holds the root's key,
    // so the other seven are its children and one opened order covers the whole table.
    int pai = 0;
    for (const Caso& c : casos) {
        posicoes << Posicao(os, pai, QString::number(posicoes.size() + 1), QStringLiteral("P%1").arg(posicoes.size()),
                            {{"quant", c.quant}});
        // The starting time of 7 is what the cases that must not compute are checked against. An
        // untouched box still reads "7", while a computed time carries three decimals, so the two
        // cannot be confused.
        f->Sequencia(posicoes.last(), 10, "PT1", {{"tempo", 7}});
        pai = posicoes.first();
    }
    auto tela = Abre();
    AbreOS(tela, os);
    for (int i = 0; i < posicoes.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(i);
        Seleciona(tela, posicoes[i]);
        ASSERT_EQ(tela.Texto("Text_26"), "7");
        tela.Controle<QLineEdit>("Text_23").setText(QString::fromLatin1(c.preparo));
        tela.Controle<QLineEdit>("Text_24").setText(QString::fromLatin1(c.unitario));
        // setText moves no focus, so the event is sent by hand to the one box the case names. Both
        // boxes are filled before it, which lets either of them start the calculation: 10 and 2
        // give "4,500" whether Text_23 or Text_24 is left.
        QFocusEvent sai(QEvent::FocusOut);
        QApplication::sendEvent(&tela.Controle<QLineEdit>(QString::fromLatin1(c.sai)), &sai);
        EXPECT_EQ(tela.Texto("Text_26"), c.tempo);
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        // the changed times put the sequence into editing; cancelling it frees the tree
        tela.Clica("CmdExcSeq");
    }
}

// A top position added to an order that has an order line takes its product, drawing, description,
// unit and quantity from that line. Later, a quantity that differs from the line's is saved only
// after the user agrees to change the line too.
TEST_F(FormPos, PosicaoDoTopoDaLinhaDoPedido)
{
    const int os = Ordem();
    Pedido(601);
    // Both quantities of the line start at 5. The question about a different quantity writes the
    // two together, so the later checks read "5/5" before the user agrees and "7/7" after.
    Sql("INSERT INTO cadpeditem (nrped, item, nrserv, codpro, qtdos, quant, situacao) VALUES (601, 1, ?, 'P1', 5, 5, "
        "0)",
        {os});
    auto tela = Abre();
    AbreOS(tela, os);
    tela.Clica("CmdAdi");
    EXPECT_EQ(Lookup(tela, "CtrlProAca").Codigo(), "P1");
    EXPECT_FALSE(Lookup(tela, "CtrlProAca").isEnabled()) << "the line's product while adding";
    EXPECT_EQ(tela.Texto("Text_3"), "DES-1");
    EXPECT_EQ(tela.Texto("Text_5"), "SUPORTE");
    EXPECT_EQ(tela.Texto("Text_14"), "UN");
    EXPECT_EQ(tela.Texto("Text_2"), "5");
    // The line gives no raw material, sheet quantity, width or length. The save of a position
    // checks them under this production type, so they are typed here before it.
    Lookup(tela, "CtrlMP").setCodigo("MP1");
    tela.Digita("Text_13", "1");
    tela.Digita("Text_9", "50");
    tela.Digita("Text_10", "80");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    const int pos = Valor("SELECT auto FROM cadpos WHERE nrserv = ?", {os}).toInt();
    // The expected row says: no parent, posicao equal to its own key, path 1, finished number 1,
    // the line's product P1, its quantity 5, and the user who added it. The key is known only
    // after the insert, which is why posicao is compared with auto in the query.
    EXPECT_EQ(Linhas("SELECT pai, posicao = auto, hierarquia, acabada, codpro, quant, criadopor FROM cadpos"
                     " WHERE auto = ?",
                     {pos}),
              "0/true/1/1/P1/5/Ana");
    EXPECT_EQ(tela.Controle<QTreeWidget>("Tv1").topLevelItemCount(), 1);
    EXPECT_EQ(Pos(tela).BuscaAutoPos(), pos);

    // a quantity other than the line's asks; No keeps the edit, Yes carries it to the line
    tela.Digita("Text_2", "7");
    // The answer is set before the save because the question comes up inside it. An answer serves
    // one question only: the second save has an answer of its own, although the text is the same.
    tela.Responde(QStringLiteral("Quantidade diferente do pedido, desejar usar essa nova quantidade no pedido?"),
                  R::Nao);
    Salva(tela);
    // The question's text is read and dropped here. What matters after a No is the state: still
    // editing, with the line at 5/5.
    tela.Mensagens();
    EXPECT_EQ(tela.Texto("CmdAdi"), "&Salvar");
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdAdi").isEnabled());
    EXPECT_EQ(Linhas("SELECT qtdos, quant FROM cadpeditem WHERE nrserv = ?", {os}), "5/5");
    tela.Responde(QStringLiteral("Quantidade diferente do pedido, desejar usar essa nova quantidade no pedido?"),
                  R::Sim);
    Salva(tela);
    EXPECT_EQ(tela.Texto("CmdAdi"), "&Adicionar");
    EXPECT_EQ(Linhas("SELECT qtdos, quant FROM cadpeditem WHERE nrserv = ?", {os}), "7/7");
    EXPECT_EQ(Valor("SELECT quant FROM cadpos WHERE auto = ?", {pos}).toDouble(), 7);
}

// A product may not appear below itself in the tree. The same adding steps are run twice: once
// where the product is already an ancestor, which is refused, and once where it is only a sibling,
// which is saved and makes the siblings be numbered again.
TEST_F(FormPos, ReferenciaCircularEFilhoNovo)
{
    const int os = Ordem();
    // The tree starts as P1 above P2. Adding P1 under the child would close the circle P1, P2, P1,
    // while adding P2 under the root only gives the root two children of the same product.
    const int raiz = Posicao(os, 0, "1", "RAIZ", {{"codpro", "P1"}, {"quant", 4}});
    const int filho = Posicao(os, raiz, "1.1", "FILHO", {{"codpro", "P2"}, {"quant", 4}});
    auto tela = Abre();
    AbreOS(tela, os);
    // A position is added below the one selected in the tree, so the selection comes before the
    // button. The other boxes hold just enough for the checks to pass, leaving the product and the
    // parent to decide the outcome.
    auto adiciona = [&](int pai, const char* produto, const char* qtd) {
        Seleciona(tela, pai);
        tela.Clica("CmdAdi");
        Lookup(tela, "CtrlProAca").setCodigo(QString::fromLatin1(produto));
        tela.Digita("Text_2", QString::fromLatin1(qtd));
        Lookup(tela, "CtrlMP").setCodigo("MP1");
        tela.Digita("Text_13", "1");
        tela.Digita("Text_9", "10");
        tela.Digita("Text_10", "10");
        Salva(tela);
    };
    // the grandparent's product under the child
    adiciona(filho, "P1", "2");
    // Caixas gives the boxes with their titles, which Mensagens does not show. value(0) returns an
    // empty entry if no box came up, so the comparison fails instead of reading past the end of
    // the list.
    EXPECT_EQ(tela.Caixas().value(0).titulo, "Referência Circular");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv = ?", {os}).toInt(), 2);
    tela.Clica("CmdExc"); // cancel
    // the same product as a sibling is no circle; the total is the quantity times the parent's
    adiciona(raiz, "P2", "3");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    const int novo = Valor("SELECT max(auto) FROM cadpos WHERE nrserv = ?", {os}).toInt();
    // siblings are ranked by drawing: "DES-2" comes before "DES-FILHO"
    EXPECT_EQ(Linhas("SELECT pai, quant, hierarquia FROM cadpos WHERE auto = ?", {novo}),
              QString("%1/12/1.1").arg(raiz));
    // The child that was there first had path 1.1. The new sibling took that path by its drawing,
    // so this one must have been renumbered in the same save, or two positions would share one
    // path.
    EXPECT_EQ(Valor("SELECT hierarquia FROM cadpos WHERE auto = ?", {filho}).toString(), "1.2");
    EXPECT_NE(Pos(tela).No(novo), nullptr);
    EXPECT_EQ(Pos(tela).No(novo)->parent(), Pos(tela).No(raiz));
}

// The raw material chosen on a position is kept as a material line of its own in cadositem, linked
// both ways with the position. The line is inserted with the position, updated when the material
// changes, and deleted when the material is taken away.
TEST_F(FormPos, LinhaPropriaDeMateriaPrimaELog)
{
    const int os = Ordem();
    auto tela = Abre();
    AbreOS(tela, os);
    tela.Clica("CmdAdi");
    tela.Digita("Text_3", "DES-7");
    tela.Digita("Text_5", "PLACA");
    Lookup(tela, "CtrlMP").setCodigo("MP1");
    EXPECT_EQ(tela.Texto("Text_8"), "3") << "the material's thickness";
    tela.Digita("Text_9", "100");
    tela.Digita("Text_10", "200");
    tela.Digita("Text_13", "2");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    const int pos = Valor("SELECT auto FROM cadpos WHERE nrserv = ?", {os}).toInt();
    // Read in order: kind 1, material MP1, 2 sheets, 100 by 200, thickness 3 from the material,
    // value 12.5, and the position pointing back at this line. Width, length and sheet quantity
    // come from the boxes, so the line repeats what was typed.
    EXPECT_EQ(Linhas("SELECT i.tipoproduto, i.codigo, i.quant, i.largura, i.comprimento, i.altura, i.valor,"
                     " p.autoositem = i.auto FROM cadositem i JOIN cadpos p ON p.auto = i.autopos WHERE p.auto = ?",
                     {pos}),
              "1/MP1/2/100/200/3/12.5/true");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0) << "a new position has no change log";

    // another material updates the same line, and the change is logged
    Lookup(tela, "CtrlMP").setCodigo("MP2");
    tela.Digita("Text_13", "2");
    tela.Digita("Text_5", "PLACA GROSSA");
    Salva(tela);
    // One row is expected, not two. A save that inserted a second line for the new material would
    // show both codes here, so this also proves that the first line was changed in place.
    EXPECT_EQ(Linhas("SELECT codigo, altura FROM cadositem WHERE autopos = ?", {pos}), "MP2/5");
    // Each changed field has a row of its own under the log's entry, with the old and the new
    // value. The filter on the two fields leaves out others that the change of material may touch,
    // and ordering by field makes the text predictable.
    EXPECT_EQ(Linhas("SELECT a.tela, a.ref, d.campo, d.valant, d.valpos FROM cadalt a JOIN cadaltdad d"
                     " ON d.codalt = a.codigo WHERE d.campo IN ('Descricao', 'MP') ORDER BY d.campo",
                     {}),
              QString("FrmPos - Posicao/%1/Descricao/PLACA/PLACA GROSSA FrmPos - Posicao/%1/MP/MP1/MP2").arg(pos));

    // the general production type may drop the material, and its line goes
    Parametros({{"TipoProducao", 2}});
    // A second form is opened once the parameter has changed, so that it loads under the new
    // production type. Typing in Text_6 starts its edit before the material is cleared.
    auto outra = Abre();
    AbreOS(outra, os);
    outra.Digita("Text_6", "sem material");
    Lookup(outra, "CtrlMP").Clear();
    Salva(outra);
    EXPECT_EQ(outra.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT count(*) FROM cadositem WHERE autopos = ?", {pos}).toInt(), 0);
}

// Another screen shows a position (MontaItem): the tree follows, so the save writes that position;
// a material without a cash price gives its line the value 0.
TEST_F(FormPos, MontaItemSelecionaOQueSeraGravado)
{
    // The product is inserted without a price, which is what the value 0 at the end depends on.
    // Its thickness of 8 is given, so the position can pass the thickness check.
    Sql("INSERT INTO CadPro (Codigo, Descricao, Inativo, TipoProduto, Formato, Altura) VALUES ('MPS', 'SEM PRECO', 0, "
        "1, 5, 8)");
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "RAIZ");
    const int filho = Posicao(os, raiz, "1.1", "FILHO", {{"mp", "MPS"}});
    auto tela = Abre();
    AbreOS(tela, os);
    Pos(tela).MontaItem(filho);
    // Opening the order had selected the root. If MontaItem filled the boxes but left the tree
    // where it was, the save would write the child's data over the root, so both rows are read
    // back below.
    EXPECT_EQ(Pos(tela).BuscaAutoPos(), filho);
    tela.Digita("Text_6", "pelo item");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT auto, coalesce(observacao, '-') FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}),
              QString("%1/- %2/pelo item").arg(raiz).arg(filho));
    EXPECT_EQ(Linhas("SELECT codigo, valor FROM cadositem WHERE autopos = ?", {filho}), "MPS/0");
}

// The moment of programming is written when a position is programmed for the first time only:
// saving it again, or unprogramming and programming it again, keeps the first stamp.
TEST_F(FormPos, ProgramadoDataHoraSoNaPrimeiraProgramacao)
{
    const int os = Ordem();
    // The position must start unprogrammed. The first save then changes only the observation and
    // proves that saving by itself gives no stamp.
    const int raiz = Posicao(os, 0, "1", "RAIZ", {{"programado", 0}});
    auto tela = Abre();
    AbreOS(tela, os);
    // setChecked alone has to begin the edit, as a click would; the caption is checked before
    // saving for that reason. The helper is used on the first form only, because the later steps
    // run on another one.
    auto programa = [&](bool marcado) {
        tela.Controle<QCheckBox>("ChkProgramado").setChecked(marcado);
        EXPECT_EQ(tela.Texto("CmdAdi"), "&Salvar");
        Salva(tela);
        EXPECT_EQ(tela.Mensagens(), QStringList{});
    };
    const QString carimbo = QStringLiteral("SELECT coalesce(programadodatahora::text, '-') FROM cadpos WHERE auto = ?");
    tela.Digita("Text_6", "ainda nao");
    Salva(tela);
    EXPECT_EQ(Valor(carimbo, {raiz}).toString(), "-") << "not programmed, no stamp";
    programa(true);
    EXPECT_NE(Valor(carimbo, {raiz}).toString(), "-") << "first programming";
    // The stamp is replaced by a moment long past. Two saves within this run would lie so close
    // together that a rewritten stamp could pass for the old one; against 2020 any rewriting
    // shows.
    Sql("UPDATE cadpos SET programadodatahora = '2020-01-02 08:00' WHERE auto = ?", {raiz});
    // A form opened after the UPDATE loads the row as it now stands. The first form still holds
    // what it read earlier, and a save over a row changed since loading is refused, as
    // GravacoesConcorrentesEFalhaNaEscrita shows.
    auto outra = Abre();
    AbreOS(outra, os);
    outra.Digita("Text_6", "de novo");
    Salva(outra);
    // Clearing the mark and setting it again are saved separately. Both set in one edit would
    // leave nothing changed, and the second programming would never reach the server.
    outra.Controle<QCheckBox>("ChkProgramado").setChecked(false);
    Salva(outra);
    outra.Controle<QCheckBox>("ChkProgramado").setChecked(true);
    Salva(outra);
    EXPECT_EQ(outra.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT programado, programadodatahora::text FROM cadpos WHERE auto = ?", {raiz}),
              "1/2020-01-02 08:00:00")
        << "programmed again, the first stamp stays";

    // a new position programmed from the start takes the stamp with its row
    Parametros({{"PosicaoProgramadaGerarOS", 1}});
    auto nova = Abre();
    AbreOS(nova, os);
    nova.Clica("CmdAdi");
    EXPECT_TRUE(nova.Controle<QCheckBox>("ChkProgramado").isChecked());
    nova.Digita("Text_3", "DES-8");
    nova.Digita("Text_5", "FILHO");
    Lookup(nova, "CtrlMP").setCodigo("MP1");
    nova.Digita("Text_9", "10");
    nova.Digita("Text_10", "20");
    nova.Digita("Text_13", "1");
    Salva(nova);
    EXPECT_EQ(nova.Mensagens(), QStringList{});
    // The row is found by its parent: the form adds under the selected position, and opening the
    // order had selected the root. The parameter ticks the box on adding, so the stamp is due
    // although the user never touched it.
    EXPECT_EQ(
        Valor("SELECT count(*) FROM cadpos WHERE nrserv = ? AND pai = ? AND programadodatahora IS NOT NULL", {os, raiz})
            .toInt(),
        1);
}

// Saving a position keeps its purchase needs up to date through two server procedures. Once a
// purchase order exists the material is fixed and the quantity may only grow. The flag passed is 0
// on programming and 1 on a later change, and chamadas_nec is where the calls are read back.
TEST_F(FormPos, NecessidadesDeCompraGuardasEChamadas)
{
    Parametros({{"AutoGeraNecCom", 1}, {"AutoGeraNecComServ", 1}});
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "RAIZ", {{"qtdunit", 4}, {"quant", 4}});
    const int item =
        f->Insere("cadositem", {{"autopos", pos}, {"codigo", "MP1"}, {"tipoproduto", "1"}, {"quant", 1}}).toInt();
    // The guards find the purchase order through this link: the position points at its material
    // line, the line's key stands in the need, and the need holds purchase order 77. Without it
    // the change of material would not be refused.
    Sql("UPDATE cadpos SET autoositem = ? WHERE auto = ?", {item, pos});
    Sql("INSERT INTO cadneccom (autoositem, codpro, qtd, idpedcom) VALUES (?, 'MP1', 4, 77)", {item});
    auto tela = Abre();
    AbreOS(tela, os);

    // with a purchase order: the material and a lower quantity are refused
    Lookup(tela, "CtrlMP").setCodigo("MP2");
    tela.Digita("Text_13", "1");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é possivel alterar a matéria prima dessa posição pois já existe "
                          "pedido de compra vinculado."});
    // The refused save left the form in editing with MP2 chosen. Cancelling brings back the stored
    // material, so the next refusal can only come from the quantity, 3 where 4 is stored.
    tela.Clica("CmdExc");
    tela.Digita("Text_2", "3");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é possivel alterar quantidade da posição para menor após ter pedido "
                          "de compra vinculado."});
    // a higher one is saved and refreshes the needs with flag 1
    tela.Digita("Text_2", "6");
    // No cancel is needed after the second refusal, since the form is still in editing and typing
    // 6 replaces the 3. The purchase order is still there, so this also shows that it does not bar
    // a higher quantity.
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT nome, chave, flag FROM chamadas_nec ORDER BY nome"),
              QString("pAtualizaNecComPosicao/%1/1 pAtualizaNecComServPosicao/%1/1").arg(pos));

    // first programming: flag 0 and the moment; a second programming keeps the first moment
    Sql("DELETE FROM chamadas_nec");
    Sql("DELETE FROM cadneccom");
    tela.Controle<QCheckBox>("ChkProgramado").setChecked(true);
    Salva(tela);
    EXPECT_EQ(Linhas("SELECT nome, flag FROM chamadas_nec ORDER BY nome"),
              "pAtualizaNecComPosicao/0 pAtualizaNecComServPosicao/0");
    const QString primeiro = Valor("SELECT programadodatahora FROM cadpos WHERE auto = ?", {pos}).toString();
    EXPECT_FALSE(primeiro.isEmpty());
    // This need has no purchase order, which makes it an open one. It is put in by hand so that
    // unprogramming has something to drop; the count of 0 after it would otherwise prove nothing.
    Sql("INSERT INTO cadneccom (autoositem, codpro, qtd) VALUES (?, 'MP1', 4)", {item});
    tela.Controle<QCheckBox>("ChkProgramado").setChecked(false);
    Salva(tela);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadneccom").toInt(), 0) << "unprogramming drops the open needs";
    tela.Controle<QCheckBox>("ChkProgramado").setChecked(true);
    Salva(tela);
    EXPECT_EQ(Valor("SELECT programadodatahora FROM cadpos WHERE auto = ?", {pos}).toString(), primeiro);

    // a procedure the server lacks is said once and the save goes on
    Sql("DROP FUNCTION pAtualizaNecComServPosicao(integer, integer, varchar)");
    // Only one of the two procedures is dropped, and the save then tells exactly one message. The
    // quantity 8 is read back because a failed call inside the save must not take the position's
    // own write with it.
    tela.Digita("Text_2", "8");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens().size(), 1);
    EXPECT_EQ(Valor("SELECT qtdunit FROM cadpos WHERE auto = ?", {pos}).toDouble(), 8);
}

// ---------------------------------------------------------------- two workstations

TEST_F(FormPos, GravacoesConcorrentesEFalhaNaEscrita)
{
    // Three ways a save can fail are run in order on one position: the row changed before the
    // save, the row locked and changed during it, and an error from the server in the middle of
    // it. In none of them may this form's data reach the table.
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "RAIZ");
    auto tela = Abre();
    AbreOS(tela, os);
    const QString outroUsuario = QStringLiteral(
        "Não é possível salvar esse registro devido ter sido alterado por outro usuário.");

    // a save by someone else between loading and saving
    Sql("UPDATE cadpos SET descricao = 'DE OUTRO' WHERE auto = ?", {pos});
    tela.Digita("Text_6", "minha");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{outroUsuario});
    EXPECT_EQ(Valor("SELECT descricao FROM cadpos WHERE auto = ?", {pos}).toString(), "DE OUTRO");
    // Cancelling and selecting the position again loads the row as the other user left it. Without
    // this the form would go on comparing with its first reading, and the next save would be
    // refused for the old change instead of the one under trial.
    tela.Clica("CmdExc");
    Seleciona(tela, pos);

    // two saves at once: the other one holds the row and commits while this one waits for it
    tela.Digita("Text_6", "minha");
    auto conexao = db->VariavelADODBConnection();
    // only this workstation's wait counts: other suites share the cluster and wait on locks of their own
    const int processo = Valor("SELECT pg_backend_pid()").toInt();
    // Shared by two threads, hence atomic. The worker raises it once its statements on the row
    // have run; this thread starts the save only after that, so it cannot get to the row first and
    // win.
    std::atomic<bool> travou{false};
    testkit::Concorrente outro([&]() -> QVariant {
        // The connection is cloned and opened inside the worker, because a Qt SQL connection may
        // be used only by the thread that created it. Its name is fixed, so it has to be removed
        // before the name is used again.
        QSqlDatabase c = QSqlDatabase::cloneDatabase(conexao, QStringLiteral("outro_pos"));
        if (!c.open())
            return false;
        bool ok = false;
        {
            // The inner block ends the life of the queries before the connection is closed. Qt
            // complains, and may leave the connection in use, when queries still exist as it is
            // closed and removed.
            QSqlQuery q(c);
            ok = q.exec("BEGIN") && q.exec(QStringLiteral("SELECT 1 FROM cadpos WHERE auto = %1 FOR UPDATE").arg(pos))
                && q.exec(QStringLiteral("UPDATE cadpos SET observacao = 'OUTRA' WHERE auto = %1").arg(pos));
            // The flag is raised even if one of the statements failed. The other thread then goes
            // on at once, and the failure comes out through the returned value instead of through
            // a long wait.
            travou = true;
            // commit once this workstation's save waits on the row
            QSqlQuery espera(c);
            // The limit is 500 rounds of 20 ms, about 10 seconds. If the save never waits on a
            // lock the worker commits anyway, so the run ends with failed checks and does not
            // hang.
            for (int i = 0; i < 500; ++i) {
                // the activity view read afresh, not from this transaction's snapshot
                espera.exec("SELECT pg_stat_clear_snapshot()");
                espera.exec(
                    QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'")
                        .arg(processo));
                if (espera.next() && espera.value(0).toInt() > 0)
                    break;
                QThread::msleep(20);
            }
            // The commit lets the waiting save go on. It then finds a row that is no longer the
            // one it loaded and refuses, which is the point: had it compared before waiting, it
            // would have written over 'OUTRA'.
            ok = ok && q.exec("COMMIT");
        }
        c.close();
        return ok;
    });
    // The wait ends in one of three ways: the row is locked, the worker has already returned, as
    // when its connection does not open, or about 10 seconds have passed.
    for (int i = 0; i < 500 && !travou && !outro.Pronto(); ++i)
        QThread::msleep(20);
    Salva(tela);
    // Espera waits for the worker and gives its result, true only if its statements and the commit
    // went through. The connection is removed after this, when the worker no longer uses it.
    EXPECT_TRUE(outro.Espera().toBool());
    QSqlDatabase::removeDatabase(QStringLiteral("outro_pos"));
    EXPECT_EQ(tela.Mensagens(), QStringList{outroUsuario});
    EXPECT_EQ(Valor("SELECT observacao FROM cadpos WHERE auto = ?", {pos}).toString(), "OUTRA") << "no lost update";
    tela.Clica("CmdExc");
    Seleciona(tela, pos);

    // a write that fails leaves nothing and the position in editing
    Sql("CREATE OR REPLACE FUNCTION falha_teste() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN RAISE EXCEPTION 'falha de teste'; END $$");
    // The trigger fails the insert of a material line, which is not the first thing this save
    // would write. That makes the error fall in the middle, so a save without one transaction
    // around it would leave a half behind.
    Sql("CREATE TRIGGER falha_teste BEFORE INSERT ON cadositem FOR EACH ROW EXECUTE FUNCTION falha_teste()");
    // With the link cleared, the save has to insert a material line and so meets the trigger. The
    // position is selected again afterwards, as the row was changed outside the form.
    Sql("UPDATE cadpos SET autoositem = NULL WHERE auto = ?", {pos});
    Seleciona(tela, pos);
    tela.Digita("Text_5", "NOVA");
    Salva(tela);
    // The trigger goes before the results are checked, so that no later statement on the table can
    // meet it. The message's wording comes from the server and is not pinned; only its presence
    // is.
    Sql("DROP TRIGGER falha_teste ON cadositem");
    EXPECT_FALSE(tela.Mensagens().isEmpty());
    EXPECT_EQ(tela.Texto("CmdAdi"), "&Salvar");
    // The description is the one the other user wrote at the start, as none of the three saves
    // went through. For the same reason the log count over the whole table must still be 0.
    EXPECT_EQ(Valor("SELECT descricao FROM cadpos WHERE auto = ?", {pos}).toString(), "DE OUTRO");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0) << "the change log went with the rollback";
}

// ---------------------------------------------------------------- the hierarchy

TEST_F(FormPos, DezFilhosReescrevemOsCaminhosERemontagem)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "RAIZ", {{"codpro", "P1"}});
    // Nine children keep one-digit paths, which is the last state before the width changes. Their
    // drawings run from D1 to D9, and "D99" sorts after "D9" as text, so the new position becomes
    // the tenth.
    for (int i = 1; i <= 9; ++i)
        Posicao(os, raiz, QStringLiteral("1.%1").arg(i), QStringLiteral("F%1").arg(i),
                {{"bruta", QStringLiteral("D%1").arg(i)}});
    auto tela = Abre();
    AbreOS(tela, os);
    tela.Clica("CmdAdi");
    tela.Digita("Text_3", "D99");
    tela.Digita("Text_5", "F10");
    Lookup(tela, "CtrlMP").setCodigo("MP1");
    tela.Digita("Text_13", "1");
    tela.Digita("Text_9", "1");
    tela.Digita("Text_10", "1");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // With ten siblings the numbers need two digits, and the whole order is rewritten, the root
    // included: "1" becomes "01" and "1.1" becomes "01.01". Padding keeps the order by text right,
    // since "1.10" would sort before "1.2".
    EXPECT_EQ(Linhas("SELECT hierarquia FROM cadpos WHERE nrserv = ? ORDER BY hierarquia", {os}),
              "01 01.01 01.02 01.03 01.04 01.05 01.06 01.07 01.08 01.09 01.10");
    EXPECT_EQ(tela.Controle<QTreeWidget>("Tv1").topLevelItem(0)->childCount(), 10);

    // rebuilding is for an order in programming only
    Sql("UPDATE cados SET situacao = 1 WHERE nrserv = ?", {os});
    tela.Clica("CmdRemontaHierarquia");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"É necessário que a O.S. esteja em programação para remontar as posições."});
}

// Two workstations adding a position to one order at once: the other one has written and numbered
// its position and commits only once this save waits for the order's tree, so the race is certain;
// each position gets a path and a finished-position number of its own.
TEST_F(FormPos, DuasEstacoesAcrescentamPosicoesAoMesmoTempo)
{
    // The form is filled in before the other workstation begins, so only the save itself falls
    // within the race. Position and finished number start at 1 on the root; the two new positions
    // must share out 2 and 3.
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "RAIZ", {{"codpro", "P1"}, {"acabada", "1"}});
    auto tela = Abre();
    AbreOS(tela, os);
    tela.Clica("CmdAdi");
    tela.Digita("Text_3", "D-MEU");
    tela.Digita("Text_5", "MINHA");
    Lookup(tela, "CtrlMP").setCodigo("MP1");
    tela.Digita("Text_13", "1");
    tela.Digita("Text_9", "1");
    tela.Digita("Text_10", "1");

    auto conexao = db->VariavelADODBConnection();
    // only this workstation's wait counts: other suites share the cluster
    const int processo = Valor("SELECT pg_backend_pid()").toInt();
    std::atomic<bool> pronto{false}, terminou{false};
    // The worker does by hand what another workstation's save does: it takes the lock of the
    // order's tree, inserts the position, rebuilds the paths and gives it the next finished
    // number. It then holds back its commit, so this form's save cannot yet see any of it.
    testkit::Concorrente outro([&]() -> QVariant {
        QSqlDatabase c = QSqlDatabase::cloneDatabase(conexao, QStringLiteral("outro_arvore"));
        if (!c.open())
            return false;
        bool ok = false;
        {
            QSqlQuery q(c);
            // The lock is tied to the transaction and to this order's number, so it is released by
            // the commit. The statements are chained with &&, so the first that fails stops the
            // rest and ok ends up false.
            ok = q.exec("BEGIN")
                && q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('CadPos.Hierarquia'), %1)").arg(os))
                && q.exec(QStringLiteral("INSERT INTO cadpos (nrserv, pai, descricao, bruta, quant, qtdunit)"
                                         " VALUES (%1, %2, 'DELE', 'D-DELE', 1, 1) RETURNING auto")
                              .arg(os)
                              .arg(raiz))
                && q.next();
            const int dele = ok ? q.value(0).toInt() : 0;
            // The finished number is the highest one plus one, compared as a number because the
            // column is text. With the root at 1 this position gets 2, and the other save must see
            // that 2 to arrive at 3.
            ok = ok && q.exec(QStringLiteral("UPDATE cadpos SET posicao = auto WHERE auto = %1").arg(dele))
                && q.exec(QStringLiteral("SELECT pMontaHierarquiaPosicao(%1, 0)").arg(os))
                && q.exec(QStringLiteral("UPDATE cadpos SET acabada = (SELECT (max(acabada::numeric) + 1)::text"
                                         " FROM cadpos WHERE nrserv = %1 AND acabada <> '') WHERE auto = %2")
                              .arg(os)
                              .arg(dele));
            pronto = true;
            QSqlQuery espera(c);
            // This loop has no limit of rounds, so it has a second way out: terminou is set once
            // the save has returned. A save that never waited would otherwise leave the worker
            // looping and Espera waiting for it.
            while (!terminou) {
                espera.exec("SELECT pg_stat_clear_snapshot()");
                espera.exec(
                    QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'")
                        .arg(processo));
                if (espera.next() && espera.value(0).toInt() > 0)
                    break;
                QThread::msleep(10);
            }
            ok = ok && q.exec("COMMIT");
        }
        c.close();
        return ok;
    });
    // There is no limit here either, but the worker raises pronto whether its statements worked or
    // not, and Pronto covers the case where it returned before getting that far.
    while (!pronto && !outro.Pronto())
        QThread::msleep(10);
    Salva(tela);
    terminou = true;
    EXPECT_TRUE(outro.Espera().toBool());
    QSqlDatabase::removeDatabase(QStringLiteral("outro_arvore"));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Three distinct paths and three distinct numbers over three rows mean that nothing was given
    // twice. Had the save read the highest number before waiting, both new positions would carry
    // 2.
    EXPECT_EQ(Linhas("SELECT count(DISTINCT hierarquia), count(DISTINCT acabada), count(*) FROM cadpos WHERE nrserv = ?",
                     {os}),
              "3/3/3");
    // Paths follow the drawings, so "D-DELE" comes before "D-MEU" and takes 1.1. The numbers
    // follow the order of the commits: 2 for the other workstation, 3 for this one.
    EXPECT_EQ(Linhas("SELECT hierarquia, acabada FROM cadpos WHERE nrserv = ? ORDER BY hierarquia", {os}),
              "1/1 1.1/2 1.2/3");
}

// ---------------------------------------------------------------- deleting

TEST_F(FormPos, ExclusaoDePosicaoESubArvore)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "01", "RAIZ");
    QList<int> filhos;
    // Ten children need two-digit paths, so they are padded here in the way the rebuilding would
    // do it. The drawings are padded too, which keeps the order of the siblings unchanged when the
    // order is numbered again.
    for (int i = 1; i <= 10; ++i)
        filhos << Posicao(os, raiz, QStringLiteral("01.%1").arg(i, 2, 10, QLatin1Char('0')),
                          QStringLiteral("F%1").arg(i),
                          {{"bruta", QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0'))}});
    // The grandchild carries a row in each table that hangs from a position: a step with its extra
    // fields, a dimension, a material line, a need and an execution. The deletion of its parent
    // has to find them two levels down.
    const int neto = Posicao(os, filhos[0], "01.01.01", "NETO", {{"bruta", "N1"}});
    const int seqNeto = f->Sequencia(neto, 10, "PT1");
    const int seqDez = f->Sequencia(filhos[9], 10, "PT1");
    const int item = f->Insere("cadositem", {{"autopos", neto}, {"codigo", "MP1"}, {"tipoproduto", "1"}}).toInt();
    Sql("INSERT INTO cadseqcampos (autoseq) VALUES (?)", {seqNeto});
    Sql("INSERT INTO cadposdim (autopos, item) VALUES (?, 1)", {neto});
    Sql("INSERT INTO cadneccom (autoositem, codpro, qtd, idpedcom) VALUES (?, 'MP1', 1, 5)", {item});
    const int exe = f->Execucao(seqNeto, 1);
    auto tela = Abre();
    AbreOS(tela, os);

    // a grandchild with an execution stops its grandparent's deletion
    Seleciona(tela, raiz);
    tela.Clica("CmdExc");
    // The refusal is the only box told. The check for executions therefore looks through the whole
    // branch before the user is asked anything, and it names the position that holds the
    // execution, not the one being deleted.
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é possivel excluir porque as seguintes posições já tem apontamento.\n"
                          "Posição: \n\t01.01.01 - NETO\n"});
    Sql("DELETE FROM cadexe WHERE auto = ?", {exe});

    // "01.01" and its child go with their rows; "01.10" stays; a need with a purchase order stays
    Seleciona(tela, filhos[0]);
    tela.Responde(QStringLiteral("Esta Posição contem componentes, Deseja excluir ela e seus componentes?"), R::Sim);
    tela.Clica("CmdExc");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Esta Posição contem componentes, Deseja excluir ela e seus componentes?"});
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE auto IN (?, ?)", {filhos[0], neto}).toInt(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE auto = ?", {seqNeto}).toInt(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE auto = ?", {seqDez}).toInt(), 1);
    // These counts take in the whole table, as the grandchild's rows are the only ones this order
    // put there. For the steps the counts go by key, because one step must go and the other must
    // stay.
    for (const char* t : {"cadositem", "cadposdim"})
        EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(t))).toInt(), 0) << t;
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseqcampos").toInt(), 0);
    // The need's purchase order does not stop this deletion because the setting that guards it is
    // not turned on here; GuardasDaExclusaoDaSubArvore covers both states. The row keeps its order
    // 5 and loses only the link, read as 0.
    EXPECT_EQ(Linhas("SELECT idpedcom, coalesce(autoositem, 0) FROM cadneccom"), "5/0")
        << "the need with a purchase order stays, unlinked from the deleted line";
    // There were twelve positions: the root, ten children and one grandchild. Two went, which
    // leaves ten.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv = ?", {os}).toInt(), 10);
    // A deletion is logged under the order's number, because the position's own key leads nowhere
    // afterwards. Each position deleted has an entry with its key and path, the parent before its
    // component.
    EXPECT_EQ(Linhas("SELECT d.valant FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo"
                     " WHERE a.tela = 'FrmPos - Posicao' AND a.ref = ? AND d.valpos = 'Exclusão' ORDER BY a.codigo",
                     {QString::number(os)}),
              QString("%1 - 01.01 %2 - 01.01.01").arg(filhos[0]).arg(neto));
    EXPECT_EQ(Pos(tela).BuscaAutoPos(), raiz) << "the first child's parent";

    // the next node: the previous sibling, then the parent, then none
    Seleciona(tela, filhos[5]);
    tela.Responde(QStringLiteral("Deseja realmente excluir Posição?"), R::Sim);
    tela.Clica("CmdExc");
    EXPECT_EQ(Pos(tela).BuscaAutoPos(), filhos[4]);
    Seleciona(tela, raiz);
    tela.Responde(QStringLiteral("Esta Posição contem componentes, Deseja excluir ela e seus componentes?"), R::Sim);
    tela.Clica("CmdExc");
    EXPECT_EQ(tela.Controle<QTreeWidget>("Tv1").topLevelItemCount(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv = ?", {os}).toInt(), 0);
}

// What keeps a sub-tree from being deleted, each case on a grandchild of the position deleted:
// a non-conformity request on a position, an open one on a sequence (a closed one does not),
// purchase orders on material or service needs only with their settings on.
TEST_F(FormPos, GuardasDaExclusaoDaSubArvore)
{
    const QString rncPos = QStringLiteral(
        "Não é possivel excluir essa posição porque ela esta ligada a uma solicitação "
        "de RNC");
    const QString rncSeq = rncPos + QStringLiteral(", Cancele a RNC para poder excluir essa posição");
    const QString mat = QStringLiteral("Não é possivel excluir essa posição, existem materiais com pedido de compra, "
                                       "cancele os pedidos de compras para poder excluir a posição.");
    const QString serv = QStringLiteral("Não é possivel excluir essa posição, existem serviços com pedido de compra, "
                                        "cancele os pedidos de compras para poder excluir a posição.");
    // The function gets the keys of the grandchild, its step and its material line, and puts in
    // the one row under trial. The pairs that differ only in a setting have the same row, so the
    // setting alone explains the different outcome.
    struct Caso {
        const char* nome;
        int necCom, necComServ;
        std::function<void(int pos, int seq, int item)> prepara;
        QString mensagem; // empty: deleted
    };
    const Caso casos[] = {
        {"RNC da posição", 0, 0,
         [&](int pos, int, int) {
             f->Insere("cadsolrnc", {{"posicaornc", pos}, {"situacao", 1}});
         },
         rncPos},
        {"RNC aberta da sequência", 0, 0,
         [&](int, int seq, int) {
             f->Insere("cadsolrnc", {{"programa", seq}, {"situacao", 0}});
         },
         rncSeq},
        {"RNC encerrada da sequência", 0, 0,
         [&](int, int seq, int) {
             f->Insere("cadsolrnc", {{"programa", seq}, {"situacao", 1}});
         },
         QString()},
        {"pedido do material sem a opção", 0, 0,
         [&](int, int, int item) {
             Sql("INSERT INTO cadneccom (autoositem, codpro, qtd, idpedcom) VALUES (?, 'MP1', 1, 5)", {item});
         },
         QString()},
        {"pedido do material", 1, 0,
         [&](int, int, int item) {
             Sql("INSERT INTO cadneccom (autoositem, codpro, qtd, idpedcom) VALUES (?, 'MP1', 1, 5)", {item});
         },
         mat},
        {"pedido do serviço sem a opção", 0, 0,
         [&](int, int seq, int) {
             Sql("INSERT INTO cadneccom (programa, codpro, qtd, idpedcom) VALUES (?, 'MP1', 1, 6)", {seq});
         },
         QString()},
        {"pedido do serviço", 0, 1,
         [&](int, int seq, int) {
             Sql("INSERT INTO cadneccom (programa, codpro, qtd, idpedcom) VALUES (?, 'MP1', 1, 6)", {seq});
         },
         serv},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The rows of the case before are removed, so that a request or a need left over cannot
        // decide the outcome of this one. The order and its positions are new in each round and
        // need no cleaning.
        Sql("DELETE FROM cadsolrnc");
        Sql("DELETE FROM cadneccom");
        Parametros({{"AutoGeraNecCom", c.necCom}, {"AutoGeraNecComServ", c.necComServ}});
        const int os = Ordem();
        const int raiz = Posicao(os, 0, "1", "RAIZ");
        const int filho = Posicao(os, raiz, "1.1", "FILHO");
        // Three levels are built and the middle one is deleted. The obstacle sits one level below
        // it, so a check that looked only at the selected position would let the deletion through.
        const int neto = Posicao(os, filho, "1.1.1", "NETO");
        const int seq = f->Sequencia(neto, 10, "PT1");
        const int item = f->Insere("cadositem", {{"autopos", neto}, {"codigo", "MP1"}, {"tipoproduto", "1"}}).toInt();
        c.prepara(neto, seq, item);
        auto tela = Abre();
        AbreOS(tela, os);
        Seleciona(tela, filho);
        const QString pergunta = QStringLiteral(
            "Esta Posição contem componentes, Deseja excluir ela e seus componentes?");
        // The question is answered only where the deletion should go ahead. In the refused cases
        // the list must hold the refusal alone, which shows that the guards come before the
        // question.
        if (c.mensagem.isEmpty())
            tela.Responde(pergunta, R::Sim);
        tela.Clica("CmdExc");
        EXPECT_EQ(tela.Mensagens(), QStringList{c.mensagem.isEmpty() ? pergunta : c.mensagem});
        EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE auto IN (?, ?)", {filho, neto}).toInt(),
                  c.mensagem.isEmpty() ? 0 : 2);
    }
}

// The checks before a sequence is deleted: a purchase order on its service need (with its
// setting), material lines linked to it (with ValidaExcluirSeqComItem), the default raw material
// never counting.
TEST_F(FormPos, ChecagensDaExclusaoDaSequencia)
{
    const QString servico = QStringLiteral("Não é possivel excluir essa sequencia, existem serviços com pedido de "
                                           "compra, cancele os pedidos de compras para poder excluir a sequencia.");
    const QString materiais = QStringLiteral("Não é possivel excluir essa sequencia, pois ela esta ligada aos "
                                             "seguintes materiais: \nMP2 - CHAPA 5MM\n");
    const QString pergunta = QStringLiteral("Deseja realmente excluir Programa?");
    // validaItem turns on the check of linked materials, and mpPadrao names the raw material that
    // the check leaves out. With the check on, a linked MP2 stops the deletion when the default is
    // empty or MP1, and no longer when the default is MP2 itself.
    struct Caso {
        const char* nome;
        int necComServ;
        int validaItem;
        const char* mpPadrao;
        const char* material; // the material line linked to the sequence, or none
        bool pedido;          // the sequence's service need has a purchase order
        QString mensagem;     // empty: deleted
    };
    const Caso casos[] = {
        {"nada ligado", 0, 0, "", nullptr, false, QString()},
        {"pedido sem a opção", 0, 0, "", nullptr, true, QString()},
        {"pedido do serviço", 1, 0, "", nullptr, true, servico},
        {"material sem a validação", 0, 0, "", "MP2", false, QString()},
        {"material ligado", 0, 1, "", "MP2", false, materiais},
        {"material ligado, outro padrão", 0, 1, "MP1", "MP2", false, materiais},
        {"só a matéria prima padrão", 0, 1, "MP2", "MP2", false, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM cadneccom");
        Parametros({{"AutoGeraNecComServ", c.necComServ},
                    {"ValidaExcluirSeqComItem", c.validaItem},
                    {"MPPadrao", QString::fromLatin1(c.mpPadrao)}});
        const int os = Ordem();
        const int pos = Posicao(os, 0, "1", "RAIZ");
        const int seq = f->Sequencia(pos, 10, "PT1");
        // A second step keeps the position from losing its last open one. That deletion also
        // concludes the position, which belongs to
        // ExclusaoDaUltimaSequenciaAbertaConcluiEPassaAoPai and would blur this one.
        f->Sequencia(pos, 20, "PT1");
        if (c.material)
            f->Insere("cadositem", {{"autopos", pos}, {"codigo", c.material}, {"tipoproduto", "1"}, {"programa", seq}});
        if (c.pedido)
            Sql("INSERT INTO cadneccom (programa, codpro, qtd, idpedcom) VALUES (?, 'MP1', 1, 6)", {seq});
        auto tela = Abre();
        AbreOS(tela, os);
        // The button deletes the step that is shown, so the key on the screen is made sure of
        // first. If the other step were shown, the count at the end would be looking at the wrong
        // row.
        ASSERT_EQ(tela.Texto("Text_27"), QString::number(seq));
        if (c.mensagem.isEmpty())
            tela.Responde(pergunta, R::Sim);
        tela.Clica("CmdExcSeq");
        const auto caixas = tela.Caixas();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].texto, c.mensagem.isEmpty() ? pergunta : c.mensagem);
        if (c.mensagem == materiais) {
            EXPECT_EQ(caixas[0].titulo, "Validação de exclusão");
        }
        EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE auto = ?", {seq}).toInt(), c.mensagem.isEmpty() ? 0 : 1);
    }
    // This runs after the loop and covers the cases where a step with a linked material was
    // deleted: the check turned off, and the default material. The lines must stay without
    // pointing at a step that is gone.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadositem WHERE programa IS NOT NULL AND programa NOT IN"
                    " (SELECT auto FROM cadseq)")
                  .toInt(),
              0)
        << "a deleted sequence's material lines are unlinked";
}

// A position another workstation deleted meanwhile has no path once the order is renumbered:
// its deletion is refused and rolled back, so the renumbering, the log and the other positions
// stay as they were.
TEST_F(FormPos, PosicaoSemCaminhoNaoExclui)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "RAIZ");
    // The paths are wrong on purpose: 1.5 and 1.2 are not what a renumbering would give. Any
    // rebuilding that is not undone would therefore leave a visible change in A.
    const int a = Posicao(os, raiz, "1.5", "A", {{"bruta", "B"}});
    const int b = Posicao(os, raiz, "1.2", "B", {{"bruta", "A"}});
    auto tela = Abre();
    AbreOS(tela, os);
    Seleciona(tela, b);
    Sql("DELETE FROM cadpos WHERE auto = ?", {b});
    // a renumbering now would make the path of A "1.1"
    tela.Responde(QStringLiteral("Deseja realmente excluir Posição?"), R::Sim);
    tela.Clica("CmdExc");
    // The question comes first and the refusal second, so the lack of a path is found only once
    // the deletion is running. By then the order has been renumbered, which is why the rollback
    // matters.
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{QStringLiteral("Deseja realmente excluir Posição?"),
                           QStringLiteral("Posição sem Hierarquia, não é possivel excluir.")}));
    EXPECT_EQ(Linhas("SELECT auto, hierarquia FROM cadpos WHERE nrserv = ? ORDER BY auto", {os}),
              QString("%1/1 %2/1.5").arg(raiz).arg(a))
        << "the renumbering inside the deletion was rolled back";
    EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0);
    // A deletion that ends early must still hand the form back enabled, or the user would be left
    // with a dead window.
    EXPECT_TRUE(tela.Form().isEnabled());
}

// Deleting the last open step of a position concludes the position, and the parent's first step is
// then released again. The same button also refuses when there is no step left and when the step
// has already been executed.
TEST_F(FormPos, ExclusaoDaUltimaSequenciaAbertaConcluiEPassaAoPai)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "RAIZ");
    const int filho = Posicao(os, raiz, "1.1", "FILHO");
    // The status "XX" and the released quantity -1 are marks that no release would write. If
    // either is different afterwards the step was worked out anew, without this test having to fix
    // the resulting values.
    const int seqPai = f->Sequencia(raiz, 10, "PT1", {{"status", "XX"}, {"qtdliberada", -1}});
    const int seqFilho = f->Sequencia(filho, 10, "PT1", {{"concluido", 0}});
    // The execution belongs to the parent's step, so it does not bar the deletion of the child's.
    // It is there for the end, where that same step must be refused.
    f->Execucao(seqPai, 0, {{"executando", 1}});
    auto tela = Abre();
    AbreOS(tela, os);
    Seleciona(tela, filho);
    EXPECT_EQ(tela.Texto("Text_27"), QString::number(seqFilho));
    tela.Responde(QStringLiteral("Deseja realmente excluir Programa?"), R::Sim);
    tela.Clica("CmdExcSeq");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Deseja realmente excluir Programa?"});
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq WHERE auto = ?", {seqFilho}).toInt(), 0);
    EXPECT_EQ(Valor("SELECT concluido FROM cadpos WHERE auto = ?", {filho}).toInt(), 1);
    EXPECT_NE(Linhas("SELECT status, qtdliberada FROM cadseq WHERE auto = ?", {seqPai}), "XX/-1")
        << "the parent's first step was released again";
    EXPECT_EQ(tela.Controle<QListWidget>("List2").count(), 0);
    tela.Clica("CmdExcSeq");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não existem sequência para ser excluída."});
    // a step with an execution is not deleted
    Seleciona(tela, raiz);
    tela.Clica("CmdExcSeq");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Esta Sequencia já foi executada e não é possivel excluir ela."});
}

// The total quantity is the quantity per parent, never below 1, times the parent's total; the
// raw material's shape fills and locks the thickness and sheet boxes.
TEST_F(FormPos, QuantidadeTotalEFormatoDaMateriaPrima)
{
    Sql("INSERT INTO CadPro (Codigo, Descricao, Inativo, TipoProduto, Formato, Altura, Largura, Comprimento) VALUES"
        " ('MB5', 'BLOCO', 0, 1, 5, 50, 60, 70)");
    const int os = Ordem();
    // The parent's total of 4 is the factor for the child: 3 typed gives 3 × 4 = 12, and 0, -2 or
    // "abc" fall back to 1 and give 4. The root has no parent, so its 3 stays 3.
    const int raiz = Posicao(os, 0, "1", "RAIZ", {{"quant", 4}, {"qtdunit", 4}});
    const int filho = Posicao(os, raiz, "1.1", "FILHO", {{"quant", 4}});
    auto tela = Abre();
    AbreOS(tela, os);
    auto sai = [&](const char* nome) {
        auto& caixa = tela.Controle<QLineEdit>(QString::fromLatin1(nome));
        QFocusEvent evento(QEvent::FocusOut);
        QApplication::sendEvent(&caixa, &evento);
    };
    struct Caso {
        int posicao;
        const char* digitado;
        const char* fica;
        const char* total;
    };
    // clang-format off
    const Caso casos[] = {
        {filho, "0",   "1", "4"},
        {filho, "-2",  "1", "4"},
        {filho, "abc", "1", "4"},
        {filho, "3",   "3", "12"},
        {raiz,  "3",   "3", "3"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.posicao) + " " + c.digitado);
        Seleciona(tela, c.posicao);
        tela.Digita("Text_2", QString::fromLatin1(c.digitado));
        sai("Text_2");
        EXPECT_EQ(tela.Texto("Text_2"), c.fica);
        EXPECT_EQ(tela.Texto("LblQuant"), c.total);
        // Each case leaves an edit open. It is cancelled so that the next selection can load a
        // position with its stored quantity, not the one just typed.
        tela.Clica("CmdExc"); // cancel
        EXPECT_EQ(tela.Texto("CmdAdi"), "&Adicionar");
    }

    // the material's shape: a sheet fills the three boxes and locks them, a remnant keeps its own
    // sheet sizes, a block frees the thickness and fills nothing, no material makes them 0
    Seleciona(tela, filho);
    tela.Digita("Text_6", "formatos");
    // A box is written as its text, followed by "#" when it is read-only. One comparison then
    // covers the value and the lock of the thickness and the two sheet sizes together.
    auto caixas = [&] {
        QStringList r;
        for (const char* n : {"Text_8", "Text_12", "Text_15"}) {
            const auto& c = tela.Controle<QLineEdit>(QString::fromLatin1(n));
            r << c.text() + (c.isReadOnly() ? "#" : "");
        }
        return r.join(' ');
    };
    // A 9 in the three boxes makes a filled box stand out from one left as it was. setText is used
    // so that only the material's choice, and no typing or leaving of a box, changes them.
    for (const char* n : {"Text_8", "Text_12", "Text_15"})
        tela.Controle<QLineEdit>(QString::fromLatin1(n)).setText("9");
    Lookup(tela, "CtrlMP").setCodigo("MP2");
    EXPECT_EQ(caixas(), "5# 1200# 2400#");
    tela.Controle<QCheckBox>("ChkRetalho").setChecked(true);
    EXPECT_EQ(caixas(), "5 1200 2400") << "a remnant frees the boxes";
    tela.Controle<QLineEdit>("Text_12").setText("300");
    tela.Controle<QLineEdit>("Text_15").setText("400");
    Lookup(tela, "CtrlMP").setCodigo("MP1");
    EXPECT_EQ(caixas(), "3# 300# 400#") << "a remnant takes only the thickness";
    tela.Controle<QCheckBox>("ChkRetalho").setChecked(false);
    // The block has sizes of its own, 50, 60 and 70, and none of them may appear. The thickness
    // keeps the 3 of the material before it and only loses its lock, while the sheet boxes stay
    // locked.
    Lookup(tela, "CtrlMP").setCodigo("MB5");
    EXPECT_EQ(caixas(), "3 300# 400#") << "a block frees the thickness and fills nothing";
    Lookup(tela, "CtrlMP").Clear();
    EXPECT_EQ(caixas(), "0 0# 0#");
    tela.Clica("CmdExc");
}

// The tree's nodes: drawing and revision or path and description, a concluded position in bold
// with its frame marked, a position without parent at the top.
TEST_F(FormPos, NosDaArvore)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "RAIZ", {{"revisao", "B"}, {"concluido", 1}});
    const int filho = Posicao(os, raiz, "1.1", "FILHO");
    const int solto = Posicao(os, raiz, "1.2", "SOLTO");
    // The parent is removed only in the table, after the position was created under the root. Its
    // path still reads 1.2, so the check below shows that the tree goes by the parent and not by
    // the path.
    Sql("UPDATE cadpos SET pai = NULL WHERE auto = ?", {solto});
    const QString titulo = QStringLiteral("Dados Posição: X");
    for (int desRev : {0, 1}) {
        SCOPED_TRACE(desRev);
        Parametros({{"MostraDesRevOS", desRev}});
        auto tela = Abre();
        AbreOS(tela, os);
        const FrmPos& p = Pos(tela);
        EXPECT_EQ(p.No(raiz)->text(0), desRev ? "DES-RAIZ - B" : "1 - RAIZ");
        // The child has no revision, and the separator is still there: "DES-FILHO - ". The text is
        // put together the same way with or without a revision.
        EXPECT_EQ(p.No(filho)->text(0), desRev ? "DES-FILHO - " : "1.1 - FILHO");
        EXPECT_EQ(p.No(filho)->parent(), p.No(raiz));
        EXPECT_EQ(p.No(solto)->parent(), nullptr) << "no parent: a top node";
        EXPECT_TRUE(p.No(raiz)->font(0).bold());
        EXPECT_FALSE(p.No(filho)->font(0).bold());
        EXPECT_EQ(tela.Texto("FmPos"), titulo) << "the concluded root is shown first";
        // Moving to a position that is not concluded must take the mark out of the frame's title
        // again, which is why the title is read twice.
        Seleciona(tela, filho);
        EXPECT_EQ(tela.Texto("FmPos"), "Dados Posição:");
    }
}

// "Exporta CAM": nothing without a CAM system chosen; with one, each position that has a step on a
// workstation marked for the CAM is exported, and an installation without the export says so.
TEST_F(FormPos, ExportaCAMPelosPostosMarcados)
{
    struct Exportacao : CAMScripts {
        QStringList chamadas;
        bool ExportaCAM(qint32 Posicao, bool PorPosicao, bool QtdProjeto) override
        {
            // The call is noted as position, per position and project quantity, the two flags as 1
            // or 0. The list shows how often the export ran as well as with what.
            chamadas << QStringLiteral("%1/%2/%3").arg(Posicao).arg(PorPosicao).arg(QtdProjeto);
            return true;
        }
    };
    f->Posto(QStringLiteral("PTC"), 1, {{"exportacam", 1}});
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "RAIZ");
    const int cortada = Posicao(os, raiz, "1.1", "CORTADA");
    f->Sequencia(raiz, 10, "PT1");
    f->Sequencia(cortada, 10, "PT1");
    // The position has a step on an ordinary workstation and one on the marked workstation, and is
    // still exported once. The root has only the ordinary one and must not appear at all.
    f->Sequencia(cortada, 20, "PTC");
    auto tela = Abre();
    AbreOS(tela, os);
    Parametros({{"SoftwareCAM", 0}});
    tela.Clica("CmdExportaCAM");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // The parameter changes while the form is open, and the same button acts differently at once:
    // it is read at the click. No export is registered yet, so this click can only tell that it is
    // not available.
    Parametros({{"SoftwareCAM", 1}});
    tela.Clica("CmdExportaCAM");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{QStringLiteral("A exportação para o CAM não está disponível nesta instalação.")});
    auto exportacao = std::make_shared<Exportacao>();
    ctx->ctx.Servicos().Registra<CAMScripts>(exportacao);
    tela.Clica("CmdExportaCAM");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(exportacao->chamadas, QStringList{QStringLiteral("%1/1/0").arg(cortada)});
    Parametros({{"SoftwareCAM", 0}});
    tela.Clica("CmdExportaCAM");
    // The export is still registered here and the count stays at 1. Turning the CAM off is enough
    // to stop it, whatever the installation offers.
    EXPECT_EQ(exportacao->chamadas.size(), 1);
    ctx->ctx.Servicos().Remove<CAMScripts>();
}

// A double click on the order's header line opens the order editor on this order, for a group
// that holds MnServ; an order being edited there stays as it is.
TEST_F(FormPos, DuploCliqueNoCabecalhoAbreAOrdem)
{
    const int a = Ordem();
    const int b = Ordem();
    Posicao(a, 0, "1", "A");
    Posicao(b, 0, "1", "B");
    // The order editor is looked for among the visible top-level windows, since no main window
    // holds the forms here. A null result is how the case without the right is told from the
    // others.
    auto editorOS = []() -> FrmOS* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = qobject_cast<FrmOS*>(w); o && o->isVisible())
                return o;
        return nullptr;
    };
    auto duploClique = [](TelaTeste& t) {
        auto& rotulo = t.Controle<QLabel>("LbDes");
        // The double click is built and sent straight to the label, so no real pointer is needed.
        // The events are processed afterwards because opening a form may leave work in the queue.
        QMouseEvent clique(QEvent::MouseButtonDblClick, QPointF(2, 2), rotulo.mapToGlobal(QPointF(2, 2)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&rotulo, &clique);
        QApplication::processEvents();
    };
    ctx->ctx.GrupoUsuario = semente->Grupo("So posicoes", {testkit::Direito("MnPos")});
    auto tela = Abre();
    AbreOS(tela, a);
    duploClique(tela);
    EXPECT_EQ(editorOS(), nullptr) << "no MnServ, no order editor";
    EXPECT_EQ(tela.Mensagens(), QStringList{});

    // The group changes while the form stays open, and the next double click already opens the
    // editor. The right is looked up at the click and not kept from the opening.
    ctx->ctx.GrupoUsuario = semente->Grupo("Posicoes", {testkit::Direito("MnServ"), testkit::Direito("MnPos")});
    duploClique(tela);
    FrmOS* os = editorOS();
    ASSERT_NE(os, nullptr);
    EXPECT_EQ(os->Cadastro().Codigo(), QString::number(a));
    testkit::TelaTeste telaOS(*os, *ctx);
    telaOS.Digita("Text_11", "em edicao");
    QApplication::processEvents();
    // The positions form moves on to the other order while the order editor is in the middle of an
    // edit on the first. The double click then has a real conflict to solve, and the editor must
    // stay on its order.
    AbreOS(tela, b);
    duploClique(tela);
    EXPECT_EQ(tela.Mensagens(),
              QStringList{QStringLiteral("Existe uma O.S. sendo adicionada ou editada na tela de "
                                         "O.S.. Não será possível visualizar esta O.S..")});
    EXPECT_EQ(os->Cadastro().Codigo(), QString::number(a));
    delete os;
}

// A double click on the sheet number opens the sheet's editor, for a group that holds MnAdiOrc:
// the plastics sheet for plastics, the technical sheet otherwise; one this installation lacks is
// told by name.
TEST_F(FormPos, DuploCliqueNaFichaPeloTipoDeProducao)
{
    const int os = Ordem();
    Posicao(os, 0, "1", "RAIZ", {{"nrorc", 55}});
    auto duploClique = [](TelaTeste& t) {
        auto& rotulo = t.Controle<QLabel>("LblNrOrc");
        QMouseEvent clique(QEvent::MouseButtonDblClick, QPointF(2, 2), rotulo.mapToGlobal(QPointF(2, 2)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&rotulo, &clique);
        QApplication::processEvents();
    };
    struct Caso {
        int tipoProducao;
        bool direito;
        QStringList mensagens;
    };
    // The first two cases share the production type and differ only in the right: without it the
    // double click does nothing and tells nothing. The last two share the right, and the
    // production type alone picks the form that is named.
    const Caso casos[] = {
        {0, false, {}},
        {0, true, {MensagemFormularioIndisponivel(QStringLiteral("FrmFicha"))}},
        {1, true, {MensagemFormularioIndisponivel(QStringLiteral("FrmOrcPlastico"))}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipoProducao * 10 + c.direito);
        Parametros({{"TipoProducao", c.tipoProducao}});
        QList<testkit::Direito> direitos{testkit::Direito("MnServ"), testkit::Direito("MnPos")};
        if (c.direito)
            direitos << testkit::Direito("MnAdiOrc");
        ctx->ctx.GrupoUsuario = semente->Grupo(c.direito ? "Com fichas" : "Sem fichas", direitos);
        auto tela = Abre();
        AbreOS(tela, os);
        ASSERT_EQ(tela.Texto("LblNrOrc"), "55");
        duploClique(tela);
        EXPECT_EQ(tela.Mensagens(), c.mensagens);
    }
}

// The main window's "Posicao=<n>" reaches the editor through its contract: the order loads as when
// its box is left; an editor adding a position only comes forward; a group without MnPos gets nothing.
TEST_F(FormPos, AbertaPeloComandoDaJanelaPrincipal)
{
    const int os = Ordem();
    Posicao(os, 0, "1", "RAIZ");
    const int outra = Ordem();
    Posicao(outra, 0, "1", "OUTRA");
    RegistraFormkit(ctx->ctx);
    RegistraServiceorders(ctx->ctx);
    // AbreTela hands back the form that serves the contract, and the cast makes sure it is the
    // positions editor. The registrations above must come first, as they tie the contract to the
    // form.
    auto* pos = dynamic_cast<FrmPos*>(AbreTela(ctx->ctx, TelaPosicoesOS{QString::number(os)}));
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->OSCarregada(), QString::number(os));
    {
        testkit::TelaTeste tela(*pos, *ctx);
        tela.Clica("CmdAdi");
        ASSERT_NE(tela.Texto("CmdAdi"), "&Adicionar") << "adding a position";
        // The same form is returned even though the order asked for was not opened. The caller
        // gets a form to bring forward in either case, so the order loaded is what has to be
        // checked, not the pointer.
        EXPECT_EQ(AbreTela(ctx->ctx, TelaPosicoesOS{QString::number(outra)}), pos);
        EXPECT_EQ(pos->OSCarregada(), QString::number(os)) << "the edit is left as it is";
        tela.Clica("CmdExc");
        EXPECT_EQ(AbreTela(ctx->ctx, TelaPosicoesOS{QString::number(outra)}), pos);
        EXPECT_EQ(pos->OSCarregada(), QString::number(outra));
        tela.Mensagens();
    }
    // The form is closed before the group changes, so that the next call has to open a new one.
    // That is where the right counts and a null result is due.
    pos->close();
    QApplication::processEvents();
    ctx->ctx.GrupoUsuario = semente->Grupo("Só ordens", {testkit::Direito("MnServ")});
    EXPECT_EQ(AbreTela(ctx->ctx, TelaPosicoesOS{QString::number(os)}), nullptr);
    EXPECT_EQ(ctx->dialogos.Textos(), QStringList{"Seu grupo não tem permissão para abrir esta tela."});
}

// The bottom bar opens the reports and imports of the order through their contracts: each with
// the order number; the imports refuse a closed order; one this installation lacks is told.
TEST_F(FormPos, BarraDeBaixoAbreAsTelasDaOrdem)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "RAIZ");
    auto tela = Abre();
    AbreOS(tela, os);
    // the position sheet stands in as a form of its own, taking its contract's arguments
    QString recebido;
    ctx->ctx.Formularios->Registra(QStringLiteral("FrmRelPos"), [](ContextoSistema&) -> QWidget* {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("FrmRelPos"));
        return w;
    });
    // The contract is tied to the form's name together with a function that receives its
    // arguments. That function keeps a reference to recebido, so the text has to live as long as
    // the button may be pressed.
    RegistraTela<TelaFichasPosicao, QWidget>(ctx->ctx, QStringLiteral("FrmRelPos"),
                                             [&recebido](QWidget&, const TelaFichasPosicao& a) {
                                                 recebido = QStringLiteral("%1/%2").arg(a.NrServ).arg(a.AutoPos);
                                             });
    struct Caso {
        const char* botao;
        int situacao;
        QString mensagem;
    };
    const QString fechada = QStringLiteral("Não é possivel alterar O.S. concluida ou cancelada.");
    // The last three cases close the order with situation 3. The two imports are then refused
    // before any form is looked for, while the labels get the same answer as in an open order,
    // since printing changes nothing.
    const Caso casos[] = {
        {"CmdImpAgre", 0, MensagemTelaIndisponivel<TelaAgregadosOS>()},
        {"CmdImpEti", 0, MensagemTelaIndisponivel<TelaEtiquetasOS>()},
        {"CmdImportarExcel", 0, MensagemTelaIndisponivel<TelaImportaExcelOS>()},
        {"CmdImp", 0, MensagemTelaIndisponivel<TelaImportaProjetoOS>()},
        {"CmdImpPos", 0, QString()},
        {"CmdImportarExcel", 3, fechada},
        {"CmdImp", 3, fechada},
        {"CmdImpEti", 3, MensagemTelaIndisponivel<TelaEtiquetasOS>()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.botao) + " " + std::to_string(c.situacao));
        // The situation changes in the table while the order stays loaded, so the refusal depends
        // on the bar reading it afresh at the click.
        Sql("UPDATE cados SET situacao = ? WHERE nrserv = ?", {c.situacao, os});
        tela.Clica(QString::fromLatin1(c.botao));
        EXPECT_EQ(tela.Mensagens(), c.mensagem.isEmpty() ? QStringList{} : QStringList{c.mensagem});
    }
    EXPECT_EQ(recebido, QStringLiteral("%1/%2").arg(os).arg(raiz)) << "the order and the position shown";
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmRelPos"))
            w->close();
    QApplication::processEvents();
}

// The user's scripts: 2050 at load sees the form, 2000 after a sequence is shown sees the
// production type, the workstation's machine-group type and the sequence row. With DesativaMP the
// materials page is worded as materials.
TEST_F(FormPos, ScriptsDaTelaEPaginaDeMateriais)
{
    // Both scripts are stored before the form is opened. The one for loading runs only once, at
    // that moment, so saved later it would leave the caption as it was.
    clsScript(&ctx->ctx).SalvaScript(FrmPos::kGancho2050, "CmdImpEti.Caption = \"Etiquetas\"");
    clsScript(&ctx->ctx).SalvaScript(
        FrmPos::kGancho2000, "Text_28.Text = CadPro.Fields(\"Trabalho\").Value & \"/\" & Col(1) & \"/\" & Col(2)");
    Parametros({{"DesativaMP", 1}, {"TipoProducao", 2}});
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "RAIZ");
    f->Sequencia(pos, 10, "PT1", {{"trabalho", "DOBRAR"}});
    auto tela = Abre();
    EXPECT_EQ(tela.Texto("CmdImpEti"), "Etiquetas");
    EXPECT_EQ(tela.Texto("FmAgre"), "Materiais utilizados na Posição:");
    EXPECT_EQ(tela.Texto("LblAgre"), "Materiais:");
    EXPECT_EQ(Lookup(tela, "CtrlAgre").Rotulo, "Localizar Materiais") << "the lookup's prompt";
    EXPECT_TRUE(Lookup(tela, "CtrlAgre").Campo1Visivel());
    AbreOS(tela, os);
    // The script joins three values: "DOBRAR" from the sequence row, 2 for the production type set
    // above and 1 for the type of the machine group. The two numbers differ, so a mix-up of the
    // columns would show.
    EXPECT_EQ(tela.Texto("Text_28"), "DOBRAR/2/1");
    EXPECT_EQ(tela.Controle<QTabWidget>("SSTab1").tabText(1), "Materiais");
    // a loaded position counts its lines in the caption
    EXPECT_EQ(tela.Texto("FmAgre"), "Materiais utilizados na posição (0):");
    EXPECT_EQ(tela.Texto("CmdImpAgre"), "&Lista de Materiais");
    EXPECT_FALSE(tela.Controle<QTabWidget>("SSTab1").isTabVisible(2)) << "the template page is hidden";
}

// A product chosen while editing gives the position its drawing and description, and the unit of
// the order's line (its ordered unit, else the line's product's unit), or the product's own
// unit when the order has no line.
TEST_F(FormPos, ProdutoEscolhidoDaUnidadeDesenhoEDescricao)
{
    // P2 gets a unit that occurs nowhere else here. With P1 on "UN" and the ordered unit "KG", the
    // three sources give three different texts, and the box tells which of them was used.
    Sql("UPDATE CadPro SET Unidade = 'CX' WHERE Codigo = 'P2'");
    struct Caso {
        const char* nome;
        bool linha;
        const char* umped;
        const char* unidade;
    };
    const Caso casos[] = {{"a unidade pedida", true, "KG", "KG"},
                          {"a unidade do produto da linha", true, nullptr, "UN"},
                          {"sem linha, a do produto", false, nullptr, "CX"}};
    int nrped = 700;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int os = Ordem();
        if (c.linha) {
            Pedido(++nrped);
            // The line is for P1 while the product chosen later is P2. In the case without an
            // ordered unit the result "UN" therefore comes from the line's product, not from the
            // choice, which would give "CX".
            Sql("INSERT INTO cadpeditem (nrped, item, nrserv, codpro, qtdos, umped, situacao) VALUES (?, 1, ?, 'P1', 1,"
                " ?, 0)",
                {nrped, os,
                 c.umped ? QVariant(QString::fromLatin1(c.umped)) : QVariant(QMetaType(QMetaType::QString))});
        }
        Posicao(os, 0, "1", "RAIZ");
        auto tela = Abre();
        AbreOS(tela, os);
        Lookup(tela, "CtrlProAca").setCodigo("P2");
        EXPECT_EQ(tela.Texto("CmdAdi"), "&Salvar");
        EXPECT_EQ(tela.Texto("Text_14"), c.unidade);
        EXPECT_EQ(tela.Texto("Text_3"), "DES-2");
        EXPECT_EQ(tela.Texto("Text_5"), "BASE");
        tela.Clica("CmdExc");
    }
}

// ---------------------------------------------------------------- boxes and keys

TEST_F(FormPos, CaixasAoSairETeclas)
{
    // The boxes react differently to a text they cannot take: the date and Text_22 tell a message
    // and are emptied, while Text_13 goes to 0 without a word. Empty is not a fault in Text_22 and
    // becomes "0".
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "RAIZ");
    f->Sequencia(pos, 10, "PT1", {{"trabalho", "DOBRAR"}});
    auto tela = Abre();
    AbreOS(tela, os);
    struct Caso {
        const char* caixa;
        const char* digitado;
        const char* mensagem;
        const char* fica;
    };
    // clang-format off
    const Caso casos[] = {
        {"Text_25", "31/02/2024", "Valor Inválido!",          ""},
        {"Text_25", "28/02/2024", "",                         "28/02/2024"},
        {"Text_22", "dez",        "Valor do Campo Inválido.", ""},
        {"Text_22", "",           "",                         "0"},
        {"Text_13", "x",          "",                         "0"},
        {"Text_22", "1.5",        "Valor do Campo Inválido.", ""},     // "." groups thousands: no number
        {"Text_13", "1.5",        "",                         "0"},
        {"Text_25", "1/2/2024",   "",                         "1/2/2024"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa + std::string(" ") + c.digitado);
        auto& caixa = tela.Controle<QLineEdit>(QString::fromLatin1(c.caixa));
        // Some of these boxes may be locked while nothing is edited, and a disabled widget takes
        // no focus. The box is enabled for the trial and then gets back the state it had, so the
        // next case starts from the form's own state.
        const bool antes = caixa.isEnabled();
        caixa.setEnabled(true);
        caixa.setFocus();
        caixa.setText(QString::fromUtf8(c.digitado));
        QFocusEvent sai(QEvent::FocusOut);
        QApplication::sendEvent(&caixa, &sai);
        EXPECT_EQ(tela.Mensagens(), *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(caixa.text(), QString::fromUtf8(c.fica));
        caixa.setEnabled(antes);
    }
    tela.Clica("CmdExc"); // the sheet quantity started an edit: cancel it

    // Ctrl+F9: 0 or nothing the position's log, anything else the sequence's
    const std::pair<std::optional<QString>, QString> logs[] = {
        {QStringLiteral("0"), QStringLiteral("Posição: %1]").arg(pos)},
        {std::nullopt, QStringLiteral("Posição: %1]").arg(pos)},
        {QStringLiteral("1"), QStringLiteral("Programa: %1]").arg(tela.Texto("Text_27"))},
    };
    for (const auto& [resposta, fim] : logs) {
        if (resposta)
            tela.Informa(QStringLiteral("Informe qual Log deseja visualizar\n0 = Posição\n1 = Sequencia"), *resposta);
        else
            tela.Responde(QStringLiteral("Informe qual Log deseja visualizar\n0 = Posição\n1 = Sequencia"),
                          R::Cancelar);
        tela.Tecla("Tv1", Qt::Key_F9, Qt::ControlModifier);
        QWidget* janela = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FrmVisLogAlt") && w->isVisible())
                janela = w;
        ASSERT_NE(janela, nullptr);
        EXPECT_TRUE(janela->windowTitle().startsWith("Log de Alterações [Tela: Posições - "))
            << qPrintable(janela->windowTitle());
        EXPECT_TRUE(janela->windowTitle().endsWith(fim)) << qPrintable(janela->windowTitle());
        // The log window is closed and its events are processed before the next round. The search
        // goes by name among the visible windows, and one still open could be taken for the new
        // one.
        janela->close();
        QApplication::processEvents();
    }
}

// Page keys move between the orders the group may see, and stop at the last one. A text that is
// not a number opens nothing, and neither a key nor a direct call leaves an order while one of its
// positions is being edited.
TEST_F(FormPos, NavegacaoEntreOrdensECaixaDaOrdem)
{
    const int a = Ordem();
    const int b = Ordem();
    // This order comes after the other two but belongs to another company. The second Page Down
    // would reach it if the rights did not count, so staying on b proves that it is left out.
    const int c = Ordem({{"empresa", 2}});
    Posicao(a, 0, "1", "A");
    Posicao(b, 0, "1", "B");
    Posicao(c, 0, "1", "C");
    ctx->ctx.GrupoUsuario = semente->Grupo("Empresa 1",
                                           {testkit::Direito("MnServ"), testkit::Direito("MnPos").SomenteEmpresa()});
    Sql("UPDATE cadgrunivel SET idempresa = 1 WHERE id = ?", {ctx->ctx.GrupoUsuario});
    auto tela = Abre();
    // a text that is not a whole number opens nothing
    tela.Digita("Text_0", QString::number(a) + "x");
    tela.Tecla("Text_0", Qt::Key_Return);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Pos(tela).OSCarregada(), "");
    Pos(tela).AbreOS(QString::number(a));
    EXPECT_EQ(Pos(tela).OSCarregada(), QString::number(a));
    tela.Tecla("Tv1", Qt::Key_PageDown);
    EXPECT_EQ(Pos(tela).OSCarregada(), QString::number(b));
    tela.Tecla("Tv1", Qt::Key_PageDown);
    EXPECT_EQ(Pos(tela).OSCarregada(), QString::number(b)) << "the company's last order";
    tela.Tecla("Tv1", Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(Pos(tela).OSCarregada(), QString::number(a));
    // nothing moves while a position is edited
    tela.Digita("Text_6", "x");
    EXPECT_EQ(tela.Texto("CmdAdi"), "&Salvar");
    Pos(tela).AbreOS(QString::number(b));
    EXPECT_EQ(Pos(tela).OSCarregada(), QString::number(a));
    tela.Tecla("Text_6", Qt::Key_PageDown);
    EXPECT_EQ(Pos(tela).OSCarregada(), QString::number(a));
    tela.Captura(QStringLiteral("FrmPos_editando"), TelaTeste::Tamanho::Atual);
}

// The main window's command: a whole number opens that order, anything else nothing; a form in
// the middle of an edit is left alone; a group without the right gets no form.
TEST_F(FormPos, ComandoPosicaoDaJanelaPrincipal)
{
    const int a = Ordem();
    const int b = Ordem();
    Posicao(a, 0, "1", "A");
    Posicao(b, 0, "1", "B");
    RegistraCore(ctx->ctx);
    RegistraFormkit(ctx->ctx);
    RegistraServiceorders(ctx->ctx);
    Principal principal(ctx->ctx);
    // The window's closing action is replaced by an empty function, so it does nothing while the
    // test runs.
    principal.Encerra = [] {};
    principal.show();
    // The form is looked up again at each use and not kept in a pointer, since before the first
    // command there is none to point at.
    auto formPos = [&]() -> FrmPos* {
        for (QMdiSubWindow* j : principal.AreaFormularios()->subWindowList())
            if (auto* p = qobject_cast<FrmPos*>(j->widget()))
                return p;
        return nullptr;
    };
    principal.ExecutaComandoExterno(QStringLiteral("Posicao=%1x").arg(a));
    // The command with a text that is no number still opens the form; only the order stays empty.
    // The next command finds the form already there and loads the order into it.
    ASSERT_NE(formPos(), nullptr);
    EXPECT_EQ(formPos()->OSCarregada(), "") << "12x is no order number";
    principal.ExecutaComandoExterno(QStringLiteral("Posicao=%1").arg(a));
    EXPECT_EQ(formPos()->OSCarregada(), QString::number(a));
    testkit::TelaTeste tela(*formPos(), *ctx);
    tela.Digita("Text_6", "editando");
    principal.ExecutaComandoExterno(QStringLiteral("Posicao=%1").arg(b));
    EXPECT_EQ(formPos()->OSCarregada(), QString::number(a)) << "an edit in course keeps its order";
    // The edit is cancelled before the group changes. If it were still open, the order would stay
    // for that reason, and the check below would say nothing about the right.
    tela.Clica("CmdExc");
    ctx->ctx.GrupoUsuario = semente->Grupo("Sem posicoes", {testkit::Direito("MnServ")});
    principal.ExecutaComandoExterno(QStringLiteral("Posicao=%1").arg(b));
    EXPECT_EQ(formPos()->OSCarregada(), QString::number(a));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

// The editor inside the main window at its first size (1024×720), an order with its tree and a
// position with sequences shown: no caption is cut, no box narrower than its kind needs, the
// window fits the area; then the order itself, opened from the editor's header line. Both are
// pictured (VK_CAPTURA) as the clerk sees them.
TEST_F(FormPos, NaJanelaPrincipalComUmaOrdem)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "SUPORTE LATERAL", {{"codpro", "P1"}, {"quant", 4}, {"qtdunit", 4}});
    const int a = Posicao(os, raiz, "1.1", "CHAPA DE FIXACAO", {{"quant", 8}, {"qtdunit", 2}, {"criadopor", "Ana"}});
    Posicao(os, raiz, "1.2", "CANTONEIRA", {{"quant", 4}, {"qtdunit", 1}});
    Posicao(os, a, "1.1.1", "PARAFUSO M8", {{"quant", 32}, {"qtdunit", 4}});
    f->Sequencia(a, 10, "PT1",
                 {{"trabalho", "CORTAR NA GUILHOTINA"}, {"tempopreparo", 30}, {"tempounitario", 1.5}, {"status", "LB"}});
    f->Sequencia(a, 20, "PT1", {{"trabalho", "DOBRAR A 90 GRAUS"}});
    RegistraCore(ctx->ctx);
    RegistraFormkit(ctx->ctx);
    RegistraServiceorders(ctx->ctx);
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.resize(1024, 720);
    principal.show();
    principal.ExecutaComandoExterno(QStringLiteral("Posicao=%1").arg(os));
    FrmPos* pos = nullptr;
    QMdiSubWindow* janela = nullptr;
    for (QMdiSubWindow* j : principal.AreaFormularios()->subWindowList())
        if (auto* p = qobject_cast<FrmPos*>(j->widget())) {
            pos = p;
            janela = j;
        }
    ASSERT_NE(pos, nullptr);
    testkit::TelaTeste tela(*pos, *ctx);
    Seleciona(tela, a);
    // Layouts settle over several turns of the event loop. Five rounds of up to 20 ms each are
    // given before any width is measured, or the sizes read would be those from before the form
    // was laid out.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(QRect(QPoint(), principal.AreaFormularios()->viewport()->size()).contains(janela->geometry()));
    QStringList cortados;
    for (const QWidget* w : pos->findChildren<QWidget*>()) {
        if (!w->isVisible() || (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QLineEdit*>(w)
                                && !qobject_cast<const QCheckBox*>(w)))
            continue;
        // A box can be checked only against the minimum width set for it, because its hint does
        // not depend on its text. Labels and check boxes ask for the room their caption takes, so
        // for them the hint is the measure.
        const int precisa = qobject_cast<const QLineEdit*>(w) ? w->minimumWidth() : w->minimumSizeHint().width();
        // One pixel of tolerance allows for rounding in the layout. What is collected is the name
        // with both widths, so a failure shows at once which control is too narrow and by how
        // much.
        if (w->width() + 1 < precisa)
            cortados << QStringLiteral("%1 %2<%3").arg(w->objectName()).arg(w->width()).arg(precisa);
    }
    EXPECT_EQ(cortados, QStringList{});
    EXPECT_EQ(tela.Texto("Text_5"), "CHAPA DE FIXACAO");
    EXPECT_EQ(tela.Controle<QListWidget>("List2").count(), 2);
    // The captions a clerk reads on the frame, in full, and the tips under the pointer.
    // clang-format off
    const struct { const char* controle; const char* texto; const char* dica; } legendas[] = {
        {"LblRotuloCriadoPor", "Criado Por:",      nullptr},
        {"LblRotuloNrOrc",     "Ficha",            nullptr},
        {"Label_23",           "Tempo Preparo:",   nullptr},
        {"Label_24",           "Tempo/peça(min):", nullptr},
        {"Label_26",           "Tempo Prog(min)",  nullptr},
        {"CmdCalc",            "...",              "Calculo do Melhor Aproveitamento"},
        {"LblNrOrc",           "",                 "Nr da Ficha técnica da qual foi importada esta posição."},
    };
    // clang-format on
    for (const auto& l : legendas) {
        SCOPED_TRACE(l.controle);
        auto& w = tela.Controle<QWidget>(QString::fromLatin1(l.controle));
        EXPECT_EQ(tela.Texto(QString::fromLatin1(l.controle)), QString::fromUtf8(l.texto));
        if (l.dica)
            EXPECT_EQ(w.toolTip(), QString::fromUtf8(l.dica));
        EXPECT_TRUE(w.isVisible());
        // The room inside the label's frame and margins is compared with the width of its text in
        // its own font. An empty label is left out, and so is what is not a label, such as the
        // button.
        if (auto* rotulo = qobject_cast<QLabel*>(&w); rotulo && !rotulo->text().isEmpty())
            EXPECT_GE(rotulo->contentsRect().width(), rotulo->fontMetrics().horizontalAdvance(rotulo->text()))
                << "the caption is cut";
    }
    EXPECT_EQ(tela.Texto("LblCriadoPor"), "Ana");
    // The sequence's status and grouping are two values, never read as one word ("LBNormal").
    auto& status = tela.Controle<QLabel>("LbStatus");
    auto& agrupado = tela.Controle<QLabel>("LblAgru");
    EXPECT_EQ(status.text(), "LB");
    EXPECT_EQ(agrupado.text(), "Normal");
    EXPECT_NE(status.frameShape(), QFrame::NoFrame);
    // Both positions are brought to the coordinates of the form, as the labels may have different
    // parents and their own x values could not be compared. At least 4 pixels must lie between the
    // end of one and the start of the other.
    EXPECT_GE(agrupado.mapTo(pos, QPoint()).x(), status.mapTo(pos, QPoint(status.width(), 0)).x() + 4);
    testkit::TelaTeste::Captura(principal.grab(), QStringLiteral("janela-FrmPos"));

    QMouseEvent duplo(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&tela.Controle<QLabel>("LbDes"), &duplo);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Inside the main window the order editor is a child of the area, not a window of its own. It
    // is therefore searched for among the subwindows, unlike in DuploCliqueNoCabecalhoAbreAOrdem.
    FrmOS* ordem = nullptr;
    for (QMdiSubWindow* j : principal.AreaFormularios()->subWindowList())
        if (auto* o = qobject_cast<FrmOS*>(j->widget()))
            ordem = o;
    ASSERT_NE(ordem, nullptr);
    EXPECT_EQ(ordem->findChild<QLineEdit*>("Text_0")->text(), QString::number(os));
    testkit::TelaTeste::Captura(principal.grab(), QStringLiteral("janela-FrmOS"));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

// F8, the deletions' log, the tree's clipboard and the rebuild of the paths.
TEST_F(FormPos, TeclasDaArvoreERemontagem)
{
    const int os = Ordem();
    // The finished numbers 7, 3 and 9 and the crossed drawings make the start differ from what a
    // rebuilding gives in every position. The unchanged paths of the children would otherwise hide
    // that they were sorted.
    const int raiz = Posicao(os, 0, "1", "RAIZ", {{"acabada", "7"}});
    Posicao(os, raiz, "1.1", "A", {{"bruta", "B"}, {"acabada", "3"}});
    Posicao(os, raiz, "1.2", "B", {{"bruta", "A"}, {"acabada", "9"}});
    auto tela = Abre();
    AbreOS(tela, os);
    // F8 opens the standard routing's chooser for the position
    {
        // The answer to the chooser is prepared before the key is pressed, because the chooser is
        // handled while the key is still being processed. Cancelling it leaves the position's
        // steps as they were.
        auto seqPadrao = testkit::TelaTeste::QuandoAbrir(*ctx, "FrmSeqPadrao",
                                                         [](testkit::TelaTeste& t) { t.Clica("CmdCancelar"); });
        tela.Tecla("Tv1", Qt::Key_F8);
        EXPECT_EQ(seqPadrao.Aberturas(), 1);
        EXPECT_EQ(tela.Mensagens(), QStringList{});
    }
    // Ctrl+Shift+F9 shows the deletions of the order
    tela.Tecla("Tv1", Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
    bool viu = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("FrmVisLogAlt") && w->isVisible()) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Log de Exclusões [Tela: Posições - O.S.: %1]").arg(os));
            w->close();
            viu = true;
        }
    EXPECT_TRUE(viu);
    // the clipboard: nothing to paste does nothing; a position pasted onto itself neither
    tela.Tecla("Tv1", Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    tela.Tecla("Tv1", Qt::Key_C, Qt::ControlModifier);
    // The clipboard holds the position's key: positive for a copy, negative for a cut, 0 for
    // nothing. Pasting leaves it in place, so the same copy can be pasted again.
    EXPECT_EQ(Pos(tela).Clipboard(), raiz);
    tela.Tecla("Tv1", Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpos WHERE nrserv = ?", {os}).toInt(), 3);
    EXPECT_EQ(Pos(tela).Clipboard(), raiz) << "one copy pastes again";
    // rebuilding renumbers paths and numbers in path order
    tela.Responde(QStringLiteral("Deseja Remontar as posições desta O.S.? \nIsto podera alterar a ordem em que elas "
                                 "estao sendo visualizadas."),
                  R::Sim);
    tela.Clica("CmdRemontaHierarquia");
    // The children are sorted by drawing: B has drawing "A" and takes 1.1, A has drawing "B" and
    // takes 1.2. The finished numbers 7, 3 and 9 are replaced by 1, 2 and 3 along the paths.
    EXPECT_EQ(Linhas("SELECT hierarquia, acabada, descricao FROM cadpos WHERE nrserv = ? ORDER BY hierarquia", {os}),
              "1/1/RAIZ 1.1/2/B 1.2/3/A");
    // a closed order: F8 and the cut are refused, and the cut empties the clipboard
    Sql("UPDATE cados SET situacao = 3 WHERE nrserv = ?", {os});
    // The question about rebuilding is read away, so that the next comparison holds the two
    // refusals alone, one for each key.
    tela.Mensagens();
    tela.Tecla("Tv1", Qt::Key_F8);
    tela.Tecla("Tv1", Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Não é possivel alterar O.S. concluida ou cancelada.",
                           "Não é possivel alterar O.S. concluida ou cancelada."}));
    EXPECT_EQ(Pos(tela).Clipboard(), 0);
    // and a group that may not change positions may not open the routing
    ctx->ctx.GrupoUsuario = semente->Grupo("So ver", {testkit::Direito("MnPos").Alterar()});
    // The order is still closed, yet the message is about the permission. The right is therefore
    // checked before the situation of the order.
    tela.Tecla("Tv1", Qt::Key_F8);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Você não tem permissão para modificar!"});
}

// Ctrl+X and Ctrl+V move a branch under the selected position; never under one of its own
// positions; a closed order refuses the paste and empties the clipboard.
TEST_F(FormPos, RecortarEColarMoveORamo)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "RAIZ");
    const int a = Posicao(os, raiz, "1.1", "A", {{"bruta", "A"}});
    const int b = Posicao(os, raiz, "1.2", "B", {{"bruta", "B"}});
    const int a1 = Posicao(os, a, "1.1.1", "A1", {{"bruta", "A1"}});
    f->Sequencia(a1, 10, "PT1");
    auto tela = Abre();
    AbreOS(tela, os);
    // The whole tree is read as one text of descriptions and paths, in path order. One comparison
    // then shows where the branch hangs as well as whether its own positions came along.
    auto caminhos = [&] {
        return Linhas("SELECT descricao, hierarquia FROM cadpos WHERE nrserv = ? ORDER BY hierarquia", {os});
    };
    Seleciona(tela, a);
    tela.Tecla("Tv1", Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Pos(tela).Clipboard(), -a);
    Seleciona(tela, b);
    tela.Tecla("Tv1", Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // A left the root, so B is now its only child and moves from 1.2 to 1.1. A follows below it as
    // 1.1.1, and A1 keeps its parent and goes one level deeper.
    EXPECT_EQ(caminhos(), "RAIZ/1 B/1.1 A/1.1.1 A1/1.1.1.1");
    EXPECT_EQ(Pos(tela).No(a)->parent(), Pos(tela).No(b)) << "the tree was filled again";
    EXPECT_EQ(Pos(tela).No(a1)->parent(), Pos(tela).No(a));
    EXPECT_EQ(Pos(tela).Clipboard(), -a) << "the clipboard keeps its position";

    // under one of its own positions: refused, nothing moves
    Seleciona(tela, b);
    tela.Tecla("Tv1", Qt::Key_X, Qt::ControlModifier);
    Seleciona(tela, a1);
    tela.Tecla("Tv1", Qt::Key_V, Qt::ControlModifier);
    // B now has A and A1 below it, so pasting B under A1 would make it its own ancestor. A1 is two
    // levels down, which shows that the check goes beyond the direct children.
    EXPECT_EQ(tela.Mensagens(),
              QStringList{QStringLiteral("Não é possível mover uma posição para baixo de um de seus componentes.")});
    EXPECT_EQ(caminhos(), "RAIZ/1 B/1.1 A/1.1.1 A1/1.1.1.1");
    // The paths alone could look right while the parent was already changed, since they are
    // written separately. The parent's key is read as well.
    EXPECT_EQ(Valor("SELECT pai FROM cadpos WHERE auto = ?", {b}).toInt(), raiz);

    // Situation 2 closes the order just as 3 does in the test above; the two together cover both
    // halves of the message. The cut of B is still in the clipboard and is emptied by the refusal.
    Sql("UPDATE cados SET situacao = 2 WHERE nrserv = ?", {os});
    Seleciona(tela, raiz);
    tela.Tecla("Tv1", Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel alterar O.S. concluida ou cancelada."});
    EXPECT_EQ(Pos(tela).Clipboard(), 0);
    EXPECT_EQ(caminhos(), "RAIZ/1 B/1.1 A/1.1.1 A1/1.1.1.1");
}

// Without the right to the positions the form does not open at all. Opening it through the test
// kit then throws, instead of giving back a form that is locked.
TEST_F(FormPos, SemDireitoNaoAbre)
{
    ctx->ctx.GrupoUsuario = semente->Grupo("Sem posicoes", {testkit::Direito("MnServ")});
    EXPECT_THROW(Abre(), testkit::FalhaTela);
}

// The form is pictured at a roomy size and near its least one, with an order, a small tree and two
// steps. The smaller size also has a rule to keep: everything fits without scrolling.
TEST_F(FormPos, Telas)
{
    const int os = Ordem();
    Pedido(801);
    Sql("INSERT INTO cadpeditem (nrped, item, nrserv, codpro, qtdos, situacao) VALUES (801, 1, ?, 'P1', 3, 0)", {os});
    const int raiz = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"quant", 3}, {"qtdunit", 3}});
    const int filho = Posicao(os, raiz, "1.1", "CHAPA LATERAL", {{"quant", 6}, {"qtdunit", 2}});
    Posicao(os, raiz, "1.2", "REFORCO", {{"quant", 3}});
    f->Sequencia(filho, 10, "PT1", {{"trabalho", "CORTAR NO LASER"}});
    f->Sequencia(filho, 20, "PT1", {{"trabalho", "DOBRAR"}});
    auto tela = Abre();
    AbreOS(tela, os);
    Seleciona(tela, filho);
    tela.Form().resize(1280, 800);
    tela.Captura(QStringLiteral("FrmPos_1280x800"), TelaTeste::Tamanho::Atual);
    // The form is first taken to the size its layout asks for at least, and then to the fixed size
    // that is pictured. Qt does not go below a minimum size set on the window, so the picture
    // shows a size a user can reach.
    tela.Form().resize(tela.Form().minimumSizeHint());
    tela.Form().resize(994, 593);
    tela.Captura(QStringLiteral("FrmPos_minimo"), TelaTeste::Tamanho::Atual);
    // at its least size the whole form shows, without scrolling
    const auto& rolagem = tela.Controle<QScrollArea>("Rolagem");
    // A scroll bar with a maximum of 0 has nowhere to go, so the content fits the visible area in
    // that direction. A control added to the form that makes it taller or wider than this would
    // raise one of the two.
    EXPECT_EQ(rolagem.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(rolagem.horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(tela.Texto("Text_28"), "CORTAR NO LASER");
}

} // namespace
