#pragma once
#include "testkit/SuiteBanco.h"

#include <QVariant>
#include <QVariantMap>

// Suites over the invoicing procedures: a clean set of the tables they touch for each test, the
// base registers (companies, products, natures, locations), and a builder of staged invoices
// (billing document, staged header, staged lines with their billing lines).
class NotaFiscalTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override;

    QVariant Valor(const QString& sql);
    // INSERT with bound values; the value of the column retorno (empty: none).
    QVariant Insere(const QString& tabela, const QVariantMap& campos, const QString& retorno = QString());

    // Billing document nrFat and its staged header (outgoing, company 1, series "1", customer
    // "10", a nature that moves no stock unless campos says otherwise).
    void NotaEmDigitacao(double nrFat, const QVariantMap& campos = {});
    // A staged line of nrFat with its billing line; the billing line's key. Lines are numbered in
    // the order they are added.
    int LinhaEmDigitacao(double nrFat, const QVariantMap& campos);
    // CONFIRMA_NF on the given connection (the suite's when null).
    int Confirma(double nrFat, double numero, const QString& usuario = QStringLiteral("ANA"),
                 DBFunc* conexao = nullptr);
    // The issued header of invoice number numero.
    int Cabecalho(double numero);

    static constexpr int kNaturezaComEstoque = 5102;
    static constexpr int kNaturezaSemEstoque = 5949;
};
