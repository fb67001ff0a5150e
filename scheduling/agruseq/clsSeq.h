#pragma once
#include <QDate>
#include <QString>
#include <QtGlobal>

// One operation of a position in the scheduling model; in a family's matrix, one slot.
struct clsSeq {
    qint32 Auto = 0;      // CadSeq.Auto; 0 in the matrix
    qint16 Sequencia = 0; // the step number; in the matrix, the slot number
    QString Posto;        // the workstation ("" when null); in the matrix "TT" or "NR"
    double Tempo = 0;     // CadPos.Quant × CadSeq.Tempo: the step's minutes for the position's quantity
    quint8 Ordem = 0;     // the slot: the 1-based place in the routing, then moved by the fitting
    QDate Data;           // the planned day
};
