// What the reason registers add to the family: the kind of a stop reason and the workstations
// of a scrap reason or defect.
#include "formkit/cadastro/PainelVinculo.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/producao/FrmCadRefDefeito.h"
#include "masterdata/producao/FrmCadRefMotivo.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QListWidget>
#include <QRadioButton>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// Drives the register forms for stop reasons, scrap reasons and defects, and compares what they
// show with the rows they store. SetUp empties the tables involved and plants four workstations,
// from which the expected link lists follow. Each test inserts its records before opening the
// form, because the form is expected to show the first of them at once. The answer to a question
// box is queued with Responde before the click or key that raises the question.
class Motivos : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // Rows that name a reason, a defect or a workstation go before the rows they name.
        Sql("DELETE FROM CadAponParada");
        Sql("DELETE FROM CadRefMotPos");
        Sql("DELETE FROM CadRefDefPos");
        Sql("DELETE FROM CadRefMotivo");
        Sql("DELETE FROM CadRefDefeito");
        Sql("DELETE FROM CadPosto");
        // P9 is the inactive one, there to show that linking all workstations does not skip it.
        Sql("INSERT INTO CadPosto (Codigo, Descricao, Inativo) VALUES ('P1', 'CORTE', 0), ('P2', 'DOBRA', 0), "
            "('P3', 'SOLDA', 0), ('P9', 'ANTIGO', 1)");
    }
    QVariant Valor(const QString& sql) { return db->ConsultaValor(sql).Valor(); }
    QStringList Postos(const QString& tabela, const QString& coluna, int codigo)
    {
        QStringList r;
        // Table and column names cannot be bound as parameters, so they go into the text, while
        // the code is bound. The ORDER BY lets the tests compare exact lists whatever the order of
        // insertion.
        auto rs = db->ConsultaRecordset(
            QStringLiteral("SELECT Posto FROM %1 WHERE %2 = ? ORDER BY Posto").arg(tabela, coluna), {codigo});
        for (rs.Valor()->MoveFirst(); !rs.Valor()->Eof(); rs.Valor()->MoveNext())
            r << rs.Valor()->Value(0).toString();
        return r;
    }
    static QStringList Itens(const QListWidget& lista)
    {
        QStringList r;
        for (int i = 0; i < lista.count(); ++i)
            r << lista.item(i)->text();
        return r;
    }
};

TEST_F(Motivos, TipoDaParada)
{
    // The button index runs against the stored value: isMaquina 0 checks OptTipo_1 and isMaquina 1
    // checks OptTipo_0.
    Sql("INSERT INTO CadAponParada (Descricao, isMaquina) VALUES ('FALTA DE OPERADOR', 0), ('QUEBRA', 1)");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadAponParada", {RegistraMasterdata});
    EXPECT_EQ(tela.Texto("Text_1"), "FALTA DE OPERADOR");
    EXPECT_TRUE(tela.Controle<QRadioButton>("OptTipo_1").isChecked()); // "Funcionário"
    EXPECT_EQ(tela.Texto("OptTipo_1"), "Funcionário");
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_1"), "QUEBRA");
    EXPECT_TRUE(tela.Controle<QRadioButton>("OptTipo_0").isChecked()); // "Maquina"

    // Choosing the kind starts editing; the save stores it.
    tela.Clica("OptTipo_1");
    // The caption of CmdAdicionar tells the state: the same button starts a new record while
    // browsing and saves while editing.
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    EXPECT_FALSE(tela.Controle("CmdListar").isEnabled());
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Adicionar");
    EXPECT_TRUE(tela.Controle("CmdListar").isEnabled());
    EXPECT_EQ(Valor("SELECT isMaquina FROM CadAponParada WHERE Descricao = 'QUEBRA'").toInt(), 0);

    // This click opens a new record; the one after the typing saves it.
    tela.Clica("CmdAdicionar");
    tela.Clica("OptTipo_0");
    tela.Digita("Text_1", "SETUP");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT isMaquina FROM CadAponParada WHERE Descricao = 'SETUP'").toInt(), 1);
}

TEST_F(Motivos, PostosDoMotivoDeRefugo)
{
    // OVERRIDING SYSTEM VALUE puts a chosen number into the identity column, so the checks can ask
    // for reason 4 directly.
    Sql("INSERT INTO CadRefMotivo (Codigo, Descricao) OVERRIDING SYSTEM VALUE VALUES (4, 'AMASSADO')");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadRefMotivo", {RegistraMasterdata});
    auto& form = tela.Form<FrmCadRefMotivo>();
    CtrlText& posto = *form.Postos->Lookup;
    const auto& lista = tela.Controle<QListWidget>("List1");
    EXPECT_EQ(tela.Texto("FramePosto"), "Posto de Trabalho:");
    EXPECT_TRUE(lista.selectionMode() == QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(lista.count(), 0);

    // One workstation.
    posto.setCodigo("P2");
    tela.Clica("CmdAdicionarPosto");
    EXPECT_EQ(Postos("CadRefMotPos", "Motivo", 4), QStringList{"P2"});
    // The entry is in fixed columns: the code filled to 20 characters (2 + 18), a space, then the
    // description filled to 30 (5 + 25).
    EXPECT_EQ(Itens(lista), QStringList{QStringLiteral("P2%1 DOBRA%2").arg(QString(18, ' '), QString(25, ' '))});
    EXPECT_TRUE(posto.Codigo().isEmpty());

    // Several with "Vários", one of them linked already: only the other is added.
    posto.setModoAvancado(true);
    // In this mode the field holds several codes separated by semicolons.
    posto.setCodigo("P1;P2");
    tela.Clica("CmdAdicionarPosto");
    EXPECT_EQ(Postos("CadRefMotPos", "Motivo", 4), (QStringList{"P1", "P2"}));
    posto.setModoAvancado(false);

    // Nothing typed: all workstations, inactive ones too, once; the second time adds nothing.
    tela.Responde("Deseja Inserir todos os Postos de trabalhos para este motivo?", R::Sim);
    tela.Clica("CmdAdicionarPosto");
    EXPECT_EQ(Postos("CadRefMotPos", "Motivo", 4), (QStringList{"P1", "P2", "P3", "P9"}));
    tela.Responde("Deseja Inserir todos os Postos de trabalhos para este motivo?", R::Sim);
    tela.Clica("CmdAdicionarPosto");
    // Postos does not drop duplicates, so a link stored twice would raise this above 4.
    EXPECT_EQ(Postos("CadRefMotPos", "Motivo", 4).size(), 4);
    EXPECT_EQ(lista.count(), 4);

    // Delete removes the selected links after the question; No keeps them.
    auto& l = tela.Controle<QListWidget>("List1");
    // The rows are in code order, P1, P2, P3, P9, so rows 0 and 2 are P1 and P3, and P2 and P9
    // must remain after the Yes.
    l.item(0)->setSelected(true);
    l.item(2)->setSelected(true);
    tela.Responde("Deseja realmente deletar este posto de trabalho", R::Nao);
    tela.Tecla("List1", Qt::Key_Delete);
    EXPECT_EQ(Postos("CadRefMotPos", "Motivo", 4).size(), 4);
    // Selected again, so the second round does not depend on the selection outliving the No.
    l.item(0)->setSelected(true);
    l.item(2)->setSelected(true);
    tela.Responde("Deseja realmente deletar este posto de trabalho", R::Sim);
    tela.Tecla("List1", Qt::Key_Delete);
    EXPECT_EQ(Postos("CadRefMotPos", "Motivo", 4), (QStringList{"P2", "P9"}));
    EXPECT_EQ(lista.count(), 2);

    // A new reason has no saved code yet: the panel waits for the save.
    tela.Clica("CmdAdicionar");
    EXPECT_FALSE(tela.Controle("FramePosto").isEnabled());
    EXPECT_EQ(lista.count(), 0);
    tela.Clica("CmdExcluir"); // cancel
    EXPECT_TRUE(tela.Controle("FramePosto").isEnabled());
    // Cancelling returns to reason 4, whose two remaining links are listed again.
    EXPECT_EQ(lista.count(), 2);
}

TEST_F(Motivos, PostosDoDefeitoNaSuaTabela)
{
    Sql("INSERT INTO CadRefDefeito (Codigo, Descricao) OVERRIDING SYSTEM VALUE VALUES (7, 'RISCO')");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadRefDefeito", {RegistraMasterdata});
    tela.Form<FrmCadRefDefeito>().Postos->Lookup->setCodigo("P3");
    tela.Clica("CmdAdicionarPosto");
    tela.Responde("Deseja Inserir todos os Postos de trabalhos para este defeito?", R::Sim);
    // The field was emptied by the first add, so this click means all workstations. P3 is linked
    // already and must not appear twice.
    tela.Clica("CmdAdicionarPosto");
    EXPECT_EQ(Postos("CadRefDefPos", "Defeito", 7), (QStringList{"P1", "P2", "P3", "P9"}));
    // Both registers use the same kind of panel; this shows that the links of a defect do not land
    // in the table of the reasons.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadRefMotPos").toInt(), 0);
}

} // namespace
