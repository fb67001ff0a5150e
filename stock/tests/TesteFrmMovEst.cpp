// The stock card of a product: its modes, the choices and rights that narrow it, the exit
// statistics on a fixed today, the row details and its error log.
#include "core/base/RegistroFormularios.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/tests/LeituraPdf.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "stock/RegistroStock.h"
#include "stock/telas/FrmMovEst.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>

using testkit::TelaTeste;

namespace {

// Each test starts from one small seeded stock card, opens the form for product PC and compares
// the grids, labels, log file or PDF as text. SetUp fixes today and writes the rows that every
// expected figure is derived from; Abre opens the form; the static helpers turn what it shows into
// strings. Rights and parameters live in the shared context and database, so a test sets them
// before Abre, or calls Kardex or triggers the action again afterwards. A change to a seeded move
// shifts the expected values of several tests at once.
class FrmMovEstTeste : public testkit::SuiteBancoAtualizado {
protected:
    // The exits sit on the edges of the statistics windows: 27/02/2023 is one day too early for
    // last year's quarter, and its quantity of 1000 would turn 35 into 1035 if the bound slipped.
    // The move of product OUTRO shares the date and document number of PC's newest exit, so a
    // query that lost its product condition would show document 6 twice and add 99.
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // the server's today is 31/05/2024
        Sql("SET tornavo.agora = '2024-05-31 10:00'");
        // The application clock gets the same instant as the database one set above. If they
        // differed, windows worked out in SQL and times stamped by the program, such as the one in
        // the error log, would disagree.
        ctx->relogio.Define(QDateTime(QDate(2024, 5, 31), QTime(10, 0)));
        ctx->ctx.NomeUsuario = QStringLiteral("ana");
        Esvazia("cadmovest, cadnotitem, cadnotdad, cadnatope");
        Sql("DELETE FROM cadlocest");
        Sql("DELETE FROM cademp");
        // Everything optional starts switched off; a test that needs one of these parameters turns
        // it on itself, as the one for the checker's name does.
        Sql("UPDATE cadpar SET localest = 0, movesp = 0, movespaplifun = 0");
        // Follows the direct UPDATE and comes before any form is opened, so that the form works
        // with the values just written and not with those of an earlier test.
        EsqueceParametros();
        Sql("INSERT INTO cademp (codigo, empfan) VALUES (1, 'Matriz'), (2, 'Filial')");
        Sql("INSERT INTO cadlocest (idlocal, idempresa, descricao) VALUES (1, 1, 'Central'), (2, 2, 'Loja')");
        Sql("DELETE FROM cadcli WHERE codicli IN (5, 6)");
        Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (5, 'Metalúrgica Alfa'), (6, 'Construtora Beta')");
        Sql("DELETE FROM cadfor WHERE codigo IN (7, 8)");
        Sql("INSERT INTO cadfor (codigo, descricao) VALUES (7, 'Aços Paulista'), (8, 'Tintas Sul')");
        Sql("DELETE FROM cadpro WHERE codigo IN ('PC', 'OUTRO')");
        Sql("INSERT INTO cadpro (codigo, descricao) VALUES ('PC', 'Parafuso cabeça chata'), ('OUTRO', 'Outro')");
        // invoice 1 to customer 6; invoice 2 a transfer at cost to supplier 8
        Sql("INSERT INTO cadnatope (natureza, vostrtransferenciacusto) VALUES (5102, 0), (5152, 1)");
        Sql("INSERT INTO cadnotdad (auto, codcli, clifo, codnat) VALUES (1, 6, 'C', 5102), (2, 8, 'F', 5152)");
        // A move of type NF reaches its partner through autoped: item 11 leads to invoice 1 and
        // customer 6, item 12 to invoice 2 and supplier 8. The clifo letter decides whether codcli
        // is looked up among customers or suppliers.
        Sql("INSERT INTO cadnotitem (auto, autocadnotdad) VALUES (11, 1), (12, 2)");
        // entries, then exits; codigo is the booking order, saldo and saldoemp as stored
        Sql("INSERT INTO cadmovest (codigo, produto, data, entrada, quant, unit, nrnf, serie, tipomov, autoped, fornec, "
            "codcli, qtdlance, obs, conferente, idempresa, idlocal, vendakit, saldo, saldoemp) VALUES "
            "(1, 'PC', '2023-01-10', 1, 200, 2.5, '100', '1', 'CP', NULL, 7, NULL, NULL, NULL, NULL, 1, 1, 0, 200, 200), "
            "(2, 'PC', '2024-04-01', 1, 5, 3, '7', '1', 'NF', 11, 7, NULL, NULL, NULL, NULL, 2, 2, 0, 205, 5), "
            "(3, 'PC', '2024-05-10', 1, 50, 2.75, '200', 'CE', 'CP', NULL, 8, NULL, 3, 'conferido', 9, 1, 1, 0, 250, 245), "
            "(4, 'PC', '2023-02-27', 0, 1000, 4, '1', '1', 'OS', NULL, NULL, '5', NULL, NULL, NULL, 1, 1, 0, -750, -755), "
            "(5, 'PC', '2023-02-28', 0, 5, 4, '2', '1', 'OS', NULL, NULL, '5', NULL, NULL, NULL, 1, 1, 0, -755, -760), "
            "(6, 'PC', '2023-05-31', 0, 30, 4, '3', '1', 'NF', 11, NULL, NULL, NULL, NULL, NULL, 1, 1, 0, -785, -790), "
            "(7, 'PC', '2024-02-28', 0, 40, 4, '4', '1', 'TR', NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, 0, -825, -830), "
            "(8, 'PC', '2024-02-29', 0, 20, 4, '5', '1', 'NF', 12, NULL, NULL, NULL, NULL, NULL, 1, 1, 1, -845, -850), "
            "(9, 'PC', '2024-05-31', 0, 10, 5, '6', '1', 'OS', NULL, NULL, '6', NULL, NULL, NULL, 2, 2, 0, -855, -5), "
            "(10, 'OUTRO', '2024-05-31', 0, 99, 1, '6', '1', 'XX', NULL, NULL, NULL, NULL, NULL, NULL, 1, 1, 0, -99, -99)");
    }

    // The product is set after the form is open, and that alone fills the card: callers read the
    // grids straight away, without calling Kardex.
    TelaTeste Abre()
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmMovEst", {RegistraFormkit, RegistraStock});
        tela.Form<FrmMovEst>().setCodPro("PC");
        return tela;
    }
    // The rows of a grid as "value|value|…" of the columns shown.
    static QStringList Linhas(TelaTeste& tela, const char* grade)
    {
        // The cast is unchecked, so this may only be given a grid whose model is a ModeloPaginado.
        auto& g = tela.Controle<QTableView>(grade);
        auto* m = static_cast<ModeloPaginado*>(g.model());
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i) {
            QStringList c;
            for (int k = 0; k < m->columnCount(); ++k)
                if (!g.isColumnHidden(k))
                    c << m->data(m->index(i, k)).toString();
            r << c.join('|');
        }
        return r;
    }
    // Skips hidden columns just as Linhas does, so headers and values line up position by
    // position. A column hidden by a right or a mode disappears from both.
    static QString Cabecalho(TelaTeste& tela, const char* grade)
    {
        auto& g = tela.Controle<QTableView>(grade);
        QStringList c;
        for (int k = 0; k < g.model()->columnCount(); ++k)
            if (!g.isColumnHidden(k))
                c << g.model()->headerData(k, Qt::Horizontal).toString();
        return c.join('|');
    }
    // Joined in this order: the last three months, the same months a year before, the last year,
    // and the monthly mean, which is the yearly figure divided by 12 (100 gives 8,333).
    static QString Estatisticas(TelaTeste& tela)
    {
        return QStringList{tela.Texto("LblUlt3Meses"), tela.Texto("LblUlt3MesesAnoAnt"), tela.Texto("LblUltAno"),
                           tela.Texto("LblMediaMensal")}
            .join(' ');
    }
    static QStringList List1Textos(TelaTeste& tela)
    {
        auto& l = tela.Controle<QListWidget>("List1");
        QStringList r;
        for (int i = 0; i < l.count(); ++i)
            r << l.item(i)->text();
        return r;
    }
    // The document numbers a grid lists, in its order.
    static QString Documentos(TelaTeste& tela, const char* grade)
    {
        // Reads the field by name from the model, not from the visible columns, so it also works
        // where the document column is not shown.
        auto* m = static_cast<ModeloPaginado*>(tela.Controle<QTableView>(grade).model());
        QStringList r;
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->Valor(i, "NRNF").toString();
        return r.join(' ');
    }
public:
    // The user's group holds these keys of the catalogue.
    void Bloqueia(std::initializer_list<const char*> chaves)
    {
        QList<testkit::Direito> direitos;
        for (const char* c : chaves)
            direitos.append(testkit::Direito(c));
        ctx->ctx.GrupoUsuario = semente->Grupo(QStringLiteral("Bloqueios %1").arg(++m_grupos), direitos);
    }
    // Numbers the groups so that two calls within one test get different names.
    int m_grupos = 0;

protected:
    // Returns the first column of the first row. A failed query or an empty result comes back as
    // an error text, so the comparison fails and shows the database's message. An aggregate over
    // no rows still yields a row, whose null reads as an empty string.
    QString Texto(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<erro: %1>").arg(q.lastError().text());
        return q.value(0).toString();
    }
    // Goes through the radio button's click, as a user would, and then lets pending events run so
    // that the grids are settled before they are read.
    static void Modo(TelaTeste& tela, int n)
    {
        tela.Controle<QRadioButton>(QStringLiteral("Opt_%1").arg(n)).click();
        QApplication::processEvents();
    }
};

// In this mode entries and exits stand in separate grids, one row per move. Saldo is the stored
// balance, which follows the booking order and not the date, so it does not run evenly down the
// list.
TEST_F(FrmMovEstTeste, MovimentoPorMovimento)
{
    auto tela = Abre();
    EXPECT_EQ(tela.Form<FrmMovEst>().windowTitle(), "Movimentações");
    EXPECT_TRUE(tela.Controle<QRadioButton>("Opt_0").isChecked());
    EXPECT_EQ(Cabecalho(tela, "DbGridEnt"), "Data|Quant.|Valor|Nr. Doc.|Série|Saldo|Fornecedor");
    EXPECT_EQ(Cabecalho(tela, "DbGridSai"), "Data|Quant.|Valor|Nr. Doc.|Série|Saldo|Cliente");
    // newest first; an invoice entry names nobody
    EXPECT_EQ(Linhas(tela, "DbGridEnt"),
              (QStringList{"10/05/2024|50,00|2,75|200|CE|250,00|Tintas Sul", "01/04/2024|5,00|3,00|7|1|205,00|",
                           "10/01/2023|200,00|2,50|100|1|200,00|Aços Paulista"}));
    // an invoice exit names the invoice's customer or supplier, another the move's customer
    EXPECT_EQ(Linhas(tela, "DbGridSai"),
              (QStringList{"31/05/2024|10,00|5,00|6|1|-855,00|Construtora Beta",
                           "29/02/2024|20,00|4,00|5|1|-845,00|Tintas Sul", "28/02/2024|40,00|4,00|4|1|-825,00|",
                           "31/05/2023|30,00|4,00|3|1|-785,00|Construtora Beta",
                           "28/02/2023|5,00|4,00|2|1|-755,00|Metalúrgica Alfa",
                           "27/02/2023|1.000,00|4,00|1|1|-750,00|Metalúrgica Alfa"}));
    // from 29/02/2024, from 28/02/2023 to 31/05/2023, from 31/05/2023
    EXPECT_EQ(Estatisticas(tela), "30 35 100 8,333");
    // XX occurs only on the other product's move, so the list of types is not narrowed to the
    // product shown.
    EXPECT_EQ(List1Textos(tela), (QStringList{"CP", "NF", "OS", "TR", "XX"}));

    // the details of the row moved to
    auto& grade = tela.Controle<QTableView>("DbGridEnt");
    grade.setCurrentIndex(grade.model()->index(0, 1));
    EXPECT_EQ(tela.Texto("LblCEEnt"), "Qtd. CE Ent.: 3");
    EXPECT_EQ(tela.Texto("LblObsEnt"), "Obs.: conferido");
    // The row does carry checker 9, but the label stays empty while the cadpar parameters are
    // zero.
    EXPECT_EQ(tela.Texto("LblConferente"), "");
    // Moving to a row without these details has to clear the labels, or the previous row's text
    // would seem to belong to it.
    grade.setCurrentIndex(grade.model()->index(1, 1));
    EXPECT_EQ(tela.Texto("LblCEEnt"), "");
    EXPECT_EQ(tela.Texto("LblObsEnt"), "");
    const QStringList caixas = tela.Mensagens();
    EXPECT_TRUE(caixas.isEmpty()) << qPrintable(caixas.join("\n"));
    tela.Captura("FrmMovEst_modo0", TelaTeste::Tamanho::Atual);
}

// Each case makes one choice on a freshly opened card and states the documents left and the
// statistics. The two do not always narrow together: the kit choice and a block on entries change
// a grid but leave the statistics at 30 35 100.
TEST_F(FrmMovEstTeste, EscolhasEDireitosEstreitamOCartao)
{
    const struct {
        const char* nome;
        // Null for the case that leaves the card as it opens; the loop then skips both the choice
        // and the reload.
        std::function<void(TelaTeste&, FrmMovEstTeste&)> escolha;
        const char* entradas; // the documents listed, newest first
        const char* saidas;
        const char* estatisticas;
    } casos[] = {
        {"tudo", nullptr, "200 7 100", "6 5 4 3 2 1", "30 35 100 8,333"},
        {"empresa 2: saldo da empresa",
         [](TelaTeste& t, FrmMovEstTeste&) { t.Controle<CtrlText>("CtrlEmp").setCodigo("2"); }, "7", "6", "10 0 10 0,833"},
        {"tipo TR ignorado",
         [](TelaTeste& t, FrmMovEstTeste&) {
             // Ticking a type leaves it out. Without TR, document 4 goes and the year falls from
             // 100 to 60, a mean of 5; the quarter stays at 30 because that move, on 28/02, is a
             // day before it starts.
             auto& l = t.Controle<QListWidget>("List1");
             l.findItems("TR", Qt::MatchExactly).first()->setCheckState(Qt::Checked);
         },
         "200 7 100", "6 5 3 2 1", "30 35 60 5,0"},
        {"sem transferências",
         [](TelaTeste& t, FrmMovEstTeste&) { t.Controle<QCheckBox>("ChkIgnMovTransf").setChecked(true); }, "200 7 100",
         "6 3 2 1", "10 35 40 3,333"},
        {"entradas bloqueadas",
         [](TelaTeste&, FrmMovEstTeste& f) { f.Bloqueia({"PerVisMovEnt"}); }, "", "6 5 4 3 2 1", "30 35 100 8,333"},
        {"entradas e saídas bloqueadas",
         [](TelaTeste&, FrmMovEstTeste& f) { f.Bloqueia({"PerVisMovEnt", "PerVisMovSai"}); }, "", "", "0 0 0 0,0"},
        {"venda kit Sim",
         [](TelaTeste& t, FrmMovEstTeste&) { t.Controle<QComboBox>("DbVendaKit").setCurrentIndex(1); }, "200 7 100",
         "5", "30 35 100 8,333"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The context outlives each form, so a group blocked by one case would carry over into the
        // next without this reset.
        ctx->ctx.GrupoUsuario = 0;
        auto tela = Abre();
        if (c.escolha) {
            c.escolha(tela, *this);
            // Choices and rights changed after opening take effect here, when the card is loaded
            // again.
            tela.Form<FrmMovEst>().Kardex();
        }
        EXPECT_EQ(Documentos(tela, "DbGridEnt"), QString::fromUtf8(c.entradas));
        EXPECT_EQ(Documentos(tela, "DbGridSai"), QString::fromUtf8(c.saidas));
        EXPECT_EQ(Estatisticas(tela), QString::fromUtf8(c.estatisticas));
        EXPECT_TRUE(tela.Mensagens().isEmpty());
    }
    // the company's own balance
    auto tela = Abre();
    // With a company chosen, Saldo shows the company's stored balance: 5 for this entry, where the
    // whole stock's balance is 205.
    tela.Controle<CtrlText>("CtrlEmp").setCodigo("2");
    tela.Form<FrmMovEst>().Kardex();
    EXPECT_EQ(Linhas(tela, "DbGridEnt"), QStringList{"01/04/2024|5,00|3,00|7|1|5,00|"});
}

// Walks one open form through the remaining modes, so it also checks that columns, captions and
// buttons are set anew at each change. The later steps depend on the earlier ones: the kit choice
// made before mode 4 is still in force there.
TEST_F(FrmMovEstTeste, TotaisPorDiaSemanaMesELista)
{
    auto tela = Abre();
    Modo(tela, 1);
    EXPECT_EQ(Cabecalho(tela, "DbGridSai"), "Data|Quant.|Valor");
    EXPECT_EQ(Linhas(tela, "DbGridSai").mid(0, 2), (QStringList{"31/05/2024|10,00|5,00", "29/02/2024|20,00|4,00"}));
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdImprimir").isVisible());
    EXPECT_TRUE(tela.Controle<QPushButton>("CmdGrafico").isEnabled());
    // weeks start on Sunday and are dated by it: 28/02 and 29/02/2024 fall in the week of 25/02
    Modo(tela, 2);
    auto* m = tela.Form<FrmMovEst>().ModeloSaidas();
    ASSERT_GE(m->rowCount(), 3);
    EXPECT_EQ(m->Valor(1, "Data").toDate(), QDate(2024, 2, 25));
    // 40 on Wednesday 28/02 and 20 on Thursday 29/02 make one week of 60.
    EXPECT_DOUBLE_EQ(m->Valor(1, "Total").toDouble(), 60);
    // 31/05/2024 is a Friday; its week is dated Sunday 26/05.
    EXPECT_EQ(m->Valor(0, "Data").toDate(), QDate(2024, 5, 26));
    Modo(tela, 3);
    EXPECT_EQ(Cabecalho(tela, "DbGridSai"), "Mês|Ano|Quant|Valor");
    // Months are grouped with their year, so February 2023 (1000 + 5) stays apart from February
    // 2024 (40 + 20). The rows run from the newest month to the oldest.
    EXPECT_EQ(Linhas(tela, "DbGridSai"), (QStringList{"5|2024|10,00|5,00", "2|2024|60,00|4,00", "5|2023|30,00|4,00",
                                                      "2|2023|1.005,00|4,00"}));
    // one list of both, exits negative; the kit choice does not narrow it
    tela.Controle<QComboBox>("DbVendaKit").setCurrentIndex(1);
    Modo(tela, 4);
    EXPECT_EQ(tela.Texto("LblEntradas"), "Ent./Saída");
    EXPECT_EQ(Cabecalho(tela, "DbGridEnt"), "Data|Quant.|Valor|Nr. Doc.|Série|Saldo|Cliente/Fornecedor");
    const QStringList lista = Linhas(tela, "DbGridEnt");
    // Three entries and six exits. Had the kit choice applied, document 5 would be the only exit
    // left.
    ASSERT_EQ(lista.size(), 9);
    EXPECT_EQ(lista.at(0), "31/05/2024|-10,00|5,00|6|1|-855,00|Construtora Beta");
    EXPECT_EQ(lista.at(1), "10/05/2024|50,00|2,75|200|CE|250,00|Tintas Sul");
    // The joint list takes the supplier from the move itself, so this invoice entry has a name
    // here although the entries grid leaves it blank.
    EXPECT_EQ(lista.at(2), "01/04/2024|5,00|3,00|7|1|205,00|Aços Paulista");
    // The exits model must be emptied in this mode, or rows of the previous one would remain
    // behind the joint list.
    EXPECT_EQ(tela.Form<FrmMovEst>().ModeloSaidas()->rowCount(), 0);
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdImprimir").isVisible());
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdGrafico").isEnabled());
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    tela.Captura("FrmMovEst_modo4", TelaTeste::Tamanho::Atual);
}

// The right used here hides the value of entries only; exits keep theirs. The checker's name, read
// from cadfuntez, appears only with the cadpar parameters on and only for a row that has a
// checker.
TEST_F(FrmMovEstTeste, PrecosBloqueadosEConferente)
{
    Bloqueia({"NaoVisPreCom"});
    Sql("UPDATE cadpar SET movesp = 1, movespaplifun = 1");
    Sql("DELETE FROM cadfuntez WHERE codigo = 9");
    Sql("INSERT INTO cadfuntez (codigo, descricao) VALUES (9, 'JOAO')");
    // Needed again because cadpar was changed after SetUp; it must come before Abre.
    EsqueceParametros();
    auto tela = Abre();
    EXPECT_EQ(Cabecalho(tela, "DbGridEnt"), "Data|Quant.|Nr. Doc.|Série|Saldo|Fornecedor");
    EXPECT_EQ(Cabecalho(tela, "DbGridSai"), "Data|Quant.|Valor|Nr. Doc.|Série|Saldo|Cliente");
    auto& grade = tela.Controle<QTableView>("DbGridEnt");
    grade.setCurrentIndex(grade.model()->index(0, 1));
    EXPECT_EQ(tela.Texto("LblConferente"), "Conferente: JOAO");
    grade.setCurrentIndex(grade.model()->index(1, 1));
    EXPECT_EQ(tela.Texto("LblConferente"), "");
    // in the list either price right hides the value
    Modo(tela, 4);
    EXPECT_EQ(Cabecalho(tela, "DbGridEnt"), "Data|Quant.|Nr. Doc.|Série|Saldo|Cliente/Fornecedor");
}

// The first part shows that an unknown product gives empty grids and zeros, with no division
// problem in the mean. The rest covers the condition an opener passes in, whose values are data
// and whose names must be columns of the moves.
TEST_F(FrmMovEstTeste, ProdutoSemMovimentosEErroRegistrado)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmMovEst", {RegistraFormkit, RegistraStock});
    auto& form = tela.Form<FrmMovEst>();
    form.setCodPro("SEM");
    EXPECT_TRUE(Linhas(tela, "DbGridEnt").isEmpty());
    EXPECT_TRUE(Linhas(tela, "DbGridSai").isEmpty());
    EXPECT_EQ(Estatisticas(tela), "0 0 0 0,0");

    // the opener's condition narrows every query, bound
    form.setCodPro("PC");
    // The quote and OR are compared as plain text, so no series matches and the grid is empty.
    // Pasted into the SQL they would have made the condition true for other rows. The mixed case
    // of the column names is accepted, as the lower-case call below is.
    form.setFiltroMovEst({{"IdEmpresa", 2}, {"Serie", "1' OR '1' = '1"}});
    EXPECT_TRUE(Linhas(tela, "DbGridEnt").isEmpty());
    form.setFiltroMovEst({{"idempresa", 2}});
    EXPECT_EQ(Documentos(tela, "DbGridEnt"), "7");

    // a column that is not the moves' own stops the card, logged and reported
    tela.Mensagens();
    // The messages were drained just before, since Mensagens hands over what has gathered and
    // starts afresh; the single box counted below therefore belongs to this call.
    form.setFiltroMovEst({{"Preco", 1}});
    // The whole file is compared, so exactly one entry may have been written. Its time is that of
    // the clock fixed in SetUp.
    EXPECT_EQ(ctx->Arquivo("Util/Erro_FrmMovEst.txt"),
              QString(139, '-')
                  + "\r\nPrivate Sub Kardex() 31/05/2024 10:00:00 - Erro: 5 - A coluna \"Preco\" não é das "
                    "movimentações de estoque. Linha: 1\r\n");
    const QStringList caixas = tela.Mensagens();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas.first().contains("A coluna \"Preco\"")) << qPrintable(caixas.first());
}

// The print: the moves of the period, the totals per move type written for it (under the rights
// too), the report read back from its PDF.
TEST_F(FrmMovEstTeste, ImpressaoComTotaisPorTipo)
{
    auto tela = Abre();
    auto& form = tela.Form<FrmMovEst>();
    const QString pdf = ctx->pasta.filePath("estoque.pdf");
    QString formula;
    // Takes the place of the form's own output step: it keeps the selection formula for checking
    // and writes the report to a PDF. The captures are by reference, so formula and pdf must
    // outlive each click.
    form.AoImprimir = [&](ClsRelatorio_Vinculado& r, const QString& f, QString& sub) {
        formula = f;
        r.CarregaRelatorio("Rel_Estoque", f, false, false, QString(), 1, true, QString(), true, 31, pdf, true, true,
                           &sub);
    };
    // Sums the rows the print leaves in cadtemp for user ana, ordered by type so that the text is
    // stable. It is called after each click because each print writes them again.
    auto totais = [&] {
        return Texto("SELECT string_agg(texto01 || ':' || num01::float8, ' ' ORDER BY texto01) FROM cadtemp "
                     "WHERE par1 = 'ana' AND par2 = 'FrmMovEst' AND par3 = 'TotTipoMov'");
    };
    // the print ignores the card's choices: only the product and the period
    tela.Controle<CtrlText>("CtrlEmp").setCodigo("2");
    tela.Digita("Text_0", "01/01/2024");
    tela.Digita("Text_1", "31/05/2024");
    // One leftover row of the same user, which the print must clear, and one of another user,
    // which it must leave alone.
    Sql("INSERT INTO cadtemp (par1, par2, par3, texto01, num01) VALUES ('ana', 'FrmMovEst', 'TotTipoMov', 'velho', 1), "
        "('bia', 'FrmMovEst', 'TotTipoMov', 'dela', 1)");
    tela.Clica("CmdImprimir");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    // The end date is included by asking for less than the following day, so 31/05/2024 becomes a
    // bound of 01/06/2024.
    EXPECT_EQ(formula, "{CadMovEst.Produto} = 'PC' and {CadMovEst.Data} >= Date(2024,1,1) and {CadMovEst.Data} < "
                       "Date(2024,6,1)");
    // Exits count as negative: NF is 5 - 20 = -15. CP is 50 because the entry of 200 dates from
    // 2023.
    EXPECT_EQ(totais(), "CP:50 NF:-15 OS:-10 TR:-40");
    EXPECT_EQ(Texto("SELECT count(*) FROM cadtemp WHERE par1 = 'bia'"), "1") << "another user's rows stay";
    QStringList palavras;
    for (const PalavraPdf& w : LePalavrasPdf(pdf))
        palavras << w.texto;
    // Joining the words with single spaces lets a whole report line be looked for as one phrase,
    // so the order of the printed columns is checked too.
    const QString texto = palavras.join(' ');
    for (const char* esperado : {"Movimentação do Estoque", "Parafuso cabeça chata",
                                 "10/05/2024 CP Entrada 200 CE 50,00 2,75 250,00",
                                 "29/02/2024 NF Saída 5 1 -20,00 4,00 -845,00", "Totais por tipo de movimento",
                                 "CP 50,00 NF -15,00 OS -10,00 TR -40,00", "ana"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(texto);
    EXPECT_FALSE(texto.contains("27/02/2023")) << "outside the period";
    EXPECT_FALSE(texto.contains("velho"));

    // exits blocked: neither listed nor in the totals
    Bloqueia({"PerVisMovSai"});
    tela.Clica("CmdImprimir");
    EXPECT_EQ(totais(), "CP:50 NF:5");
    EXPECT_TRUE(formula.endsWith(" and {CadMovEst.Entrada} = true")) << qPrintable(formula);
    // The second print goes to the same path; without clearing, words of the first would still be
    // in the list and "Saída" would be found.
    palavras.clear();
    for (const PalavraPdf& w : LePalavrasPdf(pdf))
        palavras << w.texto;
    EXPECT_FALSE(palavras.join(' ').contains("Saída"));
}

// The chart of a period's monthly totals: a month counts when its first day is in the period.
TEST_F(FrmMovEstTeste, GraficoMensal)
{
    auto tela = Abre();
    auto& form = tela.Form<FrmMovEst>();
    const QString pdf = ctx->pasta.filePath("grafico.pdf");
    // The chart button uses the same hook as the print, but with its own report and no subreport
    // text.
    form.AoImprimir = [&](ClsRelatorio_Vinculado& r, const QString& f, QString&) {
        r.CarregaRelatorio("MovEstGrafico", f, false, false, QString(), 1, true, QString(), true, 31, pdf);
    };
    Modo(tela, 3);
    // Asked while the date is still in its box: month first is no date (never 13 February).
    tela.Digita("Text_0", "02/13/2024");
    tela.Clica("CmdGrafico");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Data Inválida"});
    EXPECT_EQ(tela.Foco(), "Text_0");
    tela.Digita("Text_0", "01022024"); // no separators typed
    EXPECT_EQ(tela.Texto("Text_0"), "01/02/2024");
    // The first date is now good, so the complaint is about the second box, still empty.
    tela.Clica("CmdGrafico");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Data Inválida"});
    EXPECT_EQ(tela.Foco(), "Text_1");
    tela.Digita("Text_1", "15/05/2024");
    tela.Clica("CmdGrafico");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    // Each row is month:entries:exits, with entries and exits of a month on separate rows;
    // ordering by num02 as well fixes the order of May's two. The exit of 31/05 counts although
    // the period ends on the 15th, because 01/05 lies inside it. March has no moves and gets no
    // row.
    EXPECT_EQ(Texto("SELECT string_agg(to_char(data01, 'DD/MM/YYYY') || ':' || num02::float8 || ':' || num03::float8, "
                    "' ' ORDER BY data01, num02) FROM cadtemp WHERE par1 = 'ana' AND par3 = 'Grafico'"),
              "01/02/2024:0:60 01/04/2024:5:0 01/05/2024:0:10 01/05/2024:50:0");
    QStringList palavras;
    for (const PalavraPdf& w : LePalavrasPdf(pdf))
        palavras << w.texto;
    const QString texto = palavras.join(' ');
    for (const char* esperado : {"Movimentação do Estoque", "Produto: PC - Parafuso cabeça chata", "01/02/2024",
                                 "01/04/2024", "01/05/2024", "60", "50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << qPrintable(texto);
    EXPECT_FALSE(texto.contains("01/02/2023"));
    // the chart beside the screenshots, to be looked at
    if (!TelaTeste::PastaCaptura().isEmpty())
        QFile::copy(pdf, TelaTeste::PastaCaptura() + "/MovEstGrafico.pdf");
}

} // namespace
