#pragma once
#include "formkit/filtros/FormularioFiltros.h"

// "Lista de O.S. sem Progração": the orders in programming or production without positions.
class FrmOSSemProg : public FormularioFiltros {
    Q_OBJECT
public:
    explicit FrmOSSemProg(ContextoSistema& ctx, QWidget* parent = nullptr);
    void CmdVis_Click();

protected:
    void Comando_Click(const QString& nome) override;
};
