// Employees through the form: the checks of the save, the delete with its guard and links, the
// workstation links, the list by status, the company limit, the hidden identification, and the
// mail settings: the password sealed at rest, never shown, never logged, and tested against a
// real SMTP server on loopback.
#include "core/base/SenhaEmail.h"
#include "core/dados/DBFunc.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/lookup/FrmLocalizar.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/funcionarios/FrmCadVend.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

namespace {

using testkit::TelaTeste;
using R = Dialogos::Resposta;

// One distinctive text serves as the typed password, the login the server accepts and the string
// searched for in the logs and files, so any copy left in clear text is found.
const QString kSenha = QStringLiteral("Segr3do-SMTP");

// clang-format off
const char* const kServidorSmtp = R"PY(
import asyncio, email, email.policy, json, os, sys
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

pasta, usuario, senha = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()

class Recebe:
    n = 0
    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.original_content, policy=email.policy.default)
        Recebe.n += 1
        with open(os.path.join(pasta, "msg%d.json" % Recebe.n), "w") as f:
            json.dump({"de": envelope.mail_from, "assunto": str(msg["subject"])}, f)
        return "250 OK"

def autentica(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == usuario and auth_data.password == senha
    return AuthResult(success=ok, handled=False if not ok else None)

async def main():
    loop = asyncio.get_running_loop()
    srv = await loop.create_server(lambda: SMTP(Recebe(), authenticator=autentica, auth_required=True,
                                                auth_require_tls=False), "127.0.0.1", 0)
    print(srv.sockets[0].getsockname()[1], flush=True)
    await srv.serve_forever()

asyncio.run(main())
)PY";
// clang-format on

// An SMTP server on loopback that takes one login; stopped when it goes.
class ServidorSmtp {
public:
    // Writes the script to a temporary folder, runs it and reads the port from its first line of
    // output. The script binds to port 0, which lets the system pick a free one, and prints the
    // number once it is listening, so having the port also means that the server is ready. If a
    // step fails the port stays 0, which the caller must check.
    ServidorSmtp(const QString& usuario, const QString& senha)
    {
        const QString script = m_pasta.filePath("smtp.py");
        QFile f(script);
        if (f.open(QIODevice::WriteOnly))
            f.write(kServidorSmtp);
        // Closing flushes the script to disk before the interpreter opens it.
        f.close();
        // Only the error output is forwarded to the test's own; standard output stays in the
        // process object, where the port is read.
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        // The arguments reach the script in the order it unpacks them: folder, user, password.
        // They are passed as a list, without a shell, so they need no quoting.
        m_proc.start(python, {"-W", "ignore", script, m_pasta.path(), usuario, senha});
        // Waits up to 10 seconds for the process to start and 20 for its first output. The trim
        // drops the line break before the conversion.
        if (m_proc.waitForStarted(10000) && m_proc.waitForReadyRead(20000))
            m_porta = QString::fromLatin1(m_proc.readLine()).trimmed().toInt();
    }
    // The script serves forever, so it has to be killed. Waiting for its end lets it release its
    // files before the temporary folder is removed.
    ~ServidorSmtp()
    {
        m_proc.kill();
        m_proc.waitForFinished(5000);
    }
    int Porta() const { return m_porta; }
    // Messages are numbered from 1 in order of arrival. A missing file gives an empty object, so a
    // comparison in the test fails with an empty text.
    QJsonObject Mensagem(int n) const
    {
        QFile f(m_pasta.filePath(QStringLiteral("msg%1.json").arg(n)));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }

private:
    // Declared before the process, so it is destroyed after it: members go in reverse order, and
    // the folder must outlive the program that writes to it.
    QTemporaryDir m_pasta;
    QProcess m_proc;
    int m_porta = 0;
};

// Gives the employee tests a known ground: no employees or links, two shifts, and three
// workstations that differ in company and status. The tests insert employees directly or type them
// into the form, then compare the screen with the tables through the small readers below.
class Funcionarios : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // With the employee table empty, the first one saved gets code 1, on which several queries
        // below rely.
        semente->Esvazia({"CadExe", "CadFunPos", "CadFunTez", "CadPostoTur", "CadPosto", "CadTur2"});
        // Companies are not emptied, so 1 and 3 are created only when absent; inserting them
        // blindly could collide with rows already there.
        for (int e : {1, 3})
            if (Valor("SELECT count(*) FROM CadEmp WHERE Codigo = ?", {e}).toInt() == 0)
                semente->Empresa(e, e == 1 ? "MATRIZ" : "FILIAL");
        Sql("INSERT INTO CadTur2 (Turno, Descricao) VALUES (1, 'MANHA'), (2, 'NOITE')");
        // P2 is inactive and P3 belongs to the other company. Together they show whether an
        // operation filters by status, by company or by both.
        Sql("INSERT INTO CadPosto (Codigo, Descricao, Inativo, Empresa) VALUES ('P1', 'CORTE LASER', 0, 1), "
            "('P2', 'DOBRA ANTIGA', 1, 1), ('P3', 'SOLDA FILIAL', 0, 3)");
    }
    TelaTeste Abre() { return TelaTeste::Abre(*ctx, "FrmCadVend", {RegistraMasterdata}); }
    QVariant Valor(const QString& sql, const QVariantList& valores = {})
    {
        return db->ConsultaValor(sql, valores).Valor();
    }
    // An employee saved through the form; the form stays on it.
    static void Novo(TelaTeste& tela, const QString& nome, const QString& turno = "1", const QString& empresa = "1")
    {
        tela.Clica("CmdAdicionar");
        tela.Digita("Text_1", nome);
        tela.Controle<CtrlText>("CtrlTurno").setCodigo(turno);
        tela.Controle<CtrlText>("CtrlEmpresa").setCodigo(empresa);
        tela.Clica("CmdAdicionar");
    }
    static QStringList Linhas(const QListWidget& lista)
    {
        QStringList r;
        for (int i = 0; i < lista.count(); ++i)
            r << lista.item(i)->text();
        return r;
    }
    // Reads column 1, where the grid shows the name, from the rows the model currently reports.
    static QStringList Grade(const QTableView& grade)
    {
        QStringList r;
        for (int l = 0; l < grade.model()->rowCount(); ++l)
            r << grade.model()->index(l, 1).data().toString();
        return r;
    }
    // Every file under the program folder whose text holds what.
    QStringList ArquivosCom(const QString& what) const
    {
        QStringList r;
        QDirIterator it(ctx->pasta.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            // The search compares UTF-8 bytes, so it also works on files that are not text. A file
            // that cannot be opened is left out of the result.
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(what.toUtf8()))
                r << f.fileName();
        }
        return r;
    }
};

TEST_F(Funcionarios, GravacaoPedeNomeTurnoEEmpresaNessaOrdem)
{
    auto tela = Abre();
    EXPECT_EQ(tela.Form().windowTitle(), "Cadastro de Funcionário");
    EXPECT_TRUE(tela.Controle<QRadioButton>("Opt_0").isChecked());
    tela.Clica("CmdAdicionar");
    // A new record shows this word in place of its code until the save assigns one; after the save
    // below the box holds "1".
    EXPECT_EQ(tela.Texto("Text_0"), "NOVO");
    struct Caso {
        const char* nome;
        const char* turno;
        const char* empresa;
        const char* mensagem;
    };
    // clang-format off
    const Caso casos[] = {
        {"   ",   "1", "1", "É necessario informar um nome para o funcionário."},
        {"JOAO",  "",  "1", "É necessario informar um turno para o funcionário."},
        {"JOAO",  "1", "",  "É necessario informar uma empresa para o funcionário."},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // The three inputs are set again in each round, so a case lacks exactly one of them and
        // the message can be tied to it.
        tela.Digita("Text_1", c.nome);
        auto& turno = tela.Controle<CtrlText>("CtrlTurno");
        auto& empresa = tela.Controle<CtrlText>("CtrlEmpresa");
        // An empty string in the case means a cleared lookup, reached through Clear and not by
        // setting an empty code.
        c.turno[0] ? turno.setCodigo(c.turno) : turno.Clear();
        c.empresa[0] ? empresa.setCodigo(c.empresa) : empresa.Clear();
        tela.Clica("CmdAdicionar");
        EXPECT_EQ(tela.Mensagens(), QStringList{c.mensagem});
        // The caption shows that the refused save left the form in the adding state, ready for the
        // next case.
        EXPECT_EQ(tela.Texto("CmdAdicionar"), "&Salvar") << c.mensagem;
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFunTez").toInt(), 0);
    // The last case left the name and shift filled and only the company blank, so this single
    // value completes the record.
    tela.Controle<CtrlText>("CtrlEmpresa").setCodigo("1");
    tela.Digita("Text_2", "A1234");
    tela.Clica("ChkAdministrador");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
    EXPECT_EQ(tela.Texto("Text_0"), "1");
    // Joining the six columns checks them in one comparison. In SQL a NULL in any of them makes
    // the whole result NULL, so the match also proves that none was left unset.
    EXPECT_EQ(Valor("SELECT Descricao || '|' || ID || '|' || Turno || '|' || Empresa || '|' || Administrador || '|' "
                    "|| Inativo FROM CadFunTez WHERE Codigo = 1")
                  .toString(),
              "JOAO|A1234|1|1|1|0");
    EXPECT_EQ(Grade(tela.Controle<QTableView>("TDBGrid1")), QStringList{"JOAO"});

    // A change of the name goes to the change log.
    tela.Digita("Text_1", "JOAO SILVA");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(Valor("SELECT ValAnt || '>' || ValPos FROM CadAltDad WHERE Campo = 'Descricao'").toString(),
              "JOAO>JOAO SILVA");
}

TEST_F(Funcionarios, ExclusaoLevaOsPostosOuRecusaPeloGuarda)
{
    // The rows go in before the form opens, so it loads them with the employee. The CadExe row is
    // the one that makes the guard refuse.
    Sql("INSERT INTO CadFunTez (Codigo, Descricao, Turno, Empresa) VALUES (1, 'ANA', '1', 1)");
    Sql("INSERT INTO CadFunPos (Posto, Funcionario) VALUES ('P1', 1), ('P3', 1)");
    Sql("INSERT INTO CadExe (Funcionario) VALUES (1)");
    auto tela = Abre();
    ASSERT_EQ(tela.Texto("Text_1"), "ANA");
    EXPECT_EQ(Linhas(tela.Controle<QListWidget>("List1")).size(), 2);
    tela.Captura();
    // The question first, then the guard refuses.
    tela.Responde("Deseja realmente excluir este Funcionário?", R::Sim);
    tela.Clica("CmdExcluir");
    // The list contains the questions as well as the notices, in order, so it proves that the user
    // is asked before the guard is consulted.
    EXPECT_EQ(tela.Mensagens(),
              (QStringList{"Deseja realmente excluir este Funcionário?",
                           "Este Funcionário não pode ser excluído porque possui um ou mais "
                           "Apontamentos ligadas a ele."}));
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFunTez").toInt(), 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFunPos").toInt(), 2) << "a refused deletion keeps the links";

    // With the guard's row gone, only the answer decides: no keeps the employee, yes deletes it.
    Sql("DELETE FROM CadExe");
    tela.Responde("Deseja realmente excluir este Funcionário?", R::Nao);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFunTez").toInt(), 1);
    tela.Responde("Deseja realmente excluir este Funcionário?", R::Sim);
    tela.Clica("CmdExcluir");
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFunTez").toInt(), 0);
    // The two links go with the employee and leave no rows pointing to a code that no longer
    // exists.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFunPos").toInt(), 0);
}

TEST_F(Funcionarios, PostosLigadosUmOuTodosDaEmpresa)
{
    // BETO has a single link and is not the employee on screen; he is there to show that the
    // add-all leaves other employees alone.
    Sql("INSERT INTO CadFunTez (Codigo, Descricao, Turno, Empresa) VALUES (1, 'ANA', '1', 1), (2, 'BETO', '1', 1)");
    Sql("INSERT INTO CadFunPos (Posto, Funcionario) VALUES ('P1', 2)");
    auto tela = Abre();
    // The steps below act on the employee on screen, so the test stops here if that is not ANA.
    ASSERT_EQ(tela.Texto("Text_1"), "ANA");
    auto& lista = tela.Controle<QListWidget>("List1");
    auto& posto = tela.Controle<CtrlText>("CtrlPosto");
    posto.setCodigo("P3"); // another company's workstation may be chosen by hand
    tela.Clica("CmdAdicionarPosto");
    // A row is plain text with fixed widths: the code padded to 20, a space, and the description
    // padded to 30, 51 characters in all.
    EXPECT_EQ(Linhas(lista),
              QStringList{QString("P3").leftJustified(20) + " " + QString("SOLDA FILIAL").leftJustified(30)});
    // The box is emptied after a link is made. An empty box is also what turns the same button
    // into the add-all.
    EXPECT_EQ(posto.Codigo(), QString());
    posto.setCodigo("P3");
    tela.Clica("CmdAdicionarPosto");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Este funcionário já esta habilitado a usar este posto."});

    const QString todos = "Deseja Inserir todos os Postos de trabalhos para este funcionário?";
    // The refused attempt need not have emptied the box, so it is cleared here to reach the
    // question about adding all.
    posto.Clear();
    tela.Responde(todos, R::Sim);
    tela.Clica("CmdAdicionarPosto");
    // The aggregate sorts the codes, so the comparison does not depend on the order in which the
    // links were inserted.
    auto ligados = [&](int f) {
        return Valor("SELECT string_agg(Posto, ',' ORDER BY Posto) FROM CadFunPos WHERE Funcionario = ?", {f})
            .toString();
    };
    // P3 is the link made by hand above; the add-all contributes P1 and P2, both of company 1.
    EXPECT_EQ(ligados(1), "P1,P2,P3") << "the company's workstations, the inactive one too";
    tela.Responde(todos, R::Sim);
    tela.Clica("CmdAdicionarPosto");
    // Repeating the add-all inserts nothing: the total stays 3, where adding P1 and P2 again would
    // give 5.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadFunPos WHERE Funcionario = 1").toInt(), 3);
    EXPECT_EQ(ligados(2), "P1");
    // The two messages are the two questions. Workstations already linked are skipped quietly,
    // without the warning that the single add gives.
    EXPECT_EQ(tela.Mensagens().size(), 2);

    ASSERT_EQ(lista.count(), 3);
    // Clears whatever row the earlier steps left selected, so that exactly the first and the third
    // are deleted and P2 remains.
    lista.clearSelection();
    lista.item(0)->setSelected(true);
    lista.item(2)->setSelected(true);
    tela.Responde("Deseja realmente deletar este posto de trabalho", R::Sim);
    tela.Tecla("List1", Qt::Key_Delete);
    EXPECT_EQ(ligados(1), "P2");
    EXPECT_EQ(Linhas(lista).size(), 1);
}

TEST_F(Funcionarios, ListaPorSituacaoEIdentificacaoOculta)
{
    // The parameter is set before the form opens so that the form finds it when it prepares the
    // identification box.
    semente->ParametrosTez({{"FunOcultaID", 1}});
    Sql("INSERT INTO CadFunTez (Codigo, Descricao, Turno, Empresa, ID, Inativo) VALUES "
        "(1, 'ANA', '1', 1, 'X1', 0), (2, 'BETO', '1', 1, 'X2', 1), (3, 'CAIO', '1', 3, 'X3', 0)");
    auto tela = Abre();
    auto& form = tela.Form<FrmCadVend>();
    EXPECT_EQ(tela.Controle<QLineEdit>("Text_2").echoMode(), QLineEdit::Password);
    // text() returns the real content whatever the echo mode, so this checks that the value was
    // loaded and is only displayed masked.
    EXPECT_EQ(tela.Controle<QLineEdit>("Text_2").text(), "X1") << "masked, not lost";
    // The comparison is on the exact SQL, double space included, so a change in its spacing fails
    // here even if the result is the same.
    EXPECT_EQ(form.TabelasDoForm().interfaces.lookups[1].sql,
              "Select Codigo,Descricao from CadFunTez  where Inativo=0 order by Descricao");
    // The position matches the number of the option button: 0 active, 1 inactive, 2 both. CAIO is
    // of company 3 and still appears, because this user has no company limit.
    const QStringList situacoes[3] = {{"ANA", "CAIO"}, {"BETO"}, {"ANA", "BETO", "CAIO"}};
    // Option 0 is already checked when the form opens, so it is left for last: by then, clicking
    // it is a real change of the list.
    for (int i : {1, 2, 0}) {
        tela.Clica(QStringLiteral("Opt_%1").arg(i));
        EXPECT_EQ(Grade(tela.Controle<QTableView>("TDBGrid1")), situacoes[i]) << i;
    }
}

// "&Listar" starts the engine again on the first employee by name, then searches the employees
// of the chosen situation only.
TEST_F(Funcionarios, ListarRecomecaNoPrimeiroPorNomeEBuscaPelaSituacao)
{
    // Codes and names disagree on purpose: BETO has code 1, but ANA comes first by name.
    Sql("INSERT INTO CadFunTez (Codigo, Descricao, Turno, Empresa, Inativo) VALUES "
        "(1, 'BETO', '1', 1, 0), (2, 'ANA', '1', 1, 0), (3, 'CAIO', '1', 1, 1)");
    auto tela = Abre();
    ASSERT_EQ(tela.Texto("Text_1"), "ANA");
    // Moves off the first record, so that seeing ANA during the search can only come from the
    // restart.
    tela.Tecla("Text_1", Qt::Key_PageDown);
    ASSERT_EQ(tela.Texto("Text_1"), "BETO");
    tela.Clica("Opt_1");
    QString mostrado;
    // Starts at a value that no row count can have, so a search window that did not open cannot
    // pass for an empty result.
    int linhas = -1;
    // The watcher is set up before the click because the search window opens while the click is
    // being handled. Its function looks at both forms: tela is still the employee form behind, t
    // is the search window, and Return picks the offered row and lets the click finish.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmLocalizar", [&](TelaTeste& t) {
        mostrado = tela.Texto("Text_1");
        linhas = t.Form<FrmLocalizar>().Rst()->rowCount();
        t.Tecla("DBGrid", Qt::Key_Return);
    });
    tela.Clica("CmdListar");
    EXPECT_EQ(vigia.Aberturas(), 1);
    EXPECT_EQ(mostrado, "ANA") << "the engine started again before the search";
    EXPECT_EQ(linhas, 1) << "only the inactive employee is offered";
    // The picked row becomes the current record of the form.
    EXPECT_EQ(tela.Texto("Text_1"), "CAIO");
    EXPECT_EQ(tela.Texto("Text_0"), "3");
}

TEST_F(Funcionarios, GrupoLimitadoAEmpresaSoVeOsSeus)
{
    Sql("INSERT INTO CadFunTez (Codigo, Descricao, Turno, Empresa) VALUES "
        "(1, 'ANA', '1', 1), (2, 'BETO', '1', 3), (3, 'CAIO', '1', 3)");
    // The group belongs to company 3 and its right to this form is limited to that company. It
    // goes into the context before the form opens, since the first record shown already depends on
    // it.
    ctx->ctx.GrupoUsuario = semente->Grupo(40, "FILIAL", 3, {testkit::Direito("mnCadVend").SomenteEmpresa()});
    auto tela = Abre();
    EXPECT_EQ(tela.Texto("Text_1"), "BETO");
    tela.Tecla("Text_1", Qt::Key_PageDown);
    EXPECT_EQ(tela.Texto("Text_1"), "CAIO");
    tela.Tecla("Text_1", Qt::Key_PageDown);
    // A second step forward stays on the last permitted record.
    EXPECT_EQ(tela.Texto("Text_1"), "CAIO") << "ANA is another company's";
    EXPECT_FALSE(tela.Controle<CtrlText>("CtrlEmpresa").isEnabled());
    EXPECT_EQ(Grade(tela.Controle<QTableView>("TDBGrid1")), (QStringList{"BETO", "CAIO"}));
    // The add-all takes the employee's company; the lookup offers only its workstations.
    tela.Responde("Deseja Inserir todos os Postos de trabalhos para este funcionário?", R::Sim);
    tela.Clica("CmdAdicionarPosto");
    // CAIO is of company 3, so only P3 is added; P1 and P2 belong to company 1.
    EXPECT_EQ(Valor("SELECT string_agg(Posto, ',') FROM CadFunPos WHERE Funcionario = 3").toString(), "P3");
    auto& posto = tela.Controle<CtrlText>("CtrlPosto");
    posto.setCodigo("P1");
    // Setting a code that the lookup does not offer leaves it empty, so the limit also holds for a
    // code given directly.
    EXPECT_EQ(posto.Codigo(), QString()) << "P1 is not offered";
}

TEST(SenhaEmail, LacradaAbreComAChaveDaInstalacaoETextoClaroSegue)
{
    testkit::ContextoTeste ctx;
    // This test needs only a context, not the database. Protege and Desprotege take it because the
    // key belongs to the installation.
    const QString lacrada = SenhaEmail::Protege(ctx.ctx, kSenha);
    EXPECT_TRUE(SenhaEmail::Protegida(lacrada));
    EXPECT_FALSE(lacrada.contains(kSenha));
    // Two seals of one password differ, so sealed texts cannot be compared to find out whether the
    // password is the same; they have to be opened first.
    EXPECT_NE(SenhaEmail::Protege(ctx.ctx, kSenha), lacrada) << "a fresh nonce each time";
    EXPECT_EQ(SenhaEmail::Desprotege(ctx.ctx, lacrada), kSenha);
    // A text without the seal's mark is returned as it is, which keeps passwords stored in clear
    // text working.
    EXPECT_EQ(SenhaEmail::Desprotege(ctx.ctx, "antiga-em-claro"), "antiga-em-claro");
    // An empty password stays empty and is not sealed, so "no password" can still be recognised in
    // the column.
    EXPECT_EQ(SenhaEmail::Protege(ctx.ctx, QString()), QString());
    // The longest password the register's box takes, in three-byte characters, fits the column.
    const QString longa(48, QChar(0x20AC));
    // 48 characters of three bytes are 144 bytes in UTF-8; the mark, the nonce and the text
    // encoding add to that, and the result must still fit in 255.
    EXPECT_LE(SenhaEmail::Protege(ctx.ctx, longa).size(), 255);
    EXPECT_EQ(SenhaEmail::Desprotege(ctx.ctx, SenhaEmail::Protege(ctx.ctx, longa)), longa);
    // The mask keeps only the read bits for the group and for others, so the comparison fails if
    // either of them is set.
    EXPECT_EQ(QFile(ctx.ctx.Caminho("Util/Instalacao.ini")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());

    // one character of the box changed (not one of the last group's, whose low bits may be padding)
    QString estragada = lacrada;
    const qsizetype meio = estragada.size() / 2;
    // Choosing between two letters guarantees a change: an 'A' becomes 'B' and anything else
    // becomes 'A'.
    estragada[meio] = estragada[meio] == QLatin1Char('A') ? 'B' : 'A';
    // A damaged seal gives an empty text, not a wrong password, so callers see it as no password
    // at all.
    EXPECT_EQ(SenhaEmail::Desprotege(ctx.ctx, estragada), QString());
    testkit::ContextoTeste outra; // another installation, another key
    EXPECT_EQ(SenhaEmail::Desprotege(outra.ctx, lacrada), QString());
}

TEST_F(Funcionarios, SenhaLacradaNuncaMostradaNemNoLog)
{
    auto tela = Abre();
    tela.Clica("CmdAdicionar");
    tela.Digita("Text_1", "ANA");
    tela.Controle<CtrlText>("CtrlTurno").setCodigo("1");
    tela.Controle<CtrlText>("CtrlEmpresa").setCodigo("1");
    tela.Digita("Text_4", "ana@metalforte.com.br");
    tela.Digita("Text_5", kSenha);
    EXPECT_EQ(tela.Controle<QLineEdit>("Text_5").echoMode(), QLineEdit::Password);
    tela.Clica("CmdAdicionar");
    ASSERT_EQ(tela.Mensagens(), QStringList{});
    // Read from the table and not from the form, since the box is emptied by the save.
    const QString guardada = Valor("SELECT Senha FROM CadFunTez WHERE Codigo = 1").toString();
    EXPECT_TRUE(SenhaEmail::Protegida(guardada)) << guardada.toStdString();
    EXPECT_EQ(SenhaEmail::Desprotege(ctx->ctx, guardada), kSenha);
    EXPECT_EQ(tela.Texto("Text_5"), QString()) << "the box never shows it back";

    // Edited with a new password, and again without one: the stored one stays.
    tela.Digita("Text_1", "ANA LUZ");
    tela.Digita("Text_5", kSenha + "-2");
    tela.Clica("CmdAdicionar");
    EXPECT_EQ(tela.Texto("Text_5"), QString());
    const QString segunda = Valor("SELECT Senha FROM CadFunTez WHERE Codigo = 1").toString();
    EXPECT_EQ(SenhaEmail::Desprotege(ctx->ctx, segunda), kSenha + "-2");
    tela.Digita("Text_1", "ANA LUZ SILVA");
    tela.Clica("CmdAdicionar");
    // Equality of the sealed text is a strong check: sealing the same password again would use a
    // new nonce and change it, so the stored value was left untouched.
    EXPECT_EQ(Valor("SELECT Senha FROM CadFunTez WHERE Codigo = 1").toString(), segunda);

    // The two changes of name must have been logged; without this, the zero below would also hold
    // for a log that records nothing.
    EXPECT_GE(Valor("SELECT count(*) FROM CadAltDad").toInt(), 2);
    // Looks for the field's name in any letter case, the password in clear text and the mark of a
    // sealed one, in both the old and the new value. The second password is covered too, because
    // it contains the first.
    EXPECT_EQ(Valor("SELECT count(*) FROM CadAltDad WHERE Campo ILIKE '%senha%' OR ValAnt LIKE '%' || ? || '%' OR "
                    "ValPos LIKE '%' || ? || '%' OR ValAnt LIKE 'vkse1:%' OR ValPos LIKE 'vkse1:%'",
                    {kSenha, kSenha})
                  .toInt(),
              0);
    EXPECT_EQ(Valor("SELECT count(*) FROM CadAlt WHERE Ref LIKE '%' || ? || '%'", {kSenha}).toInt(), 0);
    // The same search over the program folder covers whatever was written to files while the form
    // was in use.
    EXPECT_EQ(ArquivosCom(kSenha), QStringList{});
}

TEST_F(Funcionarios, TestarUsaOModuloDeEmailComOsDadosGuardados)
{
    // Started before the employee is inserted, because the port picked by the system goes into the
    // row.
    ServidorSmtp smtp("ana", kSenha);
    ASSERT_GT(smtp.Porta(), 0);
    // The password is stored sealed, as the form would store it, and the port as text.
    db->ExecutaInstrucao(
        QStringLiteral("INSERT INTO CadFunTez (Codigo, Descricao, Turno, Empresa, Email, Senha, Servidor, Porta, "
                       "Usuario) VALUES (1, 'ANA', '1', 1, 'ana@metalforte.com.br', ?, '127.0.0.1', ?, 'ana')"),
        {SenhaEmail::Protege(ctx->ctx, kSenha), QString::number(smtp.Porta())});
    auto tela = Abre();
    ASSERT_EQ(tela.Texto("Text_6"), "127.0.0.1");
    EXPECT_EQ(tela.Texto("Text_5"), QString());

    // The form's values with the stored password (the box is empty).
    tela.Clica("CmdTestar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Configuração de email - VÁLIDA!"});
    // The server writes this file only after accepting a message, so the test proves a real
    // delivery and not just a successful login.
    EXPECT_EQ(smtp.Mensagem(1)["assunto"].toString(), "Teste de conexão - Yem");

    // An empty server box: the stored settings, not the empty form.
    tela.Digita("Text_6", "");
    tela.Digita("Text_4", "");
    tela.Clica("CmdTestar");
    EXPECT_EQ(tela.Mensagens(), QStringList{"Configuração de email - VÁLIDA!"});
    // The sender box is empty, so this address can only have come from the stored row.
    EXPECT_EQ(smtp.Mensagem(2)["de"].toString(), "ana@metalforte.com.br");

    // A wrong password typed: the mail routine's error, then the verdict.
    tela.Digita("Text_6", "127.0.0.1");
    tela.Digita("Text_4", "ana@metalforte.com.br");
    // With the server box filled, the form's values count again, and a typed password takes
    // precedence over the stored one.
    tela.Digita("Text_5", "errada");
    tela.Clica("CmdTestar");
    const QStringList m = tela.Mensagens();
    // The size is asserted first because the lines below index the list; a failure prints the
    // messages received.
    ASSERT_EQ(m.size(), 2) << m.join("|").toStdString();
    // Only the beginning is compared, as the rest of the text comes from the mail routine's own
    // error.
    EXPECT_TRUE(m[0].startsWith("Erro: ")) << m[0].toStdString();
    EXPECT_EQ(m[1], "Configuração de email - INVÁLIDA!");
    // The attempts, including the failed one, must leave no clear copy in the program folder. The
    // server's script and messages are in a separate temporary folder, outside this search.
    EXPECT_EQ(ArquivosCom(kSenha), QStringList{});
}

} // namespace
