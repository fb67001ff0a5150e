#pragma once
#include <QWidget>

class ContextoSistema;
class CtrlText;
class DBFunc;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The composition of a compound material (a product of type 8): its base raw materials (type 1)
// with the percentage of each, as CadKit rows. The percentages of one compound never add up to
// more than 100.
class FrmCadCompMP : public QWidget {
    Q_OBJECT
public:
    explicit FrmCadCompMP(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Inside the caller's transaction: holds the compound's composition until it ends and gives
    // its current total, so two workstations changing one compound at once cannot pass 100
    // together.
    static double TotalTravado(DBFunc& db, const QString& composto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void AtualizaGrid();
    void CmdInserir_Click();
    void PercentualEditado(QTableWidgetItem* item);
    void ExcluiLinha();
    // Shows the refusal of a percentage above what the compound still takes.
    void RecusaPercentual(double resta);

    ContextoSistema& m_ctx;
    CtrlText* CtrlMPOri = nullptr;
    CtrlText* CtrlMP = nullptr;
    QLineEdit* m_percentual = nullptr; // Text(0)
    QPushButton* CmdInserir = nullptr;
    QPushButton* CmdTab = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    bool m_preenchendo = false;
};
