// The positions editor's other pages on the real server: the weight by the raw material's format,
// the sheet-usage checks, the materials, services and non-conformity grids, deleting material
// lines, the drawing files, the dimensions and the stock moves.
#include "ApoioTesteFrmPos.h"
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "sheets/ficha/ArquivoDesenho.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "sheets/formulas/ModuloFormatoCalculo.h"
#include "sheets/gabaritos/GabaritoView.h"
#include "sheets/gabaritos/SementesGabaritos.h"
#include "sheets/telas/CtrlFormula.h"
#include "testkit/ServicosTeste.h"

#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Seeds an order and its positions in the database, opens the editor on them, drives its controls
// and then compares three things: the messages shown, the rows in the grids and the rows stored on
// the server. Rows and parameters are usually written before Abre and AbreOS, and where a test
// writes them later it is to see whether an open screen notices. Mensagens hands over the messages
// since the last reading and empties the list, so an expectation covers just the steps after the
// previous one. Rows of the grids are read through the static helpers here, which find columns by
// field name.
class FormPosPag : public FormPos {
protected:
    void SetUp() override
    {
        // The base set-up must come first, because the statements below already use its connection
        // and helpers.
        FormPos::SetUp();
        for (const char* t : {"CadDesenho", "CadMovEst", "CadCom"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // Purchase needs start switched off. A test that wants them turns them on and then opens a
        // new screen, so the grids are built with the purchase columns.
        Parametros({{"AutoGeraNecCom", 0}, {"AutoGeraNecComServ", 0}, {"UsarDesenhoRevisao", "0"}});
        PostoAtivo(QStringLiteral("TER"), 3);
        // Codes 5 and 6 are cleared before the insert so that rows left under these codes cannot
        // clash with it. The service grid and the change of service in the panel rely on both.
        Sql("DELETE FROM cadtrat WHERE codigo IN (5, 6)");
        Sql("INSERT INTO cadtrat (codigo, descricao, unidade) VALUES (5, 'ZINCAGEM', 'KG'), (6, 'PINTURA', 'M2')");
    }
    static QTableView& Grade(TelaTeste& t, const char* nome)
    {
        return t.Controle<QTableView>(QString::fromLatin1(nome));
    }
    // The cast result is dereferenced at once, so the grid named must exist and hold a
    // ModeloLinhas. The dimensions grid is read through its plain model() instead.
    static ModeloLinhas& Modelo(TelaTeste& t, const char* grade)
    {
        return *dynamic_cast<ModeloLinhas*>(Grade(t, grade).model());
    }
    // The rows of a grid, the fields given joined by "/" and rows by " ".
    static QString Linhas(TelaTeste& t, const char* grade, QStringList campos)
    {
        // This name hides the base suite's Linhas, which runs a query. That is why the tests write
        // SuiteModuloOS::Linhas when they mean the database. Here an empty grid gives an empty
        // text and an empty cell leaves its place between the slashes, as in "AG2///" for a code
        // followed by three empty fields.
        ModeloLinhas& m = Modelo(t, grade);
        QStringList linhas;
        for (int i = 0; i < m.rowCount(); ++i) {
            QStringList l;
            for (const QString& c : campos)
                l << m.data(m.index(i, m.Coluna(c))).toString();
            linhas << l.join(QLatin1Char('/'));
        }
        return linhas.join(QLatin1Char(' '));
    }
    static void Sai(TelaTeste& t, const char* caixa)
    {
        // The event is sent straight to the box, so its leave handler runs even when the window
        // does not have the real keyboard focus. sendEvent returns after the handler;
        // processEvents then runs whatever the handler queued.
        QFocusEvent sai(QEvent::FocusOut);
        QApplication::sendEvent(&t.Controle<QLineEdit>(QString::fromLatin1(caixa)), &sai);
        QApplication::processEvents();
    }
    static void Tecla(QWidget& w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Takes the widget itself, unlike the screen's own Tecla, which takes the name of a box.
        // Key_Delete has to reach the grid this way.
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(&w, &e);
        QApplication::processEvents();
    }
};

// ---------------------------------------------------------------- weight

TEST_F(FormPosPag, PesoPeloFormatoDaMateriaPrima)
{
    // One raw material per format code, with a unit and coefficient that give a result easy to
    // check by hand. Format 9 stands for a format without a calculation and must give zero in both
    // boxes.
    Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto, formato, unidade, coeficiente, altura, largura, "
        "comprimento,"
        " inativo) VALUES"
        " ('F0', 'CHAPA KG', 1, 0, 'KG', 7.85, 3, 1000, 2000, 0),"
        " ('F1', 'BARRA MT', 1, 1, 'MT', 1, 0, 0, 6000, 0),"
        " ('F2', 'CHAPA M2', 1, 2, 'M2', 1, 0, 1000, 2000, 0),"
        " ('F4', 'PERFIL KG', 1, 4, 'KG', 2, 0, 0, 6000, 0),"
        " ('F5', 'BLOCO KG', 1, 5, 'KG', 7.85, 0, 0, 0, 0),"
        " ('F9', 'OUTRO', 1, 9, 'KG', 7.85, 0, 0, 0, 0)");
    double pesoPerfil = 0, qtdPerfil = 0;
    // The profile's expected weight comes from the same routine the program uses, so for F4 the
    // test proves that the screen passes on the right values and shows the result, not that the
    // formula is right. The assertion that follows keeps a zero from matching a screen that
    // calculated nothing.
    ModuloFormatoCalculo::CalculaPerfilPeso(ctx->ctx, "F4", 1500, pesoPerfil, qtdPerfil);
    ASSERT_GT(pesoPerfil, 0);
    struct Caso {
        const char* mp;
        const char* esp;
        const char* larg;
        const char* comp;
        QString peso, qtd;
    };
    // The boxes show three decimals with a comma, so the number is put in that form before it is
    // compared as text.
    const QString perfil = QString::number(pesoPerfil, 'f', 3).replace('.', ',');
    // clang-format off
    const Caso casos[] = {
        {"F0", "3",  "1000", "2000", "47,100", "47,100"},
        {"F1", "0",  "0",    "1500", "0,000",  "1,500"},
        {"F2", "0",  "1000", "2000", "0,000",  "2,000"},
        {"F4", "0",  "0",    "1500", perfil,   perfil},
        {"F5", "10", "100",  "100",  "0,785",  "0,785"},
        {"F9", "3",  "1000", "2000", "0,000",  "0,000"},
        {"F1", "0",  "",     "1500", "0,000",  "1,500"}, // an empty width becomes 0 first
    };
    // clang-format on
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}});
    auto tela = Abre();
    AbreOS(tela, os);
    // Sizes are in millimetres. F0 gives 3 x 1000 x 2000 x 7.85 / 1,000,000 = 47.1 kg, shown as
    // weight and as quantity. F1 turns 1500 mm into 1.5 m and F2 turns 1000 x 2000 into 2 m², both
    // with no weight. F5 is a block of 10 x 100 x 100, so 100,000 x 7.85 / 1,000,000 = 0.785. The
    // cases share one screen, so every case sets all three size boxes itself.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mp);
        Lookup(tela, "CtrlMP").setCodigo(QString::fromLatin1(c.mp));
        tela.Controle<QLineEdit>("Text_8").setText(QString::fromLatin1(c.esp));
        tela.Controle<QLineEdit>("Text_9").setText(QString::fromLatin1(c.larg));
        tela.Controle<QLineEdit>("Text_10").setText(QString::fromLatin1(c.comp));
        // Setting the text by code does not leave the box. The calculation is started by leaving
        // the length, the last of the three sizes.
        Sai(tela, "Text_10");
        EXPECT_EQ(tela.Texto("Text_11"), c.peso);
        EXPECT_EQ(tela.Texto("Text_13"), c.qtd);
        // Matters for the last case, where the width is set empty: the box must have been filled
        // by the time the calculation is done.
        EXPECT_FALSE(tela.Texto("Text_9").isEmpty());
    }
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    tela.Clica("CmdExc");

    // plastics and production type 2 leave what was typed
    for (int tipo : {1, 2}) {
        SCOPED_TRACE(tipo);
        // Written before a new screen is opened, so that this screen works with the production
        // type under test.
        Parametros({{"TipoProducao", tipo}});
        auto outra = Abre();
        AbreOS(outra, os);
        Seleciona(outra, pos);
        Lookup(outra, "CtrlMP").setCodigo("F0");
        // Two different values are used on purpose. For F0 the calculation puts one and the same
        // number in both boxes, so 5 and 2 can survive only if it did not run.
        outra.Controle<QLineEdit>("Text_11").setText("5");
        outra.Controle<QLineEdit>("Text_13").setText("2");
        Sai(outra, "Text_10");
        EXPECT_EQ(outra.Texto("Text_11"), "5");
        EXPECT_EQ(outra.Texto("Text_13"), "2");
    }
}

// Walks through the checks made before the sheet-usage screen opens. The cases build on one
// another: each keeps what the earlier ones typed and mends the field that was just refused, so
// their order cannot be changed freely.
TEST_F(FormPosPag, ChecagensDoCalculoDeChapa)
{
    const int os = Ordem();
    // The quantity of 0 triggers the first refusal, while the 1000 x 2000 sheet keeps the sheet
    // size from being refused before the piece has been checked.
    Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"quant", 0}, {"chapaw", 1000}, {"chapah", 2000}});
    auto tela = Abre();
    AbreOS(tela, os);
    struct Caso {
        const char* caixa; // the box set right before the click (nullptr: none)
        const char* valor;
        QString mensagem;
        const char* foco;
    };
    // clang-format off
    const Caso casos[] = {
        {nullptr,   "",     "O Campo Quant. deve ser preenchido e com valor maior que 0.", "Text_2"},
        {"LblQuant","3",    "O Campo Largura da Peça deve ser preenchido e com valor maior que 0.", "Text_9"},
        {"Text_9",  "100",  "O Campo Comprimento da Peça deve ser preenchido e com valor maior que 0.", "Text_10"},
        {"Text_12", "0",    "O Campo Largura da Chapa deve ser preenchido e com valor maior 0.", "Text_12"},
        {"Text_12", "1000", "", ""},
    };
    // clang-format on
    tela.Controle<QLineEdit>("Text_9").setText("0");
    // The piece starts at 0 x 0, so with the quantity mended the width is the next field refused,
    // and after it the length.
    tela.Controle<QLineEdit>("Text_10").setText("0");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        // The quantity is corrected in a label and not in an edit box, so it needs its own control
        // type.
        if (c.caixa && QLatin1String(c.caixa) == QLatin1String("LblQuant"))
            tela.Controle<QLabel>("LblQuant").setText(QString::fromLatin1(c.valor));
        else if (c.caixa)
            tela.Controle<QLineEdit>(QString::fromLatin1(c.caixa)).setText(QString::fromLatin1(c.valor));
        // The length stays 0 until the last case. In the fourth case the piece length and the
        // sheet width are therefore both 0, and the message about the sheet width shows that it is
        // checked before the piece length. For the last case the length becomes 200 and nothing is
        // left to refuse.
        if (QLatin1String(c.foco).isEmpty())
            tela.Controle<QLineEdit>("Text_10").setText("200");
        tela.Clica("CmdCalc");
        if (c.mensagem.isEmpty()) {
            // Getting as far as the request for the sheet-usage screen proves that the checks
            // passed. That screen is not available in this test, so the message saying so is the
            // sign of success.
            EXPECT_EQ(tela.Mensagens(), QStringList{MensagemTelaIndisponivel<TelaAproveitamentoChapa>()});
            continue;
        }
        EXPECT_EQ(tela.Mensagens(), QStringList{c.mensagem});
        // A refusal must also put the cursor in the field to be mended. After a missing quantity
        // that is Text_2, although the quantity checked is the one in the label.
        EXPECT_EQ(tela.Foco(), QString::fromLatin1(c.foco));
    }
}

// ---------------------------------------------------------------- grids

TEST_F(FormPosPag, GradesDeMateriaisServicosERNC)
{
    // The same order is shown on two screens, first without and then with the purchase parameters,
    // because these decide which columns and which rows the grids have.
    const int os = Ordem();
    // Four pieces are the factor behind the totals: 2 washers per piece make 8, 3 screws make 12
    // and 2 of the service make 8. The quote in the drawing number makes the history search below
    // fail if the text is put into a query unescaped.
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"quant", 4}, {"bruta", "D'X"}});
    Produto("AG1", {{"descricao", "ARRUELA"}, {"tipoproduto", 2}});
    Produto("AG2", {{"descricao", "PARAFUSO"}, {"tipoproduto", 2}});
    const int propria =
        f->Insere("cadositem", {{"autopos", pos}, {"codigo", "MP1"}, {"quant", 1}, {"tipoproduto", "1"}}).toInt();
    // This link is what makes MP1 the position's own raw-material line. Without needs the grid
    // leaves it out and counts 2 materials; with them it is listed and the count is 3.
    Sql("UPDATE cadpos SET autoositem = ? WHERE auto = ?", {propria, pos});
    const int arruela = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "AG1"}, {"quant", 2}}).toInt();
    const int parafuso = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "AG2"}, {"quant", 3}}).toInt();
    // the arruela: an older need with a part-received order, a newer one without
    Sql("INSERT INTO cadcom (auto, nrped, quant, quantfat) VALUES (501, 77, 10, 4), (502, 78, 5, 5)");
    f->Insere("cadneccom", {{"autoositem", arruela}, {"idpedcom", 501}, {"bloqueado", 0}});
    // Inserted after the need that has the order, so it is the newest. The grid must show this
    // need's number together with order 77, which belongs to the older one: neither may hide the
    // other.
    const int novaNec = f->Insere("cadneccom", {{"autoositem", arruela}, {"bloqueado", 0}}).toInt();
    // the services: one outside service with a fully received order; an ordinary step is not listed
    const int ter = f->Sequencia(pos, 10, "TER", {{"codtrat", 5}, {"qtd", 2}});
    f->Sequencia(pos, 20, "PT1");
    // A service's need is tied to the sequence through programa, not to a material line. Order 502
    // has 5 received of 5, hence "Recb. Total", while 501 with 4 of 10 gives "Recb. Parcial".
    f->Insere("cadneccom", {{"programa", ter}, {"idpedcom", 502}, {"bloqueado", 0}});

    auto tela = Abre();
    AbreOS(tela, os);
    EXPECT_EQ(Linhas(tela, "DBAgre", {"Codigo", "Quant", "Total"}), "AG1/2/8 AG2/3/12");
    EXPECT_EQ(tela.Texto("FmAgre"), "Materiais utilizados na posição (2):");
    EXPECT_EQ(Linhas(tela, "DBTrat", {"Sequencia", "Codigo", "Descricao", "QtdTotal"}), "10/5/ZINCAGEM/8");
    // Coluna answers -1 for a field the grid does not have. Without purchase needs the situation
    // column is absent, not just empty.
    EXPECT_EQ(Modelo(tela, "DBTrat").Coluna("Situacao"), -1);

    // with the purchase needs: the own line too, the last need and its order's situation
    Parametros({{"AutoGeraNecCom", 1}, {"AutoGeraNecComServ", 1}});
    // The first screen was built without the purchase columns, so a second one is opened after the
    // parameters change.
    auto com = Abre();
    AbreOS(com, os);
    EXPECT_EQ(Linhas(com, "DBAgre", {"Codigo", "NrNecessidadeCompra", "NrPedidoCompra", "Situacao"}),
              QStringLiteral("AG1/%1/77/Recb. Parcial MP1/// AG2///").arg(novaNec));
    EXPECT_EQ(com.Texto("FmAgre"), "Materiais utilizados na posição (3):");
    ModeloLinhas& agre = Modelo(com, "DBAgre");
    EXPECT_EQ(agre.headerData(agre.Coluna("Descricao"), Qt::Horizontal).toString(), "Item");
    // Grey marks the lines that cannot be changed here: AG1 has a purchase order and MP1 is the
    // position's own material. AG2 has neither, so its background role returns nothing and the
    // grid's normal colour stays.
    EXPECT_EQ(agre.data(agre.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_EQ(agre.data(agre.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    EXPECT_FALSE(agre.data(agre.index(2, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(Linhas(com, "DBTrat", {"Sequencia", "NrPedidoCompra", "Situacao"}), "10/78/Recb. Total");
    (void)parafuso;

    // the non-conformity history: same customer, drawing with a quote, a null revision matching an empty box
    const int antiga = Ordem();
    const int posAntiga = Posicao(antiga, 0, "1", "SUPORTE", {{"bruta", "D'X"}});
    // The revision is forced to NULL in the database. A plain SQL comparison of NULL with an empty
    // text is not true, so the search has to treat the two as equal or this record would vanish
    // from the list.
    Sql("UPDATE cadpos SET revisao = NULL WHERE auto = ?", {posAntiga});
    const int seqAntiga = f->Sequencia(posAntiga, 10, "PT1");
    Sql("INSERT INTO cadclarnc (auto, descricao) VALUES (3, 'DIMENSIONAL') ON CONFLICT DO NOTHING");
    f->Insere("cadsolrnc", {{"programa", seqAntiga}, {"situacao", 2}, {"problema", "FURO"}, {"autoclarnc", 3}});
    // Same sequence but another situation: this record must not appear, while the one in situation
    // 2 above does.
    f->Insere("cadsolrnc", {{"programa", seqAntiga}, {"situacao", 1}, {"problema", "ABERTA"}});
    const int outraCli = Ordem();
    // An order with the same drawing but no customer. Its record in situation 2 would be listed if
    // the search went by drawing alone.
    Sql("UPDATE cados SET cliente = NULL WHERE nrserv = ?", {outraCli});
    const int posOutra = Posicao(outraCli, 0, "1", "SUPORTE", {{"bruta", "D'X"}});
    f->Insere("cadsolrnc", {{"programa", f->Sequencia(posOutra, 10, "PT1")}, {"situacao", 2}, {"problema", "OUTRO"}});
    // The records were inserted after this screen had opened the order, so they can be seen only
    // if the history is read when its tab is chosen.
    com.Controle<QTabWidget>("SSTab1").setCurrentIndex(4);
    QApplication::processEvents();
    EXPECT_EQ(Linhas(com, "DBGridRNC", {"Classificacao", "NrServ", "Problema"}),
              QStringLiteral("DIMENSIONAL/%1/FURO").arg(antiga));
    ModeloLinhas& rnc = Modelo(com, "DBGridRNC");
    EXPECT_EQ(rnc.headerData(rnc.Coluna("NrServ"), Qt::Horizontal).toString(), "O.S. Origem");
    // the request form is another subsystem's; opening it needs MnCopiaOS
    ctx->ctx.GrupoUsuario = semente->Grupo(
        "Copia", {testkit::Direito("MnServ"), testkit::Direito("MnPos"), testkit::Direito("MnCopiaOS")});
    // The user's group was changed with the screen already open, so the right to open the request
    // form has to be looked up at the double click.
    Grade(com, "DBGridRNC").setCurrentIndex(rnc.index(0, 0));
    Q_EMIT Grade(com, "DBGridRNC").doubleClicked(rnc.index(0, 0));
    EXPECT_EQ(com.Mensagens(), QStringList{MensagemTelaIndisponivel<TelaSolicitacaoRNC>()});
    com.Controle<QTabWidget>("SSTab1").setCurrentIndex(1);
    com.Form().resize(1010, 680);
    com.Captura(QStringLiteral("FrmPos_Agregados"), TelaTeste::Tamanho::Atual);
}

// Three lines are deleted in one go: A1 has a need without an order, B2 a need with order 90, and
// C3 nothing at all. The deletion goes line by line and stops at the first refusal, so A1 goes, B2
// is refused and C3 stays although nothing protects it.
TEST_F(FormPosPag, ExclusaoDeMateriaisParaNoPrimeiroComPedido)
{
    Parametros({{"AutoGeraNecCom", 1}});
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}});
    Produto("A1", {{"descricao", "A PRIMEIRO"}, {"tipoproduto", 2}});
    Produto("B2", {{"descricao", "B SEGUNDO"}, {"tipoproduto", 2}});
    Produto("C3", {{"descricao", "C TERCEIRO"}, {"tipoproduto", 2}});
    const int a = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "A1"}, {"quant", 1}}).toInt();
    const int b = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "B2"}, {"quant", 1}}).toInt();
    const int c = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "C3"}, {"quant", 1}}).toInt();
    // Nothing has been received yet (0 of 1). The existence of the order is enough to protect the
    // line.
    Sql("INSERT INTO cadcom (auto, nrped, quant, quantfat) VALUES (601, 90, 1, 0)");
    f->Insere("cadneccom", {{"autoositem", a}, {"bloqueado", 0}});
    f->Insere("cadneccom", {{"autoositem", b}, {"idpedcom", 601}, {"bloqueado", 0}});
    auto tela = Abre();
    AbreOS(tela, os);
    auto& grade = Grade(tela, "DBAgre");
    grade.selectAll();
    // The answer is set before the key is pressed, because the question comes up while the key is
    // being handled.
    tela.Responde("Deseja realmente excluir este(s) materiais(s)?", R::Sim);
    Tecla(grade, Qt::Key_Delete);
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente excluir este(s) materiais(s)?",
                           "Não é possivel excluir um material que já existe pedido de compra."}));
    // A1 stays deleted after the refusal of B2: the lines already done are not taken back.
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT codigo FROM cadositem WHERE autopos = ? ORDER BY codigo", {pos}), "B2 C3");
    // The need goes with its line, so no purchase need is left pointing at a material that is
    // gone.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadneccom WHERE autoositem = ?", {a}).toInt(), 0);
    // One change record, for the line really deleted, with the code as old value and the word for
    // deletion as new value. B2 and C3 must leave no trace here.
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT a.ref, a.tela, d.campo, d.valant, d.valpos FROM cadalt a"
                                    " JOIN cadaltdad d ON d.codalt = a.codigo"),
              QStringLiteral("%1/FrmPos - Posicao/Material/A1/EXCLUSÃO").arg(pos));
    EXPECT_EQ(Linhas(tela, "DBAgre", {"Codigo"}), "B2 C3");
    (void)c;
    // an empty selection says so
    grade.clearSelection();
    Tecla(grade, Qt::Key_Delete);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Selecione o material a ser Excluído."});
}

// The material panel (template -7 and its built-in hooks): the work text of the selected sequence
// gets the material appended, the line is linked to the sequence; an inactive product and a
// concluded sequence are refused.
TEST_F(FormPosPag, PainelDeMateriaisTrabalhoDaSequenciaEChecagens)
{
    Parametros({{"AddMatTrabSeq", 1}, {"BloqOSItemSeqConcluida", 1}});
    // The template has to be in the database before the panel can load it as number -7 further
    // down.
    SementesGabaritos::InsereGabaritoAgregadosPosicao(*ctx->ctx.DBPrincipal);
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}});
    // The first sequence of the position is the one selected when the order opens, so the material
    // goes to this one without a click in the list. The second is concluded and serves for the
    // refusal at the end.
    const int s10 = f->Sequencia(pos, 10, "PT1", {{"trabalho", "CORTAR"}});
    const int s20 = f->Sequencia(pos, 20, "PT1", {{"concluido", 1}});
    // The two single quotes after 1/2 are part of the test: in the work text they must turn into
    // backticks.
    Produto("PQ", {{"descricao", "PORCA 1/2''"}, {"tipoproduto", 2}});
    Produto("INAT", {{"descricao", "VELHO"}, {"tipoproduto", 2}, {"inativo", 1}});
    auto tela = Abre();
    AbreOS(tela, os);
    auto& gb = tela.Controle<GabaritoView>("GbAgre");
    // Item 0 means a new line. The template is loaded directly here, without the Inserir path that
    // the next test follows.
    gb.Carrega(-7, 0);
    QLineEdit* codigo = nullptr;
    // The field is looked up by name, in any letter case. The assertion after the loop catches a
    // missing field as well as one that is not an edit box, since qobject_cast then gives null.
    for (auto it = gb.ObjetosCampos().cbegin(); it != gb.ObjetosCampos().cend(); ++it)
        if (it.key().compare("TxtCodigo", Qt::CaseInsensitive) == 0)
            codigo = qobject_cast<QLineEdit*>(it.value());
    ASSERT_NE(codigo, nullptr);
    auto* qtd = qobject_cast<QLineEdit*>(gb.Txt(3));
    ASSERT_NE(qtd, nullptr);
    // Runs the check made before saving, without saving. The signal carries the flag by reference
    // and the handler sets it before the emit returns, so the answer can be read at once. True
    // means the save would go on.
    auto valida = [&](const char* produto) {
        codigo->setText(QString::fromLatin1(produto));
        bool cancelar = false;
        Q_EMIT gb.ValidaGravar(cancelar, gb.ObjetosCampos());
        return !cancelar;
    };

    // a new line of the selected sequence: the material appended to its work text, the line linked
    ASSERT_TRUE(valida("PQ"));
    qtd->setText("3");
    codigo->setText("PQ");
    // Raises just the step before the insert. No row is written by it, which is why the line is
    // inserted by hand below and AposSalvarAgre is then called with its number to do the linking.
    Q_EMIT gb.AntesInserir();
    // The old text has no line end, so the material follows "CORTAR" directly: description, then
    // the typed quantity as "(3X)", then a new line. The box on the screen must show the same text
    // as the database, or a later save of the sequence could write the old one back.
    EXPECT_EQ(Valor("SELECT trabalho FROM cadseq WHERE auto = ?", {s10}).toString(), "CORTARPORCA 1/2`` (3X)\n");
    EXPECT_EQ(tela.Texto("Text_28"), "CORTARPORCA 1/2`` (3X)\n");
    const int linha = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "PQ"}, {"quant", 3}}).toInt();
    Pos(tela).AposSalvarAgre(linha);
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT codigo, quant, programa FROM cadositem WHERE autopos = ?", {pos}),
              QStringLiteral("PQ/3/%1").arg(s10));
    EXPECT_EQ(Linhas(tela, "DBAgre", {"Codigo", "programa"}), QStringLiteral("PQ/%1").arg(s10));
    EXPECT_EQ(tela.Mensagens(), QStringList{});

    // an inactive product, and a concluded sequence selected, are refused
    EXPECT_FALSE(valida("INAT"));
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel usar um produto inativo."});
    tela.Controle<QListWidget>("List2").setCurrentRow(1);
    QApplication::processEvents();
    // Makes sure the click really moved to the concluded sequence, since the refusal below would
    // otherwise prove nothing.
    ASSERT_EQ(tela.Texto("Text_27"), QString::number(s20));
    EXPECT_FALSE(valida("PQ"));
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel ligar um produto a uma operação já concluida"});
    Parametros({{"BloqOSItemSeqConcluida", 0}});
    // The same screen now accepts the product, so the parameter is read again at every check and
    // not kept from the opening.
    EXPECT_TRUE(valida("PQ"));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

// The panels saving for real: template -7 through its built-in hooks and field script (a new line
// of the lookup's product, then the same line changed), and template -9 of an outside service.
TEST_F(FormPosPag, PaineisGravamPeloGabarito)
{
    Parametros({{"AddMatTrabSeq", 1}, {"AutoGeraNecCom", 1}, {"AutoGeraNecComServ", 1}});
    SementesGabaritos::InsereGabaritoAgregadosPosicao(*ctx->ctx.DBPrincipal);
    SementesGabaritos::InsereGabaritoServicoPosicao(*ctx->ctx.DBPrincipal);
    // The server function is replaced by one that just writes its name and key to a table, so the
    // test can see that it was called and for which sequence.
    Sql("CREATE OR REPLACE FUNCTION pAtualizaNecComPrograma(p_programa integer, p_usuario varchar) RETURNS void"
        " LANGUAGE sql AS $$ INSERT INTO chamadas_nec VALUES ('pAtualizaNecComPrograma', p_programa, NULL) $$");
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"programado", 1}});
    const int s10 = f->Sequencia(pos, 10, "PT1", {{"trabalho", "CORTAR"}});
    const int ter = f->Sequencia(pos, 20, "TER", {{"codtrat", 5}, {"qtd", 2}});
    // The price of 1.5 and product type 2 exist only on the product. Finding them in the saved
    // line shows that the template's field script copied them.
    Produto("PQ", {{"descricao", "PORCA"}, {"tipoproduto", 2}, {"avista", 1.5}});
    auto tela = Abre();
    AbreOS(tela, os);
    ASSERT_EQ(tela.Texto("Text_27"), QString::number(s10));
    // Drops calls recorded while the data was set up and the screen opened, so that the next
    // reading shows the save's own call.
    Sql("DELETE FROM chamadas_nec");

    // a new line: hook 2060 opens the template, its field script fills the product's data
    auto& gb = tela.Controle<GabaritoView>("GbAgre");
    Lookup(tela, "CtrlAgre").setCodigo("PQ");
    // True means a new line was started; with an existing line selected the same call returns
    // false and loads that line, as seen further down.
    ASSERT_TRUE(gb.Inserir());
    ASSERT_EQ(gb.Gabarito(), -7);
    qobject_cast<QLineEdit*>(gb.Txt(3))->setText("3");
    // This time the whole chain runs: check, work text, insert, link to the selected sequence,
    // purchase need and reload of the grid. The lines below look at the result of these steps one
    // after the other.
    gb.Salvar();
    const int linha = Valor("SELECT auto FROM cadositem WHERE autopos = ? AND codigo = 'PQ'", {pos}).toInt();
    ASSERT_GT(linha, 0) << tela.Mensagens().join('|').toStdString();
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT codigo, quant, tipoproduto, valor, programa FROM cadositem WHERE auto = ?",
                                    {linha}),
              QStringLiteral("PQ/3/2/1.5/%1").arg(s10));
    EXPECT_EQ(Valor("SELECT trabalho FROM cadseq WHERE auto = ?", {s10}).toString(), "CORTARPORCA (3X)\n");
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT nome, chave FROM chamadas_nec"),
              QStringLiteral("pAtualizaNecComAutoOSItem/%1").arg(linha));
    EXPECT_EQ(Linhas(tela, "DBAgre", {"Codigo", "Quant", "programa"}), QStringLiteral("PQ/3/%1").arg(s10));
    // The lookup is emptied after the save, so the next Inserir works on the selected line and
    // does not add the same product again.
    EXPECT_EQ(Lookup(tela, "CtrlAgre").Codigo(), "");

    // the line selected: hook 2061 loads it, and a save changes it
    Sql("DELETE FROM chamadas_nec");
    Grade(tela, "DBAgre").setCurrentIndex(Modelo(tela, "DBAgre").index(0, 0));
    QApplication::processEvents();
    ASSERT_FALSE(gb.Inserir());
    ASSERT_EQ(gb.AutoItem(), linha);
    qobject_cast<QLineEdit*>(gb.Txt(3))->setText("5");
    gb.Salvar();
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT quant FROM cadositem WHERE autopos = ?", {pos}), "5");
    // The count guards against a save that adds a second line with quantity 5 instead of changing
    // the first.
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT count(*) FROM cadositem WHERE autopos = ?", {pos}), "1");
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT nome FROM chamadas_nec"), "pAtualizaNecComAutoOSItem");

    // the outside service: template -9 on the selected row, another service chosen, the need updated
    Sql("DELETE FROM chamadas_nec");
    auto& gt = tela.Controle<GabaritoView>("GbTrat");
    // Selecting the row is enough to load the service panel; no Inserir is called. The item it
    // holds is the sequence itself, because an outside service is stored in cadseq and not as a
    // material line.
    Grade(tela, "DBTrat").setCurrentIndex(Modelo(tela, "DBTrat").index(0, 0));
    QApplication::processEvents();
    ASSERT_EQ(gt.Gabarito(), -9);
    ASSERT_EQ(gt.AutoItem(), ter);
    EXPECT_EQ(Lookup(tela, "CtrlTrat").Codigo(), "5");
    Lookup(tela, "CtrlTrat").setCodigo("6");
    qobject_cast<QLineEdit*>(gt.Txt(2))->setText("4");
    gt.Salvar();
    // The service and its quantity are written to the same sequence row, and the purchase need is
    // refreshed by the function for sequences, not the one for material lines.
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT codtrat, qtd FROM cadseq WHERE auto = ?", {ter}), "6/4");
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT nome, chave FROM chamadas_nec"),
              QStringLiteral("pAtualizaNecComPrograma/%1").arg(ter));
    EXPECT_EQ(Linhas(tela, "DBTrat", {"Codigo", "Descricao", "Qtd"}), "6/PINTURA/4");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

// A product whose formula is edited in grid mode goes to the formula panel, for a line of the grid
// and for a new one of the lookup; its save links the line to the selected sequence, and a
// concluded sequence refuses it. A closed order shuts both panels.
TEST_F(FormPosPag, PainelDeFormulaDasLinhasEmModoGrade)
{
    Parametros({{"BloqOSItemSeqConcluida", 1}});
    Sql("DELETE FROM tb_formula WHERE codigo = 90");
    // The new formula is a copy of formula 0 with two fields changed. Going through a temporary
    // table copies every column without naming them, so a column added to tb_formula later does
    // not break the test. Formula 0 must exist, or nothing is copied.
    Sql("CREATE TEMP TABLE formula_grade AS SELECT * FROM tb_formula WHERE codigo = 0");
    Sql("UPDATE formula_grade SET codigo = 90, modogrid = 1");
    Sql("INSERT INTO tb_formula SELECT * FROM formula_grade");
    Sql("DROP TABLE formula_grade");
    // Format 90 ties the product to the copied formula. The thickness of 3 and the coefficient of
    // 7.85 come from the product when a new line is calculated.
    Produto("CHG",
            {{"descricao", "CHAPA GRADE"}, {"tipoproduto", 2}, {"formato", 90}, {"altura", 3}, {"coeficiente", 7.85}});
    Produto("AG1", {{"descricao", "ARRUELA"}, {"tipoproduto", 2}});
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}});
    const int s10 = f->Sequencia(pos, 10, "PT1");
    // Needed for the refusal near the end: selecting it must stop the formula panel from saving.
    f->Sequencia(pos, 20, "PT1", {{"concluido", 1}});
    const int chapa = f->Insere("cadositem",
                                {{"autopos", pos},
                                 {"codigo", "CHG"},
                                 {"quant", 47.1},
                                 {"altura", 3},
                                 {"largura", 1000},
                                 {"comprimento", 2000},
                                 {"coeficiente", 7.85}})
                          .toInt();
    f->Insere("cadositem", {{"autopos", pos}, {"codigo", "AG1"}, {"quant", 2}});
    auto tela = Abre();
    AbreOS(tela, os);
    auto& gb = tela.Controle<GabaritoView>("GbAgre");
    auto& fml = tela.Controle<CtrlFormula>("FmlAgre");
    auto* celulas = fml.findChild<QTableWidget*>("DBGrid1");
    ASSERT_NE(celulas, nullptr);
    EXPECT_TRUE(fml.isHidden());
    ModeloLinhas& m = Modelo(tela, "DBAgre");
    // Fixes which row is which: row 0 uses the template panel and row 1 the formula panel. The
    // selections below go by these numbers.
    ASSERT_EQ(Linhas(tela, "DBAgre", {"Codigo", "modogrid"}), "AG1/0 CHG/1");

    // the grid-mode line: its values in the formula panel; the other line: the template panel
    Grade(tela, "DBAgre").setCurrentIndex(m.index(1, 0));
    QApplication::processEvents();
    ASSERT_FALSE(fml.isHidden());
    EXPECT_TRUE(gb.isHidden());
    EXPECT_EQ(fml.Auto(), chapa);
    // Row 2 of the formula's cells holds the width and row 3 the length; the new values further
    // down go into the same two cells.
    EXPECT_EQ(celulas->item(2, 0)->text(), "1000");
    tela.Controle<QTabWidget>("SSTab1").setCurrentIndex(1);
    tela.Form().resize(1010, 680);
    tela.Captura(QStringLiteral("FrmPos_Formula"), TelaTeste::Tamanho::Atual);
    Grade(tela, "DBAgre").setCurrentIndex(m.index(0, 0));
    QApplication::processEvents();
    EXPECT_TRUE(fml.isHidden());
    EXPECT_FALSE(gb.isHidden());

    // a new line from the lookup, saved: the result is the quantity, linked to the sequence
    Lookup(tela, "CtrlAgre").setCodigo("CHG");
    ASSERT_FALSE(fml.isHidden());
    // Auto 0 marks a line not yet stored. Had the number of the earlier sheet remained, the save
    // would overwrite that line.
    EXPECT_EQ(fml.Auto(), 0);
    celulas->item(2, 0)->setText("500");
    celulas->item(3, 0)->setText("1000");
    // Thickness 3 x 500 x 1000 x 7.85 / 1,000,000 = 11.775, which becomes the line's quantity. The
    // query below leaves out the older sheet, so it finds the new line alone.
    fml.CmdSalvar_Click();
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT codigo, round(quant::numeric, 3), largura, programa FROM cadositem"
                                    " WHERE autopos = ? AND codigo = 'CHG' AND auto <> ?",
                                    {pos, chapa}),
              QStringLiteral("CHG/11.775/500/%1").arg(s10));
    EXPECT_EQ(tela.Texto("FmAgre"), "Materiais utilizados na posição (3):");

    // a concluded sequence selected: the formula panel's save is refused
    tela.Controle<QListWidget>("List2").setCurrentRow(1);
    QApplication::processEvents();
    Grade(tela, "DBAgre").setCurrentIndex(m.index(1, 0));
    QApplication::processEvents();
    // The grid was loaded again after the save, and there are now two lines with the same product,
    // so the test makes sure row 1 is still the original one.
    ASSERT_EQ(fml.Auto(), chapa);
    celulas->item(2, 0)->setText("1200");
    fml.CmdSalvar_Click();
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel ligar um produto a uma operação já concluida"});
    // The width is still 1000 and the dash stands for an empty link: the refusal came before
    // anything was written.
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT largura, programa FROM cadositem WHERE auto = ?", {chapa}), "1000/-");

    // a closed order: both panels shut
    Sql("UPDATE cados SET situacao = 2 WHERE nrserv = ?", {os});
    auto fechada = Abre();
    AbreOS(fechada, os);
    EXPECT_FALSE(fechada.Controle<GabaritoView>("GbAgre").isEnabled());
    EXPECT_FALSE(fechada.Controle<GabaritoView>("GbTrat").isEnabled());
    // Choosing the grid-mode line brings up the formula panel, and this must not enable it again
    // on a closed order.
    Grade(fechada, "DBAgre").setCurrentIndex(Modelo(fechada, "DBAgre").index(1, 0));
    QApplication::processEvents();
    EXPECT_FALSE(fechada.Controle<CtrlFormula>("FmlAgre").isEnabled());
}

// The quantity per piece typed in the materials grid: written at once and the total shown again;
// a text that is no number, and a closed order, write nothing.
TEST_F(FormPosPag, QuantidadeDigitadaNaGrade)
{
    Produto("AG1", {{"descricao", "ARRUELA"}, {"tipoproduto", 2}});
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"quant", 4}});
    const int linha = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "AG1"}, {"quant", 2}}).toInt();
    auto tela = Abre();
    AbreOS(tela, os);
    ModeloLinhas& m = Modelo(tela, "DBAgre");
    // Valid for the checks up to the first write. Afterwards the index is taken anew, because the
    // grid may have been loaded again and an old index must not be used on a reset model.
    const QModelIndex qtd = m.index(0, m.Coluna("Quant"));
    EXPECT_TRUE(m.flags(qtd) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.flags(m.index(0, m.Coluna("Total"))) & Qt::ItemIsEditable);
    // The decimal comma is accepted: 2.5 per piece for 4 pieces makes the total of 10 checked
    // below.
    EXPECT_TRUE(m.setData(qtd, "2,5"));
    QApplication::processEvents();
    EXPECT_EQ(Valor("SELECT quant FROM cadositem WHERE auto = ?", {linha}).toDouble(), 2.5);
    EXPECT_EQ(Linhas(tela, "DBAgre", {"Total"}), "10");
    EXPECT_FALSE(m.setData(m.index(0, m.Coluna("Quant")), "dois"));
    EXPECT_EQ(tela.Mensagens(), QStringList{"Valor do Campo Inválido."});
    // past what the column holds: the column's limit, nothing written, the program alive
    for (const QString& grande : {QStringLiteral("1E400"), QString(QStringLiteral("1") + QString(400, QLatin1Char('0')))}) {
        // Both texts are the same number, 1 followed by 400 zeros, once with an exponent and once
        // in full digits. It lies beyond the largest double, about 1.8E308, so it must be refused
        // before it is stored or formatted.
        EXPECT_FALSE(m.setData(m.index(0, m.Coluna("Quant")), grande));
        const QStringList mensagens = tela.Mensagens();
        ASSERT_EQ(mensagens.size(), 1) << qPrintable(grande.left(10));
        // The message has to name the column by its heading, so the user knows which value was too
        // large.
        EXPECT_TRUE(mensagens[0].contains("Qtd.")) << qPrintable(mensagens[0]);
        EXPECT_EQ(Valor("SELECT quant FROM cadositem WHERE auto = ?", {linha}).toDouble(), 2.5);
    }
    // Closed behind the back of the open screen. The write has to look at the order's current
    // situation, not the one read at opening.
    Sql("UPDATE cados SET situacao = 3 WHERE nrserv = ?", {os});
    EXPECT_FALSE(m.setData(m.index(0, m.Coluna("Quant")), "7"));
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel alterar O.S. concluida ou cancelada."});
    EXPECT_EQ(Valor("SELECT quant FROM cadositem WHERE auto = ?", {linha}).toDouble(), 2.5);
}

// With the purchase rules a quantity typed in the grid brings the line's purchase need along, in
// one unit with it, as a save of the panel does; the lines the panel would not edit (one with a
// purchase order, the position's own raw-material line) the grid refuses.
TEST_F(FormPosPag, QuantidadeDaGradeComNecessidadeDeCompra)
{
    Produto("AG1", {{"descricao", "ARRUELA"}, {"tipoproduto", 2}});
    Produto("AG2", {{"descricao", "PARAFUSO"}, {"tipoproduto", 2}});
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"quant", 4}, {"programado", 1}});
    const int propria =
        f->Insere("cadositem", {{"autopos", pos}, {"codigo", "MP1"}, {"quant", 1}, {"tipoproduto", "1"}}).toInt();
    // Marks MP1 as the position's own line. With the purchase parameter on it is listed in the
    // grid, so the grid itself must refuse the change.
    Sql("UPDATE cadpos SET autoositem = ? WHERE auto = ?", {propria, pos});
    const int livre = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "AG1"}, {"quant", 2}}).toInt();
    const int comPedido = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "AG2"}, {"quant", 3}}).toInt();
    Sql("INSERT INTO cadcom (auto, nrped, quant, quantfat) VALUES (601, 90, 10, 0)");
    f->Insere("cadneccom", {{"autoositem", comPedido}, {"idpedcom", 601}, {"bloqueado", 0}});
    Parametros({{"AutoGeraNecCom", 1}});
    auto tela = Abre();
    AbreOS(tela, os);
    ModeloLinhas& m = Modelo(tela, "DBAgre");
    // Finds the row by the line's number, since a write may load the grid again and move rows. It
    // gives -1 when the line is not listed, which the loop below turns into a clear failure.
    auto linhaDe = [&](int item) {
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.data(m.index(i, m.Coluna("Auto"))).toInt() == item)
                return i;
        return -1;
    };
    struct Caso {
        int item;
        const char* digitado;
        bool aceito;
        QStringList mensagens;
        double quant; // stored afterwards
    };
    const Caso casos[] = {
        {livre, "2,5", true, {}, 2.5},
        {comPedido, "9", false, {"Não é possivel alterar um material que já existe pedido de compra."}, 3},
        {propria, "9", false, {"Para Alterar a matéria prima da posição use a posição."}, 1},
    };
    // A refused line must leave three things unchanged: the quantity, the purchase need and the
    // list of calls. The accepted one must call the function exactly once, for its own number.
    for (const Caso& c : casos) {
        Sql("DELETE FROM chamadas_nec");
        const int linha = linhaDe(c.item);
        ASSERT_GE(linha, 0) << c.item;
        EXPECT_EQ(m.setData(m.index(linha, m.Coluna("Quant")), c.digitado), c.aceito) << c.item;
        QApplication::processEvents();
        EXPECT_EQ(tela.Mensagens(), c.mensagens) << c.item;
        EXPECT_EQ(Valor("SELECT quant FROM cadositem WHERE auto = ?", {c.item}).toDouble(), c.quant) << c.item;
        // With no calls recorded string_agg gives NULL, which reads as an empty text and matches
        // the empty QString expected for the refused lines.
        EXPECT_EQ(Valor("SELECT string_agg(nome || ':' || chave, ' ') FROM chamadas_nec").toString(),
                  c.aceito ? QStringLiteral("pAtualizaNecComAutoOSItem:%1").arg(c.item) : QString())
            << c.item;
    }

    // a need that fails takes the quantity back with it
    Sql("CREATE OR REPLACE FUNCTION pAtualizaNecComAutoOSItem(p_autoositem integer, p_usuario varchar) RETURNS void"
        " LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'necessidade recusada'; END $$");
    // The function now raises an error after the quantity was sent. The stored value must still be
    // 2.5, which holds only if both steps share one transaction. The wording is not compared,
    // since it comes from the server; it is enough that the user is told.
    EXPECT_FALSE(m.setData(m.index(linhaDe(livre), m.Coluna("Quant")), "7"));
    EXPECT_FALSE(tela.Mensagens().isEmpty());
    EXPECT_EQ(Valor("SELECT quant FROM cadositem WHERE auto = ?", {livre}).toDouble(), 2.5);
}

// ---------------------------------------------------------------- files, dimensions, moves

TEST_F(FormPosPag, ArquivosDoDesenho)
{
    // One folder is the configured drawing folder, the other lies outside it. A file that really
    // exists outside shows that a refusal is due to the place, not to a missing file.
    QTemporaryDir pasta, fora;
    ASSERT_TRUE(pasta.isValid() && fora.isValid());
    QDir(pasta.path()).mkpath("sub");
    for (const QString& nome :
         QStringList{pasta.path() + "/sub/peca.pdf", pasta.path() + "/abre.desktop", fora.path() + "/x.pdf"}) {
        QFile arq(nome);
        ASSERT_TRUE(arq.open(QIODevice::WriteOnly));
        arq.write("%PDF");
    }
    // The link lies inside the drawing folder but leads out of it, so a check of the written path
    // alone would let it through.
    QFile::link(fora.path() + "/x.pdf", pasta.path() + "/atalho.pdf");
    Parametros({{"CaminhoDesenhos", pasta.path()}});
    const int os = Ordem();
    Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}, {"bruta", "DES-A"}, {"revisao", "B"}});
    auto arquivo = [&](const char* caminho, const char* descricao) {
        return f
            ->Insere("caddesenho",
                     {{"cliente", 10},
                      {"desenho", "DES-A"},
                      {"revisao", "B"},
                      {"caminho", caminho},
                      {"descricao", descricao},
                      {"sequencia", 1}})
            .toInt();
    };
    // The stored path uses a backslash, which must be read as a folder separator on this system
    // too.
    arquivo("sub\\peca.pdf", "PECA");
    arquivo("..\\..\\x.pdf", "SUBINDO");
    arquivo("abre.desktop", "ATALHO DESKTOP");
    arquivo("atalho.pdf", "LINK PARA FORA");
    arquivo("falta.pdf", "AUSENTE");
    f->Insere("caddesenho", {{"cliente", 10}, {"desenho", "OUTRO"}, {"caminho", "o.pdf"}, {"descricao", "OUTRO"}});
    // Takes the place of the desktop and keeps the addresses it is asked to open, so no viewer
    // starts during the test.
    testkit::DesktopTeste desktop(ctx->ctx);
    auto tela = Abre();
    AbreOS(tela, os);
    tela.Controle<QTabWidget>("SSTab1").setCurrentIndex(5);
    // With equal sequence numbers the newest link comes first: row 0 is the missing file, 1 the
    // link leading out, 2 the .desktop file, 3 the path climbing up and 4 the good drawing. The
    // line for the other drawing is not listed.
    EXPECT_EQ(Linhas(tela, "DBArq", {"Descricao"}), "AUSENTE LINK PARA FORA ATALHO DESKTOP SUBINDO PECA");
    ModeloLinhas& m = Modelo(tela, "DBArq");
    auto& grade = Grade(tela, "DBArq");
    auto abre = [&](int linha) {
        grade.setCurrentIndex(m.index(linha, m.Coluna("dt")));
        Q_EMIT grade.doubleClicked(m.index(linha, m.Coluna("dt")));
        QApplication::processEvents();
    };
    abre(4);
    ASSERT_EQ(desktop.abertas.size(), 1);
    EXPECT_TRUE(desktop.abertas[0].toLocalFile().endsWith("/sub/peca.pdf"));
    // Three reasons, one and the same refusal: the path climbs out of the folder, the file type is
    // a launcher, or the link ends outside. The count further down shows that none of them reached
    // the desktop.
    for (int linha : {3, 2, 1}) {
        abre(linha);
        EXPECT_EQ(tela.Mensagens(), QStringList{ArquivoDesenho::kRecusado}) << linha;
    }
    abre(0);
    const QString ausente = "Arquivo não encontrado!!\nCaminho: " + pasta.path() + "/falta.pdf";
    EXPECT_EQ(tela.Mensagens(), QStringList{ausente});
    // A missing file is also written to the user's log with its full path, and is not reported as
    // a refusal.
    QFile log(ctx->ctx.PastaApp + "/Log/Info-" + ctx->ctx.NomeUsuario + ".log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << qPrintable(log.fileName());
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Caminho: " + pasta.path() + "/falta.pdf"));
    EXPECT_EQ(desktop.abertas.size(), 1);

    // the number typed in place: only a whole number above 0
    const int col = m.Coluna("Sequencia");
    for (const char* recusado : {"0", "-1", "x"}) {
        EXPECT_FALSE(m.setData(m.index(4, col), QString::fromLatin1(recusado))) << recusado;
    }
    EXPECT_TRUE(m.setData(m.index(4, col), "3"));
    QApplication::processEvents();
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT sequencia FROM caddesenho WHERE descricao = 'PECA'"), "3");
    // Checks the table as well as the return values: none of the refused numbers may have been
    // stored for any link.
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT count(*) FROM caddesenho WHERE sequencia <= 0"), "0");

    // unlinking asks, and the file stays where it is
    grade.setCurrentIndex(m.index(0, m.Coluna("dt")));
    tela.Responde("Deseja realmente excluir o vinculo desse arquivo com este Desenho?", R::Sim);
    Tecla(grade, Qt::Key_Delete);
    EXPECT_EQ(tela.Mensagens().size(), 1);
    // The link to a file that no longer exists can still be removed, so unlinking must not depend
    // on finding the file.
    EXPECT_EQ(Valor("SELECT count(*) FROM caddesenho WHERE descricao = 'AUSENTE'").toInt(), 0);
    EXPECT_TRUE(QFile::exists(pasta.path() + "/sub/peca.pdf"));
    tela.Form().resize(1010, 680);
    tela.Captura(QStringLiteral("FrmPos_Arquivos"), TelaTeste::Tamanho::Atual);

    // without the right to change positions the grid is read-only and Delete is refused; so is F11
    ctx->ctx.GrupoUsuario = semente->Grupo("Ver", {testkit::Direito("MnServ"), testkit::Direito("MnPos").Alterar()});
    // A new screen is needed because the grid of the open one was set up with the earlier rights.
    auto ver = Abre();
    AbreOS(ver, os);
    ModeloLinhas& mv = Modelo(ver, "DBArq");
    EXPECT_FALSE(mv.flags(mv.index(0, mv.Coluna("Sequencia"))) & Qt::ItemIsEditable);
    // setData is called directly, past the flags. The model must refuse by itself, as a view's
    // read-only cell protects against typing but not against code. It does so without a message,
    // so the two messages below belong to Delete and F11.
    EXPECT_FALSE(mv.setData(mv.index(0, mv.Coluna("Sequencia")), "5"));
    Grade(ver, "DBArq").setCurrentIndex(mv.index(0, 0));
    Tecla(Grade(ver, "DBArq"), Qt::Key_Delete);
    ver.Tecla("Text_5", Qt::Key_F11);
    EXPECT_EQ(ver.Mensagens(),
              (QStringList{"Você não tem permissão para modificar!", "Você não tem permissão para modificar!"}));
    // Five links were made for this drawing and one was removed above, so four remain if the
    // refused Delete changed nothing.
    EXPECT_EQ(Valor("SELECT count(*) FROM caddesenho WHERE desenho = 'DES-A'").toInt(), 4);
}

TEST_F(FormPosPag, DimensionaisMovimentacoesEVinculoDuranteEdicao)
{
    const int os = Ordem();
    const int pos = Posicao(os, 0, "1", "SUPORTE", {{"codpro", "P1"}});
    f->Insere("cadposdim", {{"autopos", pos}, {"item", 1}, {"especificacao", "DIAMETRO 10"}});
    // Item 2 is left out on purpose. The next number must be 4, the largest plus 1; counting the
    // rows would give 3.
    f->Insere("cadposdim", {{"autopos", pos}, {"item", 3}, {"especificacao", "COMPRIMENTO 200"}});
    const int seq = f->Sequencia(pos, 10, "PT1");
    Produto("AG1", {{"descricao", "ARRUELA"}, {"tipoproduto", 2}, {"ref", "R-1"}});
    const int solta = f->Insere("cadositem", {{"autopos", pos}, {"codigo", "AG1"}, {"quant", 1}}).toInt();
    const int ligada =
        f->Insere("cadositem", {{"autopos", pos}, {"codigo", "AG1"}, {"quant", 1}, {"programa", seq}}).toInt();
    // The meaning of autoped depends on the series: for TEZ it is the material line, for TEZS the
    // sequence itself. The grid has to follow both ways to find the sequence and its work centre.
    auto mov = [&](const char* serie, int autoped, int entrada, const char* data) {
        Sql("INSERT INTO cadmovest (tipomov, serie, nrnf, autoped, produto, quant, entrada, transferencia, data)"
            " VALUES ('TEZ', ?, ?, ?, 'AG1', 2, ?, 0, ?)",
            {QString::fromLatin1(serie), QString::number(os), autoped, entrada, QString::fromLatin1(data)});
    };
    mov("TEZ", solta, 0, "2026-12-01");
    mov("TEZ", ligada, 0, "2026-12-02");
    mov("TEZS", seq, 1, "2026-12-03");
    auto tela = Abre();
    AbreOS(tela, os);

    // dimensions: a new row takes the largest item plus 1
    tela.Controle<QTabWidget>("SSTab1").setCurrentIndex(7);
    QApplication::processEvents();
    auto* dim = Grade(tela, "DBDim").model();
    // Two stored dimensions and one empty row at the end, where a new one is typed.
    ASSERT_EQ(dim->rowCount(), 3);
    EXPECT_TRUE(dim->setData(dim->index(2, 1), "RUGOSIDADE"));
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(SuiteModuloOS::Linhas("SELECT item, especificacao FROM cadposdim WHERE autopos = ? ORDER BY item", {pos}),
              "1/DIAMETRO 10 3/COMPRIMENTO 200 4/RUGOSIDADE");

    // stock moves: a material line without a sequence shows none
    tela.Controle<QTabWidget>("SSTab1").setCurrentIndex(6);
    QApplication::processEvents();
    // The first move belongs to the line without a sequence, so its last two fields are empty. The
    // second gets sequence 10 through its material line and the third directly.
    EXPECT_EQ(Linhas(tela, "DBMov", {"Movimentacao", "Referencia", "Sequencia", "Posto"}),
              "Saida/R-1// Saida/R-1/10/PT1 Entrada/R-1/10/PT1");
    // a header click sorts the rows and sizes the columns to them again
    auto& gradeMov = Grade(tela, "DBMov");
    const int colMov = Modelo(tela, "DBMov").Coluna("Data");
    Q_EMIT gradeMov.horizontalHeader()->sectionClicked(colMov); // ascending: as it was
    // The column is made almost invisible before the second click, so a width above 3 afterwards
    // can only come from that click. The same click turns the order round, and the entry, the
    // latest move, comes first.
    gradeMov.setColumnWidth(colMov, 3);
    Q_EMIT gradeMov.horizontalHeader()->sectionClicked(colMov);
    EXPECT_EQ(Linhas(tela, "DBMov", {"Movimentacao"}), "Entrada Saida Saida");
    EXPECT_GT(gradeMov.columnWidth(colMov), 3);

    // F11 while the position is edited
    tela.Digita("Text_6", "NOVA OBS");
    // The text typed is not saved yet. Linking a file is refused in this state, and the message
    // tells the user to save the position first.
    tela.Tecla("Text_6", Qt::Key_F11);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Salve a posição para poder vincular um arquivo."});
}

} // namespace
