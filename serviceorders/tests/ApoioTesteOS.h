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
    // A product (the material lines' and the internal-order lines' key) when it is missing.
    void Produto(const QString& codigo, QVariantMap campos = {});
    // A text of every row the query gives, its columns joined by "/" and rows by " ".
    QString Linhas(const QString& sql, const QVariantList& valores = {});
    QVariant Valor(const QString& sql, const QVariantList& valores = {}) { return f->Valor(sql, valores); }
    // A workstation of a machine group of that kind, made when missing and active either way (the
    // suite's tests share the database).
    QString PostoAtivo(const QString& codigo, int tipoGrupo, QVariantMap campos = {});

    std::unique_ptr<FixtureProducao> f;

private:
    // The suite's database is shared by its tests: what a test changed goes back at its end.
    QVariantMap m_parametrosOriginais;
};
