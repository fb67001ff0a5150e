// The general routines: numbers and fields, the default workstation, combos, downloads, folders,
// the regional check and the chart library.
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ErroSistema.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "core/servicos/ModuloOCX.h"
#include "core/telas/ModuloForm.h"
#include "testkit/SuiteBanco.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Drives the general routines twice over: plain tests need at most a ContextoTeste, while those on
// RotinasGeraisPg also work on database tables. Message boxes land in dialogos.caixas, so an empty
// list proves silence and a box's text proves the message. Downloads go to ServidorHttp, a small
// loopback server that records the request heads it gets, which shows whether the direct or the
// proxy path was taken. Parameters are cached, so the fixture forgets them around each test, and
// the download test forces a reread where a changed proxy setting must count.
TEST(RotinasGerais, NumerosETiposDeCampo)
{
    EXPECT_DOUBLE_EQ(RetornaNumero("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(RetornaNumero("1.234,5"), 1234.5);
    EXPECT_EQ(RetornaNumero("abc"), 0);
    EXPECT_EQ(RetornaNumero(QVariant()), 0);
    EXPECT_EQ(RetornaNumero(""), 0);
    EXPECT_EQ(RetornaNumero(7), 7);
    // The two are inverses: a factor of 1.25 is 25 percent above 1, and 25 percent leads back to 1
    // + 25 / 100 = 1.25.
    EXPECT_DOUBLE_EQ(CalculaPercentual(1.25), 25);
    EXPECT_DOUBLE_EQ(CalculaFator(25), 1.25);
    for (int t : {7, 133, 134, 135})
        EXPECT_EQ(ClassificaTipoCampo({"c", t}), 2) << t;
    for (int t : {129, 130, 200, 201, 202, 203})
        EXPECT_EQ(ClassificaTipoCampo({"c", t}), 1) << t;
    // 205 lies just past the 200 to 203 of class 1 and still gives 0, so the classes are lists of
    // codes, not open ranges.
    for (int t : {3, 11, 2, 5, 6, 205})
        EXPECT_EQ(ClassificaTipoCampo({"c", t}), 0) << t;
}

// The one conversion of a stored or typed value to a number: whatever is no number (Null, Empty, a
// blank or unreadable text, a date) gives the default asked for, a number or a regional text its
// value. The calendar's hours, the internal-order print, the shape formulas and the stock routines
// read their values through it.
TEST(RotinasGerais, RetornaNumeroComPadrao)
{
    // A typed null: the variant knows its type is double but holds no value. Plain conversion
    // would give 0, so only a check for null can return a default of 1.
    const QVariant nulo(QMetaType::fromType<double>());
    // Each value is read with the default left out and with a default of 1. Different results (0
    // and 1) mean the value was refused; equal ones mean it was read. That is how the text "0" is
    // told from an unreadable one.
    struct Caso {
        const char* nome;
        QVariant valor;
        double comZero;
        double comUm;
    };
    // The whole text must be a number: "12x" is refused, not read as 12. In "1.234,5" the dot only
    // groups thousands, giving 1234.5. True counts as -1, not 1.
    const Caso casos[] = {
        {"Empty", QVariant(), 0, 1},
        {"Null", nulo, 0, 1},
        {"empty text", QString(), 0, 1},
        {"blanks", QStringLiteral("   "), 0, 1},
        {"letters", QStringLiteral("abc"), 0, 1},
        {"number and letters", QStringLiteral("12x"), 0, 1},
        {"a date", QDateTime(QDate(2027, 3, 15), QTime()), 0, 1},
        {"regional decimal", QStringLiteral("1,5"), 1.5, 1.5},
        {"thousands", QStringLiteral("1.234,5"), 1234.5, 1234.5},
        {"blanks around", QStringLiteral(" 2,5 "), 2.5, 2.5},
        {"negative", QStringLiteral("-3"), -3, -3},
        {"zero", QStringLiteral("0"), 0, 0},
        {"integer", 7, 7, 7},
        {"double", 7.5, 7.5, 7.5},
        {"true", true, -1, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_DOUBLE_EQ(RetornaNumero(c.valor), c.comZero);
        EXPECT_DOUBLE_EQ(RetornaNumero(c.valor, 1), c.comUm);
    }
}

TEST(RotinasGerais, PastasDoSistemaEConfiguracaoRegional)
{
    testkit::ContextoTeste ctx;
    // Where native settings are files, this keeps the user's settings inside the test's folder. It
    // must precede the opening of any settings, since setPath does not move QSettings objects that
    // already exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ctx.pasta.path() + "/config");
    QDir(ctx.pasta.path()).mkdir("util"); // an existing folder is found without regard to case
    CriaPastasSistema(ctx.ctx);
    QStringList pastas = QDir(ctx.pasta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    pastas.removeAll("config");
    // This sort is case-sensitive, so lower-case "util" comes after the capitalised names, as the
    // expected list has it.
    pastas.sort();
    EXPECT_EQ(pastas, (QStringList{"Anexos", "Banco de Dados", "Graficos", "Orcamentos", "util"}));
    // A second run finds every folder in place and must add none: five stay five.
    CriaPastasSistema(ctx.ctx);
    EXPECT_EQ(QDir(ctx.pasta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 5);

    // The locale is handed in, so the result does not depend on the regional settings of the
    // machine running the tests.
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(LeConfiguracaoRegional("LOCALE_SDECIMAL", brasil), ",");
    EXPECT_EQ(LeConfiguracaoRegional("LOCALE_SSHORTDATE", brasil), "dd/MM/yyyy");
    EXPECT_TRUE(VerificaConfiguracaoRegional(ctx.ctx, brasil));
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());

    const QLocale eua(QLocale::English, QLocale::UnitedStates);
    EXPECT_FALSE(VerificaConfiguracaoRegional(ctx.ctx, eua));
    ASSERT_EQ(ctx.dialogos.caixas.size(), 1);
    // The United States locale also has a dot as decimal sign, yet the single box speaks only of
    // the date. The expected format is asked of the locale because Qt's locale data decides its
    // exact spelling.
    EXPECT_EQ(ctx.dialogos.caixas[0].texto,
              "Formato da data incorreto nas configurações regionais. Esta inicialização "
              "será abortada.\r\n"
                  + eua.dateFormat(QLocale::ShortFormat));

    // Portugal writes dd/MM/yy with a decimal comma; the Swiss locale a dot.
    const QLocale suica(QLocale::English, QLocale::Switzerland);
    ctx.dialogos.Limpa();
    // The decimal sign can be reported only when the date format passes, and that depends on the
    // locale data in use; with another date format this part is skipped.
    if (LeConfiguracaoRegional("LOCALE_SSHORTDATE", suica).toUpper() == "DD/MM/YYYY") {
        EXPECT_FALSE(VerificaConfiguracaoRegional(ctx.ctx, suica));
        EXPECT_TRUE(ctx.dialogos.caixas.value(0).texto.endsWith("\r\nSímbolo decimal: ."));
    }

    // This user setting lifts the check: the same locale that was refused above now passes without
    // a box.
    ConfiguracaoUsuario::Abre(ctx.ctx.TituloPrograma)->setValue("ConfiguracaoRegional/PermitirOutras", "1");
    ctx.dialogos.Limpa();
    EXPECT_TRUE(VerificaConfiguracaoRegional(ctx.ctx, eua)) << "the user's allowance";
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
}

TEST(RotinasGerais, ArquivosAusentes)
{
    testkit::ContextoTeste ctx;
    EXPECT_EQ(AbreArquivo(ctx.ctx, ctx.pasta.filePath("nao-existe.pdf")), 2);
    EXPECT_EQ(ImprimeArquivo(ctx.pasta.filePath("nao-existe.pdf")), 2);
    SalvaBytesEmArquivo("abc", ctx.pasta.filePath("a.bin"));
    // The second text is shorter on purpose: writing over the old bytes without emptying the file
    // would leave "dbc", and appending would leave "abcd".
    SalvaBytesEmArquivo("d", ctx.pasta.filePath("a.bin"));
    QFile f(ctx.pasta.filePath("a.bin"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("d")) << "replaced, not appended";
    // Missing parent folders are not created; the failed write raises an error instead of passing
    // unnoticed.
    EXPECT_THROW(SalvaBytesEmArquivo("abc", ctx.pasta.filePath("sem/pasta/a.bin")), ErroSistema);
}

TEST(RotinasGerais, BibliotecaDeGraficos)
{
    testkit::ContextoTeste ctx;
    EXPECT_TRUE(VerificaOCXGrafico(ctx.ctx));
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty()) << "present: nothing shown";
    EXPECT_FALSE(VerificaBiblioteca(ctx.ctx, "Qt6NaoExisteEstaBiblioteca"));
}

// A loopback HTTP server; with a login it acts as a proxy that asks for it first.
class ServidorHttp : public QTcpServer {
public:
    // An empty login makes a plain server that answers every request with status and corpo.
    // Otherwise login is the "user:password" text that Basic authentication sends in base64.
    explicit ServidorHttp(int status, QByteArray corpo, QByteArray login = {})
        : m_status(status), m_corpo(std::move(corpo)), m_login(std::move(login))
    {
        // No port is given, so the system picks a free one; callers must build their URLs from
        // serverPort().
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, hence the loop. The socket is
            // the context of its own connection, so the handler ends with it.
            while (QTcpSocket* s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { Le(s); });
        });
    }
    // Heads of the requests in order of arrival, without the closing blank line. Those refused
    // with 407 are recorded too.
    QList<QByteArray> pedidos;

private:
    // Data may arrive in pieces or with several requests together, so bytes gather per socket
    // until a blank line ends a head. Bodies are not handled, which is enough for GET.
    void Le(QTcpSocket* s)
    {
        QByteArray& b = m_buffers[s];
        b += s->readAll();
        int fim;
        while ((fim = b.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray pedido = b.left(fim);
            // Drops the head and its four-byte terminator: for "GET / HTTP/1.1" fim is 14 and 18
            // bytes go. What follows stays for the next round.
            b.remove(0, fim + 4);
            pedidos << pedido;
            if (!m_login.isEmpty()
                && !pedido.contains(QByteArray(QByteArray("Proxy-Authorization: Basic ") + m_login.toBase64()))) {
                // The zero Content-Length tells the client that the refusal is complete, so it can
                // repeat the request with its login on the same connection.
                s->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"t\"\r\n"
                         "Content-Length: 0\r\n\r\n");
                continue;
            }
            // The length counts bytes, not letters: "conteúdo" has 8 letters but 9 bytes in UTF-8.
            s->write("HTTP/1.1 " + QByteArray::number(m_status)
                     + " X\r\nContent-Length: " + QByteArray::number(m_corpo.size()) + "\r\n\r\n" + m_corpo);
        }
    }
    int m_status;
    QByteArray m_corpo, m_login;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

class RotinasGeraisPg : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // Forgotten before the update, so values cached by an earlier test cannot hide the four
        // Nulls, which mean a direct download.
        EsqueceParametros();
        Sql("UPDATE CadPar SET Proxy = NULL, PortaProxy = NULL, UserProxy = NULL, Password = NULL");
    }
    void TearDown() override
    {
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }
    // A file that cannot be opened reads as empty, so the comparison fails instead of the test
    // stopping.
    QByteArray Arquivo(const QString& caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RotinasGeraisPg, BaixaArquivoDiretoOuPeloProxy)
{
    ServidorHttp origem(200, "conteúdo");
    const QString url = QStringLiteral("http://127.0.0.1:%1/biblioteca.bin").arg(origem.serverPort());
    const QString destino = ctx->pasta.filePath("baixado.bin");
    EXPECT_TRUE(BaixaArquivo(ctx->ctx, url, destino));
    EXPECT_EQ(Arquivo(destino), QByteArray("conteúdo"));
    ASSERT_EQ(origem.pedidos.size(), 1);
    EXPECT_TRUE(origem.pedidos[0].startsWith("GET /biblioteca.bin "));

    ServidorHttp faltando(404, "não há");
    // An HTTP error gives false, leaves no file behind and shows no box, unlike the unreachable
    // server at the end.
    EXPECT_FALSE(BaixaArquivo(ctx->ctx, QStringLiteral("http://127.0.0.1:%1/x").arg(faltando.serverPort()),
                              ctx->pasta.filePath("x")));
    EXPECT_FALSE(QFile::exists(ctx->pasta.filePath("x")));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());

    // Only some of the four proxy parameters: straight to the server.
    ServidorHttp proxy(200, "pelo proxy", "usuario:s3nha");
    Sql(QStringLiteral("UPDATE CadPar SET Proxy = '127.0.0.1', PortaProxy = %1").arg(proxy.serverPort()));
    EXPECT_TRUE(BaixaArquivo(ctx->ctx, url, destino));
    EXPECT_EQ(Arquivo(destino), QByteArray("conteúdo"));
    EXPECT_TRUE(proxy.pedidos.isEmpty());

    Sql("UPDATE CadPar SET UserProxy = 'usuario', Password = 's3nha'");
    // Called only for its last argument, which rereads CadPar at once; the cached row could
    // otherwise still lack the login.
    LeParametro(ctx->ctx, "Proxy", "", true);
    EXPECT_TRUE(BaixaArquivo(ctx->ctx, url, destino));
    EXPECT_EQ(Arquivo(destino), QByteArray("pelo proxy"));
    ASSERT_FALSE(proxy.pedidos.isEmpty());
    // A proxy is sent the full URL, where a server gets only the path. The last request is checked
    // because an earlier one may have been refused for lack of a login.
    EXPECT_TRUE(proxy.pedidos.last().startsWith(QByteArray(QByteArray("GET ") + url.toLatin1() + QByteArray(" "))))
        << proxy.pedidos.last().constData();

    // No server at all: reported, false.
    Sql("UPDATE CadPar SET Proxy = NULL");
    LeParametro(ctx->ctx, "Proxy", "", true);
    // Kept before closing, as serverPort() returns 0 once the server stops listening.
    const quint16 porta = origem.serverPort();
    origem.close();
    EXPECT_FALSE(BaixaArquivo(ctx->ctx, QStringLiteral("http://127.0.0.1:%1/y").arg(porta), ctx->pasta.filePath("y")));
    EXPECT_EQ(ctx->dialogos.caixas.size(), 1);
}

TEST_F(RotinasGeraisPg, PostoPadraoDoTipoEDaEmpresa)
{
    Sql("DELETE FROM CadPosto");
    Sql("DELETE FROM CadGruMaq");
    Sql("INSERT INTO CadGruMaq (Codigo, Descricao, Tipo) VALUES (1, 'Corte', 3), (2, 'Dobra', 4)");
    // the companies the workstations and orders belong to
    Sql("INSERT INTO CadEmp (Codigo) SELECT e FROM (VALUES (0), (2), (5)) v(e) "
        "WHERE NOT EXISTS (SELECT 1 FROM CadEmp WHERE Codigo = e)");
    // Tipo here holds the group's Codigo, while the search is given the group's Tipo: 3 leads to
    // group 1 and so to C-E2.
    Sql("INSERT INTO CadPosto (Codigo, Descricao, Tipo, Inativo, Empresa) VALUES "
        "('C-INATIVO', 'x', 1, 1, 0), ('C-E2', 'x', 1, 0, 2), ('D-1', 'x', 2, 0, 0)");
    Sql("DELETE FROM CadOS WHERE NrServ IN (900001, 900002)");
    Sql("INSERT INTO CadOS (NrServ, Empresa) VALUES (900001, 2), (900002, 5)");

    EXPECT_EQ(BuscaPostoPadrao(ctx->ctx, 3, 0, 2), "C-E2");
    // Without a company any active workstation will do; C-INATIVO is passed over.
    EXPECT_EQ(BuscaPostoPadrao(ctx->ctx, 3, 0, 0), "C-E2");
    EXPECT_EQ(BuscaPostoPadrao(ctx->ctx, 3, 900001, 0), "C-E2") << "the service order's company";
    EXPECT_EQ(BuscaPostoPadrao(ctx->ctx, 4, 900002, 0), "D-1") << "no workstation of company 5: any company";
    // A company named by the caller is binding: D-1 belongs to company 0, so nothing is found.
    // Only a company taken from the order falls back to the others.
    EXPECT_EQ(BuscaPostoPadrao(ctx->ctx, 4, 0, 2), "");
    EXPECT_EQ(BuscaPostoPadrao(ctx->ctx, 9), "");
}

TEST_F(RotinasGeraisPg, ComboECopiaDeCampos)
{
    Sql("DROP TABLE IF EXISTS tb_copia");
    Sql("CREATE TABLE tb_copia (Auto integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, Codigo integer, "
        "Nome citext)");
    Sql("INSERT INTO tb_copia (Codigo, Nome) VALUES (20, 'Beta'), (10, 'O''Neil ')");
    QComboBox combo;
    // The last argument puts a blank entry first, hence three items for two rows. The item data
    // carries Codigo.
    CarregaCombo(ctx->ctx, &combo, "tb_copia", "Codigo", "Nome", "Nome", true);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "");
    EXPECT_EQ(combo.itemText(1), "Beta");
    EXPECT_EQ(combo.itemData(1).toInt(), 20);
    EXPECT_EQ(combo.itemData(2).toInt(), 10);
    EXPECT_THROW(CarregaCombo(ctx->ctx, &combo, "tb_nao_existe", "a", "b", "a"), ErroSistema);

    RecordsetPtr rs = db->CarregaRecordset("SELECT * FROM tb_copia WHERE Codigo = 10");
    CopiaCamposParaDBFunc(*rs, *db);
    EXPECT_EQ(db->Count(), 2) << "AUTO is left out";
    db->Insert("tb_copia");
    // The insert turns the apostrophe into a backtick and trims the trailing blank, so this counts
    // the copy and not its source.
    EXPECT_EQ(db->RecordCount("tb_copia", "Nome = 'O`Neil'"), 1);

    RecordsetPtr destino = db->CarregaObjeto("SELECT * FROM tb_copia WHERE Codigo = 20", false);
    rs->MoveFirst();
    CopiaCamposRecordset(*rs, *destino);
    destino->Update();
    // The source, the inserted copy and the former row 20, now overwritten: three with code 10.
    // The total is also three, so Update changed a row and added none.
    EXPECT_EQ(db->RecordCount("tb_copia", "Codigo = 10"), 3);
    EXPECT_EQ(db->RecordCount("tb_copia"), 3);
}

} // namespace
