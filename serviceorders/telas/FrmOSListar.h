#pragma once
#include <QWidget>

class ClsConsulta;
class ContextoSistema;
class CtrlGrid;
class QTableView;

// The list of service orders over the fixed query list 29, in selection mode: a double-click on a
// row whose first column is the order number opens that order in the form that opened the list
// (the service-order editor, or the planned-against-executed view), and the list closes.
class FrmOSListar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString TelaAbriu MEMBER TelaAbriu)
public:
    explicit FrmOSListar(ContextoSistema& ctx, QWidget* parent = nullptr);

    // "FrmOS" or "FrmOrcProgExe".
    QString TelaAbriu;
    CtrlGrid* Grade() const { return CtrlGrid1; }
    void CtrlGrid1_DuploClick(QTableView* Grid, ClsConsulta* Consulta);

    static constexpr int kLista = 29;

private:
    ContextoSistema& m_ctx;
    CtrlGrid* CtrlGrid1 = nullptr;
};
