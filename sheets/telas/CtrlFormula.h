#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

class ContextoSistema;
class ClsFormula;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// The formula panel of a material or aggregate line: the formula bound to one line row as a
// one-row grid (the expression with its captions, one cell per parameter, the result and, on a
// sheet line, the line value), saved through the formula.
class CtrlFormula : public QWidget {
    Q_OBJECT
public:
    explicit CtrlFormula(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~CtrlFormula() override;

    void Carrega(qint32 pFormula, const QString& pCodigoFK, bool pIsFicha, qint32 pAuto, qint32 pNrFichaPosicao);
    // Key of the bound row (updated after an insert).
    qint32 Auto() const { return m_auto; }
    // The formula the panel drives (nullptr before Carrega).
    ClsFormula* Formula() const { return mFormula; }
    void CmdSalvar_Click();
    void CmdPic_Click();

Q_SIGNALS:
    void ValidaGravar(bool& Cancelar);
    void AposSalvar();
    void AposInserir();
    void AntesInserir();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    ContextoSistema& m_ctx;
    void MontaGrid();
    void AtualizaResultado();
    void DBGrid1_AfterColEdit(QTableWidgetItem* item);
    void mFormula_ValidaGravar(bool& Cancelar);
    int Linha(const QString& campo) const;

    ClsFormula* mFormula = nullptr;
    qint32 m_auto = 0;
    QTableWidget* m_grid = nullptr;
    QLabel* m_picture = nullptr;
    QLabel* m_caption = nullptr;
    QPushButton* m_cmdPic = nullptr;
    QPushButton* m_cmdSalvar = nullptr;
    QPixmap m_figura;
    QStringList m_campos; // field of each grid line
    bool m_montando = false;
};
