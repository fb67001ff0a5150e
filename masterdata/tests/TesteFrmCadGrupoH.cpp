// The group tree editor through the form fixture: the tree, adding, editing and deleting with
// their messages.
#include "SuiteGrupoH.h"

#include "masterdata/RegistroMasterdata.h"
#include "masterdata/grupos/FrmCadGrupoH.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// Each test starts from a tree of six groups, four of them system groups, with B as the one nested
// group. The ids kept in a and b let a test select a node or query a row without searching by
// description.
class FrmCadGrupoHTeste : public SuiteGrupoH {
protected:
    void SetUp() override
    {
        SuiteGrupoH::SetUp();
        // four system groups, then A with its child B
        for (int i = 1; i <= 4; ++i)
            Grupo(0, QStringLiteral("SISTEMA%1").arg(i));
        a = Grupo(0, "A");
        // The 0 creates B with its description not shown, so ChkMostra starts unticked for B. The
        // editing test relies on that start value.
        b = Grupo(a, "B", 0);
    }
    // Id 0 stands for the root node, which has no group row and so cannot be found through No. Any
    // other id goes through the form's own lookup.
    void Seleciona(TelaTeste& tela, qint32 id)
    {
        auto& form = tela.Form<FrmCadGrupoH>();
        tela.Controle<QTreeWidget>("Tv1").setCurrentItem(id == 0 ? tela.Controle<QTreeWidget>("Tv1").topLevelItem(0)
                                                                 : form.No(id));
    }
    int a = 0, b = 0;
};

TEST_F(FrmCadGrupoHTeste, ArvoreInclusaoEAlteracao)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmCadGrupoH", {RegistraMasterdata});
    auto& form = tela.Form<FrmCadGrupoH>();
    auto& arvore = tela.Controle<QTreeWidget>("Tv1");
    EXPECT_EQ(form.windowTitle(), "Cadastro de Grupos");
    ASSERT_EQ(arvore.topLevelItemCount(), 1);
    EXPECT_EQ(arvore.topLevelItem(0)->text(0), "Produtos");
    // The four system groups and A make five. B is not counted, because it hangs under A.
    EXPECT_EQ(arvore.topLevelItem(0)->childCount(), 5);
    ASSERT_NE(form.No(b), nullptr);
    EXPECT_EQ(form.No(b)->parent(), form.No(a));
    EXPECT_EQ(tela.Texto("TxtDescricao"), "Produtos");

    // a child of A: quotes become back quotes, capitals
    Seleciona(tela, a);
    EXPECT_EQ(tela.Texto("TxtDescricao"), "A");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    EXPECT_FALSE(arvore.isEnabled());
    // empty, then the sibling's description
    tela.Clica("CmdAdicionar");
    tela.Digita("TxtDescricao", "b");
    tela.Clica("CmdAdicionar");
    // Reading the messages also empties the list, which is why the last check of this test can
    // expect none. The typed "b" clashes with the stored "B", so the comparison does not depend on
    // case.
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"O campo descrição é obrigatório.", "Já existe um grupo com esta descrição neste nível."}));
    tela.Controle<QLineEdit>("TxtDescricao").clear();
    tela.Digita("TxtDescricao", "d'água");
    // the check box keeps what the selected group showed
    EXPECT_TRUE(tela.Controle<QCheckBox>("ChkMostra").isChecked());
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(form.EstadoAtual(), FrmCadGrupoH::Estado::Navegando);
    EXPECT_EQ(Texto("SELECT descricao || '|' || mostradescricao || '|' || ds_completa FROM cadgruh "
                    "WHERE descricao LIKE 'D%'"),
              QString::fromUtf8("D`ÁGUA|1|A D`ÁGUA"));
    // B and the group just saved: the open tree shows the new node without the form being
    // reopened.
    EXPECT_EQ(form.No(a)->childCount(), 2);

    // editing B: only the check box, then cancel restores
    Seleciona(tela, b);
    tela.Clica("ChkMostra");
    EXPECT_EQ(form.EstadoAtual(), FrmCadGrupoH::Estado::Editando);
    tela.Clica("CmdExcluir"); // "&Cancelar"
    EXPECT_FALSE(tela.Controle<QCheckBox>("ChkMostra").isChecked());
    // The cancel put the box back to unticked, so this click ticks it again and starts a second
    // edit, which the next click saves.
    tela.Clica("ChkMostra");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Texto(QStringLiteral("SELECT ds_completa FROM cadgruh WHERE id_gru = %1").arg(b)), "A B");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
}

TEST_F(FrmCadGrupoHTeste, Exclusao)
{
    const int c = Grupo(b, "C");
    const int livre = Grupo(0, "LIVRE");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadGrupoH", {RegistraMasterdata});
    auto& form = tela.Form<FrmCadGrupoH>();
    // Delete on the root does nothing
    Seleciona(tela, 0);
    tela.Tecla("Tv1", Qt::Key_Delete);
    Seleciona(tela, 2);
    tela.Clica("CmdExcluir");
    // The product sits on C, two levels below A, yet it blocks deleting A: the check covers the
    // whole branch and not just the selected group.
    Sql(QStringLiteral("INSERT INTO cadpro (codigo, grupoh) VALUES ('P', %1)").arg(c));
    Seleciona(tela, a);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Este grupo não pode ser deletado porque faz parte dos grupos do sistema.",
                           "Não é possivel excluir este Grupo porque ele tem produtos relacionados a ele."}));
    Sql("DELETE FROM cadpro");
    // No keeps the branch; Yes deletes it whole
    tela.Responde("Este Grupo contém Subgrupos, deseja deletar todos?", R::Nao);
    tela.Clica("CmdExcluir");
    // Four system groups, A, B, C and LIVRE make eight. Answering Yes then removes A, B and C,
    // leaving five, and deleting LIVRE leaves four.
    EXPECT_EQ(Conta("cadgruh"), 8);
    tela.Responde("Este Grupo contém Subgrupos, deseja deletar todos?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Conta("cadgruh"), 5);
    EXPECT_EQ(form.No(a), nullptr);
    EXPECT_EQ(form.No(c), nullptr);
    Seleciona(tela, livre);
    // A group without children gets a different question from a branch. The answer is queued
    // before the key press because the dialog appears during it.
    tela.Responde("Deseja deletar este Grupo?", R::Sim);
    tela.Tecla("Tv1", Qt::Key_Delete);
    EXPECT_EQ(Conta("cadgruh"), 4);
}

} // namespace
