// The searches and lists that lead to service orders: the filter dialog, the query-grid list and
// the list an internal order takes its orders from.
#include "ApoioTesteOS.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/dados/DBFunc.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/consulta/CtrlGrid.h"
#include "formkit/lookup/CtrlText.h"
#include "serviceorders/RegistroServiceorders.h"
#include "serviceorders/telas/FrmLisOS.h"
#include "serviceorders/telas/FrmOS.h"
#include "serviceorders/telas/FrmOSListar.h"
#include "serviceorders/telas/frmFiltroOs.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>

using testkit::TelaTeste;

namespace {

// Fixture for the three list screens. SetUp leaves empty order tables, clients 10 and 20 and
// employees 5 and 6. Each test then adds its orders through Ordem, opens a screen with
// TelaTeste::Abre, drives its controls by name and compares the list rows, message boxes or opened
// editor with literal expected values.
class ListasOS : public SuiteModuloOS {
protected:
    void SetUp() override
    {
        SuiteModuloOS::SetUp();
        // Rows that point to others go before their targets: CadPedItem before CadPed and CadOS,
        // tb_consulta_acesso before tb_consulta. Keep that order when adding a table, or a foreign
        // key could reject the delete. Emptying the tables also lets the tests reuse fixed numbers
        // such as 1001 and compare whole lists.
        for (const char* t : {"CadAltDad", "CadAlt", "CadExe", "CadSeq", "CadPos", "CadPedItem", "CadPed", "CadOS",
                              "CadFunTez", "tb_consulta_acesso", "tb_campo", "tb_consulta"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        // CadEmp is not emptied above, so the row may already exist. Ordem writes empresa 1 on
        // every order.
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ') ON CONFLICT (Codigo) DO NOTHING");
        // Only the two codes inserted next are removed; other clients stay. It runs after CadOS is
        // emptied, when no order refers to these clients any more.
        Sql("DELETE FROM CadCli WHERE CodiCli IN (10, 20)");
        Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente, OcultarNoTornavo) VALUES (10, 'CLIENTE A', 1, 0),"
            " (20, 'CLIENTE B', 1, 0)");
        Sql("INSERT INTO CadFunTez (Codigo, Descricao) VALUES (5, 'JOAO'), (6, 'MARIA')");
        // ListaDaConsultaAbreAOrdemDaPrimeiraColuna grants its queries to this same group, so it
        // must be set before a screen opens.
        ctx->ctx.GrupoUsuario = semente->Grupo("Planejamento", {testkit::Direito("MnServ")});
    }
    // EditorAberto returns the first FrmOS it meets among the top-level windows, so an editor left
    // behind would be taken by a later test for its own. The sweep runs before the base class
    // tears down.
    void TearDown() override
    {
        // The editor some tests open stays a top-level window of the process.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FrmOS"))
                delete w;
        SuiteModuloOS::TearDown();
    }
    // Inserts one order and returns its number. campos is a by-value copy for extra columns; the
    // named arguments are written over it, so a key such as "cliente" passed in campos is
    // replaced.
    int Ordem(int nrserv, int cliente, int responsavel, const QString& desenho, const QDate& data,
              const QString& descricao, QVariantMap campos = {})
    {
        campos.insert("nrserv", nrserv);
        campos.insert("cliente", cliente);
        campos.insert("responsavel", responsavel);
        campos.insert("interno", desenho);
        campos.insert("data", data);
        campos.insert("empresa", 1);
        // Situation 1 is only a default. Order 1003 passes 5, which the filter list shows as "Em
        // Espera", while 1 shows as "Em Produção".
        if (!campos.contains("situacao"))
            campos.insert("situacao", 1);
        f->Insere("cados", campos, "nrserv");
        // An empty description creates no position at all. That is why order 1003 is expected with
        // a blank description and quantity 0, and 1001 with quantity 4.
        if (!descricao.isEmpty())
            f->Posicao(nrserv, 0, 4, {{"hierarquia", "1"}, {"descricao", descricao}});
        return nrserv;
    }
    static QStringList Linhas(QTreeWidget& lista, int coluna = 0)
    {
        QStringList r;
        for (int i = 0; i < lista.topLevelItemCount(); ++i)
            r << lista.topLevelItem(i)->text(coluna);
        return r;
    }
    static QStringList Linhas(QListWidget& lista)
    {
        QStringList r;
        for (int i = 0; i < lista.count(); ++i)
            r << lista.item(i)->text();
        return r;
    }
    // Returns the order numbers of the selected rows, in list order rather than in the order of
    // selection. The number fills the first eight characters, right-aligned: "     100 - PECA"
    // gives "     100", trimmed to "100".
    static QStringList Selecionadas(QListWidget& lista)
    {
        QStringList r;
        for (int i = 0; i < lista.count(); ++i)
            if (lista.item(i)->isSelected())
                r << lista.item(i)->text().left(8).trimmed();
        return r;
    }
    // Null means that no editor is open, which the tests also use to prove that an action opened
    // nothing.
    static FrmOS* EditorAberto()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* os = qobject_cast<FrmOS*>(w))
                return os;
        return nullptr;
    }
    using SuiteModuloOS::Linhas;
};

TEST_F(ListasOS, FiltroDeOrdens)
{
    // The three orders are built to tell the filters apart. 1001 and 1002 differ in the % and the
    // apostrophe, so a % treated as a wildcard would also bring 1002. Delivery dates run 1002,
    // 1003, 1001 from latest to earliest, unlike the emission dates, so the two sort orders give
    // different lists.
    Ordem(1001, 10, 5, "DES-1", QDate(2026, 1, 10), "SUPORTE 50% O'BRIEN",
          {{"matriz", 1}, {"dtentr", QDate(2026, 5, 1)}, {"qtdentregue", 2}});
    Ordem(1002, 20, 5, "DES-2", QDate(2026, 2, 10), "SUPORTE 50 OBRIEN", {{"dtentr", QDate(2026, 7, 1)}});
    Ordem(1003, 10, 6, "DES-2", QDate(2026, 3, 10), "", {{"dtentr", QDate(2026, 6, 1)}, {"situacao", 5}});
    struct Caso {
        const char* nome;
        // May be empty, as in the "nenhum" case; calling an empty std::function would throw, hence
        // the test before the call.
        std::function<void(TelaTeste&)> filtro;
        QStringList ordens;
    };
    // Builds a step that types into the box Text_i: 0 takes the drawing, 1 and 2 the two dates, 3
    // the description. With both dates the limits count, so 10/02 to 10/03 keeps 1002 and 1003; a
    // single date is expected to filter nothing.
    auto caixa = [](int i, const char* texto) {
        return [i, texto](TelaTeste& t) {
            t.Controle<QLineEdit>(QStringLiteral("Text_%1").arg(i)).setText(QString::fromUtf8(texto));
        };
    };
    // clang-format off
    const Caso casos[] = {
        {"nenhum",            {},                                                           {"1003", "1002", "1001"}},
        {"cliente",           [](TelaTeste& t) { t.Controle<CtrlText>("CtrlCli").setCodigo("10"); },  {"1003", "1001"}},
        {"responsável",       [](TelaTeste& t) { t.Controle<CtrlText>("CtrlFunc").setCodigo("6"); },  {"1003"}},
        {"datas inclusivas",  [&](TelaTeste& t) { caixa(1, "10/02/2026")(t); caixa(2, "10/03/2026")(t); }, {"1003", "1002"}},
        {"uma data só",       caixa(1, "10/02/2026"),                                       {"1003", "1002", "1001"}},
        {"desenho",           caixa(0, "DES-2"),                                            {"1003", "1002"}},
        {"descrição com %",   caixa(3, "50%"),                                              {"1001"}},
        {"só %",              caixa(3, "%"),                                                {"1001"}},
        {"descrição com '",   caixa(3, "o'brien"),                                          {"1001"}},
        {"descrição comum",   caixa(3, "suporte"),                                          {"1002", "1001"}},
        {"entrega",           [](TelaTeste& t) { t.Clica("OptOrdem_1"); },                 {"1002", "1003", "1001"}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new screen for each case, so no filter carries over from the one before.
        auto tela = TelaTeste::Abre(*ctx, "frmFiltroOs", {RegistraFormkit, RegistraServiceorders});
        if (c.filtro)
            c.filtro(tela);
        tela.Clica("CmdFiltrar");
        EXPECT_EQ(Linhas(tela.Controle<QTreeWidget>("LV1")), c.ordens);
    }
}

TEST_F(ListasOS, FiltroMostraAsDezColunasEAbreAOrdem)
{
    Ordem(1001, 10, 5, "DES-1", QDate(2026, 1, 10), "SUPORTE 50% O'BRIEN",
          {{"matriz", 1}, {"dtentr", QDate(2026, 5, 1)}, {"qtdentregue", 2}});
    Ordem(1003, 10, 6, "DES-2", QDate(2026, 3, 10), "", {{"dtentr", QDate(2026, 6, 1)}, {"situacao", 5}});
    auto tela = TelaTeste::Abre(*ctx, "frmFiltroOs", {RegistraFormkit, RegistraServiceorders});
    // Pressed before anything is listed, so the refusal for a missing selection is checked first.
    tela.Clica("CmdOK");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Selecione uma Ordem de Serviço!"});
    tela.Clica("CmdFiltrar");
    auto& lista = tela.Controle<QTreeWidget>("LV1");
    QStringList cabecalho;
    for (int c = 0; c < lista.columnCount(); ++c)
        cabecalho << lista.headerItem()->text(c);
    EXPECT_EQ(cabecalho,
              (QStringList{"O.S.", "Cliente", "Desenho", "Descrição", "Emissão", "Entrega", "Situação", "Qtd. O.S.",
                           "Qtd. Entregue", "Matriz"}));
    auto linha = [&](int i) {
        QStringList r;
        for (int c = 0; c < lista.columnCount(); ++c)
            r << lista.topLevelItem(i)->text(c);
        return r.join('|');
    };
    // 1003 has no position and no matriz value, hence the empty description, the zeros and "Não".
    // Dates are shown with two-digit years.
    EXPECT_EQ(linha(0), "1003|CLIENTE A|DES-2||10/03/26|01/06/26|Em Espera|0|0|Não");
    EXPECT_EQ(linha(1), "1001|CLIENTE A|DES-1|SUPORTE 50% O'BRIEN|10/01/26|01/05/26|Em Produção|4|2|Sim");
    // The item carries its order as "K" plus the number, apart from the visible text.
    EXPECT_EQ(lista.topLevelItem(1)->data(0, Qt::UserRole).toString(), "K1001");
    tela.Captura(QStringLiteral("frmFiltroOs"));

    // The second row is chosen on purpose: opening the first row regardless would give 1003
    // instead of 1001.
    lista.setCurrentItem(lista.topLevelItem(1));
    tela.Clica("CmdOK");
    FrmOS* os = EditorAberto();
    ASSERT_NE(os, nullptr);
    EXPECT_EQ(os->Text(0)->text(), "1001");
}

TEST_F(ListasOS, ListaDaConsultaAbreAOrdemDaPrimeiraColuna)
{
    Ordem(1001, 10, 5, "DES-1", QDate(2026, 1, 10), "");
    Ordem(1002, 10, 5, "DES-2", QDate(2026, 1, 11), "");
    // Stores a query under list 29 and grants it to the fixture's group, then returns the
    // generated id.
    auto consulta = [&](const char* titulo, const char* texto) {
        const QVariant id = db->ConsultaValor("INSERT INTO tb_consulta (Id_Lista, DS_Consulta, Consulta, Inativa) "
                                              "VALUES (29, ?, ?, 0) RETURNING Id_Consulta",
                                              {titulo, texto})
                                .Valor();
        db->ExecutaInstrucao("INSERT INTO tb_consulta_acesso (Id_Consulta, Id_Gru) VALUES (?, ?)",
                             {id, ctx->ctx.GrupoUsuario});
        return id.toInt();
    };
    consulta("A ordens", "select cados.nrserv, cados.interno from cados order by nrserv");
    // Same data with the columns swapped, so the first column holds a drawing. Its id is kept to
    // open it explicitly later.
    const int outra = consulta("B desenhos", "select cados.interno, cados.nrserv from cados order by nrserv");
    // Written before the form opens, so the query it starts with does not depend on a value stored
    // earlier for list 29.
    ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "UltimaConsulta", "29", 0);
    auto tela = TelaTeste::Abre(*ctx, "FrmOSListar", {RegistraFormkit, RegistraServiceorders});
    EXPECT_EQ(tela.Form().windowTitle(), "Listar O.S.");
    auto& form = tela.Form<FrmOSListar>();
    form.TelaAbriu = "FrmOS";
    CtrlGrid& grade = *form.Grade();
    grade.Atualiza();
    ASSERT_NE(grade.Modelo(), nullptr) << qPrintable(tela.Texto("LblLista"));
    ASSERT_EQ(grade.Modelo()->rowCount(), 2);
    // Row 1, column 1 is the drawing of order 1002. The editor must still open 1002, which shows
    // that the number comes from the row's first column and not from the current cell.
    grade.Grade()->setCurrentIndex(grade.Modelo()->index(1, 1));
    form.CtrlGrid1_DuploClick(grade.Grade(), grade.Consulta());
    FrmOS* os = EditorAberto();
    ASSERT_NE(os, nullptr);
    EXPECT_EQ(os->Text(0)->text(), "1002");
    EXPECT_FALSE(tela.Aberta()) << "the list closes";
    // Without this the check for a null EditorAberto below would find this editor.
    delete os;

    // A query whose first column is not the order's number opens nothing.
    auto tela2 = TelaTeste::Abre(*ctx, "FrmOSListar", {RegistraFormkit, RegistraServiceorders});
    CtrlGrid& g2 = *tela2.Form<FrmOSListar>().Grade();
    g2.Abre(29, outra);
    g2.Atualiza();
    ASSERT_NE(g2.Modelo(), nullptr);
    ASSERT_EQ(g2.Modelo()->rowCount(), 2);
    g2.Grade()->setCurrentIndex(g2.Modelo()->index(0, 0));
    tela2.Form<FrmOSListar>().CtrlGrid1_DuploClick(g2.Grade(), g2.Consulta());
    EXPECT_EQ(EditorAberto(), nullptr);
    EXPECT_TRUE(tela2.Aberta());
}

TEST_F(ListasOS, ListaDoPedidoInterno)
{
    Ordem(90, 10, 5, "PECA-90", QDate(2026, 1, 1), "");
    // The drawing has 30 characters and the list shows the first 20, "PECA-100-COM-NOME-LO";
    // shorter ones are padded to 20. The shared "PC-7" lets the search by "pc-7" find 100 and 101,
    // whatever the letter case.
    Ordem(100, 10, 5, "PECA-100-COM-NOME-LONGO-DEMAIS", QDate(2026, 1, 1), "", {{"ordem", "PC-7"}});
    Ordem(101, 10, 5, "PECA-101", QDate(2026, 1, 1), "", {{"ordem", "PC-7"}});
    Ordem(102, 10, 5, "PECA-102", QDate(2026, 1, 1), "");
    // An empty upper limit means the single order 100, not everything from 100 on. Limits given
    // backwards, 100 to 90, list nothing although both orders exist. "1O0" has a letter O, so it
    // must raise the message box.
    struct Caso {
        const char* nome;
        bool porPedido;
        const char* de;
        const char* ate;
        QStringList linhas;
        QStringList caixas;
    };
    // clang-format off
    const Caso casos[] = {
        {"100 e vazio",  false, "100", "",    {"     100 - PECA-100-COM-NOME-LO"}, {}},
        {"100 a 90",     false, "100", "90",  {}, {}},
        {"100 a 102",    false, "100", "102", {"     100 - PECA-100-COM-NOME-LO", "     101 - PECA-101            ",
                                               "     102 - PECA-102            "}, {}},
        {"não número",   false, "1O0", "",    {}, {"Valor inválido!"}},
        {"pedido",       true,  "pc-7", "",   {"     100 - PECA-100-COM-NOME-LO", "     101 - PECA-101            "}, {}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto tela = TelaTeste::Abre(*ctx, "FrmLisOS", {RegistraFormkit, RegistraServiceorders});
        tela.Mostra();
        // The search type is chosen before typing, because leaving Text_1 is what fills the list.
        if (c.porPedido)
            tela.Clica("OptTipo_1");
        tela.Digita("Text_0", c.de);
        tela.Digita("Text_1", c.ate);
        tela.Tecla("Text_1", Qt::Key_Tab);
        // Lets events queued by the Tab run before the list is read.
        QApplication::processEvents();
        EXPECT_EQ(Linhas(tela.Controle<QListWidget>("List1")), c.linhas);
        EXPECT_EQ(tela.Mensagens(), c.caixas);
        // After the refusal the focus must be back on the first box, ready for correction.
        if (!c.caixas.isEmpty()) {
            EXPECT_EQ(tela.Foco(), "Text_0");
        }
    }
}

TEST_F(ListasOS, ImportarConfereCadaOrdem)
{
    Produto("P1");
    // Each order meets a different outcome: 100 has no position with a product, 101 has one and is
    // free, and 102 has one but already belongs to request 50.
    Ordem(100, 10, 5, "A", QDate(2026, 1, 1), "");
    Ordem(101, 10, 5, "B", QDate(2026, 1, 1), "");
    Ordem(102, 10, 5, "C", QDate(2026, 1, 1), "");
    f->Posicao(101, 0, 1, {{"codpro", "P1"}});
    f->Posicao(102, 0, 1, {{"codpro", "P1"}});
    f->Insere("cadped", {{"nrped", 50}, {"codcli", 10}}, "nrped");
    f->Insere("cadpeditem", {{"nrped", 50}, {"nrserv", 102}, {"quant", 1}});
    auto tela = TelaTeste::Abre(*ctx, "FrmLisOS", {RegistraFormkit, RegistraServiceorders});
    tela.Mostra();
    tela.Form<FrmLisOS>().NrPed = 77;
    tela.Digita("Text_0", "100");
    tela.Digita("Text_1", "102");
    tela.Tecla("Text_1", Qt::Key_Tab);
    QApplication::processEvents();
    auto& lista = tela.Controle<QListWidget>("List1");
    // F2 selects every row and F3 inverts the selection: with 101 taken out, 100 and 102 are
    // selected, and F3 leaves only 101. The second F2 selects all three again for the import.
    tela.Tecla("List1", Qt::Key_F2);
    EXPECT_EQ(Selecionadas(lista), (QStringList{"100", "101", "102"}));
    lista.item(1)->setSelected(false);
    tela.Tecla("List1", Qt::Key_F3);
    EXPECT_EQ(Selecionadas(lista), QStringList{"101"});
    tela.Tecla("List1", Qt::Key_F2);
    tela.Clica("CmdImportar");
    // No order line is written, so no success is claimed: the orders that passed are named.
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"É necessário que a O.S. esteja ligada a um produto acabado ou semi-acabado, verifique a "
                           "posicao 1 da o.s. 100",
                           "A O.S. 102 já esta ligada a um pedido.",
                           "Nenhuma O.S. foi ligada ao pedido: esta lista só confere as O.S. escolhidas.\r\n"
                           "Sem impedimento: 101."}));
    // The one row is the line for order 102 inserted at the start of the test.
    EXPECT_EQ(Valor("SELECT count(*) FROM cadpeditem").toInt(), 1) << "no order line is written";
    // Only refused orders: their messages and nothing after them; nothing chosen: it is said.
    lista.clearSelection();
    lista.item(2)->setSelected(true);
    tela.Clica("CmdImportar");
    // Just the new message is expected, without those already read above and without the closing
    // summary, since no order passed.
    EXPECT_EQ(tela.Mensagens(), QStringList{"A O.S. 102 já esta ligada a um pedido."});
    lista.clearSelection();
    tela.Clica("CmdImportar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Selecione as O.S. que deseja importar."});
    tela.Captura(QStringLiteral("FrmLisOS"));
}

} // namespace
