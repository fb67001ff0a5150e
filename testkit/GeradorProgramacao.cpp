/*
 * Draws a production data set from one seeded random engine and gathers it in memory, one Colunas
 * per table, each then written by a single INSERT over unnest. Machine groups and workstations
 * come first, because the calendar and the routing templates pick from their codes; orders,
 * positions, sequences and executions are drawn together and written at the end, parents before
 * the rows that refer to them. All draws share the engine, so adding, removing or reordering one
 * changes the rows that follow it.
 */
#include "testkit/GeradorProgramacao.h"

#include <QStringList>
#include <algorithm>
#include <random>

namespace {

// Columns of one table filled by unnest over arrays bound as text.
class Colunas {
public:
    // m_valores takes its size from m_nomes, not from the moved-from argument, so it must stay
    // declared after m_nomes.
    Colunas(QString tabela, QStringList nomes, QStringList tipos)
        : m_tabela(std::move(tabela)), m_nomes(std::move(nomes)), m_tipos(std::move(tipos)), m_valores(m_nomes.size())
    {}
    void Linha(const QStringList& valores)
    {
        // Every column grows by one per call, which keeps the arrays equally long. A row shorter
        // than the column list yields null strings for the rest, and these end up as NULL.
        for (int i = 0; i < m_valores.size(); ++i)
            m_valores[i] << valores.value(i);
    }
    // Binds each column as one array literal: the values 1 and 2 of an int column become {"1","2"}
    // behind ?::int[]. unnest walks the arrays in parallel, so element i of each makes row i.
    void Grava(const GeradorProgramacao::Executor& sql, const QString& prefixo = QString()) const
    {
        if (m_valores.isEmpty() || m_valores[0].isEmpty())
            return;
        QStringList tipos;
        QVariantList vals;
        for (int i = 0; i < m_nomes.size(); ++i) {
            tipos << QStringLiteral("?::%1[]").arg(m_tipos[i]);
            QStringList itens;
            // Only a null string becomes NULL; an empty one is sent as "" and stays an empty text.
            // Values are quoted but not escaped, so they must hold no double quote or backslash.
            for (const QString& v : m_valores[i])
                itens << (v.isNull() ? QStringLiteral("NULL") : QLatin1Char('"') + v + QLatin1Char('"'));
            vals << QString(QLatin1Char('{') + itens.join(QLatin1Char(',')) + QLatin1Char('}'));
        }
        sql(QStringLiteral("INSERT INTO %1 (%2) %3 SELECT * FROM unnest(%4)")
                .arg(m_tabela, m_nomes.join(QStringLiteral(", ")), prefixo, tipos.join(QStringLiteral(", "))),
            vals);
    }

private:
    QString m_tabela;
    QStringList m_nomes, m_tipos;
    QVector<QStringList> m_valores;
};

QString Dia(const QDate& d)
{
    return d.toString(Qt::ISODate);
}

} // namespace

GeradorProgramacao::Resultado GeradorProgramacao::Gera(const Opcoes& o, const Executor& sql)
{
    std::mt19937 rnd(o.semente);
    // Both ends are included, and de must not exceed ate. The standard leaves the distribution's
    // algorithm to the library, so the same seed may give other rows under another one.
    auto sorteio = [&rnd](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rnd); };
    auto chance = [&](int porCento) { return sorteio(1, 100) <= porCento; };
    Resultado r;

    // machine groups by kind: 0 ordinary, 1 inspection, 2 expedition, 3 outside, 10 pre-expedition
    const int grupoBase = 7000 + int(o.semente % 1000) * 10;
    Colunas grupos(QStringLiteral("cadgrumaq"), {"codigo", "descricao", "tipo"}, {"int", "text", "int"});
    // The index, not the kind, is added to grupoBase: seed 1 gives codes 7010 to 7014, and kind 10
    // sits at 7014. That is why the workstations below use grupo 4 for pre-expedition.
    const int tipos[] = {0, 1, 2, 3, 10};
    for (int i = 0; i < 5; ++i)
        grupos.Linha(
            {QString::number(grupoBase + i), QStringLiteral("Grupo %1").arg(tipos[i]), QString::number(tipos[i])});
    grupos.Grava(sql);

    const QString prefixo = QStringLiteral("G%1P").arg(o.semente);
    QStringList postos, internos;
    QString externo, expedicao;
    Colunas cadposto(QStringLiteral("cadposto"), {"codigo", "descricao", "tipo", "horas", "cargamaquina"},
                     {"text", "text", "int", "float8", "int"});
    for (int i = 0; i < o.postos; ++i) {
        const QString codigo = prefixo + QString::number(i + 1).rightJustified(2, QLatin1Char('0'));
        // The first four workstations are fixed as outside, expedition, inspection and
        // pre-expedition; the others are ordinary. Changing this order also changes which ones get
        // the load flag and which have no calendar.
        int grupo = 0;
        if (i == 0)
            grupo = 3, externo = codigo;
        else if (i == 1)
            grupo = 2, expedicao = codigo;
        else if (i == 2)
            grupo = 1;
        else if (i == 3)
            grupo = 4;
        const int carga = (i == 4 || i == 5) ? 1 : 0;
        const double horas = (i % 3 == 0) ? 8 : (i % 3 == 1 ? 8.5 : 16);
        cadposto.Linha({codigo, QStringLiteral("Posto ") + codigo, QString::number(grupoBase + grupo),
                        QString::number(horas), QString::number(carga)});
        postos << codigo;
        // Routings draw from internos, which gets its first entry from the third workstation, so
        // postos must be at least 3.
        if (grupo != 3 && grupo != 2)
            internos << codigo;
    }
    cadposto.Grava(sql);

    // calendar: weekends off, ten holidays, some half days; the last three workstations have none
    const QDate inicio = o.hoje.addDays(-40);
    std::vector<QDate> feriados;
    // The ten draws may repeat a date or hit a weekend, so fewer than ten working days may be
    // lost.
    for (int i = 0; i < 10; ++i)
        feriados.push_back(inicio.addDays(sorteio(0, o.diasCalendario)));
    Colunas cale(QStringLiteral("cadcale"), {"posto", "data", "tempo"}, {"text", "timestamp", "float8"});
    for (int p = 0; p < o.postos - 3; ++p)
        for (int d = 0; d <= o.diasCalendario; ++d) {
            const QDate dia = inicio.addDays(d);
            // Same cycle by index as horas in cadposto (8, 8.5, 16), so a full day's row agrees
            // with the workstation's own hours; change both together.
            double tempo = (p % 3 == 0) ? 8 : (p % 3 == 1 ? 8.5 : 16);
            // Weekends and holidays always get a row with 0 hours and use no draw. Of the other
            // days about 3% are halved, some 68% get no row, and the remaining 29% or so store the
            // usual hours explicitly.
            if (dia.dayOfWeek() >= 6 || std::find(feriados.begin(), feriados.end(), dia) != feriados.end())
                tempo = 0;
            else if (chance(3))
                tempo = tempo / 2;
            else if (chance(70))
                continue; // the usual hours without a row
            cale.Linha({postos[p], Dia(dia), QString::number(tempo)});
        }
    cale.Grava(sql);

    // routing templates over the internal workstations, an outside step now and then, the
    // expedition last on top positions
    std::vector<QStringList> modelos;
    for (int m = 0; m < 15; ++m) {
        QStringList rota;
        const int n = sorteio(1, 5);
        for (int k = 0; k < n; ++k)
            rota << internos[sorteio(0, int(internos.size()) - 1)];
        modelos.push_back(rota);
    }
    // Varies a copy of a template: may drop a step, insert an internal one, an outside one or one
    // without workstation. The expedition is appended after these inserts so that it stays last.
    // Dropping the only step of a one-step template can leave nothing, hence the fallback that
    // guarantees at least one step.
    auto roteiro = [&](bool topo) {
        QStringList rota = modelos[size_t(sorteio(0, int(modelos.size()) - 1))];
        if (chance(30) && !rota.isEmpty())
            rota.removeAt(sorteio(0, int(rota.size()) - 1));
        if (chance(30))
            rota.insert(sorteio(0, int(rota.size())), internos[sorteio(0, int(internos.size()) - 1)]);
        if (chance(6))
            rota.insert(sorteio(0, int(rota.size())), externo);
        if (chance(2))
            rota.insert(sorteio(0, int(rota.size())), QString()); // a step without workstation
        if (topo && chance(50))
            rota << expedicao;
        if (rota.isEmpty())
            rota << internos[0];
        return rota;
    };

    Colunas cados(QStringLiteral("cados"), {"nrserv", "situacao", "empresa", "data", "dtentr", "datainiciominimo"},
                  {"int", "int", "int", "timestamp", "timestamp", "timestamp"});
    Colunas cadpos(QStringLiteral("cadpos"), {"auto", "nrserv", "posicao", "pai", "quant", "hierarquia", "concluido"},
                   {"int", "int", "int", "int", "float8", "text", "int"});
    Colunas cadseq(QStringLiteral("cadseq"),
                   {"auto", "nrserv", "posicao", "sequencia", "posto", "tempo", "concluido", "data"},
                   {"int", "int", "int", "int", "text", "float8", "int", "timestamp"});
    Colunas cadexe(QStringLiteral("cadexe"), {"programa", "quant", "executando", "inicio", "fim", "posto"},
                   {"int", "int", "int", "timestamp", "timestamp", "text"});

    qint32 nrserv = 60000 + qint32(o.semente % 1000) * 2000;
    // Each seed modulo 1000 has its own block of keys: seed 1 numbers orders from 62001 and
    // positions from 3100001. Blocks stay apart while a seed makes at most 2,000 orders and
    // 100,000 positions or sequences. Sequences start at the same number as positions, but in
    // another table.
    qint32 chavePos = 3000000 + qint32(o.semente % 1000) * 100000;
    qint32 chaveSeq = chavePos;
    struct OrdemGerada {
        qint32 nr;
        int situacao;
        QDate entrega;
    };
    std::vector<OrdemGerada> geradas;

    const int total = o.ordens + o.ordensFundo + (o.ordemLarga ? 1 : 0);
    for (int i = 0; i < total; ++i) {
        // Order of the indices: listed orders, then background ones, then the wide one last. With
        // 40, 10 and the wide order, 0 to 39 are listed, 40 to 49 background and 50 wide.
        const bool fundo = i >= o.ordens && !(o.ordemLarga && i == total - 1);
        const bool larga = o.ordemLarga && i == total - 1;
        const qint32 nr = ++nrserv;
        // Situation 5, on hold, is drawn for about 10% of the orders that are not background, the
        // wide one included; such an order appears in todas but not in lote.
        const int situacao = fundo ? sorteio(0, 1) : (chance(10) ? 5 : sorteio(0, 1));
        const QDate data = o.hoje.addDays(-sorteio(0, 30));
        const QDate entrega = o.hoje.addDays(chance(8) ? -sorteio(0, 10) : sorteio(1, 150));
        // Left null for about half of the orders, which stores NULL. Otherwise it lies before
        // today, from today to 40 days ahead, or on the order's own date.
        QString minimo;
        if (chance(50)) {
            const int k = sorteio(0, 2);
            minimo = Dia(k == 0 ? o.hoje.addDays(-sorteio(1, 20)) : (k == 1 ? o.hoje.addDays(sorteio(0, 40)) : data));
        }
        cados.Linha(
            {QString::number(nr), QString::number(situacao), QStringLiteral("1"), Dia(data), Dia(entrega), minimo});
        r.todas.push_back(nr);
        if (!fundo && situacao != 5)
            geradas.push_back({nr, situacao, entrega});

        // the position tree: the root, then levels of children, paths with two-digit segments
        struct No {
            qint32 chave;
            QString caminho;
            int nivel;
        };
        std::vector<No> nos;
        // Adds one position with its whole routing and returns its key, which children pass as
        // pai; the root passes 0. The key fills both auto and posicao, and cadseq.posicao repeats
        // it. The position's concluded flag is drawn apart from those of its steps, so the two may
        // disagree.
        auto posicao = [&](qint32 pai, const QString& caminho, int nivel, int quant) {
            const qint32 chave = ++chavePos;
            cadpos.Linha({QString::number(chave), QString::number(nr), QString::number(chave), QString::number(pai),
                          QString::number(quant), caminho, chance(4) ? QStringLiteral("1") : QStringLiteral("0")});
            const QStringList rota = roteiro(nivel == 1);
            int passo = 0;
            for (const QString& p : rota) {
                passo += 10;
                const qint32 s = ++chaveSeq;
                const bool concluida = chance(10);
                // From 1 to 60 in steps of 0.25, which binary floating point holds exactly.
                const double tempo = sorteio(4, 240) * 0.25;
                // About 70% get a plain date, 3% a date with a time of day, and the other 27% stay
                // null.
                QString data;
                if (chance(70))
                    data = Dia(o.hoje.addDays(sorteio(-5, 60)));
                else if (chance(10))
                    data = Dia(o.hoje.addDays(sorteio(0, 30))) + QStringLiteral(" 10:30:00");
                cadseq.Linha({QString::number(s), QString::number(nr), QString::number(chave), QString::number(passo),
                              p.isEmpty() ? QString() : p, QString::number(tempo),
                              concluida ? QStringLiteral("1") : QStringLiteral("0"), data});
                ++r.sequencias;
                if (!concluida)
                    ++r.sequenciasAbertas;
                // Concluded and open steps alike may get an execution, but a step without
                // workstation never does. The quantity may be 0 and never exceeds the position's.
                if (!p.isEmpty() && chance(25))
                    cadexe.Linha({QString::number(s), QString::number(sorteio(0, quant)), QStringLiteral("0"),
                                  Dia(o.hoje.addDays(-3)) + QStringLiteral(" 08:00:00"),
                                  Dia(o.hoje.addDays(-3)) + QStringLiteral(" 09:00:00"), p});
            }
            nos.push_back({chave, caminho, nivel});
            return chave;
        };
        const int quantRaiz = sorteio(1, 20);
        posicao(0, QStringLiteral("01"), 1, quantRaiz);
        if (larga) {
            // Three-digit segments, 01.001 to 01.200, keep the text order of the paths equal to
            // the order of creation.
            for (int k = 0; k < 200; ++k)
                posicao(nos[0].chave, QStringLiteral("01.%1").arg(k + 1, 3, 10, QLatin1Char('0')), 2, sorteio(1, 5));
        } else {
            const int niveis = sorteio(1, 4);
            for (int nivel = 2; nivel <= niveis; ++nivel) {
                // Parents are copied out first because posicao appends to nos, which would
                // invalidate a loop running over it. A level that draws no children leaves the
                // deeper ones empty; at four levels an order has at most 1 + 3 + 9 + 27 = 40
                // positions.
                std::vector<No> pais;
                for (const No& n : nos)
                    if (n.nivel == nivel - 1)
                        pais.push_back(n);
                for (const No& pai : pais) {
                    const int filhos = sorteio(0, 3);
                    for (int k = 0; k < filhos; ++k)
                        posicao(pai.chave, pai.caminho + QStringLiteral(".%1").arg(k + 1, 2, 10, QLatin1Char('0')),
                                nivel, sorteio(1, 6));
                }
            }
        }
    }
    // The orders above carry empresa 1, so that company must exist. OVERRIDING SYSTEM VALUE allows
    // an explicit codigo in an identity column, and the NOT EXISTS test leaves a company already
    // there untouched.
    sql(QStringLiteral("INSERT INTO cademp (codigo) OVERRIDING SYSTEM VALUE SELECT 1"
                       " WHERE NOT EXISTS (SELECT 1 FROM cademp WHERE codigo = 1)"),
        {});
    cados.Grava(sql);
    cadpos.Grava(sql);
    cadseq.Grava(sql);
    cadexe.Grava(sql);
    // the keys drawn here stay clear of what the fixtures insert afterwards
    sql(QStringLiteral("SELECT setval(pg_get_serial_sequence('cadpos', 'auto'), (SELECT max(auto) FROM cadpos))"), {});
    sql(QStringLiteral("SELECT setval(pg_get_serial_sequence('cadseq', 'auto'), (SELECT max(auto) FROM cadseq))"), {});

    // Situation 1 comes before 0, then the earlier delivery, then the lower number; numbers are
    // unique, so no two orders tie.
    std::stable_sort(geradas.begin(), geradas.end(), [](const OrdemGerada& a, const OrdemGerada& b) {
        if (a.situacao != b.situacao)
            return a.situacao > b.situacao;
        if (a.entrega != b.entrega)
            return a.entrega < b.entrega;
        return a.nr < b.nr;
    });
    for (const OrdemGerada& g : geradas)
        r.lote.emplace_back(g.nr, g.entrega);
    return r;
}
