// The change reasons of internal orders: the reason register, the prompt, the history rows
// written with the change they explain (never without it) and the history tab.
#include "SuitePedido.h"

#include "commercial/RegistroCommercial.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/pedidos/FrmPedMtv.h"
#include "commercial/pedidos/FrmPedMtvAlt.h"
#include "commercial/pedidos/ModeloItensPedido.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/clsScript.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Fixture for tests that share one database. SetUp adds six reasons with fixed codes, which the
// tests use directly: 1 is of kind 0, 2 of kind 1, 3 and 6 of kind 2, 4 of kind 3 and 5 of kind 4.
// Changing a code or kind here breaks the expected rows further down.
class MotivosPedido : public SuitePedido {
protected:
    void SetUp() override
    {
        SuitePedido::SetUp();
        // Scripts and the trigger outlive a test, so they are removed both here and in TearDown: a
        // run that stopped halfway would otherwise leave a hook that refuses saves or a trigger
        // that refuses a quantity.
        Sql("DELETE FROM cadscript WHERE id_script IN (900, 910)");
        Sql("DROP TRIGGER IF EXISTS teste_falha_quant ON cadpeditem");
        // This name is what the history rows must carry in alteradopor and what the grid shows in
        // its first column.
        ctx->ctx.NomeUsuario = QStringLiteral("ANA");
        // One reason of each kind, and a second one of kind 2.
        Sql("INSERT INTO cadpedmtv (auto, descricao, tipo, otd, consqtd) OVERRIDING SYSTEM VALUE VALUES"
            " (1, 'CLIENTE PEDIU', 0, 1, 0), (2, 'REPETIDO PELO CLIENTE', 1, 0, 0), (3, 'ERRO DE DIGITACAO', 2, 0, 0),"
            " (4, 'REAJUSTE', 3, 0, 0), (5, 'ITEM CANCELADO', 4, 0, 0), (6, 'FALTA DE MATERIAL', 2, 0, 0)");
        // Rows inserted with explicit codes do not advance the identity sequence. With it set to
        // 6, the next reason saved without a code gets 7 instead of colliding with an existing
        // one.
        Sql("SELECT setval(pg_get_serial_sequence('cadpedmtv', 'auto'), 6)");
    }
    void TearDown() override
    {
        Sql("DELETE FROM cadscript WHERE id_script IN (900, 910)");
        Sql("DROP TRIGGER IF EXISTS teste_falha_quant ON cadpeditem");
        SuitePedido::TearDown();
    }
    // Turns the reason prompts on through the PedMtvAlt parameter. Tests that expect a prompt from
    // the order form call it before Abre, because the history tab's visibility depends on it as
    // well.
    void Liga()
    {
        semente->ParametrosTez({{"PedMtvAlt", 1}});
        EsqueceParametros();
    }
    TelaTeste Abre()
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmPedIntII", {RegistraCommercial});
        tela.Mostra();
        return tela;
    }
    // Answers every reason prompt with motivo (0: Cancel) and records the kinds asked.
    testkit::JanelaVigiada Prompt(qint32 motivo)
    {
        // The handler runs while the prompt is open and clicks its way out, so the code that
        // opened it can go on. It holds a pointer to the fixture and a copy of motivo; callers
        // keep the returned watch in a variable, and its Aberturas counts only the prompts that
        // watch answered.
        return TelaTeste::QuandoAbrir(*ctx, "FrmPedMtvAlt", [this, motivo](TelaTeste& p) {
            auto& d = p.Form<FrmPedMtvAlt>();
            tipos << d.Tipo();
            titulos << d.windowTitle();
            if (motivo == 0) {
                p.Clica("CmdCancelar");
                return;
            }
            // The reason must be of the kind being asked for, since the prompt does not accept any
            // other: 3 for a quantity, 4 for a value, 1 for a date.
            d.CtrlMtv->setCodigo(QString::number(motivo));
            p.Clica("CmdOK");
        });
    }
    // Edits a cell through the model, as the grid's editor would, and returns what setData
    // answered: false when the prompt is cancelled or the database refuses the update.
    static bool Edita(FrmPedIntII& form, int linha, const char* campo, const QVariant& valor)
    {
        ModeloItensPedido* m = form.Itens();
        const QModelIndex i = m->index(linha, m->IndiceColuna(QLatin1String(campo)));
        form.DBGridGeral->setCurrentIndex(i);
        const bool ok = m->setData(i, valor);
        // Two passes, so that work queued during the first one is also done before the caller
        // reads the cells or the tables.
        QApplication::processEvents();
        QApplication::processEvents();
        return ok;
    }
    static QString Celula(FrmPedIntII& form, int linha, const char* campo)
    {
        ModeloItensPedido* m = form.Itens();
        return m->data(m->index(linha, m->IndiceColuna(QLatin1String(campo)))).toString();
    }
    // The history grid: "a|b|c" per row, rows joined by " / ".
    static QString Historico(FrmPedIntII& form)
    {
        QAbstractItemModel* m = form.DBGridMtv->model();
        QStringList linhas;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList c;
            // Empty cells keep their separator, so a row always has the same number of fields: a
            // trailing bar means the last column is empty, and three of them mean the last three
            // are.
            for (int k = 0; k < m->columnCount(); ++k)
                if (k != 1) // the moment is the server's clock
                    c << m->data(m->index(r, k)).toString();
            linhas << c.join(QLatin1Char('|'));
        }
        return linhas.join(QStringLiteral(" / "));
    }
    void Script(int id, const QString& fonte) { clsScript(&ctx->ctx).SalvaScript(id, fonte); }
    // Both lists grow over the whole test, across successive watches, and include cancelled
    // prompts. They start empty because each test gets its own fixture object.
    QList<int> tipos;
    QStringList titulos;
};

TEST_F(MotivosPedido, DesligadoNaoPerguntaNemGrava)
{
    Pedido(10, {{"praent", "2024-05-10"}});
    Linha(10, 1, {{"quant", 5}});
    // Watched only to prove that it never opens; should a prompt appear, it is answered and the
    // count below fails, rather than the test waiting on a dialog.
    auto vigia = Prompt(3);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    EXPECT_FALSE(form.Abas()->isTabVisible(form.Abas()->indexOf(form.Pagina("TabHistorico"))));
    EXPECT_TRUE(Edita(form, 0, "Quant", "7"));
    tela.Digita("Text_4", "12/05/2024");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(vigia.Aberturas(), 0);
    // The inner select has no filter and works only because the test creates a single order; a
    // second one would make the query fail.
    EXPECT_EQ(Linhas("SELECT quant || '/' || (SELECT praent::date FROM cadped) FROM cadpeditem"), "7/2024-05-12");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpedalt"), "0");
}

TEST_F(MotivosPedido, CelulasComMotivo)
{
    Liga();
    Pedido(10);
    const int a = Linha(10, 1, {{"quant", 5}, {"valor", 10}, {"dataentr", "2024-05-10"}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    EXPECT_TRUE(form.Abas()->isTabVisible(form.Abas()->indexOf(form.Pagina("TabHistorico"))));
    {
        // A cancelled prompt keeps the old quantity and writes nothing.
        auto vigia = Prompt(0);
        EXPECT_FALSE(Edita(form, 0, "Quant", "8"));
        EXPECT_EQ(vigia.Aberturas(), 1);
        EXPECT_EQ(Celula(form, 0, "Quant"), "5");
        EXPECT_EQ(Linhas("SELECT quant FROM cadpeditem"), "5");
        EXPECT_EQ(Linhas("SELECT count(*) FROM cadpedalt"), "0");
    }
    {
        // Each watch lives in its own block, so the previous one is gone before a different reason
        // is set up for the next edit.
        auto vigia = Prompt(3);
        EXPECT_TRUE(Edita(form, 0, "Quant", "8"));
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    {
        auto vigia = Prompt(4);
        EXPECT_TRUE(Edita(form, 0, "Valor", "12,5"));
    }
    {
        auto vigia = Prompt(1);
        EXPECT_TRUE(Edita(form, 0, "DataEntr", "12/05/2024"));
    }
    // Four prompts for three stored changes: the cancelled quantity edit was asked for too, hence
    // kind 2 twice, then 3 for the value and 0 for the date.
    EXPECT_EQ(tipos, (QList<int>{2, 2, 3, 0}));
    EXPECT_EQ(
        titulos,
        (QStringList{"Motivo - Quantidade", "Motivo - Quantidade", "Motivo - Valor", "Motivo - Data de Entrega"}));
    // Joining with a null gives null for the whole row in SQL, hence the coalesce on the dates,
    // which only a date change fills. That change also stores both dates as text, so its row ends
    // in 10/05/2024 and 12/05/2024, whose own slashes blend with the separators.
    EXPECT_EQ(Linhas("SELECT nrped || '/' || automtv || '/' || autoitem || '/' || alteradopor || '/' ||"
                     " coalesce(dtantes::date::text, '-') || '/' || coalesce(dtapos::date::text, '-') || '/' ||"
                     " valorantes || '/' || valorapos FROM cadpedalt ORDER BY auto"),
              QString("10/3/%1/ANA/-/-/5/8 10/4/%1/ANA/-/-/10/12,5 10/1/%1/ANA/2024-05-10/2024-05-12/").arg(a)
                  + "10/05/2024/12/05/2024");
    // A second station's reading: the moment is the server's.
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpedalt WHERE alteradoem > localtimestamp - interval '1 minute'"), "3");
    // The history, newest first.
    form.Listar();
    EXPECT_EQ(Historico(form),
              "ANA|Data de Entrega|CLIENTE PEDIU|10/05/2024|12/05/2024|Item|1|D-100| / "
              "ANA|Valor|REAJUSTE|10|12,5|Item|1|D-100| / "
              "ANA|Quantidade|ERRO DE DIGITACAO|5|8|Item|1|D-100|");
    EXPECT_EQ(form.Moldura("FraHistorico")->title(), "Registros: 3");
    const QAbstractItemModel* m = form.DBGridMtv->model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Alterado por");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Alterado em");
    form.Abas()->setCurrentWidget(form.Pagina("TabHistorico"));
    tela.Captura("FrmPedIntII_Historico");
}

TEST_F(MotivosPedido, DataDoCabecalhoComMotivo)
{
    Liga();
    Pedido(10, {{"praent", "2024-05-10"}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    {
        // The hook refuses after the reason was given: no row, nothing saved.
        Script(910, "Resposta.Visivel = True");
        auto vigia = Prompt(1);
        tela.Digita("Text_4", "12/05/2024");
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(vigia.Aberturas(), 1);
        EXPECT_EQ(Linhas("SELECT count(*) FROM cadpedalt"), "0");
        EXPECT_EQ(Linhas("SELECT praent::date FROM cadped"), "2024-05-10");
        Script(910, QString());
    }
    {
        // Cancelled: the save is refused.
        auto vigia = Prompt(0);
        // The date is not typed again: the refused save left 12/05/2024 in the field and the form
        // still editing, so another click retries the same change and asks for the reason anew.
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(vigia.Aberturas(), 1);
        EXPECT_EQ(Linhas("SELECT praent::date FROM cadped"), "2024-05-10");
    }
    {
        auto vigia = Prompt(1);
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    // Reading the messages empties the list. This is the first reading, so it covers all three
    // attempts: neither the hook's refusal nor the cancelled prompt shows a box.
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(form.Cadastro().Modo(), ClsCadastro::Navegacao);
    EXPECT_EQ(Linhas("SELECT praent::date FROM cadped"), "2024-05-12");
    // A change to the order itself has no autoitem, shown here as a dash; the grid then says
    // Pedido and leaves the item columns empty.
    EXPECT_EQ(Linhas("SELECT nrped || '/' || automtv || '/' || coalesce(autoitem::text, '-') || '/' || dtantes::date"
                     " || '/' || dtapos::date FROM cadpedalt"),
              "10/1/-/2024-05-10/2024-05-12");
    EXPECT_EQ(Historico(form), "ANA|Data de Entrega|CLIENTE PEDIU|10/05/2024|12/05/2024|Pedido|||");
    EXPECT_EQ(form.Moldura("FraHistorico")->title(), "Registros: 1");

    // Erasing the date is a change too (to none).
    {
        auto vigia = Prompt(1);
        tela.Digita("Text_4", "");
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    EXPECT_EQ(Linhas("SELECT coalesce(praent::text, '-') FROM cadped"), "-");
    // The table now has two rows. Only the one for the erased date has no later value, so the
    // count is 1 and the earlier row stays as it was.
    EXPECT_EQ(Linhas("SELECT count(*) FILTER (WHERE dtapos IS NULL AND valorapos IS NULL) FROM cadpedalt"), "1");
}

TEST_F(MotivosPedido, FalhaAoGravarACelulaNaoDeixaHistorico)
{
    Liga();
    Pedido(10);
    Linha(10, 1, {{"quant", 5}});
    // Only the trigger is dropped after the test; the function stays in the database, so it is
    // created with OR REPLACE. It refuses just the quantity 99, which makes the update fail in the
    // database after the reason has been given.
    Sql("CREATE OR REPLACE FUNCTION teste_falha_quant() RETURNS trigger LANGUAGE plpgsql AS"
        " $$BEGIN IF NEW.quant = 99 THEN RAISE EXCEPTION 'quantidade recusada'; END IF; RETURN NEW; END$$");
    Sql("CREATE TRIGGER teste_falha_quant BEFORE UPDATE ON cadpeditem FOR EACH ROW EXECUTE FUNCTION"
        " teste_falha_quant()");
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    auto vigia = Prompt(3);
    EXPECT_FALSE(Edita(form, 0, "Quant", "99"));
    EXPECT_EQ(vigia.Aberturas(), 1);
    // Kept in a variable because a second reading would return an empty list.
    const QStringList m = tela.Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("quantidade recusada")) << qPrintable(m[0]);
    EXPECT_EQ(Linhas("SELECT quant FROM cadpeditem"), "5");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpedalt"), "0");
}

TEST_F(MotivosPedido, ExclusaoDeTresLinhasUmMotivo)
{
    Liga();
    Pedido(10);
    const int a1 = Linha(10, 1, {{"desenho", "D-1"}});
    const int a2 = Linha(10, 2, {{"desenho", "D-2"}});
    const int a3 = Linha(10, 3, {{"desenho", "D-3"}});
    Linha(10, 4, {{"desenho", "D-4"}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.DBGridGeral->selectionModel()->clearSelection();
    // Select adds each row to the selection without clearing the others, so after the clearing
    // above exactly rows 0 to 2 are selected and D-4 must survive.
    for (int r = 0; r < 3; ++r)
        form.DBGridGeral->selectionModel()->select(form.Itens()->index(r, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto vigia = Prompt(5);
    tela.Responde("Deseja realmente excluir este(s) registro(s)?", R::Sim);
    form.ExcluiLinhas();
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(tipos, QList<int>{4});
    EXPECT_EQ(Linhas("SELECT string_agg(desenho, ' ') FROM cadpeditem"), "D-4");
    // For a deletion the drawing goes into valorantes and the word Excluido into valorapos. The
    // rows keep the autoitem of lines that no longer exist, one row per line although the reason
    // was asked once.
    EXPECT_EQ(Linhas("SELECT autoitem || '/' || valorantes || '/' || valorapos FROM cadpedalt ORDER BY autoitem"),
              QString("%1/D-1/Excluido %2/D-2/Excluido %3/D-3/Excluido").arg(a1).arg(a2).arg(a3));
    // The deleted lines show no item, drawing or service order.
    EXPECT_EQ(Historico(form),
              "ANA|Exclusão|ITEM CANCELADO|D-3|Excluido|Item||| / "
              "ANA|Exclusão|ITEM CANCELADO|D-2|Excluido|Item||| / "
              "ANA|Exclusão|ITEM CANCELADO|D-1|Excluido|Item|||");
}

TEST_F(MotivosPedido, NumeroDoClienteRepetidoNaPrimeiraGravacao)
{
    Liga();
    Pedido(5, {{"numpedcli", "PC-9"}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    auto vigia = Prompt(2);
    // The same button has two roles: this click starts a new order, the one after the fields are
    // filled saves it. The prompt belongs to the second.
    tela.Clica("CmdAdicionar");
    for (const char* l : {"CtrlCli", "CtrlEmp", "CtrlPra", "CtrlTrans", "CtrlResp"})
        form.CtrlLookup(QLatin1String(l))->setCodigo("1");
    tela.Digita("Text_15", "PC-9");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(tipos, QList<int>{1});
    EXPECT_EQ(titulos, QStringList{"Motivo - Nr Pedido Cliente"});
    // Takes the boxes shown so far without checking them; this test does not fix their text.
    tela.Mensagens();
    EXPECT_EQ(Linhas("SELECT nrped || '/' || numpedcli FROM cadped ORDER BY nrped"), "5/PC-9 6/PC-9");
    // The reason row carries number 6, which the new order received on this very save. There was
    // no earlier customer number, so valorantes is null.
    EXPECT_EQ(Linhas("SELECT nrped || '/' || automtv || '/' || coalesce(valorantes, '-') || '/' || valorapos || '/'"
                     " || coalesce(autoitem::text, '-') FROM cadpedalt"),
              "6/2/-/PC-9/-");
}

TEST_F(MotivosPedido, CadastroDeMotivo)
{
    // Removes the fixture's reasons and restarts the numbering, so the first reason saved below
    // gets code 1.
    Sql("TRUNCATE cadpedmtv RESTART IDENTITY");
    auto tela = TelaTeste::Abre(*ctx, "FrmPedMtv", {RegistraCommercial});
    auto& form = tela.Form<FrmPedMtv>();
    EXPECT_EQ(form.windowTitle(), "Cadastro de Motivo");
    QComboBox* tipo = form.Combo("CbTipo");
    ASSERT_EQ(tipo->count(), 5);
    EXPECT_EQ(tipo->itemText(0), "Data de Entrega alterada");
    EXPECT_EQ(tipo->itemText(4), "Exclusão");
    EXPECT_EQ(form.Check("ChkOTD")->text(), "Considera OTD?");
    EXPECT_EQ(form.Check("ChkOTD")->toolTip(), "On Time Delivery");

    tela.Clica("CmdAdicionar");
    EXPECT_TRUE(tipo->isEnabled());
    EXPECT_EQ(tela.Foco(), "Text_1");
    // Saving checks the description before the kind and stops at the first one missing, so each
    // attempt yields a single message and nothing is written.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário informar uma descrição."});
    tela.Digita("Text_1", "PEDIDO DO CLIENTE");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário informar o tipo de motivo."});
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpedmtv"), "0");
    // The position in the list is the stored kind: index 3 is saved as tipo 3, which the lookup
    // query below turns into Valor.
    tipo->setCurrentIndex(3);
    form.Check("ChkOTD")->setChecked(true);
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT auto || '/' || descricao || '/' || tipo || '/' || otd || '/' || consqtd FROM cadpedmtv"),
              "1/PEDIDO DO CLIENTE/3/1/0");
    // Saved: the kind is fixed, also while the description is edited.
    EXPECT_EQ(tipo->currentIndex(), 3);
    EXPECT_FALSE(tipo->isEnabled());
    tela.Digita("Text_1", "PEDIDO DO CLIENTE 2");
    EXPECT_FALSE(tipo->isEnabled());
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Linhas("SELECT descricao || '/' || tipo FROM cadpedmtv"), "PEDIDO DO CLIENTE 2/3");
    tela.Captura();

    // The list lookup names the kind.
    EXPECT_EQ(Linhas("Select Auto,Descricao," + FrmPedMtv::CaseTipo("Tipo")
                     + " As Tipo From CadPedMtv order by Tipo, Descricao"),
              "1/PEDIDO DO CLIENTE 2/Valor");

    tela.Responde("Deseja realmente excluir esta Descrição do Motivo?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpedmtv"), "1");
}

TEST_F(MotivosPedido, PromptDoMotivo)
{
    // The dialog is built directly here, without TelaTeste::Abre, which is given this registration
    // in the other tests.
    RegistraCommercial(ctx->ctx);
    FrmPedMtvAlt d(ctx->ctx);
    const QString antes = d.windowTitle();
    d.setTipo(7); // not a kind: unchanged
    EXPECT_EQ(d.Tipo(), -1);
    EXPECT_EQ(d.windowTitle(), antes);
    EXPECT_EQ(d.Label1->text(), "Informe o Motivo:");
    d.setTipo(2);
    EXPECT_EQ(d.windowTitle(), "Motivo - Quantidade");
    EXPECT_EQ(d.Label1->text(), "Informe o motivo da alteração de Quantidade:");
    EXPECT_EQ(d.CtrlMtv->Codigo(), "");
    // Only reasons of the kind are offered: a reason of another kind is not taken.
    d.CtrlMtv->setCodigo("4");
    // Reason 4 is of kind 3 while the prompt asks for kind 2, so OK leaves AutoMtv at 0. Reason 6
    // is of kind 2 and is taken.
    d.CmdOK->click();
    EXPECT_EQ(d.AutoMtv(), 0);
    d.CtrlMtv->setCodigo("6");
    d.CmdOK->click();
    EXPECT_EQ(d.AutoMtv(), 6);
    // Cancelling also discards a reason already accepted: AutoMtv goes from 6 back to 0, the value
    // that stands for no reason.
    d.CmdCancelar->click();
    EXPECT_EQ(d.AutoMtv(), 0);
}

} // namespace
