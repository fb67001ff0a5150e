#pragma once
#include <QString>
#include <QtGlobal>

class QWidget;

// The generation of an internal order's service orders, as "Gerar O.S." asks it: the order, the
// line order (0 drawing, 1 project number, 2 insertion, 3 item), the form whose caption shows
// the progress and the TransCompAG setting. The answer: 0 nothing more to do, 1 a delivery date
// is missing, 2 service orders were generated, 3 the order changed and is read again. The
// service-order module's generation provides it once it is installed.
class GeracaoOSPedido {
public:
    virtual ~GeracaoOSPedido() = default;
    static QString Funcao() { return QStringLiteral("A geração de O.S. do pedido interno"); }
    virtual int GeraOSPedido(qint32 NrPed, int Ordem, QWidget* Progresso, bool TransCompAG) = 0;
};
