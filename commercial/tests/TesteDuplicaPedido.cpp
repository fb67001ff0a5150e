// Duplicating an internal order, the contact search of the order form and the order-line list
// the service-order form takes a line from.
#include "SuitePedido.h"

#include "commercial/RegistroCommercial.h"
#include "commercial/TelasContratadasCommercial.h"
#include "commercial/pedidos/FrmBusCon.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/pedidos/FrmPedItem.h"
#include "commercial/pedidos/FrmSelPed.h"
#include "commercial/pedidos/ModuloPedido.h"
#include "core/dados/GuardaTransacao.h"
#include "core/telas/AbreFormulario.h"
#include "core/telas/DireitosFormularios.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/RegistroServiceorders.h"
#include "serviceorders/telas/FrmOS.h"
#include "testkit/Concorrente.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTableView>

using testkit::Concorrente;
using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Drives order duplication and the pickers around it through real forms, then checks the stored
// rows and the messages shown. Orders are seeded first, because Abre opens FrmPedIntII on what the
// database already holds. Answers and window watchers are set before the click or key that needs
// them, since dialogs open while that action is still running. Some tests skip the form and call
// ModuloPedido::DuplicaPedido inside a transaction, which is how numbering under two simultaneous
// stations is checked.
class DuplicaPedido : public SuitePedido {
protected:
    void SetUp() override
    {
        SuitePedido::SetUp();
        // Script 915 and the failure trigger are removed before as well as after each test. A run
        // that was interrupted never reaches TearDown, and leftovers would block or break later
        // copies.
        Sql("DELETE FROM cadscript WHERE id_script = 915");
        Sql("DROP TRIGGER IF EXISTS teste_falha_copia ON cadpeditem");
        Sql("DELETE FROM cadclicon");
    }
    void TearDown() override
    {
        Sql("DELETE FROM cadscript WHERE id_script = 915");
        Sql("DROP TRIGGER IF EXISTS teste_falha_copia ON cadpeditem");
        SuitePedido::TearDown();
    }
    TelaTeste Abre()
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmPedIntII", {RegistraCommercial});
        tela.Mostra();
        return tela;
    }
    // A closed order 20 with everything the copy must clear, and two invoiced lines.
    void PedidoFechado(int tipomov)
    {
        // The service order is created first because the header and both lines refer to its
        // number; the copy must drop that reference in all three places.
        const int os = f->Ordem({{"cliente", 1}});
        Pedido(20,
               {{"situacao", 1},
                {"praent", "2024-05-10"},
                {"dataentregainicial", "2024-05-01"},
                {"numpedcli", "PC-7"},
                {"nrservpcp", os},
                {"pcp_prevconclusao", "2024-05-08"},
                {"pcp_concluidaem", "2024-05-09"},
                {"dataconclusao", "2024-05-11"},
                {"concluidoem", "2024-05-11 10:00"},
                {"obs", "NÃO ESQUECER 'AS' FOLHAS  "},
                {"contato", "MARIA"},
                {"tipomov", tipomov}});
        // Lines of 3 and 6 are fully produced, released and billed, so a quantity carried over by
        // mistake is visible and the source's billed total is 9.
        for (int i = 1; i <= 2; ++i)
            Linha(20, i,
                  {{"quant", 3 * i},
                   {"qtdos", 3 * i},
                   {"qtdlib", 3 * i},
                   {"qtdfat", 3 * i},
                   {"situacao", 1},
                   {"nrserv", os},
                   {"dataentr", QVariant(QString("2024-05-0%1").arg(i))},
                   {"valor", 12.5},
                   {"observacao", QVariant(QString("LINHA %1").arg(i))}});
    }
};

TEST_F(DuplicaPedido, PedidoFechadoViraCopiaAberta)
{
    PedidoFechado(1);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    ASSERT_EQ(form.NrPed(), 20);
    // The answer is registered before the click because the question appears during it. Mensagens
    // then returns what was shown since it was last read, which is why later checks list only the
    // newest messages.
    tela.Responde("Deseja realmente duplicar este Pedido Interno", R::Sim);
    tela.Clica("CmdDuplicar");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente duplicar este Pedido Interno", "Pedido Interno duplicado com sucesso"}));
    // After copying, the form stands on the new order and is back in browsing mode, not editing
    // it.
    EXPECT_EQ(form.NrPed(), 21);
    EXPECT_EQ(form.Cadastro().Modo(), ClsCadastro::Navegacao);
    // The run of eight dashes stands for eight cleared fields, from praent to concluidoem, each
    // replaced by "-" when NULL. The note must keep its quotes, accents and two trailing spaces,
    // so text is copied without trimming.
    EXPECT_EQ(Linhas("SELECT nrped || '|' || situacao || '|' || (dataemiss::date = current_date) || '|' ||"
                     " coalesce(praent::text, '-') || coalesce(dataentregainicial::text, '-') ||"
                     " coalesce(numpedcli, '-') || coalesce(nrservpcp::text, '-') ||"
                     " coalesce(pcp_prevconclusao::text, '-') || coalesce(pcp_concluidaem::text, '-') ||"
                     " coalesce(dataconclusao::text, '-') || coalesce(concluidoem::text, '-') || '|' || obs || '|' ||"
                     " contato || '|' || tipomov FROM cadped WHERE nrped = 21"),
              QString("21|0|true|--------|NÃO ESQUECER 'AS' FOLHAS  |MARIA|1"));
    // Ordered quantities, price and text are kept, while produced, released and billed amounts
    // restart at 0 and the service order and line date are emptied.
    EXPECT_EQ(Linhas("SELECT item || '/' || quant || '/' || qtdos || '/' || qtdlib || '/' || qtdfat || '/' || situacao"
                     " || '/' || coalesce(nrserv::text, '-') || '/' || coalesce(dataentr::text, '-') || '/' || valor"
                     " || '/' || observacao || '/' || codpro FROM cadpeditem WHERE nrped = 21 ORDER BY item"),
              "1/3/0/0/0/0/-/-/12.5/LINHA 1/P1 2/6/0/0/0/0/-/-/12.5/LINHA 2/P1");
    // The source is as it was.
    EXPECT_EQ(Linhas("SELECT situacao || '/' || numpedcli FROM cadped WHERE nrped = 20"), "1/PC-7");
    EXPECT_EQ(Linhas("SELECT sum(qtdfat) FROM cadpeditem WHERE nrped = 20"), "9");
}

TEST_F(DuplicaPedido, TipoQueLiberaCopiaAQuantidade)
{
    // With tipomov 2 the copied lines are released at once: qtdlib equals quant, 3/3 and 6/6,
    // where tipomov 1 gave 0.
    PedidoFechado(2); // invoices without service orders
    Sql("TRUNCATE cadpedalt");
    GuardaTransacao t(*db);
    EXPECT_EQ(ModuloPedido::DuplicaPedido(*db, 20), 21);
    t.Confirma();
    EXPECT_EQ(Linhas("SELECT quant || '/' || qtdlib FROM cadpeditem WHERE nrped = 21 ORDER BY item"), "3/3 6/6");
    // An order number that does not exist yields 0 instead of a new number, so callers must test
    // for 0 before using the result.
    GuardaTransacao t2(*db);
    EXPECT_EQ(ModuloPedido::DuplicaPedido(*db, 999), 0);
}

TEST_F(DuplicaPedido, RecusasNaoGravamNada)
{
    Pedido(20);
    Linha(20, 1);
    // A single line without a product is enough to refuse the whole order, and the refusal comes
    // before the question is asked.
    Linha(20, 2, {{"codpro", QVariant()}});
    auto tela = Abre();
    tela.Clica("CmdDuplicar");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Este pedido não pode ser duplicado por ter itens que não são compativeis com a estrutura "
                          "atual do sistema. Motivo: Itens sem código de produto."});
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadped"), "1");

    // Gives both lines a product, so each refusal from here on has only its own cause.
    Sql("UPDATE cadpeditem SET codpro = 'P2'");
    // The hook stops it.
    clsScript(&ctx->ctx).SalvaScript(915, "Resposta.Visivel = True");
    // The script's answer stops the command silently: neither the question nor an error is shown.
    tela.Clica("CmdDuplicar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Saving an empty text disables the hook, and the question can appear again below.
    clsScript(&ctx->ctx).SalvaScript(915, QString());
    // No to the question.
    tela.Responde("Deseja realmente duplicar este Pedido Interno", R::Nao);
    tela.Clica("CmdDuplicar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Deseja realmente duplicar este Pedido Interno"});
    // A failure part-way through the copy of the lines.
    Sql("CREATE OR REPLACE FUNCTION teste_falha_copia() RETURNS trigger LANGUAGE plpgsql AS"
        " $$BEGIN IF NEW.nrped = 21 AND NEW.item = 2 THEN RAISE EXCEPTION 'copia recusada'; END IF; RETURN NEW;"
        " END$$");
    // The trigger lets item 1 of order 21 through and refuses item 2, so the failure comes in the
    // middle of the copy and not before it.
    Sql("CREATE TRIGGER teste_falha_copia BEFORE INSERT ON cadpeditem FOR EACH ROW EXECUTE FUNCTION"
        " teste_falha_copia()");
    tela.Responde("Deseja realmente duplicar este Pedido Interno", R::Sim);
    tela.Clica("CmdDuplicar");
    const QStringList m = tela.Mensagens();
    // Must be an ASSERT: with fewer than two messages, reading m[1] would go out of range.
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[1].contains("copia recusada")) << qPrintable(m[1]);
    // One order and two lines are what existed before, so the new header and the line already
    // accepted were undone together.
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadped"), "1");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpeditem"), "2");

    // Without the add right.
    Sql("DROP TRIGGER teste_falha_copia ON cadpeditem");
    // This group may open the form but not add. The right is checked before the question, so no
    // answer needs to be registered.
    ctx->ctx.GrupoUsuario = semente->Grupo(77, "Consulta", 1, {testkit::Direito("MnPedInt").Inserir()});
    tela.Clica("CmdDuplicar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Você não tem permissão para adicionar!"});
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadped"), "1");
}

TEST_F(DuplicaPedido, DuasEstacoesAoMesmoTempo)
{
    PedidoFechado(1);
    // The transaction stays open after the first copy to hold the numbering while the other
    // station tries.
    db->BenginTrans();
    const qint32 primeiro = ModuloPedido::DuplicaPedido(*db, 20);
    // The second copy uses its own connection, because a session does not wait for its own locks.
    // Its transaction is committed before the number is returned.
    Concorrente outro([this] {
        auto d = AbreOutro();
        d->BenginTrans();
        const qint32 n = ModuloPedido::DuplicaPedido(*d, 20);
        d->CommitTrans();
        return QVariant(n);
    });
    // Waits until the second station is really blocked. Without this the commit below could come
    // first and the test would pass without any overlap.
    testkit::EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    db->CommitTrans();
    EXPECT_EQ(primeiro, 21);
    // Once released, the second copy sees order 21 committed and takes 22. Had it read the highest
    // number without waiting, both would have chosen 21.
    EXPECT_EQ(outro.Espera().toInt(), 22);
    EXPECT_EQ(Linhas("SELECT nrped || '/' || count(*) FROM cadpeditem GROUP BY nrped ORDER BY nrped"),
              "20/2 21/2 22/2");
}

TEST_F(DuplicaPedido, ContatosDoCliente)
{
    Pedido(20, {{"contato", "ANTIGO"}});
    // The contact of customer 2 must not show up in the list for customer 1, and the two inserted
    // out of order show that the list is sorted.
    Sql("INSERT INTO cadclicon (codcli, contato) VALUES (1, 'ZECA'), (1, 'ANA'), (2, 'OUTRO CLIENTE')");
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    int aberturas = 0;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmBusCon", [&](TelaTeste& janela) {
        ++aberturas;
        auto& d = janela.Form<FrmBusCon>();
        EXPECT_EQ(d.windowTitle(), "Contatos");
        EXPECT_EQ(d.CtrlCli->Codigo(), "1");
        QStringList itens;
        for (int i = 0; i < d.List1->count(); ++i)
            itens << d.List1->item(i)->text();
        // Three heading rows come first, so contacts start at row 3: ANA is row 3 and ZECA row 4.
        // A double click on row 1 must leave the window open and choose nothing.
        const QString traco(50, '-');
        EXPECT_EQ(itens, (QStringList{traco, "Nome do Contato", traco, "ANA", "ZECA"}));
        // A heading chooses nothing.
        d.List1->setCurrentRow(1);
        Q_EMIT d.List1->itemDoubleClicked(d.List1->currentItem());
        EXPECT_TRUE(d.isVisible());
        d.List1->setCurrentRow(4);
        Q_EMIT d.List1->itemDoubleClicked(d.List1->currentItem());
    });
    // Focus changes are delivered as events, so they are processed before F2 is sent to the box.
    form.Text(5)->setFocus();
    QApplication::processEvents();
    tela.Tecla("Text_5", Qt::Key_F2);
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(tela.Texto("Text_5"), "ZECA");
    // Choosing a contact changes the order, so the form has to leave browsing and enter editing
    // for the new name to be saved.
    EXPECT_EQ(form.Cadastro().Modo(), ClsCadastro::Edicao);

    // A customer without contacts offers nothing; no customer, an empty list.
    RegistraCommercial(ctx->ctx);
    FrmBusCon d(ctx->ctx);
    EXPECT_EQ(d.List1->count(), 0);
    QLineEdit caixa;
    // The window writes its choice into the box given here; a plain QLineEdit replaces the form's
    // own so that the window can be tested alone.
    d.setCaixaContato(&caixa);
    Sql("INSERT INTO cadcli (codicli, nomecli, iscliente, ocultarnotornavo) VALUES (3, 'SEM CONTATOS', 1, 0)");
    d.setCliente("3");
    ASSERT_EQ(d.List1->count(), 1);
    // The notice is an ordinary list row and can be double-clicked, but its text must never end up
    // as the contact.
    EXPECT_EQ(d.List1->item(0)->text(), "Não existe informação");
    d.List1->setCurrentRow(0);
    Q_EMIT d.List1->itemDoubleClicked(d.List1->currentItem());
    EXPECT_EQ(caixa.text(), "");
}

// The service-order form's "Pedido:" opens the order's line picker through its contract: the
// line chosen fills the service order's boxes (the line's date, else the order's); an order
// without lines fills nothing; a group without the service orders' right gets no picker.
TEST_F(DuplicaPedido, ListaDeItensPreencheAOrdemDeServico)
{
    Pedido(20, {{"praent", "2024-06-30"}, {"empresa", 1}, {"codcli", 2}});
    // Item 2 is inserted before item 1, so the picker must sort by item for row 0 to be item 1.
    // The project, drawing and revision values differ, so a mix-up of lines is visible.
    Linha(20, 2, {{"nrorc", "77"}, {"desenho", "D-200"}, {"revisao", "B"}});
    Linha(20, 1, {{"nrorc", "76"}, {"desenho", "D-100"}, {"revisao", "A"}, {"dataentr", "2024-06-15"}});
    // Order 21 has a delivery date but no lines, which later shows that the date is not taken from
    // the header alone.
    Pedido(21, {{"praent", "2024-07-31"}, {"empresa", 1}, {"codcli", 2}});
    // The menu entry is added only when missing, since the seed data may already contain it.
    if (db->RecordCount("CadMenus", "Objeto = 'MnServ' AND Aplicativo = 1") == 0)
        semente->Menus({{1970, 0, "&Ordem de Serviço", "MnServ"}});
    ctx->ctx.GrupoUsuario = semente->Grupo("Planejamento", {testkit::Direito("MnServ"), testkit::Direito("MnPos")});
    auto os = TelaTeste::Abre(*ctx, "FrmOS", {RegistraFormkit, RegistraServiceorders, RegistraCommercial});
    os.Mostra();
    os.Clica("CmdAdicionar");
    ASSERT_EQ(os.Form<FrmOS>().Cadastro().Modo(), ClsCadastro::Novo) << qPrintable(os.Mensagens().join('|'));
    DireitosFormularios::Instala(ctx->ctx);
    // Leaving the box with Tab starts the search for the order's lines. Events are processed twice
    // because handling the first batch can queue more, such as the picker opening or focus
    // returning.
    const auto digitaPedido = [&os](const char* pedido) {
        // the window the picker gave the focus back to, as the clerk comes back to it
        os.Mostra();
        os.Digita("Text_3", QString::fromLatin1(pedido));
        os.Tecla("Text_3", Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    };

    struct Caso {
        int linha;
        const char* entrega;
        const char* projeto;
        const char* desenho;
        const char* revisao;
    };
    // The first line has its own date; the second takes the order's.
    const Caso casos[] = {{0, "15/06/2024", "76", "D-100", "A"}, {1, "30/06/2024", "77", "D-200", "B"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha);
        // The watcher lives for one round, so its count of openings starts at zero for each line
        // and must end at exactly 1.
        auto lista = TelaTeste::QuandoAbrir(*ctx, "FrmPedItem", [&c](TelaTeste& t) {
            auto& f = t.Form<FrmPedItem>();
            EXPECT_EQ(f.windowTitle(), "Lista de Itens do Pedido");
            ASSERT_EQ(f.DBGrid1->model()->rowCount(), 2);
            EXPECT_TRUE(f.DBGrid1->isColumnHidden(0) && f.DBGrid1->isColumnHidden(1) && f.DBGrid1->isColumnHidden(2));
            // The first three columns are hidden, so the current cell is set in column 5; only its
            // row decides which line is taken.
            f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(c.linha, 5));
            f.DBGrid1_DblClick();
        });
        digitaPedido("20");
        EXPECT_EQ(lista.Aberturas(), 1);
        // Row 0 gives 15/06/2024, the date of the line itself. Row 1 has none and falls back to
        // the order's 30/06/2024.
        EXPECT_EQ(os.Texto("Text_2"), c.entrega);
        EXPECT_EQ(os.Texto("Text_5"), c.projeto);
        EXPECT_EQ(os.Form<FrmOS>().CtrlLookup(QStringLiteral("CtrlDesenho"))->Descricao(), c.desenho);
        EXPECT_EQ(os.Texto("Text_12"), c.revisao);
        EXPECT_EQ(os.Form<FrmOS>().CtrlLookup(QStringLiteral("CtrlEmp"))->Codigo(), "1");
        EXPECT_EQ(os.Form<FrmOS>().CtrlLookup(QStringLiteral("CtrlCli"))->Codigo(), "2");
        EXPECT_EQ(os.Mensagens(), QStringList{});
    }
    // An order without lines fills nothing and closes.
    os.Controle<QLineEdit>("Text_2").setText("01/01/2025");
    {
        auto vazia = TelaTeste::QuandoAbrir(*ctx, "FrmPedItem", [](TelaTeste& t) {
            auto& f = t.Form<FrmPedItem>();
            EXPECT_EQ(f.DBGrid1->model()->rowCount(), 0);
            // A double click with no current row must be harmless and leave the service order as
            // it was.
            f.DBGrid1_DblClick();
        });
        digitaPedido("21");
        EXPECT_EQ(vazia.Aberturas(), 1);
        EXPECT_EQ(os.Texto("Text_2"), "01/01/2025");
    }
    // Without the service orders' right the picker is refused.
    Sql(QStringLiteral("DELETE FROM cadnivel WHERE objeto = 'MnServ' AND grupo = %1").arg(ctx->ctx.GrupoUsuario));
    // The callback closes the picker should it open after all, so the test fails on the count
    // instead of waiting at an open window.
    auto recusada = TelaTeste::QuandoAbrir(*ctx, "FrmPedItem", [](TelaTeste& t) { t.Form().close(); });
    digitaPedido("20");
    // The refusal happens before the window is created, so the picker never opens and the clerk
    // sees only the permission message.
    EXPECT_EQ(recusada.Aberturas(), 0);
    EXPECT_EQ(os.Mensagens(), QStringList{"Seu grupo não tem permissão para abrir esta tela."});
    EXPECT_EQ(os.Texto("Text_2"), "01/01/2025");
}

} // namespace

namespace {

// Enter in the project box opens the project-import window, which this installation lacks.
TEST_F(DuplicaPedido, ImportarProjetoSemAJanela)
{
    Pedido(20);
    auto tela = Abre();
    // With an empty box Enter does nothing, not even report the missing window; the message needs
    // a number to import.
    tela.Tecla("Text_2", Qt::Key_Return);
    EXPECT_EQ(tela.Mensagens(), QStringList{}); // no number: nothing
    tela.Digita("Text_2", "15");
    tela.Tecla("Text_2", Qt::Key_Return);
    // The expected text is built from the same window contract the form asks for, so it is not
    // repeated here as a literal.
    EXPECT_EQ(tela.Mensagens(), QStringList{MensagemTelaIndisponivel<TelaImportaProjetoPedido>()});
}

} // namespace

namespace {

// "Imprimir Itens": one order or several chosen in FrmSelPed; the printing itself belongs to the
// projects library, which this installation lacks.
TEST_F(DuplicaPedido, ImprimirItensDeVariosPedidos)
{
    Pedido(20);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    // The print button is on the items tab, which is brought to the front before the click so that
    // it can be used.
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    const QString indisponivel = "A impressão da lista de itens do pedido não está disponível nesta instalação.";
    tela.Responde("Deseja selecionar mais de um pedido a visualizar?", R::Nao);
    tela.Clica("CmdImprimirItens");
    EXPECT_EQ(tela.Mensagens(), (QStringList{"Deseja selecionar mais de um pedido a visualizar?", indisponivel}));
    QString lista;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmSelPed", [&](TelaTeste& s) {
        auto& d = s.Form<FrmSelPed>();
        EXPECT_EQ(d.windowTitle(), "Seleciona Pedidos");
        // The list already holds the current order 20. Adding 31 and 32 works while "x" is not a
        // number and is dropped, leaving 20, 31, 32.
        for (const char* n : {"31", "x", "32"}) {
            d.Text1->setText(n);
            s.Clica("CmdAdiciona");
        }
        // Row 1 is 31. After removal the selection stays on row 1, now 32, so several orders can
        // be removed in succession.
        d.List1->setCurrentRow(1);
        s.Clica("CmdRemove");
        EXPECT_EQ(d.List1->currentRow(), 1);
        // The selection is read before OK is clicked, while the window is certainly still open.
        lista = d.Pedidos();
        s.Clica("CmdOK");
    });
    tela.Responde("Deseja selecionar mais de um pedido a visualizar?", R::Sim);
    tela.Clica("CmdImprimirItens");
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(lista, "20,32");
    // Both answers end in the same single message, so choosing several orders does not repeat it
    // for each one.
    EXPECT_EQ(tela.Mensagens(), (QStringList{"Deseja selecionar mais de um pedido a visualizar?", indisponivel}));
}

} // namespace
