#pragma once
#include <QWidget>

class ContextoSistema;
class CtrlText;
class DBFunc;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Mass change of the workstation calendar (CadCale): the hours of one date, or of one weekday
// throughout a month or a year, for the workstations the filters choose.
class FrmAltCal : public QWidget {
    Q_OBJECT
public:
    explicit FrmAltCal(ContextoSistema& ctx, QWidget* parent = nullptr);

private:
    void OptData_Click();
    void OptDiaSemana_Click();
    void OptMes_Click();
    void OptAno_Click();
    void Text0_LostFocus();
    void Text1_LostFocus();
    void CmdAlterar_Click();
    int DiaSemana() const; // 1 Sunday to 7 Saturday; 0 for "Data"
    DBFunc& Banco() const;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    ContextoSistema& m_ctx;
    QRadioButton* m_optData = nullptr;
    QRadioButton* m_optDia[7] = {};
    QRadioButton* m_optMes = nullptr;
    QRadioButton* m_optAno = nullptr;
    QRadioButton* m_optTempo = nullptr;
    QRadioButton* m_optMeio = nullptr;
    QLabel* m_l1 = nullptr;
    QLineEdit* m_data = nullptr;
    QLineEdit* m_tempo = nullptr;
    CtrlText* m_ctrlPosto = nullptr;
    CtrlText* m_ctrlGrupo = nullptr;
    QPushButton* m_alterar = nullptr;
};
