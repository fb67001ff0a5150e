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

// The six sums of the whole project in one statement, as the list function computes them for a
// list (each item's sheet lines summed per kind before they meet its final quantity). Not the
// list function over the project's ids: its list splitter takes time in the square of the list's
// length (about 0,4 s for 2,000 ids), this about a tenth of that.
const char* const kSomasProjeto =
    "SELECT coalesce(sum(f.valorneg * o.quantfinal), 0),"
    " coalesce(sum(o.quantfinal * l.pt), 0),"
    " coalesce(sum(o.quantfinal * l.mp) FILTER (WHERE f.mpcli = 0), 0),"
    " coalesce(sum(o.quantfinal * l.tt) FILTER (WHERE f.tratcli = 0), 0),"
    " coalesce(sum(o.quantfinal * l.ag), 0),"
    " coalesce(sum(o.quantfinal * l.ins), 0)"
    " FROM cadprojetoorc o"
    " LEFT JOIN cadficha f ON f.nrorc = o.nrorc"
    " LEFT JOIN LATERAL ("
    "  SELECT sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'PT') AS pt,"
    "   sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'MP') AS mp,"
    "   sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'TT') AS tt,"
    "   sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'AG') AS ag,"
    "   sum(coalesce(i.par7, 0)) FILTER (WHERE i.tipo = 'IN') AS ins"
    "  FROM caditemorc i WHERE i.nrorc = o.nrorc) l ON true"
    " WHERE o.id_projeto = ?";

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
        linhas = db.ConsultaArray(QString::fromLatin1(kSomasProjeto), {IdProjeto}, false).ValorOuLanca();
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
