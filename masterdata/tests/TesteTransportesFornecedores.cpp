// The carriers and suppliers registers, driven as a clerk drives them, on the real server.
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/FrmLocalizar.h"
#include "masterdata/RegistroMasterdata.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Drives the FrmTrans and FrmCadFor register forms through TelaTeste and checks both what the form
// shows and what the database then holds. SetUp empties the tables; a test inserts its own rows,
// opens the form, then types, clicks or presses keys. Answers to message boxes are queued with
// Responde before the step that raises them, and the boxes are read afterwards with Mensagens or
// Caixas, which return those raised since the last reading. The city checks rest on three seeded
// cities, two of which share a name in different states.
class Transportes : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DELETE FROM CadAltDad");
        Sql("DELETE FROM CadAlt");
        // The tests here number their purchase orders 900001 and 900002, so this clears leftovers
        // and keeps lower numbers. An order left behind would make its carrier or supplier
        // undeletable in a later test.
        Sql("DELETE FROM CadPedCom WHERE NrPed >= 900001");
        Sql("DELETE FROM CadTrans");
        Sql("DELETE FROM CadFor");
        // The prefix marks the cities of this suite. Removing them before the insert keeps each
        // pair of name and state single, which Cidade relies on to find one key.
        Sql("DELETE FROM cadmunnfe WHERE NomeCidade LIKE 'VILA %'");
        Sql("INSERT INTO cadmunnfe (NomeCidade, SiglaUF) VALUES ('VILA ALEGRE', 'SP'), ('VILA ALEGRE', 'MG'), "
            "('VILA NOVA', 'RS')");
        ctx->ctx.IdUsuario = 3;
        ctx->ctx.NomeUsuario = "JOANA";
    }
    TelaTeste Abre(const QString& nome) { return TelaTeste::Abre(*ctx, nome, {RegistraMasterdata}); }
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        return db->ConsultaValor(sql, valores).Valor();
    }
    int Cidade(const QString& nome, const QString& uf)
    {
        // The key is looked up because the insert leaves its value to the server. Both name and
        // state are needed: VILA ALEGRE exists in SP and in MG. A null or invalid value converts
        // to 0.
        return Valor("SELECT auto FROM cadmunnfe WHERE NomeCidade = ? AND SiglaUF = ?", {nome, uf}).toInt();
    }
};

TEST_F(Transportes, FormDosCarregadoresSaiDasTabelas)
{
    auto tela = Abre("FrmTrans");
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Transportadoras");
    // Every control of the table under its own name, with its column, kind and length.
    struct Caso {
        const char* nome;
        const char* coluna;
        const char* tag;
        // 32767 is QLineEdit's own default, so the code box Text_0 has no limit set on it, while
        // the other boxes carry one.
        int tamanho;
        // Text_0 and Text_4 are closed to typing: the code is given at the save and the state
        // follows the chosen city, as the next test shows.
        bool habilitado;
    };
    // clang-format off
    const Caso casos[] = {
        {"Text_0", "TransCodigo", "N", 32767, false}, {"Text_1", "TransNome", "T", 35, true},
        {"Text_2", "TransEndereco", "T", 50, true},   {"Text_4", "TransEstado", "T", 2, false},
        {"Text_5", "TransCGC", "CPF", 20, true},      {"Text_6", "TransInsEst", "T", 15, true},
        {"Text_7", "TransFone", "T", 15, true},       {"Text_8", "TransContato", "T", 30, true},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto& caixa = tela.Controle<QLineEdit>(c.nome);
        EXPECT_EQ(caixa.property("DataField").toString(), c.coluna);
        EXPECT_EQ(caixa.property("Tag").toString(), c.tag);
        EXPECT_EQ(caixa.maxLength(), c.tamanho);
        EXPECT_EQ(caixa.isEnabled(), c.habilitado);
    }
    EXPECT_EQ(tela.Controle<QPlainTextEdit>("Text_9").property("DataField").toString(), "Observ");
    EXPECT_EQ(tela.Controle<CtrlText>("CtrlCidade").DataField, "TransCidade");
    EXPECT_EQ(tela.Texto("Label_Text_1"), "Razão Social");
    EXPECT_EQ(tela.Texto("Label_CtrlCidade"), "Cidade:");
    // isVisibleTo tells whether the control would show along with its form, so the result does not
    // depend on the form being on screen.
    EXPECT_FALSE(tela.Controle<CtrlText>("CtrlListar").isVisibleTo(&tela.Form()));
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdTab").isVisibleTo(&tela.Form()));
    EXPECT_EQ(tela.Texto("CmdSair"), "Sai&r");
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Adicionar");
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdExcluir").isEnabled()) << "empty table: nothing to delete";
    // The labels stand in one column, the boxes start at one edge.
    const int x = tela.Controle<QLineEdit>("Text_1").x();
    for (const char* n : {"Text_0", "Text_2", "Text_5", "Text_7"})
        EXPECT_EQ(tela.Controle<QLineEdit>(n).x(), x) << n;
    EXPECT_LT(tela.Controle<QLineEdit>("Text_4").width(), tela.Controle<QLineEdit>("Text_1").width());
}

TEST_F(Transportes, CriaEditaEExcluiUmaTransportadora)
{
    auto tela = Abre("FrmTrans");
    auto& cad = tela.Form<FormularioCadastro>().Cadastro();
    // One button starts and saves: while browsing, the click opens a new record; in Novo or Edicao
    // it tries to save. A creation is therefore two clicks with the typing between them.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
    EXPECT_EQ(tela.Texto("Text_0"), "NOVO");
    EXPECT_EQ(tela.Foco(), "Text_1");
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdSair").isEnabled());

    // No company name: refused in a plain box titled as the old product, the focus on the name.
    tela.Digita("Text_2", "RUA DAS FLORES, 10");
    tela.Clica("CmdAdicionar");
    const auto caixas = tela.Caixas();
    // Must be an ASSERT: with an empty list the caixas[0] below would read out of range.
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(caixas[0].texto, "Campo Razão Social não pode ser nulo.");
    EXPECT_EQ(caixas[0].titulo, "QuarlenII");
    EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Nenhum);
    EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
    EXPECT_EQ(tela.Foco(), "Text_1");

    // Choosing a city fills the state.
    tela.Digita("Text_1", "RAPIDO SUL");
    auto& cidade = tela.Controle<CtrlText>("CtrlCidade");
    cidade.setCodigo(QString::number(Cidade("VILA ALEGRE", "MG")));
    EXPECT_EQ(tela.Texto("Text_4"), "MG");
    tela.Digita("Text_7", "(11) 5555-1234");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(cad.Modo(), ClsCadastro::Navegacao);
    // The "NOVO" shown until now gives way to the code given at the save, 1 on an empty table.
    EXPECT_EQ(tela.Texto("Text_0"), "1");
    // The row keeps the city's name and state, not the key passed to setCodigo. Joining with ||
    // gives null as soon as one part is null, so a column left unwritten fails the comparison too.
    EXPECT_EQ(Valor("SELECT TransNome || '|' || TransCidade || '|' || TransEstado || '|' || TransEndereco FROM "
                    "CadTrans WHERE TransCodigo = 1")
                  .toString(),
              "RAPIDO SUL|VILA ALEGRE|MG|RUA DAS FLORES, 10");
    EXPECT_EQ(cidade.Codigo().toInt(), Cidade("VILA ALEGRE", "MG")) << "shown again after the save";

    // An edit: typing in a box starts it; the change log names the column.
    tela.Digita("Text_8", "MARCOS");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Edicao);
    EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT TransContato FROM CadTrans WHERE TransCodigo = 1").toString(), "MARCOS");
    // SetUp emptied CadAltDad, so a count of exactly 1 means this edit was logged, and logged
    // once.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadAltDad WHERE Campo = 'TransContato' AND ValPos = 'MARCOS'").toInt(), 1);

    // A name of blanks is accepted (the old check does not trim).
    tela.Digita("Text_1", "   ");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(cad.Modo(), ClsCadastro::Navegacao);

    // Delete: No keeps the row, Yes deletes it.
    tela.Responde("Deseja excluir este registro?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTrans").toInt(), 1);
    // The answer has to be queued before the click, since the question is raised and answered
    // while Clica runs.
    tela.Responde("Deseja excluir este registro?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTrans").toInt(), 0);
    // With the last row gone the form is back in the state it has when opened on an empty table:
    // blank boxes and nothing to delete.
    EXPECT_TRUE(tela.Texto("Text_1").isEmpty());
    EXPECT_FALSE(tela.Controle<QPushButton>("CmdExcluir").isEnabled());
}

TEST_F(Transportes, CidadeGuardadaQueNaoCasaFicaVaziaEOEstadoFica)
{
    // Each row is one case of matching by name and state: ALFA fits one of the two VILA ALEGRE,
    // BETA names a state that has no VILA NOVA, and GAMA differs from the seeded city only in
    // case.
    Sql("INSERT INTO CadTrans (TransCodigo, TransNome, TransCidade, TransEstado) VALUES "
        "(1, 'ALFA', 'VILA ALEGRE', 'SP'), (2, 'BETA', 'VILA NOVA', 'SC'), (3, 'GAMA', 'vila nova', 'RS')");
    auto tela = Abre("FrmTrans");
    auto& cidade = tela.Controle<CtrlText>("CtrlCidade");
    // The city of the stored name in the stored state (of two cities so named).
    EXPECT_EQ(cidade.Codigo().toInt(), Cidade("VILA ALEGRE", "SP"));
    EXPECT_EQ(tela.Texto("Text_4"), "SP");
    // No city of that name in that state: the lookup is empty, the stored state stays.
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_1"), "BETA");
    EXPECT_TRUE(cidade.Codigo().isEmpty());
    EXPECT_EQ(tela.Texto("Text_4"), "SC");
    // Emptying the lookup while a record loads must not count as a change by the user, or merely
    // paging to BETA would start an edit. Clear on a shown record, further down, does start one.
    EXPECT_EQ(tela.Form<FormularioCadastro>().Cadastro().Modo(), ClsCadastro::Navegacao);
    // Names compare without regard to case, as the database compares them.
    tela.Tecla("Text_1", Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tela.Texto("Text_1"), "GAMA");
    EXPECT_EQ(cidade.Codigo().toInt(), Cidade("VILA NOVA", "RS"));
    // Clearing the city of a stored carrier starts an edit and empties the state.
    cidade.Clear();
    EXPECT_EQ(tela.Form<FormularioCadastro>().Cadastro().Modo(), ClsCadastro::Edicao);
    EXPECT_TRUE(tela.Texto("Text_4").isEmpty());
    tela.Clica("CmdAdicionar");
    // The cleared city is stored as null, which toString would not tell apart from an empty text.
    EXPECT_TRUE(Valor("SELECT TransCidade FROM CadTrans WHERE TransCodigo = 3").isNull());
}

TEST_F(Transportes, TransportadoraDeUmPedidoNaoEExcluida)
{
    Sql("INSERT INTO CadTrans (TransCodigo, TransNome) VALUES (1, 'ALFA')");
    Sql("INSERT INTO CadPedCom (NrPed, Transportadora) VALUES (900001, 1)");
    auto tela = Abre("FrmTrans");
    tela.Responde("Deseja excluir este registro?", R::Sim);
    tela.Clica("CmdExcluir");
    // For a carrier the question comes first and the check for orders follows the Yes, so two
    // messages are expected. The supplier form works the other way round.
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja excluir este registro?",
                           "Esta Transportadora não pode ser excluída porque possui um ou mais pedido de compra "
                           "vinculado a ela!"}));
    EXPECT_EQ(Valor("SELECT count(*) FROM CadTrans").toInt(), 1);
}

TEST_F(Transportes, TeclasDoFormEListar)
{
    // The codes run against the names on purpose: opening on ALFA, code 2, shows that the form
    // goes by name and not by code.
    Sql("INSERT INTO CadTrans (TransCodigo, TransNome) VALUES (1, 'BETA'), (2, 'ALFA'), (3, 'GAMA')");
    auto tela = Abre("FrmTrans");
    tela.Mostra();
    EXPECT_EQ(tela.Texto("Text_1"), "ALFA");
    // Enter moves to the next field (the hidden default button sends Tab).
    tela.Controle<QLineEdit>("Text_1").setFocus();
    tela.Tecla("Text_1", Qt::Key_Return);
    EXPECT_EQ(tela.Foco(), "Text_2");
    tela.Tecla("Text_2", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_1"), "BETA");
    tela.Tecla("Text_2", Qt::Key_PageUp);
    EXPECT_EQ(tela.Texto("Text_1"), "ALFA");

    // The list: the carrier chosen in the search dialog is shown.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmLocalizar", [&](TelaTeste& t) {
        // Runs while the search dialog is open, inside the click on CmdListar below, and so is
        // registered before it. "gam" in lower case has to leave GAMA as the only row.
        t.Digita("Text", "gam");
        // In a lambda a failed ASSERT leaves just the lambda; the test itself goes on after the
        // click.
        ASSERT_EQ(t.Form<FrmLocalizar>().Rst()->rowCount(), 1);
        t.Tecla("DBGrid", Qt::Key_Return);
    });
    tela.Clica("CmdListar");
    // Proves that the callback ran. Had the dialog not opened, the checks inside it would have
    // been skipped in silence.
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(tela.Texto("Text_1"), "GAMA");
    EXPECT_EQ(tela.Texto("Text_0"), "3");

    // Esc cancels an edit, and closes the form while browsing.
    tela.Digita("Text_2", "RUA X");
    tela.Tecla("Text_2", Qt::Key_Escape);
    EXPECT_EQ(tela.Form<FormularioCadastro>().Cadastro().Modo(), ClsCadastro::Navegacao);
    // The insert gave no address, so cancelling brings back an empty box in place of "RUA X".
    EXPECT_TRUE(tela.Texto("Text_2").isEmpty());
    EXPECT_TRUE(tela.Aberta());
    tela.Tecla("Text_2", Qt::Key_Escape);
    EXPECT_FALSE(tela.Aberta());
}

TEST_F(Transportes, FornecedorComNomeRepetidoOuVazioNaoEGravado)
{
    Sql("INSERT INTO CadFor (Codigo, Descricao) VALUES (1, 'ACO FORTE'), (2, 'D''AGUA')");
    auto tela = Abre("FrmCadFor");
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Fornecedores");
    auto& cad = tela.Form<FormularioCadastro>().Cadastro();
    struct Caso {
        const char* nome;
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"aco forte", "Já existe um fornecedor com o mesmo nome no sistema!"}, // as the database compares
        {"D'AGUA",    "Já existe um fornecedor com o mesmo nome no sistema!"}, // a quote is a value
        {"   ",       "É necessário informar o nome do fornecedor!"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each pass needs the form in browsing. The cancel at the end of the loop restores that;
        // without it this click would try to save the refused record instead of starting a new
        // one.
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_1", c.nome);
        tela.Clica("CmdAdicionar");
        const auto caixas = tela.Caixas();
        ASSERT_EQ(caixas.size(), 1);
        // The three blanks of the last case are refused here, whereas the carrier form accepts the
        // same text as a name.
        EXPECT_EQ(caixas[0].texto, c.mensagem);
        EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Informacao);
        EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
        EXPECT_EQ(tela.Foco(), "Text_1");
        tela.Clica("CmdExcluir"); // cancel
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFor").toInt(), 2);

    tela.Clica("CmdAdicionar");
    tela.Digita("Text_1", "METAIS UNIDOS");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // The refused and cancelled attempts used up no code: after 1 and 2 comes 3.
    EXPECT_EQ(Valor("SELECT Descricao FROM CadFor WHERE Codigo = 3").toString(), "METAIS UNIDOS");

    // Renaming an existing supplier to a taken name is accepted.
    tela.Digita("Text_1", "ACO FORTE");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Edicao);
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    // Codes 1 and 3 now share the name. The check for a taken name that stopped the new suppliers
    // does not stop a rename.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFor WHERE Descricao = 'ACO FORTE'").toInt(), 2);
}

TEST_F(Transportes, FornecedorEmUsoNaoEExcluidoENadaEPerguntado)
{
    Sql("INSERT INTO CadFor (Codigo, Descricao) VALUES (1, 'ACO FORTE'), (2, 'BRONZE')");
    Sql("INSERT INTO CadPedCom (NrPed, Fornec) VALUES (900002, 1)");
    auto tela = Abre("FrmCadFor");
    EXPECT_EQ(tela.Texto("Text_1"), "ACO FORTE");
    tela.Clica("CmdExcluir");
    // The refusal stands alone in the list: the orders are looked for before anything is asked, so
    // no answer was queued.
    EXPECT_EQ(tela.Mensagens(), QStringList{"Existem pedidos de compra referente a este fornecedor."});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFor").toInt(), 2);

    tela.Tecla("Text_1", Qt::Key_PageDown);
    tela.Responde("Deseja realmente excluir este fornecedor?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Deseja realmente excluir este fornecedor?"});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFor").toInt(), 1);
    // A deletion is logged as a change too, with the word in ValPos and the deleted code, here '2'
    // for BRONZE, in ValAnt.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadAltDad WHERE ValPos = 'Exclusão' AND ValAnt = '2'").toInt(), 1);
}

} // namespace
