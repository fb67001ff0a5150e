// The quote editor's items grid: the checks and recomputation of a typed cell, renumbering and
// deleting lines, one value over many rows (F7), colours and footers, the edit rule, closing while
// a cell is typed into, the add-line dialog and new quote numbers taken at once.
#include "EditorOrcamento.h"

#include "commercial/RegistroCommercial.h"
#include "commercial/orcamentos/FrmCadOrcTezItem.h"
#include "commercial/orcamentos/ModeloItensOrcamento.h"
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/grade/RodapeGrade.h"
#include "testkit/Concorrente.h"
#include "testkit/Sementes.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QBrush>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QThread>

using testkit::TelaTeste;

namespace {

class GradeItens : public EditorOrcamento {
protected:
    // A quote that may be changed, with a salesman and a responsible employee.
    int Quote(const QString& colunas = QString())
    {
        return Orcamento(QStringLiteral("vendedor=1 responsavel=1 ") + colunas);
    }
    static QModelIndex Indice(FrmCadOrcTez& form, int linha, const char* coluna)
    {
        return form.ModeloItens()->index(linha, ModeloItensOrcamento::IndiceColuna(QLatin1String(coluna)));
    }
    // A cell committed as the grid's editor commits it.
    static bool Celula(FrmCadOrcTez& form, int linha, const char* coluna, const QString& texto)
    {
        return form.ModeloItens()->setData(Indice(form, linha, coluna), texto);
    }
    static void SelecionaLinhas(FrmCadOrcTez& form, std::initializer_list<int> linhas, const char* coluna)
    {
        QItemSelectionModel* s = form.GradeItens()->selectionModel();
        s->clearSelection();
        for (int l : linhas)
            s->select(Indice(form, l, coluna), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        s->setCurrentIndex(Indice(form, *linhas.begin(), coluna), QItemSelectionModel::NoUpdate);
    }
    QString Itens()
    {
        return Texto("SELECT string_agg(item || ':' || descricao, ' ' ORDER BY item, auto) FROM cadorctezitem");
    }
};

TEST_F(GradeItens, ChecagensDaCelula)
{
    struct Caso {
        const char* nome;
        const char* linha;
        const char* coluna;
        const char* texto;
        const char* resposta; // the loss reason typed, "X" cancels; nullptr: no box expected
        const char* depois;   // qtd/open/lost/reason/delivery/fiscal class after the edit
    };
    // clang-format off
    const Caso casos[] = {
        {"Qtd abaixo do comprometido", "qtd=10 qtdaprovada=5 qtdperdida=2 qtdemaberto=3", "Qtd", "6", nullptr,
         "10/3/2/<>/<>/<>"},
        {"Qtd aceita",                 "qtd=10 qtdaprovada=5 qtdperdida=2 qtdemaberto=3", "Qtd", "8", nullptr,
         "8/1/2/<>/<>/<>"},
        {"Qtd zero",                   "qtd=10 qtdemaberto=10", "Qtd", "0", nullptr, "10/10/0/<>/<>/<>"},
        {"perda pede o motivo",        "qtd=10 qtdemaberto=10", "QtdPerdida", "3", "2", "10/7/3/2/<>/<>"},
        {"motivo cancelado recusa",    "qtd=10 qtdemaberto=10", "QtdPerdida", "3", "X", "10/10/0/<>/<>/<>"},
        {"motivo fora da lista",       "qtd=10 qtdemaberto=10", "QtdPerdida", "3", "7", "10/7/3/<>/<>/<>"},
        {"perda acima do aberto",      "qtd=10 qtdcancelada=8 qtdemaberto=2", "QtdPerdida", "3", nullptr,
         "10/2/0/<>/<>/<>"},
        {"perda com motivo já dado",   "qtd=10 qtdemaberto=10 idmotivo=1", "QtdPerdida", "4", nullptr,
         "10/6/4/1/<>/<>"},
        {"cancelada",                  "qtd=10 qtdperdida=4 qtdemaberto=6", "QtdCancelada", "6", nullptr,
         "10/0/4/<>/<>/<>"},
        {"cancelada demais",           "qtd=10 qtdperdida=4 qtdemaberto=6", "QtdCancelada", "7", nullptr,
         "10/6/4/<>/<>/<>"},
        {"motivo 4 recusado",          "qtd=10 qtdemaberto=10 idmotivo=1", "IdMotivo", "4", nullptr,
         "10/10/0/1/<>/<>"},
        {"motivo 0 limpa",             "qtd=10 qtdemaberto=10 idmotivo=1", "IdMotivo", "0", nullptr,
         "10/10/0/<>/<>/<>"},
        {"prazo negativo",             "qtd=1 qtdemaberto=1 prazoentrega=5", "PrazoEntrega", "-1", nullptr,
         "1/1/0/<>/5/<>"},
        {"prazo vazio",                "qtd=1 qtdemaberto=1 prazoentrega=5", "PrazoEntrega", "", nullptr,
         "1/1/0/<>/<>/<>"},
        {"classe inexistente",         "qtd=1 qtdemaberto=1", "CodClaFis", "9999.99", nullptr, "1/1/0/<>/<>/<>"},
        {"classe cadastrada",          "qtd=1 qtdemaberto=1", "CodClaFis", "8481.80", nullptr,
         "1/1/0/<>/<>/8481.80"},
    };
    // clang-format on
    Sql("DELETE FROM cadclafis WHERE codigo = '8481.80'");
    Sql("INSERT INTO cadclafis (codigo, descricao) VALUES ('8481.80', 'VALVULAS')");
    for (const Caso& c : casos) {
        Esvazia("cadorctezitem, cadorctez", true);
        Linha(Quote(), QString::fromUtf8(c.linha));
        auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
        auto& form = tela.Form<FrmCadOrcTez>();
        Aba(form, "TabProdutos");
        if (c.resposta)
            tela.Informa("Informe o motivo da quantidade perdida\n1 - Perdido por preço\n2 - Perdido prazo de "
                         "entrega\n3 - Perdido prazo da proposta\n",
                         QString::fromUtf8(c.resposta) == "X" ? testkit::DialogosFake::Cancelar()
                                                              : QString::fromUtf8(c.resposta));
        Celula(form, 0, c.coluna, QString::fromUtf8(c.texto));
        EXPECT_EQ(
            Texto("SELECT concat_ws('/', qtd, qtdemaberto, coalesce(qtdperdida, 0), coalesce(idmotivo::text, '<>'),"
                  " coalesce(prazoentrega::text, '<>'), coalesce(codclafis, '<>')) FROM cadorctezitem"),
            c.depois)
            << c.nome;
        EXPECT_EQ(tela.Mensagens().size(), c.resposta ? 1 : 0) << c.nome;
        // The grid shows what was stored.
        EXPECT_EQ(form.ModeloItens()->data(Indice(form, 0, "Qtd")).toString(), Texto("SELECT qtd FROM cadorctezitem"))
            << c.nome;
    }
}

TEST_F(GradeItens, RenumeraEExclui)
{
    struct Caso {
        int antigo, novo;
        const char* itens;
    };
    // clang-format off
    const Caso casos[] = {
        {2, 5, "1:L1 2:L3 3:L4 4:L5 5:L2 6:L6"},
        {5, 2, "1:L1 2:L5 3:L2 4:L3 5:L4 6:L6"},
        {3, 3, "1:L1 2:L2 3:L3 4:L4 5:L5 6:L6"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Esvazia("cadorctezitem, cadorctez", true);
        const int orc = Quote();
        for (int i = 1; i <= 6; ++i)
            Linha(orc, QStringLiteral("descricao='L%1' qtd=1 qtdemaberto=1").arg(i));
        auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
        auto& form = tela.Form<FrmCadOrcTez>();
        Aba(form, "TabProdutos");
        Celula(form, c.antigo - 1, "Item", QString::number(c.novo));
        EXPECT_EQ(Itens(), c.itens) << c.antigo << " -> " << c.novo;
        EXPECT_EQ(form.ModeloItens()->Valor(c.novo - 1, "Descricao").toString(),
                  QString::fromUtf8(c.itens).split(' ')[c.novo - 1].section(':', 1));
    }

    // Deleting lines 2 and 4 of five numbers the rest 1..3.
    Esvazia("cadorctezitem, cadorctez", true);
    const int orc = Quote();
    for (int i = 1; i <= 5; ++i)
        Linha(orc, QStringLiteral("descricao='L%1' qtd=1 qtdemaberto=1").arg(i));
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    form.GradeItens()->selectionModel()->clearSelection();
    tela.Tecla("DBGridItens", Qt::Key_Delete);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Selecione os itens que deseja excluir."});
    SelecionaLinhas(form, {1, 3}, "Descricao");
    tela.Responde("Deseja realmente excluir este(s) produto(s)?", Dialogos::Resposta::Nao);
    tela.Tecla("DBGridItens", Qt::Key_Delete);
    EXPECT_EQ(Itens(), "1:L1 2:L2 3:L3 4:L4 5:L5");
    SelecionaLinhas(form, {1, 3}, "Descricao");
    tela.Responde("Deseja realmente excluir este(s) produto(s)?", Dialogos::Resposta::Sim);
    tela.Tecla("DBGridItens", Qt::Key_Delete);
    EXPECT_EQ(Itens(), "1:L1 2:L3 3:L5");
    EXPECT_EQ(form.ModeloItens()->rowCount(), 3);
    EXPECT_EQ(tela.Texto("LblGridItens"), "Itens do orçamento - Registros: 3");
}

TEST_F(GradeItens, F7AplicaUmValor)
{
    const int orc = Quote();
    for (int i = 1; i <= 4; ++i)
        Linha(orc, QStringLiteral("descricao='L%1' qtd=2 qtdemaberto=2 custo=50 vlrvenda=60").arg(i));
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");

    // Three rows chosen: their price and margin change, the fourth keeps both.
    SelecionaLinhas(form, {0, 1, 3}, "VlrVenda");
    tela.Informa("Informe o valor que deseja aplicar no campo Vlr. Venda", "100");
    tela.Tecla("DBGridItens", Qt::Key_F7);
    EXPECT_EQ(
        Texto(
            "SELECT string_agg(vlrvenda::float8 || '/' || coalesce(margem, 0), ' ' ORDER BY item) FROM cadorctezitem"),
        "100/50 100/50 60/0 100/50");

    // Without a row chosen every row takes the value; a quantity of 0 fails each row's check.
    form.GradeItens()->selectionModel()->clearSelection();
    form.GradeItens()->setCurrentIndex(Indice(form, 0, "Qtd"));
    tela.Informa("Informe o valor que deseja aplicar no campo Qtd", "0");
    tela.Tecla("DBGridItens", Qt::Key_F7);
    EXPECT_EQ(Texto("SELECT string_agg(qtd::text, ' ' ORDER BY item) FROM cadorctezitem"), "2 2 2 2");
    tela.Informa("Informe o valor que deseja aplicar no campo Qtd", "3");
    tela.Tecla("DBGridItens", Qt::Key_F7);
    EXPECT_EQ(Texto("SELECT string_agg(qtd || '/' || qtdemaberto, ' ' ORDER BY item) FROM cadorctezitem"),
              "3/3 3/3 3/3 3/3");

    tela.Mensagens();
    // Lost quantity over all rows: the reason is asked once; 0 stops everything.
    form.GradeItens()->setCurrentIndex(Indice(form, 0, "QtdPerdida"));
    tela.Informa("Informe o motivo da quantidade perdida\n1 - Perdido por preço\n2 - Perdido prazo de "
                 "entrega\n3 - Perdido prazo da proposta\n",
                 "0");
    tela.Tecla("DBGridItens", Qt::Key_F7);
    EXPECT_EQ(tela.Mensagens().size(), 1);
    tela.Informa("Informe o motivo da quantidade perdida\n1 - Perdido por preço\n2 - Perdido prazo de "
                 "entrega\n3 - Perdido prazo da proposta\n",
                 "3");
    tela.Informa("Informe o valor que deseja aplicar no campo Qtd. Perdida", "1");
    tela.Tecla("DBGridItens", Qt::Key_F7);
    EXPECT_EQ(Texto("SELECT string_agg(qtdperdida || '/' || idmotivo || '/' || qtdemaberto, ' ' ORDER BY item)"
                    " FROM cadorctezitem"),
              "1/3/2 1/3/2 1/3/2 1/3/2");
    EXPECT_EQ(tela.Mensagens().size(), 2);

    // A locked column and Item are left alone.
    form.GradeItens()->setCurrentIndex(Indice(form, 0, "Margem"));
    tela.Tecla("DBGridItens", Qt::Key_F7);
    form.GradeItens()->setCurrentIndex(Indice(form, 0, "Item"));
    tela.Tecla("DBGridItens", Qt::Key_F7);
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

TEST_F(GradeItens, CustoDeLinhaManualEProjeto)
{
    const int orc = Quote("valorfrete=100");
    Linha(orc, "descricao='MANUAL' manual=1 custo=10 qtd=1 qtdemaberto=1 vlrvenda=50");
    Linha(orc, "descricao='OUTRA' manual=1 custo=30 qtd=1 qtdemaberto=1 vlrvenda=50");
    Linha(orc, "descricao='PROJETO' manual=0 custo=40 qtd=1 qtdemaberto=0 qtdaprovada=1 id_projeto=7 id_proorc=70");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    ModeloBlocoLinhas* m = form.ModeloItens();
    for (const char* coluna : {"Custo", "Desenho", "Descricao"}) {
        EXPECT_TRUE(m->flags(Indice(form, 0, coluna)) & Qt::ItemIsEditable) << coluna;
        EXPECT_FALSE(m->flags(Indice(form, 2, coluna)) & Qt::ItemIsEditable) << coluna;
    }
    EXPECT_FALSE(Celula(form, 2, "Custo", "1"));
    EXPECT_TRUE(Celula(form, 0, "Custo", "30"));
    // The freight follows the new costs: half each of the two open lines.
    EXPECT_EQ(Texto("SELECT string_agg(custo::float8 || '/' || coalesce(vlrfrete, 0)::float8, ' ' ORDER BY item) FROM "
                    "cadorctezitem"),
              "30/50 30/50 40/0");
    // The project item is gone: its line's project cell is white on red.
    EXPECT_EQ(m->data(Indice(form, 2, "Projeto"), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
}

TEST_F(GradeItens, CoresERodape)
{
    const int orc = Quote();
    // clang-format off
    Linha(orc, "manual=1 permargemprog=20 pernegociacao=5 margem=24.999 qtd=2 qtdemaberto=2 vlrvenda=10 custo=6 lucro=2.5");
    Linha(orc, "permargemprog=20 pernegociacao=5 margem=25.001 qtd=1 qtdemaberto=1 vlrvenda=5 custo=3 lucro=-1");
    Linha(orc, "permargemprog=20 pernegociacao=5 margem=25 qtd=1 qtdaprovada=1 qtdemaberto=0 vlrvenda=7 custo=4");
    Linha(orc, "permargemprog=20 pernegociacao=5 margem=1 qtd=3 qtdperdida=3 qtdemaberto=0 vlrvenda=2 custo=1");
    // clang-format on
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    ModeloBlocoLinhas* m = form.ModeloItens();
    auto fundo = [&](int linha, const char* coluna) {
        return m->data(Indice(form, linha, coluna), Qt::BackgroundRole).value<QBrush>().color();
    };
    auto letra = [&](int linha, const char* coluna) {
        return m->data(Indice(form, linha, coluna), Qt::ForegroundRole).value<QBrush>().color();
    };
    const QColor janela = form.palette().color(QPalette::Window);
    EXPECT_EQ(fundo(0, "Margem"), QColor(Qt::red));
    EXPECT_EQ(letra(0, "Margem"), QColor(Qt::white));
    EXPECT_EQ(fundo(1, "Margem"), QColor(0, 255, 0));
    EXPECT_EQ(fundo(2, "Margem"), janela);
    EXPECT_EQ(fundo(1, "Lucro"), QColor(Qt::red));
    EXPECT_EQ(fundo(0, "Lucro"), janela);
    // A line all lost reads in red, its margin left uncoloured.
    EXPECT_EQ(letra(3, "Descricao"), QColor(Qt::red));
    EXPECT_EQ(fundo(3, "Margem"), janela);
    EXPECT_FALSE(m->data(Indice(form, 0, "Descricao"), Qt::BackgroundRole).isValid());
    EXPECT_EQ(m->data(Indice(form, 0, "TotalEmAberto")).toString(), "20,00");

    RodapeGrade* r = form.Rodape();
    auto rodape = [&](const char* coluna) { return r->Texto(ModeloItensOrcamento::IndiceColuna(coluna)); };
    EXPECT_EQ(rodape("ValorTotal"), "Total\nR$ 38,00");
    EXPECT_EQ(rodape("TotalEmAberto"), "Total Aberto\nR$ 25,00");
    EXPECT_EQ(rodape("TotalAprovado"), "Total Aprovado\nR$ 7,00");
    EXPECT_EQ(rodape("TotalPerdido"), "Total Perdido\nR$ 6,00");
    // Cost and profit over open and approved quantities: 12 + 3 + 4 = 19 and 5 - 1 + 0 = 4.
    EXPECT_EQ(rodape("Custo"), "Total Custo\nR$ 19,00");
    EXPECT_EQ(rodape("Lucro"), "Total Lucro\nR$ 4,00");
    EXPECT_EQ(rodape("Margem"), "Margem %\n17,391");
    EXPECT_EQ(r->item(0, ModeloItensOrcamento::IndiceColuna("ValorTotal"))->foreground().color(), QColor(Qt::blue));
    // As it opens in the main window at its first size.
    form.resize(1000, 620);
    tela.Captura("FrmCadOrcTez-Produtos", TelaTeste::Tamanho::Atual);
}

TEST_F(GradeItens, RegraDeAlteracaoEFechamento)
{
    const int enviado = Quote("situacao=6");
    Linha(enviado, "qtd=1 qtdemaberto=1 vlrvenda=10");
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
        auto& form = tela.Form<FrmCadOrcTez>();
        Aba(form, "TabProdutos");
        EXPECT_FALSE(Celula(form, 0, "VlrVenda", "20"));
        EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel alterar um orçamento enviado, gere uma revisão."});
        EXPECT_EQ(Texto("SELECT vlrvenda::float8 FROM cadorctezitem"), "10");
    }
    Sql("UPDATE cadorctez SET situacao = 1");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    Aba(form, "TabProdutos");
    ASSERT_TRUE(tela.Mostra());
    form.GradeItens()->setCurrentIndex(Indice(form, 0, "VlrVenda"));
    form.GradeItens()->edit(Indice(form, 0, "VlrVenda"));
    form.close();
    EXPECT_EQ(tela.Mensagens(), QStringList{"Finalize a edição do item."});
    EXPECT_TRUE(tela.Aberta());
    // Enter commits the cell: the price is written and the margin follows it.
    auto* caixa = form.GradeItens()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(caixa, nullptr);
    QWidget* editor = caixa;
    caixa->setText("12,5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid commits the cell on its next turn
    EXPECT_EQ(Texto("SELECT vlrvenda::float8 || '/' || margem FROM cadorctezitem"), "12.5/100");
    EXPECT_TRUE(form.close());
}

TEST_F(GradeItens, DialogoDeItemManual)
{
    semente->ParametrosTez({{"ClaFis", "8481.80"}});
    Sql("DELETE FROM cadclafis WHERE codigo = '8481.80'");
    Sql("INSERT INTO cadclafis (codigo, descricao) VALUES ('8481.80', 'VALVULAS')");
    const int orc = Quote("valorfrete=12");
    Linha(orc, "descricao='JA' manual=1 custo=10 qtd=1 qtdemaberto=1");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    tela.Clica("BtnNovo");
    ASSERT_NE(form.DialogoItem(), nullptr);
    TelaTeste item(*form.DialogoItem(), *ctx);
    EXPECT_EQ(form.DialogoItem()->windowTitle(), "Adicionar Item no Orçamento: 1 - Rev: 0");
    item.Captura("FrmCadOrcTezItem");

    tela.Mensagens();
    item.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{"O campo desenho é obrigatório."});
    item.Controle<CtrlText>("CtrlDesenho").setDescricao("D-77");
    item.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{"O campo descrição é obrigatório."});
    item.Digita("Text_2", "TAMPA");
    item.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{"O campo Quantidade é obrigatório."});
    item.Digita("Text_3", "2");
    item.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{"O campo custo é obrigatório."});
    item.Digita("Text_4", "10");
    item.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // A drawing without a product: no product code, the default fiscal class; the freight is
    // spread over both lines and the grid shows the new one.
    EXPECT_EQ(Texto("SELECT concat_ws('/', item, coalesce(codpro, '<>'), desenho, descricao, qtd, qtdemaberto, manual,"
                    " codclafis, vlrfrete::float8) FROM cadorctezitem WHERE descricao = 'TAMPA'"),
              "2/<>/D-77/TAMPA/2/2/1/8481.80/4");
    EXPECT_EQ(form.ModeloItens()->rowCount(), 2);
    EXPECT_EQ(item.Texto("Text_2"), "");
}

// The item dialog reads its numbers as the number boxes do and holds each value to its column:
// "1.5" pieces is no quantity (never 15), a cost past the column's digits is refused in words,
// nothing added either time.
TEST_F(GradeItens, DialogoDeItemComoOBalconistaDigita)
{
    const int orc = Quote();
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    tela.Clica("BtnNovo");
    ASSERT_NE(form.DialogoItem(), nullptr);
    TelaTeste item(*form.DialogoItem(), *ctx);
    item.Controle<CtrlText>("CtrlDesenho").setDescricao("D-78");
    item.Controle<QLineEdit>("Text_2").setText("TAMPA");
    struct Caso {
        const char* qtd;
        const char* custo;
        const char* mensagem; // nullptr: added
    };
    // clang-format off
    const Caso casos[] = {
        {"1.5", "10",                   "O campo Quantidade é obrigatório."},
        {"2",   "9999999999999",        "O valor informado em Custo está fora do limite do campo (até 12 dígitos antes da vírgula e 6 depois)."},
        {"1.500", "10,5",               nullptr},
    };
    // clang-format on
    tela.Mensagens();
    for (const Caso& c : casos) {
        item.Controle<QLineEdit>("Text_3").setText(QString::fromUtf8(c.qtd));
        item.Controle<QLineEdit>("Text_4").setText(QString::fromUtf8(c.custo));
        item.Clica("CmdAdi");
        EXPECT_EQ(tela.Mensagens(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{}) << c.qtd;
        if (c.mensagem)
            EXPECT_EQ(Texto(QString("SELECT count(*) FROM cadorctezitem WHERE autoorctez = %1").arg(orc)), "0");
    }
    EXPECT_EQ(Texto("SELECT qtd::float8 || '/' || custo::float8 FROM cadorctezitem"), "1500/10.5");
}

// Two workstations saving new quotes at once: the second waits for the first's number.
TEST_F(GradeItens, DoisNovosOrcamentosAoMesmoTempo)
{
    Quote();
    db->BenginTrans();
    const qint32 primeiro = ModuloOrcamento::ProximoNumeroOrcamento(*db);
    Sql(QStringLiteral("INSERT INTO cadorctez (orcamento, criadopor, situacao, cliente, empresa, codpra)"
                       " VALUES (%1, 'A', 1, 1, 1, 1)")
            .arg(primeiro));
    testkit::Concorrente outro([this] {
        auto d = AbreOutro();
        d->BenginTrans();
        const qint32 n = ModuloOrcamento::ProximoNumeroOrcamento(*d);
        d->ExecutaInstrucao(QStringLiteral("INSERT INTO cadorctez (orcamento, criadopor, situacao, cliente, empresa,"
                                           " codpra) VALUES (?, 'B', 1, 1, 1, 1)"),
                            {n});
        d->CommitTrans();
        return QVariant(n);
    });
    testkit::EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    db->CommitTrans();
    EXPECT_EQ(primeiro, 2);
    EXPECT_EQ(outro.Espera().toInt(), 3);
    EXPECT_EQ(Texto("SELECT string_agg(orcamento::text, ' ' ORDER BY orcamento) FROM cadorctez"), "1 2 3");
}

} // namespace

namespace {

class GradeItensII : public GradeItens {
protected:
    // Cells chosen one by one down a column, no whole row.
    static void SelecionaCelulas(FrmCadOrcTez& form, std::initializer_list<int> linhas, const char* coluna)
    {
        QItemSelectionModel* s = form.GradeItens()->selectionModel();
        s->clearSelection();
        s->setCurrentIndex(Indice(form, *linhas.begin(), coluna), QItemSelectionModel::NoUpdate);
        for (int l : linhas)
            s->select(Indice(form, l, coluna), QItemSelectionModel::Select);
    }
};

// F7 over cells chosen in one column works on their rows only; the columns open on hand-typed
// lines take the value there and leave a project's line alone.
TEST_F(GradeItensII, F7SobreCelulasEColunasDeLinhaManual)
{
    const int orc = Quote();
    for (int i = 1; i <= 4; ++i)
        Linha(orc, QStringLiteral("descricao='L%1' manual=%2 qtd=2 qtdemaberto=2 custo=50 vlrvenda=60")
                       .arg(i)
                       .arg(i == 3 ? 0 : 1));
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");

    SelecionaCelulas(form, {1, 3}, "VlrVenda");
    tela.Informa("Informe o valor que deseja aplicar no campo Vlr. Venda", "100");
    tela.Tecla("DBGridItens", Qt::Key_F7);
    EXPECT_EQ(Texto("SELECT string_agg(vlrvenda::float8::text, ' ' ORDER BY item) FROM cadorctezitem"),
              "60 100 60 100");
    tela.Mensagens();

    struct Caso {
        const char* coluna;
        const char* legenda; // the column's heading, which the question names
        std::initializer_list<int> celulas; // empty: no cell chosen, every row
        const char* valor;
        const char* consulta;
        const char* depois;
    };
    // clang-format off
    const Caso casos[] = {
        {"Custo",     "Custo",     {0, 2}, "30",    "custo::float8::text", "30 50 50 50"},
        {"Desenho",   "Desenho",   {},     "D-9",   "desenho",        "D-9 D-9 D-1 D-9"},
        {"Revisao",   "Revisão",   {1, 2}, "B",     "coalesce(revisao, '-')", "- B - -"},
        {"Descricao", "Descrição", {2, 3}, "TAMPA", "descricao",      "L1 L2 L3 TAMPA"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        if (c.celulas.size() == 0) {
            form.GradeItens()->selectionModel()->clearSelection();
            form.GradeItens()->setCurrentIndex(Indice(form, 0, c.coluna));
        } else
            SelecionaCelulas(form, c.celulas, c.coluna);
        const QString pergunta = QStringLiteral("Informe o valor que deseja aplicar no campo ") + QString::fromUtf8(c.legenda);
        tela.Informa(pergunta, c.valor);
        tela.Tecla("DBGridItens", Qt::Key_F7);
        EXPECT_EQ(tela.Mensagens(), QStringList{pergunta})
            << c.coluna;
        EXPECT_EQ(Texto(QStringLiteral("SELECT string_agg(%1, ' ' ORDER BY item) FROM cadorctezitem").arg(c.consulta)),
                  c.depois)
            << c.coluna;
    }
}

// Sent and approved quotes take no new line, from the toolbar or from a dialog already open.
TEST_F(GradeItensII, LinhaNovaSoEmOrcamentoAlteravel)
{
    const int orc = Quote("situacao=6");
    Linha(orc, "qtd=1 qtdemaberto=1");
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
        auto& form = tela.Form<FrmCadOrcTez>();
        Aba(form, "TabProdutos");
        tela.Clica("BtnNovo");
        EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel alterar um orçamento enviado, gere uma revisão."});
        EXPECT_EQ(form.DialogoItem(), nullptr);
    }
    Sql("UPDATE cadorctez SET situacao = 1");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    tela.Clica("BtnNovo");
    ASSERT_NE(form.DialogoItem(), nullptr);
    TelaTeste item(*form.DialogoItem(), *ctx);
    // Another workstation approves the quote while the dialog is open.
    AbreOutro()->ExecutaInstrucao("UPDATE cadorctez SET situacao = 4");
    item.Controle<CtrlText>("CtrlDesenho").setDescricao("D-77");
    item.Digita("Text_2", "TAMPA");
    item.Digita("Text_3", "2");
    item.Digita("Text_4", "10");
    item.Clica("CmdAdi");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Não é possivel alterar um orçamento Aprovado, só é possivel duplicar, ou "
                                            "gerar pedido."});
    EXPECT_EQ(Texto("SELECT count(*) FROM cadorctezitem"), "1");
}

// Another workstation approved part of the line after the grid read it: a quantity typed, or one
// value over the rows, is checked against the stored line, never the grid's copy, so no open
// quantity goes negative.
TEST_F(GradeItensII, QuantidadesContraALinhaGravada)
{
    struct Caso {
        const char* nome;
        bool f7;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"célula", false, "Não é possível salvar esse registro devido ter sido alterado por outro usuário."},
        {"F7", true, nullptr},
    };
    for (const Caso& c : casos) {
        Esvazia("cadorctezitem, cadorctez", true);
        Linha(Quote(), "qtd=10 qtdemaberto=10");
        auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
        auto& form = tela.Form<FrmCadOrcTez>();
        Aba(form, "TabProdutos");
        AbreOutro()->ExecutaInstrucao("UPDATE cadorctezitem SET qtdaprovada = 8, qtdemaberto = 2");
        if (c.f7) {
            form.GradeItens()->selectionModel()->clearSelection();
            form.GradeItens()->setCurrentIndex(Indice(form, 0, "QtdCancelada"));
            tela.Informa("Informe o valor que deseja aplicar no campo Qtd. Cancelada", "5");
            tela.Tecla("DBGridItens", Qt::Key_F7);
            tela.Mensagens();
        } else {
            EXPECT_FALSE(Celula(form, 0, "QtdCancelada", "5")) << c.nome;
            EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c.mensagem)}) << c.nome;
        }
        EXPECT_EQ(Texto("SELECT qtdaprovada || '/' || coalesce(qtdcancelada, 0) || '/' || qtdemaberto"
                        " FROM cadorctezitem"),
                  "8/0/2")
            << c.nome;
        // The grid shows the line as stored now.
        EXPECT_EQ(form.ModeloItens()->Valor(0, "QtdAprovada").toDouble(), 8) << c.nome;
    }
}

// A group that may not modify quotes changes no line from the grid, its keys or its toolbar.
TEST_F(GradeItensII, SemDireitoDeModificar)
{
    using testkit::Direito;
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{100, 0, "&Orçamentos", "mnuOrcTez"}});
    semente->Grupo(30, "Balcão", std::nullopt, {Direito("mnuOrcTez").Alterar()});
    ctx->ctx.GrupoUsuario = 30;
    const int orc = Quote();
    Linha(orc, "descricao='L1' manual=1 qtd=2 qtdemaberto=2 custo=50 vlrvenda=60");
    Linha(orc, "descricao='L2' manual=1 qtd=2 qtdemaberto=2 custo=50 vlrvenda=60");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    const QString antes =
        Texto("SELECT string_agg(concat_ws('/', item, descricao, vlrvenda::float8, qtd), ' ' ORDER BY item)"
              " FROM cadorctezitem");
    const std::function<void()> acoes[] = {
        [&] { Celula(form, 0, "VlrVenda", "99"); },
        [&] {
            SelecionaLinhas(form, {0}, "Descricao");
            tela.Tecla("DBGridItens", Qt::Key_Delete);
        },
        [&] {
            SelecionaLinhas(form, {0, 1}, "VlrVenda");
            tela.Tecla("DBGridItens", Qt::Key_F7);
        },
        [&] { tela.Clica("BtnNovo"); },
        [&] { tela.Clica("BtnCalc"); },
    };
    int n = 0;
    for (const auto& acao : acoes) {
        acao();
        EXPECT_EQ(tela.Mensagens(), QStringList{"Você não tem permissão para modificar!"}) << "ação " << n;
        EXPECT_EQ(Texto("SELECT string_agg(concat_ws('/', item, descricao, vlrvenda::float8, qtd), ' ' ORDER BY item)"
                        " FROM cadorctezitem"),
                  antes)
            << "ação " << n;
        ++n;
    }
    EXPECT_EQ(form.DialogoItem(), nullptr);
}

} // namespace

namespace {

// Values a clerk types that the line's columns cannot hold: the column's limit in words, nothing
// stored, the grid's edit keeps going; a value that fits is stored.
TEST_F(GradeItensII, ValoresForaDaColuna)
{
    struct Caso {
        const char* coluna;
        const char* legenda; // the column's heading: the question and the messages name it
        QString texto;
        bool f7;
        const char* mensagem; // nullptr: stored
        const char* depois;   // ordem de compra/prazo/preço/qtd after it
    };
    const QString longo(300, QLatin1Char('X'));
    // clang-format off
    const Caso casos[] = {
        {"OrdemCompra",  "Ordem de Compra", longo,         false, "O campo Ordem de Compra aceita no máximo 255 caracteres; o valor informado tem 300.", "-/5/60/2"},
        {"PrazoEntrega", "Prazo Entrega",   "99999999999", false, "O valor informado em Prazo Entrega está fora do limite do campo (de -2.147.483.648 a 2.147.483.647).", "-/5/60/2"},
        {"PrazoEntrega", "Prazo Entrega",   "99999999999", true,  "O valor informado em Prazo Entrega está fora do limite do campo (de -2.147.483.648 a 2.147.483.647).", "-/5/60/2"},
        {"VlrVenda",     "Vlr. Venda",      "1E400",       false, "O valor informado em Vlr. Venda está fora do limite do campo (até 12 dígitos antes da vírgula e 6 depois).", "-/5/60/2"},
        {"Qtd",          "Qtd",             "1E400",       true,  "O valor informado em Qtd está fora do limite do campo (até 1,7E+308).", "-/5/60/2"},
        {"PrazoEntrega", "Prazo Entrega",   "12",          false, nullptr, "-/12/60/2"},
        {"OrdemCompra",  "Ordem de Compra", "OC-77",       true,  nullptr, "OC-77/12/60/2"},
    };
    // clang-format on
    Linha(Quote(), "manual=1 qtd=2 qtdemaberto=2 custo=50 vlrvenda=60 prazoentrega=5");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
    auto& form = tela.Form<FrmCadOrcTez>();
    Aba(form, "TabProdutos");
    for (const Caso& c : casos) {
        const QString nome = QString::fromUtf8(c.coluna) + (c.f7 ? " F7" : "") + " " + c.texto.left(12);
        if (c.f7) {
            form.GradeItens()->selectionModel()->clearSelection();
            form.GradeItens()->setCurrentIndex(Indice(form, 0, c.coluna));
            tela.Informa(QStringLiteral("Informe o valor que deseja aplicar no campo %1").arg(QString::fromUtf8(c.legenda)), c.texto);
            tela.Tecla("DBGridItens", Qt::Key_F7);
        } else
            EXPECT_EQ(Celula(form, 0, c.coluna, c.texto), c.mensagem == nullptr) << qPrintable(nome);
        QStringList esperadas;
        if (c.f7)
            esperadas << QStringLiteral("Informe o valor que deseja aplicar no campo %1").arg(QString::fromUtf8(c.legenda));
        if (c.mensagem)
            esperadas << QString::fromUtf8(c.mensagem);
        EXPECT_EQ(tela.Mensagens(), esperadas) << qPrintable(nome);
        EXPECT_EQ(Texto("SELECT concat_ws('/', coalesce(ordemcompra, '-'), coalesce(prazoentrega::text, '-'),"
                        " vlrvenda::float8, qtd) FROM cadorctezitem"),
                  c.depois)
            << qPrintable(nome);
    }
    // "1.5" is no number as the number boxes read one: refused as the grid's checks refuse a
    // number they cannot take (silently), in the cell and by F7, never a price or a quantity of 15.
    EXPECT_FALSE(Celula(form, 0, "VlrVenda", "1.5"));
    form.GradeItens()->selectionModel()->clearSelection();
    form.GradeItens()->setCurrentIndex(Indice(form, 0, "Qtd"));
    tela.Informa("Informe o valor que deseja aplicar no campo Qtd", "1.5");
    tela.Tecla("DBGridItens", Qt::Key_F7);
    EXPECT_EQ(tela.Mensagens(), QStringList{"Informe o valor que deseja aplicar no campo Qtd"});
    EXPECT_EQ(Texto("SELECT concat_ws('/', coalesce(ordemcompra, '-'), coalesce(prazoentrega::text, '-'),"
                    " vlrvenda::float8, qtd) FROM cadorctezitem"),
              "OC-77/12/60/2");
}

} // namespace
