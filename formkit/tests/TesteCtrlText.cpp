/*
 * Exercises the lookup control, a code box paired with a description box, against the item table
 * of a test database. Most tests call AbrePadrao first and then change the control by typing, by
 * setting a code or through the search dialog, comparing the code, the description and the
 * signals. Abre_Localiza comes back after the dialog has closed, so the handler that works the
 * dialog must be in place before the call. Messages are collected instead of shown, and reading
 * them through tela empties the list, so each check sees those raised since the last one.
 */
#include "FixtureLookup.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/FrmLocalizar.h"
#include "formkit/lookup/FrmLocalizarSQL.h"

#include "core/base/ConfiguracaoUsuario.h"

#include <QCheckBox>
#include <functional>
#include <QTableView>

using testkit::TelaTeste;

// Adds nothing to SuiteLookup; it gives these tests a suite name of their own.
class CtrlTextTeste : public SuiteLookup {};

TEST_F(CtrlTextTeste, CodigoDigitadoMostraODescricaoEOsEventosVemNaOrdem)
{
    AbrePadrao();
    QStringList eventos;
    // Records what both boxes hold at the moment of each signal, which shows whether a handler
    // could ever see a new code beside an old description.
    QObject::connect(ctrl, &CtrlText::Change, [&] { eventos << "Change:" + Text(1) + "|" + Text(2); });
    tela->Digita("Text1", "2");
    EXPECT_EQ(ctrl->Codigo(), "2");
    EXPECT_EQ(ctrl->Descricao(), "PORCA");
    // The other columns of the found record can be read by name as well, not just the two that are
    // shown.
    EXPECT_EQ(ctrl->Campo("unidade").toString(), "PC");
    // The description filled by the control raises its Change first, then the typed code's.
    EXPECT_EQ(eventos, (QStringList{"Change:2|PORCA", "Change:2|PORCA"}));

    // Hosts rename columns in AposMontarCampos, before the search dialog shows them.
    QStringList ordem;
    // The rename is made in the handler and the dialog must already show "Nome", so the order of
    // the two signals is part of what hosts rely on.
    QObject::connect(ctrl, &CtrlText::AposMontarCampos, [&] {
        ordem << "AposMontarCampos";
        ctrl->Coluna("descricao")->DefineRotulo("Nome");
    });
    QObject::connect(ctrl, &CtrlText::AposFecharLocalizar,
                     [&](bool& e) { ordem << (e ? "Fechou:sim" : "Fechou:nao"); });
    // The guard is kept in a variable so that it is still alive when Abre_Localiza opens the
    // dialog.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmLocalizar", [&](TelaTeste& t) {
        ordem << "Aberto:" + t.Texto("DbCampo");
        t.Clica("CmdCancela");
    });
    ctrl->Abre_Localiza();
    EXPECT_EQ(ordem, (QStringList{"AposMontarCampos", "Aberto:Nome", "Fechou:nao"}));
    EXPECT_FALSE(ctrl->Escolheu());
    EXPECT_EQ(ctrl->Codigo(), "2") << "a cancelled dialog keeps the code";
    EXPECT_FALSE(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "Localizar", "FrmTeste.CtrlItem").isValid())
        << "a cancelled dialog stores nothing";
}

// Change comes once per box the control fills; CodigoMudou once per change of the chosen code,
// after both boxes hold the new record, whatever way the code came.
TEST_F(CtrlTextTeste, CodigoMudouUmaVezPorEscolha)
{
    AbrePadrao();
    QStringList vistos;
    int changes = 0;
    QObject::connect(ctrl, &CtrlText::Change, [&] { ++changes; });
    QObject::connect(ctrl, &CtrlText::CodigoMudou, [&] { vistos << ctrl->Codigo() + "|" + ctrl->Descricao(); });
    // Finds the row by its code, so the cases need not know the order of the list. The guard lives
    // inside the lambda and serves one opening of the dialog.
    const auto escolheNoDialogo = [&](int codigo) {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmLocalizar", [&](TelaTeste& t) {
            auto& grade = t.Controle<QTableView>("DBGrid");
            auto* m = static_cast<ModeloPaginado*>(grade.model());
            for (int i = 0; i < m->rowCount(); ++i)
                if (m->Valor(i, "codigo").toInt() == codigo)
                    grade.setCurrentIndex(m->index(i, 0));
            t.Clica("CmdOK");
        });
        ctrl->Abre_Localiza();
    };
    struct Caso {
        const char* gesto;
        std::function<void()> faz;
        QStringList esperado;
    };
    // The cases run in order on one control, each from the state the one before left. "The same
    // record again" needs the 5 set just before it, and code 99 raises nothing because the control
    // was already empty after Clear.
    const Caso casos[] = {
        {"set by the host", [&] { ctrl->setCodigo("2"); }, {"2|PORCA"}},
        {"another record set", [&] { ctrl->setCodigo("5"); }, {"5|CHAPA 2MM"}},
        {"the same record again", [&] { ctrl->setCodigo("5"); }, {}},
        {"a code typed", [&] { tela->Digita("Text1", "3"); }, {"3|ARRUELA"}},
        {"cleared", [&] { ctrl->Clear(); }, {"|"}},
        {"a code that does not exist", [&] { ctrl->setCodigo("99"); }, {}},
        {"picked in the search dialog", [&] { escolheNoDialogo(7); }, {"7|PARAFUSO ALLEN"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.gesto);
        // Only the recorders are reset here; the control keeps its record for the next case.
        vistos.clear();
        changes = 0;
        c.faz();
        EXPECT_EQ(vistos, c.esperado);
    }
    ctrl->setCodigo("1");
    EXPECT_GT(changes, 1) << "Change itself still comes for each box";
}

TEST_F(CtrlTextTeste, CodigoQueNaoExisteEsvaziaADescricaoACadaTeclaESairLimpaTudo)
{
    AbrePadrao();
    tela->Digita("Text1", "2");
    ASSERT_EQ(Text(2), "PORCA");
    QStringList descricoes;
    QObject::connect(ctrl, &CtrlText::Change, [&] { descricoes << Text(2); });
    tela->Digita("Text1", "99");
    EXPECT_EQ(Text(1), "99");
    EXPECT_TRUE(Text(2).isEmpty());
    // What was typed stays in the box while Codigo() is empty: hosts never get a code that has no
    // record.
    EXPECT_TRUE(ctrl->Codigo().isEmpty());
    // Checks the intermediate states too: after the first 9 the old PORCA must already be gone.
    for (const QString& d : descricoes)
        EXPECT_TRUE(d.isEmpty());
    // Losing the focus ends the entry, and a code without a record is then wiped from the box.
    outro->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(Text(1).isEmpty());
    EXPECT_TRUE(Text(2).isEmpty());

    // Letters for a number code and "%" in an exact lookup find nothing.
    ctrl->setCodigo("abc");
    EXPECT_TRUE(ctrl->Codigo().isEmpty());
    // "0.5" is no number as the number boxes read one: never code 5, the old reading.
    ctrl->setCodigo("0.5");
    EXPECT_TRUE(ctrl->Codigo().isEmpty());
    EXPECT_TRUE(Text(2).isEmpty());
    // Taken literally, "%" matches no item; read as a wildcard it would have found PARAFUSO ALLEN.
    ctrl->setDescricao("PARAFUSO%");
    EXPECT_TRUE(ctrl->Codigo().isEmpty());
    ctrl->setDescricao("porca");
    EXPECT_EQ(ctrl->Codigo(), "2") << "the description is found without regard to case";
}

TEST_F(CtrlTextTeste, AutoCompletaADescricaoESelecionaORestante)
{
    AbrePadrao();
    tela->Digita("Text2", "par");
    auto* t2 = ctrl->findChild<QLineEdit*>("Text2");
    EXPECT_EQ(t2->text(), "PARAFUSO ALLEN") << "the first match in the column's order";
    // The three typed letters stay outside the selection, so the next key replaces the proposed
    // rest and typing goes on as if nothing had been added.
    EXPECT_EQ(t2->selectionStart(), 3);
    EXPECT_EQ(t2->selectedText(), "AFUSO ALLEN");
    EXPECT_EQ(ctrl->Codigo(), "7");
    // "." and a leading "%" never complete; a hostile text is only a value.
    tela->Digita("Text2", "%par");
    // Completing this text would have found a PARAFUSO in the middle of a word; it stays as typed
    // and no record is chosen.
    EXPECT_EQ(t2->text(), "%par");
    EXPECT_TRUE(ctrl->Codigo().isEmpty());
    tela->Digita("Text2", "x' or '1'='1");
    EXPECT_TRUE(ctrl->Codigo().isEmpty());
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
    // The code box completes numbers too.
    tela->Digita("Text1", "5");
    EXPECT_EQ(Text(2), "CHAPA 2MM");
}

TEST_F(CtrlTextTeste, CimaEBaixoAndamNaOrdemDaConsulta)
{
    AbrePadrao(); // order: ARRUELA 3, CHAPA 5, PARAFUSO ALLEN 7, PARAFUSO SEXTAVADO 1, PORCA 2
    // Sends the key to the description box and returns the code the control ends up with.
    auto tecla = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        tela->Tecla("Text2", k, m);
        return ctrl->Codigo();
    };
    EXPECT_EQ(tecla(Qt::Key_Up), "3") << "without a code Up goes to the first";
    EXPECT_EQ(tecla(Qt::Key_Up), "3") << "Up on the first stays";
    EXPECT_EQ(tecla(Qt::Key_Down), "5");
    EXPECT_EQ(tecla(Qt::Key_Down), "7");
    // With Ctrl the step goes to the end of the list, from 7 past 1 straight to 2; Ctrl and Up
    // goes back to the first, 3.
    EXPECT_EQ(tecla(Qt::Key_Down, Qt::ControlModifier), "2");
    EXPECT_EQ(tecla(Qt::Key_Down), "2") << "Down on the last stays";
    EXPECT_EQ(tecla(Qt::Key_Up, Qt::ControlModifier), "3");
    EXPECT_EQ(Text(2), "ARRUELA");
}

TEST_F(CtrlTextTeste, ModoFiltroMontaCondicoesSeguras)
{
    AbrePadrao();
    // Filter mode has to come first, since advanced mode is refused without it, as the end of this
    // test shows.
    ctrl->setModoFiltro(true);
    ctrl->TabelaFiltro = "CadOS";
    ctrl->CampoFiltro = "NrServ";
    ctrl->setModoAvancado(true);
    auto* t3 = ctrl->findChild<QLineEdit*>("Text3");
    // clang-format off
    struct { const char* codigos; const char* filtro; } casos[] = {
        {"1;3;5", "((CadOS.NrServ=1) OR (CadOS.NrServ=3) OR (CadOS.NrServ=5))"},
        {"10-20", "((CadOS.NrServ>=10 AND CadOS.NrServ<=20))"},
        {"<>7", " Not ((CadOS.NrServ=7))"},
        {"1-5;8", "((CadOS.NrServ>=1 AND CadOS.NrServ<=5) OR (CadOS.NrServ=8))"},
        {"1;2); DROP TABLE tb_item;--", "((CadOS.NrServ=1))"},
    };
    // clang-format on
    for (const auto& c : casos) {
        // The text is cut at each ";" and every piece becomes a condition: "1-5;8" gives a range
        // and an equality joined by OR. A leading "<>" negates the whole list. Pieces that are not
        // numbers are dropped, so "1;2); DROP TABLE tb_item;--" keeps just the 1.
        t3->setText(c.codigos);
        EXPECT_EQ(ctrl->RetornaFiltro(), c.filtro) << c.codigos;
    }
    t3->setText("x'; DROP TABLE tb_item;--");
    // When no piece is usable the filter is empty and the user is told, unlike the case above
    // where one good piece was enough.
    EXPECT_EQ(ctrl->RetornaFiltro(), "");
    EXPECT_EQ(tela->Mensagens(), QStringList{"Filtro inválido."});
    QString filtro;
    t3->setText("7");
    // An empty filter simply receives the condition; one that already has text gets it after " AND
    // ", with no check for a repeated condition.
    ctrl->AddFiltro(filtro);
    EXPECT_EQ(filtro, "((CadOS.NrServ=7))");
    ctrl->AddFiltro(filtro);
    EXPECT_EQ(filtro, "((CadOS.NrServ=7)) AND ((CadOS.NrServ=7))");
    EXPECT_TRUE(ctrl->TemRegistro());
    ctrl->CampoFiltro.clear();
    // Without a column name there is nothing to compare with, so the result is empty although the
    // box still holds 7.
    EXPECT_EQ(ctrl->RetornaFiltro(), "");

    // A text code column: each item one quoted literal, the quote doubled.
    CtrlText texto(ctx->ctx, form.get(), "CtrlUnidade");
    texto.Abre("Select unidade, descricao from tb_item", db.get(), "unidade", "descricao");
    texto.setModoFiltro(true);
    texto.setModoAvancado(true);
    texto.TabelaFiltro = "tb_item";
    texto.CampoFiltro = "unidade";
    // The "<>" again applies to both items. K'G becomes 'K''G', and the count below runs the
    // condition in the database to show that it is valid SQL there.
    texto.setCodigo("<>PC;K'G");
    EXPECT_EQ(texto.RetornaFiltro(), " Not ((tb_item.unidade like 'PC') OR (tb_item.unidade like 'K''G'))");
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM tb_item WHERE " + texto.RetornaFiltro()).Valor().toInt(), 2);

    // Advanced mode only in filter mode.
    CtrlText normal(ctx->ctx, form.get(), "CtrlNormal");
    normal.setModoAvancado(true);
    // The refusal leaves the mode off and gives one message.
    EXPECT_FALSE(normal.ModoAvancado());
    EXPECT_EQ(tela->Mensagens(), QStringList{"Somente é possivel usar modo avançado em modo filtro."});
}

TEST_F(CtrlTextTeste, EscolhaDeVariosNoModoAvancadoSeJuntaAoQueJaEstaNaCaixa)
{
    AbrePadrao();
    ctrl->setModoFiltro(true);
    ctrl->setModoAvancado(true);
    ctrl->setCodigo("1-2");
    {
        // The block ends this guard's life before the second one is set up for the next opening.
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmLocalizar", [&](TelaTeste& t) {
            auto& grade = t.Controle<QTableView>("DBGrid");
            auto* m = static_cast<ModeloPaginado*>(grade.model());
            // Whatever row the dialog opened with is deselected, so that exactly 3 and 7 are
            // chosen.
            grade.selectionModel()->clearSelection();
            for (int i = 0; i < m->rowCount(); ++i)
                if (m->Valor(i, "codigo").toInt() == 3 || m->Valor(i, "codigo").toInt() == 7)
                    grade.selectionModel()->select(m->index(i, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            t.Clica("CmdOK");
        });
        ctrl->Abre_Localiza();
    }
    EXPECT_TRUE(ctrl->Escolheu());
    // ARRUELA (3) comes before PARAFUSO ALLEN (7) in the list.
    EXPECT_EQ(ctrl->Codigo(), "1-2;3;7;");
    auto vigia2 = TelaTeste::QuandoAbrir(*ctx, "FrmLocalizar", [&](TelaTeste& t) {
        auto& grade = t.Controle<QTableView>("DBGrid");
        // Row 0 is ARRUELA, code 3, which is in the text already; it is added once more, since the
        // choice is not compared with what is there.
        grade.selectionModel()->select(grade.model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        t.Clica("CmdOK");
    });
    ctrl->Abre_Localiza();
    EXPECT_EQ(ctrl->Codigo(), "1-2;3;7;3;") << "no second \";\"";
    // Confirming the dialog stores its settings under the names of the form and the control,
    // whereas a cancelled one stores nothing.
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "Localizar", "FrmTeste.CtrlItem").toString(), "6");
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "LocalizarCampoPadrao", "FrmTeste.CtrlItem").toString(),
              "descricao");
}

TEST_F(CtrlTextTeste, ACustomizacaoGuardadaSubstituiOSqlEOsRotulos)
{
    // The entry is found by the names in capitals. Labels and widths hold one "column=value" per
    // line; the blank line, the one without "=" and the one for an unknown column are passed over.
    // The width "abc" is no number, so codigo keeps its 800.
    Sql("INSERT INTO CtrlText (Aplicativo, Tela, CtrlText, ConsultaSQL, ColunasRotulo, ColunasLargura) VALUES "
        "(1, 'FRMTESTE', 'CTRLITEM', 'Select codigo, descricao from tb_item where ativo = 0', "
        "E'codigo=Cód.\\r\\ndescricao=Nome do item\\r\\n\\r\\nsem igual\\r\\nnada=x', "
        "E'descricao=4000\\r\\ncodigo=abc')");
    // Opening the control is what reads the stored entry, so the row has to be inserted before
    // this call.
    AbrePadrao();
    EXPECT_TRUE(ctrl->Customizado());
    EXPECT_EQ(ctrl->Coluna("descricao")->Rotulo(), "Nome do item");
    EXPECT_EQ(ctrl->Coluna("codigo")->Rotulo(), "Cód.");
    EXPECT_EQ(ctrl->Coluna("descricao")->Largura, 4000);
    EXPECT_EQ(ctrl->Coluna("codigo")->Largura, 800);
    ctrl->setCodigo("2");
    EXPECT_TRUE(ctrl->Codigo().isEmpty()) << "the stored SQL lists the inactive items only";
    ctrl->setCodigo("8");
    EXPECT_EQ(ctrl->Descricao(), "TINTA");

    // A stored SQL that does not map falls back to the host's, after one message.
    Sql("UPDATE CtrlText SET ConsultaSQL = 'Select unidade from tb_item'");
    AbrePadrao();
    // The columns codigo and descricao are missing from the stored statement, so the control goes
    // back to the host's SQL and remains usable.
    EXPECT_FALSE(ctrl->Customizado());
    const auto caixas = tela->Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].titulo, "Erro de mapeamento");
    EXPECT_TRUE(caixas[0].texto.startsWith("Componente CtrlItem com mapeamento errado."));
    ctrl->setCodigo("2");
    EXPECT_EQ(ctrl->Descricao(), "PORCA");

    // On a template panel the stored entry is not read.
    Sql("UPDATE CtrlText SET ConsultaSQL = 'Select codigo, descricao from tb_item where ativo = 0'");
    // The stored SQL has just been made valid again, so the flag alone explains why the entry is
    // not used. It must be set before the control is opened.
    ctrl->EmGabarito = true;
    AbrePadrao();
    EXPECT_FALSE(ctrl->Customizado());
}

TEST_F(CtrlTextTeste, ExpressoesEColunasComoALookupAsEncontra)
{
    ctrl->Abre("Select codicli as Codigo, nomecli as Nome From CadCli order by nome", db.get(), "Codigo", "Nome");
    // The expression is what the column stands for behind its alias, in capitals. In the second
    // statement it keeps the table, CADCLI.CODICLI, while the column name drops it.
    EXPECT_EQ(ctrl->ExpressaoCodigo(), "CODICLI");
    EXPECT_EQ(ctrl->ColunaCodigo(), "CODICLI");
    ctrl->Abre("Select CadCli.codicli, CadCli.nomecli From CadCli", db.get(), "codicli", "nomecli");
    EXPECT_EQ(ctrl->ExpressaoCodigo(), "CADCLI.CODICLI");
    EXPECT_EQ(ctrl->ColunaCodigo(), "CODICLI");
    // Two columns: a number code of 800 leaves the description 6500 wide.
    AbrePadrao();
    CtrlText dois(ctx->ctx, form.get(), "CtrlDois");
    dois.Abre("Select codigo, descricao from tb_item", db.get(), "codigo", "descricao");
    EXPECT_EQ(dois.Colunas().at(1).Largura, 6500);
    EXPECT_EQ(dois.Colunas().at(0).Tipo, 0);
    EXPECT_EQ(dois.Colunas().at(1).Tipo, 1);
}

TEST_F(CtrlTextTeste, DescricaoHierarquicaJuntaOsNiveis)
{
    Sql("DROP TABLE IF EXISTS tb_grupo");
    Sql("CREATE TABLE tb_grupo (id_gru integer, pai integer, hierarquia citext, mostradescricao smallint, descricao "
        "citext)");
    // Each row names its parent in pai: INOX (3) is under ACO (2), which is under METAIS (1). ACO
    // has NULL in mostradescricao, so the full description contains it and the short one leaves it
    // out.
    Sql("INSERT INTO tb_grupo VALUES (1, 0, '01', 1, 'METAIS'), (2, 1, '01.02', NULL, 'ACO'), (3, 2, '01.02.03', 1, "
        "'INOX')");
    ctrl->Abre("Select id_gru,pai,hierarquia,mostradescricao,descricao From tb_grupo Order by pai,descricao ", db.get(),
               "id_gru", "descricao", "descricao", "hierarquia", "pai", "id_gru", "descricao",
               "Select id_gru,pai,hierarquia,mostradescricao,descricao From tb_grupo", "mostradescricao");
    ctrl->setCodigo("3");
    EXPECT_EQ(ctrl->Descricao(), "METAIS ACO INOX");
    EXPECT_EQ(ctrl->DescricaoAbrev(), "METAIS INOX");
    // A joined description matches no single row, so it cannot be typed to search for a record.
    EXPECT_FALSE(ctrl->findChild<QLineEdit*>("Text2")->isEnabled());
}

TEST_F(CtrlTextTeste, EditorDaCustomizacaoTestaAntesDeGravar)
{
    FrmLocalizarSQL f(ctx->ctx);
    // The control's name has a quote, which is gone from the stored key CTRLITEM below. The table
    // tb_itemx does not exist, so the first save has to fail at the test of the statement.
    f.Abre("FrmTeste", "Ctrl'Item", "Select codigo, descricao from tb_itemx", "codigo=Cód.", "codigo=900", "codigo",
           "descricao", "descricao");
    EXPECT_EQ(f.Texto(0), "1");
    f.Salva();
    const auto caixas = tela->Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].texto.startsWith("Erro na consulta: ")) << caixas[0].texto.toStdString();
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM CtrlText").Valor().toInt(), 0) << "a failed test writes nothing";
    // The statement contains quotes of its own, and the row read back must hold them unchanged.
    f.DefineTexto(3, "Select codigo, descricao from tb_item where descricao <> 'x'");
    f.Salva();
    EXPECT_EQ(tela->Mensagens(), QStringList{"Consulta Ok"});
    auto rs = db->ConsultaRecordset("SELECT Tela, CtrlText, ConsultaSQL FROM CtrlText").Valor();
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(0).toString(), "FRMTESTE");
    EXPECT_EQ(rs->Value(1).toString(), "CTRLITEM");
    EXPECT_EQ(rs->Value(2).toString(), "Select codigo, descricao from tb_item where descricao <> 'x'");
    // A statement that writes is only checked, never run.
    f.DefineTexto(3, "delete from tb_item returning codigo, descricao");
    f.Salva();
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM tb_item").Valor().toInt(), 6);
    tela->Mensagens();
    f.Exclui();
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM CtrlText").Valor().toInt(), 0);
}

// Punctuation typed into either box stays as typed: Qt names "&" and "(" by their character
// codes, the same numbers as Up and Down, and they must not step through the records.
TEST_F(CtrlTextTeste, PontuacaoDigitadaFicaComoDigitada)
{
    AbrePadrao();
    tela->Digita("Text1", "2");
    ASSERT_EQ(ctrl->Descricao(), "PORCA");
    QList<int> teclas;
    // KeyDown passes the key by reference; this handler just records it and changes nothing.
    QObject::connect(ctrl, &CtrlText::KeyDown, [&](int& k, int&) { teclas << k; });
    // The text holds the four characters whose codes are 37 to 40, the numbers hosts know as Left,
    // Up, Right and Down.
    tela->Digita("Text2", "A&B(C)%D'E");
    EXPECT_EQ(Text(2), "A&B(C)%D'E");
    EXPECT_FALSE(teclas.contains(38) || teclas.contains(40)) << "no key reported as Up or Down";
    // The record set before, code 2, is gone because no description matches the new text; stepping
    // would have put another code here.
    EXPECT_EQ(Text(1), "") << "no record was stepped to";
}
