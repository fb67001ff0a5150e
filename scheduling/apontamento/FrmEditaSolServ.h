#pragma once
#include <QDialog>

class ContextoSistema;
class CtrlText;
class ModeloPaginado;
class QLineEdit;
class QPushButton;
class QTableView;

// Corrects the supplier and the expected return of one outside-service document and passes the
// new lead time on to the sequences sent with it.
class FrmEditaSolServ : public QDialog {
    Q_OBJECT
public:
    explicit FrmEditaSolServ(ContextoSistema& ctx, QWidget* parent = nullptr);

    Q_INVOKABLE void Carrega(qint32 Codigo);
    void CmdSalvar_Click();

private:
    ContextoSistema& m_ctx;
    qint32 m_codigo = 0;
    QLineEdit* Text[4] = {};
    CtrlText* CtrlFor = nullptr;
    QTableView* TDBGrid1 = nullptr;
    ModeloPaginado* m_itens = nullptr;
    QPushButton* CmdSalvar = nullptr;
    QPushButton* CmdSair = nullptr;
};
