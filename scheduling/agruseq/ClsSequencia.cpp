#include "scheduling/agruseq/ClsSequencia.h"

#include "core/dados/DBFunc.h"

void ClsSequencia::LimpaVariaveis()
{
    m_seq.clear();
    m_lista.clear();
    m_grupo.clear();
    m_relaLista.clear();
    m_relaSeq.clear();
}

void ClsSequencia::Processa(DBFunc& db, qint32 NrServ, int Familia)
{
    const RecordsetPtr rs = db.ConsultaRecordset(
                                  QStringLiteral("SELECT cadseq.posicao, cadseq.sequencia, cadseq.posto FROM cadpos"
                                                 " JOIN cadseq ON cadpos.auto = cadseq.posicao"
                                                 " WHERE len(cadpos.hierarquia) = ? AND cadpos.nrserv = ?"
                                                 " ORDER BY cadpos.hierarquia::text COLLATE \"C\", cadpos.auto,"
                                                 " cadseq.sequencia, cadseq.auto"),
                                  {Familia, NrServ}, false)
                                .ValorOuLanca();
    QVector<Linha> linhas;
    for (const auto& l : rs->Linhas())
        linhas.push_back({l.value(0).toInt(), l.value(1).toInt(), l.value(2).toString()});
    Analisa(linhas);
}

void ClsSequencia::Analisa(const QVector<Linha>& linhas)
{
    LimpaVariaveis();
    m_seq = linhas;
    for (const Linha& l : m_seq) {
        QVector<QString> visitando;
        Lista(l.Posto, visitando);
    }
}

void ClsSequencia::Lista(const QString& posto, QVector<QString>& visitando)
{
    if (IndiceLista(posto) >= 0 || visitando.contains(posto))
        return;
    visitando.push_back(posto);
    qint32 posicao = 0;
    bool compartilhado = false, primeiro = true;
    for (const Linha& l : m_seq)
        if (l.Posto == posto) {
            if (!primeiro && l.Posicao != posicao)
                compartilhado = true;
            posicao = l.Posicao;
            primeiro = false;
        }
    if (compartilhado)
        // the workstations of the steps right before this one's steps come first
        for (int i = 1; i < m_seq.size(); ++i)
            if (m_seq[i].Posto == posto && m_seq[i - 1].Posicao == m_seq[i].Posicao)
                Lista(m_seq[i - 1].Posto, visitando);
    m_lista.push_back(posto);
    m_grupo.push_back(compartilhado);
    const int indice = int(m_lista.size()) - 1;
    for (int i = 0; i < m_seq.size(); ++i)
        if (m_seq[i].Posto == posto) {
            m_relaLista.push_back(indice);
            m_relaSeq.push_back(i);
        }
}
