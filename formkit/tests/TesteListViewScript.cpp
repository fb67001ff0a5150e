// The list view as the old scripts drive it, over a QTreeWidget of a screen.
#include "formkit/script/ClsCampo.h"
#include "formkit/script/ListViewVB.h"
#include "formkit/script/clsScript.h"
#include "testkit/SuiteBanco.h"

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

    QWidget tela;
    QTreeWidget* lista = nullptr;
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
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(Roda(QString::fromUtf8(kPreenche)));
        EXPECT_FALSE(Roda(QString::fromUtf8(c.fonte), ++id, true));
        ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
        EXPECT_THAT(ctx->dialogos.caixas.takeFirst().texto.toStdString(),
                    StartsWith(QStringLiteral("Erro: %1 - ").arg(c.erro).toStdString()));
    }
    // A failed addition leaves the list as it was.
    ASSERT_TRUE(Roda(QString::fromUtf8(kPreenche)));
    EXPECT_FALSE(Roda(QStringLiteral("LvLK.ListItems.Add , \"K20\", \"x\""), 990, true));
    ctx->dialogos.Limpa();
    EXPECT_EQ(lista->topLevelItemCount(), 3);
}

} // namespace
