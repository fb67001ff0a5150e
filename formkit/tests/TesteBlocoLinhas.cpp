// The register kit's lines block on the real server: rows of a join with a computed column, the
// column and row rules of who may type, the footer, the entry strip, the form's hooks refusing a
// cell, a row or a delete, another workstation's change, F7 over the selected cells' rows, and a
// block saved with its master rolled back with it.
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/grade/RodapeGrade.h"
#include "testkit/Sementes.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QBrush>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

using testkit::TelaTeste;

// A master form with one block of lines, whose hooks note their runs in ganchos and refuse chosen
// input, so that tests can see both the order of the calls and the effect of a refusal. With
// imediato true a typed cell is written at once; with false it waits in the block until the master
// is saved.
class FrmLinhasTeste : public FormularioCadastro, public cadastro::GanchosLinhas {
public:
    FrmLinhasTeste(ContextoSistema& ctx, bool imediato) : FormularioCadastro(ctx, Tabelas(imediato)) { Carrega(); }

    QStringList ganchos; // the hooks that ran, in order

    BlocoLinhas& Bloco() { return *BlocoDe("GrdLinhas"); }

protected:
    // Runs before a cell is written. Returning false stops the write, and the text left in
    // c.mensagem is what the user is told.
    bool Linhas_AntesCelula(const QString&, cadastro::CelulaLinhas& c) override
    {
        ganchos << "antes " + c.coluna;
        // The limit itself passes: 100 is accepted, 101 is refused.
        if (c.coluna == "Qtd" && c.numero && c.valor.toDouble() > 100) {
            c.mensagem = "A quantidade passa do limite da linha.";
            return false;
        }
        return true;
    }
    // Runs once the cell's value is written, with the key of its line. The mark left in Obs lets
    // the tests tell a line edited through the block from one that was just inserted: Itens shows
    // MUDOU for the first and a dash for the second.
    void Linhas_AposCelula(const QString&, const cadastro::CelulaLinhas& c, const QVariant& chave) override
    {
        ganchos << "depois " + c.coluna;
        // What follows from the cell is written in its transaction.
        Banco().ExecutaInstrucao("UPDATE LinItem SET Obs = 'MUDOU' WHERE Auto = ?", {chave}, false).ValorOuLanca();
    }
    // Runs before a new line is inserted. A returned text refuses the line and is shown to the
    // user; an empty one lets it in, along with whatever was added to valores here.
    QString Linhas_AntesLinha(const QString&, QVariantMap& valores) override
    {
        if (valores.value("Produto").toInt() == 9)
            return "O produto 9 está inativo.";
        valores.insert("Fechado", 0);
        // The column's default of 0 would sort the new line before the seeded ones, which have 1
        // to 3. Two added lines both get 9, and the query's second sort key, Auto, then keeps them
        // in the order of entry.
        valores.insert("Ordem", 9); // after the lines there are
        return {};
    }
    // Gets the keys of the whole selection at once, so one closed line keeps all of them from
    // being deleted. Fechado is read from the table and not from the grid, so a line closed
    // elsewhere since the last load counts as closed.
    QString Linhas_AntesExclusao(const QString&, const QVariantList& chaves) override
    {
        for (const QVariant& c : chaves)
            if (Banco().ConsultaValor("SELECT Fechado FROM LinItem WHERE Auto = ?", {c}).Valor().toInt() == 1)
                return "Uma linha fechada não pode ser excluída.";
        return {};
    }

private:
    // Static because it runs to make the base class's argument, when no member of the form exists
    // yet.
    static cadastro::Definicao Tabelas(bool imediato)
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmLinhasTeste";
        d.titulo = "Pedido de teste";
        d.controles = {
            {"Text(0)", "Codigo", "Código:", "N", 10, CaixaCodigo},
            {"Text(1)", "Nome", "Nome:", "T", 40},
        };
        d.interfaces.inicializa = {0, "LinMestre", "Codigo", 1, "", "Codigo", ""};
        d.abas = {{"TabItens", "Itens"}};
        // Opens a cell of Qtd or Preco to typing while its line has Fechado 0. Total and Descricao
        // need no such rule: they have no campo, so there is no table field to write them to.
        auto fechada = [](const ModeloBlocoLinhas& m, int l) { return m.Numero(l, "Fechado") == 0; };
        // An alias names a column of the query's result and campo the table field it is written
        // to; they differ in Desconto, which is stored in desc. The @@filtro mark takes the code
        // of the master shown, and the left join keeps a line whose product is not in LinProduto.
        Linhas l{
            .nome = "GrdLinhas",
            .consulta = "select i.Auto, i.Produto, p.Descricao, i.Qtd, i.Preco, i.Qtd * i.Preco as Total, i.Obs,"
                        " i.Fechado, i.\"desc\" as Desconto from LinItem i left join LinProduto p on p.Codigo = i.Produto"
                        " where i.Mestre = @@filtro order by i.Ordem, i.Auto",
            .tabela = "LinItem",
            .chave = "Auto",
            .colunas =
                {
                    {.alias = "Auto", .oculta = true},
                    {.alias = "Produto", .legenda = "Produto", .formato = FormatoLinha::Numero},
                    {.alias = "Descricao", .legenda = "Descrição"},
                    {.alias = "Qtd", .legenda = "Quantidade", .campo = "Qtd", .formato = FormatoLinha::Quantidade,
                     .editavel = fechada},
                    {.alias = "Preco", .legenda = "Preço", .campo = "Preco", .formato = FormatoLinha::Moeda,
                     .editavel = fechada},
                    {.alias = "Total", .legenda = "Total", .formato = FormatoLinha::Moeda},
                    {.alias = "Obs", .legenda = "Observação", .campo = "Obs"},
                    {.alias = "Fechado", .oculta = true},
                    {.alias = "Desconto", .legenda = "Desc.", .campo = "desc", .formato = FormatoLinha::Numero},
                },
            .colunaMestre = "Mestre",
            .mestre = "Codigo",
            .aba = "TabItens",
            .cores = {{.coluna = "Total",
                       .se = [](const ModeloBlocoLinhas& m, int l) { return m.Numero(l, "Total") > 100; },
                       .fundo = QColor(Qt::yellow)},
                      {.coluna = {},
                       .se = [](const ModeloBlocoLinhas& m, int l) { return m.Numero(l, "Fechado") == 1; },
                       .texto = QColor(Qt::gray)}},
            .rodape = {{.coluna = "Total", .legenda = "Total"},
                       {.coluna = "Qtd", .legenda = "Abertas", .parcela =
                            [](const ModeloBlocoLinhas& m, int l) {
                                // A closed line adds zero. With the seeded lines the sum is 2 + 1
                                // = 3, leaving out the closed line's 3, and it shows as 3,000
                                // because casas is 3.
                                return m.Numero(l, "Fechado") == 0 ? m.Decimal(l, "Qtd") : ValorDecimal();
                            },
                        .moeda = false, .casas = 3}},
            .linhasRodape = 2,
            .verificadas = {"Qtd=Qtd", "Preco=Preco"},
            .imediato = imediato,
            .objNivel = "MnLinhasTeste",
            .editor = EditorLinhas::Faixa,
            .faixa = {{.nome = "TxtProduto", .campo = "Produto", .legenda = "Produto:", .tag = "N", .tamanho = 6},
                      {.nome = "TxtQtd", .campo = "Qtd", .legenda = "Qtd.:", .tag = "V", .tamanho = 12}},
            .botaoAdicionar = "CmdMais",
            .rotuloContagem = "Itens - Registros: %1",
            .nomeContagem = "LblItens",
            .perguntaExclusao = "Excluir as linhas escolhidas?",
            .semSelecao = "Selecione as linhas.",
        };
        d.linhas = {l};
        return d;
    }
};

// Builds the three tables again for each test. The helpers that touch the grid work on the open
// form, so Abre has to run before them; Itens asks the database, so comparing it with the model
// tells what is stored from what is only shown.
class BlocoLinhasTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TABLE IF EXISTS LinItem, LinProduto, LinMestre");
        Sql("CREATE TABLE LinMestre (Codigo integer PRIMARY KEY, Nome varchar(40))");
        Sql("CREATE TABLE LinProduto (Codigo integer PRIMARY KEY, Descricao varchar(40))");
        // The sizes matter to the typing test: Obs holds 10 characters and LONGA DEMAIS has 12,
        // and 1E400 is far beyond what Preco can hold.
        Sql("CREATE TABLE LinItem (Auto serial PRIMARY KEY, Mestre integer NOT NULL, Ordem integer DEFAULT 0,"
            " Produto integer, Qtd numeric(12,3), Preco numeric(12,2), Obs varchar(10), Fechado smallint DEFAULT 0,"
            " \"desc\" numeric(5,2))");
        Sql("INSERT INTO LinMestre VALUES (1, 'PRIMEIRO'), (2, 'SEGUNDO')");
        Sql("INSERT INTO LinProduto VALUES (10, 'PARAFUSO'), (20, 'PORCA')");
        // Master 1 gets three lines, the second of them closed, with totals of 2 x 1234.5 = 2469,
        // 3 x 10 = 30 and 1 x 5 = 5. Only the first passes the 100 that colours the Total column.
        // Master 2 has a single line.
        Sql("INSERT INTO LinItem (Mestre, Ordem, Produto, Qtd, Preco, Fechado) VALUES"
            " (1, 1, 10, 2, 1234.5, 0), (1, 2, 20, 3, 10, 1), (1, 3, 20, 1, 5, 0), (2, 1, 10, 9, 9, 0)");
        ctx->ctx.DBPrincipal = db.get();
    }
    void TearDown() override
    {
        tela.reset();
        form.reset();
        SuiteBancoAtualizado::TearDown();
    }
    TelaTeste& Abre(bool imediato = true)
    {
        // The assignment below deletes the form of an earlier call, so the screen helper built on
        // it must go first.
        tela.reset();
        form = std::make_unique<FrmLinhasTeste>(ctx->ctx, imediato);
        tela = std::make_unique<TelaTeste>(*form, *ctx);
        tela->Mostra();
        // Shows master 1, whose three lines the tests count on.
        form->DefineCodigoCadastro("1");
        return *tela;
    }
    ModeloBlocoLinhas& M() { return *form->Bloco().Modelo(); }
    // Finds the column by its alias, so the tests do not depend on positions; the hidden Auto and
    // Fechado are columns of the model too.
    QModelIndex Indice(int linha, const char* coluna) { return M().index(linha, M().Indice(coluna)); }
    // Takes the path of the grid's own editor, so the row rules, the hooks and the messages all
    // apply. True means that the model took the value, which in a form with imediato false is not
    // yet a write to the table.
    bool Celula(int linha, const char* coluna, const QString& texto) { return M().setData(Indice(linha, coluna), texto); }
    // Gives the stored lines of master 1 as Produto:Qtd:Preco:Obs, in the grid's order, with a
    // dash for null; the first seeded line reads 10:2:1234.5:-. The casts to float8 drop trailing
    // zeros, so 2.500 reads 2.5. Produto has no coalesce, so the text counts on lines that have a
    // product.
    QString Itens()
    {
        return db->ConsultaValor("SELECT string_agg(Produto || ':' || coalesce(Qtd::float8::text, '-') || ':'"
                                 " || coalesce(Preco::float8::text, '-') || ':' || coalesce(Obs, '-'), ' '"
                                 " ORDER BY Ordem, Auto) FROM LinItem WHERE Mestre = 1")
            .Valor()
            .toString();
    }
    // Selects single cells of one column, not whole rows. The list must not be empty, as its first
    // row becomes the current one.
    void SelecionaCelulas(std::initializer_list<int> linhas, const char* coluna)
    {
        QItemSelectionModel* s = form->Bloco().Grade()->selectionModel();
        s->clearSelection();
        for (int l : linhas)
            s->select(Indice(l, coluna), QItemSelectionModel::Select);
        // NoUpdate moves the current cell without replacing the selection just made.
        s->setCurrentIndex(Indice(*linhas.begin(), coluna), QItemSelectionModel::NoUpdate);
    }

    std::unique_ptr<FrmLinhasTeste> form;
    std::unique_ptr<TelaTeste> tela;
};

// Takes one grid from its first load through edits, a reload and a change of master. The steps
// build on each other, so the later figures hold only in this order.
TEST_F(BlocoLinhasTeste, JuncaoColunaCalculadaRegrasDaLinhaERodape)
{
    auto& t = Abre();
    ASSERT_EQ(M().rowCount(), 3);
    QStringList titulos;
    // Auto and Fechado are in the model but hidden in the grid, so they are passed over and seven
    // captions remain.
    for (int c = 0; c < M().columnCount(); ++c)
        if (!form->Bloco().Grade()->isColumnHidden(c))
            titulos << M().headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Produto", "Descrição", "Quantidade", "Preço", "Total", "Observação", "Desc."}));
    EXPECT_EQ(M().data(Indice(0, "Descricao")).toString(), "PARAFUSO") << "the joined column";
    EXPECT_EQ(M().data(Indice(0, "Total")).toString(), "2.469,00") << "the computed column, as money";
    EXPECT_EQ(M().data(Indice(0, "Preco"), Qt::EditRole).toString(), "1234,5") << "edited without grouping";
    EXPECT_EQ(t.Texto("LblItens"), "Itens - Registros: 3");
    // The row's rule: a closed line takes nothing, the open ones do; computed columns never.
    EXPECT_TRUE(M().flags(Indice(0, "Qtd")) & Qt::ItemIsEditable);
    EXPECT_FALSE(M().flags(Indice(1, "Qtd")) & Qt::ItemIsEditable);
    EXPECT_FALSE(M().flags(Indice(0, "Total")) & Qt::ItemIsEditable);
    // The refusal comes from setData itself, so code that never looks at flags() cannot change a
    // closed line either.
    EXPECT_FALSE(Celula(1, "Qtd", "8"));
    // Colours by rule: the column's first, then the locked background and the row's text.
    EXPECT_EQ(M().data(Indice(0, "Total"), Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::yellow));
    EXPECT_EQ(M().data(Indice(1, "Qtd"), Qt::BackgroundRole).value<QBrush>().color(),
              form->palette().color(QPalette::Window));
    EXPECT_EQ(M().data(Indice(1, "Descricao"), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::gray));
    // An open cell with no colour rule gets no brush from the model, which leaves the view its own
    // background.
    EXPECT_FALSE(M().data(Indice(0, "Qtd"), Qt::BackgroundRole).isValid());
    RodapeGrade& r = *form->Bloco().Rodape();
    // The three totals, 2469 + 30 + 5. The line break parts the caption from the value, hence the
    // two footer lines in the definition.
    EXPECT_EQ(r.Texto(M().Indice("Total")), "Total\nR$ 2.504,00");
    EXPECT_EQ(r.Texto(M().Indice("Qtd")), "Abertas\n3,000") << "the sum of the open lines only";

    // A typed cell is written, what follows from it in its transaction, and the footer follows.
    form->Bloco().Grade()->setCurrentIndex(Indice(2, "Preco"));
    EXPECT_TRUE(Celula(2, "Qtd", "4"));
    EXPECT_EQ(Itens(), "10:2:1234.5:- 20:3:10:- 20:4:5:MUDOU");
    EXPECT_EQ(form->ganchos, (QStringList{"antes Qtd", "depois Qtd"}));
    // The third line is now 4 x 5 = 20 in place of 5, so the sum is 2469 + 30 + 20.
    EXPECT_EQ(r.Texto(M().Indice("Total")), "Total\nR$ 2.519,00");
    // A column named by a reserved word is written as any other.
    EXPECT_TRUE(Celula(2, "Desconto", "1,5"));
    // The other lines have null there, which sum skips, so the total is the one value just typed.
    EXPECT_EQ(db->ConsultaValor("SELECT sum(\"desc\")::float8 FROM LinItem").Valor().toDouble(), 1.5);
    // The current row is kept across the reload by its key, though a row came before it; a form
    // following the current row tells the reload's moves from the user's.
    QStringList movimentos;
    QObject::connect(form->Bloco().Grade()->selectionModel(), &QItemSelectionModel::currentChanged, form.get(),
                     [&](const QModelIndex& atual) {
                         // Notes who moved and where to: r3 is the reload putting the current row
                         // back at 3, u1 the move to row 1 made by the test itself.
                         movimentos << QStringLiteral("%1%2").arg(form->Bloco().Recarregando() ? "r" : "u").arg(atual.row());
                     });
    // Ordem 0 sorts this line first and pushes the current one from row 2 to row 3.
    Sql("INSERT INTO LinItem (Mestre, Ordem, Produto, Qtd, Preco) VALUES (1, 0, 10, 1, 1)");
    form->Bloco().Recarrega(true);
    EXPECT_EQ(form->Bloco().Grade()->currentIndex().row(), 3);
    EXPECT_EQ(form->Bloco().Grade()->currentIndex().column(), M().Indice("Preco"));
    form->Bloco().Grade()->setCurrentIndex(Indice(1, "Preco"));
    EXPECT_EQ(movimentos, (QStringList{"r3", "u1"}));
    // Another record's rows follow the master shown.
    form->DefineCodigoCadastro("2");
    EXPECT_EQ(M().rowCount(), 1);
    EXPECT_EQ(t.Texto("LblItens"), "Itens - Registros: 1");
}

// The cases run in order on the same line and each starts from what the one before it left, so a
// refused case expects the previous text again.
TEST_F(BlocoLinhasTeste, CelulaDigitadaComoOCaixeiroDigita)
{
    auto& t = Abre();
    struct Caso {
        const char* coluna;
        const char* texto;
        bool grava;
        const char* itens; // the first line as stored
        QStringList mensagens;
    };
    // The comma is the decimal mark and the dot groups thousands, so 1.234,75 is taken and 1.5 is
    // refused. Emptying Obs succeeds, yet the line still reads MUDOU, because the hook that
    // follows the write sets it again.
    const Caso casos[] = {
        {"Qtd", "2,5", true, "10:2.5:1234.5:MUDOU", {}},
        {"Qtd", "abc", false, "10:2.5:1234.5:MUDOU", {"O valor digitado em Quantidade não é um número."}},
        {"Qtd", "1.5", false, "10:2.5:1234.5:MUDOU", {"O valor digitado em Quantidade não é um número."}},
        {"Qtd", "101", false, "10:2.5:1234.5:MUDOU", {"A quantidade passa do limite da linha."}},
        {"Preco", "1E400", false, "10:2.5:1234.5:MUDOU", {}},
        {"Obs", "LONGA DEMAIS", false, "10:2.5:1234.5:MUDOU", {}},
        {"Obs", "", true, "10:2.5:1234.5:MUDOU", {}},
        {"Preco", "1.234,75", true, "10:2.5:1234.75:MUDOU", {}},
        {"Preco", "7", true, "10:2.5:7:MUDOU", {}},
    };
    for (const Caso& c : casos) {
        // Reading the messages also empties the list, so what is read after the edit belongs to
        // this case alone.
        t.Mensagens();
        EXPECT_EQ(Celula(0, c.coluna, c.texto), c.grava) << c.coluna << " " << c.texto;
        // Itens parts the lines with spaces, so the first section is the first line.
        EXPECT_EQ(Itens().section(' ', 0, 0), c.itens) << c.coluna << " " << c.texto;
        const QStringList m = t.Mensagens();
        // A refused case with no text listed must still give exactly one message, whatever its
        // wording; for a case that is written and lists none, the messages are not compared.
        if (!c.mensagens.isEmpty())
            EXPECT_EQ(m, c.mensagens) << c.texto;
        else if (!c.grava)
            EXPECT_EQ(m.size(), 1) << c.texto << ": the column's own limit is said";
    }
}

TEST_F(BlocoLinhasTeste, OutraEstacaoEDireito)
{
    auto& t = Abre();
    // Another workstation changes the quantity after the grid read it: the price typed here is
    // refused, and the grid shows the line as stored.
    auto outro = AbreOutro();
    // Goes through a second connection, so the grid still shows 2 where the table has 6.
    outro->ExecutaInstrucao("UPDATE LinItem SET Qtd = 6 WHERE Mestre = 1 AND Ordem = 1", {}, false).ValorOuLanca();
    // Qtd is among the block's verificadas, so its change refuses the price too, though the price
    // itself is as it was read.
    EXPECT_FALSE(Celula(0, "Preco", "99"));
    EXPECT_EQ(t.Mensagens(),
              QStringList{"Não é possível salvar esse registro devido ter sido alterado por outro usuário."});
    EXPECT_EQ(Itens().section(' ', 0, 0), "10:6:1234.5:-");
    EXPECT_EQ(M().data(Indice(0, "Qtd")).toString(), "6");
    // The refusal brought the grid up to date with the stored line, so the same price is now
    // accepted.
    EXPECT_TRUE(Celula(0, "Preco", "99"));

    // A group without the right to modify writes nothing, whatever the path.
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    // The menu's object name is the block's objNivel, which ties the group's right to these lines.
    semente->Menus({{1740, 1710, "&Linhas", "MnLinhasTeste"}});
    semente->Grupo(40, "Sem alterar", std::nullopt, {testkit::Direito("MnLinhasTeste").Alterar()});
    // The form stays open while the user's group changes, so the block must go by the right in
    // force at the time of the write, not by the one it was opened with.
    ctx->ctx.GrupoUsuario = 40;
    ctx->ctx.IdUsuario = 7;
    const QString antes = Itens();
    EXPECT_FALSE(Celula(0, "Preco", "1"));
    SelecionaCelulas({0, 2}, "Preco");
    // No answer is set up for F7's question, since the refusal is expected before it is asked.
    t.Tecla("GrdLinhas", Qt::Key_F7);
    t.Digita("TxtProduto", "10");
    t.Clica("CmdMais");
    EXPECT_EQ(Itens(), antes);
    // One message for each path tried: the typed cell, F7 and the button of the entry strip.
    EXPECT_EQ(t.Mensagens(), QStringList(3, "Você não tem permissão para modificar!"));
}

TEST_F(BlocoLinhasTeste, FaixaDeEntradaEExclusao)
{
    auto& t = Abre();
    t.Digita("TxtProduto", "20");
    t.Digita("TxtQtd", "7,5");
    t.Clica("CmdMais");
    // The strip has no box for the price, which stays null. The dash in Obs shows that the hook
    // for edited cells does not run for an added line.
    EXPECT_EQ(Itens(), "10:2:1234.5:- 20:3:10:- 20:1:5:- 20:7.5:-:-");
    EXPECT_EQ(M().rowCount(), 4);
    EXPECT_EQ(t.Texto("TxtProduto"), "") << "the strip is cleared for the next row";
    // The hook refuses a row; another screen adds one through the same entry point.
    t.Digita("TxtProduto", "9");
    t.Clica("CmdMais");
    EXPECT_EQ(t.Mensagens(), QStringList{"O produto 9 está inativo."});
    EXPECT_EQ(t.Texto("TxtProduto"), "9") << "nothing typed is lost";
    EXPECT_TRUE(form->Bloco().AdicionaLinha(QVariantMap{{"Produto", 10}, {"Qtd", 1}}));
    EXPECT_EQ(M().rowCount(), 5);

    // Delete: nothing chosen, a closed line among the chosen (refused by the hook, all kept),
    // then the open ones after the question.
    form->Bloco().Grade()->clearSelection();
    t.Tecla("GrdLinhas", Qt::Key_Delete);
    // The question about deleting is not among the messages: an empty selection is turned away
    // before it is asked.
    EXPECT_EQ(t.Mensagens(), QStringList{"Selecione as linhas."});
    QItemSelectionModel* s = form->Bloco().Grade()->selectionModel();
    s->select(Indice(0, "Produto"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    s->select(Indice(1, "Produto"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The answer is set up before the key is pressed, because the question is asked and answered
    // within that keystroke.
    t.Responde("Excluir as linhas escolhidas?", Dialogos::Resposta::Sim);
    t.Tecla("GrdLinhas", Qt::Key_Delete);
    EXPECT_EQ(t.Mensagens(), (QStringList{"Excluir as linhas escolhidas?", "Uma linha fechada não pode ser excluída."}));
    EXPECT_EQ(M().rowCount(), 5);
    s->clearSelection();
    // Rows 0 and 2 are both open, so this time the hook has nothing to refuse and the answer alone
    // decides.
    s->select(Indice(0, "Produto"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    s->select(Indice(2, "Produto"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    t.Responde("Excluir as linhas escolhidas?", testkit::DialogosFake::Enter());
    t.Tecla("GrdLinhas", Qt::Key_Delete);
    EXPECT_EQ(M().rowCount(), 5) << "Enter answers Não";
    t.Responde("Excluir as linhas escolhidas?", Dialogos::Resposta::Sim);
    t.Tecla("GrdLinhas", Qt::Key_Delete);
    EXPECT_EQ(M().rowCount(), 3);
    // What is left is the closed line and the two added ones, still in the order of entry.
    EXPECT_EQ(Itens(), "20:3:10:- 20:7.5:-:- 10:1:-:-");
}

TEST_F(BlocoLinhasTeste, F7SobreAsLinhasDasCelulasEscolhidas)
{
    auto& t = Abre();
    // An open fourth line; Ordem 4 puts it at row 3.
    Sql("INSERT INTO LinItem (Mestre, Ordem, Produto, Qtd, Preco) VALUES (1, 4, 10, 1, 1)");
    form->Bloco().Recarrega(false);
    // Cells of rows 1 (closed), 2 and 3: the closed row keeps its price.
    SelecionaCelulas({1, 2, 3}, "Preco");
    // Sets up the answer to F7's question, which names the column by its legenda and not by its
    // alias.
    t.Informa("Informe o valor que deseja aplicar no campo Preço", "7,25");
    t.Tecla("GrdLinhas", Qt::Key_F7);
    // The closed row is passed over without stopping the others, and row 0 was not selected. The
    // hook ran for both changed lines, as their Obs shows.
    EXPECT_EQ(Itens(), "10:2:1234.5:- 20:3:10:- 20:1:7.25:MUDOU 10:1:7.25:MUDOU");
    // A value the column cannot hold changes no row; a selection over two columns does nothing.
    SelecionaCelulas({0, 2}, "Qtd");
    t.Informa("Informe o valor que deseja aplicar no campo Quantidade", "muito");
    t.Tecla("GrdLinhas", Qt::Key_F7);
    EXPECT_EQ(Itens(), "10:2:1234.5:- 20:3:10:- 20:1:7.25:MUDOU 10:1:7.25:MUDOU");
    t.Mensagens();
    QItemSelectionModel* s = form->Bloco().Grade()->selectionModel();
    // Adds a Preco cell to the Qtd cells selected above, which makes the selection span two
    // columns.
    s->select(Indice(3, "Preco"), QItemSelectionModel::Select);
    t.Tecla("GrdLinhas", Qt::Key_F7);
    EXPECT_TRUE(t.Mensagens().isEmpty()) << "no question for a selection over two columns";
    // The kit action on rows a screen chooses, in one transaction.
    EXPECT_TRUE(form->Bloco().AplicaValor(M().Indice("Qtd"), "5", {0, 1, 2}));
    // Row 1 is closed and keeps its quantity, though the call returned true: a row passed over
    // does not count as a failure.
    EXPECT_EQ(Itens(), "10:5:1234.5:MUDOU 20:3:10:- 20:5:7.25:MUDOU 10:1:7.25:MUDOU");
}

// Saves the same staged cell twice, first with a master that the database refuses and then with
// one it accepts, to show that lines and master are stored together or not at all.
TEST_F(BlocoLinhasTeste, ComOMestreNumaTransacao)
{
    // A deferred check on the master fails at commit, after the lines were written.
    Sql("CREATE FUNCTION lin_falha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " IF NEW.Nome = 'FALHA' THEN RAISE EXCEPTION 'nome recusado'; END IF; RETURN NEW; END $$");
    // With the check put off until commit, the line's update has already run when the error comes,
    // so only a transaction shared with the master can undo it.
    Sql("CREATE CONSTRAINT TRIGGER lin_falha AFTER UPDATE ON LinMestre DEFERRABLE INITIALLY DEFERRED"
        " FOR EACH ROW EXECUTE FUNCTION lin_falha()");
    auto& t = Abre(false);
    EXPECT_TRUE(Celula(0, "Qtd", "8"));
    EXPECT_EQ(form->Cadastro().Modo(), ClsCadastro::Edicao) << "a staged cell starts editing";
    EXPECT_EQ(Itens().section(' ', 0, 0), "10:2:1234.5:-") << "nothing written before the save";
    EXPECT_EQ(M().data(Indice(0, "Qtd")).toString(), "8");
    // Text_1 is the screen name of the control defined as Text(1), the master's Nome.
    t.Digita("Text_1", "FALHA");
    t.Clica("CmdAdicionar");
    // Drops the messages of the failed save; the test is about the data and not their wording.
    t.Mensagens();
    EXPECT_EQ(Itens().section(' ', 0, 0), "10:2:1234.5:-") << "the lines rolled back with the master";
    EXPECT_EQ(db->ConsultaValor("SELECT Nome FROM LinMestre WHERE Codigo = 1").Valor().toString(), "PRIMEIRO");
    EXPECT_EQ(M().data(Indice(0, "Qtd")).toString(), "8") << "what was typed stays to be saved again";
    t.Digita("Text_1", "CERTO");
    t.Clica("CmdAdicionar");
    // The 8 typed before the failed save is stored without being typed again, and MUDOU shows that
    // the hook runs for staged cells when they are written.
    EXPECT_EQ(Itens().section(' ', 0, 0), "10:8:1234.5:MUDOU");
    EXPECT_EQ(db->ConsultaValor("SELECT Nome FROM LinMestre WHERE Codigo = 1").Valor().toString(), "CERTO");
    // Nothing stays staged after a good save, so a further one has no cell to write again.
    EXPECT_EQ(form->Bloco().Pendentes(), 0);
}

} // namespace
