#pragma once
#include <QDate>
#include <QWidget>

class ContextoSistema;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The batch rescheduling screen: every order in programming or production, or, in the advanced
// mode, the orders listed and ticked, each planned backwards with the force flag set.
class FrmAceSeq : public QWidget {
    Q_OBJECT
public:
    explicit FrmAceSeq(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Writes one sequence's planned day and marks it as planned by hand (DataSequencia).
    bool GravaDataSequencia(qint32 Auto, const QDate& Data);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Esc closes the form, F2 ticks every item, F3 inverts every tick; false for other keys.
    bool Tecla(int tecla);
    void Form_Load();
    void ChkAvancado_Click();
    void CmdVis_Click();
    void CmdAcerta_Click();
    void Lv1_ItemCheck(QTreeWidgetItem* item);
    // F2 ticks every item, F3 inverts every tick.
    void Marca(bool todos);
    void Programa();

    ContextoSistema& m_ctx;
    QCheckBox* ChkAvancado = nullptr;
    QGroupBox* Frame2 = nullptr;
    QComboBox* CbSit = nullptr;
    QLineEdit* Text[2] = {};
    QPushButton* CmdVis = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTreeWidget* Lv1 = nullptr;
    QPushButton* CmdAcerta = nullptr;
    QLabel* L1 = nullptr;
    QLabel* L2 = nullptr;
    bool m_marcando = false;
};
