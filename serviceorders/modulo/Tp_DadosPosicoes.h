#pragma once
#include <QDate>
#include <QObject>
#include <QVariant>

// The record of one position handed to printing, labels and user scripts ("obj", "Posicao"):
// the position to print and whether its order is kept without scheduling; in the filling hooks
// the order, the position, the step number, the planned day and the project item. The caller
// reads back what the script left.
class Tp_DadosPosicoes : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint32 NrServ MEMBER NrServ)
    Q_PROPERTY(qint32 NrPos MEMBER NrPos)
    Q_PROPERTY(qint32 NrSeq MEMBER NrSeq)
    Q_PROPERTY(QVariant Data MEMBER Data)
    Q_PROPERTY(qint32 Auto MEMBER Auto)
    Q_PROPERTY(bool SemProgramacao MEMBER SemProgramacao)
public:
    explicit Tp_DadosPosicoes(QObject* parent = nullptr) : QObject(parent) {}

    qint32 NrServ = 0;
    qint32 NrPos = 0;
    qint32 NrSeq = 0;
    QVariant Data;
    qint32 Auto = 0;
    bool SemProgramacao = false;
};
