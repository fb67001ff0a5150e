/*
 * Builds a position's routing step by step and compares or searches it by workstation. Slots start
 * as 1, 2, 3 in the order of adding.
 */
#include "scheduling/agruseq/clsPosicao.h"

#include "core/base/RuntimeVB.h"

void clsPosicao::AdicionaSequencia2(qint64 Sequencia, const QString& Posto, qint32 Auto, double Tempo)
{
    // the count and the slot are bytes, the step number a 16-bit integer
    if (m_sequencias.size() >= 255 || Sequencia < -32768 || Sequencia > 32767)
        RuntimeVB::Erro(RuntimeVB::ErroEstouro);
    clsSeq s;
    s.Sequencia = static_cast<qint16>(Sequencia);
    s.Posto = Posto;
    s.Auto = Auto;
    s.Tempo = Tempo;
    s.Ordem = static_cast<quint8>(m_sequencias.size() + 1);
    m_sequencias.push_back(s);
}

bool clsPosicao::Igual(const clsPosicao& outra) const
{
    // The sizes must agree first, or the shared index below could run past the end of the other
    // routing.
    if (outra.m_sequencias.size() != m_sequencias.size())
        return false;
    for (size_t i = 0; i < m_sequencias.size(); ++i)
        if (m_sequencias[i].Posto != outra.m_sequencias[i].Posto)
            return false;
    return true;
}

int clsPosicao::ProcuraPostoEmRegiao(const QString& Posto, int minimo, int maximo) const
{
    int achado = -1;
    // There is no early exit, so the last match wins: with A, B, A in slots 1 to 3, A gives 3
    // within 1..3 and 1 within 1..2.
    for (const clsSeq& s : m_sequencias)
        if (s.Ordem >= minimo && s.Ordem <= maximo && s.Posto == Posto)
            achado = s.Ordem;
    return achado;
}
