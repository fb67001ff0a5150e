#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

// The situation of a service order (CadOS.Situacao): its values, the texts the screens and
// reports show, and the moves between situations that the order editor and the mass change
// allow. Every screen and query that names a situation takes it from here.
class SituacaoOS {
public:
    enum Valor : int {
        EmProgramacao = 0,
        EmProducao = 1,
        Cancelada = 2,
        Concluida = 3,
        Manutencao = 4,
        EmEspera = 5,
    };
    static constexpr int Quantidade = 6;

    // What the order editor runs after a save that changed the situation (its pending action).
    enum class Acao : int { Nenhuma = 0, Conclui = 1, Cancela = 2, Reabre = 3, VoltaPraProducao = 4 };

    // Whether the value is one of the six situations.
    static bool Valida(int valor) { return valor >= EmProgramacao && valor <= EmEspera; }
    // Cancelled or concluded: the order's positions and materials only show.
    static bool Encerrada(int valor) { return valor == Cancelada || valor == Concluida; }
    // A stored value (Null and unset read as "Em Programação", as a new order starts).
    static int De(const QVariant& valor);

    // The editor's and the lists' text ("Manutenção" for 4); empty for a value out of range.
    static QString Texto(int valor);
    // The lists' text, "Sem Situação" for Null or a value out of range.
    static QString TextoOuSem(const QVariant& valor);
    // The reports' and query grids' text ("O.S. Manutenção" for 4).
    static QString TextoRelatorio(int valor);
    // The texts of the given situations, in that order (a list box's items).
    static QStringList Textos(std::initializer_list<int> valores);
    // "CASE <coluna> WHEN 0 THEN 'Em Programação' … END": the reports' texts in a query. The
    // column is the caller's own SQL name, never input.
    static QString CaseSql(const QString& coluna);

    // ---- The order editor (a single order, its stored situation against the one chosen)

    // Into production from planning: the order must have positions, each with its sequences.
    static bool ExigePosicoes(int antiga, int nova) { return antiga == EmProgramacao && nova == EmProducao; }
    // Concluding by hand: allowed only when the installation lets users conclude.
    static bool ExigeConcluiOS(int antiga, int nova) { return nova == Concluida && antiga != Concluida; }
    // Into production: the delivery date is checked (working day, not past).
    static bool EntraEmProducao(int antiga, int nova) { return nova == EmProducao && antiga != EmProducao; }
    // An order on hold goes into production whatever its delivery date.
    static bool ConfereEntregaPassada(int antiga) { return antiga != EmEspera; }
    // Cancelling: the cancel right, purchase orders and running executions are checked.
    static bool Cancela(int antiga, int nova) { return nova == Cancelada && antiga != Cancelada; }
    // Back to planning is refused from a cancelled order and, unless MudarOSProgramacao is on,
    // from an order in production.
    static bool VoltaProgramacaoRecusada(int antiga, int nova, bool MudarOSProgramacao)
    {
        return nova == EmProgramacao
            && (antiga == Cancelada || (antiga == EmProducao && !MudarOSProgramacao));
    }
    // The action the editor runs after saving the move.
    static Acao AcaoDaMudanca(int antiga, int nova);

    // ---- The mass change (many orders, the situation chosen for all)

    // The mass change's choices, by list index ("Em Espera" is the fifth entry).
    static QList<int> EscolhasMassa() { return {EmProgramacao, EmProducao, Cancelada, Concluida, EmEspera}; }
    // Whether the mass change moves an order from antiga to nova (other than "Concluida", which
    // it applies to every order): cancelled and concluded orders stay; back to planning only
    // from hold (or from production with MudarOSProgramacao); production only from outside it;
    // hold from anything but production (or from it with MudarOSProgramacao).
    static bool MudancaEmMassaPermitida(int nova, int antiga, bool MudarOSProgramacao);
};
