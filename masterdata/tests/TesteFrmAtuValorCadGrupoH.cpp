// The mass value update form through the form fixture: listing by branch and type, the count,
// F2 and F3, and the update.
#include "SuiteGrupoH.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/grupos/ArvoreGrupos.h"
#include "masterdata/grupos/FrmAtuValorCadGrupoH.h"
#include "testkit/TelaTeste.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

using testkit::TelaTeste;

class FrmAtuValorCadGrupoHTeste : public SuiteGrupoH {
protected:
    void SetUp() override
    {
        SuiteGrupoH::SetUp();
        chapas = Grupo(0, "CHAPAS");
        finas = Grupo(chapas, "FINAS");
        Sql(QStringLiteral("INSERT INTO cadpro (codigo, grupoh, descricao, avista, tipoproduto) "
                           "SELECT 'P' || n, CASE WHEN n <= 6 THEN %1 ELSE %2 END, 'CHAPA ' || n, n * 1.5, "
                           "CASE WHEN n = 10 THEN 3 ELSE 1 END FROM generate_series(1, 10) n")
                .arg(chapas)
                .arg(finas));
    }
    int chapas = 0, finas = 0;
};

TEST_F(FrmAtuValorCadGrupoHTeste, ListaMarcaEAtualiza)
{
    ConfiguracaoUsuario::Grava(ctx->ctx.TituloPrograma, "FrmAtuValorCadGrupoH", "Campo", 1);
    auto tela = TelaTeste::Abre(*ctx, "FrmAtuValorCadGrupoH", {RegistraMasterdata});
    auto& form = tela.Form<FrmAtuValorCadGrupoH>();
    auto& arvore = tela.Controle<QTreeWidget>("Tv1");
    auto& lista = tela.Controle<QTreeWidget>("LV1");
    EXPECT_EQ(form.windowTitle(), "Atualizar Valores Grupo");
    EXPECT_EQ(tela.Controle<QComboBox>("ComboCampo").currentText(), "Valor de venda");
    // raw materials ticked, finished products not
    auto& tipos = tela.Controle<QTreeWidget>("LV2");
    for (int i = 0; i < tipos.topLevelItemCount(); ++i)
        EXPECT_EQ(tipos.topLevelItem(i)->checkState(0) == Qt::Checked,
                  tipos.topLevelItem(i)->text(1) == QString::fromUtf8("Matéria Prima"))
            << qPrintable(tipos.topLevelItem(i)->text(1));

    // the root lists nothing; the top group its branch but the finished product
    arvore.setCurrentItem(ArvoreGrupos::No(&arvore, finas));
    EXPECT_EQ(lista.topLevelItemCount(), 3);
    arvore.setCurrentItem(ArvoreGrupos::No(&arvore, chapas));
    ASSERT_EQ(lista.topLevelItemCount(), 9);
    EXPECT_EQ(lista.topLevelItem(0)->text(2), "1,5");
    EXPECT_EQ(tela.Texto("lbItems"), "9 itens serão afetados.");
    lista.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    lista.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(form.Marcados(), 7);
    EXPECT_EQ(tela.Texto("lbItems"), "7 itens serão afetados.");
    tela.Tecla("LV1", Qt::Key_F3);
    EXPECT_EQ(tela.Texto("lbItems"), "2 itens serão afetados.");
    tela.Tecla("LV1", Qt::Key_F2);
    EXPECT_EQ(form.Marcados(), 9);
    lista.topLevelItem(0)->setCheckState(0, Qt::Unchecked);

    tela.Digita("Text_0", "2,5");
    tela.Responde("Serão atualizados 8 registros. Deseja continuar?", Dialogos::Resposta::Sim);
    tela.Clica("cmdAtualizar");
    EXPECT_TRUE(tela.Mensagens().join('\n').contains("Serão atualizados 8 registros."));
    EXPECT_EQ(Conta("cadpro", "avista = 2.5"), 8);
    EXPECT_EQ(Conta("cadalt", "tela = 'FrmCadMP'"), 8);
    // the list shows the new values
    EXPECT_EQ(lista.topLevelItem(1)->text(2), "2,5");
}

} // namespace
