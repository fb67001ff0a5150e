// The customer-relationship dashboard charts and indicators.
#include "core/dados/DBFunc.h"
#include "testkit/SuiteBanco.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <random>

namespace {

// Fixture for the chart and indicator functions in the database: SetUp empties the activity,
// opportunity and quote tables and lays down known sellers and statuses, each test inserts its own
// rows, and the helpers run the SQL functions and flatten their output for comparison.
class GraficosCRMTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // The charts aggregate whole tables, so a single leftover row would shift totals or add
        // months.
        Sql("TRUNCATE cadatividade, cadopor, cadorc, cadpedorc RESTART IDENTITY");
        // The range goes past the seven codes inserted next, so codes 8 and 9 are absent as well.
        Sql("DELETE FROM cadven WHERE codigo BETWEEN 1 AND 9");
        Sql("INSERT INTO cadven (codigo, descricao) VALUES (1, 'Ana'), (2, 'Bruno'), (3, 'Carla'), (4, 'Davi'), "
            "(5, 'Eva'), (6, 'Fabio'), (7, 'Gil')");
        // Statuses 1 to 5 are expected to exist in the database already. The tests rely on 1 and 2
        // being open ("Em Andamento", "Suspensa") and 3 and 5 closed ("Ganha", "Concorrente"). The
        // added status 6 is open too, and its pipeline order puts it last among the open ones.
        Sql("DELETE FROM cadstatusopor WHERE codigo > 5");
        Sql("INSERT INTO cadstatusopor (codigo, descricao, tipo, ordempipeline) VALUES (6, 'Prospeccao', 1, 3)");
    }
    // Returns the first column of the first row. A query without rows counts as a failure, just
    // like an SQL error; the test is then marked failed but carries on with an invalid QVariant,
    // which toInt() turns into 0.
    QVariant Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        const bool ok = q.exec(sql) && q.next();
        EXPECT_TRUE(ok) << qPrintable(sql) << " " << qPrintable(q.lastError().text());
        return ok ? q.value(0) : QVariant();
    }
    // Unlike Valor, this accepts an empty result. After a failed query next() returns false, so
    // the caller gets an empty table along with the recorded failure.
    QVector<QVector<QVariant>> Tabela(const QString& sql)
    {
        QVector<QVector<QVariant>> linhas;
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql) << " " << qPrintable(q.lastError().text());
        while (q.next()) {
            QVector<QVariant> l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.value(i);
            linhas << l;
        }
        return linhas;
    }
    // The chart's rows as "MES|STATUS or QTD|value or VENDEDOR".
    QStringList Grafico(const QString& nome)
    {
        QStringList r;
        // There is no ORDER BY, so comparing the list also checks the row order the function
        // itself delivers. The function must return at least three columns.
        for (const auto& l : Tabela("SELECT * FROM " + nome + "()"))
            r << l[0].toString() + "|" + l[1].toString() + "|" + l[2].toString();
        return r;
    }
    // A month n months before the server's current one, plus a number of days.
    static QString Mes(int n, int dias = 0)
    {
        // This is SQL text, not a date: the server evaluates it, so the client's clock plays no
        // part. Counting back from the first of the month avoids day clamping. Mes(1, 3) is
        // midnight on the 4th of last month.
        return QStringLiteral("date_trunc('month', localtimestamp) - interval '%1 months' + interval '%2 days'")
            .arg(n)
            .arg(dias);
    }
    QString TextoMes(int n) { return Valor(QStringLiteral("SELECT to_char(%1, 'MM/YYYY')").arg(Mes(n))).toString(); }
    void Concluidas(int vendedor, int quantas, const QString& data)
    {
        // arg() fills the lowest-numbered marker first, so the date goes to %3 even though it
        // stands before %2 in the text. generate_series yields one row per activity, and none when
        // quantas is 0.
        Sql(QStringLiteral(
                "INSERT INTO cadatividade (tipoatividade, statusatividade, assunto, responsavel, dataconclusao) "
                "SELECT 1, 2, 'x', %1, %3 FROM generate_series(1, %2)")
                .arg(vendedor)
                .arg(quantas)
                .arg(data));
    }
};

TEST_F(GraficosCRMTeste, MesesSemValorSaemEZerosFicam)
{
    // January has two open rows, the second late on the 31st, to show that the last day counts in
    // full. The 999 amounts belong to closed statuses in months without open ones, so they would
    // show up at once if they leaked in.
    Sql("INSERT INTO cadopor (cliente, topico, classificacao, responsavel, status, receitaestimada, "
        "dataestimadafechamento) VALUES (1, 't', 1, 1, 1, 100, '2024-01-10'), (1, 't', 1, 1, 1, 20, '2024-01-31 "
        "23:00'), "
        "(1, 't', 1, 1, 2, 50, '2024-03-05'), (1, 't', 1, 1, 6, 25, '2024-03-06'), (1, 't', 1, 1, 1, 10, "
        "'2024-04-01'), "
        "(1, 't', 1, 1, 3, 999, '2024-02-10'), (1, 't', 1, 1, 4, 999, '2023-11-10')");
    // January gives 100 + 20 = 120. February is missing because it holds no open value, while
    // months that have some list all three open statuses, zeros included. The closed row of
    // November 2023 does not move the start back.
    EXPECT_EQ(Grafico("CRM_GRAFICO_OPORTUNIDADES_EM_ABERTO_MES"),
              QStringList({"01/2024|Suspensa|0", "01/2024|Em Andamento|120", "01/2024|Prospeccao|0",
                           "03/2024|Suspensa|50", "03/2024|Em Andamento|0", "03/2024|Prospeccao|25",
                           "04/2024|Suspensa|0", "04/2024|Em Andamento|10", "04/2024|Prospeccao|0"}));
    // Without quotes the chart has no rows at all, rather than rows of zeros.
    EXPECT_TRUE(Grafico("CRM_GRAFICO_ORCAMENTOS_EM_ABERTO_MES").isEmpty());
}

TEST_F(GraficosCRMTeste, OportunidadesFechadasSoOsUltimosSeteMeses)
{
    // One closed opportunity for each of the ten months before the current one, worth as many
    // units as it is months old. Even n takes status 5 and odd n status 3, so last month (n = 0)
    // holds a "Concorrente" of value 1.
    for (int n = 0; n < 10; ++n)
        Sql(QStringLiteral("INSERT INTO cadopor (cliente, topico, classificacao, responsavel, status, receitareal, "
                           "datafechamento) VALUES (1, 't', 1, 1, %1, %2, %3)")
                .arg(n % 2 ? 3 : 5)
                .arg(n + 1)
                .arg(Mes(n + 1, 3)));
    const QStringList linhas = Grafico("CRM_GRAFICO_OPORTUNIDADES_FECHADAS_MES");
    QStringList meses;
    // Keeps each month once, in order of first appearance, so the comparison below also checks
    // that the oldest comes first.
    for (const QString& l : linhas)
        if (!meses.contains(l.section('|', 0, 0)))
            meses << l.section('|', 0, 0);
    QStringList esperados;
    for (int n = 7; n >= 1; --n)
        esperados << TextoMes(n);
    EXPECT_EQ(meses, esperados);
    // Seven months times three closed statuses. With the size settled, offset 18 below is the
    // start of the last month.
    ASSERT_EQ(linhas.size(), 21);
    // The newest month: the won opportunity of month 1 under "Ganha", the others 0.
    EXPECT_EQ(linhas.mid(18),
              QStringList({TextoMes(1) + "|Ganha|0", TextoMes(1) + "|Cancelada|0", TextoMes(1) + "|Concorrente|1"}));
}

TEST_F(GraficosCRMTeste, ValorDoOrcamentoSomaLinhasArredondadas)
{
    Sql("INSERT INTO cadstatusorc (idcadstatusorc, des, tipo, ordempipeline) OVERRIDING SYSTEM VALUE VALUES "
        "(901, 'Aberto teste', 1, 1), (902, 'Aprovado teste', 4, 2) ON CONFLICT DO NOTHING");
    // Leaves 901 and 902 as the only statuses with a type other than 0, so that statuses already
    // in the table add no rows to the expected lists.
    Sql("UPDATE cadstatusorc SET tipo = 0 WHERE idcadstatusorc NOT IN (901, 902)");
    Sql("INSERT INTO cadorc (nrped, data, idcadstatusorc, vendedor) VALUES (1, '2024-03-10', 901, 1), "
        "(2, '2024-03-11', 902, 1), (3, '2024-05-01', 901, 2)");
    // 3 x 0.335 = 1.005 rounds to 1.01 on each line; 2 x 5 less 10 % is 9.
    Sql("INSERT INTO cadpedorc (nrped, quant, unit, desconto) VALUES (1, 3, 0.335, 0), (1, 3, 0.335, NULL), "
        "(2, 2, 5, 10), (3, 1, 7, NULL)");
    // Quote 1 has two lines of 1.01, giving 2.02; rounding only the sum of 2.010 would give 2.01.
    // The NULL discount counts as none, and April, without quotes, is left out.
    EXPECT_EQ(Grafico("CRM_GRAFICO_ORCAMENTOS_EM_ABERTO_MES"),
              QStringList({"03/2024|Aberto teste|2.02", "05/2024|Aberto teste|7"}));
    EXPECT_EQ(Grafico("CRM_GRAFICO_ORCAMENTOS_FECHADOS_MES"), QStringList({"03/2024|Aprovado teste|9"}));
    // The first argument picks the seller: seller 1 has quotes 1 and 2, but only the open one
    // counts. The second argument, the user, must not change the result.
    for (const int usuario : {0, 1, 77})
        EXPECT_EQ(Valor(QStringLiteral("SELECT CRM_INDICADOR_ORCAMENTOS(1, %1)").arg(usuario)).toInt(), 1);
    EXPECT_EQ(Valor("SELECT CRM_INDICADOR_ORCAMENTOS(2, 1)").toInt(), 1);
    EXPECT_EQ(Valor("SELECT CRM_INDICADOR_ORCAMENTOS(3, 1)").toInt(), 0);
}

TEST_F(GraficosCRMTeste, TresVendedoresMaisOutros)
{
    Concluidas(1, 10, Mes(0));
    Concluidas(2, 8, Mes(0));
    Concluidas(3, 6, Mes(0));
    Concluidas(4, 3, Mes(0));
    Concluidas(5, 1, Mes(0));
    // If these counted, seller 5 would reach 51 and take first place.
    Concluidas(5, 50, Mes(8)); // before the window
    Sql("INSERT INTO cadatividade (tipoatividade, statusatividade, assunto, responsavel, dataconclusao) "
        "VALUES (1, 3, 'cancelada', 4, localtimestamp)");
    const QString m = TextoMes(0);
    // Sellers 4 and 5 merge into "Outros" as 3 + 1 = 4; the activity with status 3 would make it
    // 5. Only the current month appears, since the chart starts at the first month with a
    // conclusion inside the window.
    EXPECT_EQ(Grafico("CRM_GRAFICO_ATIVIDADES_CONCLUIDAS_VENDEDOR"),
              QStringList({m + "|10|Ana", m + "|8|Bruno", m + "|6|Carla", m + "|4|Outros"}));
}

TEST_F(GraficosCRMTeste, AteTresVendedoresSemOutrosEComZeros)
{
    // The first month counts whole: its days before the window's start too.
    Sql("INSERT INTO cadatividade (tipoatividade, statusatividade, assunto, responsavel, dataconclusao) VALUES "
        "(1, 2, 'x', 1, localtimestamp - interval '6 months' + interval '1 minute'), "
        "(1, 2, 'x', 2, date_trunc('month', localtimestamp - interval '6 months')), "
        "(1, 2, 'x', 2, date_trunc('month', localtimestamp)), (1, 1, 'aberta', 3, NULL)");
    const QString ini = Valor("SELECT to_char(localtimestamp - interval '6 months', 'MM/YYYY')").toString();
    const QStringList linhas = Grafico("CRM_GRAFICO_ATIVIDADES_CONCLUIDAS_VENDEDOR");
    // Six months back through the current one makes seven months, each with three sellers. Seller
    // 3 has only an open activity and is still listed, with zeros.
    ASSERT_EQ(linhas.size(), 7 * 3);
    // Bruno's activity on the first of the month counts although it can precede the window's
    // start. His total of 2 beats Ana's 1, yet Ana comes first: rows within a month go by name,
    // not by total.
    EXPECT_EQ(linhas.mid(0, 3), QStringList({ini + "|1|Ana", ini + "|1|Bruno", ini + "|0|Carla"}));
    EXPECT_EQ(linhas.mid(18),
              QStringList({TextoMes(0) + "|0|Ana", TextoMes(0) + "|1|Bruno", TextoMes(0) + "|0|Carla"}));
    EXPECT_EQ(linhas.filter("Outros").size(), 0);

    // Converted customers and won opportunities follow the same rules.
    Sql("DELETE FROM cadcli WHERE codicli BETWEEN 801 AND 803");
    // Only 801 is a conversion: 802 is not a customer and 803 has no dtcadastroopor. The month
    // comes from dtcadastro, not from the 2020 date.
    Sql("INSERT INTO cadcli (codicli, iscliente, dtcadastroopor, dtcadastro, vendedor) VALUES "
        "(801, 1, '2020-01-01', "
        + Mes(0) + ", 6), (802, 0, '2020-01-01', " + Mes(0)
        + ", 7), "
          "(803, 1, NULL, "
        + Mes(0) + ", 7)");
    EXPECT_EQ(Grafico("CRM_GRAFICO_CLIENTESOPORTUNIDADE_CONVERTIDOS_POR_VENDEDOR"),
              QStringList({TextoMes(0) + "|1|Fabio"}));
    Sql("INSERT INTO cadopor (cliente, topico, classificacao, responsavel, status, datafechamento) VALUES "
        "(1, 't', 1, 7, 3, "
        + Mes(1) + "), (1, 't', 1, 6, 4, " + Mes(0) + ")");
    // Status 4 is not a win, so Fabio gets no row and the chart ends last month.
    EXPECT_EQ(Grafico("CRM_GRAFICO_OPORTUNIDADES_GANHAS_POR_VENDEDOR"), QStringList({TextoMes(1) + "|1|Gil"}));
}

TEST_F(GraficosCRMTeste, IndicadoresNaoDependemDoUsuario)
{
    // Seller 1 has three activities of status 1, but the one with the nonexistent type 42 is left
    // out, giving 2. The concluded one and seller 2's do not count either.
    Sql("INSERT INTO cadatividade (tipoatividade, statusatividade, assunto, responsavel) VALUES "
        "(1, 1, 'a', 1), (5, 1, 'b', 1), (42, 1, 'tipo inexistente', 1), (1, 2, 'concluida', 1), (1, 1, 'c', 2)");
    // For seller 1 statuses 1 and 6 are open and 3 is closed, giving 2; seller 2 has one open
    // opportunity.
    Sql("INSERT INTO cadopor (cliente, topico, classificacao, responsavel, status) VALUES "
        "(1, 't', 1, 1, 1), (1, 't', 1, 1, 6), (1, 't', 1, 1, 3), (1, 't', 1, 2, 2)");
    for (const int usuario : {0, 1, 999}) {
        EXPECT_EQ(Valor(QStringLiteral("SELECT CRM_INDICADOR_ATIVIDADES(1, %1)").arg(usuario)).toInt(), 2);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CRM_INDICADOR_OPORTUNIDADES(1, %1)").arg(usuario)).toInt(), 2);
        EXPECT_EQ(Valor(QStringLiteral("SELECT CRM_INDICADOR_OPORTUNIDADES(2, %1)").arg(usuario)).toInt(), 1);
    }
}

// The old procedure's own way, one row per status or seller and month, each counted by a query of its own,
// against the set-based charts on generated data.
class GraficosReferenciaTeste : public GraficosCRMTeste {
protected:
    // One source row reduced to what the reference needs. chave is the status for opportunities
    // and the seller for activities, where valor stays 0 because rows are merely counted.
    struct Registro {
        QDateTime data;
        int chave;
        double valor;
    };
    // Reduces a date to the first of its month, so months compare with == and addMonths(1) steps
    // cleanly. It hides the inherited Mes(int, int) inside this class; TextoMes still uses that
    // one.
    static QDate Mes(const QDateTime& d) { return QDate(d.date().year(), d.date().month(), 1); }
    static QString Texto(const QDate& m) { return m.toString("MM/yyyy"); }
};

TEST_F(GraficosReferenciaTeste, MesmoResultadoQueAReferencia)
{
    // The fixed seed makes the draws repeatable with a given standard library. Expected values are
    // computed from the stored rows, so other draws would not invalidate them.
    std::mt19937 gerador(20240317);
    const auto sorteio = [&](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(gerador); };
    QStringList oportunidades, atividades;
    // Amounts are multiples of 25 up to 1000, which doubles hold exactly. The sums stay at or
    // below 120000, so QString::number prints them in full with its default six digits. Negative
    // hours give dates in the future.
    for (int i = 0; i < 120; ++i)
        oportunidades << QStringList{"1",
                                     "'t'",
                                     "1",
                                     "1",
                                     QString::number(sorteio(1, 6)),
                                     QString::number(sorteio(0, 40) * 25),
                                     QStringLiteral("localtimestamp - interval '%1 hours'").arg(sorteio(-700, 9000))}
                             .join(", ");
    // 7000 hours is about 291 days, well past the six-month window, so some conclusions can fall
    // before it.
    for (int i = 0; i < 150; ++i)
        atividades << QStringList{"1", QString::number(sorteio(1, 3)), "'x'", QString::number(sorteio(1, 7)),
                                  QStringLiteral("localtimestamp - interval '%1 hours'").arg(sorteio(-200, 7000))}
                          .join(", ");
    Sql("INSERT INTO cadopor (cliente, topico, classificacao, responsavel, status, receitaestimada, "
        "dataestimadafechamento) VALUES ("
        + oportunidades.join("), (") + ")");
    Sql("INSERT INTO cadatividade (tipoatividade, statusatividade, assunto, responsavel, dataconclusao) VALUES ("
        + atividades.join("), (") + ")");

    // Open opportunities.
    {
        QVector<Registro> registros;
        for (const auto& l : Tabela("SELECT dataestimadafechamento, status, receitaestimada FROM cadopor o "
                                    "WHERE status IN (SELECT codigo FROM cadstatusopor WHERE tipo = 1)"))
            registros.push_back({l[0].toDateTime(), l[1].toInt(), l[2].toDouble()});
        const auto estados = Tabela(
            "SELECT codigo, descricao FROM cadstatusopor WHERE tipo = 1 ORDER BY ordempipeline");
        // front() needs at least one open opportunity among the generated rows.
        QDate ini = Mes(registros.front().data), fim = ini;
        for (const Registro& r : registros) {
            ini = std::min(ini, Mes(r.data));
            fim = std::max(fim, Mes(r.data));
        }
        QStringList esperado;
        for (QDate m = ini; m <= fim; m = m.addMonths(1)) {
            QStringList doMes;
            bool algum = false;
            for (const auto& e : estados) {
                double soma = 0;
                for (const Registro& r : registros)
                    if (r.chave == e[0].toInt() && Mes(r.data) == m)
                        soma += r.valor;
                // Whether a month stays is known only after all its statuses are summed, so its
                // rows wait in doMes. One nonzero sum keeps them all, zeros included.
                algum = algum || soma != 0;
                doMes << Texto(m) + "|" + e[1].toString() + "|" + QString::number(soma);
            }
            if (algum)
                esperado << doMes;
        }
        // More than ten months of three statuses, so that a match on next to no data cannot pass.
        ASSERT_GT(esperado.size(), 30);
        EXPECT_EQ(Grafico("CRM_GRAFICO_OPORTUNIDADES_EM_ABERTO_MES"), esperado);
    }

    // Concluded activities per seller.
    {
        const QDateTime agora = Valor("SELECT localtimestamp").toDateTime();
        // addMonths clamps to the end of a shorter month as PostgreSQL's interval subtraction
        // does: 31 August becomes the last day of February.
        const QDateTime inicio = agora.addMonths(-6);
        QVector<Registro> registros;
        QSet<int> listados;
        for (const auto& l : Tabela("SELECT dataconclusao, responsavel, statusatividade FROM cadatividade")) {
            // Sellers are listed for an activity of any status, while only status 2 is counted;
            // this is where the zero rows come from.
            listados.insert(l[1].toInt());
            if (l[2].toInt() == 2)
                registros.push_back({l[0].toDateTime(), l[1].toInt(), 0});
        }
        QDate ini, fim;
        // Only conclusions inside the window set the first and last month. A null date means none
        // has been seen yet.
        for (const Registro& r : registros)
            if (r.data >= inicio) {
                ini = ini.isNull() ? Mes(r.data) : std::min(ini, Mes(r.data));
                fim = fim.isNull() ? Mes(r.data) : std::max(fim, Mes(r.data));
            }
        ASSERT_FALSE(ini.isNull());
        QMap<int, QMap<QDate, int>> contagem;
        QMap<int, int> total;
        for (int v : listados)
            for (QDate m = ini; m <= fim; m = m.addMonths(1)) {
                int n = 0;
                // Counts over all concluded rows, not just those inside the window, so the first
                // month is complete.
                for (const Registro& r : registros)
                    n += r.chave == v && Mes(r.data) == m;
                contagem[v][m] = n;
                total[v] += n;
            }
        QList<int> ordem = listados.values();
        // Highest total first, with ties going to the lower code. QSet has no defined order, so
        // without the tie-break the choice of the top three could vary.
        std::sort(ordem.begin(), ordem.end(),
                  [&](int a, int b) { return total[a] != total[b] ? total[a] > total[b] : a < b; });
        QStringList esperado;
        for (QDate m = ini; m <= fim; m = m.addMonths(1)) {
            // Keyed by name, so a month's rows come out alphabetically, and everyone from the
            // fourth place on adds into the single "Outros" entry. With three sellers or fewer
            // that entry never arises.
            QMap<QString, int> linhas;
            for (int i = 0; i < ordem.size(); ++i) {
                const QString nome = ordem.size() > 3 && i >= 3
                    ? QStringLiteral("Outros")
                    : Valor(QStringLiteral("SELECT descricao FROM cadven WHERE codigo = %1").arg(ordem[i])).toString();
                linhas[nome] += contagem[ordem[i]][m];
            }
            for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
                esperado << Texto(m) + "|" + QString::number(it.value()) + "|" + it.key();
        }
        EXPECT_EQ(Grafico("CRM_GRAFICO_ATIVIDADES_CONCLUIDAS_VENDEDOR"), esperado);
    }
}

} // namespace
