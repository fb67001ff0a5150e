// The quote document from the quote editor through the real report launcher: the PDF saved in the
// quote folder and read back with pdftotext, the e-mail with that PDF received by a loopback SMTP
// server, the preview, and the checks that stop every output before a file or a mail.
#include "commercial/RegistroCommercial.h"
#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "commercial/orcamentos/FrmCadOrcTezItem.h"
#include "commercial/tests/SuiteOrcamento.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/script/clsScript.h"
#include "testkit/ServicosTeste.h"
#include "testkit/ServidorSmtp.h"
#include "testkit/TelaTeste.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <gmock/gmock.h>

using ::testing::HasSubstr;
using testkit::TelaTeste;

namespace {

QString Executa(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text as pdftotext -layout lays it out, runs of blanks made one.
QString TextoPdf(const QString& pdf)
{
    return Executa(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}).simplified();
}

class ImpressaoOrcamento : public SuiteOrcamento {
protected:
    void SetUp() override
    {
        SuiteOrcamento::SetUp();
        Sql("DELETE FROM cadfuntez WHERE codigo = 1; DELETE FROM cadven WHERE codigo = 1;"
            " DELETE FROM cadclicon WHERE codcli = 1");
        Sql("INSERT INTO cadven (codigo, descricao, tipo, inativo) VALUES (1, 'VENDEDOR', 'V', 0)");
        Sql("UPDATE cademp SET empfan = 'ACME', empnom = 'ACME INDUSTRIA LTDA', empcid = 'JOINVILLE',"
            " empest = 'SC' WHERE codigo = 1");
        Sql("UPDATE cadcli SET nomecli = 'Beta', iscliente = 1 WHERE codicli = 1");
        Sql("INSERT INTO cadclicon (codcli, contato, email) VALUES (1, 'ANA', 'ana@beta.com.br')");
        Sql("INSERT INTO cadfuntez (codigo, descricao, inativo, servidor, email, porta, usarssl, usuario, assinatura)"
            " VALUES (1, 'JOAO SILVA', 0, '127.0.0.1', 'vendas@acme.com.br', '25', 0, 'operador',"
            " 'Att, Joao - ACME')");
        m_orc = Orcamento("orcamento=57 situacao=1 vendedor=1 responsavel=1 contato='ANA' validade=15");
        Linha(m_orc, "item=1 desenho='D-100' qtd=4 qtdemaberto=4 vlrvenda=125.5");
        Linha(m_orc, "item=2 desenho='D-200' qtd=2 qtdemaberto=2 vlrvenda=300");
        Sql("UPDATE cadorctezitem SET descricao = CASE item WHEN 1 THEN 'FLANGE USINADO' ELSE 'EIXO RETIFICADO' END");
        m_pasta = QDir(ctx->ctx.PastaApp).filePath("Orcamentos");
        QDir().mkpath(m_pasta);
        m_arquivo = QDir(m_pasta).filePath(QStringLiteral("Orçamento 57.pdf"));
        ctx->ctx.NomeUsuario = QStringLiteral("ANA");
        // The suite's tests share one database: each starts from the default options.
        semente->ParametrosTez(
            {{"EmailOutlook", 0}, {"NomeEmpresaEmail", 0}, {"NomeCliEmail", 0}, {"ValidaMargemMinOrc", 0}});
    }
    void TearDown() override
    {
        Sql("DELETE FROM cadclicon WHERE codcli = 1");
        SuiteOrcamento::TearDown();
    }
    // The responsible employee's SMTP settings: the loopback server's port and a password.
    void Funcionario(int porta, const QString& senha = "segredo-smtp")
    {
        db->ExecutaInstrucao(QStringLiteral("UPDATE cadfuntez SET porta = ?, senha = ? WHERE codigo = 1"),
                             {QString::number(porta), senha});
    }
    QString Situacao()
    {
        return Texto(QStringLiteral("SELECT situacao || '/' || coalesce((dataenvio = current_date)::text, '-')"
                                    " FROM cadorctez WHERE auto = %1")
                         .arg(m_orc));
    }
    TelaTeste Editor()
    {
        auto tela = TelaTeste::Abre(*ctx, "FrmCadOrcTez", {RegistraCommercial});
        ctx->ctx.Servicos().Registra<AberturaDesktop>(std::make_shared<testkit::DesktopArquivos>(m_abertos));
        return tela;
    }

    int m_orc = 0;
    QString m_pasta, m_arquivo;
    QStringList m_abertos; // what the desktop was asked to open
};

TEST_F(ImpressaoOrcamento, SalvaPdfSubstituiOArquivoEMarcaEnviado)
{
    Funcionario(25);
    QFile velho(m_arquivo);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("versao antiga");
    velho.close();
    auto tela = Editor();
    tela.Clica("CmdSalvaPdf");
    // The clerk is told where the file went and that the quote is now sent.
    EXPECT_EQ(tela.Mensagens(),
              QStringList{QStringLiteral("PDF do orçamento salvo em:\n%1\n\nO orçamento agora está Enviado.")
                              .arg(QDir::toNativeSeparators(QFileInfo(m_arquivo).absoluteFilePath()))});
    const QString texto = TextoPdf(m_arquivo);
    for (const char* trecho : {"ACME INDUSTRIA LTDA", "JOINVILLE SC", "Orçamento Nº 57", "Cliente: Beta",
                               "Contato: ANA", "1 D-100 FLANGE USINADO 4,00 125,50 502,00",
                               "2 D-200 EIXO RETIFICADO 2,00 300,00 600,00", "Total do orçamento: 1.102,00",
                               "Condição de pagamento: 30 DIAS", "Validade da proposta: 15 dias", "JOAO SILVA"})
        EXPECT_THAT(texto.toStdString(), HasSubstr(trecho)) << texto.toStdString();
    // The folder is opened; the quote is sent today; no temporary file is left beside it.
    EXPECT_EQ(m_abertos, QStringList{QFileInfo(m_pasta).absoluteFilePath()});
    EXPECT_EQ(Situacao(), "6/true");
    EXPECT_EQ(QDir(m_pasta).entryList(QDir::Files), QStringList{"Orçamento 57.pdf"});
    EXPECT_EQ(tela.Form<FrmCadOrcTez>().CtrlLookup("CtrlSituacao")->Codigo(), "6");

    // The first page, for a person to look at.
    if (!TelaTeste::PastaCaptura().isEmpty())
        Executa("pdftoppm",
                {"-png", "-r", "70", "-f", "1", "-l", "1", "-singlefile", m_arquivo,
                 QDir(TelaTeste::PastaCaptura()).filePath("OrcTez")});
}

// An approved quote is final: its PDF is saved again, by the button or by e-mail, and it stays
// approved with its sending date untouched; the clerk is told so.
TEST_F(ImpressaoOrcamento, OrcamentoAprovadoNaoVoltaAEnviado)
{
    testkit::ServidorSmtp smtp;
    ASSERT_GT(smtp.Porta(), 0);
    Funcionario(smtp.Porta());
    Sql(QStringLiteral("UPDATE cadorctez SET situacao = 4, dataenvio = NULL WHERE auto = %1").arg(m_orc));
    auto tela = Editor();
    tela.Clica("CmdSalvaPdf");
    EXPECT_EQ(tela.Mensagens(),
              QStringList{QStringLiteral("PDF do orçamento salvo em:\n%1\n\nO orçamento está Aprovado e continua "
                                         "Aprovado.")
                              .arg(QDir::toNativeSeparators(QFileInfo(m_arquivo).absoluteFilePath()))});
    EXPECT_TRUE(QFileInfo(m_arquivo).isFile());
    EXPECT_EQ(Situacao(), "4/-");
    EXPECT_EQ(tela.Form<FrmCadOrcTez>().CtrlLookup("CtrlSituacao")->Codigo(), "4");

    tela.Responde("Realmente deseja enviar esse orçamento via E-Mail?", Dialogos::Resposta::Sim);
    tela.Clica("CmdEnviaEmail");
    EXPECT_EQ(smtp.Recebidas(), 1);
    EXPECT_EQ(Situacao(), "4/-");
}

TEST_F(ImpressaoOrcamento, EmailComOPdfPeloServidorDoResponsavel)
{
    testkit::ServidorSmtp smtp;
    ASSERT_GT(smtp.Porta(), 0);
    Funcionario(smtp.Porta());
    auto tela = Editor();
    tela.Responde("Realmente deseja enviar esse orçamento via E-Mail?", Dialogos::Resposta::Sim);
    tela.Clica("CmdEnviaEmail");
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Realmente deseja enviar esse orçamento via E-Mail?", "Email enviado com sucesso!"}));
    ASSERT_EQ(smtp.Recebidas(), 1);
    const QJsonObject m = smtp.Mensagem(1);
    EXPECT_EQ(m["assunto"].toString(), "Orçamento 57");
    EXPECT_EQ(m["para"].toArray().first().toString(), "ana@beta.com.br");
    EXPECT_THAT(m["corpo"].toString().toStdString(), HasSubstr("Att, Joao - ACME"));
    ASSERT_EQ(m["anexos"].toArray().size(), 1);
    EXPECT_EQ(m["anexos"].toArray()[0].toObject()["nome"].toString(), "Orçamento 57.pdf");
    // Sent: marked, and the file is gone.
    EXPECT_EQ(Situacao(), "6/true");
    EXPECT_FALSE(QFile::exists(m_arquivo));

    // With EmailOutlook the message goes the same way and the PDF stays in the folder.
    semente->ParametrosTez({{"EmailOutlook", 1}});
    Sql("UPDATE cadorctez SET situacao = 1, dataenvio = NULL");
    tela.Responde("Realmente deseja enviar esse orçamento via E-Mail?", Dialogos::Resposta::Sim);
    tela.Clica("CmdEnviaEmail");
    EXPECT_EQ(smtp.Recebidas(), 2);
    EXPECT_TRUE(QFile::exists(m_arquivo));
    EXPECT_EQ(Situacao(), "6/true");
}

TEST_F(ImpressaoOrcamento, NadaSaiQuandoAlgoFalha)
{
    testkit::ServidorSmtp smtp;
    ASSERT_GT(smtp.Porta(), 0);
    struct Caso {
        const char* nome;
        const char* botao;
        const char* preparo;
        const char* mensagem;      // the box shown; nullptr: none
        bool pastaNoLugar = false; // a folder where the PDF goes: it cannot be written
        const char* senha = "segredo-smtp";
        bool modeloQuebrado = false; // the installation's own OrcTez that does not read: the launcher fails
    };
    // clang-format off
    const Caso casos[] = {
        {"revisao antiga pdf",   "CmdSalvaPdf",   "UPDATE cadorctez SET atual = 0",
         "Só é permitido enviar E-Mail/salvar PDF da última revisão."},
        {"revisao antiga email", "CmdEnviaEmail", "UPDATE cadorctez SET atual = 0",
         "Só é permitido enviar E-Mail/salvar PDF da última revisão."},
        {"script cancela",       "CmdEnviaEmail", "", nullptr},
        {"margem minima",        "CmdSalvaPdf",   "UPDATE cadorctez SET usarmargemminima = 1, margemminima = 50",
         "Não é permitido itens com margem inferior a 50\nos seguintes itens estão com margem inferior:\n"
         "1 - Desenho : D-100, Margem: 0\n2 - Desenho : D-200, Margem: 0\n"},
        {"pasta no lugar",       "CmdEnviaEmail", "SELECT 1", "Não foi possível gravar o arquivo %1.", true},
        {"relatorio falha",      "CmdEnviaEmail", "SELECT 1", nullptr, false, "segredo-smtp", true},
        {"relatorio falha pdf",  "CmdSalvaPdf",   "SELECT 1", nullptr, false, "segredo-smtp", true},
        {"envio recusado",       "CmdEnviaEmail", "SELECT 1", nullptr, false, "senha-errada"},
    };
    // clang-format on
    // The minimum margin is checked first (the quote has none unless a case gives it).
    semente->ParametrosTez({{"ValidaMargemMinOrc", 1}});
    for (const Caso& c : casos) {
        Sql("UPDATE cadorctez SET atual = 1, usarmargemminima = 0");
        // A script that answers anything cancels the output.
        clsScript(&ctx->ctx).SalvaScript(700, QLatin1String(c.preparo).isEmpty() ? "Resposta.Text = \"nao\"" : "");
        Funcionario(smtp.Porta(), QString::fromUtf8(c.senha));
        if (*c.preparo)
            Sql(QString::fromUtf8(c.preparo));
        QDir(m_pasta).removeRecursively();
        QDir().mkpath(c.pastaNoLugar ? m_arquivo : m_pasta);
        const QString modelo = QDir(ctx->ctx.PastaApp).filePath("Relatorios/OrcTez.rel");
        QFile::remove(modelo);
        if (c.modeloQuebrado) {
            QDir().mkpath(QFileInfo(modelo).absolutePath());
            QFile f(modelo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("modelo-relatorio 2\nsecao Inexistente altura 5\nfim\n");
        }
        auto tela = Editor();
        if (QLatin1String(c.botao) == QLatin1String("CmdEnviaEmail"))
            tela.Responde("Realmente deseja enviar esse orçamento via E-Mail?", Dialogos::Resposta::Sim);
        tela.Clica(c.botao);
        const QStringList mensagens = tela.Mensagens();
        if (c.mensagem) {
            EXPECT_EQ(mensagens.last(), QString::fromUtf8(c.mensagem).arg(m_arquivo)) << c.nome;
        }
        EXPECT_FALSE(mensagens.contains("Email enviado com sucesso!")) << c.nome;
        // The launcher's own message tells what failed.
        if (c.modeloQuebrado) {
            EXPECT_THAT(mensagens.join('\n').toStdString(), HasSubstr("OrcTez")) << c.nome;
        }
        EXPECT_EQ(smtp.Recebidas(), 0) << c.nome;
        EXPECT_EQ(Situacao(), "1/-") << c.nome;
        EXPECT_FALSE(QFileInfo(m_arquivo).isFile()) << c.nome;
        EXPECT_EQ(m_abertos, QStringList{}) << c.nome;
    }
}

TEST_F(ImpressaoOrcamento, ImpressaoMostraOVisualizadorENaoMudaASituacao)
{
    Funcionario(25);
    int vistas = 0;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmViewer", [&vistas](TelaTeste& viewer) {
        ++vistas;
        EXPECT_EQ(viewer.Form().windowTitle(), "Orçamento.");
        viewer.Form().close();
    });
    auto tela = Editor();
    tela.Clica("CmdImprimir");
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(Situacao(), "1/-");
    EXPECT_FALSE(QFile::exists(m_arquivo));
}

TEST_F(ImpressaoOrcamento, AssuntoDoEmail)
{
    struct Caso {
        int empresa, cliente;
        const char* assunto;
    };
    const Caso casos[] = {{1, 0, "Orçamento ACME Nº: 57"},
                          {1, 1, "Orçamento 57 - Beta"},
                          {0, 1, "Orçamento 57"},
                          {0, 0, "Orçamento 57"}};
    for (const Caso& c : casos) {
        semente->ParametrosTez({{"NomeEmpresaEmail", c.empresa}, {"NomeCliEmail", c.cliente}});
        EXPECT_EQ(FrmCadOrcTez::AssuntoEmailOrcamento(ctx->ctx, 57, "ACME", "Beta"), c.assunto)
            << c.empresa << c.cliente;
    }
}

} // namespace
