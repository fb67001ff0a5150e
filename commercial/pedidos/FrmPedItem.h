#pragma once
#include <QDialog>
#include <QPointer>

class BlocoLinhas;
class ContextoSistema;
class QPushButton;
class QTableView;

// "Lista de Itens do Pedido": the lines of one internal order (a read-only lines block), from
// which the service-order form takes one. The opener sets NrPed and itself as FormOS; a
// double-click fills the opener's boxes (found by objectName) from the current line and closes.
class FrmPedItem : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 NrPed READ NrPed WRITE setNrPed)
    Q_PROPERTY(QObject* FormOS READ FormOS WRITE setFormOS)
public:
    explicit FrmPedItem(ContextoSistema& ctx, QWidget* parent = nullptr);

    qint32 NrPed() const { return m_nrPed; }
    void setNrPed(qint32 nrPed);
    QObject* FormOS() const { return m_formOS.data(); }
    void setFormOS(QObject* form) { m_formOS = qobject_cast<QWidget*>(form); }

    QTableView* DBGrid1 = nullptr;
    QPushButton* CmdSair = nullptr;

    // Fills the service-order form from the current line; closes.
    void DBGrid1_DblClick();

private:
    ContextoSistema& m_ctx;
    BlocoLinhas* m_bloco = nullptr;
    qint32 m_nrPed = 0;
    QPointer<QWidget> m_formOS;
};
