// The customers register, driven as a clerk drives it, on the real server.
#include "core/dados/DBFunc.h"
#include "core/telas/RegistroCore.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/FormularioCadastro.h"
#include "formkit/consulta/ModuloCRM.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/clsScript.h"
#include "masterdata/RegistroMasterdata.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using testkit::TelaTeste;
using R = Dialogos::Resposta;

namespace {

// Tax numbers with good check digits, as typed (digits only) and as the box shows them.
constexpr const char* kCpf = "52998224725";
constexpr const char* kCpfFormatado = "529.982.247-25";
constexpr const char* kCnpj = "11222333000181";
constexpr const char* kCnpjFormatado = "11.222.333/0001-81";

class Clientes : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        for (const char* t : {"CadAltDad", "CadAlt", "CadScript", "CadCliCon", "CadCli", "CadTrans"})
            Sql(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ') ON CONFLICT (Codigo) DO NOTHING");
        Sql("UPDATE CadEmp SET Padrao = 0");
        Sql("DELETE FROM cadmunnfe WHERE NomeCidade LIKE 'VILA %' OR NomeCidade LIKE 'SANTA BARBARA%'");
        Sql("INSERT INTO cadmunnfe (NomeCidade, SiglaUF) VALUES ('VILA ALEGRE', 'SP'), ('VILA ALEGRE', 'MG'), "
            "('SANTA BARBARA D''OESTE', 'SP')");
        Sql("INSERT INTO CadTrans (TransCodigo, TransNome) VALUES (4, 'RAPIDO SUL'), (5, 'LEVA E TRAZ')");
        ctx->ctx.IdUsuario = 3;
        ctx->ctx.NomeUsuario = "JOANA";
    }
    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "FrmCadCli", {RegistraFormkit, RegistraMasterdata}); }
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        return db->ConsultaValor(sql, valores).Valor();
    }
    int Cidade(const QString& nome, const QString& uf)
    {
        return Valor("SELECT auto FROM cadmunnfe WHERE NomeCidade = ? AND SiglaUF = ?", {nome, uf}).toInt();
    }
    static ClsCadastro& Cad(TelaTeste& tela) { return tela.Form<FormularioCadastro>().Cadastro(); }
    // Leaves the box as the user does (its own check and this form's handler run).
    static void Sai(TelaTeste& tela, const QString& caixa)
    {
        tela.Tecla(caixa, Qt::Key_Tab);
        QApplication::processEvents();
    }
};

TEST_F(Clientes, FormSaiDasTabelas)
{
    auto tela = Abre();
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Clientes");
    struct Caso {
        const char* nome;
        const char* coluna;
        const char* tag;
        int tamanho;
    };
    // clang-format off
    const Caso casos[] = {
        {"Text_15", "Codicli", "", 32767},        {"Text_0", "CPF", "CPF", 18},
        {"Text_1", "NOMECLI", "T", 60},           {"Text_2", "CEPCLI", "", 9},
        {"Text_3", "LOGCLI", "T", 4},             {"Text_4", "ENDCLI", "T", 35},
        {"Text_5", "NUMCLI", "", 6},              {"Text_6", "COMPLCLI", "T", 15},
        {"Text_7", "BAIRCLI", "T", 25},           {"Text_9", "ESTACLI", "T", 2},
        {"Text_10", "TeleCli1", "F", 30},         {"Text_14", "telecli2", "F", 32767},
        {"Text_12", "RG", "", 15},                {"Text_13", "Contato", "T", 30},
        {"Text_8", "EmailFaturamento", "T", 32767},
        {"Text_19", "MargemPadraoFichaTecnica", "N", 30},
        {"Text_20", "MargemMinFichaTecnica", "N", 30},
        {"Text_17", "Fantasia", "T", 32767},      {"Text_16", "serasa", "", 32767},
        {"Text_18", "Caminho", "T", 32767},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto& caixa = tela.Controle<QLineEdit>(c.nome);
        EXPECT_EQ(caixa.property("DataField").toString(), c.coluna);
        EXPECT_EQ(caixa.property("Tag").toString(), c.tag);
        EXPECT_EQ(caixa.maxLength(), c.tamanho);
    }
    EXPECT_EQ(tela.Controle<QPlainTextEdit>("Text_11").property("DataField").toString(), "observacao");
    for (const char* chk : {"ChkEspecial", "ChkOcultarNoTornavo", "ChkPedIntObrigaXPedNItem"})
        EXPECT_FALSE(tela.Controle<QCheckBox>(chk).property("DataField").toString().isEmpty()) << chk;
    EXPECT_FALSE(tela.Controle<QLineEdit>("Text_15").isVisibleTo(&tela.Form()));
    EXPECT_EQ(tela.Controle<QLineEdit>("Text_19").toolTip(), "Margem Padrão na Ficha Técnica");
    EXPECT_EQ(tela.Controle<QCheckBox>("ChkPedIntObrigaXPedNItem").toolTip(),
              "Obrigar Informar XPed e NPedItem nos itens do pedido interno.");
    // The person type: the form's own, never the user's.
    EXPECT_TRUE(tela.Controle<QRadioButton>("OptJur").isChecked());
    EXPECT_FALSE(tela.Controle<QRadioButton>("OptJur").isEnabled());
    EXPECT_FALSE(tela.Controle<QRadioButton>("OptFis").isEnabled());
    EXPECT_EQ(tela.Texto("Label_Text_0"), "CNPJ:");
    EXPECT_EQ(tela.Texto("Label_Text_12"), "Inscr. Est.:");
    EXPECT_EQ(tela.Texto("FrameContatos"), "Contatos:");
    EXPECT_EQ(tela.Texto("CmdContatos"), "&Contatos");
    EXPECT_FALSE(tela.Controle<CtrlText>("CtrlListar").HabilitaExcel) << "no right to alter customers";
}

TEST_F(Clientes, ExportacaoDaListaSegueODireitoDeAlterarClientes)
{
    ctx->ctx.GrupoUsuario = semente->Grupo("Vendas", {testkit::Direito("MCadCli").Alterar()});
    auto tela = Abre();
    EXPECT_TRUE(tela.Controle<CtrlText>("CtrlListar").HabilitaExcel);
    EXPECT_TRUE(tela.Controle<CtrlText>("CtrlListar").HabilitaImpressao);
}

// Export and printing of the list follow the customers register's right in the catalogue, and the
// maker's session has them.
TEST_F(Clientes, ExportacaoDaListaPeloCatalogoEPeloFabricante)
{
    struct Caso {
        const char* nome;
        bool fabricante;
        QList<testkit::Direito> direitos;
        bool pode;
    };
    const Caso casos[] = {
        {"fabricante", true, {}, true},
        {"altera clientes", false, {testkit::Direito("MnCli").Alterar()}, true},
        {"só abre clientes", false, {testkit::Direito("MnCli")}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx->ctx.LoginFabricante = c.fabricante;
        ctx->ctx.GrupoUsuario = semente->Grupo(QString("Grupo ") + c.nome, c.direitos);
        auto tela = Abre();
        EXPECT_EQ(tela.Controle<CtrlText>("CtrlListar").HabilitaExcel, c.pode);
        EXPECT_EQ(tela.Controle<CtrlText>("CtrlListar").HabilitaImpressao, c.pode);
    }
    ctx->ctx.LoginFabricante = false;
}

TEST_F(Clientes, CriaEditaEExcluiUmCliente)
{
    Sql("INSERT INTO CadEmp (Codigo, EmpFan, Padrao) VALUES (7, 'FILIAL', 1) ON CONFLICT (Codigo) DO UPDATE SET "
        "Padrao = 1");
    auto tela = Abre();
    ASSERT_TRUE(tela.Mostra());
    auto& cad = Cad(tela);
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
    tela.Digita("Text_0", kCpf);
    Sai(tela, "Text_0");
    EXPECT_EQ(tela.Texto("Text_0"), kCpfFormatado);
    EXPECT_TRUE(tela.Controle<QRadioButton>("OptFis").isChecked());
    tela.Digita("Text_1", "maria da silva");
    tela.Controle<CtrlText>("CtrlCidade").setCodigo(QString::number(Cidade("VILA ALEGRE", "MG")));
    EXPECT_EQ(tela.Texto("Text_9"), "MG");
    tela.Controle<CtrlText>("CtrlTrans").setCodigo("5");
    tela.Digita("Text_8", "maria@exemplo.com.br; compras@exemplo.com.br;");
    tela.Digita("Text_19", "35");
    tela.Digita("Text_20", "12");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    ASSERT_EQ(cad.Modo(), ClsCadastro::Navegacao);
    EXPECT_EQ(tela.Texto("Text_15"), "1");

    const QDateTime hoje = db->Data();
    auto rs = db->ConsultaRecordset("SELECT * FROM CadCli WHERE CodiCli = 1").Valor();
    ASSERT_TRUE(rs && rs->RecordCount() == 1);
    rs->MoveFirst();
    const auto campo = [&](const char* c) { return rs->Value(QString::fromLatin1(c)); };
    EXPECT_EQ(campo("NomeCli").toString(), "MARIA DA SILVA");
    EXPECT_EQ(campo("CPF").toString(), kCpfFormatado);
    EXPECT_EQ(campo("FisJur").toInt(), 0);
    EXPECT_EQ(campo("IsCliente").toInt(), 1);
    EXPECT_EQ(campo("IsClienteOportunidade").toInt(), 0);
    EXPECT_EQ(campo("DtCadastro").toDateTime(), hoje);
    EXPECT_EQ(campo("DtUltAlt").toDateTime(), hoje);
    EXPECT_EQ(campo("Vendedor").toInt(), 0);
    EXPECT_EQ(campo("IdEmpresa").toInt(), 7) << "the company marked as default";
    EXPECT_EQ(campo("CidaCli").toString(), "VILA ALEGRE");
    EXPECT_EQ(campo("EstaCli").toString(), "MG");
    EXPECT_EQ(campo("AutoCadMunNfe").toInt(), Cidade("VILA ALEGRE", "MG"));
    EXPECT_EQ(campo("CodTran").toInt(), 5);
    EXPECT_DOUBLE_EQ(campo("MargemPadraoFichaTecnica").toDouble(), 35);
    // Shown again as stored.
    EXPECT_EQ(tela.Controle<CtrlText>("CtrlCidade").Codigo().toInt(), Cidade("VILA ALEGRE", "MG"));
    EXPECT_EQ(tela.Controle<CtrlText>("CtrlTrans").Codigo(), "5");
    EXPECT_TRUE(tela.Controle<QRadioButton>("OptFis").isChecked());

    // An edit: a CNPJ makes a company of it; the creation date stays, the change date moves;
    // emptying the default margin stores Null, emptying the minimum keeps it.
    Sql("UPDATE CadCli SET DtCadastro = '2020-01-02', DtUltAlt = '2020-01-02'");
    tela.Tecla("Text_1", Qt::Key_F5);
    tela.Digita("Text_0", kCnpj);
    Sai(tela, "Text_0");
    EXPECT_EQ(cad.Modo(), ClsCadastro::Edicao);
    EXPECT_TRUE(tela.Controle<QRadioButton>("OptJur").isChecked());
    tela.Digita("Text_19", "");
    tela.Digita("Text_20", "");
    tela.Controle<CtrlText>("CtrlTrans").Clear();
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT FisJur || '|' || CPF || '|' || to_char(DtCadastro, 'YYYY-MM-DD') || '|' || "
                    "(DtUltAlt = ?) || '|' || (MargemPadraoFichaTecnica IS NULL) || '|' || "
                    "MargemMinFichaTecnica::int || '|' || (CodTran IS NULL) FROM CadCli WHERE CodiCli = 1",
                    {hoje})
                  .toString(),
              QString("1|%1|2020-01-02|true|true|12|true").arg(kCnpjFormatado));
    EXPECT_EQ(Valor("SELECT count(*) FROM CadAltDad WHERE Campo = 'CPF'").toInt(), 1);

    // Delete: No keeps the row, Yes deletes it.
    tela.Responde("Deseja Realmente excluir este cliente?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCli").toInt(), 1);
    tela.Responde("Deseja Realmente excluir este cliente?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCli").toInt(), 0);
    EXPECT_TRUE(tela.Texto("Text_1").isEmpty());
}

TEST_F(Clientes, SemEmpresaPadraoOClienteNovoFicaComAUm)
{
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    tela.Digita("Text_1", "ALFA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT IdEmpresa FROM CadCli WHERE NomeCli = 'ALFA'").toInt(), 1);
    EXPECT_EQ(Valor("SELECT FisJur FROM CadCli WHERE NomeCli = 'ALFA'").toInt(), 1) << "Jurídico as designed";
}

// A new installation without a company: the refusal of the company's key says what to register
// first, the server's text goes to the error file only, and nothing is saved.
TEST_F(Clientes, SemEmpresaCadastradaAMensagemDizOQueFaltaENadaEGravado)
{
    Sql("DELETE FROM CadEmp");
    QFile::remove(ctx->ctx.Caminho("Util/Erro.txt"));
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    tela.Digita("Text_1", "ALFA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Cadastre antes os dados da empresa (Cadastros > Dados da Empresa)."});
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCli").toInt(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadAlt").toInt(), 0);
    QFile erros(ctx->ctx.Caminho("Util/Erro.txt"));
    ASSERT_TRUE(erros.open(QIODevice::ReadOnly));
    const QString registro = QString::fromUtf8(erros.readAll());
    EXPECT_TRUE(registro.contains("Cadastre antes os dados da empresa")) << qPrintable(registro);
    EXPECT_TRUE(registro.contains("cademp")) << "the server's text, for support";
}

TEST_F(Clientes, ValidacoesAoGravar)
{
    Sql(QString("INSERT INTO CadCli (CodiCli, NomeCli, CPF, IsCliente) VALUES (1, 'ACME', '%1', 1), "
                "(2, 'D''AGUA', NULL, 1)")
            .arg(kCnpjFormatado));
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente, IsClienteOportunidade, OcultarNoTornavo) VALUES "
        "(3, 'PROSPECTO', 0, 1, 0), (4, 'OCULTO', 1, 0, 1)");
    auto tela = Abre();
    ASSERT_TRUE(tela.Mostra());
    auto& cad = Cad(tela);
    struct Caso {
        const char* cpf;
        const char* nome;
        const char* email;
        const char* mensagem;
        const char* foco;
    };
    // clang-format off
    const Caso casos[] = {
        {kCnpj, "NOVA", "",                "O cliente ACME já esta utilizando este CNPJ/CPF.", "Text_0"},
        {"",    "acme", "",                "Já existe um cliente com o mesmo nome.",           "Text_1"}, // as the database compares
        {"",    "D'AGUA", "",              "Já existe um cliente com o mesmo nome.",           "Text_1"}, // a quote is a value
        {"",    "PROSPECTO", "",           "Já existe um cliente com o mesmo nome.",           "Text_1"}, // not in the register, still a row
        {"",    "OCULTO", "",              "Já existe um cliente com o mesmo nome.",           "Text_1"},
        {"",    "   ", "",                 "É necessário informar o nome do cliente.",          "Text_1"},
        {"",    "NOVA", "a@b.com; x@",     "É necessário informar corretamente os e-mails, para varios utilize o caracter ;", "Text_8"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        SCOPED_TRACE(c.nome);
        // Out of the tax number box first: leaving it empty is refused by the box itself.
        tela.Controle<QLineEdit>("Text_1").setFocus();
        tela.Clica("CmdAdicionar");
        if (*c.cpf) {
            tela.Digita("Text_0", c.cpf);
            Sai(tela, "Text_0");
        }
        tela.Digita("Text_1", QString::fromUtf8(c.nome));
        if (*c.email)
            tela.Digita("Text_8", c.email);
        tela.Clica("CmdAdicionar");
        const auto caixas = tela.Caixas();
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_EQ(caixas[0].texto, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(caixas[0].icone, Dialogos::Icone::Informacao);
        EXPECT_EQ(cad.Modo(), ClsCadastro::Novo);
        EXPECT_EQ(tela.Foco(), c.foco);
        tela.Clica("CmdExcluir"); // cancel
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCli").toInt(), 4);

    // Two customers without a tax number, an address list with blanks and a closing ";".
    for (const char* nome : {"SEM DOC UM", "SEM DOC DOIS"}) {
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_1", nome);
        tela.Digita("Text_8", " fat@um.com ;  nf@um.com;");
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{}) << nome;
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCli WHERE NomeCli LIKE 'SEM DOC%'").toInt(), 2);

    // An existing customer re-saved with its own tax number and name is accepted; taking another
    // row's tax number is not.
    cad.setCodigo("1");
    ASSERT_EQ(tela.Texto("Text_1"), "ACME");
    tela.Digita("Text_13", "JOSE");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT Contato FROM CadCli WHERE CodiCli = 1").toString(), "JOSE");
    Sql(QString("UPDATE CadCli SET CPF = '%1' WHERE CodiCli = 2").arg(kCpfFormatado));
    tela.Digita("Text_0", kCpf);
    Sai(tela, "Text_0");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"O cliente D'AGUA já esta utilizando este CNPJ/CPF."});
    EXPECT_EQ(cad.Modo(), ClsCadastro::Edicao);
}

TEST_F(Clientes, TipoDePessoaPeloTamanhoDoDocumento)
{
    // Each stored flag disagrees with its tax number's length.
    Sql(QString("INSERT INTO CadCli (CodiCli, NomeCli, CPF, FisJur, IsCliente) VALUES (1, 'ALFA', '%1', 0, 1), "
                "(2, 'BETA', '%2', 1, 1)")
            .arg(kCnpjFormatado, kCpfFormatado));
    auto tela = Abre();
    ASSERT_TRUE(tela.Mostra());
    // Shown from the stored flag, whatever the tax number says.
    const auto fisico = [&] { return tela.Controle<QRadioButton>("OptFis").isChecked(); };
    EXPECT_TRUE(fisico());
    EXPECT_EQ(tela.Texto("Label_Text_0"), "CPF:");
    EXPECT_EQ(tela.Texto("Label_Text_12"), "RG:");
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_1"), "BETA");
    EXPECT_FALSE(fisico());
    EXPECT_EQ(tela.Texto("Label_Text_0"), "CNPJ:");

    struct Caso {
        const char* digitado;
        const char* exibido;
        bool fisico;
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {kCpf,            kCpfFormatado,  true,  ""},
        {"12345609",      "12.345.609",   true,  ""},               // a CNPJ base: 10 characters, no change
        {kCnpj,           kCnpjFormatado, false, ""},
        {"52998224726",   "",             false, "CPF Inválido."},  // emptied by the box: no change
        {"529.982.247-25", kCpfFormatado, true,  ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        tela.Digita("Text_0", c.digitado);
        Sai(tela, "Text_0");
        EXPECT_EQ(tela.Texto("Text_0"), c.exibido);
        EXPECT_EQ(fisico(), c.fisico);
        EXPECT_EQ(tela.Controle<QRadioButton>("OptJur").isChecked(), !c.fisico);
        EXPECT_EQ(tela.Texto("Label_Text_0"), c.fisico ? "CPF:" : "CNPJ:");
        EXPECT_EQ(tela.Texto("Label_Text_12"), c.fisico ? "RG:" : "Inscr. Est.:");
        EXPECT_EQ(tela.Mensagens(), *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
    }
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT FisJur FROM CadCli WHERE CodiCli = 2").toInt(), 0);
}

TEST_F(Clientes, CidadeEEstado)
{
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, CidaCli, EstaCli, IsCliente) VALUES "
        "(1, 'ALFA', 'SANTA BARBARA D''OESTE', 'SP', 1), (2, 'BETA', 'VILA ALEGRE', 'RS', 1), "
        "(3, 'GAMA', 'VILA ALEGRE', 'MG', 1)");
    auto tela = Abre();
    auto& cidade = tela.Controle<CtrlText>("CtrlCidade");
    // A name with an apostrophe is found like any other.
    EXPECT_EQ(cidade.Codigo().toInt(), Cidade("SANTA BARBARA D'OESTE", "SP"));
    // No such city in that state: no city shown, the stored state stays, nothing is being edited.
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_1"), "BETA");
    EXPECT_TRUE(cidade.Codigo().isEmpty());
    EXPECT_EQ(tela.Texto("Text_9"), "RS");
    EXPECT_EQ(Cad(tela).Modo(), ClsCadastro::Navegacao);
    // Of two cities so named, the one of the stored state.
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(cidade.Codigo().toInt(), Cidade("VILA ALEGRE", "MG"));
    // Choosing a city starts an edit and fills the state; clearing it empties the state.
    cidade.setCodigo(QString::number(Cidade("VILA ALEGRE", "SP")));
    EXPECT_EQ(Cad(tela).Modo(), ClsCadastro::Edicao);
    EXPECT_EQ(tela.Texto("Text_9"), "SP");
    cidade.Clear();
    EXPECT_TRUE(tela.Texto("Text_9").isEmpty());
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT coalesce(CidaCli, '') || '|' || coalesce(EstaCli, '') || '|' || (AutoCadMunNfe IS NULL) "
                    "FROM CadCli WHERE CodiCli = 3")
                  .toString(),
              "||true");
    // A new record starts with neither city nor carrier, and browsing on starts no edit.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Cad(tela).Modo(), ClsCadastro::Novo);
    EXPECT_TRUE(cidade.Codigo().isEmpty());
    EXPECT_TRUE(tela.Controle<CtrlText>("CtrlTrans").Codigo().isEmpty());
}

// A city typed that the municipalities' list lacks is not cleared without a word: the clerk is
// told, and a listed one is taken with its state.
TEST_F(Clientes, CidadeForaDaListaDeMunicipios)
{
    auto tela = Abre();
    ASSERT_TRUE(tela.Mostra());
    tela.Clica("CmdAdicionar");
    auto& cidade = tela.Controle<CtrlText>("CtrlCidade");
    struct Caso {
        const char* digitado;
        const char* mensagem; // empty: none
        const char* uf;
    };
    // clang-format off
    const Caso casos[] = {
        {"Cidade Que Não Existe", "A cidade \"Cidade Que Não Existe\" não está na lista de municípios.", ""},
        {"Campinas",              "",                                                                      "SP"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        tela.Digita("CtrlCidade.Text2", QString::fromUtf8(c.digitado));
        tela.Tecla("CtrlCidade.Text2", Qt::Key_Tab);
        EXPECT_EQ(tela.Mensagens(), *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(tela.Texto("Text_9"), c.uf);
        EXPECT_EQ(cidade.Codigo().isEmpty(), !*c.uf);
    }
}

TEST_F(Clientes, ContatosAtivosEJanelaDeContatos)
{
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente) VALUES (1, 'ALFA', 1), (2, 'BETA', 1)");
    Sql("INSERT INTO CadCliCon (CodCli, Contato, Numero, Email, Inativo) VALUES "
        "(1, 'ZECA', '1111', 'z@alfa.com', 0), (1, 'ANA', '2222', 'a@alfa.com', 0), "
        "(1, 'VELHO', '3333', 'v@alfa.com', 1), (2, 'BIA', '4444', 'b@beta.com', 0)");
    auto tela = Abre();
    tela.Captura();
    auto& grade = tela.Controle<QTableView>("DBGrid1");
    const auto linhas = [&] {
        QStringList r;
        const QAbstractItemModel* m = grade.model();
        for (int i = 0; i < m->rowCount(); ++i)
            r << m->index(i, 0).data().toString() + "|" + m->index(i, 1).data().toString() + "|"
                    + m->index(i, 2).data().toString();
        return r;
    };
    EXPECT_EQ(linhas(), (QStringList{"ANA|2222|a@alfa.com", "ZECA|1111|z@alfa.com"}));
    EXPECT_EQ(grade.model()->headerData(1, Qt::Horizontal).toString(), "Telefone");
    EXPECT_EQ(grade.model()->headerData(2, Qt::Horizontal).toString(), "e-mail");

    // The contacts window, modal, on the shown customer; a contact saved there shows at once.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmContatos", [&](TelaTeste& t) {
        t.Controle<QLineEdit>("Text_1").setFocus(); // out of the code box, as a click on the button does
        t.Clica("CmdAdicionar");
        t.Digita("Text_1", "CARLOS");
        t.Clica("CmdAdicionar");
        EXPECT_EQ(t.Mensagens(), QStringList{});
        EXPECT_EQ(linhas().size(), 3) << "the customer's grid follows the save";
        t.Clica("CmdSair");
    });
    tela.Clica("CmdContatos");
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(Valor("SELECT CodCli FROM CadCliCon WHERE Contato = 'CARLOS'").toInt(), 1);
    EXPECT_EQ(linhas().size(), 3);

    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(linhas(), QStringList{"BIA|4444|b@beta.com"});
    // A new record shows none and has no customer to give the window.
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(linhas(), QStringList{});
    tela.Clica("CmdContatos");
    EXPECT_EQ(tela.Mensagens(), QStringList{"É necessário selecionar um cliente!"});
    EXPECT_EQ(vigia.Aberturas(), 1);
}

TEST_F(Clientes, ClienteEmUsoNaoEExcluido)
{
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente) VALUES (1, 'ALFA', 1), (2, 'BETA', 1)");
    Sql("INSERT INTO CadCliCon (CodCli, Contato, Inativo) VALUES (1, 'ANA', 0)");
    auto tela = Abre();
    // The question first, then the delete guard.
    tela.Responde("Deseja Realmente excluir este cliente?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(
        tela.Mensagens(),
        (QStringList{"Deseja Realmente excluir este cliente?", "Existem contatos relacinados com este cliente."}));
    EXPECT_EQ(Valor("SELECT count(*) FROM CadCli").toInt(), 2);
}

TEST_F(Clientes, SoClientesSaoNavegados)
{
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente, IsClienteOportunidade) VALUES "
        "(1, 'ALFA', 1, 0), (2, 'BETA', 0, 1), (3, 'GAMA', 1, 0)");
    auto tela = Abre();
    EXPECT_EQ(tela.Texto("Text_1"), "ALFA");
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_1"), "GAMA");
}

TEST_F(Clientes, ScriptDepoisDeGravar)
{
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente) VALUES (1, 'ALFA', 1)");
    // The script sees the form's controls, the data-access object and the function object.
    clsScript guarda(&ctx->ctx);
    ASSERT_TRUE(guarda.SalvaScript(200,
                                   "DadosADO.ExecutaComando \"update cadcli set serasa = '\" & Text_1.Text & \" \" "
                                   "& Funcoes.NomeUsuario & \"' where codicli = 1\""));
    auto tela = Abre();
    tela.Digita("Text_13", "JOSE");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(Valor("SELECT Serasa FROM CadCli WHERE CodiCli = 1").toString(), "ALFA JOANA");

    // A failing script is reported after the customer was saved.
    ASSERT_TRUE(guarda.SalvaScript(200, "x = (1 +"));
    tela.Digita("Text_13", "PEDRO");
    tela.Clica("CmdAdicionar");
    const QStringList mensagens = tela.Mensagens();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("Script ID: 200")) << mensagens[0].toStdString();
    EXPECT_EQ(Valor("SELECT Contato FROM CadCli WHERE CodiCli = 1").toString(), "PEDRO");
}

TEST_F(Clientes, DrillDownAbreOClienteDoCodigo)
{
    Sql("INSERT INTO CadCli (CodiCli, NomeCli, IsCliente) VALUES (1, 'ALFA', 1), (2, 'BETA', 1)");
    ctx->ctx.GrupoUsuario = semente->Grupo("Vendas", {"MnCli"});
    RegistraCore(ctx->ctx);
    RegistraFormkit(ctx->ctx);
    RegistraMasterdata(ctx->ctx);
    const ModuloCRM::DestinoDrillDown d = ModuloCRM::Destino("CadCli", "CodiCli", "2", ctx->ctx);
    QWidget* form = ModuloCRM::AbreCadastroCodigo(d.objetoAcesso, d.formulario, "2", &ctx->ctx);
    ASSERT_NE(form, nullptr);
    TelaTeste tela(*form, *ctx);
    EXPECT_EQ(form->objectName(), "FrmCadCli");
    EXPECT_EQ(tela.Texto("Text_1"), "BETA");
    EXPECT_EQ(tela.Texto("Text_15"), "2");
    delete form;
}

} // namespace
