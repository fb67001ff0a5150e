#pragma once
#include <QWidget>

class ContextoSistema;
class CtrlText;
class QPushButton;

// "Lista de O.S. sem Progração": the orders in programming or production without positions.
class FrmOSSemProg : public QWidget {
    Q_OBJECT
public:
    explicit FrmOSSemProg(ContextoSistema& ctx, QWidget* parent = nullptr);
    void CmdVis_Click();

private:
    ContextoSistema& m_ctx;
    CtrlText* CtrlEmp = nullptr;
    QPushButton* CmdVis = nullptr;
    QPushButton* CmdSair = nullptr;
};
