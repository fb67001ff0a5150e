#pragma once
#include <QDate>
#include <QString>
#include <QtGlobal>

// What the service-order subsystem asks of the subsystems above it. Each is implemented there and
// registered by the program in the context's service registry at start-up; while it is not, the
// order module says the function is not available, or goes on without it where it may.

// The backward scheduling of one order's open sequences from its delivery date.
class ReprogramacaoSequenciasOS {
public:
    virtual ~ReprogramacaoSequenciasOS() = default;
    static QString Funcao() { return QStringLiteral("A reprogramação das sequências da O.S."); }
    // Without Forcar it acts only when the scheduling settings ask for it.
    virtual void ReprogramaSequenciasOS(qint32 NrServ, const QDate& DtEntr, bool Forcar) = 0;
};

// The stock moves of a concluded order (the finished product in, its materials out).
class MovimentacaoEstoqueOS {
public:
    virtual ~MovimentacaoEstoqueOS() = default;
    static QString Funcao() { return QStringLiteral("A movimentação de estoque da O.S. concluída"); }
    virtual void MovimentaEstoqueOSConcluida(qint32 NrServ) = 0;
};
