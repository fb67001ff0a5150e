#pragma once
#include "formkit/filtros/FormularioFiltros.h"

class ControleCodigoBarras;

// "Lista de O.S. Liberadas para Produção": the orders in production never printed, as a report,
// or printed in one go: every position's sheet, then the identification and material labels.
class FrmRelOSLibImp : public FormularioFiltros {
    Q_OBJECT
public:
    explicit FrmRelOSLibImp(ContextoSistema& ctx, QWidget* parent = nullptr);
    void CmdGerar_Click();
    void CmdVis_Click();

protected:
    void Comando_Click(const QString& nome) override;

private:
    ControleCodigoBarras* CodBarra = nullptr;
};
