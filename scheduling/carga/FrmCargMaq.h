#pragma once
#include <QWidget>

class ContextoSistema;
class CtrlText;
class QLineEdit;
class QListWidget;
class QPushButton;

// The machine load of one planned day: the hours of open work planned on each workstation, as
// fixed-width lines.
class FrmCargMaq : public QWidget {
    Q_OBJECT
public:
    explicit FrmCargMaq(ContextoSistema& ctx, QWidget* parent = nullptr);
    void CmdVis_Click();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ContextoSistema& m_ctx;
    qint32 m_empresa = 0;
    QLineEdit* Text0 = nullptr;
    CtrlText* CtrlEmp = nullptr;
    QPushButton* CmdVis = nullptr;
    QPushButton* cmdsair = nullptr;
    QPushButton* CmdTab = nullptr;
    QListWidget* lstcarga = nullptr;
};
