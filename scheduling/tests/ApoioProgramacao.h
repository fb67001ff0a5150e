#pragma once
// What the scheduling's database tests share: the production fixture, a fixed server today, the
// settings the scheduling reads, calendar rows and a text of what a query gives.
#include "core/dados/Parametros.h"
#include "testkit/FixtureProducao.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <memory>

class SuiteProgramacao : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        f = std::make_unique<FixtureProducao>(db->VariavelADODBConnection());
        Hoje(QStringLiteral("2026-03-02 10:00:00"));
        if (!f->Valor(QStringLiteral("SELECT 1 FROM cadpartez LIMIT 1")).isValid())
            f->Sql(QStringLiteral("INSERT INTO cadpartez DEFAULT VALUES"));
        Parametros({{"reprogramaos", 0},
                    {"usarreproseqsp", 0},
                    {"agruseqportempo", 0},
                    {"diasleadtimett", 3},
                    {"reprogramarsequenciadiasinicio", 0}});
    }
    void TearDown() override
    {
        f.reset();
        EsqueceParametros();
        SuiteBancoAtualizado::TearDown();
    }
    // The server's now for this connection (getdate() and the data-access object's clock).
    void Hoje(const QString& momento)
    {
        f->Sql(QStringLiteral("SELECT set_config('tornavo.agora', ?, false)"), {momento});
    }
    void Parametros(const QVariantMap& valores)
    {
        for (auto it = valores.cbegin(); it != valores.cend(); ++it)
            f->Sql(QStringLiteral("UPDATE cadpartez SET %1 = ?").arg(it.key()), {it.value()});
        EsqueceParametros();
    }
    // Calendar rows of a workstation with Tempo 0 on every Saturday and Sunday of the period.
    void FinsDeSemana(const QString& posto, const QDate& de, const QDate& ate)
    {
        for (QDate d = de; d <= ate; d = d.addDays(1))
            if (d.dayOfWeek() >= 6)
                Dia(posto, d, 0);
    }
    void Dia(const QString& posto, const QDate& dia, double tempo)
    {
        f->Sql(QStringLiteral("INSERT INTO cadcale (posto, data, tempo) VALUES (?, ?, ?)"),
               {posto, dia.startOfDay(), tempo});
    }
    // Each row's columns joined by "/", rows by " ".
    QString Linhas(const QString& sql, const QVariantList& valores = {})
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.prepare(sql);
        for (const QVariant& v : valores)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << qPrintable(sql);
        QStringList linhas;
        while (q.next()) {
            QStringList colunas;
            for (int i = 0; i < q.record().count(); ++i)
                colunas << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            linhas << colunas.join(QLatin1Char('/'));
        }
        return linhas.join(QLatin1Char(' '));
    }

    std::unique_ptr<FixtureProducao> f;
};
