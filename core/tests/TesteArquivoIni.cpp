// INI files with the private-profile rules, the connection-file reader and the installation settings.
#include "core/base/ArquivoIni.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloINI.h"
#include "core/dados/DBFunc.h"
#include "testkit/ContextoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

const QString kPadrao = QStringLiteral("(padrão)");

void Escreve(const QString& arquivo, const QByteArray& dados)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(arquivo);
    f.write(dados);
}

QByteArray Bytes(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Permission bits of a file as the system keeps them.
unsigned ModoArquivo(const QString& arquivo)
{
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

class ArquivoIniTeste : public ::testing::Test {
protected:
    QString Caminho(const QString& nome) const { return QDir(pasta.path()).filePath(nome); }
    QTemporaryDir pasta;
};

} // namespace

TEST_F(ArquivoIniTeste, LeituraComAsRegrasDoPerfilPrivado)
{
    struct Caso {
        const char* nome;
        QByteArray conteudo;
        QString secao, chave, esperado;
        int buffer = 255;
    };
    const QString longo(300, QLatin1Char('x'));
    // clang-format off
    const Caso casos[] = {
        {"simples", "[Conexao]\r\nServidor=srv01\r\n", "Conexao", "Servidor", "srv01"},
        {"seção e chave sem caixa", "[CONEXAO]\nservidor=srv01\n", "conexao", "SERVIDOR", "srv01"},
        {"valor aparado", "[Conexao]\n  Servidor  =   srv01 \t \n", "Conexao", "Servidor", "srv01"},
        {"aspas duplas saem, o miolo fica", "[C]\r\nSenha=\"  ab;cd  \"\r\n", "C", "Senha", "  ab;cd  "},
        {"aspas simples saem", "[C]\nSenha='x y'\n", "C", "Senha", "x y"},
        {"aspas sem par ficam", "[C]\nSenha=\"abc'\n", "C", "Senha", "\"abc'"},
        {"aspas só no começo ficam", "[C]\nSenha=\"abc\n", "C", "Senha", "\"abc"},
        {"aspas só no fim ficam", "[C]\nSenha=abc\"\n", "C", "Senha", "abc\""},
        {"; e # no valor", "[C]\nSenha=ab;cd\nCaminho=C:\\Dados #1 ; fim\n", "C", "Senha", "ab;cd"},
        {"# no valor", "[C]\nCaminho=C:\\Dados #1 ; fim\n", "C", "Caminho", "C:\\Dados #1 ; fim"},
        {"= no valor", "[C]\nConn=a=b;c=d\n", "C", "Conn", "a=b;c=d"},
        {"comentário no início da linha", "[C]\n;Servidor=velho\nServidor=novo\n", "C", "Servidor", "novo"},
        {"só comentário", "[C]\n; Servidor=velho\n", "C", "Servidor", kPadrao},
        {"# no início não é comentário", "[C]\n#Servidor=x\n", "C", "#Servidor", "x"},
        {"linha recuada é chave", "[C]\nA=1\n    B=2\n", "C", "A", "1"},
        {"linha recuada é lida", "[C]\nA=1\n    B=2\n", "C", "B", "2"},
        {"a primeira repetida vale", "[C]\nA=1\na=2\nA=3\n", "C", "A", "1"},
        {"valor vazio não é o padrão", "[C]\nA=\n", "C", "A", ""},
        {"linha sem =", "[C]\nServidor\n", "C", "Servidor", kPadrao},
        {"seção ausente", "[C]\nA=1\n", "D", "A", kPadrao},
        {"chave ausente", "[C]\nA=1\n", "C", "B", kPadrao},
        {"chave de outra seção", "[A]\nk=1\n[B]\nj=2\n", "B", "k", kPadrao},
        {"chave antes de qualquer seção", "k=1\n[B]\nj=2\n", "B", "k", kPadrao},
        {"arquivo vazio", "", "C", "A", kPadrao},
        {"corte em 254", "[C]\nA=" + longo.toLatin1() + "\n", "C", "A", longo.left(254)},
        {"corte no buffer dado", "[C]\nA=0123456789abc\n", "C", "A", "012345678", 10},
        {"aspas saem antes do corte", "[C]\nA=\"0123456789abc\"\n", "C", "A", "012345678", 10},
        {"Windows-1252", "[C]\r\nDescricao=Produ\xE7\xE3o \x80 caf\xE9\r\n", "C", "Descricao",
         QStringLiteral("Produção € café")},
        {"Windows-1252 no nome da seção", "[Produ\xE7\xE3o]\nA=1\n", QStringLiteral("PRODUÇÃO"), "A", "1"},
        {"UTF-8", "[C]\nDescricao=Produ\xC3\xA7\xC3\xA3o caf\xC3\xA9\n", "C", "Descricao",
         QStringLiteral("Produção café")},
        {"UTF-8 com BOM", "\xEF\xBB\xBF[C]\r\nA=\xC3\xA9\r\n", "C", "A", QStringLiteral("é")},
        {"CR LF com aspas", "[C]\r\nSenha=\"ab\"\r\nX=1\r\n", "C", "Senha", "ab"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        const QString arq = Caminho(QStringLiteral("caso.ini"));
        Escreve(arq, c.conteudo);
        EXPECT_EQ(ArquivoIni::LeValor(arq, c.secao, c.chave, kPadrao, c.buffer), c.esperado) << c.nome;
    }
    EXPECT_EQ(ArquivoIni::LeValor(Caminho("nao-existe.ini"), "C", "A", kPadrao), kPadrao);
}

TEST_F(ArquivoIniTeste, GravaTrocaNoLugarEMantemOResto)
{
    const QString arq = Caminho("conexao.ini");
    Escreve(arq,
            "; arquivo da estação\r\n"
            "[Conexao]\r\n"
            "  Servidor = velho\r\n"
            "; banco de produção\r\n"
            "BancoDados=prod\r\n"
            "servidor=repetida\r\n"
            "\r\n"
            "[Outra]\r\n"
            "X=1\r\n");
    // the first of the repeated keys is the one read, so it is the one written; its name stays
    ASSERT_TRUE(ArquivoIni::GravaValor(arq, "CONEXAO", "SERVIDOR", "novo"));
    // a new key goes to the end of its section, a new section to the end of the file
    ASSERT_TRUE(ArquivoIni::GravaValor(arq, "conexao", "Senha", "ab;cd#1"));
    ASSERT_TRUE(ArquivoIni::GravaValor(arq, "Nova", "Y", "2"));
    EXPECT_EQ(Bytes(arq).toStdString(),
              std::string("; arquivo da estação\r\n"
                          "[Conexao]\r\n"
                          "Servidor=novo\r\n"
                          "; banco de produção\r\n"
                          "BancoDados=prod\r\n"
                          "servidor=repetida\r\n"
                          "Senha=ab;cd#1\r\n"
                          "\r\n"
                          "[Outra]\r\n"
                          "X=1\r\n"
                          "\r\n"
                          "[Nova]\r\n"
                          "Y=2\r\n"));
    EXPECT_EQ(ArquivoIni::LeValor(arq, "Conexao", "Servidor"), "novo");
    EXPECT_EQ(ArquivoIni::LeValor(arq, "Conexao", "Senha"), "ab;cd#1");
    EXPECT_EQ(ArquivoIni::Secoes(arq), QStringList({"Conexao", "Outra", "Nova"}));
}

TEST_F(ArquivoIniTeste, GravaCriaOArquivoEMantemACodificacao)
{
    const QString novo = Caminho("novo.ini");
    ASSERT_TRUE(ArquivoIni::GravaValor(novo, "Conexao", "Descricao", QStringLiteral("Produção")));
    EXPECT_EQ(Bytes(novo), QByteArray("[Conexao]\r\nDescricao=Produ\xC3\xA7\xC3\xA3o\r\n"));

    // an old workstation's file stays Windows-1252, its other accents untouched
    const QString ansi = Caminho("ansi.ini");
    Escreve(ansi, "[C]\r\nA=caf\xE9\r\n");
    ASSERT_TRUE(ArquivoIni::GravaValor(ansi, "C", "B", QStringLiteral("ação")));
    EXPECT_EQ(Bytes(ansi), QByteArray("[C]\r\nA=caf\xE9\r\nB=a\xE7\xE3o\r\n"));
    EXPECT_EQ(ArquivoIni::LeValor(ansi, "C", "B"), QStringLiteral("ação"));

    // a UTF-8 file keeps its byte-order mark
    const QString bom = Caminho("bom.ini");
    Escreve(bom, "\xEF\xBB\xBF[C]\r\nA=caf\xC3\xA9\r\n");
    ASSERT_TRUE(ArquivoIni::GravaValor(bom, "C", "A", QStringLiteral("pão")));
    EXPECT_EQ(Bytes(bom), QByteArray("\xEF\xBB\xBF[C]\r\nA=p\xC3\xA3o\r\n"));

    // an LF file is read back after the rewrite
    const QString lf = Caminho("lf.ini");
    Escreve(lf, "[C]\nA=1\n[D]\nB=2\n");
    ASSERT_TRUE(ArquivoIni::GravaValor(lf, "C", "A", "3"));
    EXPECT_EQ(ArquivoIni::LeValor(lf, "C", "A"), "3");
    EXPECT_EQ(ArquivoIni::LeValor(lf, "D", "B"), "2");

    EXPECT_FALSE(ArquivoIni::GravaValor(Caminho("sem/pasta/x.ini"), "C", "A", "1"));
}

TEST_F(ArquivoIniTeste, GetIniLeComBufferDe255)
{
    testkit::ContextoTeste ctx;
    const QString arq = Caminho("Conexao.ini");
    Escreve(arq, "[Conexao]\r\nservidor = \"srv;01\" \r\nBancoDados=" + QByteArray(300, 'b') + "\r\n");
    DBFunc db(&ctx.ctx);
    EXPECT_EQ(db.GetIni("CONEXAO", "Servidor", arq), "srv;01");
    EXPECT_EQ(db.GetIni("Conexao", "BancoDados", arq), QString(254, QLatin1Char('b')));
    EXPECT_EQ(db.GetIni("Conexao", "Ausente", arq), QString());
}

// The file is read once and kept; what changes it afterwards is seen: a rewrite of the same
// size right after a read (file times move in clock ticks), a write of ours, a replacement.
TEST_F(ArquivoIniTeste, LidoUmaVezMasMudancasSaoVistas)
{
    const QString arq = Caminho("Config.ini");
    Escreve(arq, "[Conexao]\nServidor=aaa\n");
    EXPECT_EQ(ArquivoIni::LeValor(arq, "Conexao", "Servidor"), "aaa");
    Escreve(arq, "[Conexao]\nServidor=bbb\n");
    EXPECT_EQ(ArquivoIni::LeValor(arq, "Conexao", "Servidor"), "bbb");

    ASSERT_TRUE(ArquivoIni::GravaValor(arq, "Conexao2", "Banco", "x"));
    EXPECT_EQ(ArquivoIni::Secoes(arq), (QStringList{"Conexao", "Conexao2"}));
    EXPECT_EQ(ArquivoIni::LeValor(arq, "conexao2", "BANCO"), "x");

    const QString outro = Caminho("outro.ini");
    Escreve(outro, "[Conexao]\nServidor=ccc\n");
    ASSERT_TRUE(QFile::remove(arq));
    ASSERT_TRUE(QFile::rename(outro, arq));
    EXPECT_EQ(ArquivoIni::LeValor(arq, "Conexao", "Servidor"), "ccc");
    ASSERT_TRUE(QFile::remove(arq));
    EXPECT_EQ(ArquivoIni::LeValor(arq, "Conexao", "Servidor", kPadrao), kPadrao);
}

// Files of settings the program creates are its owner's only; one that exists keeps its mode.
TEST_F(ArquivoIniTeste, ArquivoNovoSoDoDonoEModoDoExistenteMantido)
{
    const QString novo = Caminho("Util/Config.ini");
    QDir().mkpath(Caminho("Util"));
    ASSERT_TRUE(ArquivoIni::GravaValor(novo, "Conexao", "Senha", "segredo"));
    EXPECT_EQ(ModoArquivo(novo), 0600u);
    const QString existente = Caminho("existente.ini");
    Escreve(existente, "[C]\nA=1\n");
    ASSERT_TRUE(
        QFile::setPermissions(existente, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(ArquivoIni::GravaValor(existente, "C", "A", "2"));
    EXPECT_EQ(ModoArquivo(existente), 0644u);
}

// The old module's routines: LeIni with its 128-character buffer and its default, GravaIni
// silent when it cannot write; GetIni raises when the file is there but cannot be read.
TEST_F(ArquivoIniTeste, GravaIniLeIniEErroDoGetIni)
{
    const QString arq = Caminho("modulo.ini");
    GravaIni("Sec", "Chave", QString(200, QLatin1Char('v')), arq);
    EXPECT_EQ(LeIni("SEC", "chave", "p", arq), QString(127, QLatin1Char('v')));
    EXPECT_EQ(LeIni("Sec", "Outra", "p", arq), "p");
    GravaIni("Sec", "Chave", "x", Caminho("sem/pasta/modulo.ini"));
    EXPECT_FALSE(QFileInfo::exists(Caminho("sem/pasta/modulo.ini")));

    testkit::ContextoTeste ctx;
    DBFunc db(&ctx.ctx);
    const QString pastaNoLugar = Caminho("pasta.ini");
    ASSERT_TRUE(QDir().mkpath(pastaNoLugar));
    try {
        db.GetIni("Conexao", "Servidor", pastaNoLugar);
        ADD_FAILURE() << "GetIni não levantou o erro";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Origem, "YemDB.GetIni");
        EXPECT_TRUE(e.Descricao.startsWith("YemDB.GetIni - ")) << qPrintable(e.Descricao);
        EXPECT_TRUE(e.Descricao.contains(pastaNoLugar)) << qPrintable(e.Descricao);
    }
    EXPECT_EQ(db.GetIni("Conexao", "Servidor", Caminho("ausente.ini")), QString());
}

TEST(ConfiguracaoInstalacao, ArquivoSoDoDonoEPadraoQuandoFalta)
{
    testkit::ContextoTeste ctx;
    const QString arq = ConfiguracaoInstalacao::Arquivo(ctx.ctx);
    EXPECT_EQ(arq, ctx.ctx.Caminho("Util/Instalacao.ini"));
    EXPECT_EQ(ConfiguracaoInstalacao::Le(ctx.ctx, "Senha", "padrao"), "padrao");
    EXPECT_FALSE(QFile::exists(arq)) << "a leitura não cria o arquivo";

    ASSERT_TRUE(ConfiguracaoInstalacao::Grava(ctx.ctx, "Senha", "ab;cd"));
    EXPECT_EQ(ModoArquivo(arq), 0600u);
    EXPECT_EQ(ConfiguracaoInstalacao::Le(ctx.ctx, "senha", "padrao"), "ab;cd");
    EXPECT_EQ(ConfiguracaoInstalacao::Le(ctx.ctx, "Outra", "padrao"), "padrao");

    ASSERT_TRUE(ConfiguracaoInstalacao::Grava(ctx.ctx, "Outra", "1"));
    ASSERT_TRUE(ConfiguracaoInstalacao::Grava(ctx.ctx, "Senha", "nova"));
    EXPECT_EQ(ModoArquivo(arq), 0600u);
    EXPECT_EQ(ConfiguracaoInstalacao::Le(ctx.ctx, "Senha", "padrao"), "nova");
    EXPECT_EQ(ConfiguracaoInstalacao::Le(ctx.ctx, "Outra", "padrao"), "1");

    // a file left readable by others is closed on the next write
    QFile::setPermissions(arq, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(ConfiguracaoInstalacao::Grava(ctx.ctx, "Senha", "outra"));
    EXPECT_EQ(ModoArquivo(arq), 0600u);
    EXPECT_EQ(ConfiguracaoInstalacao::Le(ctx.ctx, "Senha", "padrao"), "outra");
}

namespace {
// Paths under the program folder find the folders whatever the case of their names.
TEST(ContextoCaminho, PastasSemDiferencaDeMaiusculas)
{
    testkit::ContextoTeste ctx;
    QDir(ctx.ctx.PastaApp).mkpath("Banco de Dados");
    EXPECT_EQ(ctx.ctx.Caminho("banco de dados\\joao.usu"), ctx.ctx.PastaApp + "/Banco de Dados/joao.usu");
    EXPECT_EQ(ctx.ctx.Caminho("Util/Erro.txt"), ctx.ctx.PastaApp + "/Util/Erro.txt"); // missing: as written
}
} // namespace
