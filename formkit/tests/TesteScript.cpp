/*
 * Runs stored scripts through the script host against a database and checks what they leave
 * behind. A test puts script text in cadscript, exposes objects under names, runs a hook by its
 * id, then reads the same objects, the result and the message boxes gathered in ctx->dialogos.
 * HospedeiroScript runs its cases in both languages; the later suites use VBScript and cover the
 * source cache, the hook catalogue, ClsFuncoes and the hook runners. By default a host forgets its
 * objects after a run, so they are added again before the next one. Source texts are cached by id,
 * which decides when a test may write to the table directly.
 */
#include "core/base/vbscript/ErroVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/DBFuncCol.h"
#include "core/telas/ServicoScriptTela.h"
#include "formkit/ModuloImpressao.h"
#include "formkit/ObjetoImpressora.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/script/CatalogoScripts.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/ClsFuncoes.h"
#include "formkit/script/GanchoResposta.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ImpressoraScriptsCanvas.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/ServicosFuncoes.h"
#include "formkit/script/clsScript.h"
#include "formkit/tests/LeituraPdf.h"
#include "testkit/SuiteBanco.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// One text per language of the same script.
struct Fonte {
    // Guarda decodes both texts as UTF-8. They must have the same effect, since a test body has a
    // single set of checks for the two languages.
    const char* vb;
    const char* js;
};

// The parameter is the language number given to setLinguagem: 0 runs the VBScript text and 1 the
// JScript text.
class HospedeiroScript : public testkit::SuiteBancoAtualizado, public ::testing::WithParamInterface<int> {
protected:
    // The base set-up comes first, as the delete uses the fixture. Emptying cadscript means that a
    // hook has a script here when the test itself stored one.
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("delete from cadscript");
    }
    // Stores the script of the language under test for the hook, as another program would.
    void Guarda(qint32 id, const Fonte& f)
    {
        // Deleting first lets a test store an id again without a second row. The write goes past
        // the host's cache, though, so a text that differs from one already run is given a new id
        // in these tests (80, 81, 82 and so on).
        Sql(QStringLiteral("delete from cadscript where id_script = %1").arg(id));
        // Bound parameters carry the quotes and line breaks of the script unchanged; in the SQL
        // text itself they would have to be escaped.
        auto r = db->ExecutaInstrucao(QStringLiteral("insert into cadscript (id_script, fonte) values (?, ?)"),
                                      {id, QString::fromUtf8(GetParam() == 0 ? f.vb : f.js)});
        // A failed assertion leaves this helper and not the test: the case is marked as failed,
        // but its body carries on.
        ASSERT_TRUE(r.Ok());
    }
    // Gives a host set to the language under test. It holds a pointer to the fixture's context, so
    // it must not outlive the test.
    std::unique_ptr<clsScript> Host()
    {
        auto h = std::make_unique<clsScript>(&ctx->ctx);
        h->setLinguagem(GetParam());
        return h;
    }
};

TEST_P(HospedeiroScript, RespondeCancelaERetorna)
{
    // Names written in another case than exposed: both engines find them.
    Guarda(700,
           {"resposta.TEXT = \"ok\" & Col(2)\nCANCELA.visivel = True\nretorno.valor = Col(1) * 2",
            "resposta.TEXT = 'ok' + col(2);\nCANCELA.visivel = true;\nretorno.valor = Col(1) * 2;"});
    // The host gets the plain addresses of these fields, so what the script writes is read here
    // directly afterwards. They are declared before the host and therefore destroyed after it.
    ClsCampo resposta, cancela;
    // Starts as false so that a true at the end can come from the script.
    cancela.Visivel = false;
    auto retorno = std::make_shared<DBFuncCol>();
    auto host = Host();
    host->Add(&resposta, QStringLiteral("Resposta"));
    host->Add(&cancela, QStringLiteral("Cancela"));
    // The wrapper shares ownership of retorno, so the value can still be read here after the host
    // has dropped its objects.
    host->Add(std::make_shared<ObjetoDBFuncColVB>(retorno), QStringLiteral("Retorno"));
    // Scripts count the items from 1: Col(1) is 21, which makes Retorno 42, and Col(2) is "!",
    // which makes the text "ok!".
    host->Add(std::make_shared<ColecaoVB>(QVariantList{21, QStringLiteral("!")}), QStringLiteral("Col"));
    EXPECT_TRUE(host->ExecutaScript(700));
    EXPECT_EQ(resposta.Text, QStringLiteral("ok!"));
    EXPECT_TRUE(cancela.Visivel);
    EXPECT_EQ(retorno->Valor().toDouble(), 42);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

// AddTela exposes the window by its objectName and its controls in two ways: bare, as Text1, and
// through the window, as FrmTeste.chkAtivo. The script mixes both forms and changes the case of
// the names.
TEST_P(HospedeiroScript, ControlesDaTelaLidosEAlterados)
{
    Guarda(50,
           {"Text1.Text = Text1.Text & \"d\"\nFrmTeste.chkAtivo.Checked = Not chkativo.checked\n"
            "Resposta.Text = frmteste.objectName",
            "text1.text = Text1.Text + 'd';\nFrmTeste.chkAtivo.Checked = !chkativo.checked;\n"
            "Resposta.Text = frmteste.objectName;"});
    QWidget tela;
    tela.setObjectName(QStringLiteral("FrmTeste"));
    // The script finds controls by objectName, so the names are set before AddTela. The window is
    // the parent and deletes both controls.
    auto* text1 = new QLineEdit(QStringLiteral("abc"), &tela);
    text1->setObjectName(QStringLiteral("Text1"));
    auto* chk = new QCheckBox(&tela);
    chk->setObjectName(QStringLiteral("chkAtivo"));
    ClsCampo resposta;
    auto host = Host();
    host->AddTela(tela);
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host->ExecutaScript(50));
    EXPECT_EQ(text1->text(), QStringLiteral("abcd"));
    // The box starts unchecked, so the script's negation of its own state must leave it checked.
    EXPECT_TRUE(chk->isChecked());
    EXPECT_EQ(resposta.Text, QStringLiteral("FrmTeste"));
}

// A run past TimeOut is stopped, returns false and reports error 18 like any other script error.
TEST_P(HospedeiroScript, LacoSemFimInterrompidoNoLimite)
{
    Guarda(77, {"Dim i\nDo\n  i = i + 1\nLoop", "var i = 0;\nwhile (true) {\n  i++;\n}"});
    auto host = Host();
    // A small limit keeps the test quick, as the loop has no other way to end.
    host->TimeOut = 300;
    EXPECT_FALSE(host->ExecutaScript(77));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    // Taking the box out empties the list, so the size check after the next run counts that run's
    // box alone.
    const auto caixa = ctx->dialogos.caixas.takeFirst();
    EXPECT_EQ(caixa.icone, Dialogos::Icone::Critico);
    EXPECT_THAT(caixa.texto.toStdString(),
                StartsWith(QStringLiteral("Erro: 18 - %1\nLinha: ").arg(ErroVB::Descricao(18)).toStdString()));
    EXPECT_THAT(caixa.texto.toStdString(), HasSubstr("\nScript ID: 77"));

    // A limit so short that it may pass before the engine starts still stops the run.
    host->TimeOut = 1;
    // The same id can run again without adding anything, since this script uses no exposed object.
    EXPECT_FALSE(host->ExecutaScript(77));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_THAT(ctx->dialogos.caixas.takeFirst().texto.toStdString(), StartsWith("Erro: 18 - "));
}

TEST_P(HospedeiroScript, ErroComLinhaEGancho)
{
    // Both texts break on their third line, an unfinished bracket in one and a stray semicolon in
    // the other, so the same line number is expected for the two engines.
    Guarda(200, {"Dim a\na = 1\na = (1 +\n", "var a;\na = 1;\na = (1 + ;\n"});
    auto host = Host();
    EXPECT_FALSE(host->ExecutaScript(200));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    const QString texto = ctx->dialogos.caixas.takeFirst().texto;
    // A syntax error's number (VBScript's 1002 to 1099).
    EXPECT_THAT(texto.toStdString(), ::testing::ContainsRegex("^Erro: 10[0-9][0-9] - "));
    EXPECT_THAT(texto.toStdString(), HasSubstr("\nLinha: 3\nScript ID: 200"));

    // A run-time error: the line of the statement that failed.
    Guarda(201, {"Dim a\na = 1\nb = Resposta.Nada", "var a;\na = 1;\nb = Resposta.Nada();"});
    ClsCampo resposta;
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_FALSE(host->ExecutaScript(201));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_THAT(ctx->dialogos.caixas.takeFirst().texto.toStdString(), HasSubstr("\nLinha: 3\nScript ID: 201"));
}

TEST_P(HospedeiroScript, DadosADOLeLinhasSemMostrarASenha)
{
    // The table may remain from an earlier run, hence the conditional create and the delete. The
    // rows go in out of order, so the expected sequence must come from the query's order by.
    Sql("create table if not exists tstscript (codigo integer, nome citext)");
    Sql("delete from tstscript");
    Sql("insert into tstscript values (2, 'Beta'), (1, 'Alfa'), (3, 'Gama')");
    // The loop appends to a text that starts empty, giving "Alfa;", then "Alfa;Beta;", then
    // "Alfa;Beta;Gama;". VBScript reads the column with the short form rs("nome"), while the
    // JScript text spells out Fields('nome').Value.
    Guarda(80,
           {"Set rs = DadosADO.CarregaRecordset(\"select nome from tstscript order by codigo\")\n"
            "Do While Not rs.EOF\n  Resposta.Text = Resposta.Text & rs(\"nome\") & \";\"\n  rs.MoveNext\nLoop\n"
            "Resposta.Campo = dadosado.RecordCount(\"tstscript\")",
            "var rs = DadosADO.CarregaRecordset('select nome from tstscript order by codigo');\n"
            "while (!rs.EOF) {\n  Resposta.Text = Resposta.Text + rs.Fields('nome').Value + ';';\n  rs.MoveNext();\n}\n"
            "Resposta.Campo = dadosado.RecordCount('tstscript');"});
    ClsCampo resposta;
    auto host = Host();
    // The host borrows the connection; the fixture keeps ownership and goes on using it after the
    // run.
    host->Add(db.get(), QStringLiteral("DadosADO"));
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host->ExecutaScript(80));
    EXPECT_EQ(resposta.Text, QStringLiteral("Alfa;Beta;Gama;"));
    // RecordCount answers a number, which reaches the text field as "3".
    EXPECT_EQ(resposta.Campo, QStringLiteral("3"));

    // The connection's password is no member of the object.
    Guarda(81, {"Resposta.Text = DadosADO.Senha", "Resposta.Text = DadosADO.Senha();"});
    // The previous run dropped its objects. Without adding them again the script would fail for
    // lack of the names, and the check on the member would prove nothing.
    host->Add(db.get(), QStringLiteral("DadosADO"));
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_FALSE(host->ExecutaScript(81));
    // Still the text of script 80: the failing statement assigned nothing.
    EXPECT_EQ(resposta.Text, QStringLiteral("Alfa;Beta;Gama;"));
    ctx->dialogos.caixas.clear();

    // Nor can a script destroy it (nor any host object) through what every QObject has.
    Guarda(82, {"DadosADO.deleteLater", "DadosADO.deleteLater();"});
    host->Add(db.get(), QStringLiteral("DadosADO"));
    EXPECT_FALSE(host->ExecutaScript(82));
    // deleteLater merely posts an event. Delivering the deferred deletes now means that, had the
    // call got through, the connection would be gone before the next line uses it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(db->RecordCount(QStringLiteral("tstscript")), 3);
    ctx->dialogos.caixas.clear();
}

// Covers the default, in which exposed names last for one run, and the setting that keeps them.
TEST_P(HospedeiroScript, ObjetosEsquecidosAposExecutar)
{
    Guarda(90, {"Resposta.Text = \"x\"", "Resposta.Text = 'x';"});
    ClsCampo resposta;
    auto host = Host();
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host->ExecutaScript(90));
    resposta.Text.clear();
    // Resposta is no longer known to the host, so the same script that has just worked now fails
    // and the field stays empty.
    EXPECT_FALSE(host->ExecutaScript(90));
    EXPECT_TRUE(resposta.Text.isEmpty());
    ctx->dialogos.caixas.clear();

    // Without the reset the objects stay exposed for the next hook.
    host->ResetaScriptAposExecutar = false;
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host->ExecutaScript(90));
    resposta.Text.clear();
    // No Add before this second run: the name is still there from the previous one.
    EXPECT_TRUE(host->ExecutaScript(90));
    EXPECT_EQ(resposta.Text, QStringLiteral("x"));
}

TEST_P(HospedeiroScript, FuncoesPeloScript)
{
    // The blank before the 5 is ignored and the keys keep their order, giving "3-5-8". A missing
    // form reaches VBScript as Nothing and JScript as null; the strict comparison would not accept
    // undefined.
    Guarda(91,
           {"Set d = Funcoes.CriaLista(\"3, 5,8\")\nResposta.Text = Join(d.Keys, \"-\")\n"
            "Resposta.Campo = Funcoes.NomeUsuario & \"/\" & Funcoes.NrCasas\n"
            "If Funcoes.CarregaForm(\"frmlista2\") Is Nothing Then Resposta.Name = \"nada\"",
            "var d = Funcoes.CriaLista('3, 5,8');\nResposta.Text = d.Keys().join('-');\n"
            "Resposta.Campo = funcoes.nomeusuario() + '/' + Funcoes.NrCasas();\n"
            "if (Funcoes.CarregaForm('frmlista2') === null) Resposta.Name = 'nada';"});
    ctx->ctx.NomeUsuario = QStringLiteral("Ana");
    ctx->ctx.CasasDecimaisOrc = 4;
    ClsCampo resposta;
    auto host = Host();
    host->Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host->ExecutaScript(91));
    EXPECT_EQ(resposta.Text, QStringLiteral("3-5-8"));
    EXPECT_EQ(resposta.Campo, QStringLiteral("Ana/4"));
    EXPECT_EQ(resposta.Name, QStringLiteral("nada"));

    // A member whose module is not installed yet says so; once it registers, it answers.
    Guarda(92,
           {"Resposta.Text = Funcoes.CalculaFormula(3, \"1\", \"2\", \"\", \"\", \"\", \"\", \"\")",
            "Resposta.Text = Funcoes.CalculaFormula(3, '1', '2', '', '', '', '', '');"});
    host->Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_FALSE(host->ExecutaScript(92));
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_THAT(ctx->dialogos.caixas.takeFirst().texto.toStdString(),
                HasSubstr("O cálculo de fórmulas não está disponível nesta instalação."));
    struct Formulas : FormulasScripts {
        QString CalculaFormula(qint32 codigo, const QStringList& v) override
        {
            return QStringLiteral("%1:%2").arg(codigo).arg(v.join(QLatin1Char('|')));
        }
    };
    ctx->ctx.Servicos().Registra<FormulasScripts>(std::make_shared<Formulas>());
    host->Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host->ExecutaScript(92));
    // The code 3, then the seven values joined by bars: "1", "2" and five empty ones. Empty
    // arguments are passed on and keep their places.
    EXPECT_EQ(resposta.Text, QStringLiteral("3:1|2|||||"));

    // A list made by CriaLista reaches the project module as its numbers.
    Guarda(93,
           {"Funcoes.AtualizaFicha Funcoes.CriaLista(\"7,9\"), True",
            "Funcoes.AtualizaFicha(Funcoes.CriaLista('7,9'), true);"});
    // Records the list it is given. A call to the other method fails the test, so AtualizaFicha
    // must have chosen the right one.
    struct Projetos : ProjetosScripts {
        void AtualizaFichasLista(const QVector<qint32>& lista, bool ficha) override
        {
            recebida = lista;
            EXPECT_TRUE(ficha);
        }
        void AtualizaFatorLista(const QVector<qint32>&, bool) override { ADD_FAILURE(); }
        QVector<qint32> recebida;
    };
    // The test keeps its own share of the module, so the reference to recebida stays valid after
    // the run.
    auto projetos = std::make_shared<Projetos>();
    ctx->ctx.Servicos().Registra<ProjetosScripts>(projetos);
    const QVector<qint32>& recebida = projetos->recebida;
    host->Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    EXPECT_TRUE(host->ExecutaScript(93));
    EXPECT_EQ(recebida, (QVector<qint32>{7, 9}));
}

// What a script prints through the program's printer lands at the twips it gave; the line drawing
// in its colour; KillDoc throws the document away.
TEST_P(HospedeiroScript, ImprimeNaImpressoraDoPrograma)
{
    // Points the user's settings at the test's folder, so that printer settings are neither read
    // from nor written to the real profile.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ctx->pasta.path() + "/config");
    const QString pdf = ctx->pasta.path() + "/script.pdf";
    RegistraFormkit(ctx->ctx);
    ImpressoraScriptsCanvas* impressora = &ImpressoraDosScripts(ctx->ctx);
    // Documents go to a PDF file instead of a device. The path is captured by value, so the
    // factory does not depend on this function's local variable.
    impressora->DefineFabrica([pdf] { return ObjetoImpressora::ParaPdf(pdf); });

    // Only CurrentX is set before "Segunda": its height must come from the advance made by the
    // first Print. Page is read before EndDoc, while the document is still open, and EndDoc's
    // answer is stored in Visivel.
    Guarda(94,
           {"Set p = Funcoes.GetPrinter\n"
            "p.FontName = \"Arial\"\np.fontsize = 12\np.FontBold = True\np.ScaleLeft = -100\n"
            "p.CurrentX = 1440\np.CurrentY = 2880\np.Print \"Primeira\"\n"
            "p.CurrentX = 2000\np.Print \"Segunda\"\n"
            "Funcoes.PrinterPrint \"Terceira\"\n"
            "p.Line 1440, 7200, 4320, 7200, 255\n"
            "If p.FontBold Then Resposta.Name = \"negrito\"\n"
            "Resposta.Text = p.Page\n"
            "Resposta.Visivel = p.EndDoc",
            "var p = Funcoes.GetPrinter();\n"
            "p.FontName = 'Arial'; p.fontsize = 12; p.FontBold = true; p.ScaleLeft = -100;\n"
            "p.CurrentX = 1440; p.CurrentY = 2880; p.Print('Primeira');\n"
            "p.CurrentX = 2000; p.Print('Segunda');\n"
            "Funcoes.PrinterPrint('Terceira');\n"
            "p.Line(1440, 7200, 4320, 7200, 255);\n"
            "if (p.FontBold) Resposta.Name = 'negrito';\n"
            "Resposta.Text = p.Page;\n"
            "Resposta.Visivel = p.EndDoc();"});
    ClsCampo resposta;
    resposta.Visivel = false;
    auto host = Host();
    host->Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host->ExecutaScript(94)) << qPrintable(ctx->dialogos.Textos().join('\n'));
    EXPECT_EQ(resposta.Name, QStringLiteral("negrito"));
    EXPECT_EQ(resposta.Text, QStringLiteral("1"));
    EXPECT_TRUE(resposta.Visivel) << "EndDoc answers that the document was written";

    const auto ws = LePalavrasPdf(pdf);
    struct Caso {
        QString texto;
        double x, y; // points
    };
    // The line advance in points for the 12 point font: 12 * 1.15 = 13.8.
    const double linha = 12 * 1.15;
    // clang-format off
    const QVector<Caso> casos = {
        {"Primeira", (1440 + 100) / 20.0, 2880 / 20.0},
        {"Segunda",  (2000 + 100) / 20.0, 2880 / 20.0 + linha},
        {"Terceira", 0,                   2880 / 20.0 + 2 * linha}, // a printed line ends at the scale's left
    };
    // clang-format on
    for (const Caso& c : casos) {
        const auto w = std::find_if(ws.begin(), ws.end(), [&](const PalavraPdf& p) { return p.texto == c.texto; });
        // Stops the test when the word is missing, since the next lines read through the iterator.
        ASSERT_NE(w, ws.end()) << c.texto.toStdString();
        EXPECT_NEAR(w->xMin, c.x, 1.0) << c.texto.toStdString();
        EXPECT_NEAR(w->yMin, c.y, 1.0) << c.texto.toStdString();
    }
    QProcess p;
    // With -singlefile the image is named pagina.png, without a page number. The arguments go as a
    // list, so a path with blanks needs no quoting.
    p.start("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, ctx->pasta.path() + "/pagina"});
    // Also false when the program could not be started, so a machine without pdftoppm fails here.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QImage img(ctx->pasta.path() + "/pagina.png");
    ASSERT_FALSE(img.isNull());
    // At 72 dpi a pixel is a point; colour 255 is the old long of red.
    const QRgb meio = img.pixel(150, 360);
    // Loose limits leave room for the smoothing of a thin line's edges when the page is drawn.
    EXPECT_GT(qRed(meio), 200) << "the line";
    EXPECT_LT(qGreen(meio), 100);
    EXPECT_EQ(img.pixel(150, 370), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(230, 360), qRgb(255, 255, 255)) << "past the line's end";

    Guarda(95,
           {"Set p = Funcoes.GetPrinter\np.Print \"rascunho\"\np.KillDoc",
            "var p = Funcoes.GetPrinter(); p.Print('rascunho'); p.KillDoc();"});
    // The first document was written to this same path, so the check below asks that no file at
    // all is left there after KillDoc.
    host->Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    EXPECT_TRUE(host->ExecutaScript(95));
    EXPECT_FALSE(QFile::exists(pdf));
}

// The printer choice remembers the program's printer and switches back when a new one replaces it.
TEST_P(HospedeiroScript, EscolhaDeImpressoraVoltaAImpressoraDoPrograma)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ctx->pasta.path() + "/config");
    // A fixed list makes the test independent of the printers installed on the machine.
    ModuloImpressao::DefineListaImpressoras([] { return QStringList{"Laser", "Etiquetas"}; });
    ModuloImpressao::DefineImpressoraPrograma(ctx->ctx, "Laser");
    RegistraFormkit(ctx->ctx);
    // The choice is created while Laser is the program's printer, and setPrinter then moves to
    // Etiquetas. Name would become "nada" if the choice had not been kept.
    Guarda(96,
           {"Funcoes.CriaEscolhaImpressora\nFuncoes.setPrinter \"Etiquetas\"\n"
            "If Funcoes.EscolhaImpressora Is Nothing Then Resposta.Name = \"nada\"",
            "Funcoes.CriaEscolhaImpressora(); Funcoes.setPrinter('Etiquetas');\n"
            "if (Funcoes.EscolhaImpressora() === null) Resposta.Name = 'nada';"});
    ClsCampo resposta;
    auto host = Host();
    host->Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    host->Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host->ExecutaScript(96)) << qPrintable(ctx->dialogos.Textos().join('\n'));
    EXPECT_TRUE(resposta.Name.isEmpty());
    // The run has ended and the printer is still Etiquetas: the end of a script does not undo the
    // switch.
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), QStringLiteral("Etiquetas"));

    // The kept choice goes when a script makes a new one: the program's printer is Laser again,
    // and that is what the new one remembers.
    Guarda(97, {"Funcoes.CriaEscolhaImpressora", "Funcoes.CriaEscolhaImpressora();"});
    host->Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    EXPECT_TRUE(host->ExecutaScript(97));
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), QStringLiteral("Laser"));
    // Here the switch comes before the new choice. The choice kept from script 97 remembers Laser,
    // so replacing it undoes the move to Etiquetas made one statement earlier.
    Guarda(98,
           {"Funcoes.setPrinter \"Etiquetas\"\nFuncoes.CriaEscolhaImpressora",
            "Funcoes.setPrinter('Etiquetas'); Funcoes.CriaEscolhaImpressora();"});
    host->Add(ClsFuncoes::Instancia(ctx->ctx), QStringLiteral("Funcoes"));
    EXPECT_TRUE(host->ExecutaScript(98));
    EXPECT_EQ(ModuloImpressao::ImpressoraPrograma(ctx->ctx), QStringLiteral("Laser"));
    // The list is set without a context, so it is cleared here to keep it from reaching later
    // tests.
    ModuloImpressao::DefineListaImpressoras({});
}

// Runs each case once per language and ends its name in VBScript or JScript, so a failure shows
// which engine it came from.
INSTANTIATE_TEST_SUITE_P(Linguagens, HospedeiroScript, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 0 ? "VBScript" : "JScript");
                         });

// Drives the source cache with the test clock, which makes the age limit exact. These hosts keep
// their default language, and the texts are VBScript.
class CacheScript : public testkit::SuiteBancoAtualizado {};

TEST_F(CacheScript, FonteDeUmMinutoESalvaVistaNaHora)
{
    Sql("delete from cadscript");
    clsScript host(&ctx->ctx);
    // No row: nothing runs, nothing shows, and the empty source is kept too.
    EXPECT_TRUE(host.ExecutaScript(550));
    Sql("insert into cadscript (id_script, fonte) values (550, 'Resposta.Text = \"A\"')");
    ClsCampo resposta;
    host.Add(&resposta, QStringLiteral("Resposta"));
    // The row exists now, but the empty source read a moment ago is still in use, so the run
    // succeeds without touching the field.
    EXPECT_TRUE(host.ExecutaScript(550));
    EXPECT_TRUE(resposta.Text.isEmpty());

    ctx->relogio.Avanca(61000);
    host.Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(host.ExecutaScript(550));
    EXPECT_EQ(resposta.Text, QStringLiteral("A"));

    // Another program changes it: this one sees the old text for 60 seconds.
    Sql("update cadscript set fonte = 'Resposta.Text = \"B\"' where id_script = 550");
    // Exactly 60000 ms after the last load the cached text still counts; one millisecond more
    // makes the host read the table again. The limit itself is thus included.
    ctx->relogio.Avanca(60000);
    EXPECT_EQ(host.getScript(550), QStringLiteral("Resposta.Text = \"A\""));
    ctx->relogio.Avanca(1);
    EXPECT_EQ(host.getScript(550), QStringLiteral("Resposta.Text = \"B\""));

    // This program's own save is seen at once, by every host.
    EXPECT_TRUE(host.SalvaScript(550, QStringLiteral("Resposta.Text = \"C\"")));
    // A second host that has never read this id gets the new text, which shows that the save
    // reached the source shared by the hosts as well as the table.
    clsScript outro(&ctx->ctx);
    outro.Add(&resposta, QStringLiteral("Resposta"));
    EXPECT_TRUE(outro.ExecutaScript(550));
    EXPECT_EQ(resposta.Text, QStringLiteral("C"));
    EXPECT_EQ(db->ConsultaValor(QStringLiteral("select fonte from cadscript where id_script = 550")).Valor().toString(),
              QStringLiteral("Resposta.Text = \"C\""));

    // Deleting leaves the cached text until it is a minute old.
    EXPECT_TRUE(host.DeletaScript(550));
    EXPECT_EQ(host.getScript(550), QStringLiteral("Resposta.Text = \"C\""));
    // The clock has not moved since the save, so this is the first moment at which the entry is
    // too old. The reload finds no row and gives an empty text.
    ctx->relogio.Avanca(60001);
    EXPECT_TRUE(host.getScript(550).isEmpty());
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

// The age must be right across a change of date. From 23:59:30 to 00:00:20 is 50 seconds, so the
// old text stays; at 00:00:31 it is 61 seconds and the text is reloaded. A difference of times of
// day alone would come out negative.
TEST_F(CacheScript, EntradaDeAntesDaMeiaNoiteRecarregada)
{
    Sql("delete from cadscript");
    Sql("insert into cadscript (id_script, fonte) values (12, 'velho')");
    ctx->relogio.Define(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 30)));
    clsScript host(&ctx->ctx);
    EXPECT_EQ(host.getScript(12), QStringLiteral("velho"));
    Sql("update cadscript set fonte = 'novo' where id_script = 12");
    ctx->relogio.Define(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 20)));
    EXPECT_EQ(host.getScript(12), QStringLiteral("velho"));
    ctx->relogio.Define(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 31)));
    EXPECT_EQ(host.getScript(12), QStringLiteral("novo"));
}

TEST_F(CacheScript, CatalogoDeGanchos)
{
    const QVector<qint32> ids = CatalogoScripts::Ids();
    // An exact count, to be changed together with the catalogue whenever a hook is added or
    // removed.
    EXPECT_EQ(ids.size(), 143);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // the built-in templates' fields take the first ids; 13 must be no field here
    Sql("delete from cadcampo where auto in (12, 13)");
    // The clause lets the insert give auto its value although the database normally generates it.
    Sql("insert into cadcampo (auto, descricao) overriding system value values (12, 'Peso da chapa')");
    clsScript host(&ctx->ctx);
    // clang-format off
    const std::pair<qint32, QString> casos[] = {
        {200, QStringLiteral("Apos Salvar no Cadastro de clientes")},
        {10000, QStringLiteral("Executa no final do form load da MDIPrincipal")},
        {51000, QStringLiteral("Valida se Impressao na Expedição")},
        {100012, QStringLiteral("Peso da chapa")},
        {100013, QString()},
        {11, QString()},
        {99999, QString()},
    };
    // clang-format on
    for (const auto& [id, descricao] : casos)
        EXPECT_EQ(host.getDescricaoScript(id), descricao) << id;
}

// Calls the functions and hook runners directly from C++, with VBScript texts where a script is
// needed.
class FuncoesScript : public testkit::SuiteBancoAtualizado {};

TEST_F(FuncoesScript, ListaArquivoEGanchosDeValor)
{
    EXPECT_EQ(ClsFuncoes::CriaLista(QStringLiteral("3,5,8")), (QVector<qint32>{3, 5, 8}));
    // An item that is not a number becomes 0 and keeps its place.
    EXPECT_EQ(ClsFuncoes::CriaLista(QStringLiteral("x,2")), (QVector<qint32>{0, 2}));
    // The numbers are keys, so a repeated one raises an error; reaching the line after the call is
    // the failure.
    try {
        ClsFuncoes::CriaLista(QStringLiteral("4,4"));
        ADD_FAILURE() << "número repetido aceito";
    } catch (const ErroVB& e) {
        EXPECT_EQ(e.numero, ErroVB::ChaveRepetida);
    }

    const QString pasta = ctx->pasta.path();
    // The folder does not exist, so the file cannot be opened, and that is answered as being in
    // use.
    EXPECT_TRUE(ClsFuncoes::ArquivoEmUso(pasta + QStringLiteral("/falta/a.txt")));
    const QString arquivo = pasta + QStringLiteral("/b.txt");
    EXPECT_FALSE(ClsFuncoes::ArquivoEmUso(arquivo));
    // The question itself creates a file that was missing, so callers must expect it to exist
    // afterwards.
    EXPECT_TRUE(QFile::exists(arquivo));
    {
        // The inner block closes the file, so the text is on disk and no handle is open when the
        // question is asked again. The reading below shows that asking leaves the contents alone.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("conteúdo");
    }
    EXPECT_FALSE(ClsFuncoes::ArquivoEmUso(arquivo));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("conteúdo"));

    // Hooks 30 and 31: no script gives 0; a script answers through Retorno from Col.
    Sql("delete from cadscript");
    auto funcoes = ClsFuncoes::Instancia(ctx->ctx);
    EXPECT_EQ(funcoes->RetornaMO(10, 2.5, QStringLiteral("P1")), 0);
    clsScript host(&ctx->ctx);
    // Saved through a host and not with Sql: the call above has already read hook 30 as empty, and
    // a direct insert would stay unseen for a minute.
    ASSERT_TRUE(host.SalvaScript(30, QStringLiteral("If Col(3) = \"P1\" Then Retorno.Valor = Col(1) * Col(2)")));
    // Col carries the arguments in order, so Col(3) is "P1" and the answer is 10 * 2.5 = 25.
    EXPECT_EQ(funcoes->RetornaMO(10, 2.5, QStringLiteral("P1")), 25);
    ASSERT_TRUE(host.SalvaScript(31, QStringLiteral("Retorno.Valor = \"não é número\"")));
    // An answer that is not a number counts as 0 and shows no box.
    EXPECT_EQ(funcoes->RetornaFatorMultiplicacao(1, 2, 3, 4, 5, 6, QStringLiteral("P")), 0);
    ASSERT_TRUE(host.SalvaScript(31, QStringLiteral("Retorno.Valor = Col(1) + Col(3) + Col(7)")));
    // Col(7) is the text "4", which VBScript adds as a number: 1 + 3 + 4 = 8.
    EXPECT_EQ(funcoes->RetornaFatorMultiplicacao(1, 2, 3, 4, 5, 6, QStringLiteral("4")), 8);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

// Copies the lines of one kind from a sheet to the others with the same client, drawing and
// revision. Sheet 901 is the source, 902 and 903 match it, and 904 differs in its drawing and must
// stay as it was.
TEST_F(FuncoesScript, FichaSincronizaCopiaUmTipoDeLinha)
{
    Sql("delete from caditemorc");
    Sql("delete from cadficha where nrorc between 901 and 904");
    // The client may already be in the database, so it is added only when absent.
    Sql("insert into cadcli (codicli, nomecli) select 9, 'Metal Forte' where not exists (select 1 from cadcli "
        "where codicli = 9)");
    Sql("insert into cadficha (nrorc, cliente, desenho, revisao, quant) values (901, 9, 'D-1', 'A', 3), "
        "(902, 9, 'D-1', 'A', 7), (903, 9, 'D-1', 'A', 2), (904, 9, 'D-2', 'A', 1)");
    Sql("insert into caditemorc (nrorc, tipo, par1, par10, par3) values (901, 'PT', '10', '1', 5), (901, 'PT', '20', "
        "'1', 6), "
        "(902, 'PT', '20', '1', 0), (903, 'PT', '20', '1', 4), (904, 'PT', '30', '1', 9)");
    // Links the material line to the source's operation line with par1 20 through that line's
    // generated number, which is why it is inserted after the operation lines.
    Sql("insert into caditemorc (nrorc, tipo, par1, par10, autoitempt) select 901, 'MP', '55', '0', auto from "
        "caditemorc "
        "where nrorc = 901 and tipo = 'PT' and par1 = '20'");
    auto funcoes = ClsFuncoes::Instancia(ctx->ctx);
    // The kind in lower case is the same kind.
    funcoes->FichaSincroniza(901, QStringLiteral("pt"), 9, QStringLiteral("D-1"), QStringLiteral("A"));
    // Gives a sheet's lines as "par1/par3" in the order they were inserted. Going through double
    // drops trailing zeros, so a stored 5.00 still reads as 5.
    auto linhas = [&](int nrorc, const char* tipo) {
        QStringList r;
        auto rs = db->ConsultaRecordset(
            QStringLiteral("select par1, par3 from caditemorc where nrorc = ? and tipo = ? order by auto"),
            {nrorc, QString::fromLatin1(tipo)});
        for (; rs.Ok() && !rs.Valor()->Eof(); rs.Valor()->MoveNext())
            r << QStringLiteral("%1/%2").arg(rs.Valor()->Value(0).toDouble()).arg(rs.Valor()->Value(1).toDouble());
        return r;
    };
    // A target whose first operation line had no quantity gets the sheet's own in the last copy.
    EXPECT_EQ(linhas(902, "PT"), (QStringList{"10/5", "20/7"}));
    EXPECT_EQ(linhas(903, "PT"), (QStringList{"10/5", "20/4"}));
    EXPECT_EQ(linhas(904, "PT"), (QStringList{"30/9"}));
    EXPECT_EQ(linhas(901, "PT"), (QStringList{"10/5", "20/6"}));

    // A material line follows the target's operation line with the same Par1 and Par10.
    funcoes->FichaSincroniza(901, QStringLiteral("MP"), 9, QStringLiteral("D-1"), QStringLiteral("A"));
    // The copies have numbers of their own, so the link cannot be carried over from 901: it must
    // name the line of 902 itself.
    const QVariant esperado =
        db->ConsultaValor(
              QStringLiteral("select auto from caditemorc where nrorc = 902 and tipo = 'PT' and par1 = '20'"))
            .Valor();
    const QVariant ligado = db->ConsultaValor(
                                  QStringLiteral("select autoitempt from caditemorc where nrorc = 902 and tipo = 'MP'"))
                                .Valor();
    EXPECT_EQ(ligado.toLongLong(), esperado.toLongLong());
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

TEST_F(FuncoesScript, ScriptDeInicioDaJanelaPrincipal)
{
    Sql("delete from cadscript");
    Sql("insert into cadscript (id_script, fonte) values (10000, "
        "'Principal.windowTitle = \"Título \" & Funcoes.NomeUsuario & \" \" & DadosADO.RecordCount(\"cadscript\")')");
    ctx->ctx.NomeUsuario = QStringLiteral("Ana");
    RegistraFormkit(ctx->ctx);
    // RegistraFormkit must have put the service in place, as the call below asks the context for
    // it.
    ASSERT_TRUE(ctx->ctx.Servicos().Tem<ServicoScriptTela>());
    QWidget principal;
    principal.setObjectName(QStringLiteral("Principal"));
    // The test exposes nothing itself: the service supplies the window by its name, Funcoes and
    // DadosADO. The count is 1 because the table holds just this script.
    ctx->ctx.Servico<ServicoScriptTela>().ExecutaScriptTela(principal, 10000);
    EXPECT_EQ(principal.windowTitle(), QStringLiteral("Título Ana 1"));
}

// The stop hook of a screen's action: the screen's controls, the main connection and the
// functions reach the script; the answer says whether it stopped the action.
TEST_F(FuncoesScript, GanchoQuePodeInterromperAAcao)
{
    Sql("delete from cadscript");
    QWidget tela;
    tela.setObjectName(QStringLiteral("FrmTeste"));
    auto* text1 = new QLineEdit(QStringLiteral("7"), &tela);
    text1->setObjectName(QStringLiteral("Text1"));
    ctx->ctx.NomeUsuario = QStringLiteral("ANA");
    ClsCampo resposta;
    resposta.Visivel = false;
    // Asks for hook 47 and not 46, so that 46 has not yet been read as empty when its script is
    // inserted directly below.
    EXPECT_FALSE(GanchoInterrompe(ctx->ctx, tela, 47, resposta)) << "no script goes on";

    Sql("insert into cadscript (id_script, fonte) values (46, 'Resposta.Name = Funcoes.NomeUsuario & "
        "DadosADO.RecordCount(\"cadscript\")\nIf Text1.Text = Resposta.Text Then Resposta.Visivel = True')");
    resposta.Text = QStringLiteral("7");
    // The field's "7" equals the text of the control, so the script sets Visivel, and that is what
    // the runner reports as a stop.
    EXPECT_TRUE(GanchoInterrompe(ctx->ctx, tela, 46, resposta));
    EXPECT_EQ(resposta.Name, QStringLiteral("ANA1"));
    // The caller's field carries its values into the next call, so Visivel is set back, or the
    // earlier answer would count again.
    resposta.Visivel = false;
    resposta.Text = QStringLiteral("8");
    EXPECT_FALSE(GanchoInterrompe(ctx->ctx, tela, 46, resposta));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

// The one hook runner: what a script sees (the screen's controls, the screen by name, the main
// connection, the functions, the answer and the caller's objects, QObject and collection alike),
// a refusal, an error shown with its hook id, a hook without a script that does nothing, and the
// hooks that go without the functions or the connection.
TEST_F(FuncoesScript, ExecutorUnicoDeGanchos)
{
    Sql("delete from cadscript");
    Sql("insert into cadscript (id_script, fonte) values "
        "(9101, 'Resposta.Text = Text1.Text & \"|\" & FrmGancho.objectName & \"|\" & "
        "DadosADO.RecordCount(\"cadscript\") & \"|\" & Funcoes.NomeUsuario & \"|\" & Col(1) & \"|\" & "
        "Campo.Name\nCampo.Text = \"lido\"\nIf Col(2) = \"recusa\" Then Resposta.Visivel = True'), "
        "(9102, 'Dim a\na = 1\na = a / 0'), "
        "(9103, 'Col.Add TypeName(Funcoes)\nCol.Add TypeName(DadosADO)')");
    ctx->ctx.NomeUsuario = QStringLiteral("ANA");
    QWidget tela;
    tela.setObjectName(QStringLiteral("FrmGancho"));
    auto* text1 = new QLineEdit(QStringLiteral("7"), &tela);
    text1->setObjectName(QStringLiteral("Text1"));

    // The same script runs in both cases; just the second item of the collection changes the
    // outcome.
    const struct {
        const char* caso;
        const char* segundo; // Col(2): "recusa" makes the script refuse
        bool recusou;
    } casos[] = {{"goes on", "segue", false}, {"refuses", "recusa", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ClsCampo resposta;
        resposta.Visivel = false;
        ClsCampo campo;
        campo.Name = QStringLiteral("C1");
        // The extras mix a shared collection with a plain pointer; campo remains the caller's and
        // is read after the run.
        const ResultadoGancho r = ExecutaGancho(
            ctx->ctx, 9101,
            {.tela = &tela,
             .resposta = &resposta,
             .extras = {
                 {"Col", std::make_shared<ColecaoVB>(QVariantList{QStringLiteral("x"), QString::fromUtf8(c.segundo)})},
                 {"Campo", &campo}}});
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.temScript);
        EXPECT_EQ(r.recusou, c.recusou);
        // In order: the control's text, the window's name, the three rows of cadscript, the user,
        // Col(1) and the name of the caller's field.
        EXPECT_EQ(resposta.Text, QStringLiteral("7|FrmGancho|3|ANA|x|C1"));
        EXPECT_EQ(campo.Text, QStringLiteral("lido")) << "the caller reads its own objects back";
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));

    // An error: the host's box with the hook's id, and the runner says so.
    ClsCampo resposta;
    resposta.Visivel = false;
    ResultadoGancho r = ExecutaGancho(ctx->ctx, 9102, {.tela = &tela, .resposta = &resposta});
    EXPECT_FALSE(r.ok);
    // A failed script is not a refusal: a caller has to look at ok as well as recusou.
    EXPECT_FALSE(r.recusou);
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    const std::string erro = ctx->dialogos.caixas.takeFirst().texto.toStdString();
    EXPECT_THAT(erro, StartsWith("Erro: 11 - "));
    EXPECT_THAT(erro, HasSubstr("\nLinha: 3\nScript ID: 9102"));

    // No script: nothing runs, nothing shows, the preset answer stays.
    resposta.Text = QStringLiteral("preset");
    // Here ok is true and temScript false, which tells a hook that had nothing to run from one
    // that ran well.
    r = ExecutaGancho(ctx->ctx, 9109, {.tela = &tela, .resposta = &resposta});
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.temScript);
    EXPECT_FALSE(r.recusou);
    EXPECT_EQ(resposta.Text, QStringLiteral("preset"));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());

    // Without a screen; the usual objects, then a hook that goes without them.
    auto vistos = std::make_shared<ColecaoVB>();
    EXPECT_TRUE(ExecutaGancho(ctx->ctx, nullptr, 9103, {{"Col", vistos}}).ok);
    auto sem = std::make_shared<ColecaoVB>();
    // With both switches off the names are not exposed. VBScript treats an undeclared name as an
    // empty variable, so TypeName answers "Empty" and the script still succeeds.
    EXPECT_TRUE(ExecutaGancho(ctx->ctx, 9103, {.extras = {{"Col", sem}}, .funcoes = false, .banco = false}).ok);
    // The sizes are asserted before the items are indexed.
    ASSERT_EQ(vistos->itens.size(), 2u);
    ASSERT_EQ(sem->itens.size(), 2u);
    EXPECT_NE(vistos->itens[0].ParaTexto(), QStringLiteral("Empty"));
    EXPECT_NE(vistos->itens[1].ParaTexto(), QStringLiteral("Empty"));
    EXPECT_EQ(sem->itens[0].ParaTexto(), QStringLiteral("Empty"));
    EXPECT_EQ(sem->itens[1].ParaTexto(), QStringLiteral("Empty"));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

} // namespace
