#pragma once
#include <QDate>
#include <QString>

// What the shop-floor screens need from the reports subsystem: the production report and the
// time-keeping report opened on one workstation, listed at once and given the focus.
class RelatoriosProducao {
public:
    virtual ~RelatoriosProducao() = default;
    static QString Funcao() { return QStringLiteral("O relatório de produção e o de apontamento"); }
    // FrmRelProd: planned days from empty to Ate, the workstation, situation "Abertas", listing
    // "Programação Máquina", order "Data Entrega"; then "&Visualizar".
    virtual void AbreProgramacaoMaquina(const QString& Posto, const QDate& Ate) = 0;
    // FrmRelApont: both execution dates empty, the workstation, "Executando" "Sim", mode
    // "Detalhado", order "Data"; then "&Visualizar".
    virtual void AbreApontamentosEmExecucao(const QString& Posto) = 0;
};
