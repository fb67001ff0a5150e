/*
 * Treats positions with the same routing as one: questions about a slot's workstation are answered
 * from the first position, while slot changes, dates and time totals go through all of them. This
 * works as long as the slots agree in every position, which DefineOrdemSequencia keeps up by
 * writing the same slot at the same index in each.
 */
#include "scheduling/agruseq/clsGrupoPosicoes.h"

bool clsGrupoPosicoes::PosicaoNoGrupo(const clsPosicao& posicao) const
{
    for (const auto& p : m_posicoes)
        if (p->Mesma(posicao))
            return true;
    return false;
}

int clsGrupoPosicoes::ProcuraPostoEmRegiao(const QString& Posto, int minimo, int maximo) const
{
    return m_posicoes.empty() ? -1 : m_posicoes.front()->ProcuraPostoEmRegiao(Posto, minimo, maximo);
}

void clsGrupoPosicoes::DefineOrdemSequencia(int indice, int ordem)
{
    // A byte is enough, as a routing has at most 255 steps and slots run no higher than the
    // longest routing.
    for (auto& p : m_posicoes)
        p->Sequencia(indice).Ordem = static_cast<quint8>(ordem);
}

bool clsGrupoPosicoes::OperacaoExterna(int ordem, const std::function<bool(const QString&)>& externo) const
{
    if (m_posicoes.empty())
        return false;
    const clsPosicao& p = *m_posicoes.front();
    for (int i = 0; i < p.NrSequencias(); ++i)
        if (p.Sequencia(i).Ordem == ordem)
            return externo(p.Sequencia(i).Posto);
    return false;
}

QString clsGrupoPosicoes::Posto(int ordem) const
{
    if (m_posicoes.empty())
        return QString();
    const clsPosicao& p = *m_posicoes.front();
    for (int i = 0; i < p.NrSequencias(); ++i)
        if (p.Sequencia(i).Ordem == ordem)
            return p.Sequencia(i).Posto;
    return QString();
}

double clsGrupoPosicoes::TempoTotalOrdem(int ordem) const
{
    double total = 0;
    for (const auto& p : m_posicoes)
        for (int i = 0; i < p->NrSequencias(); ++i)
            if (p->Sequencia(i).Ordem == ordem)
                total += p->Sequencia(i).Tempo;
    return total;
}

void clsGrupoPosicoes::AtualizaData(int ordem, const QDate& data,
                                    const std::function<void(qint32, const QDate&)>& grava)
{
    // grava runs once for each position with a step in the slot, and not at all when the group has
    // none there.
    for (auto& p : m_posicoes)
        for (int i = 0; i < p->NrSequencias(); ++i) {
            clsSeq& s = p->Sequencia(i);
            if (s.Ordem == ordem) {
                s.Data = data;
                grava(s.Auto, data);
            }
        }
}
