#pragma once
#include "core/DBFunc.h"
#include "testkit/BancoTeste.h"
#include "testkit/ContextoTeste.h"

#include <gtest/gtest.h>
#include <memory>

namespace testkit {

// A test fixture with a fresh database for the whole suite and, for each test, a context of its
// own (temporary program folder, dialog fake, fixed clock) and a data-access object opened on
// that database.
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
    static BancoTeste& Banco() { return *s_banco; }

    std::unique_ptr<ContextoTeste> ctx;
    std::unique_ptr<DBFunc> db;

private:
    static BancoTeste* s_banco;
    static bool s_compatibilidade;
};

} // namespace testkit
