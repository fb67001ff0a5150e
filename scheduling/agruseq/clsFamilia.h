#pragma once
#include "scheduling/agruseq/clsGrupoPosicoes.h"

#include <functional>
#include <memory>
#include <vector>

// One depth of an order's position tree: its open positions, grouped by routing, and the
// merged chain of slots (the matrix) that the backward pass dates.
class clsFamilia {
public:
    // One loaded row: an open sequence of an open position, in path and step order.
    struct Linha {
        qint32 Auto = 0;
        qint32 Posicao = 0;
        qint64 Sequencia = 0;
        QString Posto;
        double TempoTot = 0;
    };
    using Externo = std::function<bool(const QString&)>;

    // Load, grouping, main group, fitting and matrix, in that order. An overflow while loading
    // (a 256th step of a position, a step number above 32767) is raised, the family left with
    // the positions loaded so far and no slot.
    void MontaFamilia(qint32 NrServ, qint16 Familia, const std::vector<Linha>& linhas, const Externo& externo);

    clsPosicao& PosicaoMatriz() { return m_matriz; }
    clsGrupoPosicoes& GrupoPosicao(int indice) { return m_grupos[static_cast<size_t>(indice)]; }
    const clsGrupoPosicoes& GrupoPosicao(int indice) const { return m_grupos[static_cast<size_t>(indice)]; }
    qint16 NrGrupos() const { return static_cast<qint16>(m_grupos.size()); }
    qint16 NrSequencias() const { return m_nrSequencias; }
    qint16 Familia() const { return m_familia; }
    qint32 NrServ() const { return m_nrServ; }
    // Every open sequence gets the date of its slot, handed to grava (key, date).
    void AtualizaDatas(const std::function<void(qint32, const QDate&)>& grava);

    // The steps of MontaFamilia, public for the tests of the fitting.
    void CarregaPosicoes(const std::vector<Linha>& linhas);
    void AgrupaPosicoes();
    void DefineGrupoPrincipal();
    void EncaixaGrupos();
    void EncaixaGrupo(int indice);
    // The slot most proposed by the ready groups other than fora (the group being fitted does
    // not vote for its own steps); the first proposed on a tie; -1 without any proposal.
    int VotaOrdem(const QString& Posto, int minimo, int maximo, int fora = -1) const;
    void MontaMatriz(const Externo& externo);

private:
    qint16 m_familia = 0;
    qint32 m_nrServ = 0;
    std::vector<std::shared_ptr<clsPosicao>> m_posicoes;
    std::vector<clsGrupoPosicoes> m_grupos;
    qint16 m_nrSequencias = 0;
    clsPosicao m_matriz;
};
