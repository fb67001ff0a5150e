// The group rights editor on the real server: groups, the menu tree with its flags, the staging
// rows, "Confirmar", and what a cut right does to the next login.
#include "core/base/RegistroFormularios.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/telas/Principal.h"
#include "core/telas/RegistroCore.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/sistema/FrmNivelAcesso.h"
#include "testkit/ServicosTeste.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using testkit::TelaTeste;

namespace {

class EditorNivel : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        semente->Esvazia({"CadTemp", "CadMenus", "CadNivel", "CadUsu", "CadGruNivel", "CadEmp"});
        semente->Menus({{1710, 0, "Ca&dastros", "mnCad", 0},
                        {1720, 1710, "&Clientes", "MnCli"},
                        {1730, 1710, "&Matéria Prima", "mnMat"},
                        {2170, 0, "&Utilitários", "mnUtilitarios", 0},
                        {2175, 2170, "Relatório de Projetos", "mnuRelProj", 0},
                        {5091, 0, "Bloqueia alteração de Projeto Aprovado", "BloqAltProjAprov", 0, 2},
                        {5092, 0, "Bloqueia alteração de Ficha de outro usuário", "BloqAltFicha", 0, 2},
                        {9970, 0, "Serviços", "MnServ", 0, 1, 0}});
        semente->Empresa(3, "METAL FORTE");
        semente->Empresa(4, "AÇO SUL");
        semente->Grupo(7, "Produção", 3,
                       {"mnCad", testkit::Direito("MnCli").Inserir().Apagar(), "mnUtilitarios", "BloqAltProjAprov"});
        semente->Grupo(8, "Vendas", 4, {"mnCad", "mnMat"});
        semente->Grupo(9, "Sem empresa", std::nullopt);
        ctx->ctx.NomeUsuario = QStringLiteral("Ana");
        ctx->ctx.IdUsuario = 5;
    }

    static QListWidgetItem* Grupo(TelaTeste& t, const QString& inicio)
    {
        auto& l = t.Controle<QListWidget>("List1");
        for (int i = 0; i < l.count(); ++i)
            if (l.item(i)->text().startsWith(inicio))
                return l.item(i);
        ADD_FAILURE() << "grupo " << qPrintable(inicio);
        return nullptr;
    }
    static QTreeWidgetItem* No(TelaTeste& t, const char* arvore, const QString& objeto)
    {
        for (QTreeWidgetItemIterator it(&t.Controle<QTreeWidget>(arvore)); *it; ++it)
            if ((*it)->toolTip(0) == objeto)
                return *it;
        ADD_FAILURE() << "nó " << qPrintable(objeto);
        return nullptr;
    }
    static QStringList Marcados(TelaTeste& t, const char* arvore)
    {
        QStringList r;
        for (QTreeWidgetItemIterator it(&t.Controle<QTreeWidget>(arvore)); *it; ++it)
            if ((*it)->checkState(0) == Qt::Checked)
                r << (*it)->toolTip(0);
        return r;
    }
    // The four check boxes as "enabled:checked" each.
    static QString Caixas(TelaTeste& t)
    {
        QStringList r;
        for (int i = 0; i < 4; ++i) {
            auto& c = t.Controle<QCheckBox>(QStringLiteral("Chk_%1").arg(i));
            r << QStringLiteral("%1%2").arg(c.isEnabled() ? "h" : "-", c.isChecked() ? "x" : "o");
        }
        return r.join(' ');
    }
    QStringList Nivel(int grupo)
    {
        QStringList r;
        const auto rs = db->ConsultaRecordset(
                              QStringLiteral("select objeto, inserir, alterar, apagar, somenteemp, "
                                             "aplicativo from cadnivel where grupo = ? order by objeto"),
                              {grupo})
                            .Valor();
        for (const auto& l : rs->Linhas())
            r << QStringLiteral("%1:%2%3%4%5/%6")
                     .arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toString(), l.at(3).toString(),
                          l.at(4).toString(), l.at(5).toString());
        return r;
    }
    qint64 Temp() { return db->RecordCount(QStringLiteral("cadtemp"), QStringLiteral("par1 = 'Ana'")); }
};

TEST_F(EditorNivel, GrupoCarregadoEditadoEConfirmado)
{
    Sql("insert into cadtemp (par1, par2, par3, texto01) values ('Ana', 'FRMNIVELACESSOTEZ', 'NIVELACESSO', 'x')");
    auto tela = TelaTeste::Abre(*ctx, "FrmNivelAcesso", {RegistraFormkit});
    EXPECT_EQ(tela.Form().windowTitle(), "Nível de Acesso");
    // Left-over staging rows of the same user go; a group without a company is not listed.
    EXPECT_EQ(Temp(), 0);
    auto& lista = tela.Controle<QListWidget>("List1");
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.item(0)->text(), "Produção            METAL FORTE");
    EXPECT_TRUE(Marcados(tela, "Tv1").isEmpty());
    // The business product's entries are not in the tree.
    EXPECT_EQ(tela.Controle<QTreeWidget>("Tv1").topLevelItemCount(), 2);
    EXPECT_EQ(tela.Controle<QTreeWidget>("Tv2").topLevelItemCount(), 2);

    Grupo(tela, "Produção")->setCheckState(Qt::Checked);
    EXPECT_EQ(Marcados(tela, "Tv1"), (QStringList{"mnCad", "MnCli", "mnUtilitarios"}));
    EXPECT_EQ(Marcados(tela, "Tv2"), QStringList{"BloqAltProjAprov"});
    EXPECT_EQ(Temp(), 3);
    // Clientes: insert and delete blocks as stored.
    tela.Controle<QTreeWidget>("Tv1").setCurrentItem(No(tela, "Tv1", "MnCli"));
    EXPECT_EQ(Caixas(tela), "hx hx ho ho");
    // A menu (Sit 0) takes only the company restriction.
    tela.Controle<QTreeWidget>("Tv1").setCurrentItem(No(tela, "Tv1", "mnCad"));
    EXPECT_EQ(Caixas(tela), "-o -o -o ho");

    // A second group unticks the first and shows its own rights.
    Grupo(tela, "Vendas")->setCheckState(Qt::Checked);
    EXPECT_EQ(Grupo(tela, "Produção")->checkState(), Qt::Unchecked);
    EXPECT_EQ(Marcados(tela, "Tv1"), (QStringList{"mnCad", "mnMat"}));
    EXPECT_TRUE(Marcados(tela, "Tv2").isEmpty());

    // Back to Produção: Clientes ticked again by the user starts without blocks; Matéria Prima
    // gets its alter block; unticking Utilitários' only child leaves Utilitários as the user set it.
    Grupo(tela, "Produção")->setCheckState(Qt::Checked);
    No(tela, "Tv1", "MnCli")->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Marcados(tela, "Tv1"), (QStringList{"mnUtilitarios"}));
    No(tela, "Tv1", "MnCli")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Marcados(tela, "Tv1"), (QStringList{"mnCad", "MnCli", "mnUtilitarios"}));
    EXPECT_EQ(Caixas(tela), "ho ho ho ho");
    No(tela, "Tv1", "mnMat")->setCheckState(0, Qt::Checked);
    tela.Clica("Chk_2");
    tela.Clica("Chk_3");
    EXPECT_EQ(Caixas(tela), "ho ho hx hx");
    // The report under Utilitários has Sit 0: only the company restriction.
    No(tela, "Tv1", "mnuRelProj")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Caixas(tela), "-o -o -o ho");
    // Special permissions: one swapped for the other.
    No(tela, "Tv2", "BloqAltProjAprov")->setCheckState(0, Qt::Unchecked);
    No(tela, "Tv2", "BloqAltFicha")->setCheckState(0, Qt::Checked);

    // Nothing reaches CadNivel before "Confirmar".
    EXPECT_EQ(Nivel(7).size(), 4);
    tela.Clica("CmdConfirmar");
    EXPECT_THAT(tela.Mensagens(), ElementsAre("Processo concluído!"));
    EXPECT_EQ(Nivel(7),
              (QStringList{"BloqAltFicha:0000/1", "mnCad:0000/1", "MnCli:0000/1", "mnMat:0101/1", "mnuRelProj:0000/1",
                           "mnUtilitarios:0000/1"}));
    EXPECT_EQ(Nivel(8).size(), 2);

    // "Somente Empresa (Marcar)" on every ticked entry that has a staging row.
    tela.Responde("Deseja realmente marcar todo esse grupo com a opção somente empresa?", Dialogos::Resposta::Sim);
    tela.Clica("CmdMarcarEmp");
    EXPECT_THAT(
        tela.Mensagens(),
        ElementsAre("Deseja realmente marcar todo esse grupo com a opção somente empresa?", "Processo concluído!"));
    tela.Clica("CmdConfirmar");
    tela.Mensagens();
    EXPECT_EQ(db->RecordCount("cadnivel", "grupo = 7 and somenteemp = 1"), 5);
    EXPECT_EQ(db->RecordCount("cadnivel", "grupo = 7 and objeto = 'mnMat' and alterar = 1 and somenteemp = 1"), 1);

    // Unticking the group leaves nothing ticked and nothing to confirm.
    Grupo(tela, "Produção")->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(Marcados(tela, "Tv1").isEmpty());
    tela.Clica("CmdConfirmar");
    EXPECT_THAT(tela.Mensagens(), ElementsAre("Selecione um grupo antes!"));

    Grupo(tela, "Vendas")->setCheckState(Qt::Checked);
    EXPECT_EQ(Temp(), 2);
}

// A new installation: no company to choose, and the message says where it is registered.
TEST_F(EditorNivel, SemEmpresaCadastradaDizOndeCadastrar)
{
    semente->Esvazia({"CadNivel", "CadUsu", "CadGruNivel", "CadEmp"});
    auto tela = TelaTeste::Abre(*ctx, "FrmNivelAcesso", {RegistraFormkit});
    tela.Digita("Text_0", "produção");
    tela.Clica("CmdAddItem");
    EXPECT_THAT(tela.Mensagens(), ElementsAre("Cadastre antes os dados da empresa (Cadastros > Dados da Empresa)."));
    EXPECT_EQ(db->RecordCount("cadgrunivel"), 0);
}

TEST_F(EditorNivel, GruposAdicionadosEExcluidos)
{
    // A business-product group of the same description does not count.
    Sql("insert into cadgrunivel (descricao, idempresa, aplicativo) values ('Expedição', 3, 0)");
    semente->Usuario(6, "inativo", "x", 8, true);
    auto tela = TelaTeste::Abre(*ctx, "FrmNivelAcesso", {RegistraFormkit});
    auto& emp = tela.Controle<CtrlText>("CtrlEmp");

    tela.Clica("CmdAddItem");
    EXPECT_THAT(tela.Mensagens(), ElementsAre("Campo descrição não pode ser nulo!"));
    EXPECT_EQ(tela.Foco(), "Text_0");
    tela.Digita("Text_0", "produção");
    tela.Clica("CmdAddItem");
    EXPECT_THAT(tela.Mensagens(), ElementsAre("Campo empresa não pode ser nulo!"));
    emp.setCodigo("3");
    tela.Clica("CmdAddItem");
    EXPECT_THAT(tela.Mensagens(), ElementsAre("Já existe um grupo com essa descrição!"));
    // A description with a quote is a value, never SQL.
    tela.Digita("Text_0", "Expedição d'Oeste");
    tela.Clica("CmdAddItem");
    tela.Digita("Text_0", "Expedição");
    tela.Clica("CmdAddItem");
    EXPECT_TRUE(tela.Mensagens().isEmpty());
    EXPECT_EQ(db->RecordCount("cadgrunivel", "aplicativo = 1 and idempresa = 3 and descricao like 'Expedição%'"), 2);
    // The new group is the ticked one, with no rights yet.
    auto& lista = tela.Controle<QListWidget>("List1");
    EXPECT_EQ(Grupo(tela, "Expedição  ")->checkState(), Qt::Checked);
    EXPECT_TRUE(Marcados(tela, "Tv1").isEmpty());
    EXPECT_TRUE(tela.Texto("Text_0").isEmpty());

    // A group held by a user, even an inactive one, stays.
    lista.setCurrentItem(Grupo(tela, "Vendas"));
    tela.Tecla("List1", Qt::Key_Delete);
    EXPECT_THAT(tela.Mensagens(),
                ElementsAre("Não é possivel excluir este nivel porque existem usuários ligados a ele."));
    lista.setCurrentItem(Grupo(tela, "Produção"));
    tela.Responde("Deseja realmente excluir esse grupo?", Dialogos::Resposta::Nao);
    tela.Tecla("List1", Qt::Key_Delete);
    EXPECT_EQ(lista.count(), 4);
    tela.Responde("Deseja realmente excluir esse grupo?", Dialogos::Resposta::Sim);
    tela.Tecla("List1", Qt::Key_Delete);
    tela.Mensagens();
    EXPECT_EQ(lista.count(), 3);
    EXPECT_EQ(db->RecordCount("cadnivel", "grupo = 7"), 0);
    EXPECT_EQ(db->RecordCount("cadgrunivel", "id = 7"), 0);

    // Ctrl+F1: the help page of the form.
    testkit::DesktopTeste desktop(ctx->ctx);
    ASSERT_TRUE(tela.Mostra());
    tela.Tecla(Qt::Key_F1, Qt::ControlModifier);
    ASSERT_EQ(desktop.abertas.size(), 1);
    EXPECT_TRUE(desktop.abertas[0].toString().endsWith("/FrmNivelAcesso.html"))
        << qPrintable(desktop.abertas[0].toString());
}

// Cutting a group's right in the editor: the next login hides the item, the form does not open
// when reached another way, and the company restriction reaches the rights service.
TEST_F(EditorNivel, DireitoCortadoValeNoProximoLogin)
{
    semente->Menus({{1960, 0, "Plane&jamento", "mnPla", 0}, {1980, 1960, "&Posições", "MnPos"}});
    ctx->ctx.GrupoUsuario = 7;
    RegistraCore(ctx->ctx);
    RegistraFormkit(ctx->ctx);
    QStringList abertos;
    ctx->ctx.Formularios->Registra("FrmCadCli", [&](ContextoSistema&) -> QWidget* {
        abertos << "FrmCadCli";
        return new QWidget;
    });
    {
        Principal antes(ctx->ctx);
        EXPECT_TRUE(antes.Item("MnCli")->isVisible());
        EXPECT_TRUE(antes.Item("mnnivelacesso")->isEnabled());
        EXPECT_TRUE(antes.Item("MnOpcao")->isEnabled());
    }
    {
        // The maker's item shows in the maker's session only; there it is offered too.
        ctx->ctx.LoginFabricante = true;
        Principal fabricante(ctx->ctx);
        EXPECT_TRUE(fabricante.Item("MnuParamentros")->isEnabled());
        ctx->ctx.LoginFabricante = false;
    }
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmNivelAcesso");
        Grupo(tela, "Produção")->setCheckState(Qt::Checked);
        No(tela, "Tv1", "mnMat")->setCheckState(0, Qt::Checked);
        No(tela, "Tv1", "MnCli")->setCheckState(0, Qt::Unchecked);
        tela.Controle<QTreeWidget>("Tv1").setCurrentItem(No(tela, "Tv1", "mnMat"));
        tela.Clica("Chk_3");
        tela.Clica("CmdConfirmar");
        tela.Mensagens();
    }
    // The form's unload drops the staging rows.
    EXPECT_EQ(Temp(), 0);
    Principal depois(ctx->ctx);
    EXPECT_FALSE(depois.Item("MnCli")->isVisible());
    EXPECT_TRUE(depois.Item("mnCad")->isVisible());
    depois.ExecutaItem("MnCli");
    EXPECT_TRUE(abertos.isEmpty());
    EXPECT_THAT(ctx->dialogos.Textos(), ElementsAre("Seu grupo não tem permissão para abrir esta tela."));
    ClsAcesso acesso(&ctx->ctx);
    EXPECT_TRUE(acesso.Permissao("mnMat").SomenteEmpresa);
    EXPECT_FALSE(acesso.Permissao("mnCad").SomenteEmpresa);
    EXPECT_EQ(acesso.getEmpresa(), 3);
    // A register under that key sees only the group's company.
    Sql("DROP TABLE IF EXISTS TesteEmpresa");
    Sql("CREATE TABLE TesteEmpresa (Codigo integer PRIMARY KEY, Nome varchar(60), Empresa integer)");
    QWidget form;
    auto* codigo = new QLineEdit(&form);
    codigo->setObjectName("Text_0");
    codigo->setProperty("DataField", "Codigo");
    ClsCadastro cad;
    cad.setObjNivel("mnMat");
    cad.Inicializa(&form, db.get(), 0, "TesteEmpresa", "Codigo", 1, QString(), "Nome");
    EXPECT_EQ(cad.Filtro(), "Empresa=3");
}

} // namespace
