#pragma once
#include "scheduling/agruseq/clsPosicao.h"

#include <functional>
#include <memory>
#include <vector>

// Positions of one family with identical routings; the first one stands for the routing.
class clsGrupoPosicoes {
public:
    bool Pronto = false;

    void AdicionaPosicao(std::shared_ptr<clsPosicao> posicao) { m_posicoes.push_back(std::move(posicao)); }
    int NrPosicoes() const { return static_cast<int>(m_posicoes.size()); }
    clsPosicao& Posicao(int indice) { return *m_posicoes[static_cast<size_t>(indice)]; }
    const clsPosicao& Posicao(int indice) const { return *m_posicoes[static_cast<size_t>(indice)]; }
    // The step count of the last position added.
    int NrOperacoes() const { return m_posicoes.empty() ? 0 : m_posicoes.back()->NrSequencias(); }
    bool PosicaoNoGrupo(const clsPosicao& posicao) const;
    int ProcuraPostoEmRegiao(const QString& Posto, int minimo, int maximo) const;
    void DefineOrdemSequencia(int indice, int ordem);
    // Whether the first position's step in that slot is an outside operation.
    bool OperacaoExterna(int ordem, const std::function<bool(const QString&)>& externo) const;
    // The first position's workstation in that slot, or empty.
    QString Posto(int ordem) const;
    double TempoTotalOrdem(int ordem) const;
    // Every step in that slot gets the date, handed to grava (key, date).
    void AtualizaData(int ordem, const QDate& data, const std::function<void(qint32, const QDate&)>& grava);

private:
    std::vector<std::shared_ptr<clsPosicao>> m_posicoes;
};
