#pragma once
#include <QWidget>

class ContextoSistema;
class CtrlText;
class DBFunc;
class QPushButton;
class QTableWidget;

// The default workstations of each leaf group of the finished-products branch (CadOpeProAca),
// in order; the plastics quote reads them. Every insert and delete is written at once.
class FrmCadOpeProAca : public QWidget {
    Q_OBJECT
public:
    explicit FrmCadOpeProAca(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Inside the caller's transaction: holds the group's list until it ends and gives the order
    // the next workstation takes (1 for an empty group).
    static int ProximaOrdem(DBFunc& db, int grupo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Carrega();
    void AtualizaGrid();
    void CmdAdd_Click();
    void ExcluiLinha();

    ContextoSistema& m_ctx;
    CtrlText* CtrlProAca = nullptr;
    CtrlText* CtrlPosto = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdTab = nullptr;
    QTableWidget* DBGrid1 = nullptr;
};
