/*
 * Drives the lookup's search dialog and its value box against a real database and compares the
 * rows they list with rows worked out in advance or read by a plain query. Localiza arms a
 * watcher, presses F7 on the lookup and runs the test's steps while the dialog is open; Escolhe
 * does the same one level down, for a column menu's item and the value box it may open. The
 * fixtures build on one another: each SetUp runs its base's first, then creates its own table and
 * points the lookup at it. Dialog state carries over from step to step, so a keyword, a column's
 * condition or the row limit must be cleared or allowed for before the next expectation.
 */
#include "FixtureLookup.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/FrmLocalizar.h"
#include "formkit/lookup/FrmLocalizarFiltro.h"

#include "core/base/ConfiguracaoUsuario.h"

#include <QTreeWidget>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include <algorithm>

using testkit::TelaTeste;

// The search dialog driven through the lookup as the user opens it (F7), acting inside its loop.
class FrmLocalizarTeste : public SuiteLookup {
protected:
    // Opens the dialog, runs acao in it and returns what the lookup holds afterwards.
    void Localiza(std::function<void(TelaTeste&, FrmLocalizar&)> acao)
    {
        // The watcher must be armed before the key is pressed, because the dialog keeps control
        // until it closes. Steps that choose a row close it themselves; after the others it is
        // cancelled here, or the key press below would not return.
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmLocalizar", [&](TelaTeste& t) {
            acao(t, t.Form<FrmLocalizar>());
            if (t.Aberta())
                t.Clica("CmdCancela");
        });
        tela->Tecla("Text2", Qt::Key_F7);
        // The expectations in acao run only if the dialog opened. Without this count, a lookup
        // that ignored F7 would pass every test.
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    static QString Grade(FrmLocalizar& f, int linha, const QString& campo)
    {
        return f.Rst()->Valor(linha, campo).toString();
    }
};

// One dialog is taken through several searches in a row. Field, condition and keyword each stay as
// last set, so the order of the steps is part of the test.
TEST_F(FrmLocalizarTeste, AchaSemDiferencaDeMaiusculasEAvisaLetrasEmCampoNumerico)
{
    // The standard lookup lists five rows although tb_item holds six, which is why 5 below means
    // "no condition" and the count after the dialog is 6.
    AbrePadrao();
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        // Conditions and fields are picked by position, so reordering either combo changes what
        // these tests search for. No search button follows: typing in the box is enough to refresh
        // the list.
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(7); // "Em qualquer parte"
        t.Digita("Text", "parafuso");
        EXPECT_EQ(f.Rst()->rowCount(), 2);
        EXPECT_EQ(Grade(f, 0, "descricao"), "PARAFUSO ALLEN");
        EXPECT_EQ(t.Texto("LblNrReg"), "Registros: 2");
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(8); // "Que contenha": every word
        // A run of blanks separates the words and both must be found: of the two rows with
        // "parafuso" only one also has "sext".
        t.Digita("Text", "sext   parafuso");
        EXPECT_EQ(f.Rst()->rowCount(), 1);
        // Letters on the number field: the notice, and the list without a keyword condition.
        t.Controle<QComboBox>("DbCampo").setCurrentIndex(0);
        t.Digita("Text", "abc");
        EXPECT_EQ(t.Texto("LblAviso"), "Palavra-Chave deve ser númerica!");
        EXPECT_EQ(f.Rst()->rowCount(), 5);
        // "1.5" is no number (read the old way it was 15, and ">= 15" would list rows)
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(2); // ">="
        t.Digita("Text", "1.5");
        EXPECT_EQ(t.Texto("LblAviso"), "Palavra-Chave deve ser númerica!");
        EXPECT_EQ(f.Rst()->rowCount(), 5);
        // The condition is still ">=", so 5 keeps the two rows with that code or a higher one, and
        // a valid number takes the earlier notice away.
        t.Digita("Text", "5");
        EXPECT_EQ(f.Rst()->rowCount(), 2);
        EXPECT_TRUE(t.Texto("LblAviso").isEmpty());
        // A hostile keyword is a value: it finds nothing and harms nothing.
        t.Controle<QComboBox>("DbCampo").setCurrentIndex(1);
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(0);
        t.Digita("Text", "x' or 1=1; drop table tb_item; --");
        EXPECT_EQ(t.Texto("Text"), "x or 1=1; drop table tb_item; --") << "quotes are removed from the box";
        EXPECT_EQ(f.Rst()->rowCount(), 0);
        EXPECT_EQ(t.Texto("LblAviso"), "Nenhum item encontrado.");
        t.Digita("Text", "");
        EXPECT_EQ(t.Texto("LblAviso"), "Sem filtro.");
    });
    // Asked of the server directly once the dialog is closed: the table is still there with all
    // its rows, including the one the list does not show.
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM tb_item").Valor().toInt(), 6);
}

TEST_F(FrmLocalizarTeste, LimiteDeCemLinhasECabecalhoOrdenaPrimeiroDescendente)
{
    // 250 rows, codes 100 to 349, join the five listed ones to make 255. The zero padding makes
    // the order of the texts the order of the numbers, so PORCA comes after every ITEM.
    Sql("INSERT INTO tb_item SELECT g, 'ITEM ' || lpad(g::text, 4, '0'), 'UN', 1 FROM generate_series(100, 349) g");
    AbrePadrao();
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        EXPECT_TRUE(f.Rst()->Consulta().contains("SELECT * FROM ("));
        // Total is the size of the whole result and rowCount what has been read so far; with the
        // box ticked, the result itself stops at 100.
        EXPECT_EQ(f.Rst()->Total(), 100);
        EXPECT_EQ(t.Texto("LblNrReg"), "Registros: 100");
        // The box starts ticked, so this click lifts the limit.
        t.Clica("ChkLimite");
        EXPECT_EQ(f.Rst()->Total(), 255);
        EXPECT_LT(f.Rst()->rowCount(), 255) << "the rows page from the server";
        // Row 254 is the last of 255 and may lie beyond the pages read so far, so it is brought in
        // before its value is read.
        EXPECT_TRUE(f.Rst()->GaranteLinha(254));
        EXPECT_EQ(Grade(f, 254, "descricao"), "PORCA");
        auto* h = t.Controle<QTableView>("DBGrid").horizontalHeader();
        // Emitting the header's signal stands for a mouse click on the first column. The expected
        // 349 also shows that codes are compared as numbers: as text, a single digit such as 5
        // would come before it.
        Q_EMIT h->sectionClicked(0);
        EXPECT_EQ(Grade(f, 0, "codigo"), "349") << "the first click sorts descending";
        Q_EMIT h->sectionClicked(0);
        EXPECT_EQ(Grade(f, 0, "codigo"), "1");
    });
}

// Three openings of the same lookup: the first chooses a row, the second checks the remembered
// settings and ends cancelled, the third looks only at a button.
TEST_F(FrmLocalizarTeste, EscolherDevolveOCodigoEGuardaAsEscolhasDoUsuario)
{
    AbrePadrao();
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(6);
        t.Digita("Text", "porc");
        // Return below acts on the list's row, so the test stops here unless PORCA is the only one
        // left.
        ASSERT_EQ(f.Rst()->rowCount(), 1);
        // This choice is unrelated to the row picked; it is changed from its default so that the
        // stored value can be told from an unset one.
        t.Clica("ChkLimite");
        t.Tecla("DBGrid", Qt::Key_Return);
    });
    EXPECT_TRUE(ctrl->Escolheu());
    EXPECT_EQ(ctrl->Codigo(), "2");
    EXPECT_EQ(Text(2), "PORCA");
    const QString app = ctx->ctx.TituloPrograma;
    // The setting is stored as the text "False", under the program's title and a section made of
    // form and control, so each lookup keeps its own.
    EXPECT_EQ(ConfiguracaoUsuario::Le(app, "LocalizarLimite", "FrmTeste.CtrlItem").toString(), "False");
    // The next opening starts from the stored choices.
    Localiza([&](TelaTeste& t, FrmLocalizar&) {
        EXPECT_FALSE(t.Controle<QCheckBox>("ChkLimite").isChecked());
        EXPECT_EQ(t.Controle<QComboBox>("DbCondicao").currentIndex(), 6);
        // Nothing to choose on an empty list: the dialog stays open.
        t.Digita("Text", "zzz");
        t.Clica("CmdOK");
        EXPECT_TRUE(t.Aberta());
    });
    // The second opening ended by cancelling, so the choice made in the first one must no longer
    // be reported.
    EXPECT_FALSE(ctrl->Escolheu());
    // The customisation button is the maker's session's only.
    EXPECT_FALSE(ctx->ctx.LoginFabricante);
    Localiza([&](TelaTeste& t, FrmLocalizar&) { EXPECT_FALSE(t.Controle<QWidget>("CmdAdd").isVisible()); });
}

// Clicking a node of the group tree narrows the list to that group and its descendants, and the
// root lifts the restriction.
TEST_F(FrmLocalizarTeste, ArvoreDeGruposFiltraALista)
{
    Sql("DROP TABLE IF EXISTS tb_grupo");
    Sql("CREATE TABLE tb_grupo (id_gru integer, pai integer, hierarquia citext, descricao citext)");
    // The hierarchy text carries the nesting: "01.02" (ACO) lies under "01" (METAIS), while "02"
    // (TINTAS) stands alone.
    Sql("INSERT INTO tb_grupo VALUES (1, 0, '01', 'METAIS'), (2, 1, '01.02', 'ACO'), (3, 0, '02', 'TINTAS')");
    Sql("ALTER TABLE tb_item ADD COLUMN grupo integer");
    // Items 1 and 7 go to ACO, 5 to METAIS itself and the other three to TINTAS. Every item gets a
    // group, so the inner join below loses none.
    Sql("UPDATE tb_item SET grupo = CASE WHEN codigo IN (1, 7) THEN 2 WHEN codigo = 5 THEN 1 ELSE 3 END");
    // After the usual code and description come the tree's column names (hierarchy, parent, key,
    // caption) and the query that fills it.
    ctrl->Abre("SELECT tb_item.codigo, tb_item.descricao FROM tb_item INNER JOIN tb_grupo ON tb_item.grupo = "
               "tb_grupo.id_gru Order by tb_item.descricao",
               db.get(), "codigo", "descricao", "descricao", "hierarquia", "pai", "id_gru", "descricao",
               "SELECT tb_grupo.id_gru, tb_grupo.descricao, tb_grupo.hierarquia, tb_grupo.pai FROM tb_grupo");
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        auto& arvore = t.Controle<QTreeWidget>("Tv1");
        ASSERT_EQ(arvore.topLevelItemCount(), 1);
        QTreeWidgetItem* raiz = arvore.topLevelItem(0);
        EXPECT_EQ(raiz->text(0), "Geral");
        // Two children, not three: ACO hangs from METAIS, so the root holds only the top groups.
        ASSERT_EQ(raiz->childCount(), 2);
        QTreeWidgetItem* metais = raiz->child(0);
        EXPECT_EQ(metais->text(0), "METAIS");
        Q_EMIT arvore.itemClicked(metais, 0);
        // Item 5 is in METAIS itself, 1 and 7 in ACO below it, hence 3; clicking ACO then leaves
        // 2.
        EXPECT_EQ(f.Rst()->rowCount(), 3) << "the group and the groups below it";
        Q_EMIT arvore.itemClicked(metais->child(0), 0);
        EXPECT_EQ(f.Rst()->rowCount(), 2);
        Q_EMIT arvore.itemClicked(raiz, 0);
        EXPECT_EQ(f.Rst()->rowCount(), 6);
    });
}

// The right-click menus of the list, by the clicked column's kind. Each item keeps the rows its
// caption names, the dates by the periods counted from the program's clock (Tuesday 05/03/2024 in
// the tests, weeks from Sunday); the values go to the server bound. Cancelling an item's value box
// takes that column's condition away; the conditions of different columns add up.
class MenusDaLista : public FrmLocalizarTeste {
protected:
    void SetUp() override
    {
        FrmLocalizarTeste::SetUp();
        Sql("DROP TABLE IF EXISTS tb_mov");
        Sql("CREATE TABLE tb_mov (codigo integer PRIMARY KEY, descricao citext, valor numeric(18,6), "
            "entrada timestamp(3))");
        // The rows sit on the edges of the periods. Row 1 has a time of day, so "equal to
        // 05/03/2024" must cover the whole day; row 3 is the last minute of the day before; row 4
        // is the Saturday that ends last week and row 5 the Sunday that starts the next. Row 6 has
        // no value, and row 9 neither description nor date.
        Sql("INSERT INTO tb_mov VALUES (1, 'PARAFUSO SEXTAVADO', 10, '2024-03-05 10:30'), "
            "(2, 'PORCA', 2.5, '2024-03-06'), (3, 'ARRUELA', 0, '2024-03-04 23:59'), "
            "(4, 'CHAPA 2MM', 150, '2024-03-02'), (5, 'PARAFUSO ALLEN', -3, '2024-03-10'), "
            "(6, 'TINTA', NULL, '2024-02-15'), (7, 'LIXA', 7, '2024-04-01'), "
            "(8, 'CHAPA 3MM', 20, '2023-12-31 18:00'), (9, NULL, 5, NULL), (10, 'ABRAÇADEIRA', 1, '2025-01-10'), "
            "(11, 'FITA', 8, '2023-03-05')");
        ctrl->Abre("Select codigo, descricao, valor, entrada from tb_mov order by codigo", db.get(), "codigo",
                   "descricao", "descricao");
    }
    // Right-click on the column, choose the item (in the menu or its sub-menu); an item that asks
    // gets the values, or is cancelled when v1 is null.
    void Escolhe(TelaTeste& t, int coluna, const QString& menu, const QString& item, const char* v1,
                 const char* v2 = nullptr)
    {
        auto& grade = t.Controle<QTableView>("DBGrid");
        // The dialog tells the clicked column from the position, so the middle of the column is
        // used, clear of its borders.
        const int x = grade.columnViewportPosition(coluna) + grade.columnWidth(coluna) / 2;
        Q_EMIT grade.customContextMenuRequested(QPoint(x, 5));
        // The menu of the column's kind must be showing and the other two must not.
        for (const char* m : {"mnuNumerico", "mnuTexto", "mnuData"})
            EXPECT_EQ(t.Controle<QMenu>(m).isVisible(), menu == m) << m;
        // The caption must match exactly, "&" included: the number menu has "É &Igual a..." where
        // the text and date menus have "É Igual a...". The period sub-menu is searched as well,
        // whatever menu was asked for.
        QAction* acao = nullptr;
        for (QMenu* m : {&t.Controle<QMenu>(menu), t.Form().findChild<QMenu*>("mnuDataPeriodo")})
            for (QAction* a : m->actions())
                if (a->text() == item)
                    acao = a;
        ASSERT_NE(acao, nullptr) << item.toStdString();
        // Armed before the item is triggered, because the value box holds control until it closes.
        // For an item that asks nothing it stays unused.
        auto caixa = TelaTeste::QuandoAbrir(*ctx, "FrmLocalizarFiltro", [&](TelaTeste& c) {
            if (!v1) {
                c.Clica("CmdCancelar");
                return;
            }
            c.Digita("Text_0", v1);
            if (v2)
                c.Digita("Text_1", v2);
            c.Clica("CmdOK");
        });
        acao->trigger();
        // Hidden by hand, so the next call's visibility check does not find this menu still open.
        t.Controle<QMenu>(menu).hide();
        // Items that ask for a value end in "...", except "Não Contém", which asks without saying
        // so. Those must open the box exactly once, and the others, such as "Hoje", not at all.
        EXPECT_EQ(caixa.Aberturas(), item.endsWith("...") || item == "Não Contém" ? 1 : 0) << item.toStdString();
    }
    static QList<int> Codigos(FrmLocalizar& f)
    {
        QList<int> r;
        for (int i = 0; i < f.Rst()->rowCount(); ++i)
            r << f.Rst()->Valor(i, "codigo").toInt();
        return r;
    }
};

// Each case is applied alone to the full list and then withdrawn, so the cases do not depend on
// their order.
TEST_F(MenusDaLista, CadaItemGuardaAsLinhasDoSeuRotulo)
{
    // The expected codes are in list order. Some cases pin a finer rule: "Está Entre" with 8 and 1
    // works although the bounds are reversed, and includes both; "%" under "Contém..." finds
    // nothing because it is taken literally; "Trimestre 1" and the month names ignore the year, so
    // row 10 (2025) and row 11 (2023) count.
    struct Caso {
        int coluna;
        const char* menu;
        const char* item;
        const char* v1;
        const char* v2;
        QList<int> codigos;
    };
    const QList<int> todos{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Everything except the given codes, in list order. It also fixes the rule for nulls:
    // "different from 10" must keep row 6, whose value is null, and the negative text items must
    // keep row 9, which a bare SQL <> or NOT LIKE would drop.
    const auto menos = [&](QList<int> fora) {
        QList<int> r;
        for (int c : todos)
            if (!fora.contains(c))
                r << c;
        return r;
    };
    // clang-format off
    const Caso casos[] = {
        {2, "mnuNumerico", "É &Igual a...",       "10",  nullptr, {1}},
        {2, "mnuNumerico", "É &Diferente de...",  "10",  nullptr, menos({1})},
        {2, "mnuNumerico", "É &Menor do que...",  "2,5", nullptr, {3, 5, 10}},
        {2, "mnuNumerico", "É M&aior do que...",  "10",  nullptr, {4, 8}},
        {2, "mnuNumerico", "&Está Entre...",      "8",   "1",     {2, 7, 9, 10, 11}},
        {1, "mnuTexto", "É Igual a...",           "porca",    nullptr, {2}},
        {1, "mnuTexto", "É Diferente de...",      "PORCA",    nullptr, menos({2})},
        {1, "mnuTexto", "Começa com...",          "parafuso", nullptr, {1, 5}},
        {1, "mnuTexto", "Não Começa com...",      "PARAFUSO", nullptr, menos({1, 5})},
        {1, "mnuTexto", "Contém...",              "mm",       nullptr, {4, 8}},
        {1, "mnuTexto", "Contém...",              "%",        nullptr, {}},
        {1, "mnuTexto", "Não Contém",             "mm",       nullptr, menos({4, 8})},
        {1, "mnuTexto", "Termina Com...",         "a",        nullptr, {2, 3, 6, 7, 10, 11}},
        {1, "mnuTexto", "Não Termina com...",     "A",        nullptr, {1, 4, 5, 8, 9}},
        {3, "mnuData", "É Igual a...",            "05/03/2024", nullptr,      {1}},
        {3, "mnuData", "É Diferente de...",       "05/03/2024", nullptr,      menos({1})},
        {3, "mnuData", "Antes...",                "04/03/2024", nullptr,      {4, 6, 8, 11}},
        {3, "mnuData", "Após...",                 "05/03/2024", nullptr,      {2, 5, 7, 10}},
        {3, "mnuData", "Está Entre...",           "02/03/2024", "04/03/2024", {3, 4}},
        {3, "mnuData", "Amanhã",                  nullptr, nullptr, {2}},
        {3, "mnuData", "Hoje",                    nullptr, nullptr, {1}},
        {3, "mnuData", "Ontem",                   nullptr, nullptr, {3}},
        {3, "mnuData", "Próxima Semana",          nullptr, nullptr, {5}},
        {3, "mnuData", "Está Semana",             nullptr, nullptr, {1, 2, 3}},
        {3, "mnuData", "Última Semana",           nullptr, nullptr, {4}},
        {3, "mnuData", "Próximo Mês",             nullptr, nullptr, {7}},
        {3, "mnuData", "Este Mês",                nullptr, nullptr, {1, 2, 3, 4, 5}},
        {3, "mnuData", "Mês Passado",             nullptr, nullptr, {6}},
        {3, "mnuData", "Próximo Trimestre",       nullptr, nullptr, {7}},
        {3, "mnuData", "Este Trimestre",          nullptr, nullptr, {1, 2, 3, 4, 5, 6}},
        {3, "mnuData", "Último Trimestre",        nullptr, nullptr, {8}},
        {3, "mnuData", "Próximo Ano",             nullptr, nullptr, {10}},
        {3, "mnuData", "Este Ano",                nullptr, nullptr, {1, 2, 3, 4, 5, 6, 7}},
        {3, "mnuData", "Desde o Início do Ano",   nullptr, nullptr, {1, 3, 4, 6}},
        {3, "mnuData", "Último Ano",              nullptr, nullptr, {8, 11}},
        {3, "mnuData", "Passado",                 nullptr, nullptr, {3, 4, 6, 8, 11}},
        {3, "mnuData", "Futuro",                  nullptr, nullptr, {2, 5, 7, 10}},
        {3, "mnuData", "Trimestre 1",             nullptr, nullptr, {1, 2, 3, 4, 5, 6, 10, 11}},
        {3, "mnuData", "Trimestre 2",             nullptr, nullptr, {7}},
        {3, "mnuData", "Trimestre 4",             nullptr, nullptr, {8}},
        {3, "mnuData", "janeiro",                 nullptr, nullptr, {10}},
        {3, "mnuData", "março",                   nullptr, nullptr, {1, 2, 3, 4, 5, 11}},
        {3, "mnuData", "dezembro",                nullptr, nullptr, {8}},
    };
    // clang-format on
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        ASSERT_EQ(Codigos(f), todos);
        for (const Caso& c : casos) {
            // A null first value would tell Escolhe to cancel the box, so cases without one pass
            // an empty text, which is never typed because their items open no box.
            Escolhe(t, c.coluna, c.menu, c.item, c.v1 ? c.v1 : "", c.v2);
            EXPECT_EQ(Codigos(f), c.codigos) << c.item << " " << (c.v1 ? c.v1 : "");
            EXPECT_EQ(t.Texto("LblNrReg"), QString("Registros: %1").arg(c.codigos.size())) << c.item;
            // The value box cancelled: the column's condition goes.
            Escolhe(t, c.coluna, c.menu, c.coluna == 2 ? "É &Igual a..." : "É Igual a...", nullptr);
            // A stop rather than a mere failure: a condition left on the column would falsify
            // every case after it.
            ASSERT_EQ(Codigos(f), todos) << c.item;
        }
        // Two columns add up, and the keyword still narrows them.
        Escolhe(t, 3, "mnuData", "Este Ano", nullptr);
        // "Este Ano" keeps 1 to 7 and "parafuso" keeps 1 and 5, so both conditions together leave
        // 1 and 5.
        Escolhe(t, 1, "mnuTexto", "Começa com...", "parafuso");
        EXPECT_EQ(Codigos(f), QList<int>({1, 5}));
        Escolhe(t, 3, "mnuData", "Hoje", nullptr); // replaces the column's earlier condition
        EXPECT_EQ(Codigos(f), QList<int>({1}));
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(7);
        t.Digita("Text", "allen");
        // The only ALLEN row is 5, dated the 10th. The date condition still asks for today, so
        // nothing is left.
        EXPECT_TRUE(Codigos(f).isEmpty());
    });
}

// The value box's checks: a number or a date in each box shown, the message and the focus on the
// box at fault; Cancelar leaves both values empty.
TEST_F(SuiteLookup, CaixaDeValorDoFiltroConfereOsCampos)
{
    // tipo selects the check: 0 wants a number, 2 a date, and 1 takes any text. foco names the box
    // that must hold the focus after a refusal.
    struct Caso {
        int tipo;
        bool intervalo;
        const char *v1, *v2;
        const char* mensagem; // empty: accepted
        const char* foco;
    };
    // clang-format off
    const Caso casos[] = {
        {0, false, "12,5",       "",           "",                                               ""},
        {0, false, "doze",       "",           "O Primeiro Campo deve ser Numérico.",            "Text_0"},
        {0, false, "1.5",        "",           "O Primeiro Campo deve ser Numérico.",            "Text_0"},  // never 15
        {0, false, "1.234,5",    "",           "",                                               ""},
        {2, false, "02/13/2024", "",           "O Primeiro Campo deve conter uma data válida.",  "Text_0"},  // never month first
        {0, true,  "1",          "x",          "O Segundo Campo deve ser Numérico.",             "Text_1"},
        {0, true,  "1",          "9",          "",                                               ""},
        {2, false, "31/02/2024", "",           "O Primeiro Campo deve conter uma data válida.",  "Text_0"},
        {2, true,  "01/02/2024", "amanhã",     "O Segundo Campo deve conter uma data válida.",   "Text_1"},
        {2, true,  "01/02/2024", "29/02/2024", "",                                               ""},
        {1, true,  "qualquer",   "coisa",      "",                                               ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // A new box for each case, so no value or focus carries over. Abre sets its kind and
        // number of fields before it is shown.
        FrmLocalizarFiltro f(ctx->ctx);
        f.Abre(c.intervalo, c.tipo);
        TelaTeste t(f, *ctx);
        t.Mostra();
        t.Captura(c.intervalo ? "FrmLocalizarFiltro-intervalo" : "FrmLocalizarFiltro", TelaTeste::Tamanho::Atual);
        EXPECT_EQ(f.windowTitle(), "Filtro");
        EXPECT_EQ(t.Controle<QLineEdit>("Text_1").isVisible(), c.intervalo);
        // Cleared just before the input, so the counts below cover only the messages this case
        // raises.
        ctx->dialogos.Limpa();
        t.Digita("Text_0", c.v1);
        if (c.intervalo)
            t.Digita("Text_1", c.v2);
        t.Clica("CmdOK");
        if (QString(c.mensagem).isEmpty()) {
            EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << c.v1;
            EXPECT_EQ(f.result(), QDialog::Accepted);
            // The result is the text as typed, not a converted number: "1.234,5" comes back with
            // its point and comma.
            EXPECT_EQ(f.strResult1, c.v1);
            EXPECT_EQ(f.strResult2, c.intervalo ? c.v2 : "");
        } else {
            // Exactly one message even when there are two boxes, and the test stops here if there
            // is none, since the lines below read the first.
            ASSERT_EQ(ctx->dialogos.caixas.size(), 1) << c.v1;
            EXPECT_EQ(ctx->dialogos.caixas[0].texto, c.mensagem);
            EXPECT_EQ(ctx->dialogos.caixas[0].icone, Dialogos::Icone::Informacao);
            EXPECT_EQ(t.Foco(), c.foco);
            // A refusal leaves the box open with what was typed; only then does Cancelar close it,
            // and it must not hand over the refused values.
            EXPECT_TRUE(f.isVisible());
            t.Clica("CmdCancelar");
            EXPECT_TRUE(f.strResult1.isEmpty());
            EXPECT_TRUE(f.strResult2.isEmpty());
        }
    }
}

// Opening on the current record finds it in the whole list, beyond the pages read so far.
TEST_F(FrmLocalizarTeste, PosicionaNaListaInteira)
{
    Sql("INSERT INTO tb_item SELECT g, 'ITEM ' || lpad(g::text, 4, '0'), 'UN', 1 FROM generate_series(100, 699) g");
    // Stored before the dialog opens, because the setting is read on opening. With the limit on,
    // the list would stop at 100 rows and the wanted one would be out of reach.
    ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "LocalizarLimite", "FrmTeste.CtrlItem", "False");
    AbrePadrao();
    ctrl->setCodigo("550");
    ASSERT_EQ(Text(2), "ITEM 0550");
    Localiza([&](TelaTeste&, FrmLocalizar& f) {
        // 600 new rows, codes 100 to 699, plus the five of the standard list.
        ASSERT_EQ(f.Rst()->Total(), 605);
        // The dialog has already placed itself on the lookup's code. 450 items (0100 to 0549) and
        // the two descriptions before them precede ITEM 0550, which gives index 452.
        const int linha = f.Grade()->currentIndex().row();
        EXPECT_EQ(linha, 452) << "ARRUELA, CHAPA 2MM, then the items in order";
        EXPECT_EQ(Grade(f, linha, "codigo"), "550");
        // By the beginning of a description, from the first rows again.
        EXPECT_TRUE(f.Posiciona("descricao", "item 068", false));
        // Ten descriptions begin with "item 068"; the first in list order is the one taken,
        // whatever the case of the letters.
        EXPECT_EQ(Grade(f, f.Grade()->currentIndex().row(), "descricao"), "ITEM 0680");
        EXPECT_TRUE(f.Posiciona("descricao", "porca", false));
        // PORCA sorts after all the items, so it is the last of the 605 rows, and the search has
        // to read through to the end.
        EXPECT_EQ(f.Grade()->currentIndex().row(), 604);
        EXPECT_FALSE(f.Posiciona("descricao", "zz", false));
        EXPECT_FALSE(f.Posiciona("codigo", "9999", true));
    });
}

// The columns are captioned as the lookup's SQL writes their names, not as the server folds them;
// a caption the host gives stays.
TEST_F(FrmLocalizarTeste, RotulosComoOSqlEscreve)
{
    // Connected before Abre, which builds the columns and so raises the signal. The host's caption
    // has to be set at that moment to be in place when the dialog reads the columns.
    QObject::connect(ctrl, &CtrlText::AposMontarCampos, ctrl, [this] {
        if (ClsColuna* c = ctrl->Coluna("ativo"))
            c->DefineRotulo("Ativo?");
    });
    // Each column tests one way of writing a name: mixed case, a table prefix that must not show
    // in the caption, an alias, and a plain name that the host captions itself. The server would
    // fold all of these unquoted names to lower case.
    ctrl->Abre("Select Codigo, tb_item.DESCRICAO, unidade as UnidMedida, ativo From tb_item Order By Descricao",
               db.get(), "Codigo", "Descricao", "Descricao");
    QStringList rotulos;
    for (const ClsColuna& c : ctrl->Colunas())
        rotulos << c.Rotulo();
    EXPECT_EQ(rotulos, QStringList({"Codigo", "DESCRICAO", "UnidMedida", "Ativo?"}));
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        QStringList cabecalhos, campos;
        for (int i = 0; i < f.Rst()->columnCount(); ++i)
            cabecalhos << f.Rst()->headerData(i, Qt::Horizontal).toString();
        // The grid's header and the field combo must both repeat the lookup's captions, in the
        // same order.
        EXPECT_EQ(cabecalhos, rotulos);
        auto& campo = t.Controle<QComboBox>("DbCampo");
        for (int i = 0; i < campo.count(); ++i)
            campos << campo.itemText(i);
        EXPECT_EQ(campos, rotulos);
    });
}

// "Begins with" is written so an index on the lowered text serves it; it must keep the rows the
// case-insensitive LIKE gave: capitals and accented capitals folded by the server's rules, accents
// themselves kept, the keyword's own % and _ still wildcards, the column menu's typed value taken
// literally. For each typed text, on a text, a varchar and a char column, the rows of the old
// predicate.
class ComecaComComoCitext : public MenusDaLista {
protected:
    void SetUp() override
    {
        MenusDaLista::SetUp();
        Sql("DROP TABLE IF EXISTS tb_nome");
        Sql("CREATE TABLE tb_nome (codigo integer PRIMARY KEY, descricao citext, apelido varchar(40), sigla char(12))");
        const char* const nomes[] = {
            "Ação", "AÇÃO INOX", "acao", "ÁGUA", "água", "Agua", "100% ALGODÃO", "100 ALGODAO", "A_B", "AXB",
            "C:\\DIR", "C:DIR", "Straße", "STRASSE", "İSTANBUL", "istanbul", "ΟΔΟΣ", "οδοσ", "ΟΔΟΣΑ", "",
            " ESPAÇO", "Ñandu", "ÑANDU", "ǅungla", "ǆUNGLA", "x%y", "xzy", "ab  ", nullptr,
        };
        QVariantList valores;
        int codigo = 0;
        for (const char* n : nomes) {
            ++codigo;
            // A null pointer becomes an invalid QVariant, bound as NULL, which keeps it apart from
            // the empty string that is also in the list.
            const QVariant v = n ? QVariant(QString::fromUtf8(n)) : QVariant();
            // The same value goes into all three columns, so any difference between them comes
            // from the column's type. A failed insert throws instead of leaving a shorter table to
            // compare with.
            db->ExecutaInstrucao("INSERT INTO tb_nome VALUES (?, ?, ?, ?)", {codigo, v, v, v}).ValorOuLanca();
        }
        ctrl->Abre("Select codigo, descricao, apelido, sigla from tb_nome order by codigo", db.get(), "codigo",
                   "descricao", "descricao");
    }
    // The rows the old predicate gave for a pattern.
    QList<int> Antes(const QString& coluna, const QString& padrao, bool escape)
    {
        QList<int> r;
        for (const auto& l : db->ConsultaLinhas("SELECT codigo FROM tb_nome WHERE CAST(" + coluna + " AS citext) LIKE ?"
                                                    + (escape ? " ESCAPE '\\'" : "") + " ORDER BY codigo",
                                                {padrao}))
            r << l[0].toInt();
        return r;
    }
    static QString Literal(QString v)
    {
        // The backslash goes first: done later, it would double the ones just added for % and _.
        // So A_ becomes A\_ and matches only a real underscore.
        v.replace('\\', "\\\\");
        v.replace('%', "\\%");
        v.replace('_', "\\_");
        return v;
    }
    // Sorts a copy, so the comparison is about which rows come back and not about their order.
    static QList<int> Ordenados(QList<int> l)
    {
        std::sort(l.begin(), l.end());
        return l;
    }
};

// Every typed text goes through both ways of asking, the keyword and the column menu, on each of
// the three columns, and is compared with what the citext LIKE returns at that moment.
TEST_F(ComecaComComoCitext, AsMesmasLinhasQueOLikeDoCitext)
{
    const char* const digitados[] = {
        "ação", "AÇÃO", "acao", "ACAO", "Á", "á", "a", "A", "água", "AGUA", "100%", "100", "100_", "a_b", "A_",
        "_", "c:\\", "C:\\D", "c:\\\\", "c:", "straße", "STRASSE", "STRAß", "strass", "İ", "i", "I", "ı", "ΟΔΟΣ",
        "οδος", "οδοσ", "οδοσα", " ", " e", "ñ", "Ñ", "ǅ", "ǆ", "Ǆ", "x%y", "x_y", "ab ", "ab  ", "\\",
    };
    const QStringList colunas{"descricao", "apelido", "sigla"};
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        t.Clica("ChkLimite"); // every row
        for (int c = 0; c < colunas.size(); ++c) {
            // codigo is field 0 in the combo and column 0 in the grid, so the column at index c
            // here is c + 1 in both.
            const QString& coluna = colunas.at(c);
            // the keyword: its % and _ are wildcards, as they were
            t.Controle<QComboBox>("DbCampo").setCurrentIndex(c + 1);
            t.Controle<QComboBox>("DbCondicao").setCurrentIndex(6); // "Começando com"
            for (const char* d : digitados) {
                const QString texto = QString::fromUtf8(d);
                t.Digita("Text", texto);
                EXPECT_EQ(Ordenados(Codigos(f)), Antes(coluna, texto + "%", false))
                    << coluna.toStdString() << " \"" << d << "\"";
            }
            // The keyword would go on narrowing the list, so it is emptied before the column menu
            // is tried alone.
            t.Digita("Text", "");
            // the column menu: the typed value literally
            for (const char* d : digitados) {
                const QString texto = QString::fromUtf8(d);
                if (texto.trimmed().isEmpty())
                    continue; // an empty value box cancels the item
                Escolhe(t, c + 1, "mnuTexto", "Começa com...", d);
                EXPECT_EQ(Ordenados(Codigos(f)), Antes(coluna, Literal(texto) + "%", true))
                    << coluna.toStdString() << " menu \"" << d << "\"";
            }
            // Cancelling the value box drops this column's condition; left in place, it would add
            // to those of the next column.
            Escolhe(t, c + 1, "mnuTexto", "É Igual a...", nullptr);
        }
    });
    // Checks the reference itself: were Antes to return nothing, it would agree with an empty
    // list. Of the 29 names only the null one fails "%"; the empty string matches it.
    EXPECT_EQ(Antes("descricao", "%", false).size(), 28) << "every row but the null one";
}

// "Begins with" on a whole number reads the ranges of the numbers its text can be (51: 51,
// 510–519, 5100–5199, ...) and keeps the rows of the text's LIKE: on a smallint, an integer and a
// bigint column, the largest of each type, zero, negatives and nulls among them.
class ComecaComNumero : public FrmLocalizarTeste {
protected:
    void SetUp() override
    {
        FrmLocalizarTeste::SetUp();
        Sql("DROP TABLE IF EXISTS tb_numero");
        Sql("CREATE TABLE tb_numero (codigo integer PRIMARY KEY, pequeno smallint, medio integer, grande bigint)");
        // Each number goes into every column whose limit its absolute value does not exceed, and
        // is NULL in the others: 99999 is null in pequeno only. By the same test -32768 is null in
        // pequeno too, as its absolute value is 32768.
        Sql("INSERT INTO tb_numero SELECT row_number() OVER (), CASE WHEN abs(v) <= 32767 THEN v END,"
            " CASE WHEN abs(v) <= 2147483647 THEN v END, v FROM unnest(ARRAY[0, 1, 5, 9, 10, 50, 51, 59, 510, 519,"
            " 520, 5100, 5199, 5200, 32767, 32766, 3276, 51999, 519999999, 2147483647, 2147483646, 21474836470,"
            " 9223372036854775807, 922337203685477580, -51, -5, -32768, 99999, 100000, NULL]::bigint[]) v");
        ctrl->Abre("Select codigo, pequeno, medio, grande from tb_numero order by codigo", db.get(), "codigo",
                   "codigo", "codigo");
    }
    QList<int> Antes(const QString& coluna, const QString& digitado)
    {
        QList<int> r;
        // Matches the number's decimal text, minus sign included, so "-5" finds -5 and -51 while
        // "51" does not find -51.
        for (const auto& l : db->ConsultaLinhas(
                 "SELECT codigo FROM tb_numero WHERE CAST(" + coluna + " AS text) LIKE ? ORDER BY codigo", {QString(digitado + "%")}))
            r << l[0].toInt();
        return r;
    }
};

TEST_F(ComecaComNumero, AsMesmasLinhasQueOTextoDoNumero)
{
    // Several texts reach a type's limit: 3276 must find 32766 and 32767 although its next range,
    // 32760 to 32769, runs past smallint, and 922337203685477580 does the same to bigint. "05" and
    // "51,0" are the text of no whole number, and the longest one exceeds every column.
    const char* const digitados[] = {"51", "5", "0", "05", "1", "9", "10", "3276", "32767", "32768", "2147483647",
                                     "21474836470", "214748364700", "9223372036854775807", "922337203685477580",
                                     "92233720368547758070", "-5", "-51", "51,0", "519999999"};
    const QStringList colunas{"pequeno", "medio", "grande"};
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        t.Clica("ChkLimite");
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(6); // "Começando com"
        for (int c = 0; c < colunas.size(); ++c) {
            t.Controle<QComboBox>("DbCampo").setCurrentIndex(c + 1);
            for (const char* d : digitados) {
                t.Digita("Text", d);
                QList<int> codigos;
                for (int i = 0; i < f.Rst()->rowCount(); ++i)
                    codigos << f.Rst()->Valor(i, "codigo").toInt();
                // Compared without sorting: both lists are expected in codigo order.
                EXPECT_EQ(codigos, Antes(colunas.at(c), d)) << colunas.at(c).toStdString() << " \"" << d << "\"";
                // A notice is acceptable only beside an empty list; rows shown together with a
                // notice would mean the typed number was not applied.
                EXPECT_TRUE(t.Texto("LblAviso").isEmpty() || codigos.isEmpty()) << d;
            }
        }
    });
    // Fixes the reference by hand for one prefix, so that the comparisons above cannot pass merely
    // because both sides are empty.
    EXPECT_EQ(Antes("grande", "51").size(), 7) << "51, 510, 519, 5100, 5199, 51999, 519999999";
}
