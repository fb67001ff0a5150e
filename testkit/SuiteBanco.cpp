#include "testkit/SuiteBanco.h"

#include "core/dados/PostgresNativo.h"

namespace testkit {

BancoTeste* SuiteBanco::s_banco = nullptr;
bool SuiteBanco::s_compatibilidade = false;
BancoTeste::Modelo SuiteBanco::s_modelo = BancoTeste::Modelo::Vazio;

void SuiteBanco::SetUpTestSuite()
{
    const char* nome = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    s_banco = new BancoTeste(QString::fromLatin1(nome), s_modelo);
    s_compatibilidade = false;
}

void SuiteBanco::TearDownTestSuite()
{
    delete s_banco;
    s_banco = nullptr;
}

void SuiteBanco::SetUp()
{
    ctx = std::make_unique<ContextoTeste>();
    db = AbreOutro();
    ASSERT_TRUE(db->Conectado());
    if (!s_compatibilidade) {
        ASSERT_TRUE(db->InstalaCompatibilidade()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        s_compatibilidade = true;
    }
    ctx->ctx.DBPrincipal = db.get();
    semente = std::make_unique<Sementes>(*db);
}

void SuiteBanco::TearDown()
{
    ctx->ctx.DBPrincipal = nullptr;
    semente.reset();
    db.reset();
    ctx.reset();
}

std::unique_ptr<DBFunc> SuiteBanco::AbreOutro()
{
    auto novo = std::make_unique<DBFunc>(&ctx->ctx);
    const ConexaoCluster c = s_banco->Conexao();
    const int r = novo->AbreConexao(0, false, 1, s_banco->Servidor(), s_banco->Nome(), c.usuario, c.senha, true, 10,
                                    30);
    EXPECT_EQ(r, 1) << "conexão com o banco de teste";
    return novo;
}

std::unique_ptr<DBFunc> SuiteBanco::AbreAuxiliar()
{
    auto aux = std::make_unique<DBFunc>(&ctx->ctx);
    const ConexaoCluster c = s_banco->Conexao();
    if (aux->AbreConexao(0, false, 1, s_banco->Servidor(), s_banco->Nome() + QStringLiteral("_Aux"), c.usuario, c.senha,
                         true, 10, 30)
        != 1)
        return nullptr;
    return aux;
}

void SuiteBanco::Sql(const QString& sql)
{
    // Straight through libpq: Qt's driver reports only how the first statement of a text went, so
    // a later statement that failed (and took the whole text back with it) passed unseen.
    QSqlDatabase conexao = db->VariavelADODBConnection();
    QString erro, estado;
    ASSERT_TRUE(ExecutaScriptPostgres(conexao, sql, &erro, &estado))
        << qPrintable(sql) << ": " << qPrintable(erro) << " (" << qPrintable(estado) << ")";
}

QSqlDatabase SuiteBanco::ConexaoLimpeza()
{
    const QString nome = QStringLiteral("limpeza_") + s_banco->Nome();
    if (QSqlDatabase::contains(nome)) {
        QSqlDatabase mantida = QSqlDatabase::database(nome, false);
        if (mantida.isOpen())
            return mantida;
    }
    try {
        return s_banco->AbreConexaoQt(nome);
    } catch (const std::exception&) {
        return QSqlDatabase();
    }
}

void SuiteBanco::Esvazia(const QString& tabelas, bool reiniciaIdentidade)
{
    QStringList nomes;
    for (const QString& t : tabelas.split(QLatin1Char(','), Qt::SkipEmptyParts))
        nomes << db->LiteralTexto(t.trimmed());
    // Rows go by DELETE with the session as a replica: no trigger and no foreign-key check fires,
    // as with TRUNCATE, and every table that could refer to a deleted row is emptied as well. A
    // table whose file has no page holds no row and is left alone (the schema has no trigger that
    // fires in a replica, so its DELETE would do nothing). A sequence not used since it was made or
    // restarted is left as it is (restarting it changes nothing). The kept committed-quantity sums
    // (CadProOrdemSoma, the program's own catalogue) are dropped by the truncate triggers of
    // orders, positions and material lines, which a replica's DELETE does not fire: when the set
    // reaches one of those tables, they go too.
    const QString sql =
        QStringLiteral(
            "DO $$ DECLARE papel text := current_setting('session_replication_role'); alvos oid[]; t regclass; "
            "s regclass; BEGIN PERFORM set_config('session_replication_role', 'replica', true); "
            "WITH RECURSIVE k AS MATERIALIZED (SELECT conrelid, confrelid FROM pg_constraint WHERE contype = 'f'), "
            "alvo(oid) AS (SELECT unnest(ARRAY[%1]::regclass[])::oid UNION SELECT k.conrelid FROM k JOIN alvo a ON "
            "k.confrelid = a.oid) SELECT array_agg(oid) INTO alvos FROM alvo; "
            "FOR t IN SELECT c.oid::regclass FROM pg_class c WHERE c.oid = ANY (alvos) AND (c.relkind <> 'r' OR "
            "pg_relation_size(c.oid) > 0) LOOP EXECUTE format('DELETE FROM %s', t); END LOOP; "
            "IF %2 THEN FOR s IN SELECT d.objid::regclass FROM pg_depend d JOIN pg_class c ON c.oid = d.objid AND "
            "c.relkind = 'S' WHERE d.classid = 'pg_class'::regclass AND d.refclassid = 'pg_class'::regclass AND "
            "d.refobjid = ANY (alvos) AND d.deptype IN ('a', 'i') LOOP IF pg_sequence_last_value(s) IS NOT NULL "
            "THEN EXECUTE format('ALTER SEQUENCE %s RESTART', s); END IF; END LOOP; END IF; "
            "IF EXISTS (SELECT 1 FROM pg_class c WHERE c.oid = ANY (alvos) AND c.relname IN ('cados', 'cadpos', "
            "'cadositem')) AND to_regclass('cadproordemsoma') IS NOT NULL THEN DELETE FROM cadproordemsoma; END IF; "
            "PERFORM set_config('session_replication_role', papel, true); END $$")
            .arg(nomes.join(QLatin1Char(',')), reiniciaIdentidade ? QStringLiteral("true") : QStringLiteral("false"));
    // On a connection the suite keeps, whose caches of those tables stay warm from test to test
    // (each test's own connection is new); on the test's own when it is inside a transaction, whose
    // locks the other connection would wait for.
    QSqlDatabase conexao = db->VariavelADODBConnection();
    if (!EmTransacaoPostgres(conexao)) {
        QSqlDatabase mantida = ConexaoLimpeza();
        if (mantida.isOpen())
            conexao = mantida;
    }
    QString erro, estado;
    ASSERT_TRUE(ExecutaScriptPostgres(conexao, sql, &erro, &estado))
        << qPrintable(sql) << ": " << qPrintable(erro) << " (" << qPrintable(estado) << ")";
}

} // namespace testkit
