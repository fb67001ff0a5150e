#pragma once
#include <QVariantList>
#include <QWidget>

class ContextoSistema;
class CtrlText;
class ModeloLinhas;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// What was quoted through projects in a period: the sheets that are products (root items) of
// real projects, each valued at its project quantity times the item's unit value, one row per
// customer or one per item, with the counts and totals of approved and not approved sheets.
class FrmRelOrc : public QWidget {
    Q_OBJECT
public:
    explicit FrmRelOrc(ContextoSistema& ctx, QWidget* parent = nullptr);

    void CmdVisualizar_Click();
    void CmdExcel_Click();
    void CmdImprimir_Click();

    QTableView* Grade() const { return TDBGridGeral; }
    ModeloLinhas* DataGeral() const { return m_dados; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Monta();
    void Form_Load();
    void Layout(bool detalhado);
    QLabel* Total(const char* nome) const;

    ContextoSistema& m_ctx;
    qint32 m_empresa = 0;
    CtrlText* CtrlCli = nullptr;
    CtrlText* CtrlEmp = nullptr;
    QLineEdit* Text[2] = {};
    QCheckBox* ChkDetalhado = nullptr;
    QRadioButton* OptTodos = nullptr;
    QRadioButton* OptNao = nullptr;
    QRadioButton* OptSim = nullptr;
    QPushButton* CmdTab = nullptr;
    QTableView* TDBGridGeral = nullptr;
    ModeloLinhas* m_dados = nullptr;
};
