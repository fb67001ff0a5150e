#pragma once
#include "serviceorders/TelasContratadasOS.h"

#include <QDialog>

class BlocoLinhas;
class ContextoSistema;
class QPushButton;
class QTableView;

// "Lista de Itens do Pedido": the lines of one internal order (a read-only lines block), from
// which the service-order form takes one (its contract TelaItensPedidoOS: NrPed, and where the
// line chosen goes); a double-click hands over the current line and closes.
class FrmPedItem : public QDialog {
    Q_OBJECT
public:
    explicit FrmPedItem(ContextoSistema& ctx, QWidget* parent = nullptr);

    qint32 NrPed() const { return m_nrPed; }
    void setNrPed(qint32 nrPed);
    // Where the line chosen goes.
    std::function<void(const LinhaPedidoOS&)> Escolhida;

    QTableView* DBGrid1 = nullptr;
    QPushButton* CmdSair = nullptr;

    // Hands the current line to Escolhida; closes.
    void DBGrid1_DblClick();

private:
    ContextoSistema& m_ctx;
    BlocoLinhas* m_bloco = nullptr;
    qint32 m_nrPed = 0;
};
