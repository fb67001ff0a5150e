#pragma once
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/PassosComando.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>
#include <memory>

// The fixture of the statement-step tests: a clone of the template database (whole schema, both
// databases) as the upgrade leaves it, before the keys script, and a BancoDados over connections
// of its own.
class SuitePassos : public testkit::SuiteBancoEstrutura {
protected:
    void SetUp() override
    {
        SuiteBancoEstrutura::SetUp();
        DerrubaVisoes();
        banco = std::make_unique<BancoDados>(ctx->ctx);
        banco->DefineConexoes(AbreOutro(), AbreAuxiliar());
    }
    void TearDown() override
    {
        banco.reset();
        ctx->ctx.DBPrincipal = db.get();
        SuiteBancoEstrutura::TearDown();
    }
    // The template holds the installer's invoice and purchasing views, which read columns the
    // steps change; a real upgrade drops them by its own steps first. (Only views: a test may
    // have left a table of one of these names; and a step that finds an object missing runs the
    // installer, which makes them again.)
    void DerrubaVisoes()
    {
        Sql("DO $$ DECLARE v text; BEGIN FOR v IN SELECT c.relname FROM pg_class c WHERE c.relkind = 'v' AND c.relname "
            "IN ('nfs_itens', 'nfs', 'lista_produtos_compra', 'vw_codforitensparaentregar', 'vw_projeto_pedcom') "
            "ORDER BY c.relname DESC LOOP EXECUTE 'DROP VIEW IF EXISTS ' || quote_ident(v) || ' CASCADE'; END LOOP; "
            "END $$");
    }
    // Runs one statement step as the upgrade does on a database that has its columns (a step of
    // listed type changes changes them one by one, as the upgrade itself does).
    void Roda(int passo)
    {
        ASSERT_TRUE(PassosComando().contains(passo)) << passo;
        const PassoComando& p = PassosComando()[passo];
        if (p.Trocas.isEmpty())
            p.Executa(*banco, *banco->Principal());
        for (const PassoComando::TrocaTipo& t : p.Trocas)
            PassoComando::TrocaNoServidor(*banco, *banco->Principal(), t);
    }
    // The column's type as the server names it ("integer", "citext", "numeric(18,6)").
    QString Tipo(DBFunc& d, const QString& tabela, const QString& coluna)
    {
        QSqlQuery q(d.VariavelADODBConnection());
        q.exec(
            QStringLiteral("SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass(%1) "
                           "AND attname = lower(%2) AND NOT attisdropped")
                .arg(d.LiteralTexto(tabela.toLower()), d.LiteralTexto(coluna)));
        return q.next() ? q.value(0).toString() : QString();
    }
    QString Tipo(const QString& tabela, const QString& coluna) { return Tipo(*db, tabela, coluna); }
    std::unique_ptr<BancoDados> banco;
};

// An empty main database and an empty auxiliary one, with a BancoDados over connections of its
// own: a new installation before its first upgrade.
class SuiteBancoNovo : public testkit::SuiteBanco {
protected:
    static void SetUpTestSuite()
    {
        SuiteBanco::SetUpTestSuite();
        s_aux = new BancoTeste(QStringLiteral("aux_novo"));
    }
    static void TearDownTestSuite()
    {
        delete s_aux;
        s_aux = nullptr;
        SuiteBanco::TearDownTestSuite();
    }
    void SetUp() override
    {
        SuiteBanco::SetUp();
        auto aux = std::make_unique<DBFunc>(&ctx->ctx);
        const auto c = s_aux->Conexao();
        ASSERT_EQ(aux->AbreConexao(0, false, 1, s_aux->Servidor(), s_aux->Nome(), c.usuario, c.senha, true, 10, 30), 1);
        ASSERT_TRUE(aux->InstalaCompatibilidade());
        banco = std::make_unique<BancoDados>(ctx->ctx);
        // the engine works on its own connections to the suite's databases
        banco->DefineConexoes(AbreOutro(), std::move(aux));
        EsqueceParametros();
    }
    void TearDown() override
    {
        banco.reset();
        ctx->ctx.DBPrincipal = db.get();
        SuiteBanco::TearDown();
    }
    static inline BancoTeste* s_aux = nullptr;
    std::unique_ptr<BancoDados> banco;
};
