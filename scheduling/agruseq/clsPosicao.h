#pragma once
#include "scheduling/agruseq/clsSeq.h"

#include <vector>

// One open position of a family with its open sequences in step order.
class clsPosicao {
public:
    qint32 Posicao = 0;

    quint8 NrSequencias() const { return static_cast<quint8>(m_sequencias.size()); }
    clsSeq& Sequencia(int indice) { return m_sequencias[static_cast<size_t>(indice)]; }
    const clsSeq& Sequencia(int indice) const { return m_sequencias[static_cast<size_t>(indice)]; }
    // Appends a step with Ordem = its 1-based place. A 256th step, or a step number outside the
    // 16-bit range, raises the overflow error (6).
    void AdicionaSequencia2(qint64 Sequencia, const QString& Posto, qint32 Auto, double Tempo);
    bool Mesma(const clsPosicao& outra) const { return outra.Posicao == Posicao; }
    // The same routing: as many steps, and the same workstation (exact text) at every index.
    bool Igual(const clsPosicao& outra) const;
    // The Ordem of the last step, in routing order, on Posto with Ordem in minimo..maximo; -1 when none.
    int ProcuraPostoEmRegiao(const QString& Posto, int minimo, int maximo) const;

private:
    std::vector<clsSeq> m_sequencias;
};
