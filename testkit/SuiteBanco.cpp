#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>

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
    QSqlQuery q(db->VariavelADODBConnection());
    ASSERT_TRUE(q.exec(sql)) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
}

} // namespace testkit
