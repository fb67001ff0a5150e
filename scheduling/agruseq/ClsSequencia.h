#pragma once
#include <QString>
#include <QVector>
#include <QtGlobal>

class DBFunc;

// The routing analysis of one depth of an order (no fitting): its sequences in path and step
// order, concluded ones included, and its distinct workstations, each listed once with the
// sequences that run on it. A workstation that several positions share is listed after the
// not-yet-listed workstations of the steps that come right before it in some position, so a
// chain of workstations that wait for one another comes out in the order they work (a loop in
// such a chain is cut where it closes).
class ClsSequencia {
public:
    struct Linha {
        qint32 Posicao = 0;
        qint32 Sequencia = 0;
        QString Posto;
    };
    // Loads the depth (positions whose path has that length) and lists its workstations.
    void Processa(DBFunc& db, qint32 NrServ, int Familia);
    // The same over rows already loaded in path and step order.
    void Analisa(const QVector<Linha>& linhas);
    void LimpaVariaveis();

    int Seq_Total() const { return int(m_seq.size()) - 1; }
    qint32 Seq_Posicao(int i) const { return m_seq[i].Posicao; }
    qint32 Seq_Sequencia(int i) const { return m_seq[i].Sequencia; }
    QString Seq_Posto(int i) const { return m_seq[i].Posto; }
    bool Seq_Grupo(int) const { return false; } // never set
    int Lista_Total() const { return int(m_lista.size()); }
    QString Lista_Posto(int i) const { return m_lista[i]; }
    bool Lista_Grupo(int i) const { return m_grupo[i]; }
    int Rela_Total() const { return int(m_relaLista.size()); }
    int Rela_IndiceLista(int i) const { return m_relaLista[i]; }
    int Rela_IndiceSequencia(int i) const { return m_relaSeq[i]; }

private:
    void Lista(const QString& posto, QVector<QString>& visitando);
    int IndiceLista(const QString& posto) const { return int(m_lista.indexOf(posto)); }

    QVector<Linha> m_seq;
    QVector<QString> m_lista;
    QVector<bool> m_grupo;
    QVector<int> m_relaLista, m_relaSeq;
};
