#pragma once
#include <QWidget>

class ContextoSistema;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// "Lote de Materiais da O.S.": the material lines of an order's positions in an in-memory grid
// where the batch numbers (CadOSItem.ParTxt2) are typed and saved.
class FrmLoteOS : public QWidget {
    Q_OBJECT
public:
    explicit FrmLoteOS(ContextoSistema& ctx, QWidget* parent = nullptr);
    void AtualizaGrid();
    bool SalvaGrid();
    QStandardItemModel* Modelo() const { return m_modelo; }

private:
    ContextoSistema& m_ctx;
    QLineEdit* Text0 = nullptr;
    QPushButton* CmdVis = nullptr;
    QPushButton* CmdSalvar = nullptr;
    QPushButton* CmdTab = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* m_modelo = nullptr;
};
