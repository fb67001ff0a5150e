#pragma once
#include "formkit/filtros/FormularioFiltros.h"

// "Relatório Agregados da O.S." ("Lista Materiais da O.S." with DesativaMP): the materials and
// aggregates of the orders typed, through hook 10036 and the template "AgregadosOS"; "..." opens
// the material batches. The positions editor opens it on a service order (TelaAgregadosOS).
class FrmRelLisAgre : public FormularioFiltros {
    Q_OBJECT
public:
    explicit FrmRelLisAgre(ContextoSistema& ctx, QWidget* parent = nullptr);
    // The report's selection formula for what is typed, with the company the group is kept to.
    QString Formula() const;
    // The order typed in its first box.
    void DefineOrdem(qint32 NrServ);
    void CmdVis_Click();

    static constexpr qint32 kGancho10035 = 10035, kGancho10036 = 10036;

protected:
    void Form_Load() override;
    void Comando_Click(const QString& nome) override;
    void showEvent(QShowEvent* evento) override;

private:
    bool m_carregado = false;
};
