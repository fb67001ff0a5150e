/*
 * Dates an order's open sequences by walking backward from its delivery. The public entry settles
 * the earliest allowed start, gathers the open positions into one family per hierarchy length, and
 * lets a single running moment move back from the shallowest family to the deepest, one sequence
 * at a time, held at that floor. Order number, current moment, floor and settings are members
 * filled at the start of a run, so the private steps mean something only after the entry has set
 * them. Dates found by the walk are written once the whole walk is over.
 */
#pragma once
// The backward scheduling done the old way, statement by statement: every calendar test one
// query, the families read one depth at a time, every date its own update. The engine in
// scheduling/ModuloAgruSeq must give exactly the same dates; this is what it is checked against.
// Moments are counted in milliseconds as the engine counts them (a chain of one-minute steps in a
// floating day count would drift).
//
// With LembraCadastros on, what the run only reads (a workstation's hours on a day, its outside
// and machine-load flags, an order's workstations) is asked once a run and kept: the run writes
// only sequence dates and minimum starts, so the answers cannot change while it lasts. The dates
// are the same either way; the benchmark of the old way leaves it off.
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "scheduling/agruseq/CalendarioProgramacao.h"
#include "scheduling/agruseq/ConsultasPosto.h"
#include "scheduling/agruseq/clsFamilia.h"

#include <QDateTime>
#include <QHash>
#include <cmath>
#include <vector>

class ReferenciaAgruSeq {
public:
    using Instante = CalendarioProgramacao::Instante;
    static constexpr Instante kDia = CalendarioProgramacao::kDia;

    // Remembered answers last as long as the object, also across calls for different orders. A
    // calendar or workstation changed between two calls is seen only by a new object or by one
    // with LembraCadastros off.
    explicit ReferenciaAgruSeq(DBFunc& db, bool LembraCadastros = false) : m_db(db), m_lembra(LembraCadastros) {}

    // Without Forcar, nothing happens unless ReprogramaOS is on. An unknown order or one without
    // sequences is also left untouched, before anything is written.
    void ReprogramaSequenciasOS(qint32 NrServ, const QDateTime& DtEntr, bool Forcar)
    {
        const int diasInicio = LeParametroTez(m_db.Contexto(), "ReprogramarSequenciaDiasInicio", "0").toInt();
        m_hoje = CalendarioProgramacao::ParaInstante(m_db.Data());
        m_nrServ = NrServ;
        m_tempo = LeParametroTez(m_db.Contexto(), "AgruSeqPorTempo", "0").toInt() != 0;
        m_diasTT = LeParametroTez(m_db.Contexto(), "DiasLeadTimeTT", "3").toDouble();
        const bool reprograma = LeParametroTez(m_db.Contexto(), "ReprogramaOS", "0").toInt() != 0;
        if (!(Forcar || reprograma))
            return;
        // The LEFT JOIN still gives a row for an order without sequences, with a null auto. One
        // row is enough, since the two dates belong to the order.
        const auto linha = Linhas("SELECT cados.data, cados.datainiciominimo, cadseq.auto FROM cados LEFT JOIN cadseq"
                                  " ON cados.nrserv = cadseq.nrserv WHERE cados.nrserv = ? LIMIT 1",
                                  {NrServ});
        if (linha.isEmpty())
            return;
        if (linha[0].value(2).isNull())
            return;
        const Instante entrega = CalendarioProgramacao::ParaInstante(DtEntr);
        // The floor is derived only while the order has none stored; afterwards the stored moment
        // is the starting point of each later run.
        if (linha[0].value(1).isNull()) {
            const QDateTime data = linha[0].value(0).isNull() ? m_db.Data() : linha[0].value(0).toDateTime();
            m_minimo = diasInicio != 0
                ? CalculaDataInicioMinimo(diasInicio, CalendarioProgramacao::ParaInstante(data), entrega)
                : m_hoje;
            Executa("UPDATE cados SET datainiciominimo = ? WHERE nrserv = ?",
                    {CalendarioProgramacao::ParaDataHora(m_minimo), NrServ});
        } else {
            m_minimo = CalendarioProgramacao::ParaInstante(linha[0].value(1).toDateTime());
        }
        // A delivery that is not in the future leaves no room to walk back, so all the order's
        // sequences get the current moment, concluded ones too, unlike the walk, which reads open
        // ones only.
        if (entrega <= m_hoje) {
            Executa("UPDATE cadseq SET data = ? WHERE nrserv = ?", {m_db.Data(), NrServ});
            return;
        }
        // Raised in memory only: the stored minimum start keeps its older value.
        if (m_hoje > m_minimo)
            m_minimo = m_hoje;
        std::vector<clsFamilia> familias = MontaFamilias();
        ProgramaFamilias(familias, entrega);
    }

private:
    QVector<QVector<QVariant>> Linhas(const char* sql, const QVariantList& valores)
    {
        return m_db.ConsultaRecordset(QString::fromUtf8(sql), valores, false).ValorOuLanca()->Linhas();
    }
    void Executa(const char* sql, const QVariantList& valores)
    {
        m_db.ExecutaInstrucao(QString::fromUtf8(sql), valores, false).ValorOuLanca();
    }
    static QDate Dia(Instante i) { return CalendarioProgramacao::Dia(i); }

    double HorasPosto(const QString& posto, const QDate& dia)
    {
        if (!m_lembra)
            return ModuloOS::RetornaHorasPosto(m_db, posto, dia);
        const QString chave = posto + QLatin1Char('|') + dia.toString(Qt::ISODate);
        const auto it = m_horas.constFind(chave);
        if (it != m_horas.constEnd())
            return *it;
        return *m_horas.insert(chave, ModuloOS::RetornaHorasPosto(m_db, posto, dia));
    }
    // With a workstation, a day works when its hours are not zero. Without one, all workstations
    // of the order must have hours that day, and an order with none has no working day.
    bool DiaUtil(Instante data, const QString& posto)
    {
        if (!posto.isEmpty())
            return HorasPosto(posto, Dia(data)) != 0;
        auto lidos = m_postosOrdem.constFind(m_nrServ);
        // With remembering off, the list is read again and replaces the kept entry at each call.
        // HorasPosto writes to another map, so the reference taken below stays valid through the
        // loop.
        if (!m_lembra || lidos == m_postosOrdem.constEnd()) {
            QStringList r;
            for (const auto& p :
                 Linhas("SELECT DISTINCT posto FROM cadseq WHERE nrserv = ? ORDER BY posto", {m_nrServ}))
                r << p.value(0).toString();
            lidos = m_postosOrdem.insert(m_nrServ, r);
        }
        const QStringList& postos = *lidos;
        if (postos.isEmpty())
            return false;
        for (const QString& p : postos)
            if (HorasPosto(p, Dia(data)) == 0)
                return false;
        return true;
    }
    // Goes back at least one day. The test against the floor ends the loop when the calendar has
    // no working day left; the result can then lie below the floor, and ProgramaFamilias lifts it.
    Instante DiaUtilAnterior(Instante data, const QString& posto)
    {
        for (;;) {
            data -= kDia;
            if (DiaUtil(data, posto) || data <= m_minimo)
                return data;
        }
    }
    // Whole days are counted as working days, the fraction as plain time. With weekends closed,
    // 1.5 days from Monday 10:00 gives Friday 10:00, then Thursday 22:00.
    Instante VoltaDiasUteis(Instante data, double dias, const QString& posto)
    {
        // A step without duration still moves one minute, so consecutive sequences keep distinct,
        // descending moments.
        if (dias == 0)
            dias = 1.0 / 1440.0;
        const double k = std::floor(dias);
        for (int i = 1; i <= int(k); ++i)
            data = DiaUtilAnterior(data, posto);
        data -= std::llround((dias - k) * double(kDia));
        // Subtracting the fraction can cross midnight into a closed day, hence this second check.
        if (DiaUtil(data, posto))
            return data;
        return DiaUtilAnterior(data, posto);
    }
    Instante VoltaDiasPorCarga(Instante data, double dias, bool externo, const QString& posto)
    {
        if (posto.isEmpty() || externo)
            return VoltaDiasUteis(data, dias, posto);
        auto lida = m_cargaMaquina.constFind(posto);
        if (!m_lembra || lida == m_cargaMaquina.constEnd()) {
            const QVariant carga =
                m_db.ConsultaValor("SELECT cargamaquina FROM cadposto WHERE codigo = ?", {posto}, false).ValorOuLanca();
            lida = m_cargaMaquina.insert(posto, !carga.isNull() && carga.toInt() != 0);
        }
        // A machine-load workstation takes no step of its own: the moment moves only to leave
        // closed days, so several sequences may share a day, and dias is not used.
        if (*lida) {
            while (!DiaUtil(data, posto) && data > m_minimo)
                data -= kDia;
            return data;
        }
        // Other workstations start one day earlier and go on back until a day has more hours than
        // load already planned, or the floor is reached. Here too dias plays no part.
        data -= kDia;
        for (;;) {
            const double horas = HorasPosto(posto, Dia(data));
            const double planejado = ModuloOS::RetornaCargaPosto(m_db, posto, Dia(data));
            if (horas > planejado && DiaUtil(data, posto))
                return data;
            if (data <= m_minimo)
                return data;
            data -= kDia;
        }
    }
    // Counts n working days forward, the order's own day excluded, and stops early once the
    // delivery is reached. With n = 3, an order of Friday and closed weekends, Saturday and Sunday
    // do not count and the result is Wednesday.
    Instante CalculaDataInicioMinimo(int n, Instante dataOS, Instante entrega)
    {
        Instante data = dataOS;
        int contados = 0;
        while (contados < n && data < entrega) {
            data += kDia;
            if (DiaUtil(data, QString()))
                ++contados;
        }
        return data;
    }

    bool PostoExterno(const QString& posto)
    {
        if (!m_lembra)
            return ModuloOS::VerificaPostoExterno(m_db, posto);
        const auto it = m_externo.constFind(posto);
        if (it != m_externo.constEnd())
            return *it;
        return *m_externo.insert(posto, ModuloOS::VerificaPostoExterno(m_db, posto));
    }

    // One family per distinct hierarchy length, longest first, so the deepest level has index 0.
    // Concluded rows and positions without a hierarchy stay out.
    std::vector<clsFamilia> MontaFamilias()
    {
        std::vector<clsFamilia> familias;
        const auto tamanhos = Linhas("SELECT DISTINCT len(cadpos.hierarquia) AS tfamilia FROM cadpos"
                                     " JOIN cadseq ON cadpos.auto = cadseq.posicao WHERE cadpos.nrserv = ?"
                                     " AND cadseq.concluido = 0 AND cadpos.concluido = 0"
                                     " AND cadpos.hierarquia IS NOT NULL ORDER BY 1 DESC",
                                     {m_nrServ});
        // Families come deepest first, so an ErroSistema here leaves the shallower ones undated.
        // The query for the lengths is outside the try, and its error ends the run.
        try {
            for (const auto& t : tamanhos) {
                std::vector<clsFamilia::Linha> linhas;
                for (const auto& l : Linhas("SELECT cadseq.auto, cadseq.posicao, cadseq.sequencia, cadseq.posto,"
                                            " (cadpos.quant * cadseq.tempo) AS tempotot FROM cadpos JOIN cadseq"
                                            " ON cadpos.auto = cadseq.posicao WHERE len(cadpos.hierarquia) = ?"
                                            " AND cadpos.nrserv = ? AND cadpos.concluido = 0 AND cadseq.concluido = 0"
                                            " ORDER BY cadpos.hierarquia::text COLLATE \"C\", cadpos.auto,"
                                            " cadseq.sequencia, cadseq.auto",
                                            {t.value(0), m_nrServ}))
                    linhas.push_back({l.value(0).toInt(), l.value(1).toInt(), l.value(2).toLongLong(),
                                      l.value(3).toString(), l.value(4).isNull() ? 0.0 : l.value(4).toDouble()});
                clsFamilia f;
                f.MontaFamilia(m_nrServ, qint16(t.value(0).toInt()), linhas,
                               [this](const QString& p) { return PostoExterno(p); });
                familias.push_back(std::move(f));
            }
        } catch (const ErroSistema&) {
            ++Estouros; // the run goes on with the families built before
        }
        return familias;
    }

    void ProgramaFamilias(std::vector<clsFamilia>& familias, Instante entrega)
    {
        // The moment is carried from one family to the next and never reset: a deeper level begins
        // where the shallower one stopped.
        Instante d = entrega;
        for (int i = int(familias.size()) - 1; i >= 0; --i) {
            clsFamilia& f = familias[size_t(i)];
            // The index runs from 1, as Posto and TempoTotalOrdem take it; only Sequencia counts
            // from 0.
            for (int j = f.NrSequencias(); j >= 1; --j) {
                clsSeq& m = f.PosicaoMatriz().Sequencia(j - 1);
                const bool externo = m.Posto == "TT";
                const QString posto = f.GrupoPosicao(0).Posto(j);
                // One day per sequence by default; "TT" takes the DiasLeadTimeTT setting in either
                // mode, and with AgruSeqPorTempo on the others take their group's total time.
                double passo = 1;
                if (externo)
                    passo = m_diasTT;
                else if (m_tempo)
                    passo = f.GrupoPosicao(0).TempoTotalOrdem(j);
                d = m_tempo ? VoltaDiasPorCarga(d, passo, externo, posto) : VoltaDiasUteis(d, passo, posto);
                if (d < m_minimo)
                    d = m_minimo;
                // Only the day is kept for the sequence, while d keeps its time of day, so
                // fractions add up along the chain.
                m.Data = Dia(d);
            }
        }
        // Written after the loop, so queries made during the walk do not see this run's new
        // sequence dates.
        for (clsFamilia& f : familias)
            f.AtualizaDatas([this](qint32 a, const QDate& data) {
                Executa("UPDATE cadseq SET data = ? WHERE auto = ?", {data.startOfDay(), a});
            });
    }

public:
    // Counts the runs whose family building was cut short.
    int Estouros = 0;

private:
    DBFunc& m_db;
    const bool m_lembra;
    QHash<QString, double> m_horas;           // "posto|yyyy-mm-dd"
    QHash<qint32, QStringList> m_postosOrdem; // an order's workstations
    QHash<QString, bool> m_cargaMaquina;
    QHash<QString, bool> m_externo;
    qint32 m_nrServ = 0;
    Instante m_hoje = 0;
    // The floor of every backward step; it must be set before DiaUtilAnterior or VoltaDiasPorCarga
    // runs, as it is what ends their loops.
    Instante m_minimo = 0;
    bool m_tempo = false;
    double m_diasTT = 3;
};
