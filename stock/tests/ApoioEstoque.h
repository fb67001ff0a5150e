#pragma once
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <libpq-fe.h>

namespace stockteste {

// One booking through ESTOQUE; the fields a test sets, the rest as the callers pass them.
struct Movimento {
    QString produto = QStringLiteral("P1");
    double quant = 1;
    int entrada = 1;
    QString data = QStringLiteral("2024-03-05");
    int empresa = 1;
    QString idLocal = QStringLiteral("0"); // SQL text: "NULL" is a null location
    int fornec = 0;
    QString lote = QStringLiteral("NULL");
    QString obs = QStringLiteral("NULL");
};

// The call's text (positional, as the callers book).
QString ChamadaEstoque(const Movimento& m);

// A plain libpq connection to the suite's database: another workstation that can wait on a lock
// while the test goes on.
class ConexaoPg {
public:
    explicit ConexaoPg(const BancoTeste& banco);
    ~ConexaoPg();
    ConexaoPg(const ConexaoPg&) = delete;
    ConexaoPg& operator=(const ConexaoPg&) = delete;
    // First value of the result; fails the test on an error.
    QString Valor(const QString& sql);
    bool Executa(const QString& sql, QString* erro = nullptr);
    // Sends without waiting; Termina collects the first value.
    void Envia(const QString& sql);
    QString Termina();
    int Pid();

private:
    PGconn* m_con = nullptr;
};

// Stock fixture helpers on a database clone.
class SuiteEstoque {
public:
    static QVariant Valor(DBFunc& db, const QString& sql);
    // Empties the stock tables and sets companies 1 and 2, products P1 (supplier 7, IPI 12,
    // unit "CX") and P2, with negative stock unlocked.
    static void Prepara(testkit::SuiteBanco& suite, DBFunc& db);
    // The three invariants over every move, folded afresh; empty when they hold.
    static QString Invariantes(DBFunc& db);
    // Waits until the backend pid waits on a lock (at most 10 s).
    static bool EsperaBloqueio(DBFunc& db, int pid);
};

} // namespace stockteste
