#pragma once
#include <QDialog>

class CtrlText;
class ContextoSistema;
class DBFunc;
class QLabel;
class QPushButton;
class QTableWidget;

// "Nota Fiscal de Entrada": the incoming invoices linked to one internal-order item
// (USU_PEDITEM_NFE). The opener sets AutoPedItem before showing it. An invoice is chosen in the
// lookup and linked with "Adicionar" (a pair is stored once, also when two stations add it at the
// same time); Delete on a link removes it after a question.
class FrmNFEItem : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 AutoPedItem READ AutoPedItem WRITE setAutoPedItem)
public:
    explicit FrmNFEItem(ContextoSistema& ctx, QWidget* parent = nullptr);

    qint32 AutoPedItem() const { return m_autoPedItem; }
    void setAutoPedItem(qint32 autoPedItem);

    CtrlText* CtrlNFE = nullptr;
    QLabel *LblSerie = nullptr, *LblFornecedor = nullptr, *LblData = nullptr;
    QPushButton* CmdAdd = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton *CmdSair = nullptr, *CmdTab = nullptr;

    // The links as shown, refreshed from the database.
    void AtualizaLista();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void MostraNota();
    void Adiciona();
    void ExcluiSelecionado();
    DBFunc& Banco() const;

    ContextoSistema& m_ctx;
    qint32 m_autoPedItem = 0;
};
