// The outside-service register: its checks, the technical-sheet lines that keep a service and
// the notes panel.
#include "masterdata/PainelAnotacoes.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/auxiliares/FrmCadTrat.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QLabel>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// Starts each test with two services, 10 ZINCAGEM and 11 PINTURA, and no technical-sheet lines.
// The codes and the names sort in opposite directions, so the record on which the form opens tells
// which order it follows.
class CadTrat : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // Lines left here could block the deletion under test, so the table starts empty and a
        // test adds just the lines it needs.
        Sql("DELETE FROM CadItemOrc");
        Sql("DELETE FROM CadTrat");
        Sql("INSERT INTO CadTrat (Codigo, Descricao, Unidade, ValorVenda) VALUES (10, 'ZINCAGEM', 'KG', 4.5), "
            "(11, 'PINTURA', 'M2', 30)");
    }
    QVariant Valor(const QString& sql) { return db->ConsultaValor(sql).Valor(); }
};

TEST_F(CadTrat, ValidaEGrava)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmCadTrat", {RegistraMasterdata});
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de serviço de terceiros");
    // The form opens on the first service by name: PINTURA comes before ZINCAGEM although its
    // code, 11, is the higher one.
    EXPECT_EQ(tela.Texto("Text_1"), "PINTURA");
    tela.Clica("CmdAdicionar");
    // clang-format off
    const char* const casos[][2] = {
        {"ZINCAGEM", "Já existe um serviço cadastrado com esse nome no sistema!"},
        {"  ",       "É necessário informar uma descrição para o serviço!"},
    };
    // clang-format on
    for (const auto& c : casos) {
        tela.Digita("Text_1", QString::fromUtf8(c[0]));
        tela.Clica("CmdAdicionar");
        // A list of exactly one message shows that the earlier refusal is not carried over into
        // this round.
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(c[1])});
        EXPECT_EQ(tela.Foco(), "Text_1");
    }
    tela.Digita("Text_1", "GALVANIZAÇÃO");
    tela.Digita("Text_5", "7");
    tela.Clica("ChkFat");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // The new code follows the highest in use: 10 and 11 exist, so the save gives 12.
    EXPECT_EQ(Valor("SELECT Codigo FROM CadTrat WHERE Descricao = 'GALVANIZAÇÃO'").toInt(), 12);
    EXPECT_EQ(Valor("SELECT LeadTime FROM CadTrat WHERE Codigo = 12").toInt(), 7);
    EXPECT_EQ(Valor("SELECT Fatura FROM CadTrat WHERE Codigo = 12").toInt(), 1);
    // Renaming to a name in use is accepted.
    tela.Digita("Text_1", "PINTURA");
    // The form is still on the saved record 12, so this click saves a change and the duplicate
    // check of a new record does not apply. The count of 2 is made of codes 11 and 12.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTrat WHERE Descricao = 'PINTURA'").toInt(), 2);
}

TEST_F(CadTrat, FichaTecnicaImpedeExclusao)
{
    // A line of another kind with the same code does not count.
    Sql("INSERT INTO CadItemOrc (Tipo, Par2) VALUES ('MP', 11)");
    auto tela = TelaTeste::Abre(*ctx, "FrmCadTrat", {RegistraMasterdata});
    EXPECT_EQ(tela.Texto("Text_0"), "11");
    // This line is inserted after the form has opened, so the refusal depends on a query made at
    // the time of the click and not on data loaded with the record.
    Sql("INSERT INTO CadItemOrc (Tipo, Par2) VALUES ('TT', 11)");
    tela.Clica("CmdExcluir");
    // The refusal is the only message: the check runs before the confirmation question, which is
    // why no answer was prepared.
    EXPECT_EQ(tela.Mensagens(),
              QStringList{"Não é possível excluir este serviço pois ele possui fichas técnicas ligadas a ele!"});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTrat WHERE Codigo = 11").toInt(), 1);
    // Only the TT line goes. The MP line with code 11 stays, and the deletion that now succeeds
    // proves that the kind is part of the check.
    Sql("DELETE FROM CadItemOrc WHERE Tipo = 'TT'");
    tela.Responde("Deseja realmente excluir este serviço?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTrat WHERE Codigo = 11").toInt(), 0);
    // After the deletion the form moves to the service that is left.
    EXPECT_EQ(tela.Texto("Text_1"), "ZINCAGEM");
}

TEST_F(CadTrat, PainelDeAnotacoes)
{
    {
        // The inner block destroys this first screen before the service is registered, so the
        // second one is built from scratch and can pick the panel up.
        auto tela = TelaTeste::Abre(*ctx, "FrmCadTrat", {RegistraMasterdata});
        EXPECT_EQ(tela.Texto("CtrlAnotacao1"), "O painel de anotações não está disponível nesta instalação.");
    }
    // The library that has the panel registers it; the register binds it to its engine.
    struct Notas : ServicoPainelAnotacoes {
        // Stands in for the real panel and records what the form passes. The label is created with
        // pai as its parent, so Qt deletes it together with that widget.
        QWidget* CriaPainel(QWidget* pai, ClsCadastro&, int t, const QString& c) override
        {
            tipo = t;
            chave = c;
            return new QLabel(QStringLiteral("notas"), pai);
        }
        // The starting values differ from the expected ones, so 10 and "Codigo" can only come from
        // a call to CriaPainel.
        int tipo = 0;
        QString chave;
    };
    // The test keeps its own shared pointer so that it can read the recorded arguments after
    // handing the service over.
    auto notas = std::make_shared<Notas>();
    ctx->ctx.Servicos().Registra<ServicoPainelAnotacoes>(notas);
    auto tela = TelaTeste::Abre(*ctx, "FrmCadTrat", {RegistraMasterdata});
    EXPECT_EQ(tela.Texto("CtrlAnotacao1"), "notas");
    EXPECT_EQ(notas->tipo, 10);
    // The panel receives the name of the key field, not the code of the record on screen.
    EXPECT_EQ(notas->chave, "Codigo");
}

} // namespace
