#pragma once
#include <QDialog>

class ContextoSistema;
class CtrlText;
class QLabel;
class QPushButton;

// The reason prompt of a change of an internal order: the opener sets Tipo (0 delivery date, 1
// duplicated customer order number, 2 quantity, 3 value, 4 deletion), shows it modally and reads
// AutoMtv when it closes (0: no reason chosen, the change is refused).
class FrmPedMtvAlt : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int Tipo READ Tipo WRITE setTipo)
    Q_PROPERTY(qint32 AutoMtv READ AutoMtv)
public:
    explicit FrmPedMtvAlt(ContextoSistema& ctx, QWidget* parent = nullptr);

    int Tipo() const { return m_tipo; }
    // 0 to 4: the caption, the question and the reasons of that kind; other values change nothing.
    void setTipo(int tipo);
    qint32 AutoMtv() const { return m_autoMtv; }

    QLabel* Label1 = nullptr;
    CtrlText* CtrlMtv = nullptr;
    QPushButton *CmdOK = nullptr, *CmdCancelar = nullptr;

private:
    void CmdOK_Click();

    ContextoSistema& m_ctx;
    int m_tipo = -1;
    qint32 m_autoMtv = 0;
};
