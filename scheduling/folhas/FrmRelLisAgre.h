#pragma once
#include <QWidget>

class ContextoSistema;
class QLineEdit;
class QPushButton;

// "Relatório Agregados da O.S." ("Lista Materiais da O.S." with DesativaMP): the materials and
// aggregates of the orders typed, through hook 10036 and the template "AgregadosOS"; "..." opens
// the material batches. The positions editor opens it on a service order (TelaAgregadosOS).
class FrmRelLisAgre : public QWidget {
    Q_OBJECT
public:
    explicit FrmRelLisAgre(ContextoSistema& ctx, QWidget* parent = nullptr);
    // The report's selection formula for what is typed.
    QString Formula() const;
    // The order typed in its first box.
    void DefineOrdem(qint32 NrServ);
    void CmdVis_Click();

    static constexpr qint32 kGancho10035 = 10035, kGancho10036 = 10036;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    ContextoSistema& m_ctx;
    qint32 m_empresa = 0;
    bool m_carregado = false;
    QLineEdit* Text[3] = {};
    QPushButton* CmdVis = nullptr;
    QPushButton* CmdLote = nullptr;
    QPushButton* CmdSair = nullptr;
};
