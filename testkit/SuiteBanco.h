#pragma once
#include "core/dados/DBFunc.h"
#include "testkit/BancoTeste.h"
#include "testkit/ContextoTeste.h"
#include "testkit/Sementes.h"

#include <gtest/gtest.h>
#include <memory>

namespace testkit {

// A test fixture with a fresh database for the whole suite and, for each test, a context of its
// own (temporary program folder, dialog fake, fixed clock), a data-access object opened on that
// database and the shared seed rows on it.
class SuiteBanco : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A second data-access object on the same database (another workstation).
    std::unique_ptr<DBFunc> AbreOutro();
    // Runs SQL that the test needs (fixtures); fails the test when it fails.
    void Sql(const QString& sql);
    // What "TRUNCATE <tabelas> [RESTART IDENTITY] CASCADE" leaves, at a fraction of its cost: the
    // tables named (a list as TRUNCATE takes it) and every table that refers to them, directly or
    // not, emptied with no trigger fired; with reiniciaIdentidade, the sequences of their serial
    // and identity columns start over. (TRUNCATE gives each of those tables and indexes a new file:
    // about half a second for a list that reaches the products, at every test.) When the set
    // reaches orders, positions or material lines, the kept committed-quantity sums go as well, as
    // those tables' truncate triggers would drop them.
    void Esvazia(const QString& tabelas, bool reiniciaIdentidade = false);
    static BancoTeste& Banco() { return *s_banco; }

    // The auxiliary database of a suite built from the template (else nullptr).
    std::unique_ptr<DBFunc> AbreAuxiliar();

    std::unique_ptr<ContextoTeste> ctx;
    std::unique_ptr<DBFunc> db;
    std::unique_ptr<Sementes> semente;

protected:
    static BancoTeste::Modelo s_modelo;

private:
    // A connection of the suite's own for Esvazia, opened at its first call and closed with the
    // database; invalid when it cannot be opened.
    static QSqlDatabase ConexaoLimpeza();
    static BancoTeste* s_banco;
    static bool s_compatibilidade;
};

// The same with a clone of the run's template: the whole schema, both databases.
class SuiteBancoAtualizado : public SuiteBanco {
protected:
    static void SetUpTestSuite()
    {
        s_modelo = BancoTeste::Modelo::Atualizado;
        SuiteBanco::SetUpTestSuite();
        s_modelo = BancoTeste::Modelo::Vazio;
    }
};

// A clone of the template as the schema upgrade alone leaves it, before the keys script.
class SuiteBancoEstrutura : public SuiteBanco {
protected:
    static void SetUpTestSuite()
    {
        s_modelo = BancoTeste::Modelo::Estrutura;
        SuiteBanco::SetUpTestSuite();
        s_modelo = BancoTeste::Modelo::Vazio;
    }
};

} // namespace testkit
