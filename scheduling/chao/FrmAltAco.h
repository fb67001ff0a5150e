#pragma once
#include <QDialog>
#include <QVariant>

class ContextoSistema;
class QLabel;
class QStandardItem;
class QStandardItemModel;
class QTableView;

// "Alteração da Produção": the sequences of one position, whose planned days the planner moves
// by typing them into the "Data Seq." column. A changed day is written at once and marks the
// sequence as dated by hand.
class FrmAltAco : public QDialog {
    Q_OBJECT
public:
    explicit FrmAltAco(ContextoSistema& ctx, QWidget* parent = nullptr);

    // What the caller sets before showing it.
    QVariant DataEntr;
    QVariant NrServ;
    QVariant Posicao;
    QVariant Cliente;
    QVariant Posto;
    QVariant Auto;

    // Fills the labels and the grid from the values above.
    void Carrega();
    QTableView* Grade() const { return DBGrid1; }

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Item_Alterado(QStandardItem* item);
    void Linha_Mudou(int linha);

    ContextoSistema& m_ctx;
    QLabel* LblDataEntr = nullptr;
    QLabel* LblNrServ = nullptr;
    QLabel* LblPosicao = nullptr;
    QLabel* LblCliente = nullptr;
    QLabel* LblTempo = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* m_modelo = nullptr;
    bool m_carregado = false;
    bool m_gravando = false;
};
