#pragma once
#include "scheduling/agruseq/CalendarioProgramacao.h"
#include "scheduling/agruseq/clsFamilia.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <memory>
#include <vector>

class ContextoSistema;
class DBFunc;

// The backward scheduling of service orders: every open sequence gets its planned day, from the
// delivery date back over the workstation calendars, not before the order's minimum start date.
//
// A run loads its input in a few set queries (the orders, the workstations and calendar of the
// period, the open positions and sequences of every order of the run and, in the time mode, the
// planned load of every workstation and day), walks in memory and writes each order's dates in
// one statement, so no other workstation ever sees an order half planned and a failure leaves
// its old dates. Orders of one run are planned in the order given, each over the dates the
// earlier ones received (in the time mode their load moves with them).
class ModuloAgruSeq {
public:
    explicit ModuloAgruSeq(ContextoSistema& ctx);
    ~ModuloAgruSeq();

    // One order: only when forced or when ReprogramaOS is on; the user script of hook 2500 runs
    // afterwards (not when the order has no sequence at all, nor after an error).
    void ReprogramaSequenciasOS(qint32 NrServ, const QDateTime& DtEntr, bool Forcar);
    struct OrdemLote {
        qint32 NrServ = 0;
        QDateTime DtEntr;
    };
    // Several orders, in the order given, each as ReprogramaSequenciasOS; antesDeCada(i) is
    // called before the i-th (the screen's progress).
    void ReprogramaLote(const std::vector<OrdemLote>& ordens, bool Forcar,
                        const std::function<void(int)>& antesDeCada = {});

    // Whether the order has any sequence, concluded ones included.
    bool ExisteSequenciaOS(qint32 NrServ);

    // Keeps apart the runs that read and write the planned load (the time mode): a lock of the
    // connection's session while the object lives. When another workstation's run holds it, the
    // clerk is told once and the run waits for its end with the window alive (inside an open
    // transaction it waits on the server, whose deadlock check then covers it). Does nothing
    // without Ativa; nested ones on one connection count.
    class TravaCarga {
    public:
        TravaCarga(ContextoSistema& ctx, bool Ativa);
        ~TravaCarga();
        TravaCarga(const TravaCarga&) = delete;
        TravaCarga& operator=(const TravaCarga&) = delete;

    private:
        DBFunc* m_db = nullptr;
    };

    // The run's calendar (for the step routines' callers and tests).
    CalendarioProgramacao& Calendario() { return m_cal; }
    bool DiaUtil(const QDateTime& Data, const QString& Posto) const;
    QDateTime DiaUtilAnterior(const QDateTime& Data, const QString& Posto) const;
    QDateTime VoltaDiasUteis(const QDateTime& Data, double Dias, const QString& Posto) const;
    QDateTime VoltaDiasPorCarga(const QDateTime& Data, double Dias, bool Externo, const QString& Posto) const;
    QDateTime CalculaDataInicioMinimo(int Dias, const QDateTime& DataOS, const QDateTime& DtEntr) const;

    // The backward pass over built families (index 0 the deepest) from the delivery date; each
    // matrix slot gets its day. Tempo: the time mode.
    static void ProgramaFamilias(std::vector<clsFamilia>& familias, const CalendarioProgramacao& cal,
                                 CalendarioProgramacao::Instante DtEntr, bool Tempo, double DiasLeadTimeTT);

private:
    struct Ordem;
    struct Sequencia;
    void Carrega(const std::vector<OrdemLote>& ordens, bool Tempo);
    void ProgramaOrdem(const OrdemLote& o, bool Forcar);
    void ProgramaTudoHoje(const Ordem& ordem, const QDateTime& minimo, bool gravaMinimo);
    std::vector<clsFamilia> MontaFamilias(const Ordem& ordem);
    void GravaDatas(const Ordem& ordem, const std::vector<std::pair<qint32, QDate>>& datas, const QDateTime& minimo,
                    bool gravaMinimo);
    void MoveCarga(qint32 Auto, const QDate& nova);
    void ExecutaGancho(qint32 NrServ, const QDateTime& DtEntr, bool Forcar);

    ContextoSistema& m_ctx;
    DBFunc& m_db;
    CalendarioProgramacao m_cal;
    QDateTime m_hoje;
    int m_diasInicio = 0;
    bool m_tempo = false;
    double m_diasTT = 3;
    QHash<qint32, Ordem*> m_ordens;
    std::vector<std::unique_ptr<Ordem>> m_donoOrdens;
    QHash<qint32, Sequencia> m_sequencias; // the open sequences of the run's orders, by key (time mode)
};
