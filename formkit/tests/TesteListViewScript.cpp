// The list view as the old scripts drive it, over a QTreeWidget of a screen and over the rows of a
// lines block the scripts fill.
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/script/ClsCampo.h"
#include "formkit/script/FonteBlocoVB.h"
#include "formkit/script/ListViewVB.h"
#include "formkit/script/clsScript.h"
#include "testkit/SuiteBanco.h"

#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeWidget>
#include <QWidget>
#include <gmock/gmock.h>

using ::testing::StartsWith;

namespace {

class ListViewScript : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        tela.setObjectName(QStringLiteral("FrmTeste"));
        lista = new QTreeWidget(&tela);
        lista->setObjectName(QStringLiteral("LvLK"));
        bloco = new BlocoLinhas(ctx->ctx, *db, FonteBlocoVB::Definicao(QStringLiteral("LvBL")), &tela);
        bloco->DefineGanchos(&ganchos);
    }
    // Runs the text as a script of the screen; Resposta.Text carries what the script reads back.
    bool Roda(const QString& fonte, int id = 900, bool esperaErro = false)
    {
        clsScript host(&ctx->ctx);
        host.GuardaNoCache(id, fonte);
        host.AddTela(tela);
        host.Add(&resposta, QStringLiteral("Resposta"));
        const bool ok = host.ExecutaScript(id);
        if (!esperaErro) {
            for (const auto& c : ctx->dialogos.caixas)
                ADD_FAILURE() << qPrintable(c.texto);
            ctx->dialogos.Limpa();
        }
        return ok;
    }
    QStringList Linhas() const
    {
        QStringList r;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = lista->topLevelItem(i);
            QStringList c{ListViewVB::Chave(it)};
            for (int k = 0; k < lista->columnCount(); ++k)
                c << it->text(k);
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    QStringList Cabecalhos() const
    {
        QStringList r;
        for (int k = 0; k < lista->columnCount(); ++k)
            r << lista->headerItem()->text(k);
        return r;
    }

    // The block's rows as "key|column|column...", and its headings.
    QStringList LinhasBloco() const
    {
        QStringList r;
        for (int i = 0; i < bloco->Modelo()->rowCount(); ++i) {
            QStringList c{FonteBlocoVB::Chave(*bloco, i)};
            for (int k = 0; k < CabecalhosBloco().size(); ++k)
                c << FonteBlocoVB::Texto(*bloco, i, k);
            r << c.join(QLatin1Char('|'));
        }
        return r;
    }
    QStringList CabecalhosBloco() const
    {
        QStringList r;
        const int n = bloco->Grade()->property("vkChavesColunas").toStringList().size();
        for (int k = 0; k < n; ++k)
            r << bloco->Modelo()->headerData(4 + k, Qt::Horizontal).toString();
        return r;
    }
    struct ContaMudancas : cadastro::GanchosLinhas {
        void Linhas_LinhaMudou(const QString&, int) override { ++vezes; }
        int vezes = 0;
    };

    QWidget tela;
    QTreeWidget* lista = nullptr;
    BlocoLinhas* bloco = nullptr;
    ContaMudancas ganchos;
    ClsCampo resposta;
};

const char kPreenche[] = "LvLK.ListItems.Clear\n"
                         "LvLK.ColumnHeaders.Clear\n"
                         "LvLK.ColumnHeaders.Add , , \"Código\"\n"
                         "LvLK.ColumnHeaders.Add , , \"Descrição\", 2880\n"
                         "LvLK.ColumnHeaders.Add , , \"Origem\"\n"
                         "Dim item, i\n"
                         "For i = 1 To 3\n"
                         "  Set item = LvLK.ListItems.Add(, \"K\" & (i * 10), \"C\" & i)\n"
                         "  item.SubItems(1) = \"Peça \" & i\n"
                         "  item.SubItems(2) = Null\n"
                         "Next\n";

TEST_F(ListViewScript, PreencheRelePorChaveEPosicaoERefaz)
{
    ASSERT_TRUE(Roda(QString::fromUtf8(kPreenche)
                     + "Resposta.Text = LvLK.ColumnHeaders.Count & \";\" & LvLK.ListItems.Count & \";\" & "
                       "LvLK.ListItems(\"k20\").SubItems(1) & \";\" & LvLK.ListItems(3).Key & \";\" & "
                       "LvLK.ListItems(\"K30\").Index & \";\" & LvLK.ColumnHeaders(2).Width & \";\" & "
                       "LvLK.ListItems(1)"));
    EXPECT_EQ(resposta.Text, QStringLiteral("3;3;Peça 2;K30;3;2880;C1"));
    EXPECT_EQ(Cabecalhos(), QStringList({"Código", "Descrição", "Origem"}));
    EXPECT_EQ(Linhas(), QStringList({"K10|C1|Peça 1|", "K20|C2|Peça 2|", "K30|C3|Peça 3|"}));
    EXPECT_EQ(lista->columnWidth(1), 192);

    // The user sorts by the description, descending, and selects a row: the script finds its rows
    // by key and reads the selection; For Each walks the rows as shown.
    lista->sortItems(1, Qt::DescendingOrder);
    lista->setCurrentItem(lista->topLevelItem(2));
    ASSERT_TRUE(Roda("Dim it, s\nFor Each it In LvLK.ListItems\n  s = s & it.Key & \" \"\nNext\n"
                     "Resposta.Text = s & LvLK.SelectedItem.Key & \" \" & LvLK.ListItems(\"K10\").Selected & \" \" & "
                     "LvLK.ListItems(\"K30\").Index"));
    EXPECT_EQ(resposta.Text, QStringLiteral("K30 K20 K10 K10 Verdadeiro 1"));

    // A second run of the filling starts from nothing; fewer columns leave fewer columns.
    ASSERT_TRUE(Roda("LvLK.ListItems.Clear\nLvLK.ColumnHeaders.Clear\nLvLK.ColumnHeaders.Add , \"cod\", \"Código\"\n"
                     "LvLK.ColumnHeaders.Add 1, , \"Ordem\"\n"
                     "LvLK.ListItems.Add , \"A\", \"1\"\nLvLK.ListItems.Add 1, \"B\", \"2\"\n"
                     "LvLK.ListItems(\"A\").SubItems(1) = \"x\"\nLvLK.ListItems.Remove \"B\"\n"
                     "Set LvLK.SelectedItem = LvLK.ListItems(1)\n"
                     "Resposta.Text = LvLK.ColumnHeaders(\"cod\").Index & \" \" & LvLK.SelectedItem.Text & \" \" & "
                     "TypeName(LvLK.ListItems(1)) & \" \" & LvLK.Enabled"));
    EXPECT_EQ(resposta.Text, QStringLiteral("2 1 ListItem Verdadeiro"));
    EXPECT_EQ(Cabecalhos(), QStringList({"Ordem", "Código"}));
    EXPECT_EQ(Linhas(), QStringList({"A|1|x"}));

    // The control's own members are still there.
    ASSERT_TRUE(Roda("LvLK.Enabled = False\nLvLK.ListItems.Clear\nResposta.Text = LvLK.ListItems.Count"));
    EXPECT_FALSE(lista->isEnabled());
    EXPECT_EQ(resposta.Text, QStringLiteral("0"));
}

TEST_F(ListViewScript, ErrosDoControleAntigo)
{
    struct Caso {
        const char* nome;
        const char* fonte;
        long erro;
    };
    // clang-format off
    const Caso casos[] = {
        {"chave repetida", "LvLK.ListItems.Add , \"K10\", \"outra\"", 35602},
        {"chave repetida sem diferenciar maiúsculas", "LvLK.ListItems.Add , \"k10\", \"outra\"", 35602},
        {"chave trocada para a de outra linha", "LvLK.ListItems(1).Key = \"K20\"", 35602},
        {"chave que não existe", "x = LvLK.ListItems(\"K99\").Text", 35601},
        {"posição além da última", "x = LvLK.ListItems(4).Text", 35600},
        {"posição zero", "x = LvLK.ListItems(0).Text", 35600},
        {"inserção além do fim", "LvLK.ListItems.Add 5, \"K5\", \"x\"", 35600},
        {"subitem além da última coluna", "LvLK.ListItems(1).SubItems(3) = \"x\"", 380},
        {"subitem zero", "x = LvLK.ListItems(1).SubItems(0)", 380},
        {"coluna que não existe", "x = LvLK.ColumnHeaders(4).Text", 35600},
        {"linha removida", "Set it = LvLK.ListItems(\"K20\")\nLvLK.ListItems.Remove 2\nx = it.Text", 91},
        {"linha de uma lista já limpa", "Set it = LvLK.ListItems(1)\nLvLK.ListItems.Clear\nit.SubItems(1) = \"x\"", 91},
        {"membro que a linha não tem", "x = LvLK.ListItems(1).Cor", 438},
    };
    // clang-format on
    int id = 910;
    for (const QString& nome : {QStringLiteral("LvLK"), QStringLiteral("LvBL")}) {
        SCOPED_TRACE(nome.toStdString());
        auto fonte = [&nome](const char* texto) { return QString::fromUtf8(texto).replace("LvLK", nome); };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.nome);
            ASSERT_TRUE(Roda(fonte(kPreenche)));
            EXPECT_FALSE(Roda(fonte(c.fonte), ++id, true));
            ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
            EXPECT_THAT(ctx->dialogos.caixas.takeFirst().texto.toStdString(),
                        StartsWith(QStringLiteral("Erro: %1 - ").arg(c.erro).toStdString()));
        }
        // A failed addition leaves the list as it was.
        ASSERT_TRUE(Roda(fonte(kPreenche)));
        EXPECT_FALSE(Roda(fonte("LvLK.ListItems.Add , \"K20\", \"x\""), ++id, true));
        ctx->dialogos.Limpa();
        EXPECT_EQ(nome == "LvLK" ? lista->topLevelItemCount() : bloco->Modelo()->rowCount(), 3);
    }
}

// The same script on a lines block: the rows are the block's (its key the list's key), the
// headings the script's; the user's sort and selection change nothing for the next script; the
// script's own moves of the current row are no move of the user's.
TEST_F(ListViewScript, LinhasDeUmBlocoComoAsDaLista)
{
    const QString preenche = QString::fromUtf8(kPreenche).replace("LvLK", "LvBL");
    ASSERT_TRUE(Roda(preenche
                     + "Resposta.Text = LvBL.ColumnHeaders.Count & \";\" & LvBL.ListItems.Count & \";\" & "
                       "LvBL.ListItems(\"k20\").SubItems(1) & \";\" & LvBL.ListItems(3).Key & \";\" & "
                       "LvBL.ListItems(\"K30\").Index & \";\" & LvBL.ColumnHeaders(2).Width & \";\" & "
                       "LvBL.ListItems(1)"));
    EXPECT_EQ(resposta.Text, QStringLiteral("3;3;Peça 2;K30;3;2880;C1"));
    EXPECT_EQ(CabecalhosBloco(), QStringList({"Código", "Descrição", "Origem"}));
    EXPECT_EQ(LinhasBloco(), QStringList({"K10|C1|Peça 1|", "K20|C2|Peça 2|", "K30|C3|Peça 3|"}));
    EXPECT_EQ(bloco->Grade()->columnWidth(5), 192);
    EXPECT_EQ(bloco->Modelo()->columnCount() - 4, 3);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(bloco->Grade()->isColumnHidden(c)) << "the key, identity, tag and check are not shown";

    // The user sorts by the description, descending, and picks a row.
    bloco->Grade()->sortByColumn(5, Qt::DescendingOrder);
    bloco->Grade()->setCurrentIndex(bloco->Modelo()->index(2, 4));
    EXPECT_EQ(ganchos.vezes, 1) << "the user's move";
    ASSERT_TRUE(Roda("Dim it, s\nFor Each it In LvBL.ListItems\n  s = s & it.Key & \" \"\nNext\n"
                     "Resposta.Text = s & LvBL.SelectedItem.Key & \" \" & LvBL.ListItems(\"K10\").Selected & \" \" & "
                     "LvBL.ListItems(\"K30\").Index"));
    EXPECT_EQ(resposta.Text, QStringLiteral("K30 K20 K10 K10 Verdadeiro 1"));

    // A row object follows its row when others are put in before it and answers 91 once removed;
    // the script's current row, rows and selection change without the row hook.
    ASSERT_TRUE(Roda("Dim a\nSet a = LvBL.ListItems(\"K20\")\nLvBL.ListItems.Add 1, \"K5\", \"C0\"\n"
                     "a.Tag = 7: a.Checked = True\nSet LvBL.SelectedItem = a\nLvBL.ListItems(\"K5\").Selected = True\n"
                     "LvBL.ListItems.Remove \"K10\"\n"
                     "Resposta.Text = a.Index & \" \" & a.Tag & \" \" & a.Checked & \" \" & LvBL.SelectedItem.Key & \" \" & "
                     "(a Is LvBL.ListItems(\"K20\")) & \" \" & (a Is LvBL.ListItems(1))"));
    EXPECT_EQ(resposta.Text, QStringLiteral("3 7 Verdadeiro K20 Verdadeiro Falso"));
    EXPECT_EQ(ganchos.vezes, 1) << "no move of the user's";
    EXPECT_EQ(LinhasBloco(), QStringList({"K5|C0||", "K30|C3|Peça 3|", "K20|C2|Peça 2|"}));
    EXPECT_TRUE(bloco->Grade()->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_TRUE(bloco->Grade()->selectionModel()->isRowSelected(2, QModelIndex()));
    EXPECT_EQ(bloco->LinhaAtual(), 2);
    // The checked row shows its box, the others none; the clerk's click is what the next script reads.
    ModeloBlocoLinhas* m = bloco->Modelo();
    EXPECT_EQ(m->data(m->index(2, 4), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_FALSE(m->data(m->index(1, 4), Qt::CheckStateRole).isValid());
    EXPECT_TRUE(m->flags(m->index(2, 4)) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(m->setData(m->index(2, 4), Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_TRUE(Roda("Resposta.Text = LvBL.ListItems(\"K20\").Checked & \" \" & LvBL.ListItems(\"K30\").Checked"));
    EXPECT_EQ(resposta.Text, QStringLiteral("Falso Falso"));

    // A second filling starts from nothing; a heading put in first moves the others right while
    // each row keeps its texts by column, as the old control did.
    ASSERT_TRUE(Roda("Set a = LvBL.ListItems(1)\nLvBL.ListItems.Clear\nLvBL.ColumnHeaders.Clear\n"
                     "LvBL.ColumnHeaders.Add , \"cod\", \"Código\"\nLvBL.ColumnHeaders.Add 1, , \"Ordem\"\n"
                     "LvBL.ListItems.Add , \"A\", \"1\"\nLvBL.ListItems(\"A\").SubItems(1) = \"x\"\n"
                     "On Error Resume Next\nx = a.Text\nResposta.Text = Err.Number & \" \" & "
                     "LvBL.ColumnHeaders(\"cod\").Index & \" \" & LvBL.Enabled"));
    EXPECT_EQ(resposta.Text, QStringLiteral("91 2 Verdadeiro"));
    EXPECT_EQ(CabecalhosBloco(), QStringList({"Ordem", "Código"}));
    EXPECT_EQ(LinhasBloco(), QStringList({"A|1|x"}));
    EXPECT_EQ(ganchos.vezes, 1);
    // A heading without text shows none, and reads back empty.
    ASSERT_TRUE(Roda("LvBL.ColumnHeaders.Add , , \"\"\nResposta.Text = \"[\" & LvBL.ColumnHeaders(3).Text & \"]\""));
    EXPECT_EQ(resposta.Text, QStringLiteral("[]"));
    EXPECT_EQ(bloco->Modelo()->headerData(6, Qt::Horizontal).toString().trimmed(), QString());
}

} // namespace
