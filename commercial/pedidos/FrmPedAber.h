#pragma once
#include "formkit/filtros/FormularioFiltros.h"

#include <QString>

class CtrlText;
class QLineEdit;

// "Relatório de Pedidos em Aberto": the open lines of open internal orders through the report
// template "PedidosEmAberto", filtered by company, movement type, customer, product, delivery and
// issue periods, customer order number and internal order numbers. Hook 600 may change the
// template or the formula, or cancel the report.
class FrmPedAber : public FormularioFiltros {
    Q_OBJECT
public:
    explicit FrmPedAber(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The selection formula of the boxes (steps 1 to 6); empty after a message (a filter the
    // lookups or the number box refused).
    QString MontaFormula();
    void CmdVisualizar_Click();

    CtrlText *CtrlEmp = nullptr, *CtrlTipoMov = nullptr, *CtrlCli = nullptr, *CtrlProduto = nullptr;
    QLineEdit* Text[6] = {};

protected:
    void Comando_Click(const QString& nome) override;
};
