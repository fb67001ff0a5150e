// Machine groups through the form: the type, the code, the delete guard, the four reason lists
// and the quote visibility of the group's workstations, on the real server.
#include "core/dados/DBFunc.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/producao/FrmCadGrupo.h"
#include "formkit/cadastro/PainelVinculo.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// Drives the machine group form on a real database and compares what it shows with what is stored
// in the group, link and workstation tables. Each test inserts its rows first and then opens the
// form, which starts on an existing group. One button both starts a new group and saves, so its
// caption tells which state the form is in, and that state also decides which of the four link
// panels are enabled. Questions get their answer queued before the click or key that raises them,
// and they appear in the message list along with plain messages.
class Grupos : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // The link tables are listed before the registers and groups they point to. Several checks
        // count whole tables, so rows from elsewhere would spoil them.
        semente->Esvazia({"CadGrupoMaqAtraso", "CadGrupoMaqDif", "CadGrupoMaqParada", "CadGrupoMaqClaRNC",
                          "CadDescAtraso", "CadDescDif", "CadAponParada", "CadClaRNC", "CadPosto", "CadGruMaq"});
    }
    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "FrmCadGrupo", {RegistraMasterdata}); }
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        return db->ConsultaValor(sql, valores).Valor();
    }
    // Qt emits activated only when the user picks an item, not on setCurrentIndex, so it is
    // emitted by hand for the form to react as to a real choice.
    static void EscolheTipo(TelaTeste& tela, const QString& texto)
    {
        auto& cb = tela.Controle<QComboBox>("cbTipo");
        cb.setCurrentIndex(cb.findText(texto));
        Q_EMIT cb.activated(cb.currentIndex());
    }
    // Column 1 holds the description; the result keeps the order of the list.
    static QStringList Itens(const QTreeWidget& lista)
    {
        QStringList r;
        for (int i = 0; i < lista.topLevelItemCount(); ++i)
            r << lista.topLevelItem(i)->text(1);
        return r;
    }
};

TEST_F(Grupos, CriadoEditadoEExcluidoComAsMensagensDoCadastro)
{
    // The 999991 row shows that a new code ignores the reserved range: the next one is 3 + 1 = 4,
    // not 999992.
    Sql("INSERT INTO CadGruMaq (Codigo, Descricao, Tipo) VALUES (3, 'DOBRAS', NULL), (999991, 'RESERVADO', 2)");
    auto tela = Abre();
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Grupo de Máquinas");
    EXPECT_EQ(tela.Texto("Text_1"), "DOBRAS");
    EXPECT_EQ(tela.Texto("cbTipo"), "Outros") << "a null type";
    // Other parts of the system read these values.
    auto& cb = tela.Controle<QComboBox>("cbTipo");
    ASSERT_EQ(cb.count(), 22);
    // The stored type equals the position in the list, so an item added in the middle would change
    // the meaning of every saved type after it. "Laser" is stored as 5 and "Dobradeira" as 8
    // below.
    for (int i = 0; i < cb.count(); ++i)
        EXPECT_EQ(cb.itemData(i).toInt(), i) << cb.itemText(i).toStdString();
    EXPECT_EQ(cb.itemText(3), "Serviço de terceiros");
    EXPECT_EQ(cb.itemText(21), "Pintura");

    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Texto("Text_0"), "NOVO");
    // The first click started a new group; this one tries to save it without a description.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessario definir uma descrição para o grupo de maquinas."});
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar") << "still a new group";
    tela.Digita("Text_1", "LASERS");
    EscolheTipo(tela, "Laser");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Texto("Text_0"), "4") << "the largest code below 999991 plus one";
    EXPECT_EQ(Valor("SELECT Tipo FROM CadGruMaq WHERE Codigo = 4").toInt(), 5);

    // The type alone starts editing and goes to the change log.
    EscolheTipo(tela, "Dobradeira");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT Tipo FROM CadGruMaq WHERE Codigo = 4").toInt(), 8);
    // Joining with a null gives null in SQL, so this also proves that both the old and the new
    // value were logged.
    EXPECT_EQ(Valor("SELECT ValAnt || '>' || ValPos FROM CadAltDad WHERE Campo = 'Tipo'").toString(), "5>8");

    // A workstation of the group: the question first, then the guard refuses.
    Sql("INSERT INTO CadPosto (Codigo, Descricao, Tipo) VALUES ('L1', 'LASER 1', 4)");
    tela.Responde("Deseja realmente excluir este Grupo de Máquinas?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente excluir este Grupo de Máquinas?",
                           "Existem Postos de trabalho que utilizam esse grupo de máquinas."}));
    EXPECT_EQ(Valor("SELECT count(*) FROM CadGruMaq WHERE Codigo = 4").toInt(), 1);
    // With the workstation gone the guard no longer applies, and the answer alone decides: "Nao"
    // keeps the group, "Sim" deletes it.
    Sql("DELETE FROM CadPosto");
    tela.Responde("Deseja realmente excluir este Grupo de Máquinas?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadGruMaq WHERE Codigo = 4").toInt(), 1);
    tela.Responde("Deseja realmente excluir este Grupo de Máquinas?", R::Sim);
    tela.Clica("CmdExcluir");
    // Just the two questions; a refusal would have been a third entry.
    EXPECT_EQ(tela.Mensagens().size(), 2);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadGruMaq WHERE Codigo = 4").toInt(), 0);
}

// Each tab: one reason linked, the same one refused, all the rest at once (and again: nothing
// more), one unlinked; another group's links stay as they were.
TEST_F(Grupos, AsQuatroListasDeMotivos)
{
    Sql("INSERT INTO CadGruMaq (Codigo, Descricao, Tipo) VALUES (1, 'LASERS', 5), (2, 'SOLDAS', 9)");
    Sql("INSERT INTO CadDescAtraso (Descricao) VALUES ('FALTA DE MATERIAL'), ('ATRASO NO SETUP'), ('CHUVA')");
    Sql("INSERT INTO CadDescDif (Descricao) VALUES ('PERDA NO CORTE'), ('CHAPA CURTA'), ('REFUGO')");
    // ALMOCO is the one stop not tied to a machine, so add-all must link three of these four rows.
    Sql("INSERT INTO CadAponParada (Descricao, isMaquina) VALUES ('QUEBRA', 1), ('MANUTENCAO', 1), "
        "('ALMOCO', 0), ('SEM ENERGIA', 1)");
    Sql("INSERT INTO CadClaRNC (Descricao) VALUES ('DIMENSIONAL'), ('ACABAMENTO'), ('MATERIAL')");
    // The group column is AutoGrupoMaq in two link tables and AutoGruMaq in the other two, so each
    // case carries its own names. The order of the cases must match the tabs and form.Vinculos,
    // since one index walks all three.
    struct Caso {
        const char* tabela;
        const char* registro;
        const char* colunaMotivo;
        const char* colunaGrupo;
        const char* primeiro; // the reason linked on its own
        QStringList todos;    // the list after add-all, by description
        const char* duplicado;
        const char* pergunta;
        const char* exclui;
    };
    // clang-format off
    const Caso casos[4] = {
        {"CadGrupoMaqAtraso", "CadDescAtraso", "AutoDescAtraso", "AutoGrupoMaq", "CHUVA",
         {"ATRASO NO SETUP", "CHUVA", "FALTA DE MATERIAL"},
         "Esta descrição de atraso já esta habilitada para este grupo de máquinas.",
         "Deseja adicionar todas as descrições de atraso?", "Deseja realmente deletar esta descrição de atraso?"},
        {"CadGrupoMaqDif", "CadDescDif", "AutoDescDif", "AutoGrupoMaq", "REFUGO",
         {"CHAPA CURTA", "PERDA NO CORTE", "REFUGO"},
         "Este motivo já esta habilitada para este grupo de máquinas.",
         "Deseja adicionar todas as descrições de quantidade inferior?",
         "Deseja realmente deletar este motivo de quantidade inferior?"},
        {"CadGrupoMaqParada", "CadAponParada", "AutoAponParada", "AutoGruMaq", "QUEBRA",
         {"MANUTENCAO", "QUEBRA", "SEM ENERGIA"}, // never the employee's lunch break
         "Este motivo já esta habilitado para este grupo de máquinas.",
         "Deseja adicionar todas as descrições de Máquina parada?",
         "Deseja realmente deletar este motivo parada de máquina?"},
        {"CadGrupoMaqClaRNC", "CadClaRNC", "AutoClaRNC", "AutoGruMaq", "MATERIAL",
         {"ACABAMENTO", "DIMENSIONAL", "MATERIAL"},
         "Esta Classificação já esta habilitada para este grupo de máquinas.",
         "Deseja adicionar todas as Classificações de RNC?", "Deseja realmente deletar esta classificação de rnc?"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // Table and column names cannot be bound as parameters, so they are put into the text.
        // Group 2 gets the reason with the lowest Auto; add-all on group 1 must still link that
        // same reason, which shows that duplicates are judged per group.
        const QString tabela = QString::fromLatin1(c.tabela);
        // The other group already has one reason of this register.
        Sql(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT min(Auto), 2 FROM %4")
                .arg(tabela, c.colunaMotivo, c.colunaGrupo, c.registro));
    }
    auto tela = Abre();
    ASSERT_EQ(tela.Texto("Text_1"), "LASERS");
    auto& form = tela.Form<FrmCadGrupo>();
    for (int i = 0; i < 4; ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.tabela);
        PainelVinculo& aba = *form.Vinculos[i];
        form.SSTab1->setCurrentIndex(i);
        ASSERT_TRUE(aba.isEnabled());
        const QString botao = aba.Tabela().botao, lista = aba.Tabela().lista;
        // Counts rows in the database, while Itens reads the list on screen; checking both catches
        // a list that was refreshed without a save, or the reverse.
        auto links = [&](int grupo) {
            return Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(c.tabela, c.colunaGrupo), {grupo})
                .toInt();
        };
        // The database numbers the reasons, so the code is looked up by description instead of
        // assumed.
        const QString codigo =
            Valor(QStringLiteral("SELECT Auto FROM %1 WHERE Descricao = ?").arg(c.registro), {c.primeiro}).toString();

        aba.Lookup->setCodigo(codigo);
        tela.Clica(botao);
        EXPECT_EQ(tela.Mensagens(), QStringList{});
        EXPECT_EQ(Itens(*aba.Colunas), QStringList{c.primeiro});
        EXPECT_EQ(aba.Lookup->Codigo(), QString()) << "the lookup is cleared";
        aba.Lookup->setCodigo(codigo);
        tela.Clica(botao);
        EXPECT_EQ(tela.Mensagens(), QStringList{c.duplicado});
        EXPECT_EQ(links(1), 1);

        // With an empty lookup the same button offers to add everything, after a question.
        aba.Lookup->Clear();
        tela.Responde(c.pergunta, R::Sim);
        tela.Clica(botao);
        EXPECT_EQ(Itens(*aba.Colunas), c.todos);
        tela.Responde(c.pergunta, R::Sim);
        tela.Clica(botao);
        // Two questions and nothing else: repeating add-all raises no duplicate message for
        // reasons already linked.
        EXPECT_EQ(tela.Mensagens().size(), 2);
        EXPECT_EQ(links(1), c.todos.size()) << "nothing linked twice";
        EXPECT_EQ(links(2), 1) << "the other group's links are its own";

        aba.Colunas->setCurrentItem(aba.Colunas->topLevelItem(0));
        tela.Responde(c.exclui, R::Nao);
        tela.Tecla(lista, Qt::Key_Delete);
        EXPECT_EQ(links(1), c.todos.size());
        tela.Responde(c.exclui, R::Sim);
        tela.Tecla(lista, Qt::Key_Delete);
        EXPECT_EQ(tela.Mensagens().size(), 2);
        EXPECT_EQ(Itens(*aba.Colunas), c.todos.mid(1));
        EXPECT_EQ(links(1), c.todos.size() - 1);
    }
    // Back to the first tab, so the capture does not depend on where the loop ended.
    form.SSTab1->setCurrentIndex(0);
    tela.Captura();
}

TEST_F(Grupos, ListasEsperamOGrupoGravado)
{
    Sql("INSERT INTO CadGruMaq (Codigo, Descricao, Tipo) VALUES (1, 'LASERS', 5)");
    Sql("INSERT INTO CadDescAtraso (Descricao) VALUES ('CHUVA')");
    Sql("INSERT INTO CadGrupoMaqAtraso (AutoDescAtraso, AutoGrupoMaq) SELECT Auto, 1 FROM CadDescAtraso");
    auto tela = Abre();
    auto& form = tela.Form<FrmCadGrupo>();
    // Returns the states in tab order: delays, lower quantities, machine stops, RNC classes.
    auto habilitadas = [&] {
        QList<bool> r;
        for (PainelVinculo* v : form.Vinculos)
            r << v->isEnabled();
        return r;
    };
    EXPECT_EQ(habilitadas(), (QList<bool>{true, true, true, true}));
    EXPECT_EQ(Itens(*form.Vinculos[0]->Colunas), QStringList{"CHUVA"});

    // Typing in the description is enough to start an edit. The group already has a code, so the
    // last two panels stay usable.
    tela.Digita("Text_1", "LASERS CO2");
    EXPECT_EQ(habilitadas(), (QList<bool>{false, false, true, true})) << "editing holds delays and quantities";
    // Drops the edit; otherwise the next click on CmdAdicionar would save it instead of starting a
    // new group.
    tela.Tecla("Text_1", Qt::Key_Escape);

    tela.Clica("CmdAdicionar");
    EXPECT_EQ(habilitadas(), (QList<bool>{false, false, false, false})) << "a new group has no code to link to";
    // The previous group's CHUVA must leave the list, or it would look linked to the new group.
    EXPECT_EQ(form.Vinculos[0]->Colunas->topLevelItemCount(), 0);
    tela.Digita("Text_1", "PRENSAS");
    tela.Clica("CmdAdicionar");
    // The largest code was 1, so the new group gets 2, and with a stored code all the panels open
    // again.
    EXPECT_EQ(tela.Texto("Text_0"), "2");
    EXPECT_EQ(habilitadas(), (QList<bool>{true, true, true, true}));
}

TEST_F(Grupos, PostosDoGrupoVisiveisNoOrcamento)
{
    // L3 is visible from the start and S1 belongs to group 2, so the test can tell "all of this
    // group" from "all workstations" and from a toggle that would hide L3.
    Sql("INSERT INTO CadGruMaq (Codigo, Descricao, Tipo) VALUES (1, 'LASERS', 5), (2, 'SOLDAS', 9)");
    Sql("INSERT INTO CadPosto (Codigo, Descricao, Tipo, MosOrc) VALUES ('L1', 'LASER 1', 1, 0), "
        "('L2', 'LASER 2', 1, 0), ('L3', 'LASER 3', 1, 1), ('S1', 'SOLDA 1', 2, 0)");
    auto tela = Abre();
    ASSERT_EQ(tela.Texto("Text_0"), "1");
    EXPECT_EQ(tela.Controle<QPushButton>("CmdVisGru").toolTip(),
              "Fazer visíveis no orçamento todos os postos deste grupo de máquina.");
    const QString pergunta = "Deseja definir todos os postos de trabalho deste grupo como visíveis no orçamento?";
    tela.Responde(pergunta, R::Nao);
    tela.Clica("CmdVisGru");
    // After "Nao" only L3 counts, as before the click.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadPosto WHERE MosOrc = 1").toInt(), 1);
    tela.Responde(pergunta, R::Sim);
    tela.Clica("CmdVisGru");
    // Read once for both attempts: the question appears twice, the success text only after "Sim".
    EXPECT_EQ(tela.Mensagens(), (QStringList{pergunta, pergunta, "Postos definidos com Sucesso!"}));
    EXPECT_EQ(Valor("SELECT string_agg(Codigo, ',' ORDER BY Codigo) FROM CadPosto WHERE MosOrc = 1").toString(),
              "L1,L2,L3");
}

TEST_F(Grupos, CadastrarAbreORegistroDoMotivo)
{
    Sql("INSERT INTO CadGruMaq (Codigo, Descricao, Tipo) VALUES (1, 'LASERS', 5)");
    auto tela = Abre();
    tela.Clica("CmdCadastrarAtraso");
    QWidget* aberto = nullptr;
    // The register opens as a window of its own, so it is searched among the top-level widgets by
    // object name; the visibility test skips a form that exists but is not shown.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FrmCadDescAtraso" && w->isVisible())
            aberto = w;
    ASSERT_NE(aberto, nullptr);
    // Closed here so that the window does not stay open behind the rest of the test.
    aberto->close();
    // The RNC classes belong to the quality module.
    tela.Form<FrmCadGrupo>().SSTab1->setCurrentIndex(3);
    tela.Clica("CmdCadastrarClaRNC");
    EXPECT_EQ(tela.Mensagens(), QStringList{"A tela FrmCadClaRNC não está disponível nesta instalação."});
}

} // namespace
