#include "commercial/orcamentos/ClsOrcItem.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/base/ValorDecimal.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "core/servicos/ModuloGeralRotinas.h"

namespace {

using D = ValorDecimal;

D Dec(double v)
{
    return D::De(v);
}

// A decimal result as the field keeps it, rounded at the places.
double Arredondado(const D& v, int casas)
{
    return RuntimeVB::ArredondaAfastado(v.ParaDouble(), casas);
}

} // namespace

void ClsOrcItem::CarregaDados(qint32 Auto)
{
    m_auto = 0;
    const RecordsetPtr rs = m_ctx->BancoPrincipal()
                                .ConsultaRecordset(QStringLiteral("SELECT * FROM cadorctezitem WHERE auto = ?"), {Auto},
                                                   false)
                                .ValorOuLanca();
    if (!rs || rs->Eof())
        return;
    auto n = [&rs](const char* nome) { return RetornaNumero(rs->Value(QLatin1String(nome))); };
    m_auto = Auto;
    m_item = static_cast<qint32>(n("Item"));
    CustoPT = n("CustoPT");
    CustoMP = n("CustoMP");
    CustoTT = n("CustoTT");
    CustoAG = n("CustoAG");
    CustoIN = n("CustoIN");
    PerMargemPT = n("PerMargemPT");
    PerMargemMP = n("PerMargemMP");
    PerMargemTT = n("PerMargemTT");
    PerMargemAG = n("PerMargemAG");
    PerMargemIN = n("PerMargemIN");
    Custo = n("Custo");
    PrecoBruto = n("PrecoBruto");
    PerComissao = n("PerComissao");
    VlrComissao = n("VlrComissao");
    PerICMS = n("PerICMS");
    VlrICMS = n("VlrICMS");
    PerMargemProg = n("PerMargemProg");
    VlrMargemProg = n("VlrMargemProg");
    Margem = n("Margem");
    Lucro = n("Lucro");
    VlrVenda = n("VlrVenda");
    PrecoNet = n("PrecoNet");
    PerNegociacao = n("PerNegociacao");
    VlrNegociacao = n("VlrNegociacao");
    PerPisCofins = n("PerPisCofins");
    VlrPisCofins = n("VlrPisCofins");
    PerPisCofinsAjuste = n("PerPisCofinsAjuste");
    VlrPisCofinsAjuste = n("VlrPisCofinsAjuste");
    PerIRPJCSLL = n("PerIRPJCSLL");
    VlrIRPJCSLL = n("VlrIRPJCSLL");
    PerEncargosFin = n("PerEncargosFin");
    VlrEncargosFin = n("VlrEncargosFin");
    PerGarantia = n("PerGarantia");
    VlrGarantia = n("VlrGarantia");
    PerDifal = n("PerDifal");
    VlrDifal = n("VlrDifal");
    PerFrete = n("PerFrete");
    VlrFrete = n("VlrFrete");
    PerSeguro = n("PerSeguro");
    VlrSeguro = n("VlrSeguro");
}

void ClsOrcItem::GuardaMargens()
{
    if (PerMargemProg >= 100 || PerMargemProg < 0)
        PerMargemProg = 0;
    if (PerNegociacao >= 100 || PerNegociacao < 0)
        PerNegociacao = 0;
}

void ClsOrcItem::AjustaPisCofins()
{
    PerPisCofinsAjuste = (Dec(PerPisCofins) - Dec(PerPisCofins) * Dec(PerICMS) / D(100)).ParaDouble();
}

bool ClsOrcItem::CalculaPreco()
{
    const ClsOrcItem antes = *this;
    GuardaMargens();
    D s = Dec(PerMargemProg) + Dec(PerNegociacao);
    if (s >= D(100) || s < D(0))
        s = D(0);
    const D b = Dec(Custo) + Dec(VlrFrete);
    PrecoBruto = Arredondado(b / (D(1) - s / D(100)), m_ctx->CasasDecimaisOrc);
    AjustaPisCofins();
    const D c = Dec(PerICMS) + Dec(PerPisCofinsAjuste) + Dec(PerIRPJCSLL) + Dec(PerEncargosFin) + Dec(PerGarantia)
        + Dec(PerComissao) + Dec(PerDifal) + Dec(PerSeguro);
    if (c >= D(100)) {
        *this = antes;
        ContextoSistema& ctx = *m_ctx;
        if (ctx.dialogos)
            ctx.dialogos->Mensagem(
                QStringLiteral("A soma dos impostos e encargos do item %1 deve ser menor que 100%.").arg(m_item),
                Dialogos::Icone::Exclamacao, ctx.TituloPrograma);
        return false;
    }
    VlrVenda = Arredondado(Dec(PrecoBruto) / (D(1) - c / D(100)), m_ctx->CasasDecimaisOrc);
    CalculaMargem();
    return true;
}

void ClsOrcItem::CalculaMargem()
{
    const int casas = m_ctx->CasasDecimaisOrc;
    GuardaMargens();
    D s = Dec(PerMargemProg) + Dec(PerNegociacao);
    if (s >= D(100) || s < D(0))
        s = D(0);
    const D b = Dec(Custo) + Dec(VlrFrete);
    PrecoBruto = Arredondado(b / (D(1) - s / D(100)), casas);
    // The adjustment follows the ICMS and PIS/COFINS as they are now: a cell edit of either would
    // otherwise price the line with the adjustment it was loaded with.
    AjustaPisCofins();
    const D bruto = Dec(PrecoBruto);
    VlrNegociacao = (bruto * Dec(PerNegociacao) / D(100)).ParaDouble();
    VlrMargemProg = (bruto * Dec(PerMargemProg) / D(100)).ParaDouble();

    const D v = Dec(VlrVenda);
    auto parte = [&v](double per) { return v * Dec(per) / D(100); };
    const D icms = parte(PerICMS);
    const D pisCofinsAjuste = parte(PerPisCofinsAjuste);
    const D irpj = parte(PerIRPJCSLL);
    const D encargos = parte(PerEncargosFin);
    const D garantia = parte(PerGarantia);
    const D comissao = parte(PerComissao);
    const D difal = parte(PerDifal);
    const D seguro = parte(PerSeguro);
    VlrICMS = icms.ParaDouble();
    VlrPisCofins = parte(PerPisCofins).ParaDouble();
    VlrPisCofinsAjuste = pisCofinsAjuste.ParaDouble();
    VlrIRPJCSLL = irpj.ParaDouble();
    VlrEncargosFin = encargos.ParaDouble();
    VlrGarantia = garantia.ParaDouble();
    VlrComissao = comissao.ParaDouble();
    VlrDifal = difal.ParaDouble();
    VlrSeguro = seguro.ParaDouble();

    PrecoNet = Arredondado(v - icms - pisCofinsAjuste, casas);
    Lucro = Arredondado(v - (icms + pisCofinsAjuste + irpj + encargos + garantia + comissao + difal + seguro) - b,
                        casas);
    const D lucro = Dec(Lucro);
    Margem = (lucro + b).Zero() ? 0 : Arredondado(lucro / (lucro + b) * D(100), 3);
}

void ClsOrcItem::Salva()
{
    if (m_auto == 0)
        return;
    m_ctx->BancoPrincipal()
        .ExecutaInstrucao(
            QStringLiteral("UPDATE cadorctezitem SET vlrnegociacao = ?, vlrmargemprog = ?, precobruto = ?,"
                           " vlrvenda = ?, preconet = ?, margem = ?, lucro = ?, vlricms = ?,"
                           " vlrpiscofins = ?, vlrpiscofinsajuste = ?, perpiscofinsajuste = ?,"
                           " vlrirpjcsll = ?, vlrencargosfin = ?, vlrgarantia = ?, vlrcomissao = ?,"
                           " vlrdifal = ?, vlrseguro = ? WHERE auto = ?"),
            {VlrNegociacao, VlrMargemProg, PrecoBruto, VlrVenda, PrecoNet, Margem, Lucro, VlrICMS, VlrPisCofins,
             VlrPisCofinsAjuste, PerPisCofinsAjuste, VlrIRPJCSLL, VlrEncargosFin, VlrGarantia, VlrComissao, VlrDifal,
             VlrSeguro, m_auto},
            false)
        .ValorOuLanca();
}
