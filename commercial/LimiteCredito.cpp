#include "commercial/LimiteCredito.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"

namespace LimiteCredito {

namespace {
double NumeroCredito(const QVariant& v)
{
    return RuntimeVB::IsNull(v) || !v.isValid() || !RuntimeVB::IsNumeric(v) ? 0.0 : RuntimeVB::CDbl(v);
}
} // namespace

bool PrazoAVista(ContextoSistema& ctx, const QVariant& Prazo)
{
    const QVariant v = ctx.DBPrincipal
                           ->ConsultaValor(
                               QStringLiteral("SELECT count(*) FROM cadpra WHERE codprazo = ?"
                                              " AND coalesce(data1, 0) = 100 AND coalesce(quantpar, 0) = 0"),
                               {static_cast<qint32>(NumeroCredito(Prazo))})
                           .Valor();
    return NumeroCredito(v) > 0;
}

bool ValidaLimiteCredito(ContextoSistema& ctx, const QVariant& Cliente, double Valor, const QVariant& Prazo)
{
    if (NumeroCredito(LeParametro(ctx, QStringLiteral("Limite"), QStringLiteral("0"))) == 0)
        return true;
    const auto linhas = ctx.DBPrincipal->ConsultaLinhas(
        QStringLiteral("SELECT GET_CLIENTE_VALOR_EM_ABERTO(codicli), coalesce(limcredito, 0) FROM cadcli"
                       " WHERE codicli = ?"),
        {static_cast<qint32>(NumeroCredito(Cliente))});
    if (linhas.isEmpty())
        return true;
    const double aberto = NumeroCredito(linhas[0][0]);
    const double limite = NumeroCredito(linhas[0][1]);
    if (limite > 0 && limite < aberto + Valor && !PrazoAVista(ctx, Prazo)) {
        if (ctx.dialogos)
            ctx.dialogos->Mensagem(
                QStringLiteral("Limite de crédito insuficiente, entre em contato com o financeiro.\n"
                               "Limite: %1\nEm Aberto: %2\nNecessário: %3")
                    .arg(RuntimeVB::CStr(limite), RuntimeVB::CStr(aberto), RuntimeVB::CStr(aberto + Valor)),
                Dialogos::Icone::Critico, QStringLiteral("Limite de crédito"));
        return false;
    }
    return true;
}

} // namespace LimiteCredito
