#pragma once
#include "formkit/filtros/FormularioFiltros.h"

class QGroupBox;
class QStandardItemModel;
class QTableView;

// "Lote de Materiais da O.S.": the material lines of an order's positions in an in-memory grid
// where the batch numbers (CadOSItem.ParTxt2) are typed and saved.
class FrmLoteOS : public FormularioFiltros {
    Q_OBJECT
public:
    explicit FrmLoteOS(ContextoSistema& ctx, QWidget* parent = nullptr);
    void AtualizaGrid();
    bool SalvaGrid();
    QStandardItemModel* Modelo() const { return m_modelo; }

protected:
    void Comando_Click(const QString& nome) override;

private:
    QGroupBox* Frame1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    QStandardItemModel* m_modelo = nullptr;
};
