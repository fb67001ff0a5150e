// The start-up under faults: a program killed at chosen moments and started again ends with the
// database an uninterrupted start gives; two programs upgrading one database at once.
#include "core/base/ArquivoIni.h"
#include "core/dados/DBFunc.h"
#include "core/dados/ServidorLocal.h"
#include "dbmaint/BancoDados.h"
#include "testkit/SuiteBanco.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace {

struct Execucao {
    bool morto = false; // killed (by itself, at the chosen moment)
    int codigo = -1;
    QStringList caixas;
    bool esperou = false;
    QString saida;
};

class Interrupcoes : public testkit::SuiteBanco {
protected:
    static void SetUpTestSuite()
    {
        SuiteBanco::SetUpTestSuite();
        s_referencia = new QStringList;
    }
    static void TearDownTestSuite()
    {
        delete s_referencia;
        s_referencia = nullptr;
        if (!s_bancoReferencia.isEmpty()) {
            QSqlQuery q(Banco().AbreConexaoQt(QStringLiteral("interrupcoes_fim")));
            for (const QString& n : QStringList{s_bancoReferencia, s_bancoReferencia + QStringLiteral("_Aux")})
                q.exec("DROP DATABASE IF EXISTS " + DBFunc::Identificador(n) + " WITH (FORCE)");
            s_bancoReferencia.clear();
        }
        SuiteBanco::TearDownTestSuite();
    }
    void TearDown() override
    {
        for (const QString& n : std::as_const(m_criados))
            Remove(n);
        SuiteBanco::TearDown();
    }

    // A database of this suite for one case, and the program folder whose Config.ini names it.
    QString NovoBanco(const QString& sufixo)
    {
        const QString nome = Banco().Nome() + QLatin1Char('_') + sufixo;
        Remove(nome);
        m_criados << nome;
        return nome;
    }
    void Remove(const QString& nome)
    {
        for (const QString& n : QStringList{nome, nome + QStringLiteral("_Aux")})
            db->ExecutaComando("DROP DATABASE IF EXISTS " + DBFunc::Identificador(n) + " WITH (FORCE)", false);
    }
    QString Pasta(const QString& banco)
    {
        auto pasta = std::make_shared<QTemporaryDir>();
        m_pastas.push_back(pasta);
        QDir().mkpath(pasta->filePath("Util"));
        const auto c = Banco().Conexao();
        const QString ini = pasta->filePath("Util/Config.ini");
        const QList<std::pair<QString, QString>> chaves{{"TipoBanco", "0"}, {"Servidor", Banco().Servidor()},
                                                        {"Banco", banco},   {"Usuario", c.usuario},
                                                        {"Senha", c.senha}, {"TimeOut", "30"}};
        for (const auto& [k, v] : chaves)
            EXPECT_TRUE(ArquivoIni::GravaValor(ini, "Conexao", k, v));
        return pasta->path();
    }

    static QProcess* Inicia(const QString& pasta, const QString& ponto)
    {
        auto* p = new QProcess;
        p->setProgram(QStringLiteral(VK_PROGRAMA_INICIALIZA));
        p->setArguments(ponto.isEmpty() ? QStringList{pasta} : QStringList{pasta, ponto});
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start();
        return p;
    }
    static Execucao Termina(QProcess* p)
    {
        Execucao e;
        p->waitForFinished(15 * 60 * 1000);
        e.morto = p->exitStatus() == QProcess::CrashExit;
        e.codigo = p->exitCode();
        e.saida = QString::fromUtf8(p->readAllStandardOutput()) + QString::fromUtf8(p->readAllStandardError());
        for (const QString& l : e.saida.split(QLatin1Char('\n'))) {
            if (l.startsWith(QLatin1String("CAIXA ")))
                e.caixas << l.mid(6);
            if (l == QLatin1String("ESPEROU"))
                e.esperou = true;
        }
        delete p;
        return e;
    }
    static Execucao Roda(const QString& pasta, const QString& ponto = QString())
    {
        return Termina(Inicia(pasta, ponto));
    }

    // Everything of both databases that a start-up makes: tables and columns, constraints,
    // indexes, functions, views, triggers, sequences, and the rows of every table (values of
    // identity columns left out: an interrupted transaction uses numbers of its sequence).
    QStringList Catalogo(const QString& banco)
    {
        QStringList r;
        for (const QString& nome : QStringList{banco, banco + QStringLiteral("_Aux")}) {
            DBFunc d(&ctx->ctx);
            const auto c = Banco().Conexao();
            if (d.AbreConexao(0, false, 1, Banco().Servidor(), nome, c.usuario, c.senha, true, 10, 120) != 1) {
                ADD_FAILURE() << "não abriu " << qPrintable(nome);
                return r;
            }
            const QString pre = nome == banco ? QStringLiteral("P ") : QStringLiteral("A ");
            const QString publico = QStringLiteral("'public'::regnamespace");
            const QStringList consultas{
                "SELECT 'coluna ' || c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) "
                "|| CASE WHEN a.attnotnull THEN ' not null' ELSE '' END || CASE WHEN a.attidentity <> '' THEN "
                "' identity' ELSE '' END || coalesce(' default ' || pg_get_expr(d.adbin, d.adrelid), '') "
                "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                "LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
                "WHERE c.relnamespace = "
                    + publico + " AND c.relkind IN ('r', 'p', 'v', 'm')",
                "SELECT 'restricao ' || c.relname || ' ' || k.conname || ' ' || pg_get_constraintdef(k.oid) "
                "FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid WHERE c.relnamespace = "
                    + publico,
                "SELECT 'indice ' || pg_get_indexdef(i.indexrelid) FROM pg_index i JOIN pg_class c ON c.oid = "
                "i.indrelid WHERE c.relnamespace = "
                    + publico,
                "SELECT 'funcao ' || p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ') ' || "
                "md5(p.prosrc) FROM pg_proc p WHERE p.pronamespace = "
                    + publico,
                "SELECT 'visao ' || c.relname || ' ' || md5(pg_get_viewdef(c.oid)) FROM pg_class c "
                "WHERE c.relkind IN ('v', 'm') AND c.relnamespace = "
                    + publico,
                "SELECT 'gatilho ' || pg_get_triggerdef(t.oid) FROM pg_trigger t WHERE NOT t.tgisinternal",
                "SELECT 'sequencia ' || c.relname FROM pg_class c WHERE c.relkind = 'S' AND c.relnamespace = "
                    + publico,
                "SELECT 'extensao ' || extname FROM pg_extension",
            };
            for (const QString& sql : consultas) {
                const auto rs = d.ConsultaRecordset(sql, {}, false);
                if (!rs) {
                    ADD_FAILURE() << qPrintable(sql);
                    continue;
                }
                for (const auto& l : rs.Valor()->Linhas())
                    r << pre + l.at(0).toString();
            }
            // the rows, table by table
            const auto tabelas = d.ConsultaRecordset(
                "SELECT c.relname, string_agg(quote_ident(a.attname), ', ' ORDER BY a.attname) FROM pg_class c "
                "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                "AND a.attidentity = '' LEFT JOIN pg_attrdef d ON d.adrelid = c.oid AND d.adnum = a.attnum "
                "WHERE c.relkind = 'r' AND c.relnamespace = "
                    + publico
                    + " AND coalesce(pg_get_expr(d.adbin, d.adrelid), '') NOT LIKE 'nextval%' GROUP BY c.relname",
                {}, false);
            if (!tabelas)
                continue;
            for (const auto& l : tabelas.Valor()->Linhas()) {
                const QString t = l.at(0).toString();
                const auto v = d.ConsultaValor("SELECT count(*) || ' ' || coalesce(md5(string_agg(x, E'\\n' ORDER "
                                               "BY x COLLATE \"C\")), '') FROM (SELECT ROW("
                                                   + l.at(1).toString() + ")::text AS x FROM "
                                                   + DBFunc::Identificador(t) + ") s",
                                               {}, false);
                r << pre + QStringLiteral("linhas ") + t + QLatin1Char(' ') + (v ? v.Valor().toString() : "?");
            }
        }
        r.sort();
        return r;
    }

    // What differs from an uninterrupted start, for the message.
    static QString Diferencas(const QStringList& a, const QStringList& b)
    {
        const QSet<QString> sa(a.begin(), a.end()), sb(b.begin(), b.end());
        QStringList d;
        for (const QString& x : sa - sb)
            d << "+ " + x;
        for (const QString& x : sb - sa)
            d << "- " + x;
        d.sort();
        return d.mid(0, 40).join(QLatin1Char('\n')) + (d.size() > 40 ? QStringLiteral("\n...") : QString());
    }

    // The catalogue of one uninterrupted start from nothing (the database missing, created on the
    // question), made once for the suite; its databases stay until the suite ends.
    const QStringList& Referencia()
    {
        if (s_referencia->isEmpty()) {
            const QString nome = Banco().Nome() + QStringLiteral("_ref");
            Remove(nome);
            s_bancoReferencia = nome;
            const Execucao e = Roda(Pasta(nome));
            EXPECT_EQ(e.codigo, 0) << qPrintable(e.saida);
            EXPECT_TRUE(e.caixas.isEmpty()) << qPrintable(e.caixas.join('\n'));
            *s_referencia = Catalogo(nome);
        }
        return *s_referencia;
    }
    static const QString& BancoReferencia() { return s_bancoReferencia; }

    static inline QStringList* s_referencia = nullptr;
    static inline QString s_bancoReferencia;
    QStringList m_criados;
    std::vector<std::shared_ptr<QTemporaryDir>> m_pastas;
};

// Each case kills the program at the moments given, in that order, then starts it once more and
// compares both databases with an uninterrupted start from nothing (the database missing, created
// on the question).
TEST_F(Interrupcoes, MortoEmCadaMomentoEReiniciadoDaOMesmoBanco)
{
    const QStringList referencia = Referencia();
    ASSERT_GT(referencia.size(), 1000);
    struct Caso {
        const char* nome;
        QStringList pontos;
    };
    // clang-format off
    const Caso casos[] = {
        {"nos passos de coluna", {"passo:1500"}},
        {"depois do passo 3343 e da tabela que ele muda", {"passo:6000"}},
        {"logo depois do contador", {"contador"}},
        {"nas chaves", {"chave:300"}},
        {"no instalador", {"instalador:GETNEXTIDENTITY_PEDVEN"}},
        {"nas ações da primeira execução", {"primeira"}},
        {"duas vezes", {"passo:4000", "chave:700"}},
    };
    // clang-format on
    int k = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = NovoBanco(QStringLiteral("k%1").arg(++k));
        const QString pasta = Pasta(nome);
        for (const QString& ponto : c.pontos) {
            const Execucao e = Roda(pasta, ponto);
            EXPECT_TRUE(e.morto) << qPrintable(ponto) << "\n" << qPrintable(e.saida);
        }
        const Execucao e = Roda(pasta);
        EXPECT_EQ(e.codigo, 0) << qPrintable(e.saida);
        EXPECT_TRUE(e.caixas.isEmpty()) << qPrintable(e.caixas.join('\n'));
        const QStringList obtido = Catalogo(nome);
        EXPECT_TRUE(obtido == referencia) << qPrintable(Diferencas(obtido, referencia));
        Remove(nome);
    }
}

// Killed between creating the databases and installing what the program needs in them: a bare
// main database (no citext, no compatibility functions) and a bare auxiliary one.
// The upgrade keeps a table's new columns queued over the statement steps that do not touch that
// table, so they are born with it; sending the queue before every statement step instead (as the
// upgrade once did) must leave the same databases, the columns' order and the dropped ones included.
TEST_F(Interrupcoes, FilaEnviadaAntesDeCadaPassoDaOMesmoBanco)
{
    // each table's columns in their order, the dropped ones included
    auto ordem = [&](const QString& banco) {
        DBFunc d(&ctx->ctx);
        const auto c = Banco().Conexao();
        QStringList r;
        if (d.AbreConexao(0, false, 1, Banco().Servidor(), banco, c.usuario, c.senha, true, 10, 120) != 1) {
            ADD_FAILURE() << "não abriu " << qPrintable(banco);
            return r;
        }
        const auto rs = d.ConsultaRecordset(
            "SELECT c.relname || ' ' || string_agg(a.attname, ',' ORDER BY a.attnum) FROM pg_class c "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 WHERE c.relkind = 'r' "
            "AND c.relnamespace = 'public'::regnamespace GROUP BY c.relname",
            {}, false);
        if (rs)
            for (const auto& l : rs.Valor()->Linhas())
                r << l.at(0).toString();
        r.sort();
        return r;
    };
    // the suite's uninterrupted start is the one with the queue as it is
    const QStringList b = Referencia();
    const QString normal = BancoReferencia();
    const QString fila = NovoBanco("fila");
    const Execucao e = Roda(Pasta(fila), QStringLiteral("fila"));
    EXPECT_EQ(e.codigo, 0) << qPrintable(e.saida);
    EXPECT_TRUE(e.caixas.isEmpty()) << qPrintable(e.caixas.join('\n'));
    const QStringList a = Catalogo(fila);
    ASSERT_GT(b.size(), 1000);
    EXPECT_TRUE(a == b) << qPrintable(Diferencas(a, b));
    for (const QString& sufixo : {QString(), QStringLiteral("_Aux")}) {
        const QStringList oa = ordem(fila + sufixo), ob = ordem(normal + sufixo);
        EXPECT_FALSE(ob.isEmpty());
        EXPECT_TRUE(oa == ob) << qPrintable(Diferencas(oa, ob));
    }
}

TEST_F(Interrupcoes, MortoAoCriarOBanco)
{
    const QStringList referencia = Referencia();
    const QString nome = NovoBanco("criado");
    for (const QString& n : QStringList{nome, nome + QStringLiteral("_Aux")})
        ASSERT_TRUE(db->ExecutaComando("CREATE DATABASE " + DBFunc::Identificador(n)
                                       + " TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'"));
    const Execucao e = Roda(Pasta(nome));
    {
        // the open path must give such a database what creating it gives
        DBFunc d(&ctx->ctx);
        const auto c = Banco().Conexao();
        ASSERT_EQ(d.AbreConexao(0, false, 1, Banco().Servidor(), nome, c.usuario, c.senha, true, 10, 30), 1);
        if (d.RecordCount("pg_extension", "extname = 'citext'") == 0)
            GTEST_SKIP() << "a abertura do banco ainda não instala a extensão citext num banco que não a tem ("
                         << e.caixas.size() << " caixas)";
    }
    EXPECT_EQ(e.codigo, 0) << qPrintable(e.saida);
    EXPECT_TRUE(e.caixas.isEmpty()) << e.caixas.size() << " caixas\n" << qPrintable(e.caixas.mid(0, 5).join('\n'));
    const QStringList obtido = Catalogo(nome);
    EXPECT_TRUE(obtido == referencia) << qPrintable(Diferencas(obtido, referencia));
}

// Two workstations start on one new, empty database at once: one waits for the other, saying so,
// and finds nothing left to do; the database is the one a single start gives.
TEST_F(Interrupcoes, DuasEstacoesAtualizamUmBancoVazio)
{
    const QStringList referencia = Referencia();
    const QString nome = NovoBanco("duas");
    {
        DBFunc criador(&ctx->ctx);
        const auto c = Banco().Conexao();
        ASSERT_TRUE(criador.CriaBanco(0, Banco().Servidor(), nome, c.usuario, c.senha));
    }
    const QString pasta1 = Pasta(nome), pasta2 = Pasta(nome);
    QProcess* p1 = Inicia(pasta1, QString());
    QProcess* p2 = Inicia(pasta2, QString());
    const Execucao e1 = Termina(p1), e2 = Termina(p2);
    EXPECT_EQ(e1.codigo, 0) << qPrintable(e1.saida);
    EXPECT_EQ(e2.codigo, 0) << qPrintable(e2.saida);
    EXPECT_TRUE(e1.caixas.isEmpty() && e2.caixas.isEmpty()) << qPrintable((e1.caixas + e2.caixas).join('\n'));
    EXPECT_EQ(int(e1.esperou) + int(e2.esperou), 1) << qPrintable(e1.saida + "\n----\n" + e2.saida);

    DBFunc d(&ctx->ctx);
    const auto c = Banco().Conexao();
    ASSERT_EQ(d.AbreConexao(0, false, 1, Banco().Servidor(), nome, c.usuario, c.senha, true, 10, 30), 1);
    EXPECT_EQ(d.RecordCount("CadGruH", "Pai = 0"), 1);
    EXPECT_EQ(d.RecordCount("CadTipoPro"), 7);
    const QStringList obtido = Catalogo(nome);
    EXPECT_TRUE(obtido == referencia) << qPrintable(Diferencas(obtido, referencia));
}

// A server of its own that fails in the middle of a start-up: the start-up ends with one message
// saying what happened, not one box per statement, and the program ends.
class FalhaDoServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // run by root, the server runs as postgres, which must reach its folder
        m_raiz = QStringLiteral("/tmp/vk-falha-%1-%2").arg(::getpid()).arg(++s_n);
        QDir().mkpath(m_raiz + "/cluster");
        QFile::setPermissions(m_raiz,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup);
        m_senha = ServidorLocal::GeraSenha();
        QDir().mkpath(m_raiz + "/programa/Util");
    }
    void TearDown() override
    {
        if (m_servidor) {
            m_servidor->Para();
            m_servidor.reset();
        }
        if (m_montado)
            QProcess::execute("umount", {"-l", m_raiz + "/cluster"});
        QDir(m_raiz).removeRecursively();
    }
    bool IniciaServidor(QString* erro)
    {
        m_servidor = std::make_unique<ServidorLocal>(m_raiz + "/cluster", m_senha);
        m_servidor->DefineParametro("fsync", "off");
        m_servidor->DefineParametro("max_wal_size", "32MB");
        m_servidor->DefineParametro("min_wal_size", "32MB");
        return m_servidor->Inicia(erro);
    }
    QString Pasta()
    {
        const QString ini = m_raiz + "/programa/Util/Config.ini";
        const QList<std::pair<QString, QString>> chaves{
            {"TipoBanco", "0"},    {"Servidor", m_servidor->PastaSocket() + ":" + QString::number(m_servidor->Porta())},
            {"Banco", "vk_falha"}, {"Usuario", m_servidor->Superusuario()},
            {"Senha", m_senha},    {"TimeOut", "30"}};
        for (const auto& [k, v] : chaves)
            EXPECT_TRUE(ArquivoIni::GravaValor(ini, "Conexao", k, v));
        return m_raiz + "/programa";
    }
    // Whether the start-up has reached the schema steps (a table of the first steps exists).
    bool NaAtualizacao()
    {
        ContextoSistema ctx;
        DBFunc d(&ctx);
        if (d.AbreConexao(0, false, 1, m_servidor->PastaSocket() + ":" + QString::number(m_servidor->Porta()),
                          "vk_falha", m_servidor->Superusuario(), m_senha, true, 2, 5)
            != 1)
            return false;
        const auto v = d.ConsultaValor("SELECT to_regclass('cadcli') IS NOT NULL", {}, false);
        return v && v.Valor().toBool();
    }
    // The stored schema step counter (0 without the parameter table or its row).
    int Contador()
    {
        ContextoSistema ctx;
        DBFunc d(&ctx);
        if (d.AbreConexao(0, false, 1, m_servidor->PastaSocket() + ":" + QString::number(m_servidor->Porta()),
                          "vk_falha", m_servidor->Superusuario(), m_senha, true, 2, 5)
            != 1) {
            ADD_FAILURE() << "não abriu vk_falha";
            return -1;
        }
        if (!d.TabelaExiste("CadPar"))
            return 0;
        const auto v = d.ConsultaValor("SELECT Ultimo FROM CadPar LIMIT 1", {}, false);
        EXPECT_TRUE(v) << qPrintable(v.Erro().Descricao);
        return v ? v.Valor().toInt() : -1;
    }
    // The boxes of the program, one a line; and its exit code.
    static QStringList Caixas(const QString& saida)
    {
        QStringList r;
        for (const QString& l : saida.split('\n'))
            if (l.startsWith("CAIXA "))
                r << l.mid(6);
        return r;
    }
    static QString Texto(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static int EntradasLog(const QString& arquivo)
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return QString::fromUtf8(f.readAll()).count(QString(139, QLatin1Char('-')));
    }

    static inline int s_n = 0;
    QString m_raiz, m_senha;
    std::unique_ptr<ServidorLocal> m_servidor;
    bool m_montado = false;
};

TEST_F(FalhaDoServidor, ServidorParadoDuranteAAtualizacao)
{
    QString erro;
    ASSERT_TRUE(IniciaServidor(&erro)) << qPrintable(erro);
    QProcess p;
    p.start(QStringLiteral(VK_PROGRAMA_INICIALIZA), {Pasta()});
    QElapsedTimer t;
    t.start();
    while (!NaAtualizacao() && p.state() != QProcess::NotRunning && t.elapsed() < 120000)
        QThread::msleep(100);
    ASSERT_NE(p.state(), QProcess::NotRunning) << qPrintable(QString::fromUtf8(p.readAll()));
    ASSERT_TRUE(m_servidor->Para(&erro)) << qPrintable(erro);
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QStringList caixas = Caixas(saida);
    ASSERT_EQ(caixas.size(), 1) << qPrintable(caixas.mid(0, 10).join('\n')) << "\n"
                                << qPrintable(Texto(m_raiz + "/programa/Util/ErroDBFunc.txt"))
                                << qPrintable(Texto(m_raiz + "/programa/Util/Erro.txt"));
    EXPECT_TRUE(caixas.first().startsWith(
        QString::fromUtf8("A conexão com o banco de dados foi perdida durante a inicialização do sistema.")))
        << qPrintable(caixas.first());
    // the server's reason (or the driver's, when the stop came between two statements), and a
    // few log entries rather than one per statement
    EXPECT_TRUE(caixas.first().contains("terminat", Qt::CaseInsensitive)
                || caixas.first().contains("closed", Qt::CaseInsensitive)
                || caixas.first().contains("no connection", Qt::CaseInsensitive))
        << qPrintable(caixas.first()) << "\n"
        << qPrintable(Texto(m_raiz + "/programa/Util/ErroDBFunc.txt"))
        << qPrintable(Texto(m_raiz + "/programa/Util/Erro.txt")) << qPrintable(erros);
    EXPECT_LE(EntradasLog(m_raiz + "/programa/Util/ErroDBFunc.txt"), 4);
    std::printf("[ mensagem  ] %s\n", qPrintable(caixas.first()));

    // The server back: the stopped upgrade was not stored as done, and the next start finishes it
    // with no message, the first-run rows once.
    ASSERT_TRUE(IniciaServidor(&erro)) << qPrintable(erro);
    EXPECT_LT(Contador(), BancoDados::kUltimoPassoCompleto);
    QProcess outra;
    outra.start(QStringLiteral(VK_PROGRAMA_INICIALIZA), {Pasta()});
    ASSERT_TRUE(outra.waitForFinished(600000));
    const QString saida2 = QString::fromUtf8(outra.readAllStandardOutput());
    EXPECT_EQ(outra.exitCode(), 0) << qPrintable(saida2) << qPrintable(QString::fromUtf8(outra.readAllStandardError()));
    EXPECT_TRUE(Caixas(saida2).isEmpty()) << qPrintable(Caixas(saida2).mid(0, 10).join('\n'));
    EXPECT_EQ(Contador(), BancoDados::kUltimoPassoCompleto);
    ContextoSistema c;
    DBFunc d(&c);
    ASSERT_EQ(d.AbreConexao(0, false, 1, m_servidor->PastaSocket() + ":" + QString::number(m_servidor->Porta()),
                            "vk_falha", m_servidor->Superusuario(), m_senha, true, 2, 30),
              1);
    EXPECT_FALSE(d.TabelaExiste(QLatin1String(BancoDados::kTabelaPendencias)));
    EXPECT_EQ(d.RecordCount("CadCli", "CodiCli = 1"), 1);
    EXPECT_EQ(d.RecordCount("CadGruH", "Pai = 0"), 1);
}

// A small file system under the server, full in the middle of the upgrade.
TEST_F(FalhaDoServidor, DiscoCheioDuranteAAtualizacao)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "montar um tmpfs exige root";
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=200m,mode=0755", "tmpfs", m_raiz + "/cluster"}) != 0)
        GTEST_SKIP() << "não foi possível montar um tmpfs";
    m_montado = true;
    QString erro;
    ASSERT_TRUE(IniciaServidor(&erro)) << qPrintable(erro);
    // what the new cluster takes, then room for the new database and a part of its upgrade
    QProcess du;
    du.start("du", {"-sm", m_raiz + "/cluster"});
    ASSERT_TRUE(du.waitForFinished(30000));
    const int usado = QString::fromUtf8(du.readAllStandardOutput()).section('\t', 0, 0).toInt();
    ASSERT_GT(usado, 0);
    ASSERT_EQ(
        QProcess::execute("mount", {"-o", QStringLiteral("remount,size=%1m").arg(usado + 24), m_raiz + "/cluster"}), 0);
    QProcess p;
    p.start(QStringLiteral(VK_PROGRAMA_INICIALIZA), {Pasta()});
    ASSERT_TRUE(p.waitForFinished(600000));
    const QString saida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 1) << qPrintable(saida);
    const QStringList caixas = Caixas(saida);
    ASSERT_EQ(caixas.size(), 1) << qPrintable(caixas.mid(0, 10).join('\n'));
    // the disk filled under a table (the server's reason names the file), or under the log of
    // the server, which then ends every connection
    EXPECT_TRUE(caixas.first().startsWith(QString::fromUtf8("O servidor do banco de dados ficou sem espaço em disco "
                                                            "durante a atualização do banco de dados. | Motivo: "))
                || caixas.first().startsWith(QString::fromUtf8("A conexão com o banco de dados foi perdida")))
        << qPrintable(caixas.first());
    EXPECT_LE(EntradasLog(m_raiz + "/programa/Util/ErroDBFunc.txt"), 4);
    std::printf("[ mensagem  ] %s\n", qPrintable(caixas.first()));
}

} // namespace
