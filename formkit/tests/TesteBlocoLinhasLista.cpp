// The lines block as a list of lines with a panel beside it, on the real server: the current-row
// hook across reloads (a reload that keeps the line is no move; one that loses it is), the row a
// panel wrote made current again, check-box cells written as typed cells, the double click that
// only reaches the form, patterns of the regional formatting, columns hidden at run time, the
// header-click sort through the grid options, and a lookup and a computed box of the entry strip.
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/grade/GridOptions.h"
#include "formkit/lookup/CtrlText.h"
#include "testkit/Sementes.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

using testkit::TelaTeste;

class FrmListaLinhasTeste : public FormularioCadastro, public cadastro::GanchosLinhas {
public:
    explicit FrmListaLinhasTeste(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas()) { Carrega(); }

    QStringList ganchos; // the hooks that ran, in order

    BlocoLinhas& Lista() { return *BlocoDe("GrdLista"); }
    BlocoLinhas& Faixa() { return *BlocoDe("GrdFaixa"); }

protected:
    void Linhas_LinhaMudou(const QString& bloco, int linha) override
    {
        if (bloco == "GrdLista")
            ganchos << QString("linha %1").arg(linha);
    }
    void Linhas_DuploClique(const QString&, int linha, const QString& coluna) override
    {
        ganchos << QString("duplo %1 %2").arg(linha).arg(coluna);
    }
    void Linhas_Gravou(const QString&, const cadastro::CelulaLinhas& c) override
    {
        ganchos << "gravou " + c.coluna + "=" + c.texto;
    }
    void Linhas_FaixaMudou(const QString&, const QString& nome) override
    {
        // The computed box follows the typed one.
        if (nome == "CtrlProdutoF")
            findChild<QLineEdit*>("TxtObsF")->setText(findChild<CtrlText*>("CtrlProdutoF")->Descricao());
    }

private:
    static cadastro::Definicao Tabelas()
    {
        using namespace cadastro;
        Definicao d;
        d.nome = "FrmListaLinhasTeste";
        d.titulo = "Lista de teste";
        d.controles = {
            {"Text(0)", "Codigo", "Código:", "N", 10, CaixaCodigo},
            {"Text(1)", "Nome", "Nome:", "T", 40},
        };
        d.interfaces.inicializa = {0, "LinMestre", "Codigo", 1, "", "Codigo", ""};
        d.abas = {{"TabItens", "Itens"}};
        d.linhas = {
            {
                .nome = "GrdLista",
                .consulta = "select i.Auto, i.Produto, p.Descricao, i.Qtd, i.Fechado, i.Ordem from LinItem i"
                            " left join LinProduto p on p.Codigo = i.Produto where i.Mestre = @@filtro"
                            " order by i.Ordem, i.Auto",
                .tabela = "LinItem",
                .chave = "Auto",
                .colunas =
                    {
                        {.alias = "Auto", .oculta = true},
                        {.alias = "Produto", .formato = FormatoLinha::Numero},
                        {.alias = "Descricao", .legenda = "Descrição"},
                        {.alias = "Qtd", .legenda = "Quantidade", .formato = FormatoLinha::Numero, .padrao = "0.000"},
                        {.alias = "Fechado", .legenda = "Fechado", .campo = "Fechado",
                         .formato = FormatoLinha::Numero, .marca = true},
                        {.alias = "Ordem", .legenda = "Ordem", .campo = "Ordem", .formato = FormatoLinha::Numero},
                    },
                .mestre = "Codigo",
                .aba = "TabItens",
                .objNivel = "MnLinhasTeste",
                .editor = EditorLinhas::Painel,
                .opcoes = "GridOptionsLista",
                .semExclusao = true,
                .selecionaLinhas = true,
                .duploCliqueEdita = false,
                .ordena = true,
                .painelAntes = true,
            },
            {
                .nome = "GrdFaixa",
                .consulta = "select Auto, Produto, Obs from LinItem where Mestre = @@filtro order by Auto",
                .tabela = "LinItem",
                .chave = "Auto",
                .colunas = {{.alias = "Auto", .oculta = true},
                            {.alias = "Produto", .formato = FormatoLinha::Numero},
                            {.alias = "Obs"}},
                .colunaMestre = "Mestre",
                .mestre = "Codigo",
                .aba = "TabItens",
                .editor = EditorLinhas::Faixa,
                .faixa = {{.nome = "CtrlProdutoF", .campo = "Produto", .legenda = "Produto:",
                           .busca = "select Codigo, Descricao from LinProduto order by Codigo", .codigo = "Codigo",
                           .descricao = "Descricao"},
                          {.nome = "TxtObsF", .campo = "Obs", .legenda = "Obs.:", .calculado = true}},
                .botaoAdicionar = "CmdMaisF",
            },
        };
        return d;
    }
};

class BlocoLinhasListaTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TABLE IF EXISTS LinItem, LinProduto, LinMestre");
        Sql("CREATE TABLE LinMestre (Codigo integer PRIMARY KEY, Nome varchar(40))");
        Sql("CREATE TABLE LinProduto (Codigo integer PRIMARY KEY, Descricao varchar(40))");
        Sql("CREATE TABLE LinItem (Auto serial PRIMARY KEY, Mestre integer NOT NULL, Ordem integer DEFAULT 0,"
            " Produto integer, Qtd numeric(12,3), Obs varchar(10), Fechado smallint DEFAULT 0)");
        Sql("INSERT INTO LinMestre VALUES (1, 'PRIMEIRO')");
        Sql("INSERT INTO LinProduto VALUES (10, 'PARAFUSO'), (20, 'PORCA')");
        Sql("INSERT INTO LinItem (Mestre, Ordem, Produto, Qtd, Fechado) VALUES"
            " (1, 1, 10, 2, 0), (1, 2, 20, 3.5, 1), (1, 3, 20, 1, 0)");
        ctx->ctx.DBPrincipal = db.get();
        // No list layout or sort of an earlier test.
        auto layouts = ConfiguracaoUsuario::Abre(ctx->ctx.TituloPrograma);
        for (const QString& g : layouts->childGroups())
            if (g.startsWith("FrmListaLinhasTeste", Qt::CaseInsensitive))
                layouts->remove(g);
        form = std::make_unique<FrmListaLinhasTeste>(ctx->ctx);
        tela = std::make_unique<TelaTeste>(*form, *ctx);
        tela->Mostra();
        form->DefineCodigoCadastro("1");
    }
    void TearDown() override
    {
        tela.reset();
        form.reset();
        SuiteBancoAtualizado::TearDown();
    }
    ModeloBlocoLinhas& M() { return *form->Lista().Modelo(); }
    QModelIndex Indice(int linha, const char* coluna) { return M().index(linha, M().Indice(coluna)); }
    QStringList Coluna(const char* alias)
    {
        QStringList r;
        for (int l = 0; l < M().rowCount(); ++l)
            r << M().data(Indice(l, alias)).toString();
        return r;
    }
    QStringList Ganchos()
    {
        const QStringList g = form->ganchos;
        form->ganchos.clear();
        return g;
    }
    QVariant Chave(int linha) { return M().Chave(linha); }

    std::unique_ptr<FrmListaLinhasTeste> form;
    std::unique_ptr<TelaTeste> tela;
};

TEST_F(BlocoLinhasListaTeste, LinhaAtualAtravesDasLeituras)
{
    BlocoLinhas& b = form->Lista();
    ASSERT_EQ(b.LinhaAtual(), 0) << "the record shown: its first line";
    Ganchos();
    struct Passo {
        const char* oque;
        std::function<void()> faz;
        int linha;          // current afterwards
        QStringList ganchos; // the row hooks it runs
    };
    const QVariant terceira = Chave(2);
    const Passo passos[] = {
        {"the user moves", [&] { b.Grade()->setCurrentIndex(Indice(2, "Produto")); }, 2, {"linha 2"}},
        {"a reload keeping the line", [&] { b.Recarrega(true); }, 2, {}},
        // A line written before it by another workstation moves it down: still the same line.
        {"a line comes before it",
         [&] {
             Sql("INSERT INTO LinItem (Mestre, Ordem, Produto, Qtd) VALUES (1, 0, 10, 9)");
             b.Recarrega(true);
         },
         3, {}},
        {"the panel wrote the first line", [&] { EXPECT_TRUE(b.RecarregaNa(Chave(0))); }, 0, {"linha 0"}},
        {"the same line again", [&] { EXPECT_FALSE(b.RecarregaNa(Chave(0))); }, 0, {}},
        {"back to the third", [&] { EXPECT_TRUE(b.RecarregaNa(terceira)); }, 3, {"linha 3"}},
        // The line current is deleted elsewhere: the reload cannot keep it.
        {"the line is gone",
         [&] {
             Sql("DELETE FROM LinItem WHERE Auto = " + terceira.toString());
             b.Recarrega(true);
         },
         2, {"linha 2"}},
        {"a reload to the first", [&] { b.Recarrega(false); }, 0, {"linha 0"}},
        {"the master cleared", [&] { b.Recarrega(QVariant(), false); }, -1, {"linha -1"}},
    };
    for (const Passo& p : passos) {
        p.faz();
        EXPECT_EQ(b.LinhaAtual(), p.linha) << p.oque;
        EXPECT_EQ(Ganchos(), p.ganchos) << p.oque;
    }
}

TEST_F(BlocoLinhasListaTeste, MarcasPadroesDuploCliqueEColunas)
{
    BlocoLinhas& b = form->Lista();
    Ganchos();
    EXPECT_EQ(Coluna("Qtd"), (QStringList{"2,000", "3,500", "1,000"})) << "the column's pattern";
    EXPECT_EQ(M().data(Indice(1, "Fechado"), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(M().data(Indice(0, "Fechado"), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(M().data(Indice(0, "Fechado")).toString(), "") << "a check box shows no text";
    EXPECT_TRUE(M().flags(Indice(0, "Fechado")) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(M().flags(Indice(0, "Fechado")) & Qt::ItemIsEditable);
    EXPECT_FALSE(M().data(Indice(0, "Qtd"), Qt::CheckStateRole).isValid());

    // A click on the box writes 1 or 0 as a typed cell, with what follows after the reload.
    EXPECT_TRUE(M().setData(Indice(0, "Fechado"), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(db->ConsultaValor("SELECT string_agg(Fechado::text, '' ORDER BY Ordem) FROM LinItem").Valor().toString(),
              "110");
    EXPECT_EQ(M().data(Indice(0, "Fechado"), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(Ganchos(), QStringList{"gravou Fechado=1"}) << "the line kept: no row hook";
    EXPECT_FALSE(M().setData(Indice(0, "Fechado"), "0")) << "a check box is not typed into";
    // Without the right to modify the box keeps what is stored.
    semente->Esvazia({"CadMenus", "CadNivel", "CadGruNivel"});
    semente->Menus({{1740, 1710, "&Linhas", "MnLinhasTeste"}});
    semente->Grupo(40, "Sem alterar", std::nullopt, {testkit::Direito("MnLinhasTeste").Alterar()});
    ctx->ctx.GrupoUsuario = 40;
    ctx->ctx.IdUsuario = 7;
    EXPECT_FALSE(M().setData(Indice(1, "Fechado"), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(tela->Mensagens(), QStringList{"Você não tem permissão para modificar!"});
    EXPECT_EQ(M().data(Indice(1, "Fechado"), Qt::CheckStateRole).toInt(), Qt::Checked);

    // The double click reaches the form and types nothing.
    QTableView* g = b.Grade();
    const QRect r = g->visualRect(Indice(2, "Descricao"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_FALSE(b.Editando());
    EXPECT_EQ(Ganchos(), (QStringList{"linha 2", "duplo 2 Descricao"}));
    EXPECT_TRUE(g->selectionModel()->isRowSelected(2, {})) << "whole lines are chosen";

    // Columns hidden and shown at run time stay so when the grid options lay the columns out again.
    b.OcultaColuna("Descricao", true);
    b.OcultaColuna("auto", false);
    Q_EMIT b.Opcoes()->ConfiguraColunas();
    EXPECT_TRUE(g->isColumnHidden(M().Indice("Descricao")));
    EXPECT_FALSE(g->isColumnHidden(M().Indice("Auto")));
    b.OcultaColuna("Descricao", false);
    EXPECT_FALSE(g->isColumnHidden(M().Indice("Descricao")));

    // The panel stands at the grid's left.
    ASSERT_NE(b.Painel(), nullptr);
    EXPECT_LT(b.Painel()->geometry().left(), g->geometry().left());
}

TEST_F(BlocoLinhasListaTeste, OrdenaPeloCabecalhoEFaixaCalculada)
{
    // The header click sorts the rows read, through the grid options, as numbers.
    Sql("INSERT INTO LinItem (Mestre, Ordem, Produto, Qtd) VALUES (1, 4, 10, 12)");
    form->Lista().Recarrega(false);
    GridOptions* o = form->Lista().Opcoes();
    ASSERT_TRUE(o->Ordena());
    o->CliqueCabecalho(M().Indice("Qtd"));
    EXPECT_EQ(Coluna("Qtd"), (QStringList{"1,000", "2,000", "3,500", "12,000"}));
    EXPECT_EQ(Coluna("Descricao"), (QStringList{"PORCA", "PARAFUSO", "PORCA", "PARAFUSO"})) << "whole rows move";
    o->CliqueCabecalho(M().Indice("Qtd"));
    EXPECT_EQ(Coluna("Qtd").first(), "12,000");
    // The key follows its row: a check box of the sorted first row writes that line.
    const QVariant chave = M().Chave(0);
    EXPECT_TRUE(M().setData(Indice(0, "Fechado"), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(db->ConsultaValor("SELECT Fechado FROM LinItem WHERE Auto = ?", {chave}).Valor().toInt(), 1);

    // The strip's lookup gives the row its code; the computed box is disabled, filled by the form
    // from the pick, and written; both are cleared for the next row.
    auto& t = *tela;
    EXPECT_FALSE(t.Controle<QLineEdit>("TxtObsF").isEnabled());
    auto& produto = t.Controle<CtrlText>("CtrlProdutoF");
    produto.setCodigo("20");
    EXPECT_EQ(t.Texto("TxtObsF"), "PORCA");
    t.Clica("CmdMaisF");
    EXPECT_EQ(db->ConsultaValor("SELECT Produto || ':' || Obs FROM LinItem WHERE Mestre = 1 ORDER BY Auto DESC LIMIT 1")
                  .Valor()
                  .toString(),
              "20:PORCA");
    EXPECT_EQ(form->Faixa().Modelo()->LinhasLidas(), 5);
    EXPECT_EQ(produto.Codigo(), "");
}

// A cell typed in its editor that moves its line (a new order): the grid reads the rows again
// once the editor has closed, with the edited line current and no row hook; then what follows.
TEST_F(BlocoLinhasListaTeste, CelulaDoEditorQueMudaALinhaDeLugar)
{
    QTableView* g = form->Lista().Grade();
    g->setCurrentIndex(Indice(0, "Ordem"));
    Ganchos();
    g->edit(Indice(0, "Ordem"));
    auto* editor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(editor) << "the cell opened its editor";
    editor->selectAll();
    QTest::keyClicks(editor, "9");
    // What the cell's delegate does on Enter: the text committed, then the editor closed.
    QAbstractItemDelegate* d = g->itemDelegateForIndex(Indice(0, "Ordem"));
    Q_EMIT d->commitData(editor);
    EXPECT_EQ(Ganchos(), QStringList{}) << "nothing follows while the editor is open";
    Q_EMIT d->closeEditor(editor, QAbstractItemDelegate::NoHint);
    EXPECT_EQ(Coluna("Ordem"), (QStringList{"2", "3", "9"}));
    EXPECT_EQ(M().data(Indice(form->Lista().LinhaAtual(), "Produto")).toString(), "10") << "the edited line";
    EXPECT_EQ(Ganchos(), QStringList{"gravou Ordem=9"});
    EXPECT_FALSE(form->Lista().Editando());
}

} // namespace
