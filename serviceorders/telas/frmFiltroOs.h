#pragma once
#include <QWidget>

class ContextoSistema;
class CtrlText;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// The search of service orders: by customer, responsible, drawing, the description of the top
// position and the order date, at most 5,000 orders, newest number or latest delivery first; the
// chosen one opens in the service-order editor.
class frmFiltroOs : public QWidget {
    Q_OBJECT
public:
    explicit frmFiltroOs(ContextoSistema& ctx, QWidget* parent = nullptr);

    void CmdFiltrar_Click();
    void CmdOK_Click();

    static constexpr int kLimite = 5000;

private:
    ContextoSistema& m_ctx;
    CtrlText* CtrlCli = nullptr;
    CtrlText* CtrlFunc = nullptr;
    QLineEdit* Text[4] = {};
    QRadioButton* OptOrdem[2] = {};
    QTreeWidget* LV1 = nullptr;
    qint32 m_empresa = 0;
};
