// The plastics technical sheet on the real server, with a real program folder: where it opens,
// cancelling a new sheet with its lines and the number file, the save's check and corrections,
// the drawing code and a chosen drawing's revision and description, the company's IPI, the
// delete guard; the costing panel's values as tables.
#include "SuitePlastico.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/Parametros.h"
#include "core/telas/RegistroCore.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/RegistroMasterdata.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ServicosFicha.h"
#include "sheets/ficha/FrmOrcPlastico.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QSettings>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Sheet 9 opens because its number is the highest, shown padded to six digits. With CadProAca at 0
// the drawing lookup stays hidden.
TEST_F(Plastico, AbreNaMaiorFichaSemDesenhoNemPaginasOcultas)
{
    Ficha(5);
    Ficha(9);
    // Sheet 9 is moved to another company and is still the one opened, so the company plays no
    // part in the choice.
    Sql("UPDATE cadficha SET empresa = 2 WHERE nrorc = 9");
    auto t = Abre();
    EXPECT_EQ(t.Texto("LblNr"), "000009");
    EXPECT_EQ(t.Texto("Text_4"), "SACO 9");
    EXPECT_FALSE(F(t).CtrlLookup("CtrlDesenho")->isVisible()) << "CadProAca 0";
    EXPECT_TRUE(F(t).Abas()->isTabVisible(0));
    for (int i : {2, 3, 4})
        EXPECT_FALSE(F(t).Abas()->isTabVisible(i)) << i;
    EXPECT_EQ(t.Texto("CmdPrint"), "Gerar &Projeto");
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

// Cancels a new sheet once for each state of the number file, answering No first and then Yes. The
// cancelled sheet's lines must go, and the file goes back only when it holds the number that
// follows the cancelled one.
TEST_F(Plastico, CancelarNovaApagaLinhasEVoltaOArquivoDeNumero)
{
    struct Caso {
        const char* arquivo; // nullptr: no file
        const char* depois;  // the file afterwards (nullptr: still no file)
    };
    // The new sheet is 41, so only a file with 42 is set back to 41. A 43 means the count has
    // moved on and stays. A missing file is not created, and an empty one or one without a number
    // is left as it was.
    const Caso casos[] = {{"42\n", "41"}, {"43\n", "43"}, {nullptr, nullptr}, {"", ""}, {"x\n", "x"}};
    Ficha(9);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo ? c.arquivo : "(none)");
        // Clears what the previous case left, which the case without a file depends on.
        QFile::remove(CodOrc());
        if (c.arquivo) {
            // The file object lives only in this block, so the text is written out and the file
            // closed before the editor opens.
            QFile f(CodOrc());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.arquivo);
        }
        // Set again for each case, so that the new sheet is numbered 41 each time.
        ProximoNumero(41);
        auto t = Abre();
        t.Clica("CmdAdicionar");
        ASSERT_EQ(F(t).Cadastro().Modo(), ClsCadastro::Novo);
        ASSERT_EQ(t.Texto("LblNr"), "000041");
        // The line is stored while its sheet is still unsaved, so the cancel has something of its
        // own to remove.
        Linha(41, "MP", "PEBD", 1, 10);
        t.Responde("Deseja realmente cancelar a adição deste orçamento?", R::Nao);
        // On a new sheet the delete button asks about cancelling the addition instead of deleting
        // a record.
        t.Clica("CmdExcluir");
        EXPECT_EQ(F(t).Cadastro().Modo(), ClsCadastro::Novo) << "No keeps the new sheet";
        EXPECT_EQ(Conta("caditemorc", "nrorc = 41"), 1);
        t.Responde("Deseja realmente cancelar a adição deste orçamento?", R::Sim);
        t.Clica("CmdExcluir");
        EXPECT_EQ(F(t).Cadastro().Modo(), ClsCadastro::Navegacao);
        EXPECT_EQ(Conta("caditemorc", "nrorc = 41"), 0);
        QFile f(CodOrc());
        if (!c.depois) {
            EXPECT_FALSE(f.exists());
        } else {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Trimmed because the file may end in a line break: "43\n" is compared as "43".
            EXPECT_EQ(QString::fromLatin1(f.readAll()).trimmed(), QLatin1String(c.depois));
        }
        // One question for each click and no other message.
        EXPECT_EQ(t.Mensagens().size(), 2);
    }
}

// Saves a new sheet in stages: refused without material, accepted with corrected values, then
// refused again while a number box holds a text it does not accept.
TEST_F(Plastico, GravaSoComMaterialEComAsCorrecoes)
{
    ProximoNumero(7);
    // This parameter brings up the drawing lookup, which the first test finds hidden.
    semente->ParametrosTez({{"CadProAca", 1}});
    auto t = Abre();
    // The window has to be really shown: the steps below depend on focus moving between boxes, and
    // a widget counts as visible only when its parents are.
    ASSERT_TRUE(t.Mostra());
    t.Clica("CmdAdicionar");
    ASSERT_EQ(t.Texto("LblNr"), "000007");
    F(t).CtrlLookup("CtrlCli")->setCodigo("10");
    // Leaving the empty drawing gives it the sheet's code.
    CtrlText* desenho = F(t).CtrlLookup("CtrlDesenho");
    ASSERT_TRUE(desenho->isVisible());
    // Entering the empty drawing here and typing in another box next is what makes the lookup lose
    // the focus, and the code is filled in at that moment.
    desenho->findChild<QLineEdit*>("Text2")->setFocus();
    t.Digita("Text_4", "SACO LISO");
    // Seven digits here, against six in the sheet's label: number 7 gives TEZ-0000007 and 000007.
    EXPECT_EQ(desenho->Descricao(), "TEZ-0000007");
    // The company's IPI.
    F(t).CtrlLookup("CtrlEmp")->setCodigo("2");
    EXPECT_EQ(t.Texto("Text_6"), "0");
    // Back to company 1, so the tax is seen to follow each change of company and not only the
    // first one.
    F(t).CtrlLookup("CtrlEmp")->setCodigo("1");
    EXPECT_EQ(t.Texto("Text_6"), "15");
    // An invalid quantity and an empty unit value are set on purpose. The save replaces them with
    // 1 and 0, as the stored row shows below.
    F(t).Text(27)->setText("abc");
    t.Digita("Text_28", "");
    // An operation line alone is not enough: the save wants a line of type 'MP'.
    Linha(7, "PT", "EXT", 0, 2);
    // The button that starts a new sheet also saves it while the editor is in that mode.
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{"É Necessário Informar o Material que sera utilizado."});
    EXPECT_EQ(Conta("cadficha", "nrorc = 7"), 0);
    Linha(7, "MP", "PEBD", 0.5, 3);
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(F(t).Cadastro().Modo(), ClsCadastro::Navegacao);
    EXPECT_EQ(Texto("SELECT quant || ':' || valorneg || ':' || desenho || ':' || empresa || ':' || ipi || ':' ||"
                    " criadopor || ':' || tipo FROM cadficha WHERE nrorc = 7"),
              "1:0:TEZ-0000007:1:15:JOANA:0");
    // The customer of the saved sheet is remembered in the user's settings.
    EXPECT_EQ(ConfiguracaoUsuario::Le("VadrenkII", "Orcamento", "UltCliente", "").toString(), "10");
    // Saved by its key with "1.5" still in the quantity or the unit value: refused with the box's
    // message, the text kept, never 15 nor the box's default.
    for (const char* caixa : {"Text_27", "Text_28"}) {
        t.Digita(caixa, "1.5");
        t.Clica("CmdAdicionar");
        EXPECT_EQ(t.Mensagens(), QStringList{"Valor Inválido!"}) << caixa;
        EXPECT_EQ(t.Texto(caixa), "1.5") << caixa;
        // The box gets a valid number again before the next one is tried, so a single box is wrong
        // at a time. Both end up with 2, the values saved last.
        t.Digita(caixa, "2");
    }
    // Neither refused save wrote anything, not even the box that was valid.
    EXPECT_EQ(Texto("SELECT quant || ':' || valorneg FROM cadficha WHERE nrorc = 7"), "1:0");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // The cast compares the value as a number, so decimals stored as zeros do not matter.
    EXPECT_EQ(Texto("SELECT quant || ':' || valorneg::float8 FROM cadficha WHERE nrorc = 7"), "2:2");
}

// Choosing a product as the drawing fills the sheet's revision and name when the focus leaves the
// lookup.
TEST_F(Plastico, DesenhoEscolhidoTrazRevisaoEDescricao)
{
    ProximoNumero(7);
    semente->ParametrosTez({{"CadProAca", 1}});
    // Code and reference differ, which shows which of them the sheet keeps as its drawing: the
    // reference DS-77.
    Sql("INSERT INTO cadpro (codigo, ref, revisao, descricao, cliente, tipoproduto) VALUES"
        " ('DES-1', 'DS-77', 'C', 'SACO IMPRESSO 30X40', 10, 3)");
    auto t = Abre();
    ASSERT_TRUE(t.Mostra());
    t.Clica("CmdAdicionar");
    F(t).CtrlLookup("CtrlCli")->setCodigo("10");
    CtrlText* desenho = F(t).CtrlLookup("CtrlDesenho");
    auto* codigo = desenho->findChild<QLineEdit*>("Text2");
    // The focus is put elsewhere first because setting it on a widget that already has it does
    // nothing; the drawing box must really be entered and then left.
    F(t).CtrlLookup("CtrlCli")->findChild<QLineEdit*>("Text2")->setFocus();
    codigo->setFocus();
    // Picked from the list: the product's code and its drawing reference.
    desenho->setCodigo("DES-1");
    desenho->setDescricao("DS-77");
    F(t).Text(28)->setFocus();
    EXPECT_EQ(t.Texto("Text_34"), "C");
    EXPECT_EQ(t.Texto("Text_4"), "SACO IMPRESSO 30X40");
    // Without a material line the save would be refused.
    Linha(7, "MP", "PEBD", 0.5, 3);
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    // concat_ws skips nulls, so an empty column shortens the text and the difference shows which
    // one; with || a single null would blank the whole result.
    EXPECT_EQ(Texto("SELECT concat_ws(':', desenho, revisao, denominacao) FROM cadficha WHERE nrorc = 7"),
              "DS-77:C:SACO IMPRESSO 30X40");
}

// Three tries on the same sheet: held by a service order, held by projects, then free. The links
// are changed between the blocks, while no editor is open.
TEST_F(Plastico, ExcluirRecusadoPorPosicaoOuProjeto)
{
    Ficha(9);
    Linha(9, "MP", "PEBD", 1, 1);
    Sql("INSERT INTO cados (nrserv) VALUES (77); INSERT INTO cadpos (nrserv, nrorc) VALUES (77, 9)");
    {
        auto t = Abre();
        t.Responde("Deseja Realmente Excluir esta ficha técnica?", R::Sim);
        t.Clica("CmdExcluir");
        // The guard speaks after the question, so a Yes does not get past it.
        EXPECT_EQ(t.Mensagens(),
                  (QStringList{"Deseja Realmente Excluir esta ficha técnica?",
                               "Não é possível excluir este Orçamento porque ele esta relacionado com a Ordem de "
                               "Serviço: 77"}));
    }
    // The order's position goes first, leaving the projects as the only obstacle. They are linked
    // as 8 and then 3, while the message lists 3 before 8, so it sorts them.
    Sql("DELETE FROM cadpos; INSERT INTO cadprojeto (id_projeto) VALUES (3), (8);"
        " INSERT INTO cadprojetoorc (id_projeto, nrorc, pai) VALUES (8, 9, 0), (3, 9, 0)");
    {
        auto t = Abre();
        t.Responde("Deseja Realmente Excluir esta ficha técnica?", R::Sim);
        t.Clica("CmdExcluir");
        // value(1) is the text after the question. It yields an empty string when there is no
        // second message, so the check fails without stopping the program.
        EXPECT_EQ(t.Mensagens().value(1),
                  "Não é possível excluir este Orçamento porque ele esta relacionado com os "
                  "seguintes projetos.\n3\n8");
    }
    // Both refusals must have left the sheet and its line in place.
    EXPECT_EQ(Conta("cadficha", "nrorc = 9"), 1);
    EXPECT_EQ(Conta("caditemorc", "nrorc = 9"), 1);
    // Only the links go; the projects stay and do not hinder the deletion, which takes the sheet's
    // lines along.
    Sql("DELETE FROM cadprojetoorc");
    {
        auto t = Abre();
        t.Responde("Deseja Realmente Excluir esta ficha técnica?", R::Sim);
        t.Clica("CmdExcluir");
        EXPECT_EQ(Conta("cadficha", "nrorc = 9"), 0);
        EXPECT_EQ(Conta("caditemorc", "nrorc = 9"), 0);
    }
}

TEST_F(Plastico, PainelDeCustos)
{
    // Cost times index, plus 3% when the flag is set: 10 x 1.5 = 15, and 15 x 1.03 = 15.45. The
    // pattern is written with point decimals, and the result comes out with a comma.
    EXPECT_EQ(FrmOrcPlastico::CalcMargemVendaPlastico(10, 1.5, "#,####0.0000", true, 0, 1), "15,4500");
    // The last argument multiplies: 15.45 x 100 = 1545.
    EXPECT_EQ(FrmOrcPlastico::CalcMargemVendaPlastico(10, 1.5, "#,##0.00", true, 0, 100), "1.545,00");
    // Without the 3%, the fifth argument of 10 takes 100 to 110.
    EXPECT_EQ(FrmOrcPlastico::CalcMargemVendaPlastico(100, 1, "#,##0.00", false, 10, 1), "110,00");
    struct Caso {
        const char* nome;
        QStringList linhas; // tipo:par1:par6:par7
        bool mpcli, tres;
        const char* quant;
        const char* oper;
        const char* mp;
        const char* tot;
    };
    // clang-format off
    const Caso casos[] = {
        {"material only, 3%", {"MP:PEBD:0:10"}, false, true, "100", "0,00", "10,00", "10,00"},
        {"machine yield 5 + 10", {"PT:EXT:0:1", "PT:COR:0:1", "MP:PEBD:2:20"}, false, false, "1", "4,00", "23,00",
         "27,00"},
        {"material from the customer", {"PT:EXT:0:1", "MP:PEBD:2:20"}, true, false, "1", "2,00", "0,00", "2,00"},
    };
    // clang-format on
    int nr = 100;
    // In the second case the yields of 5 and 10 raise the material from 20 to 23, two operations
    // of 1 with a material par6 of 2 cost 4, and the total is 27. In the third the customer
    // supplies the material, so it counts as zero and the one operation leaves 2. Each case gets
    // the highest number, the one the editor opens on.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++nr;
        Ficha(nr);
        // The column 3por begins with a digit, so SQL accepts it only in quotes.
        Sql(QStringLiteral("UPDATE cadficha SET quant = %1, mpcli = %2, \"3por\" = %3 WHERE nrorc = %4")
                .arg(QLatin1String(c.quant))
                .arg(c.mpcli ? 1 : 0)
                .arg(c.tres ? 1 : 0)
                .arg(nr));
        for (const QString& l : c.linhas) {
            // "PT:EXT:0:1" becomes type PT, par1 EXT, par6 0 and par7 1.
            const QStringList p = l.split(':');
            Linha(nr, qPrintable(p[0]), qPrintable(p[1]), p[2].toDouble(), p[3].toDouble());
        }
        auto t = Abre();
        EXPECT_EQ(t.Texto("LblVlrOper"), c.oper);
        EXPECT_EQ(t.Texto("LblVlrMP"), c.mp);
        EXPECT_EQ(t.Texto("LblTot"), c.tot);
        // The tier labels are checked in the first case only: cost 10 at index 1.5 with 3% is
        // 15.45 a piece and 1545 for 100 pieces. The margin is the index less one, so 1.5 shows
        // 50% and an empty index shows -100%.
        if (nr == 101) {
            EXPECT_EQ(t.Texto("LblVen_0"), "15,4500");
            EXPECT_EQ(t.Texto("LblVen_6"), "1.545,00");
            EXPECT_EQ(t.Texto("LblMar_0"), "50,0%");
            EXPECT_EQ(t.Texto("LblVen_2"), "0,0000") << "an empty index";
            EXPECT_EQ(t.Texto("LblMar_2"), "-100,0%");
            EXPECT_EQ(t.Texto("LblVlrKgMP"), "0,00") << "no weight";
        }
        Sql(QStringLiteral("DELETE FROM cadficha WHERE nrorc = %1").arg(nr));
    }
}

// Follows the negotiated value both ways: worked out from commission and margin, and typed by
// hand, from which the margin is worked out. The final value's colour is read along the way.
TEST_F(Plastico, ValorNegociadoMargemComissaoEFaixa)
{
    Ficha(20);
    // The par6 of 4 matters further down, where the value per kilo is 125 / 4 = 31.25.
    Linha(20, "MP", "PEBD", 4, 100);
    Sql("UPDATE cadficha SET quant = 1, margem = 20, comissao = 0 WHERE nrorc = 20");
    semente->ParametrosTez({{"ind03", 2.5}});
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblTot"), "100,00");
    // Commission 5 on a cost of 100 with margin 20.
    t.Informa("Informe a Comissão que deseja Aplicar.", "5");
    F(t).LblComissao_Click();
    // The two percentages are added before they are applied: 100 x (1 + (20 + 5) / 100) = 125.
    // Applied one after the other they would give 126.
    EXPECT_EQ(t.Texto("Text_28"), "125,00");
    EXPECT_EQ(t.Texto("LblComissao"), "5,000");
    EXPECT_EQ(t.Texto("LblMargem"), "20,00") << "a value made from margin and commission gives that margin back";
    EXPECT_EQ(t.Texto("LblVlrKgMP"), "31,25");
    EXPECT_EQ(t.Texto("LblVlrFinal"), "125,00");
    // The tier the final value reaches: 300 is the tier-4 quantity price, below tier 5.
    t.Digita("Text_28", "300");
    // Reads the palette anew at each call, so it reflects the value typed just before.
    auto cor = [&t] { return t.Controle<QLabel>("LblVlrFinal").palette().color(QPalette::WindowText); };
    EXPECT_EQ(cor(), QColor(0, 0, 255));
    t.Digita("Text_28", "50");
    EXPECT_EQ(cor(), QColor(0, 0, 255)) << "below every price: the colour stays";
    t.Digita("Text_28", "150");
    // After the value that reached no price, the colour moves again as soon as one is reached: red
    // at 150, green at 450.
    EXPECT_EQ(cor(), QColor(255, 0, 0));
    t.Digita("Text_28", "450");
    EXPECT_EQ(cor(), QColor(0, 128, 0));
    // 450 is 350% above the cost of 100, and taking off the commission of 5 leaves 345.
    EXPECT_EQ(t.Texto("LblMargem"), "345,00");
    // The margin typed: the negotiated value follows.
    t.Informa("Informe a margem que deseja Aplicar.", "30");
    F(t).LblMargem_DblClick();
    // 30 of margin and the commission of 5 set above: 100 x 1.35 = 135.
    EXPECT_EQ(t.Texto("Text_28"), "135,00");
    t.Mensagens();
}

// Changing a tier's index needs a right of its own: the first editor refuses, and a second one
// opened after the right is given accepts and logs the change.
TEST_F(Plastico, IndiceSoComODireitoDasOpcoes)
{
    Ficha(30);
    Linha(30, "MP", "PEBD", 1, 10);
    ctx->ctx.LoginFabricante = false;
    ctx->ctx.GrupoUsuario = semente->Grupo("Orcamentos", {testkit::Direito("MnAdiOrc")});
    {
        auto t = Abre();
        // Refused before the prompt, as the refusal is the only message.
        F(t).LblMar_DblClick(1);
        EXPECT_EQ(t.Mensagens(), QStringList{"Você não tem permissão para modificar!"});
    }
    // The right is added to the same group, and the editor is then opened afresh.
    semente->Direitos(ctx->ctx.GrupoUsuario, {testkit::Direito("MnOpcao")});
    auto t = Abre();
    t.Informa("Informe a margem que deseja Aplicar.", "2,5");
    F(t).LblMar_DblClick(1);
    // The labels count from 0 and the parameters from 1, so label 1 edits ind02. An index of 2.5
    // is a margin of 150%, and the cost of 10 sells at 25.
    EXPECT_EQ(t.Texto("LblMar_1"), "150,0%");
    EXPECT_EQ(t.Texto("LblVen_1"), "25,0000");
    // The log keeps the new value as typed, with its comma.
    EXPECT_EQ(Texto("SELECT string_agg(campo || ':' || valant || '>' || valpos, ' ') FROM cadaltdad"), "ind02:2>2,5");
}

} // namespace

namespace {

// The keys' hints, and a new sheet after a priced one: its total and value per kilo start at
// nothing, in the total's own colour, not the previous sheet's.
TEST_F(Plastico, DicasETotaisDeUmaFichaNova)
{
    Ficha(41);
    // 1000 pieces at 0.45 give the final value of 450 seen below.
    Sql("UPDATE cadficha SET quant = 1000, valorneg = 0.45 WHERE nrorc = 41");
    // Only the first tier within reach of its total: it is drawn in the first tier's red.
    semente->ParametrosTez({{"ind01", 1.1}, {"ind02", 100}, {"ind03", 100}, {"ind04", 100}, {"ind05", 100},
                            {"ind06", 100}});
    // At 0.14 a piece, the first index gives about 0.14 x 1.1 x 1000 = 154, which 450 reaches,
    // while an index of 100 gives 14000. The weight of 0.012 makes 12 kilos for 1000 pieces.
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par3, par4, par5, par6, par7) VALUES"
        " (41, 'MP', 'PEBD', 0.05, 300, 400, 0.012, 0.14)");
    auto t = Abre();
    ASSERT_EQ(t.Texto("LblNr"), "000041");
    EXPECT_EQ(t.Texto("LblProdutoPadrao"), "F10 Produto Padrão");
    EXPECT_EQ(t.Texto("LblInserirArquivo"), "F11 para Inserir Arquivo");
    EXPECT_EQ(t.Texto("LblObsCliente"), "F12 para ver Observações do Cliente");
    const QColor azul(0, 0, 255);
    const auto cor = [&] { return t.Controle<QLabel>("LblVlrFinal").palette().color(QPalette::WindowText); };
    ASSERT_EQ(t.Texto("LblVlrFinal"), "450,00");
    // 450 over 12 kilos.
    ASSERT_EQ(t.Texto("LblVlrKgMP"), "37,50");
    // The label must be red beforehand, or finding it blue after the click would prove nothing.
    ASSERT_EQ(cor(), QColor(255, 0, 0)) << "the first tier reached";
    t.Clica("CmdAdicionar");
    ASSERT_EQ(F(t).Cadastro().Modo(), ClsCadastro::Novo);
    EXPECT_EQ(t.Texto("LblVlrFinal"), "0,00");
    EXPECT_EQ(t.Texto("LblVlrKgMP"), "0,00");
    EXPECT_EQ(cor(), azul);
    t.Mensagens();
}

// Opened from the main window at its first size, the sheet scrolls down only: none of its width
// is out of sight (the line pages and the linked lists beside them were wider than the window).
TEST_F(Plastico, CabeNaLarguraDaJanelaPrincipal)
{
    Ficha(42);
    // The main window is built by hand here, so the modules that other tests register through the
    // screen helper have to be registered first, the core included.
    RegistraCore(ctx->ctx);
    for (auto registra : {RegistraFormkit, RegistraMasterdata, RegistraSheets})
        registra(ctx->ctx);
    Principal principal(ctx->ctx);
    principal.Encerra = [] {};
    principal.IniciaProcesso = [](const QString&, const QStringList&, bool) { return true; };
    principal.resize(1024, 720);
    principal.show();
    QApplication::processEvents();
    QWidget* form = principal.MostraFormulario("FrmOrcPlastico");
    ASSERT_NE(form, nullptr);
    // The form has to be laid out before its widths mean anything.
    QApplication::processEvents();
    auto* rolagem = form->findChild<QScrollArea*>();
    ASSERT_NE(rolagem, nullptr);
    // If the content's least width fits the visible part, there is nothing to scroll sideways.
    EXPECT_LE(rolagem->widget()->minimumSizeHint().width(), rolagem->viewport()->width());
    EXPECT_LE(form->window()->width(), principal.width());
    // The sheet is closed while the main window still exists.
    principal.AreaFormularios()->closeAllSubWindows();
    QApplication::processEvents();
}

TEST_F(Plastico, FichaDeSacoNaTela)
{
    // Checked before any seeding, since this test only produces pictures.
    if (TelaTeste::PastaCaptura().isEmpty())
        GTEST_SKIP() << "pictures only with VK_CAPTURA";
    Ficha(40);
    Sql("UPDATE cadficha SET quant = 1000, valorneg = 0.45, margem = 0, comissao = 0, revisao = 'A', icms = 18,"
        " ipi = 15, prazoentr = '15 dias', formapgto = '28 DDL', validade = '10 dias' WHERE nrorc = 40");
    Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par3, par4, par5, par6, par7, par10) VALUES"
        " (40, 'PT', 'EXT', 0.5, 1, 1, 0, 0.12, 1), (40, 'PT', 'COR', 0.2, 1, 1, 0, 0.05, 2),"
        " (40, 'MP', 'PEBD', 0.05, 300, 400, 0.012, 0.14, NULL)");
    auto t = Abre();
    t.Form().resize(1024, 720);
    F(t).Abas()->setCurrentIndex(0);
    t.Captura("FrmOrcPlastico", TelaTeste::Tamanho::Atual);
    F(t).Abas()->setCurrentIndex(1);
    t.Captura("FrmOrcPlastico_MP", TelaTeste::Tamanho::Atual);
    // The same sheet opened from the main window, on its operations and its materials.
    CapturaNaPrincipal("FrmOrcPlastico", "principal-FrmOrcPlastico",
                       {[](QWidget& w) { static_cast<FrmOrcPlastico&>(w).LocalizaOrc(40); },
                        [](QWidget& w) {
                            // Down to the line pages.
                            auto& ficha = static_cast<FrmOrcPlastico&>(w);
                            // The pages' position inside the scrolled content is the scroll value
                            // that brings them to the top of the view.
                            if (auto* rolagem = ficha.findChild<QScrollArea*>())
                                rolagem->verticalScrollBar()->setValue(
                                    ficha.Abas()->mapTo(rolagem->widget(), QPoint()).y());
                        },
                        [](QWidget& w) { static_cast<FrmOrcPlastico&>(w).Abas()->setCurrentIndex(1); },
                        [](QWidget& w) { static_cast<FrmOrcPlastico&>(w).Abas()->setCurrentIndex(0); }});
}

} // namespace

namespace {

// The projects window of the test: open, asking for new sheets, recording what it adds.
class ProjetosNovaFicha : public ProjetosFicha {
public:
    // Both answers are true, which leads the save to offer the new sheet to the project.
    bool JanelaAberta() override { return true; }
    bool NovaFicha() override { return true; }
    qint32 ItemRaizSelecionado() override { return 0; }
    double MargemMinimaProjeto() override { return -1; }
    // Keeps each request as "sheet/item", such as "12/0", and reports success as if it had been
    // added.
    bool Add_Orc(qint32 NrOrc, qint32 IdProOrc) override
    {
        pedidos << QStringLiteral("%1/%2").arg(NrOrc).arg(IdProOrc);
        return true;
    }
    void MostraIguais() override {}
    void AtualizaProjetoItem() override {}
    QStringList pedidos;
};

// A new sheet from the customer to the save: defaults taken from the customer, the notice about a
// repeated drawing and revision, the product updated with the price, and the sheet handed to the
// open project.
TEST_F(Plastico, ClienteRevisaoRepetidaEProdutoAtualizado)
{
    // Salesman 4 may already exist, so it is replaced to be sure of the 3.5 commission.
    Sql("DELETE FROM cadven WHERE codigo = 4; INSERT INTO cadven (codigo, descricao, tipo, inativo, comissao)"
        " VALUES (4, 'VENDEDOR', 'V', 0, 3.5)");
    // Each of these fields is looked for later: salesman, payment terms, company and notes.
    Sql("INSERT INTO cadcli (codicli, nomecli, iscliente, vendedor, formapgto, idempresa, observacao) VALUES"
        " (11, 'SACARIA', 1, 4, '30/60', 2, 'paga em dia')");
    Sql("INSERT INTO cadpro (codigo, ref, descricao, revisao, tipoproduto, cliente, avista) VALUES"
        " ('PA-1', 'SC-10', 'SACO 10 KG', 'C', 3, 11, 1)");
    Ficha(9, "SC-10");
    Sql("UPDATE cadficha SET revisao = 'C' WHERE nrorc = 9");
    Linha(9, "MP", "PEBD", 1, 1);
    ProximoNumero(12);
    semente->ParametrosTez({{"CadProAca", 1}});
    // The test keeps its own shared pointer so that it can read the requests after the save. The
    // service is registered before the editor opens.
    auto projetos = std::make_shared<ProjetosNovaFicha>();
    ctx->ctx.Servicos().Registra<ProjetosFicha>(projetos);
    auto t = Abre();
    ASSERT_TRUE(t.Mostra());
    t.Clica("CmdAdicionar");
    ASSERT_EQ(t.Texto("LblNr"), "000012");
    F(t).CtrlLookup("CtrlCli")->setCodigo("11");
    EXPECT_EQ(t.Texto("LblComissao"), "3,5") << "the salesman's commission";
    EXPECT_EQ(t.Texto("Text_7"), "30/60");
    EXPECT_EQ(F(t).CtrlLookup("CtrlEmp")->Codigo(), "2");
    EXPECT_EQ(t.Texto("Text_6"), "0") << "company 2: no IPI";
    // The same drawing and revision as sheet 9 is told.
    F(t).CtrlLookup("CtrlDesenho")->setDescricao("SC-10");
    t.Digita("Text_27", "10");
    t.Digita("Text_34", "C");
    // Leaving the revision box by Tab makes the editor compare drawing and revision with the other
    // sheets.
    t.Tecla("Text_34", Qt::Key_Tab);
    // This is a notice and not a refusal: the same sheet is saved a few lines further down.
    EXPECT_EQ(t.Mensagens(), QStringList{"Já Existe um Orçamento com este mesmo desenho e revisão. Orçamento Nr.: 9"});
    Linha(12, "MP", "PEBD", 1, 2);
    t.Digita("Text_28", "2,75");
    t.Clica("CmdAdicionar");
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_EQ(Texto("SELECT desenho || ':' || comissao || ':' || formapgto FROM cadficha WHERE nrorc = 12"),
              "SC-10:3.5:30/60");
    // The product started with a price of 1; the 2,75 typed in the unit value arrives as 2.75, and
    // the date of the last change is filled in.
    EXPECT_EQ(Texto("SELECT avista::text || ':' || (dtultalt IS NOT NULL)::text FROM cadpro WHERE codigo = 'PA-1'"),
              "2.75:true")
        << "CadProAca: the customer's product takes the value";
    EXPECT_EQ(projetos->pedidos, QStringList{"12/0"}) << "a new sheet goes into the open project";
    // F12: the customer's notes.
    t.Tecla("Text_4", Qt::Key_F12);
    EXPECT_EQ(t.Mensagens(), QStringList{"paga em dia"});
}

// With TipoMargem 1 the price is the cost divided by what the percentages leave of 100, so they
// must stay below 100 together.
TEST_F(Plastico, MargemTipo1EOErroDos100PorCento)
{
    Ficha(20);
    Linha(20, "MP", "PEBD", 1, 100);
    Sql("UPDATE cadficha SET quant = 1, icms = 18, comissao = 2, valorneg = 150 WHERE nrorc = 20");
    semente->ParametrosTez({{"TipoMargem", 1}});
    // Sheet 21 has the higher number and is the one opened, so reaching 20 proves that the search
    // moved the editor.
    Ficha(21);
    auto t = Abre();
    // Locating: a text that is no number is refused and asked again.
    t.Informa("Digite o Número do Orçamento a ser Localizado.", "x");
    t.Responde("Número de Orçamento Inválido.", R::OK);
    // Answers to the same prompt are used in the order they were given: "x" first, then 20 once
    // the refusal has been acknowledged.
    t.Informa("Digite o Número do Orçamento a ser Localizado.", "20");
    t.Clica("CmdLoc");
    ASSERT_EQ(t.Texto("LblNr"), "000020");
    // Takes the search's messages away, so that the later checks see only those of the margin.
    t.Mensagens();
    ASSERT_EQ(t.Texto("LblTot"), "100,00");
    // 100 / ((100 - (18 + 2 + 30)) / 100) = 200.
    t.Informa("Informe a margem que deseja Aplicar.", "30");
    F(t).LblMargem_DblClick();
    EXPECT_EQ(t.Texto("Text_28"), "200,00");
    EXPECT_EQ(t.Mensagens(), QStringList{"Informe a margem que deseja Aplicar."});
    // 18 + 2 + 80 reaches 100: the error report, and the value stays.
    t.Informa("Informe a margem que deseja Aplicar.", "80");
    F(t).LblMargem_DblClick();
    // The 200 of the previous margin is still there, since 100 - (18 + 2 + 80) = 0 leaves nothing
    // to divide by.
    EXPECT_EQ(t.Texto("Text_28"), "200,00");
    // The prompt and the error report.
    EXPECT_EQ(t.Mensagens().size(), 2);
}

} // namespace
