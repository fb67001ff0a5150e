#include "FixtureLookup.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/FrmLocalizar.h"

#include "core/base/ConfiguracaoUsuario.h"

#include <QTreeWidget>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

using testkit::TelaTeste;

// The search dialog driven through the lookup as the user opens it (F7), acting inside its loop.
class FrmLocalizarTeste : public SuiteLookup {
protected:
    // Opens the dialog, runs acao in it and returns what the lookup holds afterwards.
    void Localiza(std::function<void(TelaTeste&, FrmLocalizar&)> acao)
    {
        auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmLocalizar", [&](TelaTeste& t) {
            acao(t, t.Form<FrmLocalizar>());
            if (t.Aberta())
                t.Clica("CmdCancela");
        });
        tela->Tecla("Text2", Qt::Key_F7);
        EXPECT_EQ(vigia.Aberturas(), 1);
    }
    static QString Grade(FrmLocalizar& f, int linha, const QString& campo)
    {
        return f.Rst()->Valor(linha, campo).toString();
    }
};

TEST_F(FrmLocalizarTeste, AchaSemDiferencaDeMaiusculasEAvisaLetrasEmCampoNumerico)
{
    AbrePadrao();
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(7); // "Em qualquer parte"
        t.Digita("Text", "parafuso");
        EXPECT_EQ(f.Rst()->rowCount(), 2);
        EXPECT_EQ(Grade(f, 0, "descricao"), "PARAFUSO ALLEN");
        EXPECT_EQ(t.Texto("LblNrReg"), "Registros: 2");
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(8); // "Que contenha": every word
        t.Digita("Text", "sext   parafuso");
        EXPECT_EQ(f.Rst()->rowCount(), 1);
        // Letters on the number field: the notice, and the list without a keyword condition.
        t.Controle<QComboBox>("DbCampo").setCurrentIndex(0);
        t.Digita("Text", "abc");
        EXPECT_EQ(t.Texto("LblAviso"), "Palavra-Chave deve ser númerica!");
        EXPECT_EQ(f.Rst()->rowCount(), 5);
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(2); // ">="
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
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM tb_item").Valor().toInt(), 6);
}

TEST_F(FrmLocalizarTeste, LimiteDeCemLinhasECabecalhoOrdenaPrimeiroDescendente)
{
    Sql("INSERT INTO tb_item SELECT g, 'ITEM ' || lpad(g::text, 4, '0'), 'UN', 1 FROM generate_series(100, 349) g");
    AbrePadrao();
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        EXPECT_TRUE(f.Rst()->Consulta().contains("SELECT * FROM ("));
        EXPECT_EQ(f.Rst()->Total(), 100);
        EXPECT_EQ(t.Texto("LblNrReg"), "Registros: 100");
        t.Clica("ChkLimite");
        EXPECT_EQ(f.Rst()->Total(), 255);
        EXPECT_LT(f.Rst()->rowCount(), 255) << "the rows page from the server";
        EXPECT_TRUE(f.Rst()->GaranteLinha(254));
        EXPECT_EQ(Grade(f, 254, "descricao"), "PORCA");
        auto* h = t.Controle<QTableView>("DBGrid").horizontalHeader();
        Q_EMIT h->sectionClicked(0);
        EXPECT_EQ(Grade(f, 0, "codigo"), "349") << "the first click sorts descending";
        Q_EMIT h->sectionClicked(0);
        EXPECT_EQ(Grade(f, 0, "codigo"), "1");
    });
}

TEST_F(FrmLocalizarTeste, EscolherDevolveOCodigoEGuardaAsEscolhasDoUsuario)
{
    AbrePadrao();
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        t.Controle<QComboBox>("DbCondicao").setCurrentIndex(6);
        t.Digita("Text", "porc");
        ASSERT_EQ(f.Rst()->rowCount(), 1);
        t.Clica("ChkLimite");
        t.Tecla("DBGrid", Qt::Key_Return);
    });
    EXPECT_TRUE(ctrl->Escolheu());
    EXPECT_EQ(ctrl->Codigo(), "2");
    EXPECT_EQ(Text(2), "PORCA");
    const QString app = ctx->ctx.TituloPrograma;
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
    EXPECT_FALSE(ctrl->Escolheu());
    // The customisation button is the maker's session's only.
    EXPECT_FALSE(ctx->ctx.LoginFabricante);
    Localiza([&](TelaTeste& t, FrmLocalizar&) { EXPECT_FALSE(t.Controle<QWidget>("CmdAdd").isVisible()); });
}

TEST_F(FrmLocalizarTeste, ArvoreDeGruposFiltraALista)
{
    Sql("DROP TABLE IF EXISTS tb_grupo");
    Sql("CREATE TABLE tb_grupo (id_gru integer, pai integer, hierarquia citext, descricao citext)");
    Sql("INSERT INTO tb_grupo VALUES (1, 0, '01', 'METAIS'), (2, 1, '01.02', 'ACO'), (3, 0, '02', 'TINTAS')");
    Sql("ALTER TABLE tb_item ADD COLUMN grupo integer");
    Sql("UPDATE tb_item SET grupo = CASE WHEN codigo IN (1, 7) THEN 2 WHEN codigo = 5 THEN 1 ELSE 3 END");
    ctrl->Abre("SELECT tb_item.codigo, tb_item.descricao FROM tb_item INNER JOIN tb_grupo ON tb_item.grupo = "
               "tb_grupo.id_gru Order by tb_item.descricao",
               db.get(), "codigo", "descricao", "descricao", "hierarquia", "pai", "id_gru", "descricao",
               "SELECT tb_grupo.id_gru, tb_grupo.descricao, tb_grupo.hierarquia, tb_grupo.pai FROM tb_grupo");
    Localiza([&](TelaTeste& t, FrmLocalizar& f) {
        auto& arvore = t.Controle<QTreeWidget>("Tv1");
        ASSERT_EQ(arvore.topLevelItemCount(), 1);
        QTreeWidgetItem* raiz = arvore.topLevelItem(0);
        EXPECT_EQ(raiz->text(0), "Geral");
        ASSERT_EQ(raiz->childCount(), 2);
        QTreeWidgetItem* metais = raiz->child(0);
        EXPECT_EQ(metais->text(0), "METAIS");
        Q_EMIT arvore.itemClicked(metais, 0);
        EXPECT_EQ(f.Rst()->rowCount(), 3) << "the group and the groups below it";
        Q_EMIT arvore.itemClicked(metais->child(0), 0);
        EXPECT_EQ(f.Rst()->rowCount(), 2);
        Q_EMIT arvore.itemClicked(raiz, 0);
        EXPECT_EQ(f.Rst()->rowCount(), 6);
    });
}
