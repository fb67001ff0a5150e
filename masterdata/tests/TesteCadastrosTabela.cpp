// The registers of one code and one description (payment terms, fiscal classes, movement types,
// service-order groups and the five shop-floor reason registers) through the form fixture: one
// table row per register, the same clerk's path for all of them.
#include "core/base/RegistroFormularios.h"
#include "core/telas/MenuPrincipal.h"
#include "masterdata/RegistroMasterdata.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QPushButton>
#include <memory>
#include <ostream>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

struct Registro {
    const char* form;
    const char* titulo;
    const char* tabela;
    const char* chave;
    const char* descricao; // column of Text(1)
    // Two rows, descriptions "BETA" and "ALFA" in that order of keys.
    const char* semente;
    // Boxes a new record needs besides the description (control, text), or nullptr.
    const char* extras[2][2];
    const char* vazia;      // the message of an empty description
    bool soVazia;           // the empty test does not trim (blanks pass)
    const char* duplicado;  // the message of a new record with a description in use; nullptr: no test
    const char* pergunta;   // the delete question
    bool guardaAntes;       // the form asks the delete guard before its question
    const char* referencia; // a row that uses the record whose key is %1; nullptr: no guard entry
    const char* guarda;     // the guard's message
    const char* sair;
    const char* objeto; // the access object whose rights govern the form; nullptr for none
};

// clang-format off
const Registro kRegistros[] = {
    {"FrmCadCond", "Cadastro de Condições de Pagamento", "CadPra", "CodPrazo", "DesPrazo",
     "INSERT INTO CadPra (CodPrazo, DesPrazo) VALUES (1, 'BETA'), (2, 'ALFA')", {},
     "É necessário informar a descrição da condição de pagamento!", false,
     "Já existe uma condição de pagameno com o mesmo nome.",
     "Deseja realmente excluir esta condição de pagamento?", true,
     "INSERT INTO CadPed (NrPed, ConPag) VALUES (900001, %1)",
     "Esta Condição de Pagamento não pode ser excluída porque possui um ou mais pedido interno vinculado a ela!", "Sai&r", "MnuCond"},
    {"FrmCadClaFis", "Cadastro de Classificação Fiscal", "CadClaFis", "Codigo", "Descricao",
     "INSERT INTO CadClaFis (Codigo, Descricao, AliqIPI) VALUES ('01', 'BETA', 5), ('02', 'ALFA', 0)",
     {{"Text_0", "03"}, {"Text_2", "7,5"}},
     "É necessário informar a descrição da Classificação Fiscal!", false,
     "Já existe uma Classificação Fiscal com a mesma descrição!",
     "Deseja realmente excluir esta Classificação Fiscal?", true,
     "INSERT INTO CadPro (CODIGO, ClasFiscal) VALUES ('P-REF', '%1')",
     "Esta Classificação Fiscal não pode ser excluída porque possui relacionamentos com a tabela de Produtos Acabados!", "Sai&r", "MnuClaFis"},
    {"FrmCadTipoMov", "Cadastro de tipos de movimentação", "CadTipoMov", "Auto", "Descricao",
     "INSERT INTO CadTipoMov (Descricao) VALUES ('BETA'), ('ALFA')", {},
     "É necessário informar uma descrição para o Tipo de Movimentação!", false,
     "Já existe um Tipo de Movimentação com o mesmo nome.",
     "Deseja realmente excluir este Tipo de Movimentação?", false, nullptr, nullptr, "&Sair", "mnuTipoMov"},
    {"FrmCadGruOS", "Cadastro de Grupo de Ordem de Serviço", "CadGruOS", "Auto", "Descricao",
     "INSERT INTO CadGruOS (Descricao) VALUES ('BETA'), ('ALFA')", {},
     "É necessário informar a descrição do grupo de ordem de serviço!", false,
     "Já existe um grupo de ordem de serviço com o mesmo nome no sistema!",
     "Deseja realmente excluir este grupo de ordem de serviço?", true, nullptr, nullptr, "&Sair", "MnuCadGruOS"},
    {"FrmCadAponParada", "Cadastro de Motivo de Parada", "CadAponParada", "Auto", "Descricao",
     "INSERT INTO CadAponParada (Descricao) VALUES ('BETA'), ('ALFA')", {},
     "Você precisa preencher a Descrição do Motivo.", true, nullptr,
     "Deseja realmente excluir esta Descrição do Motivo?", false,
     "INSERT INTO CadExeParada (AutoAponParada) VALUES (%1)",
     "Existem apontamentos de parada ligados a esse motivo de parada.", "Sai&r", nullptr},
    {"FrmCadDescAtraso", "Cadastro de Descrição de Atraso.", "CadDescAtraso", "Auto", "Descricao",
     "INSERT INTO CadDescAtraso (Descricao) VALUES ('BETA'), ('ALFA')", {},
     "Você precisa preencher a Descrição de Atraso.", true, nullptr,
     "Deseja realmente excluir esta Descrição de Atraso?", false,
     "INSERT INTO CadAtraso (AutoDescAtraso) VALUES (%1)",
     "Existem apontamentos de atraso ligados a essa descrição de atraso.", "Sai&r", nullptr},
    {"FrmCadDif", "Cadastro de Motivo de quantidade inferior no apontamento.", "CadDescDif", "Auto", "Descricao",
     "INSERT INTO CadDescDif (Descricao) VALUES ('BETA'), ('ALFA')", {},
     "Você precisa preencher a Descrição do Motivo.", true, nullptr,
     "Deseja realmente excluir esta Descrição do Motivo?", false,
     "INSERT INTO CadDif (AutoDescDif) VALUES (%1)",
     "Existem apontamentos com quantidade inferior ligados a essa descrição de quantidade inferior.", "Sai&r", nullptr},
    {"FrmCadRefMotivo", "Cadastro de Motivo do Refugo", "CadRefMotivo", "Codigo", "Descricao",
     "INSERT INTO CadRefMotivo (Descricao) VALUES ('BETA'), ('ALFA')", {},
     "É necessário informar a descrição do motivo!", false,
     "Já existe um motivo com a mesma descrição no sistema!",
     "Deseja realmente excluir este Registro?", true,
     "INSERT INTO CadSolRefugo (CriadoPor, Programa, Defeito, Motivo, Causa, IdLocalAprovada) "
     "VALUES (1, 1, 0, %1, 'X', 0)",
     "Existem solicitações de refugo ligadas a esse motivo.", "&Sair", "MnuCadRefMotivo"},
    {"FrmCadRefDefeito", "Cadastro de Defeito do Refugo", "CadRefDefeito", "Codigo", "Descricao",
     "INSERT INTO CadRefDefeito (Descricao) VALUES ('BETA'), ('ALFA')", {},
     "É necessário informar a descrição do defeito!", false,
     "Já existe um defeito com a mesma descrição no sistema!",
     "Deseja realmente excluir este Registro?", true,
     "INSERT INTO CadSolRefugo (CriadoPor, Programa, Defeito, Motivo, Causa, IdLocalAprovada) "
     "VALUES (1, 1, %1, 0, 'X', 0)",
     "Existem solicitações de refugo ligadas a esse defeito.", "&Sair", "MnuCadRefDefeito"},
};
// clang-format on

void PrintTo(const Registro& r, std::ostream* os)
{
    *os << r.form;
}

class CadastroTabela : public testkit::SuiteBancoAtualizado, public ::testing::WithParamInterface<Registro> {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        const Registro& r = GetParam();
        Sql(QStringLiteral("DELETE FROM %1").arg(r.tabela));
        Sql(QString::fromUtf8(r.semente));
    }
    QVariant Valor(const QString& sql, const QVariantList& v = {}) { return db->ConsultaValor(sql, v).Valor(); }
    int Conta(const QString& descricao)
    {
        const Registro& r = GetParam();
        return Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(r.tabela, r.descricao), {descricao})
            .toInt();
    }
    QString Chave(const QString& descricao)
    {
        const Registro& r = GetParam();
        return Valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY 1 LIMIT 1")
                         .arg(r.chave, r.tabela, r.descricao),
                     {descricao})
            .toString();
    }
};

TEST_P(CadastroTabela, AbreCriaEditaExclui)
{
    const Registro& r = GetParam();
    auto tela = TelaTeste::Abre(*ctx, r.form, {RegistraMasterdata});
    EXPECT_EQ(tela.Form().windowTitle(), QString::fromUtf8(r.titulo));
    EXPECT_EQ(tela.Texto("CmdSair"), QString::fromUtf8(r.sair));
    // Ordered by the description.
    EXPECT_EQ(tela.Texto("Text_1"), "ALFA");

    // New: an empty description is refused and the record stays open.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    if (QString(r.tabela) != "CadClaFis") {
        EXPECT_EQ(tela.Texto("Text_0"), "NOVO");
    }
    for (const auto& e : r.extras)
        if (e[0])
            tela.Digita(e[0], QString::fromUtf8(e[1]));
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(r.vazia)});
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    EXPECT_EQ(tela.Foco(), "Text_1");
    // Blanks only: refused where the test trims; the others take blanks as filled.
    if (!r.soVazia) {
        tela.Digita("Text_1", "   ");
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(r.vazia)});
    }
    if (r.duplicado) {
        tela.Digita("Text_1", "alfa"); // the column compares without regard to case
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{QString::fromUtf8(r.duplicado)});
        EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    }
    tela.Digita("Text_1", "GAMA D'AGUA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Adicionar");
    // The apostrophe is a value like any other (whether stored as typed or as a backtick).
    const QString gravado = Conta("GAMA D'AGUA") == 1 ? QStringLiteral("GAMA D'AGUA") : QStringLiteral("GAMA D`AGUA");
    ASSERT_EQ(Conta(gravado), 1);
    const QString novo = Chave(gravado);
    EXPECT_EQ(tela.Texto("Text_0"), novo);
    if (QString(r.tabela) == "CadPra") {
        EXPECT_EQ(novo, "3"); // the largest key plus one
    }

    // Editing to a description in use is accepted: the duplicate check is for new records.
    tela.Digita("Text_1", "BETA");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Conta("BETA"), 2);
    EXPECT_EQ(Chave(gravado), "");

    // Deletion: a record in use is refused with the guard's message, the question asked first
    // only where the form leaves the guard to the engine.
    const QString mostrado = tela.Texto("Text_0");
    if (r.referencia) {
        Sql(QString::fromUtf8(r.referencia).arg(mostrado));
        if (!r.guardaAntes)
            tela.Responde(QString::fromUtf8(r.pergunta), R::Sim);
        tela.Clica("CmdExcluir");
        QStringList esperado;
        if (!r.guardaAntes)
            esperado << QString::fromUtf8(r.pergunta);
        esperado << QString::fromUtf8(r.guarda);
        EXPECT_EQ(tela.Mensagens(), esperado);
        EXPECT_EQ(tela.Texto("Text_0"), mostrado);
        Sql("DELETE FROM CadPed WHERE NrPed = 900001");
        Sql("DELETE FROM CadPro WHERE CODIGO = 'P-REF'");
        Sql("DELETE FROM CadExeParada");
        Sql("DELETE FROM CadAtraso");
        Sql("DELETE FROM CadDif");
        Sql("DELETE FROM CadSolRefugo");
    }
    tela.Responde(QString::fromUtf8(r.pergunta), R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Conta("BETA"), 2);
    tela.Responde(QString::fromUtf8(r.pergunta), R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Conta("BETA"), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(r.tabela, r.chave), {mostrado}).toInt(),
              0);
    // Back on the first record in the order.
    EXPECT_EQ(tela.Texto("Text_1"), "ALFA");
    EXPECT_EQ(tela.Texto("CmdExcluir"), "&Excluir");
}

// Each form asks the rights of its own access object.
TEST_P(CadastroTabela, DireitosDoObjetoDeAcesso)
{
    const Registro& r = GetParam();
    if (!r.objeto)
        GTEST_SKIP() << "sem objeto de acesso";
    ctx->ctx.GrupoUsuario = semente->Grupo(QStringLiteral("SEM ") + r.form,
                                           {testkit::Direito(r.objeto).Inserir().Apagar()});
    auto tela = TelaTeste::Abre(*ctx, r.form, {RegistraMasterdata});
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Você não tem permissão para adicionar!"});
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Adicionar");
    tela.Clica("CmdExcluir");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Você não tem permissão para excluir!"});
    EXPECT_EQ(Conta("ALFA"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cadastros, CadastroTabela, ::testing::ValuesIn(kRegistros),
                         [](const ::testing::TestParamInfo<Registro>& i) { return std::string(i.param.form); });

} // namespace

namespace {

class MenuCadastros : public testkit::SuiteBancoAtualizado {};

// The main menu's items of these registers find their forms, so they enable themselves.
TEST_F(MenuCadastros, ItensDoMenuAchamSeusForms)
{
    RegistroFormularios formularios;
    ctx->ctx.Formularios = &formularios;
    RegistraMasterdata(ctx->ctx);
    for (const char* chave : {"mnDadosEmp", "MnuCond", "MnuClaFis", "mnuTipoMov", "mnuGruOS", "mnTrat",
                              "mnuCadRefMotivo", "mnuCadRefDefeito"}) {
        const MenuPrincipal::Item* item = MenuPrincipal::AchaItem(chave);
        ASSERT_NE(item, nullptr) << chave;
        const QString form = QString::fromLatin1(item->formulario);
        EXPECT_TRUE(formularios.Registrado(form)) << chave;
        std::unique_ptr<QWidget> w(formularios.Cria(form, ctx->ctx));
        ASSERT_NE(w, nullptr) << chave;
        EXPECT_EQ(w->objectName(), form);
    }
    // Opened by the machine-group register and the drill-down by name.
    for (const char* form : {"FrmCadAponParada", "FrmCadDescAtraso", "FrmCadDif", "FrmCadDesRev"})
        EXPECT_TRUE(formularios.Registrado(form)) << form;
    ctx->ctx.Formularios = nullptr;
}

} // namespace
