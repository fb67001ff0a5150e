#pragma once
#include "testkit/FixtureProducao.h"
#include "testkit/SuiteBanco.h"

#include <QVariantMap>
#include <memory>

// A suite of the order module: the production rows of the fixture, the settings the module
// reads, and what a table holds after each step.
class SuiteModuloOS : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes CadParTez settings (the row is made when missing) and forgets the cached row.
    void Parametros(const QVariantMap& valores);
    // A text of every row the query gives, its columns joined by "/" and rows by " ".
    QString Linhas(const QString& sql, const QVariantList& valores = {});
    QVariant Valor(const QString& sql, const QVariantList& valores = {}) { return f->Valor(sql, valores); }

    std::unique_ptr<FixtureProducao> f;
};
