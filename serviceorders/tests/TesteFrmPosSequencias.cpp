// The positions editor's sequence page driven as a clerk drives it, on the real server: the step
// proposed for a new sequence, the save checks in their order, what a save writes, moving a
// sequence, the workstation rules, the status toggle, concluding and reopening, and the buttons
// that open other screens.
#include "ApoioTesteFrmPos.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Fixture for the sequence page. SetUp lays down known parameters, workstations and employees; Seq
// plants rows straight in the database, and the static helpers act on the open form. The tests
// pair the two: plant rows, open the form, act, then compare both what the screen shows and what
// the tables hold.
class FormPosSeq : public FormPos {
protected:
    void SetUp() override
    {
        FormPos::SetUp();
        // Every parameter the tests lean on gets an explicit value here, and a test that needs
        // another one overrides just that one. IntervaloSequencia 10 is why new steps come out as
        // 10, 20 and 30 below.
        Parametros({{"IntervaloSequencia", 10},
                    {"AponConSeqAuto", 0},
                    {"SeqAltMatApon", 0},
                    {"StatusLBPadrao", 0},
                    {"AgruSeqProg", 0},
                    {"ApontQuant", 0},
                    {"OSQtdApon", 0}});
        // Any value but 42 will do: with 42 a new sequence starts with the inspection lines
        // already in Text_28, as NumeracaoDaNovaSequencia shows.
        Sql("UPDATE cadpar SET empresa = '1'");
        // The second argument is the workstation's kind: 1 for ordinary work, 2 for shipping, 3
        // for outside services. The save rules, the check boxes and the first-service mark all
        // depend on it, so each kind is represented.
        PostoAtivo(QStringLiteral("PT1"), 1);
        PostoAtivo(QStringLiteral("PT2"), 1);
        PostoAtivo(QStringLiteral("EXP"), 2);
        PostoAtivo(QStringLiteral("TER"), 3);
        PostoAtivo(QStringLiteral("INA"), 1);
        // Costs differ from one workstation to the next so that a stored cost tells which one it
        // came from, as when a change from PT1 to PT2 must leave 55.
        Sql("UPDATE cadposto SET custo = 40, descricao = 'CORTE' WHERE codigo = 'PT1'");
        Sql("UPDATE cadposto SET custo = 55, descricao = 'DOBRA' WHERE codigo = 'PT2'");
        Sql("UPDATE cadposto SET custo = 10, descricao = 'EXPEDICAO' WHERE codigo = 'EXP'");
        Sql("UPDATE cadposto SET custo = 80, descricao = 'ZINCAGEM' WHERE codigo = 'TER'");
        // INA is kind 1 like PT1 and differs in being inactive. A change from PT1 to INA can
        // therefore be refused for inactivity and not for a change of kind.
        Sql("UPDATE cadposto SET custo = 30, descricao = 'VELHO', inativo = 1 WHERE codigo = 'INA'");
        Sql("DELETE FROM cadfuntez WHERE codigo IN (7, 8)");
        Sql("INSERT INTO cadfuntez (codigo, descricao) VALUES (7, 'JOAO'), (8, 'MARIA')");
        // The form remembers the last employee and times in the user's settings, and these tests
        // save sequences. Overwriting the keys with an empty QVariant keeps one test's values out
        // of the next one's proposals.
        for (const char* chave : {"Funcionario", "Setup", "TempoUnitario"})
            ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, QStringLiteral("FrmPos"), QString::fromLatin1(chave),
                                       QVariant());
    }

    // A sequence of the position with the employee, the times and the day the form needs.
    int Seq(int pos, int passo, const char* posto, QVariantMap campos = {})
    {
        // A default goes in just where the caller gave no such key, so the caller's value wins:
        // Seq(raiz, 30, "EXP", {{"status", "EX"}}) keeps EX and takes the rest from here. Employee
        // 7 exists because SetUp inserted it.
        for (auto [c, v] : {std::pair<const char*, QVariant>{"funcionario", 7},
                            {"tempopreparo", 10},
                            {"tempounitario", 2},
                            {"tempo", 12},
                            {"data", QStringLiteral("2026-12-01")},
                            {"status", QStringLiteral("BL")},
                            {"concluido", 0}})
            if (!campos.contains(QString::fromLatin1(c)))
                campos.insert(QString::fromLatin1(c), v);
        // The result is the row's auto value, which the tests use later in WHERE auto = ? and to
        // find the row in List2.
        return f->Sequencia(pos, passo, QString::fromLatin1(posto), campos);
    }

    // Fills the sequence frame as the user does (only the fields given change).
    static void Preenche(TelaTeste& t, const QVariantMap& campos)
    {
        // QVariantMap iterates in key order, whatever order the caller wrote: the Text_ boxes come
        // first, then fat, fun and posto. The workstation is therefore set last. An empty posto or
        // fun clears the lookup instead of setting an empty code.
        for (auto it = campos.begin(); it != campos.end(); ++it) {
            const QString k = it.key();
            if (k == QLatin1String("posto"))
                it.value().toString().isEmpty() ? Lookup(t, "CtrlPT").Clear()
                                                : Lookup(t, "CtrlPT").setCodigo(it.value().toString());
            else if (k == QLatin1String("fun"))
                it.value().toString().isEmpty() ? Lookup(t, "CtrlFun").Clear()
                                                : Lookup(t, "CtrlFun").setCodigo(it.value().toString());
            else if (k == QLatin1String("fat"))
                t.Controle<QCheckBox>("ChkFatTrat").setChecked(it.value().toBool());
            else
                t.Controle<QLineEdit>(k).setText(it.value().toString());
        }
        // setText emits textChanged but not textEdited and moves no focus. Behaviour that hangs on
        // keystrokes or on leaving a box needs QTest::keyClicks or setFocus, as
        // DigitadoComoOBalconistaEOQueSeGrava does.
        QApplication::processEvents();
    }
    static void Salva(TelaTeste& t)
    {
        // CmdAdiSeq is both Add and Save: its caption reads &Adicionar at rest and &Salvar during
        // an edit. Called while no edit is open, this would start a new sequence instead of
        // saving, so callers begin the edit first.
        t.Clica("CmdAdiSeq");
        QApplication::processEvents();
    }
    static void SelecionaSeq(TelaTeste& t, int programa)
    {
        // Rows are found by the sequence's auto value kept in Qt::UserRole, not by position,
        // because a move changes the order. If nothing matches, the selection stays as it was;
        // choosing the row that is already current emits no change signal.
        auto& lista = t.Controle<QListWidget>("List2");
        for (int i = 0; i < lista.count(); ++i)
            if (lista.item(i)->data(Qt::UserRole).toInt() == programa)
                lista.setCurrentRow(i);
        QApplication::processEvents();
    }
    static void DuploClique(TelaTeste& t, const char* nome)
    {
        auto& rotulo = t.Controle<QLabel>(QString::fromLatin1(nome));
        // The double click is sent straight to the label as a single event, with no press or
        // release before it. The left button counts as held, and the global point is mapped from
        // the label so both positions agree.
        QMouseEvent clique(QEvent::MouseButtonDblClick, QPointF(2, 2), rotulo.mapToGlobal(QPointF(2, 2)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&rotulo, &clique);
        QApplication::processEvents();
    }
    static void Clique(TelaTeste& t, const char* nome)
    {
        auto& rotulo = t.Controle<QLabel>(QString::fromLatin1(nome));
        // Just the release is sent, since that is the event on which the label acts. By then no
        // button is held any more, hence Qt::NoButton as the state.
        QMouseEvent solta(QEvent::MouseButtonRelease, QPointF(2, 2), rotulo.mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&rotulo, &solta);
        QApplication::processEvents();
    }
    QString Sequencias(int pos)
    {
        // Linhas joins columns with "/" and rows with a space, so a position reads like
        // "10/PT1/LB/0 20/TER/BL/1": step, workstation, status, first-service mark. The coalesce
        // makes a missing mark read as 0.
        return Linhas("SELECT sequencia, posto, status, coalesce(priserv, 0) FROM cadseq WHERE posicao = ?"
                      " ORDER BY sequencia",
                      {pos});
    }
};

// ---------------------------------------------------------------- numbering

TEST_F(FormPosSeq, NumeracaoDaNovaSequencia)
{
    // The proposal is the next multiple of the interval strictly above the largest step: 23 with
    // 10 gives 30, and 30 with 10 gives 40, not 30 again. An interval of zero or less returns the
    // largest step unchanged, so 7 with -5 stays 7.
    struct Caso {
        int maior, intervalo, proposta;
    };
    // clang-format off
    const Caso casos[] = {
        {23, 10, 30}, {30, 10, 40}, {0, 10, 10}, {25, 10, 30}, {15, 10, 20},
        {7, 5, 10},   {10, 5, 15},  {7, 0, 7},   {7, -5, 7},   {0, 1, 1},
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_EQ(FrmPos::ProximaSequencia(c.maior, c.intervalo), c.proposta) << c.maior << " / " << c.intervalo;

    // on the form: the proposal, today, the user's last people and times, the edit mode
    const int os = Ordem();
    // The empty position counts from 0 and is offered 10. The other holds 10 and 15, so it is
    // offered 20, the next multiple, and not 25.
    const int vazia = Posicao(os, 0, "1", "SUPORTE");
    const int com = Posicao(os, 0, "2", "BASE");
    Seq(com, 10, "PT1");
    Seq(com, 15, "PT1");
    // One value is stored as a number and the other as text; both must reach the form as plain
    // text, "8" and "5".
    ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, QStringLiteral("FrmPos"), QStringLiteral("Funcionario"), 8);
    ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, QStringLiteral("FrmPos"), QStringLiteral("Setup"), "5");
    auto tela = Abre();
    AbreOS(tela, os);
    // Today comes from the context's clock, the one the form is given, and not from the system
    // clock.
    const QString hoje = ctx->ctx.relogio->Hoje().toString(QStringLiteral("dd/MM/yyyy"));
    for (auto [pos, proposta] : {std::pair{vazia, "10"}, std::pair{com, "20"}}) {
        Seleciona(tela, pos);
        tela.Clica("CmdAdiSeq");
        EXPECT_EQ(tela.Texto("Text_22"), proposta);
        EXPECT_EQ(tela.Texto("Text_25"), hoje);
        EXPECT_EQ(Lookup(tela, "CtrlFun").Codigo(), "8");
        EXPECT_EQ(tela.Texto("Text_23"), "5");
        EXPECT_EQ(tela.Texto("Text_28"), "");
        EXPECT_EQ(tela.Texto("CmdAdiSeq"), "&Salvar");
        EXPECT_EQ(tela.Texto("CmdExcSeq"), "&Cancelar");
        // While a sequence is being edited the list, the tree, the position frame and the move and
        // material buttons are locked, so the selection cannot change under the unsaved values.
        EXPECT_FALSE(tela.Controle<QListWidget>("List2").isEnabled());
        EXPECT_FALSE(tela.Controle<QGroupBox>("FmTree").isEnabled());
        EXPECT_FALSE(tela.Controle<QGroupBox>("FmPos").isEnabled());
        EXPECT_FALSE(tela.Controle<QPushButton>("CmdSeqUp").isEnabled());
        EXPECT_FALSE(tela.Controle<QPushButton>("CmdDefMat").isEnabled());
        // Escape in the step box must do what the Cancel button does: drop the new sequence and
        // unlock the form.
        tela.Tecla("Text_22", Qt::Key_Escape);
        EXPECT_EQ(tela.Texto("CmdAdiSeq"), "&Adicionar");
        EXPECT_TRUE(tela.Controle<QGroupBox>("FmTree").isEnabled());
    }
    // Two adds were started and abandoned, so just the two planted rows may exist.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadseq").toInt(), 2);

    // installation 42 prefills the inspection lines; interval 0 proposes the largest step itself
    Sql("UPDATE cadpar SET empresa = '42'");
    // Both settings change while the form is open and the next add already follows them, so they
    // have to be read at each add and not kept from the opening. The position with steps 10 and 15
    // is still selected, hence the 15.
    Parametros({{"IntervaloSequencia", 0}});
    tela.Clica("CmdAdiSeq");
    EXPECT_EQ(tela.Texto("Text_22"), "15");
    EXPECT_EQ(tela.Texto("Text_28"),
              "Inspeção Qualidade\nData ____/____/_______  _______________\n                             Visto");
    tela.Clica("CmdExcSeq");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

// ---------------------------------------------------------------- the save checks

TEST_F(FormPosSeq, ChecagensDaGravacaoEmOrdem)
{
    // One row of the table is one run of the form: prepara plants rows, the fields in campos are
    // filled in, and the save must give mensagem or go through. nome labels a failure through
    // SCOPED_TRACE. An empty foco means the focus is not checked for that row.
    struct Caso {
        const char* nome;
        std::function<void(int os, int raiz, int filho)> prepara; // rows before the form opens
        const char* posicao;                                      // "raiz" or "filho"
        int edita;                                                // step of the sequence edited; 0 adds
        QVariantMap campos;
        const char* mensagem; // nullptr: saved
        const char* foco;
    };
    // A complete set of values that saves as it stands on an empty position. Each row changes just
    // what its check is about, so the message can be traced to that one field. Text_28 is "OK"
    // because the final query looks for that text.
    const QVariantMap base{{"Text_22", "30"}, {"posto", "PT1"},          {"fun", "7"},      {"Text_23", "10"},
                           {"Text_24", "2"},  {"Text_25", "05/12/2026"}, {"Text_26", "12"}, {"Text_28", "OK"}};
    // Copies the base and lays the given fields over it, so com({{"posto", "EXP"}}) is still step
    // 30 with employee 7. The neighbours planted by the rows are chosen around that 30: a step 40
    // makes shipping come too early, a shipping at 20 makes ordinary work come too late.
    auto com = [&](QVariantMap m) {
        QVariantMap r = base;
        for (auto it = m.begin(); it != m.end(); ++it)
            r.insert(it.key(), it.value());
        return r;
    };
    // A real function that does nothing, because calling an empty std::function throws.
    auto nada = [](int, int, int) {};
    // clang-format off
    const Caso casos[] = {
        {"passo vazio", nada, "raiz", 0, com({{"Text_22", ""}}), "Preencha corretamente a Sequencia", "Text_22"},
        {"sem posto", nada, "raiz", 0, com({{"posto", ""}}), "Preencha corretamente o Posto de Trabalho", "CtrlPT"},
        {"sem funcionário", nada, "raiz", 0, com({{"fun", ""}}), "Preencha corretamente o Funcionário", "CtrlFun"},
        {"preparo texto", nada, "raiz", 0, com({{"Text_23", "x"}}), "É necessário definir um tempo de preparo.", "Text_23"},
        {"tempo/peça vazio", nada, "raiz", 0, com({{"Text_24", ""}}), "É necessário definir tempo por peça.", "Text_24"},
        {"sem data", nada, "raiz", 0, com({{"Text_25", ""}}), "Preencha corretamente a data", "Text_25"},
        {"tempo prog. vazio", nada, "raiz", 0, com({{"Text_26", ""}}), "Preencha corretamente o tempo", "Text_26"},
        {"expedição num componente", nada, "filho", 0, com({{"posto", "EXP"}}),
         "Não é possivel usar expedição em componentes.", "CtrlPT"},
        {"faturar sem produto", [this](int, int raiz, int) { Sql("UPDATE cadpos SET codpro = NULL WHERE auto = ?", {raiz}); Seq(raiz, 10, "TER"); },
         "raiz", 0, com({{"posto", "TER"}, {"fat", true}}),
         "Preencha o campo produto da posição para poder faturar o serviço de terceiros.", ""},
        {"segunda expedição na O.S.", [this](int os, int, int) { Seq(Posicao(os, 0, "2", "OUTRA"), 90, "EXP"); },
         "raiz", 0, com({{"posto", "EXP"}}), "Só é possivel adicionar um posto expedição na O.S.", "CtrlPT"},
        {"expedição antes de outra operação", [this](int, int raiz, int) { Seq(raiz, 40, "PT1"); },
         "raiz", 0, com({{"posto", "EXP"}}),
         "A Expedição só pode ser usada como ultima operação da Ordem de Serviço, pois ela será responsável por "
         "fazer a movimentação de entrada do produto acabado.", ""},
        {"operação após a expedição", [this](int, int raiz, int) { Seq(raiz, 20, "EXP"); },
         "raiz", 0, com({}), "Não é possivel usar operações após a expedição.", ""},
        {"passo repetido ao adicionar", [this](int, int raiz, int) { Seq(raiz, 30, "PT1"); },
         "raiz", 0, com({}), "Sequencia já existe! Troque o numero da sequencia.", "Text_22"},
        {"passo de outra ao editar", [this](int, int raiz, int) { Seq(raiz, 10, "PT1"); Seq(raiz, 30, "PT1"); },
         "raiz", 10, com({}), "Sequencia já existe! Troque o numero da sequencia.", "Text_22"},
        {"posto inativo novo ao editar", [this](int, int raiz, int) { Seq(raiz, 10, "PT1"); },
         "raiz", 10, com({{"Text_22", "10"}, {"posto", "INA"}}),
         "Escolha outro posto de trabalho, este posto esta inativo.", "CtrlPT"},
        {"troca de tipo ao editar", [this](int, int raiz, int) { Seq(raiz, 10, "PT1"); },
         "raiz", 10, com({{"Text_22", "10"}, {"posto", "TER"}}),
         "Só é permitido alterar um posto de trabalho para outro do mesmo tipo.", ""},
        // accepted
        {"mesmo passo ao editar", [this](int, int raiz, int) { Seq(raiz, 10, "PT1"); },
         "raiz", 10, com({{"Text_22", "10"}}), nullptr, ""},
        {"posto inativo guardado", [this](int, int raiz, int) { Seq(raiz, 10, "INA"); },
         "raiz", 10, com({{"Text_22", "10"}, {"posto", "INA"}}), nullptr, ""},
        {"expedição por último", [this](int, int raiz, int) { Seq(raiz, 10, "PT1"); },
         "raiz", 0, com({{"posto", "EXP"}}), nullptr, ""},
        {"serviço de terceiros com produto", nada, "raiz", 0, com({{"posto", "TER"}, {"fat", true}}), nullptr, ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with empty tables, so the comparison of all of cadseq further down
        // covers this case's rows and no others.
        Sql("DELETE FROM cadaltdad");
        Sql("DELETE FROM cadalt");
        Sql("DELETE FROM cadseq");
        Sql("DELETE FROM cadpos");
        const int os = Ordem();
        // The root has a product, which billing an outside service requires. The case that expects
        // the refusal sets codpro back to NULL in its own preparation.
        const int raiz = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}});
        const int filho = Posicao(os, raiz, "1.1", "CHAPA");
        c.prepara(os, raiz, filho);
        // Taken after prepara, so the rows planted by the case belong to the expected state and
        // anything the save adds or alters shows up as a difference.
        const QString antes = Linhas("SELECT auto, sequencia, posto, trabalho FROM cadseq ORDER BY auto");
        // The form is opened anew for each case: a refused save leaves it in edit mode, and that
        // state must not reach the next case.
        auto tela = Abre();
        AbreOS(tela, os);
        Seleciona(tela, QLatin1String(c.posicao) == QLatin1String("raiz") ? raiz : filho);
        if (c.edita) {
            // The lookup uses the root because every row that edits a sequence works on the root.
            const int programa =
                Valor("SELECT auto FROM cadseq WHERE posicao = ? AND sequencia = ?", {raiz, c.edita}).toInt();
            SelecionaSeq(tela, programa);
            // No button starts an edit; changing a field of the selected sequence does. The check
            // that follows is an ASSERT because without an open edit the click in Salva would
            // begin a new sequence.
            Preenche(tela, c.campos);
            ASSERT_EQ(tela.Texto("CmdAdiSeq"), "&Salvar");
        } else {
            // The click comes before the filling because starting an add puts proposals in the
            // boxes, which would overwrite values entered earlier.
            tela.Clica("CmdAdiSeq");
            Preenche(tela, c.campos);
        }
        Salva(tela);
        if (c.mensagem) {
            EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
            if (*c.foco) {
                QWidget& alvo = tela.Controle<QWidget>(QString::fromLatin1(c.foco));
                // CtrlPT and CtrlFun are lookups made of several widgets, so the focus may sit on
                // a child of the named control; isAncestorOf accepts that.
                QWidget* foco = tela.Form().focusWidget();
                EXPECT_TRUE(foco == &alvo || alvo.isAncestorOf(foco)) << qPrintable(tela.Foco());
            }
            EXPECT_EQ(Linhas("SELECT auto, sequencia, posto, trabalho FROM cadseq ORDER BY auto"), antes);
            // A refusal keeps the edit open, so the clerk can correct the field without typing
            // everything again.
            EXPECT_EQ(tela.Texto("CmdAdiSeq"), "&Salvar");
        } else {
            EXPECT_EQ(tela.Mensagens(), QStringList{});
            EXPECT_EQ(tela.Texto("CmdAdiSeq"), "&Adicionar");
            EXPECT_EQ(Valor("SELECT trabalho FROM cadseq WHERE posicao = ? AND sequencia = ?",
                            {raiz, c.campos.value("Text_22").toInt()})
                          .toString(),
                      "OK");
        }
    }
}

// The sequence's boxes as a clerk types them: a Tab into each box chooses what it holds, so the
// keys replace the proposed value; the day goes in without separators; a time takes "," as its
// decimal point, and "." is no decimal point at all (refused, never 15 minutes), nor are letters.
TEST_F(FormPosSeq, DigitadoComoOBalconistaEOQueSeGrava)
{
    // The programmed time is never typed: it is the setup time shared among the pieces plus the
    // time per piece. With 4 pieces, 30 and 1,5 give 30 / 4 + 1.5 = 9; 7 and 2 give 3.75; 0,5 and
    // 3 give 3.125.
    struct Caso {
        const char* preparo;  // keys typed into each box after a Tab
        const char* unitario;
        const char* dia;
        const char* diaNaCaixa; // what the date box shows after the keys
        const char* mensagem;   // the save's refusal; empty: saved
        const char* gravado;    // preparo/unitário/tempo/dia as stored
    };
    // clang-format off
    const Caso casos[] = {
        {"30",  "1,5", "01022027", "01/02/2027", "",                                           "30/1.5/9/2027-02-01"},
        {"7",   "2",   "010227",   "01/02/27",   "",                                           "7/2/3.75/2027-02-01"},
        {"1.5", "2",   "01022027", "01/02/2027", "É necessário definir um tempo de preparo.", ""},
        {"12",  "abc", "01022027", "01/02/2027", "É necessário definir tempo por peça.",      ""},
        {"0,5", "3",   "1/2/2027", "1/2/2027",   "",                                           "0.5/3/3.125/2027-02-01"},
    };
    // clang-format on
    const int os = Ordem();
    // The quantity of 4 is what makes the expected programmed times differ from the plain sum of
    // the two boxes.
    const int raiz = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"quant", 4}});
    auto tela = Abre();
    AbreOS(tela, os);
    auto digita = [&](const char* caixa, const char* teclas) {
        auto& c = tela.Controle<QLineEdit>(QString::fromLatin1(caixa));
        // The reason matters: QLineEdit selects its whole text when the focus arrives by Tab, and
        // the keys then replace it. With the box at "0", typing 30 gives "30"; without the
        // selection the old digit would stay in the text.
        c.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(c.selectedText(), c.text()) << caixa << ": what the box holds is chosen on entry";
        QTest::keyClicks(&c, QString::fromLatin1(teclas));
    };
    // One form serves all the cases, so each must end with the edit closed. A refused case cancels
    // with CmdExcSeq, and the caption check at the end of the loop confirms it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.preparo + std::string(" ") + c.unitario + " " + c.dia);
        Sql("DELETE FROM cadseq");
        Seleciona(tela, raiz);
        tela.Clica("CmdAdiSeq");
        Preenche(tela, {{"posto", "PT1"}, {"fun", "7"}, {"Text_28", "CORTAR"}});
        // Known zeros replace whatever the form proposed, such as the setup time remembered from
        // the previous case, so each box has something for the keys to replace.
        tela.Controle<QLineEdit>("Text_23").setText("0");
        tela.Controle<QLineEdit>("Text_24").setText("0");
        digita("Text_23", c.preparo);
        digita("Text_24", c.unitario);
        digita("Text_25", c.dia);
        // Moving on to Text_28 makes the date box lose the focus as a Tab would, so it is finished
        // with before its text is compared.
        tela.Controle<QLineEdit>("Text_28").setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(tela.Texto("Text_23"), c.preparo);
        EXPECT_EQ(tela.Texto("Text_25"), c.diaNaCaixa);
        Salva(tela);
        // The cast to date drops the time of day, leaving a text such as 2027-02-01 to compare.
        const QString gravado = Linhas("SELECT tempopreparo, tempounitario, tempo, data::date FROM cadseq WHERE posicao = ?",
                                       {raiz});
        if (*c.mensagem) {
            EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(gravado, "") << "nothing stored";
            tela.Clica("CmdExcSeq");
        } else {
            EXPECT_EQ(tela.Mensagens(), QStringList{});
            EXPECT_EQ(gravado, c.gravado);
        }
        EXPECT_EQ(tela.Texto("CmdAdiSeq"), "&Adicionar");
    }
}

// ---------------------------------------------------------------- what a save writes

TEST_F(FormPosSeq, GravacaoStatusTratamentoPrimeiroServicoCustoELog)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"quant", 4}});
    // Planted on purpose with a status and a cost that a save should not leave: BL on the first
    // step and a cost of 1. The later checks see LB after the first save and 55 after the change
    // of workstation.
    const int s10 = Seq(raiz, 10, "PT1", {{"status", "BL"}, {"custo", 1}});
    auto tela = Abre();
    AbreOS(tela, os);

    // a new outside service: its status, the position's treatment mark, the first-service mark, and no cost
    tela.Clica("CmdAdiSeq");
    Preenche(tela, {{"posto", "TER"}, {"fun", "8"}, {"Text_23", "30"}, {"Text_24", "2"}, {"Text_28", "ZINCAR"}});
    // setText does not move the focus, so these two calls enter Text_24 and leave it again, as a
    // clerk would. The programmed time is then 30 / 4 + 2 = 9.5, shown as "9,500".
    tela.Controle<QLineEdit>("Text_24").setFocus();
    tela.Controle<QLineEdit>("Text_23").setFocus();
    EXPECT_EQ(tela.Texto("Text_26"), "9,500");
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Saving the new row also settles the other rows of the position: step 10 goes from BL to LB
    // as the first in line, and the new step 20 waits as BL. The mark falls on 20 because it is
    // the first outside service, although not the first step.
    EXPECT_EQ(Sequencias(raiz), "10/PT1/LB/0 20/TER/BL/1");
    EXPECT_EQ(Linhas("SELECT temtratamento, concluido FROM cadpos WHERE auto = ?", {raiz}), "1/0");
    // The comparisons are made in SQL, so they print as true. The cost must be zero or null
    // although workstation TER has a cost of 80.
    EXPECT_EQ(
        Linhas("SELECT prioridade, coalesce(custo, 0) = 0, funcionario, tempo, tempopreparo, tempounitario, nrserv = ?"
               " FROM cadseq WHERE sequencia = 20",
               {os}),
        "4/true/8/9.5/30/2/true");
    // the list shows the first sequence after a save, and the user's settings keep the new one's people and times
    EXPECT_EQ(tela.Controle<QListWidget>("List2").currentRow(), 0);
    EXPECT_EQ(tela.Texto("Text_22"), "10");
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "FrmPos", "Funcionario").toString(), "8");
    EXPECT_EQ(ConfiguracaoUsuario::Le(ctx->ctx.TituloPrograma, "FrmPos", "Setup").toString(), "30");
    // Adding a sequence writes no change log; the entries checked below come from the edit alone.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0);

    // editing: the change log (only the changed fields) and the new workstation's cost
    SelecionaSeq(tela, s10);
    // PT1 and PT2 are of the same kind, which an edit requires.
    Preenche(tela, {{"posto", "PT2"}, {"Text_28", "DOBRAR 90"}, {"Text_25", "07/12/2026"}});
    Salva(tela);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT custo FROM cadseq WHERE auto = ?", {s10}).toDouble(), 55);
    EXPECT_EQ(Linhas("SELECT ref, tela FROM cadalt"), QStringLiteral("%1/FrmPos - Sequencia").arg(s10));
    // Dates contain the separator themselves: the first entry is the field Data, 01/12/2026 before
    // and 07/12/2026 after. Trabalho has an empty old value, hence the double slash.
    EXPECT_EQ(Linhas("SELECT campo, coalesce(valant, ''), valpos FROM cadaltdad ORDER BY campo"),
              "Data/01/12/2026/07/12/2026 Posto/PT1/PT2 Trabalho//DOBRAR 90");
    // the same workstation keeps the stored cost
    Sql("UPDATE cadposto SET custo = 99 WHERE codigo = 'PT2'");
    SelecionaSeq(tela, s10);
    Preenche(tela, {{"Text_28", "DOBRAR 45"}});
    Salva(tela);
    EXPECT_EQ(Valor("SELECT custo FROM cadseq WHERE auto = ?", {s10}).toDouble(), 55);
}

// Shows that a save is all or nothing: an error in its last step must also undo the sequence row,
// the statuses and the log. A database trigger causes the error, so the form runs its normal path
// up to that point.
TEST_F(FormPosSeq, FalhaNaGravacaoNaoDeixaNada)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}});
    const int s10 = Seq(raiz, 10, "PT1", {{"status", "LB"}});
    // the position's update fails after the row and the statuses were written
    Sql("CREATE OR REPLACE FUNCTION falha_pos() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF EXISTS (SELECT 1 FROM cadseq WHERE posicao = NEW.auto AND trabalho = 'FALHA') THEN"
        " RAISE EXCEPTION 'falha de teste'; END IF; RETURN NEW; END $$");
    // The trigger raises just when it finds a sequence of that position with the text FALHA, so
    // the error itself proves that the sequence was written first. Updates of other positions pass
    // through.
    Sql("CREATE TRIGGER falha_pos BEFORE UPDATE ON cadpos FOR EACH ROW EXECUTE FUNCTION falha_pos()");
    auto tela = Abre();
    AbreOS(tela, os);
    SelecionaSeq(tela, s10);
    Preenche(tela, {{"Text_28", "FALHA"}, {"Text_23", "20"}});
    Salva(tela);
    const QStringList erro = tela.Mensagens();
    ASSERT_EQ(erro.size(), 1);
    // The server's text may come with more around it, so the check looks for the raised phrase and
    // not for the whole message.
    EXPECT_TRUE(erro[0].contains("falha de teste")) << qPrintable(erro[0]);
    // These are the planted values: no text, setup time 10 and status LB, although the form sent
    // FALHA and 20.
    EXPECT_EQ(Linhas("SELECT trabalho IS NULL, tempopreparo, status FROM cadseq WHERE auto = ?", {s10}), "true/10/LB");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0);
    // The trigger belongs to the database and outlives the form, so it has to be taken off again.
    // The function can stay, since CREATE OR REPLACE accepts an existing one.
    Sql("DROP TRIGGER falha_pos ON cadpos");
}

// ---------------------------------------------------------------- moving

TEST_F(FormPosSeq, MoverSequencias)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}});
    // The statuses already match the order of the steps, first LB and the others BL, so the moves
    // that do nothing can be checked against an unchanged picture.
    const int s10 = Seq(raiz, 10, "PT1", {{"status", "LB"}});
    const int s20 = Seq(raiz, 20, "TER", {{"status", "BL"}});
    const int s30 = Seq(raiz, 30, "PT2", {{"status", "BL"}});
    auto tela = Abre();
    AbreOS(tela, os);

    // the first one up and the last one down do nothing
    SelecionaSeq(tela, s10);
    tela.Clica("CmdSeqUp");
    SelecionaSeq(tela, s30);
    tela.Clica("CmdSeqDn");
    EXPECT_EQ(Sequencias(raiz), "10/PT1/LB/0 20/TER/BL/0 30/PT2/BL/0");
    EXPECT_EQ(Valor("SELECT count(*) FROM cadalt").toInt(), 0);

    // the outside service moves first: statuses, first-service mark, log and the moved one selected
    SelecionaSeq(tela, s20);
    tela.Clica("CmdSeqUp");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // A move swaps the step numbers of two neighbours: s20 takes 10 and s10 takes 20. Status
    // follows the place and not the row, so TER becomes LB and PT1 goes back to BL, and TER gains
    // the first-service mark.
    EXPECT_EQ(Sequencias(raiz), "10/TER/LB/1 20/PT1/BL/0 30/PT2/BL/0");
    // Both rows changed their step, so there are two log entries, one per sequence with its old
    // and new number. ref is stored as text, and the cast sorts it by number.
    EXPECT_EQ(Linhas("SELECT a.ref, a.tela, d.campo, d.valant, d.valpos FROM cadalt a JOIN cadaltdad d"
                     " ON d.codalt = a.codigo ORDER BY a.ref::int"),
              QStringLiteral("%1/FrmPos - Sequencia/Sequencia/10/20 %2/FrmPos - Sequencia/Sequencia/20/10")
                  .arg(s10)
                  .arg(s20));
    EXPECT_EQ(tela.Controle<QListWidget>("List2").currentItem()->data(Qt::UserRole).toInt(), s20);

    // an execution on either sequence refuses
    for (int apontada : {s20, s10}) {
        Sql("DELETE FROM cadexe");
        f->Execucao(apontada, 1);
        SelecionaSeq(tela, s20);
        tela.Clica("CmdSeqDn");
        EXPECT_EQ(tela.Mensagens(), QStringList{"Não é permitido alterar uma sequencia com apontamento."});
        EXPECT_EQ(Sequencias(raiz), "10/TER/LB/1 20/PT1/BL/0 30/PT2/BL/0");
    }
}

// ---------------------------------------------------------------- workstation, status, conclusion

TEST_F(FormPosSeq, PostoStatusConclusaoEReabertura)
{
    Parametros({{"SeqAltMatApon", 1}});
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}});
    const int s10 = Seq(raiz, 10, "PT1", {{"status", "LB"}});
    const int s20 = Seq(raiz, 20, "TER", {{"status", "BL"}});
    const int s30 = Seq(raiz, 30, "EXP", {{"status", "EX"}});
    auto tela = Abre();
    AbreOS(tela, os);

    // the check boxes by the workstation's kind
    struct Vis {
        int programa;
        bool fat, alt;
    };
    for (const Vis& v : {Vis{s10, false, true}, Vis{s20, true, false}, Vis{s30, false, false}}) {
        SelecionaSeq(tela, v.programa);
        // isHidden looks at the widget's own state. isVisible would also be false whenever a
        // parent is not shown, and could not tell a check box the form has hidden.
        EXPECT_EQ(!tela.Controle<QCheckBox>("ChkFatTrat").isHidden(), v.fat) << v.programa;
        EXPECT_EQ(!tela.Controle<QCheckBox>("ChkEnviaSemi").isHidden(), v.fat) << v.programa;
        EXPECT_EQ(!tela.Controle<QCheckBox>("ChkAlteraMat").isHidden(), v.alt) << v.programa;
    }

    // the toggle: LB asks to block, BL asks to release, EX asks nothing; executions do not stop it
    f->Execucao(s10, 1);
    SelecionaSeq(tela, s10);
    // The answer is lined up before the double click, because the question is asked and answered
    // inside that event. The answers run Sim, Nao, Sim, so the status goes LB to BL, stays BL, and
    // returns to LB.
    tela.Responde("Deseja bloquear essa sequencia?", R::Sim);
    DuploClique(tela, "LbStatus");
    EXPECT_EQ(tela.Texto("LbStatus"), "BL");
    tela.Responde("Deseja liberar essa sequencia?", R::Nao);
    DuploClique(tela, "LbStatus");
    EXPECT_EQ(tela.Texto("LbStatus"), "BL");
    tela.Responde("Deseja liberar essa sequencia?", R::Sim);
    DuploClique(tela, "LbStatus");
    EXPECT_EQ(tela.Texto("LbStatus"), "LB");
    // The three questions count as messages, and reading the list empties it, so the next check
    // sees just what s30 causes.
    EXPECT_EQ(tela.Mensagens().size(), 3);
    SelecionaSeq(tela, s30);
    DuploClique(tela, "LbStatus");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Sequencias(raiz), "10/PT1/LB/0 20/TER/BL/0 30/EXP/EX/0");

    // an ungrouped sequence of an order in programming concludes and reopens
    SelecionaSeq(tela, s10);
    // One button works both ways: its caption is Concluir on an open sequence and Abrir on a
    // concluded one, and the frame's title gains an X while it is concluded.
    tela.Clica("CmdConcluirSeq");
    EXPECT_EQ(tela.Texto("CmdConcluirSeq"), "Abrir");
    EXPECT_EQ(tela.Texto("FmSeq"), "Dados Sequência: X");
    tela.Clica("CmdConcluirSeq");
    EXPECT_EQ(tela.Texto("CmdConcluirSeq"), "Concluir");
    EXPECT_EQ(Valor("SELECT concluido FROM cadseq WHERE auto = ?", {s10}).toInt(), 0);

    // a grouped one of an order not in production cannot be concluded; in production it concludes its group,
    // unless one of the group runs or is paused
    const int outraOS = Ordem({{"situacao", 1}});
    const int outraPos = Posicao(outraOS, 0, "1", "BASE");
    const int grupo = Seq(outraPos, 10, "PT1", {{"autoagru", 77}});
    Sql("UPDATE cadseq SET autoagru = 77 WHERE auto = ?", {s20});
    // The group number was written behind the form's back. Going through s10 makes the choice of
    // s20 a real change of selection, so the form takes up the row again.
    SelecionaSeq(tela, s10);
    SelecionaSeq(tela, s20);
    tela.Clica("CmdConcluirSeq");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é possivel concluir uma sequencia que a o.s. não esteja em produção."});
    Sql("UPDATE cados SET situacao = 1 WHERE nrserv = ?", {os});
    // The paused execution belongs to the other order's sequence, not to the selected s20: the
    // check has to look at the whole group. The form is not reselected between the clicks, so each
    // click must look at the current state of the tables.
    const int exe = f->Execucao(grupo, 0, {{"pausado", 1}});
    tela.Clica("CmdConcluirSeq");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é possivel concluir uma sequencia que esteja pausada ou em execução."});
    Sql("UPDATE cadexe SET pausado = 0 WHERE auto = ?", {exe});
    tela.Clica("CmdConcluirSeq");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT concluido FROM cadseq WHERE autoagru = 77 ORDER BY auto"), "1 1");

    // reopening: the group's right refuses it; an order that left production refuses the group
    ctx->ctx.GrupoUsuario = semente->Grupo(
        "Sem reabrir",
        {testkit::Direito("MnServ"), testkit::Direito("MnPos"), testkit::Direito("CadSeqBloqReabrirSeq")});
    tela.Clica("CmdConcluirSeq");
    // Caixas is read here because the title matters as well as the text.
    auto caixas = tela.Caixas();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Você não tem permissão para reabrir sequências.");
    EXPECT_EQ(caixas[0].titulo, "Acesso negado");
    ctx->ctx.GrupoUsuario = semente->Grupo("Posicoes", {testkit::Direito("MnServ"), testkit::Direito("MnPos")});
    // This time it is the other order that leaves production while the order of s20 stays in it.
    // Together with the refusal on concluding, this covers both sides of the group.
    Sql("UPDATE cados SET situacao = 0 WHERE nrserv = ?", {outraOS});
    tela.Clica("CmdConcluirSeq");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel abrir uma sequencia que a o.s. não esteja em produção."});
    Sql("UPDATE cados SET situacao = 1 WHERE nrserv = ?", {outraOS});
    tela.Clica("CmdConcluirSeq");
    EXPECT_EQ(Linhas("SELECT concluido FROM cadseq WHERE autoagru = 77 ORDER BY auto"), "0 0");

    // with AponConSeqAuto at its default the command stays disabled
    Parametros({{"AponConSeqAuto", 1}});
    // A new form is opened after the parameter changes, and the state of its button is checked as
    // it stands right after the order is loaded.
    auto outra = Abre();
    AbreOS(outra, os);
    EXPECT_FALSE(outra.Controle<QPushButton>("CmdConcluirSeq").isEnabled());
}

// ---------------------------------------------------------------- other screens

TEST_F(FormPosSeq, ConversaoDeTempoETelasAbertasPeloNome)
{
    const int os = Ordem();
    const int raiz = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"quant", 4}});
    Seq(raiz, 10, "PT1", {{"tempopreparo", 30}});
    ctx->ctx.GrupoUsuario = semente->Grupo(
        "Agrupa", {testkit::Direito("MnServ"), testkit::Direito("MnPos"), testkit::Direito("mnuAgruSeq")});
    auto tela = Abre();
    AbreOS(tela, os);

    // F7 on the time per piece: the converter carries 90 minutes back and the programmed time follows
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmConvHora", [](TelaTeste& d) {
        d.Digita("Text_2", "90");
        d.Clica("CmdDefinir");
    });
    tela.Tecla("Text_24", Qt::Key_F7);
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(tela.Texto("Text_24"), "90,000");
    // With 4 pieces and a setup time of 30 the programmed time is 30 / 4 + 90 = 97.5. The value
    // brought back counts as a change, so the form enters edit mode and the edit is cancelled
    // before going on.
    EXPECT_EQ(tela.Texto("Text_26"), "97,500");
    EXPECT_EQ(tela.Texto("CmdAdiSeq"), "&Salvar");
    tela.Clica("CmdExcSeq");

    // the screens of other subsystems, by name; the two material dialogs open modal
    Clique(tela, "LblAgru");
    {
        auto defMat = TelaTeste::QuandoAbrir(*ctx, "FrmDefineMaterial", [](TelaTeste& d) { d.Clica("CmdSair"); });
        auto lk = TelaTeste::QuandoAbrir(*ctx, "FrmCadSeqLK", [](TelaTeste& d) { d.Form().close(); });
        tela.Clica("CmdDefMat");
        tela.Clica("CmdLK");
        EXPECT_EQ(defMat.Aberturas(), 1);
        EXPECT_EQ(lk.Aberturas(), 1);
    }
    Parametros({{"AgruSeqProg", 1}});
    Clique(tela, "LblAgru");
    // The grouping label is clicked once with AgruSeqProg at 0 and once at 1. Both clicks ask for
    // the same screen and report it as unavailable, hence two equal messages.
    const QStringList esperadas{MensagemTelaIndisponivel<TelaAgrupamentoPrograma>(),
                                MensagemTelaIndisponivel<TelaAgrupamentoPrograma>()};
    EXPECT_EQ(tela.Mensagens(), esperadas);

    // the work standards need a workstation
    tela.Clica("CmdAdiSeq");
    tela.Clica("CmdPadTrab");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário selecionar um posto!"});
    tela.Clica("CmdExcSeq");

    // the operation label follows the selected sequence
    EXPECT_EQ(tela.Texto("LblOpe"), "Operação: CORTE");
    // The picture is taken at the form's current size, so the size is fixed first to keep captures
    // comparable.
    tela.Form().resize(1010, 680);
    tela.Captura(QStringLiteral("FrmPos_Sequencias"), TelaTeste::Tamanho::Atual);
}

} // namespace
