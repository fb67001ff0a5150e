#pragma once
#include <QColor>
#include <QWidget>

class ContextoSistema;
class CtrlText;
class ModeloCargaDiaria;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

// The daily follow-up of workstation load: for a period and a set of workstations, a matrix of
// the hours available, planned and their difference per workstation and day. A double-click on a
// cell lists its operations.
class FrmAcoDiaPos : public QWidget {
    Q_OBJECT
public:
    explicit FrmAcoDiaPos(ContextoSistema& ctx, QWidget* parent = nullptr);

    // "&Visualizar".
    void CmdVis_Click();
    bool Ocupado() const { return m_ocupado; }
    ModeloCargaDiaria& Modelo() const { return *m_modelo; }
    // One figure of a cell by its label name (LblTotPos, LblPro, LblDif), as the user reads it.
    QString TextoCelula(int linha, int dia, const QString& figura) const;
    QColor FundoCelula(int linha, int dia, const QString& figura) const;
    QColor CorTextoCelula(int linha, int dia, const QString& figura) const;
    // The list query of a cell, made when asked.
    QString SqlCelula(int linha, int dia) const;
    // The cell's list: the pick list of kind "CadPos", modal.
    void AbreCelula(int linha, int dia);

Q_SIGNALS:
    // After each workstation of a run (the progress bar's value).
    void Progrediu(int valor);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();

    ContextoSistema& m_ctx;
    QLineEdit* Text[2] = {};
    CtrlText* CtrlEmp = nullptr;
    CtrlText* CtrlGrupo = nullptr;
    QPushButton* CmdVis = nullptr;
    QPushButton* CmdSair = nullptr;
    QFrame* FrameProgresso = nullptr;
    QProgressBar* Barra = nullptr;
    QTableView* Grade = nullptr;
    ModeloCargaDiaria* m_modelo = nullptr;
    bool m_ocupado = false;
    bool m_apontQuant = false;
};
