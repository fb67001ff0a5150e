#include "projects/TotaisProjeto.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/base/ValorDecimal.h"
#include "core/dados/DBFunc.h"
#include "projects/ModuloProjetoArvore.h"

namespace ModuloProjeto {

namespace {

using D = ValorDecimal;

const char* const kColunas = "SELECT valor_total, custo_pt, custo_mp, custo_tt, custo_ag, custo_in";

D Dec(double v)
{
    return D::De(v);
}

} // namespace

double TotaisProjeto::CustoTotal() const
{
    return (Dec(CustoPT) + Dec(CustoMP) + Dec(CustoTT) + Dec(CustoAG) + Dec(CustoIN)).ParaDouble();
}

TotaisProjeto CalculaTotal(ContextoSistema& ctx, qint32 IdProjeto, bool AtualizaQuantidades,
                           const std::optional<QVector<qint32>>& Marcados)
{
    TotaisProjeto t;
    if (AtualizaQuantidades && IdProjeto != 0)
        PropagaQuantidades(ctx, IdProjeto);
    if (IdProjeto == 0)
        return t;
    DBFunc& db = ctx.BancoPrincipal();
    QVector<QVector<QVariant>> linhas;
    if (Marcados) {
        if (Marcados->isEmpty())
            return t;
        // The list holds numbers only: the ids, never a text typed or read.
        linhas = db.ConsultaArray(QString::fromLatin1(kColunas)
                                      + QStringLiteral(" FROM PEGA_VALORES_ID_PROORCS(CAST(? AS text))"),
                                  {ListaIds(*Marcados)}, false)
                     .ValorOuLanca();
    } else {
        // The whole project through the same sums, its ids listed on the server: one statement.
        linhas = db.ConsultaArray(QString::fromLatin1(kColunas)
                                      + QStringLiteral(" FROM PEGA_VALORES_ID_PROORCS((SELECT string_agg(id_proorc::text,"
                                                       " ',') FROM cadprojetoorc WHERE id_projeto = ?))"),
                                  {IdProjeto}, false)
                     .ValorOuLanca();
    }
    if (linhas.size() < 6 || linhas[0].isEmpty())
        return t;
    auto v = [&linhas](int i) { return linhas[i][0].toDouble(); };
    t.Total = v(0);
    t.CustoPT = v(1);
    t.CustoMP = v(2);
    t.CustoTT = v(3);
    t.CustoAG = v(4);
    t.CustoIN = v(5);
    return t;
}

TextosTotais FormataTotais(const TotaisProjeto& t, int CasasDecimais, bool Percentual, const QString& Desconto)
{
    const D custo = Dec(t.CustoTotal());
    const bool emPercentual = Percentual && custo != D(0);
    auto parcela = [&](double valor) -> QString {
        if (emPercentual)
            return (Dec(valor) / custo * D(100)).Formata(2) + QStringLiteral("%");
        return QStringLiteral("R$ ") + Dec(valor).Formata(CasasDecimais);
    };
    TextosTotais r;
    r.PT = parcela(t.CustoPT);
    r.MP = parcela(t.CustoMP);
    r.TT = parcela(t.CustoTT);
    r.AG = parcela(t.CustoAG);
    r.IN = parcela(t.CustoIN);
    r.Custo = QStringLiteral("R$ ") + custo.Formata(CasasDecimais);
    const D total = Dec(t.Total);
    r.Total = total.Formata(CasasDecimais);
    D comDesconto = total;
    if (RuntimeVB::IsNumeric(Desconto))
        comDesconto = total - Dec(RuntimeVB::CDbl(Desconto)) / D(100) * total;
    r.TotalDesc = comDesconto.Formata(2);
    return r;
}

QString LegendaSelecao(int Marcados)
{
    return QStringLiteral("Selecionar Vários(") + QString::number(Marcados) + QStringLiteral(")");
}

} // namespace ModuloProjeto
