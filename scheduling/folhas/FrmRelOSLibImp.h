#pragma once
#include <QWidget>

class ContextoSistema;
class ControleCodigoBarras;
class CtrlText;
class QCheckBox;
class QPushButton;

// "Lista de O.S. Liberadas para Produção": the orders in production never printed, as a report,
// or printed in one go: every position's sheet, then the identification and material labels.
class FrmRelOSLibImp : public QWidget {
    Q_OBJECT
public:
    explicit FrmRelOSLibImp(ContextoSistema& ctx, QWidget* parent = nullptr);
    void CmdGerar_Click();
    void CmdVis_Click();

private:
    ContextoSistema& m_ctx;
    CtrlText* CtrlEmp = nullptr;
    QCheckBox* ChkMedicao = nullptr;
    ControleCodigoBarras* CodBarra = nullptr;
    QPushButton* CmdGerar = nullptr;
    QPushButton* CmdVis = nullptr;
    QPushButton* CmdSair = nullptr;
};
