#pragma once
#include "formkit/filtros/FormularioFiltros.h"

class ModeloLinhas;
class QLabel;

// What was quoted through projects in a period: the sheets that are products (root items) of
// real projects, each valued at its project quantity times the item's unit value, one row per
// customer or one per item, with the counts and totals of approved and not approved sheets.
class FrmRelOrc : public FormularioFiltros {
    Q_OBJECT
public:
    explicit FrmRelOrc(ContextoSistema& ctx, QWidget* parent = nullptr);

    void CmdVisualizar_Click();
    void CmdExcel_Click();
    void CmdImprimir_Click();

    QTableView* Grade() const { return TDBGridGeral; }
    ModeloLinhas* DataGeral() const { return m_dados; }

protected:
    void Form_Load() override;
    void Comando_Click(const QString& nome) override;

private:
    void Layout(bool detalhado);
    QLabel* Total(const char* nome) const;

    QTableView* TDBGridGeral = nullptr;
    ModeloLinhas* m_dados = nullptr;
};
