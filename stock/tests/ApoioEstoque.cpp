#include "ApoioEstoque.h"

#include "core/dados/DBFunc.h"

#include <QMap>
#include <QSqlError>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>

namespace stockteste {

QString ChamadaEstoque(const Movimento& m)
{
    return QStringLiteral("SELECT estoque('%1', 'NF1', 'S', %2, %3, 0, 'NF', 1.5, 0, %4, 0, 0, 0, %5, %6, %7, %8, "
                          "NULL, NULL, %9, 'ANA', NULL, NULL, NULL, NULL)")
        .arg(m.produto)
        .arg(m.quant, 0, 'g', 17)
        .arg(m.entrada)
        .arg(m.fornec)
        .arg(m.idLocal, m.data == QLatin1String("NULL") ? m.data : QLatin1Char('\'') + m.data + QLatin1Char('\''),
             m.obs, m.lote)
        .arg(m.empresa);
}

ConexaoPg::ConexaoPg(const BancoTeste& banco)
{
    const auto c = banco.Conexao();
    const QString info = QStringLiteral("host='%1' port=%2 dbname='%3' user='%4' password='%5'")
                             .arg(c.pastaSocket)
                             .arg(c.porta)
                             .arg(banco.Nome(), c.usuario, c.senha);
    m_con = PQconnectdb(info.toUtf8().constData());
    EXPECT_EQ(PQstatus(m_con), CONNECTION_OK) << PQerrorMessage(m_con);
}

ConexaoPg::~ConexaoPg()
{
    PQfinish(m_con);
}

bool ConexaoPg::Executa(const QString& sql, QString* erro)
{
    PGresult* r = PQexec(m_con, sql.toUtf8().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok && erro)
        *erro = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

QString ConexaoPg::Valor(const QString& sql)
{
    PGresult* r = PQexec(m_con, sql.toUtf8().constData());
    QString v;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
        v = QString::fromUtf8(PQgetvalue(r, 0, 0));
    else
        ADD_FAILURE() << qPrintable(sql) << ": " << PQresultErrorMessage(r);
    PQclear(r);
    return v;
}

void ConexaoPg::Envia(const QString& sql)
{
    EXPECT_EQ(PQsendQuery(m_con, sql.toUtf8().constData()), 1) << PQerrorMessage(m_con);
}

QString ConexaoPg::Termina()
{
    QString v;
    while (PGresult* r = PQgetResult(m_con)) {
        if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
            v = QString::fromUtf8(PQgetvalue(r, 0, 0));
        else if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            ADD_FAILURE() << PQresultErrorMessage(r);
        PQclear(r);
    }
    return v;
}

int ConexaoPg::Pid()
{
    return PQbackendPID(m_con);
}

QVariant SuiteEstoque::Valor(DBFunc& db, const QString& sql)
{
    QSqlQuery q(db.VariavelADODBConnection());
    const bool ok = q.exec(sql) && q.next();
    EXPECT_TRUE(ok) << qPrintable(sql) << " " << qPrintable(q.lastError().text());
    return ok ? q.value(0) : QVariant();
}

void SuiteEstoque::Prepara(testkit::SuiteBanco& suite, DBFunc& db)
{
    Q_UNUSED(suite);
    const QString sql = QStringLiteral(
        "DELETE FROM cadmovest; DELETE FROM caddel; DELETE FROM tb_erro; DELETE FROM cadlocest; "
        "DELETE FROM cadproemp; DELETE FROM cadpro WHERE codigo IN ('P1', 'P2', 'P3'); DELETE FROM cademp; "
        "DELETE FROM cadunidade; "
        "INSERT INTO cademp (codigo, empfan) VALUES (1, 'Matriz'), (2, 'Filial'); "
        "INSERT INTO cadfor (codigo) SELECT 7 WHERE NOT EXISTS (SELECT 1 FROM cadfor WHERE codigo = 7); "
        "INSERT INTO cadunidade (unidade, fator) VALUES ('CX', 12); "
        "INSERT INTO cadpro (codigo, descricao, fornec, aliqipi, unidade) VALUES ('P1', 'Parafuso', 7, 12, 'CX'), "
        "('P2', 'Porca', NULL, NULL, 'UN'); "
        "UPDATE cadpar SET naoestoque = 0, travarestneg = 0, esttodasempresas = 0, baixaloteest = 0");
    QSqlQuery q(db.VariavelADODBConnection());
    for (const QString& s : sql.split(QStringLiteral("; ")))
        ASSERT_TRUE(q.exec(s)) << qPrintable(s) << " " << qPrintable(q.lastError().text());
}

QString SuiteEstoque::Invariantes(DBFunc& db)
{
    QSqlQuery q(db.VariavelADODBConnection());
    if (!q.exec(
            QStringLiteral("SELECT m.codigo, lower(m.produto), m.entrada, m.quant::float8, m.saldo::float8, "
                           "m.saldoemp::float8, m.idempresa, m.idempresa IN (SELECT codigo FROM cademp) "
                           "FROM cadmovest m WHERE m.data IS NOT NULL ORDER BY lower(m.produto), m.data, m.codigo")))
        return q.lastError().text();
    QMap<QString, double> total;
    QMap<QPair<QString, int>, double> porEmpresa;
    QStringList erros;
    while (q.next()) {
        const QString produto = q.value(1).toString();
        const double sinal = q.value(2).toInt() != 0 ? 1 : -1;
        const double quant = q.value(3).toDouble();
        total[produto] += sinal * quant;
        if (std::abs(total[produto] - q.value(4).toDouble()) > 1e-6)
            erros << QStringLiteral("Saldo do movimento %1: %2, esperado %3")
                         .arg(q.value(0).toString(), q.value(4).toString())
                         .arg(total[produto]);
        const int empresa = q.value(6).toInt();
        const double esperado = q.value(7).toBool() ? (porEmpresa[{produto, empresa}] += sinal * quant) : quant;
        if (std::abs(esperado - q.value(5).toDouble()) > 1e-6)
            erros << QStringLiteral("saldoEmp do movimento %1: %2, esperado %3")
                         .arg(q.value(0).toString(), q.value(5).toString())
                         .arg(esperado);
    }
    if (!q.exec(QStringLiteral("SELECT lower(codigo), saldo::float8 FROM cadpro WHERE codigo IN ('P1', 'P2', 'P3')")))
        return q.lastError().text();
    while (q.next())
        if (std::abs(total.value(q.value(0).toString()) - q.value(1).toDouble()) > 1e-6)
            erros << QStringLiteral("CadPro.SALDO de %1: %2, esperado %3")
                         .arg(q.value(0).toString(), q.value(1).toString())
                         .arg(total.value(q.value(0).toString()));
    return erros.join(QLatin1Char('\n'));
}

bool SuiteEstoque::EsperaBloqueio(DBFunc& db, int pid)
{
    for (int i = 0; i < 200; ++i) {
        if (Valor(db,
                  QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'")
                      .arg(pid))
                .toInt()
            > 0)
            return true;
        QThread::msleep(50);
    }
    return false;
}

} // namespace stockteste
