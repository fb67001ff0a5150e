#pragma once
#include <QString>
#include <QVector>
#include <optional>

class ContextoSistema;

namespace ModuloProjeto {

// A project's sale value and its costs by kind: an item's value is its sheet's ValorNeg times its
// final quantity, its cost of a kind the sheet's line costs (Par7) of that kind times its final
// quantity; raw material only where the customer does not supply it (MPCli 0), outside services
// likewise (TratCli 0). Items whose sheet no longer exists add no value.
struct TotaisProjeto {
    double Total = 0;
    double CustoPT = 0, CustoMP = 0, CustoTT = 0, CustoAG = 0, CustoIN = 0;
    // Postos + Matéria Prima + Serviço + Agregados + Insumos ("Geral").
    double CustoTotal() const;
};

// The totals of the whole project, or, given Marcados (the ticked items while "Selecionar Vários"
// is on), of those items alone in one server call: all zero for an empty list or no project (0).
// With AtualizaQuantidades the project's final quantities are brought up to date first.
TotaisProjeto CalculaTotal(ContextoSistema& ctx, qint32 IdProjeto, bool AtualizaQuantidades,
                           const std::optional<QVector<qint32>>& Marcados = std::nullopt);

// The captions of the totals frame, in the regional format: amounts "R$ " and CasasDecimais
// decimals; in Percentual mode, with a total cost other than 0, each kind as its share of the
// total cost ("29,21%"); "Geral" always the amount. Total without currency sign; TotalDesc the
// total less Desconto percent (when the text is a number) with two decimals. Amounts round halves
// away from zero, as the quotes' prices.
struct TextosTotais {
    QString PT, MP, TT, AG, IN, Custo, Total, TotalDesc;
};
TextosTotais FormataTotais(const TotaisProjeto& t, int CasasDecimais, bool Percentual, const QString& Desconto);

// "Selecionar Vários(3)": the multiple-selection box's caption with the number of ticked items.
QString LegendaSelecao(int Marcados);

} // namespace ModuloProjeto
