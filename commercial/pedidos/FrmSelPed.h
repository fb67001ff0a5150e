#pragma once
#include <QDialog>

class ContextoSistema;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Seleciona Pedidos": the internal orders whose item lists "Imprimir Itens" prints together.
class FrmSelPed : public QDialog {
    Q_OBJECT
public:
    explicit FrmSelPed(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Lists the order first.
    void Abre(qint32 NrPed);
    // The numbers listed, joined with ",".
    QString Pedidos() const;

    QLineEdit* Text1 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton *CmdAdiciona = nullptr, *CmdRemove = nullptr, *CmdOK = nullptr, *CmdCancelar = nullptr;

private:
    void CmdAdiciona_Click();
    void CmdRemove_Click();
    void CmdOK_Click();

    ContextoSistema& m_ctx;
};
