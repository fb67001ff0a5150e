#pragma once
#include <QDialog>

class ContextoSistema;
class ModeloPaginado;
class QTableView;

// The sequences of one position with their execution marks, brought up to date from the
// executions first when the order books quantities.
class FrmApont2 : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 WOS READ WOS WRITE setWOS)
    Q_PROPERTY(qint32 WPos READ WPos WRITE setWPos)
public:
    explicit FrmApont2(ContextoSistema& ctx, QWidget* parent = nullptr);
    qint32 WOS() const { return m_os; }
    void setWOS(qint32 v) { m_os = v; }
    qint32 WPos() const { return m_pos; }
    // Setting the position loads the list.
    void setWPos(qint32 v);
    void Carrega();

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    ContextoSistema& m_ctx;
    qint32 m_os = 0, m_pos = 0;
    QTableView* Grade = nullptr;
    ModeloPaginado* m_modelo = nullptr;
};
