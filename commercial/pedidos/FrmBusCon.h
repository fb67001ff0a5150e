#pragma once
#include <QDialog>
#include <QPointer>

class ContextoSistema;
class CtrlText;
class QLineEdit;
class QListWidget;

// "Contatos": the contacts of a customer (CadCliCon). The opener sets Cliente and the box the
// chosen contact goes into (CaixaContato); a double-click on a contact writes it there and
// closes; Esc closes.
class FrmBusCon : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString Cliente READ Cliente WRITE setCliente)
    Q_PROPERTY(QObject* CaixaContato READ CaixaContato WRITE setCaixaContato)
public:
    explicit FrmBusCon(ContextoSistema& ctx, QWidget* parent = nullptr);

    QString Cliente() const;
    void setCliente(const QString& cliente);
    QObject* CaixaContato() const;
    void setCaixaContato(QObject* caixa);

    CtrlText* CtrlCli = nullptr;
    QListWidget* List1 = nullptr;

    // The list of the customer chosen: three heading lines and the contacts, "Não existe
    // informação" for a customer without contacts, nothing without a customer.
    void MontaLista();

private:
    void List1_DblClick();

    ContextoSistema& m_ctx;
    QPointer<QLineEdit> m_caixa;
};
