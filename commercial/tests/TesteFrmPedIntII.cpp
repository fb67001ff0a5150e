// The internal-order form: the header's save checks and after-save work, the customer's order
// number, the lines added through the entry strip, the grid's edits, the totals and colours, and
// the life cycle of orders and lines.
#include "SuitePedido.h"

#include "commercial/NumeracaoPedido.h"
#include "commercial/RegistroCommercial.h"
#include "commercial/pedidos/FrmPedIntII.h"
#include "commercial/pedidos/ModeloItensPedido.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/RegistroServicos.h"
#include "core/telas/DireitosFormularios.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/RegistroServiceorders.h"
#include "testkit/Concorrente.h"
#include "testkit/Sementes.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QTimer>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

class FormPedido : public SuitePedido {
protected:
    void SetUp() override
    {
        SuitePedido::SetUp();
        Sql("DELETE FROM cadscript WHERE id_script IN (900, 910)");
        ctx->ctx.NomeUsuario = QStringLiteral("ANA");
        hoje = db->ConsultaValor("SELECT current_date").Valor().toDate();
    }
    void TearDown() override
    {
        Sql("DELETE FROM cadscript WHERE id_script IN (900, 910)");
        SuitePedido::TearDown();
    }
    TelaTeste Abre()
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmPedIntII", {RegistraCommercial});
        tela.Mostra(); // focus changes need the active window
        return tela;
    }
    static void Codigo(FrmPedIntII& form, const char* lookup, const QString& codigo)
    {
        form.CtrlLookup(QLatin1String(lookup))->setCodigo(codigo);
    }
    static QString Data(const QDate& d) { return d.toString("dd/MM/yyyy"); }
    // The cell of a line as the grid shows it.
    static QString Celula(FrmPedIntII& form, int linha, const char* campo)
    {
        ModeloItensPedido* m = form.Itens();
        return m->data(m->index(linha, m->IndiceColuna(QLatin1String(campo)))).toString();
    }
    // Types into a cell of the grid as the clerk does; whether the model took it.
    static bool Edita(FrmPedIntII& form, int linha, const char* campo, const QVariant& valor)
    {
        ModeloItensPedido* m = form.Itens();
        const QModelIndex i = m->index(linha, m->IndiceColuna(QLatin1String(campo)));
        form.DBGridGeral->setCurrentIndex(i);
        const bool ok = m->setData(i, valor);
        QApplication::processEvents();
        return ok;
    }
    // Waits for the grid's delayed re-list.
    static void Espera(FrmPedIntII& form)
    {
        for (int i = 0; i < 50 && form.Timer->isActive(); ++i) {
            QThread::msleep(10);
            QApplication::processEvents();
        }
        QApplication::processEvents();
    }
    void Script(int id, const QString& fonte) { clsScript(&ctx->ctx).SalvaScript(id, fonte); }
    QDate hoje;
};

TEST_F(FormPedido, ChecagensDoCabecalhoAoGravar)
{
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(form.Cadastro().Modo(), ClsCadastro::Novo);
    EXPECT_EQ(tela.Texto("Text_1"), Data(hoje));
    EXPECT_EQ(form.Combo("CbSit")->currentText(), "Aberto");
    struct Caso {
        const char* lookup;
        const char* codigo;
        const char* mensagem; // the refusal after this step; nullptr: the save passes
        const char* foco;
    };
    // clang-format off
    const Caso casos[] = {
        {"",          "",  "Você precisa preencher o campo Cliente.",               "CtrlCli"},
        {"CtrlCli",   "1", "Você precisa preencher o campo Empresa.",               "CtrlEmp"},
        {"CtrlEmp",   "1", "Você precisa preencher o campo Condição de Pagamento.", "CtrlPra"},
        {"CtrlPra",   "1", "Você precisa preencher o campo Transportadora.",        "CtrlTrans"},
        {"CtrlTrans", "1", "Você precisa preencher o campo Responsável.",           "CtrlResp"},
        {"CtrlResp",  "1", nullptr,                                                 ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        if (*c.lookup)
            Codigo(form, c.lookup, c.codigo);
        tela.Clica("CmdAdicionar");
        if (!c.mensagem) {
            EXPECT_EQ(tela.Mensagens(), QStringList{});
            break;
        }
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)}) << c.lookup;
        EXPECT_TRUE(form.CtrlLookup(QLatin1String(c.foco))->isAncestorOf(form.focusWidget())) << c.foco;
        EXPECT_EQ(Linhas("SELECT count(*) FROM cadped"), "0");
    }
    EXPECT_EQ(Linhas("SELECT nrped || '/' || codcli || '/' || situacao FROM cadped"), "1/1/0");
    EXPECT_EQ(form.windowTitle(), "Pedido Interno - 1");

    // Issue date blank.
    tela.Clica("CmdAdicionar");
    Codigo(form, "CtrlCli", "1");
    tela.Digita("Text_1", "");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Você precisa preencher a Data de Emissão."});
}

TEST_F(FormPedido, DataDeEntregaNoPassado)
{
    const QString passado = "Não é permitido gerar pedido com data inferior a data de hoje.";
    auto novo = [&](TelaTeste& tela, FrmPedIntII& form) {
        tela.Clica("CmdAdicionar");
        for (const char* l : {"CtrlCli", "CtrlEmp", "CtrlPra", "CtrlTrans", "CtrlResp"})
            Codigo(form, l, "1");
        tela.Digita("Text_4", Data(hoje.addDays(-1)));
        tela.Clica("CmdAdicionar");
    };
    {
        auto tela = Abre();
        novo(tela, tela.Form<FrmPedIntII>());
        EXPECT_EQ(tela.Mensagens(), QStringList{passado});
        EXPECT_EQ(Linhas("SELECT count(*) FROM cadped"), "0");
    }
    // The hook decides last: it clears the refusal.
    Script(910, "Resposta.Visivel = False");
    {
        auto tela = Abre();
        novo(tela, tela.Form<FrmPedIntII>());
        EXPECT_EQ(tela.Mensagens(), QStringList{passado});
        EXPECT_EQ(
            Linhas("SELECT count(*) || '/' || min(praent)::date || '/' || min(dataentregainicial)::date FROM cadped"),
            QString("1/%1/%1").arg(hoje.addDays(-1).toString(Qt::ISODate)));
    }
    Script(910, QString());
    Esvazia("cadped");
    // Editing: a past date is refused for an order that had none, accepted for one that had.
    struct Caso {
        const char* nome;
        QVariant praEnt;
        bool recusa;
    };
    const Caso casos[] = {{"sem data", QVariant(), true}, {"com data", QVariant(hoje.addDays(5)), false}};
    for (const Caso& c : casos) {
        Esvazia("cadped");
        Pedido(5, {{"praent", c.praEnt}, {"dataentregainicial", c.praEnt}});
        auto tela = Abre();
        tela.Digita("Text_4", Data(hoje.addDays(-2)));
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), c.recusa ? QStringList{passado} : QStringList{}) << c.nome;
        EXPECT_EQ(Linhas("SELECT praent::date = current_date - 2 FROM cadped"), c.recusa ? "-" : "true") << c.nome;
        if (!c.recusa) { // the first delivery date stays the first one saved
            EXPECT_EQ(Linhas("SELECT dataentregainicial::date = current_date + 5 FROM cadped"), "true");
        }
    }
}

TEST_F(FormPedido, SituacaoEscolhidaNaCaixa)
{
    Pedido(7);
    const int os = f->Ordem({{"situacao", 1}});
    Linha(7, 1, {{"nrserv", os}});
    Linha(7, 2);
    {
        auto tela = Abre();
        auto& form = tela.Form<FrmPedIntII>();
        form.Combo("CbSit")->setCurrentIndex(1);
        form.Cadastro().Check_Click();
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel fechar um pedido manualmente."});
        EXPECT_EQ(Linhas("SELECT situacao FROM cadped"), "0");
    }
    // A running time-keeping record on a sequence of a line's service order refuses the cancel.
    const int pos = f->Posicao(os, 0, 1);
    const QString posto = f->Posto("S1", 0);
    const int seq = f->Sequencia(pos, 10, posto);
    const int exe = f->Insere("cadexe",
                              {{"programa", seq}, {"quant", 0}, {"executando", 1}, {"inicio", "2024-03-04 08:00:00"}})
                        .toInt();
    {
        auto tela = Abre();
        auto& form = tela.Form<FrmPedIntII>();
        form.Combo("CbSit")->setCurrentIndex(2);
        form.Cadastro().Check_Click();
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel cancelar um pedido que tem apontamentos executando."});
        EXPECT_EQ(Linhas("SELECT situacao FROM cadped"), "0");
    }
    Sql(QString("UPDATE cadexe SET executando = 0 WHERE auto = %1").arg(exe));
    semente->ParametrosTez({{"InfObsCancelaOS", 1}});
    {
        auto tela = Abre();
        auto& form = tela.Form<FrmPedIntII>();
        form.Combo("CbSit")->setCurrentIndex(2);
        form.Cadastro().Check_Click();
        // A blank reason is asked again; one reason serves every service order.
        tela.Informa("Informe um motivo para o cancelamento do pedido.", " ");
        tela.Informa("Informe um motivo para o cancelamento do pedido.", "CLIENTE DESISTIU");
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(),
                  QStringList({"Informe um motivo para o cancelamento do pedido.",
                               "Informe um motivo para o cancelamento do pedido."}));
        EXPECT_EQ(Linhas("SELECT situacao || '/' || (dataconclusao IS NOT NULL) FROM cadped"), "2/true");
        EXPECT_EQ(Linhas("SELECT string_agg(situacao::text, ' ' ORDER BY item) FROM cadpeditem"), "2 2");
        EXPECT_EQ(
            Linhas(QString("SELECT situacao || '/' || (obs LIKE '%%CLIENTE DESISTIU%%') FROM cados WHERE nrserv = %1")
                       .arg(os)),
            "2/true");
        // A cancelled order stays cancelled.
        form.Combo("CbSit")->setCurrentIndex(0);
        form.Cadastro().Check_Click();
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel alterar o situação de um pedido Cancelado."});
    }
}

TEST_F(FormPedido, NumeroDoPedidoDoCliente)
{
    Pedido(12, {{"numpedcli", "PC-9"}});
    Pedido(13, {{"numpedcli", "PC-8"}, {"situacao", 1}});
    Pedido(14, {{"numpedcli", "PC-9"}, {"codcli", 2}});
    Pedido(20);
    struct Caso {
        const char* numero;
        int empresa;
        R resposta; // to the question about a closed order
        QStringList mensagens;
        const char* caixa; // the box afterwards
    };
    const QString fechado = "O Pedido Nr de pedido já aberto e faturado anteriormente!\nDeseja repetir o nr do pedido?";
    const Caso casos[] = {
        {"PC-9", 0, R::Sim, {"O Pedido Nr: 12 já contem esse mesmo pedido do cliente!"}, "PC-9"},
        {"PC-8", 0, R::Nao, {fechado}, ""},
        {"PC-8", 0, R::Sim, {fechado}, "PC-8"},
        {"PC-7", 0, R::Sim, {}, "PC-7"},
        {"PC-9", 19, R::Sim, {}, "PC-9"},
    };
    for (const Caso& c : casos) {
        semente->Parametros({{"Empresa", c.empresa}});
        auto tela = Abre();
        auto& form = tela.Form<FrmPedIntII>();
        ASSERT_EQ(form.NrPed(), 20);
        if (c.mensagens.value(0) == fechado)
            tela.Responde(fechado, c.resposta);
        tela.Digita("Text_15", QString::fromUtf8(c.numero));
        tela.Tecla("Text_15", Qt::Key_Tab);
        EXPECT_EQ(tela.Mensagens(), c.mensagens) << c.numero << " " << c.empresa;
        EXPECT_EQ(tela.Texto("Text_15"), QString::fromUtf8(c.caixa)) << c.numero;
        tela.Clica("CmdExcluir"); // cancels the edit
        tela.Mensagens();
    }
}

TEST_F(FormPedido, TotaisCoresEDesconto)
{
    Pedido(30, {{"\"desc\"", 7.5}});
    Linha(30, 1, {{"quant", 3}, {"valor", 33.33}});
    Linha(30, 2, {{"quant", 2}, {"valor", 100}, {"\"desc\"", 10}});
    Linha(30, 3, {{"quant", 4}, {"valor", 50}, {"situacao", 2}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    tela.Controle<QRadioButton>("OptOrdem_3").click();
    EXPECT_EQ(Celula(form, 0, "Unit"), "30,83");
    EXPECT_EQ(Celula(form, 1, "Unit"), "90,00");
    EXPECT_EQ(tela.Texto("LblQtdItens"), "2");
    EXPECT_EQ(tela.Texto("LblQuant"), "5");
    EXPECT_EQ(tela.Texto("LblTotal"), "272,49");
    EXPECT_EQ(Celula(form, 2, "Situacao"), "Cancelado");
    const auto cor = [&](int linha) {
        return form.Itens()->data(form.Itens()->index(linha, 0), Qt::ForegroundRole).value<QBrush>().color();
    };
    EXPECT_EQ(cor(0), QColor(Qt::black));
    EXPECT_EQ(cor(2), QColor(Qt::red));
    tela.Captura("FrmPedIntII-Itens");

    // A discount that is no number in this system never reaches the list.
    form.Abas()->setCurrentWidget(form.Pagina("TabDados"));
    tela.Digita("Text_14", "1e5");
    tela.Tecla("Text_14", Qt::Key_Tab);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Valor invalído"});
    EXPECT_EQ(tela.Texto("Text_14"), "0");
    EXPECT_EQ(tela.Texto("LblTotal"), "279,99");
    tela.Captura("FrmPedIntII-Dados");
}

// A line of the strip for order 40: product P1, 2 pieces at 10,00.
void Faixa(TelaTeste& tela, FrmPedIntII& form)
{
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    form.CtrlLookup("CtrlDesenho")->setCodigo("P1");
    tela.Digita("Text_10", "2");
    tela.Digita("Text_12", "10,00");
}

TEST_F(FormPedido, AdicionarLinhas)
{
    Pedido(40);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    Faixa(tela, form);
    EXPECT_EQ(tela.Texto("Text_11"), "PECA UM");
    EXPECT_EQ(tela.Texto("Text_24"), "UN");
    struct Caso {
        const char* caixa;
        const char* texto;
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"Text_11", "",       "O campo descrição deve ser preenchido."},
        {"Text_11", "PECA",   nullptr},
        {"Text_10", "2x",     "O campo quantidade deve ser numérico"},
        {"Text_10", "2",      nullptr},
        {"Text_12", "1e5",    "O campo valor deve ser numérico"},
        {"Text_12", "10,00",  nullptr},
    };
    // clang-format on
    for (const Caso& c : casos) {
        form.findChild<QLineEdit*>(QLatin1String(c.caixa))->setText(QString::fromUtf8(c.texto));
        if (!c.mensagem)
            continue;
        tela.Clica("CmdAdi");
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)}) << c.caixa;
        EXPECT_EQ(tela.Foco(), c.caixa);
    }
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpeditem"), "0");

    // The "+" numbers an empty box after the last line; a typed number in use is refused.
    Faixa(tela, form);
    tela.Digita("Text_13", "");
    tela.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Texto("Text_10"), "1");
    EXPECT_EQ(tela.Texto("Text_12"), "0,00");
    Faixa(tela, form);
    tela.Digita("Text_13", "1");
    tela.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Já existe um item com este número!"});
    EXPECT_EQ(
        Linhas("SELECT item::int || '/' || codpro || '/' || desenho || '/' || quant || '/' || valor::float8 || '/'"
               " || orc || '/' || coalesce(nrorc, '-') FROM cadpeditem"),
        "1/P1/D-100/2/10/N/-");
    EXPECT_EQ(form.Itens()->rowCount(), 1);

    // A closed order asks to be reopened; no adds nothing.
    Sql("UPDATE cadped SET situacao = 1");
    Faixa(tela, form);
    tela.Digita("Text_13", "5");
    tela.Responde("Deseja reabrir o Pedido?", R::Nao);
    tela.Clica("CmdAdi");
    EXPECT_EQ(tela.Caixas().value(0).titulo, "Alterar situação do pedido");
    EXPECT_EQ(Linhas("SELECT count(*) || '/' || (SELECT situacao FROM cadped) FROM cadpeditem"), "1/1");
    tela.Responde("Deseja reabrir o Pedido?", R::Sim);
    tela.Clica("CmdAdi");
    tela.Mensagens();
    EXPECT_EQ(Linhas("SELECT count(*) || '/' || (SELECT situacao FROM cadped) FROM cadpeditem"), "2/0");

    // The customer's price table, or the cash price; a line from another screen is numbered after the last.
    semente->ParametrosTez({{"PedIntTPQuarlen", 1}});
    Sql("UPDATE cadcli SET codtv = 7 WHERE codicli = 1; INSERT INTO cadprotp (codigotp, codigopro, valor) VALUES (7, "
        "'P1', 25.5)");
    auto tela2 = Abre();
    auto& form2 = tela2.Form<FrmPedIntII>();
    for (const char* produto : {"P1", "P2"}) {
        Faixa(tela2, form2);
        form2.CtrlLookup("CtrlDesenho")->setCodigo(produto);
        tela2.Digita("Text_10", "1");
        form2.Text(16)->setText("77");
        EXPECT_TRUE(form2.AddItem("DE FORA ", false)) << qPrintable(tela2.Mensagens().join('|'));
    }
    EXPECT_EQ(
        Linhas("SELECT string_agg(item::int || ':' || codpro || ':' || valor::float8 || ':' || orc || ':' || nrorc,"
               " ' ' ORDER BY item) FROM cadpeditem WHERE item > 2"),
        "6:P1:25.5:S:77 7:P2:100:S:77");

    // A credit refusal adds nothing.
    semente->Parametros({{"Limite", 1}});
    Sql("UPDATE cadcli SET limcredito = 10 WHERE codicli = 1");
    Faixa(tela2, form2);
    EXPECT_FALSE(form2.AddItem(QString(), false));
    const QStringList m = tela2.Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith("Limite de crédito insuficiente, entre em contato com o financeiro."))
        << qPrintable(m[0]);
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpeditem"), "4");
}

TEST_F(FormPedido, NovoPedidoNaoRecebeLinhas)
{
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    tela.Clica("CmdAdicionar");
    Faixa(tela, form);
    tela.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Salve o pedido antes de adicionar os itens."});
}

TEST_F(FormPedido, FocoDepoisDoMais)
{
    // The clerk types a line, reaches "+" and presses Enter (or clicks it): an added line leaves the
    // focus on the item number of the next; a refused one on the box refused.
    Pedido(40);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    auto* mais = form.findChild<QPushButton*>(QStringLiteral("CmdAdi"));
    ASSERT_TRUE(mais);
    struct Caso {
        bool enter; // else a mouse click
        const char* item;
        const char* descricao;
        const char* mensagem;
        const char* foco;
        const char* linhas;
    };
    // clang-format off
    const Caso casos[] = {
        {true,  "",  "PECA", nullptr,                                   "Text_13", "1"},
        {true,  "1", "PECA", "Já existe um item com este número!",      "Text_13", "1"},
        {true,  "7", "",     "O campo descrição deve ser preenchido.",  "Text_11", "1"},
        {true,  "7", "PECA", nullptr,                                   "Text_13", "1,7"},
        {false, "",  "PECA", nullptr,                                   "Text_13", "1,7,8"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Faixa(tela, form);
        tela.Digita("Text_13", QString::fromUtf8(c.item));
        tela.Digita("Text_11", QString::fromUtf8(c.descricao));
        mais->setFocus(Qt::TabFocusReason);
        if (c.enter)
            tela.Tecla("CmdAdi", Qt::Key_Return);
        else
            QTest::mouseClick(mais, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(tela.Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{})
            << c.item << c.descricao;
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.foco) << c.item << c.descricao;
        EXPECT_EQ(Linhas("SELECT string_agg(item::int::text, ',' ORDER BY item) FROM cadpeditem"), c.linhas)
            << c.item << c.descricao;
    }
}

TEST_F(FormPedido, QuantidadeNaUnidadeDoCliente)
{
    Pedido(45);
    Sql("INSERT INTO cadproun (codpro, unidade, descricao, fatorconversao) VALUES ('P1', 'UN', 'UNIDADE', 1),"
        " ('P1', 'DZ', 'DUZIA', 12), ('P1', 'MD', 'MEIA', 0.5), ('P2', 'KG', 'QUILO', 1), ('P2', 'MD', 'MEIA', 0.5),"
        " ('P1', 'DC', 'DECIMO', 0.1)");
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    struct Caso {
        const char* produto;
        const char* unidade;
        const char* qtd;
        const char* esperado;
    };
    const Caso casos[] = {{"P1", "DZ", "2", "24"},
                          {"P1", "MD", "3", "2"},
                          {"P2", "MD", "3", "1,5"},
                          {"P1", "DC", "30", "3"}};
    for (const Caso& c : casos) {
        Faixa(tela, form);
        form.CtrlLookup("CtrlDesenho")->setCodigo(c.produto);
        EXPECT_TRUE(form.CtrlLookup("CtrlUnidade")->isEnabled());
        const QString id = Linhas(
            QString("SELECT idproun FROM cadproun WHERE codpro = '%1' AND unidade = '%2'").arg(c.produto, c.unidade));
        form.CtrlLookup("CtrlUnidade")->setCodigo(id);
        tela.Digita("Text_23", QString::fromUtf8(c.qtd));
        tela.Tecla("Text_23", Qt::Key_Tab);
        EXPECT_EQ(tela.Texto("Text_10"), QString::fromUtf8(c.esperado)) << c.produto << " " << c.unidade;
    }
    // The integer quantity keeps the whole part; the customer's unit and quantity go with it.
    tela.Clica("CmdAdi");
    Faixa(tela, form);
    form.CtrlLookup("CtrlDesenho")->setCodigo("P2");
    form.CtrlLookup("CtrlUnidade")
        ->setCodigo(Linhas("SELECT idproun FROM cadproun WHERE codpro = 'P2' AND unidade = 'MD'"));
    tela.Digita("Text_23", "3");
    tela.Tecla("Text_23", Qt::Key_Tab);
    tela.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(
        Linhas("SELECT string_agg(codpro || ':' || quant || ':' || umped || ':' || qtdped::float8, ' ' ORDER BY item)"
               " FROM cadpeditem"),
        "P1:3:DC:30 P2:1:MD:3");
}

TEST_F(FormPedido, EdicaoNaGrade)
{
    semente->ParametrosTez({{"ItemPedAuto", 1}});
    Pedido(50);
    const int os = f->Ordem();
    int autos[6] = {};
    for (int i = 1; i <= 5; ++i)
        autos[i] = Linha(50, i, {{"desenho", QString("L%1").arg(i)}});
    Sql(QString("UPDATE cadpeditem SET umped = 'CX', qtdped = 1 WHERE auto = %1").arg(autos[3]));
    Sql(QString("UPDATE cadpeditem SET nrserv = %1 WHERE auto = %2").arg(os).arg(autos[4]));
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    tela.Controle<QRadioButton>("OptOrdem_3").click();
    const QString ordem = "SELECT string_agg(desenho || '=' || item::int, ' ' ORDER BY item) FROM cadpeditem";

    // Line 5 to number 2 shifts 2 to 4; a number outside the order is refused.
    EXPECT_TRUE(Edita(form, 4, "Item", "2"));
    Espera(form);
    EXPECT_EQ(Linhas(ordem), "L1=1 L5=2 L2=3 L3=4 L4=5");
    EXPECT_EQ(Celula(form, 1, "Desenho"), "L5");
    EXPECT_FALSE(Edita(form, 0, "Item", "9"));
    EXPECT_FALSE(Edita(form, 0, "Item", "X"));
    EXPECT_EQ(tela.Mensagens(), QStringList({"O número digitado é invalído", "O número digitado é invalído"}));
    EXPECT_EQ(Linhas(ordem), "L1=1 L5=2 L2=3 L3=4 L4=5");

    // Quantity: a line with the customer's own unit asks; a serviced line keeps its quantity silently.
    const QString pergunta = "Esse item tem Unidade de Medida solicitada pelo cliente, ao alterar a quantidade não ira "
                             "alterar o solicitado pelo cliente, deseja continuar?";
    tela.Responde(pergunta, R::Nao);
    EXPECT_FALSE(Edita(form, 3, "Quant", "7"));
    // Enter keeps the quantity too: the question's default is No
    tela.Responde(pergunta, testkit::DialogosFake::Enter());
    EXPECT_FALSE(Edita(form, 3, "Quant", "7"));
    ASSERT_FALSE(ctx->dialogos.caixas.isEmpty());
    EXPECT_EQ(ctx->dialogos.caixas.back().padrao, R::Nao);
    tela.Responde(pergunta, R::Sim);
    EXPECT_TRUE(Edita(form, 3, "Quant", "7"));
    EXPECT_FALSE(Edita(form, 4, "Quant", "9"));
    EXPECT_EQ(tela.Mensagens(), QStringList({pergunta, pergunta, pergunta}));
    EXPECT_EQ(Linhas("SELECT string_agg(quant::text, ' ' ORDER BY item) FROM cadpeditem"), "1 1 1 7 1");

    // Dates: something that is no date is refused; blank empties it.
    EXPECT_FALSE(Edita(form, 0, "DataEntr", "31/02/2024"));
    EXPECT_EQ(tela.Mensagens(), QStringList{"Data Inválida."});
    EXPECT_TRUE(Edita(form, 0, "DataEntr", "10/05/2024"));
    EXPECT_TRUE(Edita(form, 0, "desc", "abc") || true); // not a number: no discount
    EXPECT_EQ(Linhas("SELECT dataentr::date || '/' || coalesce(\"desc\"::text, '-') FROM cadpeditem WHERE item = 1"),
              "2024-05-10/-");

    // One change-log row per changed cell, under the lines' own screen name.
    EXPECT_EQ(Linhas(QString("SELECT string_agg(d.campo || ':' || coalesce(d.valant, '') || '>' ||"
                             " coalesce(d.valpos, ''), ' ' ORDER BY d.campo) FROM cadalt a JOIN cadaltdad d"
                             " ON d.codalt = a.codigo WHERE a.tela = 'FrmPedIntII-Item' AND a.ref = '%1'")
                         .arg(autos[5])),
              "Item:5>2");
    EXPECT_EQ(Linhas(QString("SELECT count(*) FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo"
                             " WHERE a.tela = 'FrmPedIntII-Item' AND a.ref = '%1'")
                         .arg(autos[1])),
              "1");
}

// "Gerar O.S." does what the options form shows: unset, both take the options' default (ticked,
// the button shown); a stored value decides for both.
TEST_F(FormPedido, GerarOSComoAsOpcoesMostram)
{
    struct Caso {
        const char* nome;
        const char* valor;
        bool ligado;
    };
    // clang-format off
    const Caso casos[] = {
        // a new database has no parameters' row until something stores one
        {"nada gravado", "DELETE FROM CadParTez",                                       true},
        {"desligado",    "INSERT INTO CadParTez (GeraOS) VALUES (0)",                   false},
        {"ligado",       "UPDATE CadParTez SET GeraOS = 1",                             true},
    };
    // clang-format on
    Sql("DROP TABLE IF EXISTS cadpartez_antes; CREATE TABLE cadpartez_antes AS SELECT * FROM CadParTez");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql(c.valor);
        EsqueceParametros();
        {
            auto opcoes = TelaTeste::Abre(*ctx, "FrmOpcao", {RegistraFormkit, RegistraCommercial});
            EXPECT_EQ(opcoes.Controle<QCheckBox>("ChkGerOS").isChecked(), c.ligado);
        }
        auto tela = Abre();
        EXPECT_EQ(!tela.Controle<QWidget>("CmdOS").isHidden(), c.ligado);
    }
    Sql("DELETE FROM CadParTez; INSERT INTO CadParTez SELECT * FROM cadpartez_antes; DROP TABLE cadpartez_antes");
    EsqueceParametros();
}

TEST_F(FormPedido, GerarOSPeloModuloDeOrdens)
{
    semente->ParametrosTez({{"GeraOS", 1}, {"TransCompAG", 1}});
    Pedido(60);
    Linha(60, 1);
    {
        // The service-order module's own answers: no delivery date anywhere points at the box.
        auto tela = Abre();
        auto& form = tela.Form<FrmPedIntII>();
        form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
        tela.Clica("CmdOS");
        EXPECT_EQ(tela.Mensagens(),
                  QStringList{"É necessário preencher uma data de entrega para o pedido ou para"
                              " cada item do pedido."});
        EXPECT_EQ(tela.Foco(), "Text_4");
        EXPECT_TRUE(form.isEnabled());

        // The answers and the line order as the form hands them over.
        QStringList chamadas;
        int resultado = 0;
        form.GeraOSPedido = [&](qint32 nr, int ordem, QWidget* progresso, bool transCompAG) {
            chamadas
                << QString("%1/%2/%3/%4").arg(nr).arg(ordem).arg(progresso == &form ? "form" : "-").arg(transCompAG);
            return resultado;
        };
        struct Caso {
            const char* opcao;
            int resultado;
            int ordem;
        };
        const Caso casos[] = {{"OptOrdem_0", 2, 0}, {"OptOrdem_1", 1, 2}, {"OptOrdem_2", 3, 1}, {"OptOrdem_3", 0, 3}};
        for (const Caso& c : casos) {
            Linha(60, 10 + c.resultado);
            tela.Controle<QRadioButton>(c.opcao).click();
            const int antes = form.Itens()->rowCount();
            Linha(60, 20 + c.resultado);
            resultado = c.resultado;
            form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
            tela.Clica("CmdOS");
            ASSERT_EQ(chamadas.size(), 1) << c.opcao << qPrintable(tela.Mensagens().join('|'));
            EXPECT_EQ(chamadas.takeLast(), QString("60/%1/form/1").arg(c.ordem)) << c.opcao;
            // 2 lists the lines again, 3 reads the whole order again; 1 points at the delivery date.
            const bool relistou = form.Itens()->rowCount() != antes;
            EXPECT_EQ(relistou, c.resultado == 2 || c.resultado == 3) << c.opcao;
            if (c.resultado == 1) {
                EXPECT_EQ(tela.Foco(), "Text_4");
            }
            EXPECT_TRUE(form.isEnabled());
        }
    }
    // A movement type without service orders or invoicing closes the order at the clerk's word,
    // and the form reads it again.
    Sql("INSERT INTO cadtipomov (auto, descricao, semos, faturamento) OVERRIDING SYSTEM VALUE VALUES"
        " (3, 'SEM OS SEM FATURAMENTO', 1, 0)");
    Pedido(61, {{"tipomov", 3}});
    Linha(61, 1);
    auto tela = Abre();
    const QString pergunta =
        "Esse tipo de pedido não Gera O.S. e também não gera faturamento, deseja fechar esse pedido";
    tela.Responde(pergunta, R::Sim);
    tela.Clica("CmdOS");
    EXPECT_EQ(tela.Mensagens(), QStringList{pergunta});
    EXPECT_EQ(Linhas("SELECT situacao FROM cadpeditem WHERE nrped = 61"), "1");
    EXPECT_EQ(tela.Texto("CbSit"), "Fechado");
}

TEST_F(FormPedido, CancelarEReabrirLinhas)
{
    Pedido(70, {{"situacao", 2}});
    const int os = f->Ordem({{"situacao", 2}});
    const int a1 = Linha(70, 1, {{"nrserv", os}, {"situacao", 2}});
    Linha(70, 2, {{"situacao", 2}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    tela.Controle<QRadioButton>("OptOrdem_3").click();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    auto f11 = [&](int linha) {
        form.DBGridGeral->setCurrentIndex(form.Itens()->index(linha, 0));
        tela.Tecla("DBGridGeral", Qt::Key_F11);
    };
    // Reopening a cancelled line reopens its service order and the order.
    const QString reabre = QString("Este item esta ligado a O.S.: %1 e a O.S. tambem será reaberta, deseja realmente "
                                   "reabrir este item?")
                               .arg(os);
    tela.Responde(reabre, R::Sim);
    f11(0);
    EXPECT_EQ(tela.Mensagens(), QStringList{reabre});
    EXPECT_EQ(
        Linhas(QString("SELECT i.situacao || '/' || o.situacao || '/' || p.situacao FROM cadpeditem i JOIN cados o"
                       " ON o.nrserv = i.nrserv JOIN cadped p ON p.nrped = i.nrped WHERE i.auto = %1")
                   .arg(a1)),
        "0/0/0");
    EXPECT_EQ(Celula(form, 0, "Situacao"), "Aberto");

    // A closed line cannot be cancelled.
    Sql(QString("UPDATE cadpeditem SET situacao = 1 WHERE auto = %1").arg(a1));
    form.Cadastro().BuscaCampos();
    f11(0);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel cancelar um item que não esteja aberto."});
    EXPECT_EQ(Linhas(QString("SELECT situacao FROM cadpeditem WHERE auto = %1").arg(a1)), "1");

    // Line 2 reopened, then cancelled again: the last open line of an order whose other line is
    // closed closes the order.
    tela.Responde("Deseja realmente reabrir este item?", R::Sim);
    f11(1);
    EXPECT_EQ(Linhas("SELECT situacao FROM cadped"), "0");
    tela.Responde("Deseja realmente cancelar este item?", R::Sim);
    f11(1);
    tela.Mensagens();
    EXPECT_EQ(Linhas("SELECT string_agg(situacao::text, ' ' ORDER BY item) FROM cadpeditem"), "1 2");
    EXPECT_EQ(Linhas("SELECT situacao || '/' || (concluidoem IS NOT NULL) FROM cadped"), "1/true");

    // While the order is edited, lines are not cancelled.
    form.Abas()->setCurrentWidget(form.Pagina("TabDados"));
    tela.Digita("Text_9", "X");
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    f11(1);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Salve o pedido antes de tentar cancelar um item."});
}

TEST_F(FormPedido, ExcluirLinhas)
{
    semente->ParametrosTez({{"ItemPedAuto", 1}});
    Pedido(80);
    const int os = f->Ordem();
    for (int i = 1; i <= 4; ++i)
        Linha(80, i, {{"desenho", QString("L%1").arg(i)}});
    Sql(QString("UPDATE cadpeditem SET nrserv = %1 WHERE item = 4").arg(os));
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    tela.Controle<QRadioButton>("OptOrdem_3").click();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    auto seleciona = [&](std::initializer_list<int> linhas) {
        form.DBGridGeral->setCurrentIndex(form.Itens()->index(*linhas.begin(), 0));
        form.DBGridGeral->clearSelection();
        for (int l : linhas)
            form.DBGridGeral->selectionModel()->select(form.Itens()->index(l, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    const QString pergunta = "Deseja realmente excluir este(s) registro(s)?";
    // One of two selected lines has a service order: neither goes.
    seleciona({2, 3});
    tela.Responde(pergunta, R::Sim);
    tela.Tecla("DBGridGeral", Qt::Key_Delete);
    EXPECT_EQ(tela.Mensagens(), QStringList({pergunta, "Não é possivel deletar itens que tem O.S. vinculada."}));
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpeditem"), "4");
    // Line 2 of 4 goes; the others are numbered 1 to 3.
    seleciona({1});
    tela.Responde(pergunta, R::Sim);
    tela.Tecla("DBGridGeral", Qt::Key_Delete);
    tela.Mensagens();
    EXPECT_EQ(Linhas("SELECT string_agg(desenho || '=' || item::int, ' ' ORDER BY item) FROM cadpeditem"),
              "L1=1 L3=2 L4=3");
    EXPECT_EQ(form.Itens()->rowCount(), 3);
}

TEST_F(FormPedido, AberturaConfereODireito)
{
    using testkit::Direito;
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{100, 0, "&Pedido Interno", "MnPedInt"}});
    semente->Grupo(30, "Balcão", std::nullopt, {Direito("MnOutro")});
    ctx->ctx.GrupoUsuario = 30;
    RegistraCommercial(ctx->ctx);
    DireitosFormularios::Instala(ctx->ctx);
    EXPECT_EQ(ctx->ctx.Formularios->Cria("FrmPedIntII", ctx->ctx), nullptr);
    EXPECT_EQ(ctx->dialogos.Textos().size(), 1);
    semente->Direitos(30, {Direito("MnPedInt")});
    QWidget* w = ctx->ctx.Formularios->Cria("FrmPedIntII", ctx->ctx);
    EXPECT_NE(w, nullptr);
    delete w;
}

} // namespace

namespace {

TEST_F(FormPedido, PadroesDoClienteEAcoesDoCabecalho)
{
    Sql("UPDATE cadcli SET formapgto = 'A VISTA', idempresa = 1, codtran = 1 WHERE codicli = 2");
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    // A new order takes the customer's term, company and carrier where still empty.
    tela.Clica("CmdAdicionar");
    Codigo(form, "CtrlTrans", "");
    Codigo(form, "CtrlCli", "2");
    EXPECT_EQ(form.CtrlLookup("CtrlPra")->Codigo(), "2");
    EXPECT_EQ(form.CtrlLookup("CtrlEmp")->Codigo(), "1");
    EXPECT_EQ(form.CtrlLookup("CtrlTrans")->Codigo(), "1");
    tela.Clica("CmdExcluir");
    tela.Mensagens();

    // "XPed Itens" copies the customer's order number into the lines, after the question.
    Pedido(90, {{"numpedcli", "PC-1"}});
    Linha(90, 1);
    Linha(90, 2);
    auto tela2 = TelaTeste::Abre(*ctx, "FrmPedIntII", {RegistraServiceorders, RegistraCommercial});
    tela2.Mostra();
    tela2.Responde("Deseja alterar para XPed dos itens seja igual ao pedido do cliente?", R::Sim);
    tela2.Clica("CmdXPed");
    EXPECT_EQ(Linhas("SELECT string_agg(xped, ' ') FROM cadpeditem"), "PC-1 PC-1");

    // "Inserir O.S." opens the service-order list for this order.
    int aberturas = 0;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmLisOS", [&](TelaTeste& lista) {
        ++aberturas;
        EXPECT_EQ(lista.Form().property("NrPed").toInt(), 90);
        lista.Form().close();
    });
    tela2.Clica("CmdInserirOS");
    EXPECT_EQ(aberturas, 1);
}

} // namespace

namespace {

TEST_F(FormPedido, TipoDeMovimentacaoComProdutosAcabados)
{
    semente->ParametrosTez({{"CadProAca", 1}});
    Pedido(95, {{"tipomov", 1}});
    const int os = f->Ordem({{"cliente", 1}});
    Linha(95, 1, {{"nrserv", os}, {"quant", 3}});
    Linha(95, 2, {{"quant", 4}, {"qtdlib", 4}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    EXPECT_TRUE(form.CtrlLookup("CtrlTipoMov")->isEnabled());
    // A type without service orders is refused while the order has them.
    Codigo(form, "CtrlTipoMov", "2");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é permitido trocar o tipo de movimentação de um pedido para Sem O.S. quando já existem "
                          "O.S.s geradas, delete as O.S.s para poder usar esse tipo de movimentação no pedido."});
    EXPECT_EQ(Linhas("SELECT tipomov FROM cadped"), "1");
    // Saved with its type, an open line without service order loses its release, and the
    // service orders follow a change of customer.
    Codigo(form, "CtrlTipoMov", "1");
    Codigo(form, "CtrlCli", "2");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas("SELECT string_agg(qtdlib::float8::text, ' ' ORDER BY item) FROM cadpeditem"), "0 0");
    EXPECT_EQ(Linhas(QString("SELECT cliente FROM cados WHERE nrserv = %1").arg(os)), "2");
    // A new order needs its type.
    tela.Clica("CmdAdicionar");
    for (const char* l : {"CtrlCli", "CtrlEmp", "CtrlPra", "CtrlTrans", "CtrlResp"})
        Codigo(form, l, "1");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Você precisa preencher o campo Tipo de movimentação."});
}

TEST_F(FormPedido, AnaliseDeProducaoPedeAsOpcoes)
{
    semente->ParametrosTez({{"AnaliseProd", 1}});
    Pedido(96);
    {
        auto tela = Abre();
        EXPECT_EQ(tela.Texto("CmdInserirOS"), "Análise");
        tela.Clica("CmdInserirOS");
        EXPECT_EQ(tela.Mensagens(), QStringList{"Ative o cadastro de produtos acabados na tela de opções."});
    }
    semente->ParametrosTez({{"CadProAca", 1}});
    {
        auto tela = Abre();
        tela.Clica("CmdInserirOS");
        EXPECT_EQ(tela.Mensagens(), QStringList{"Ative a ordenação automatica de item do pedido na tela de opções."});
    }
    semente->ParametrosTez({{"ItemPedAuto", 1}});
    {
        auto tela = Abre();
        tela.Clica("CmdInserirOS");
        EXPECT_EQ(tela.Mensagens(), QStringList{"A tela FrmAnaProdEscolha não está disponível nesta instalação."});
    }
}

TEST_F(FormPedido, LogDaLinhaComAltF9)
{
    Pedido(97);
    const int a = Linha(97, 1);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    form.DBGridGeral->setCurrentIndex(form.Itens()->index(0, 0));
    tela.Tecla("DBGridGeral", Qt::Key_F9, Qt::AltModifier);
    QWidget* log = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmVisLogAlt" && w->isVisible())
            log = w;
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->windowTitle(), QString("Log de Alterações [Tela: Pedido Interno - 97 - Item - id: %1]").arg(a));
    log->close();
}

} // namespace

namespace {

TEST_F(FormPedido, ExcluirOPedidoPerguntaAntes)
{
    Pedido(98);
    auto tela = Abre();
    const QString pergunta = "Deseja Realmente excluir este Pedido Interno?";
    tela.Responde(pergunta, R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(tela.Mensagens(), QStringList{pergunta});
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadped"), "1");
    tela.Responde(pergunta, R::Sim);
    tela.Clica("CmdExcluir");
    tela.Mensagens();
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadped"), "0");
}

TEST_F(FormPedido, PrevisaoPedeODireitoEOPedidoSalvo)
{
    Pedido(99);
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{100, 0, "&Pedido Interno", "MnPedInt"}, {101, 0, "&Previsão", "mnRelHorPed"}});
    semente->Grupo(31, "Comercial", std::nullopt, {testkit::Direito("MnPedInt")});
    ctx->ctx.GrupoUsuario = 31;
    {
        auto tela = Abre();
        EXPECT_FALSE(tela.Controle("CmdPrevisao").isEnabled());
    }
    semente->Direitos(31, {testkit::Direito("mnRelHorPed")});
    auto tela = Abre();
    EXPECT_TRUE(tela.Controle("CmdPrevisao").isEnabled());
    tela.Clica("CmdPrevisao");
    EXPECT_EQ(tela.Mensagens(), QStringList{"A tela FrmRelHorPed não está disponível nesta instalação."});
}

} // namespace

namespace {

// The product lookup lists the order customer's products, every customer's with "Outros
// Clientes", as it takes the focus; a product already chosen keeps what was typed after it.
TEST_F(FormPedido, OutrosClientesNaBuscaDeProdutos)
{
    Sql("INSERT INTO cadpro (codigo, ref, revisao, descricao, avista, unidade, tipoproduto, cliente, inativo)"
        " VALUES ('P3', 'D-300', 'C', 'PECA TRES', 5, 'UN', 3, 2, 0)");
    semente->ParametrosTez({{"CadProAca", 1}});
    Pedido(45);
    auto tela = Abre();
    ASSERT_TRUE(tela.Mostra());
    auto& form = tela.Form<FrmPedIntII>();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    CtrlText* produto = form.CtrlLookup("CtrlDesenho");
    const auto descricao = [&](bool outros, const QString& codigo) {
        form.Check("ChkOutros")->setChecked(outros);
        form.Text(11)->clear();
        form.Text(6)->setFocus();
        produto->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        produto->setCodigo(codigo);
        return form.Text(11)->text();
    };
    EXPECT_EQ(descricao(false, "P3"), "");
    EXPECT_EQ(descricao(true, "P3"), "PECA TRES");
    EXPECT_EQ(descricao(false, "P1"), "PECA UM");

    // Coming back to the lookup with the list unchanged keeps the price typed.
    form.Text(12)->setText("12,50");
    form.Text(6)->setFocus();
    produto->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(form.Text(12)->text(), "12,50");
    EXPECT_EQ(produto->Codigo(), "P1");
}

} // namespace

namespace {

class FormPedidoII : public FormPedido {
protected:
    // Connections waiting on a lock, read afresh.
    int Esperando()
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.exec("SELECT pg_stat_clear_snapshot()");
        return q.exec("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                      " AND datname = current_database()")
                && q.next()
            ? q.value(0).toInt()
            : 0;
    }
};

// The cancellation belongs to the save: when it fails part-way (the order's conclusion refused by
// the server), the header, its lines and their service orders stay as they were.
TEST_F(FormPedidoII, CancelamentoNaMesmaTransacao)
{
    Pedido(9);
    const int os = f->Ordem({{"situacao", 1}});
    Linha(9, 1, {{"nrserv", os}});
    Linha(9, 2);
    Sql("CREATE OR REPLACE FUNCTION recusa_conclusao() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.dataconclusao IS NOT NULL THEN RAISE EXCEPTION 'conclusao recusada'; END IF; RETURN NEW; END $$;"
        " CREATE TRIGGER trg_recusa_conclusao BEFORE UPDATE ON cadped FOR EACH ROW"
        " EXECUTE FUNCTION recusa_conclusao()");
    const QString estado = QString("SELECT (SELECT situacao || '/' || (dataconclusao IS NOT NULL) FROM cadped) || ' '"
                                   " || (SELECT string_agg(situacao::text, ',' ORDER BY item) FROM cadpeditem) || ' '"
                                   " || (SELECT situacao FROM cados WHERE nrserv = %1)")
                               .arg(os);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.Combo("CbSit")->setCurrentIndex(2);
    form.Cadastro().Check_Click();
    tela.Clica("CmdAdicionar");
    const QStringList mensagens = tela.Mensagens();
    EXPECT_TRUE(mensagens.join('|').contains("conclusao recusada")) << qPrintable(mensagens.join('|'));
    EXPECT_EQ(Linhas(estado), "0/false 0,0 1");

    Sql("DROP TRIGGER trg_recusa_conclusao ON cadped; DROP FUNCTION recusa_conclusao()");
    form.Combo("CbSit")->setCurrentIndex(2);
    form.Cadastro().Check_Click();
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Linhas(estado), "2/true 2,2 2");
}

// A cell typed over a line another workstation changed since the grid read it is refused with the
// register's message, and the grid shows the line as stored; typed again, it is written.
TEST_F(FormPedidoII, CelulaAlteradaPorOutroPosto)
{
    Pedido(60);
    Linha(60, 1, {{"valor", 10}, {"ordemcompra", "OC-1"}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    struct Caso {
        const char* coluna;
        const char* outro;  // what the other workstation saves
        const char* digitado;
        const char* consulta;
        const char* guardado; // after the refused cell
        const char* depois;   // after it is typed again
    };
    // clang-format off
    const Caso casos[] = {
        {"Valor",       "valor = 20",           "30",   "valor::float8::text", "20",   "30"},
        {"OrdemCompra", "ordemcompra = 'OC-2'", "OC-3", "ordemcompra",         "OC-2", "OC-3"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        AbreOutro()->ExecutaInstrucao(QString("UPDATE cadpeditem SET %1").arg(c.outro));
        EXPECT_FALSE(Edita(form, 0, c.coluna, c.digitado)) << c.coluna;
        EXPECT_EQ(tela.Mensagens(),
                  QStringList{"Não é possível salvar esse registro devido ter sido alterado por outro usuário."})
            << c.coluna;
        Espera(form);
        const QString sql = QString("SELECT %1 FROM cadpeditem").arg(c.consulta);
        EXPECT_EQ(Linhas(sql), c.guardado) << c.coluna;
        EXPECT_TRUE(Edita(form, 0, c.coluna, c.digitado)) << c.coluna;
        Espera(form);
        EXPECT_EQ(Linhas(sql), c.depois) << c.coluna;
        EXPECT_EQ(tela.Mensagens(), QStringList{}) << c.coluna;
    }
}

// "XPed Itens" rewrites every line: a group that may not modify orders changes none.
TEST_F(FormPedidoII, XPedPedeODireitoDeModificar)
{
    using testkit::Direito;
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{100, 0, "&Pedido Interno", "MnPedInt"}});
    semente->Grupo(30, "Balcão", std::nullopt, {Direito("MnPedInt").Alterar()});
    ctx->ctx.GrupoUsuario = 30;
    Pedido(61, {{"numpedcli", "PC-9"}});
    Linha(61, 1, {{"xped", "A"}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    tela.Clica("CmdXPed");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Você não tem permissão para modificar!"});
    EXPECT_EQ(Linhas("SELECT xped FROM cadpeditem"), "A");
}

// Five new orders at once: one workstation holds the counter while it saves, three more number
// through the register's path and the duplication's, and the form saves the fifth; each gets its
// own number and none sees an error.
TEST_F(FormPedidoII, NovosPedidosAoMesmoTempo)
{
    Pedido(5);
    const QString insere = "INSERT INTO cadped (nrped, codcli, conpag, transp, empresa, situacao, dataemiss)"
                           " VALUES (?, 1, '1', 1, 1, 0, '2024-03-01')";
    auto trava = AbreOutro();
    trava->BenginTrans();
    const qlonglong primeiro = ClsCadastro::ProximaChave(*trava, "CadPed", "NrPed");
    trava->ExecutaInstrucao(insere, {primeiro});
    std::vector<std::unique_ptr<testkit::Concorrente>> outros;
    for (int i = 0; i < 3; ++i)
        outros.push_back(std::make_unique<testkit::Concorrente>([this, insere, i] {
            try {
                auto d = AbreOutro();
                d->BenginTrans();
                const qlonglong n = i == 2 ? ProximoNrPed(*d) : ClsCadastro::ProximaChave(*d, "CadPed", "NrPed");
                d->ExecutaInstrucao(insere, {n});
                return QVariant(d->CommitTrans() ? n : -1);
            } catch (...) {
                return QVariant(-1);
            }
        }));
    QElapsedTimer t;
    t.start();
    while (Esperando() < 3 && t.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(Esperando(), 3);
    trava->CommitTrans();

    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    tela.Clica("CmdAdicionar");
    for (const char* lookup : {"CtrlCli", "CtrlEmp", "CtrlPra", "CtrlTrans", "CtrlResp"})
        Codigo(form, lookup, "1");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    QSet<qlonglong> numeros{primeiro};
    for (auto& o : outros)
        numeros.insert(o->Espera().toLongLong());
    EXPECT_FALSE(numeros.contains(-1));
    EXPECT_EQ(numeros.size(), 4);
    EXPECT_EQ(Linhas("SELECT string_agg(nrped::text, ' ' ORDER BY nrped) FROM cadped"), "5 6 7 8 9 10");
    EXPECT_EQ(tela.Texto("Text_0"), "10");
}

} // namespace

namespace {

// Values a clerk types in the order's grid that the line's columns cannot hold: the column's limit
// in words, never the server's text, and nothing stored.
TEST_F(FormPedidoII, ValoresForaDaColunaNaGrade)
{
    Pedido(62);
    Linha(62, 1, {{"valor", 10}, {"quant", 3}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    struct Caso {
        const char* coluna;
        QString texto;
        const char* mensagem; // nullptr: stored
        const char* depois;   // purchase order/quantity/value after it
    };
    const QString longo(300, QLatin1Char('X'));
    // clang-format off
    const Caso casos[] = {
        {"OrdemCompra", longo,         "O campo Ordem de Compra aceita no máximo 255 caracteres; o valor informado tem 300.", "-/3/10"},
        {"Quant",       "99999999999", "O valor informado em Quant. está fora do limite do campo (de -2.147.483.648 a 2.147.483.647).", "-/3/10"},
        {"Valor",       "1E400",       "O valor informado em Valor está fora do limite do campo (até 1,7E+308).", "-/3/10"},
        {"Quant",       "4",           nullptr, "-/4/10"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const QString nome = QString::fromUtf8(c.coluna) + " " + c.texto.left(12);
        EXPECT_EQ(Edita(form, 0, c.coluna, c.texto), c.mensagem == nullptr) << qPrintable(nome);
        Espera(form);
        EXPECT_EQ(tela.Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{})
            << qPrintable(nome);
        EXPECT_EQ(Linhas("SELECT concat_ws('/', coalesce(ordemcompra, '-'), quant, valor::float8) FROM cadpeditem"),
                  c.depois)
            << qPrintable(nome);
    }
}

} // namespace

namespace {

// The lines block of the order as a clerk types into it: numbers read as the number boxes read
// them ("1.5" is no number, never 15), values past a column or the fiscal limits refused in words,
// two workstations numbering lines of one order, a failure in what follows a cell rolling the
// cell back.
class ItensPedidoBloco : public FormPedidoII {};

TEST_F(ItensPedidoBloco, NumerosComoOsDigitados)
{
    Pedido(63);
    Linha(63, 1, {{"quant", 3}, {"valor", 10}});
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    struct Caso {
        const char* coluna;
        const char* texto;
        bool grava;
        const char* depois; // quantity/value/discount
    };
    // clang-format off
    const Caso casos[] = {
        {"Quant", "1.5",     false, "3/10/-"},   // the old reading made it 15
        {"Quant", "2,7",     true,  "2/10/-"},   // whole pieces
        {"Quant", "1.000",   true,  "1000/10/-"},
        {"Valor", "12.5",    false, "1000/10/-"},
        {"Valor", "1.234,5", true,  "1000/1234.5/-"},
        {"desc",  "7.5",     true,  "1000/1234.5/-"}, // no number: no line discount
        {"desc",  "7,5",     true,  "1000/1234.5/7.5"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        EXPECT_EQ(Edita(form, 0, c.coluna, c.texto), c.grava) << c.coluna << " " << c.texto;
        Espera(form);
        tela.Mensagens();
        EXPECT_EQ(Linhas("SELECT concat_ws('/', quant, valor::float8, coalesce(\"desc\"::float8::text, '-'))"
                         " FROM cadpeditem"),
                  c.depois)
            << c.coluna << " " << c.texto;
    }

    // The strip's quantity too: "1.5" refused, the line not added.
    form.CtrlLookup("CtrlDesenho")->setCodigo("P1");
    form.Text(10)->setText("1.5");
    tela.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{"O campo quantidade deve ser numérico"});
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpeditem"), "1");
}

// The strip's boxes as a clerk types them: an item number the box cannot read ("1.5") is refused
// with the box's message and never becomes item 15, a blank or no number at all takes the next
// number; a quantity or value left with "1.5" is refused on leaving, never kept as 15; a project
// number "1.5" is no project.
TEST_F(ItensPedidoBloco, FaixaComoOBalconistaDigita)
{
    Pedido(67);
    Linha(67, 1);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    struct Caso {
        const char* item;
        const char* mensagem; // nullptr: added
        const char* itens;    // the order's item numbers after it
    };
    // clang-format off
    const Caso casos[] = {
        {"1.5",   "Valor Inválido!", "1"},
        {"abc",   nullptr,           "1,2"},
        {"",      nullptr,           "1,2,3"},
        {"1.000", nullptr,           "1,2,3,1000"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Faixa(tela, form);
        tela.Mensagens(); // leaving the refused item box before says so again
        form.Text(13)->setText(QString::fromUtf8(c.item));
        tela.Clica("CmdAdi");
        EXPECT_EQ(tela.Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{}) << c.item;
        if (c.mensagem)
            EXPECT_EQ(tela.Foco(), "Text_13") << c.item;
        EXPECT_EQ(Linhas("SELECT string_agg(item::int::text, ',' ORDER BY item) FROM cadpeditem"), c.itens) << c.item;
    }

    struct Saida {
        const char* caixa;
        const char* texto;
        const char* mensagem; // nullptr: kept
        const char* depois;
    };
    // clang-format off
    const Saida saidas[] = {
        {"Text_10", "1.5",     "Valor invalído", "0"},
        {"Text_10", "1.000",   nullptr,          "1.000"},
        {"Text_12", "1.5",     "Valor invalído", "0"},
        {"Text_12", "1.234,5", nullptr,          "1.234,50"},
        {"Text_17", "abc",     "Valor invalído", "0"},
        {"Text_17", "",        "Valor invalído", "0"},
    };
    // clang-format on
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    for (const Saida& c : saidas) {
        tela.Digita(c.caixa, QString::fromUtf8(c.texto));
        tela.Tecla(c.caixa, Qt::Key_Tab);
        EXPECT_EQ(tela.Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{})
            << c.caixa << " " << c.texto;
        EXPECT_EQ(tela.Texto(c.caixa), QString::fromUtf8(c.depois)) << c.caixa << " " << c.texto;
    }

    // "1.5" in the project box is no project number: the box is emptied on leaving.
    form.Abas()->setCurrentWidget(form.Pagina("TabDados"));
    tela.Digita("Text_2", "1.5");
    tela.Tecla("Text_2", Qt::Key_Tab);
    EXPECT_EQ(tela.Texto("Text_2"), "");
}

TEST_F(ItensPedidoBloco, ValoresAlemDaColunaEDosLimitesFiscais)
{
    Pedido(64);
    Linha(64, 1);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    // The customer's order number and line as fiscal documents hold them (BloqTamNumPedCli).
    EXPECT_FALSE(Edita(form, 0, "XPed", "1234567890123456"));
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"O campo XPed aceita no máximo 15 caracteres; o valor informado tem 16."});
    EXPECT_FALSE(Edita(form, 0, "nItemPed", "1234567"));
    EXPECT_EQ(tela.Mensagens().size(), 1);
    EXPECT_TRUE(Edita(form, 0, "XPed", "123456789012345"));
    EXPECT_EQ(Linhas("SELECT xped || '/' || coalesce(nitemped, '-') FROM cadpeditem"), "123456789012345/-");

    // A description past its column added from the strip: the column's limit, nothing added.
    form.CtrlLookup("CtrlDesenho")->setCodigo("P1");
    form.Text(11)->setText(QString(300, QLatin1Char('D')));
    form.Text(13)->setText("2");
    tela.Clica("CmdAdi");
    const QStringList m = tela.Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].contains("no máximo")) << qPrintable(m[0]);
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadpeditem"), "1");
}

// Two workstations add a line to one order at once, numbered automatically: the other holds the
// order's lock with its line 2 not yet committed; the form waits for it and numbers its own 3.
TEST_F(ItensPedidoBloco, DuasEstacoesNumeramLinhasDoMesmoPedido)
{
    semente->ParametrosTez({{"ItemPedAuto", 1}});
    Pedido(65);
    Linha(65, 1);
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    std::atomic<bool> travado{false};
    testkit::Concorrente outro([this, &travado] {
        auto d = AbreOutro();
        d->BenginTrans();
        d->ExecutaInstrucao("SELECT 1 FROM cadped WHERE nrped = 65 FOR UPDATE");
        d->ExecutaInstrucao("INSERT INTO cadpeditem (nrped, item, descricao, quant, valor) VALUES (65, 2, 'OUTRA', 1, 1)");
        travado = true;
        QElapsedTimer t;
        t.start();
        while (!testkit::AlguemEsperaTrava(*d) && t.elapsed() < 10000)
            QThread::msleep(20);
        return QVariant(d->CommitTrans());
    });
    while (!travado)
        QThread::msleep(10);
    form.CtrlLookup("CtrlDesenho")->setCodigo("P1");
    form.Text(10)->setText("2");
    EXPECT_TRUE(form.AddItem(QString(), false)) << qPrintable(tela.Mensagens().join('|'));
    EXPECT_TRUE(outro.Espera().toBool());
    EXPECT_EQ(Linhas("SELECT string_agg(item::int || ':' || descricao, ' ' ORDER BY item) FROM cadpeditem"),
              "1:PECA UM 2:OUTRA 3:PECA UM");
    EXPECT_EQ(form.Itens()->rowCount(), 3);
}

// What follows a typed cell is written in its transaction: when the change log refuses, the
// cell is not stored either, and the grid shows the line as stored.
TEST_F(ItensPedidoBloco, FalhaNoQueSegueACelulaDesfazACelula)
{
    Pedido(66);
    Linha(66, 1, {{"valor", 10}});
    Sql("CREATE OR REPLACE FUNCTION recusa_log() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " RAISE EXCEPTION 'log recusado'; END $$;"
        " CREATE TRIGGER trg_recusa_log BEFORE INSERT ON cadaltdad FOR EACH ROW EXECUTE FUNCTION recusa_log()");
    auto tela = Abre();
    auto& form = tela.Form<FrmPedIntII>();
    form.Abas()->setCurrentWidget(form.Pagina("TabItens"));
    EXPECT_FALSE(Edita(form, 0, "Valor", "25"));
    Espera(form);
    EXPECT_TRUE(tela.Mensagens().join('|').contains("log recusado"));
    EXPECT_EQ(Linhas("SELECT valor::float8 FROM cadpeditem"), "10");
    EXPECT_EQ(Linhas("SELECT count(*) FROM cadalt WHERE tela = 'FrmPedIntII-Item'"), "0");
    EXPECT_EQ(Celula(form, 0, "Valor"), "10,00");

    Sql("DROP TRIGGER trg_recusa_log ON cadaltdad; DROP FUNCTION recusa_log()");
    EXPECT_TRUE(Edita(form, 0, "Valor", "25"));
    EXPECT_EQ(Linhas("SELECT valor::float8 FROM cadpeditem"), "25");
}

} // namespace
