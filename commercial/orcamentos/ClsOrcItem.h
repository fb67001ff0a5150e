#pragma once
#include <QtGlobal>

class ContextoSistema;

// One quote line (CadOrcTezItem) while it is priced: loaded, priced from its margins or at its
// kept sale price, and saved. The arithmetic runs in decimal; each field enters it as its 15-digit
// text, and every rounding halves away from zero (the quote decimals, 3 for the margin).
class ClsOrcItem {
public:
    // Reads and writes on the context's main data-access object, at its quote decimals.
    explicit ClsOrcItem(ContextoSistema& ctx) : m_ctx(&ctx) {}

    double CustoPT = 0, CustoMP = 0, CustoTT = 0, CustoAG = 0, CustoIN = 0;
    double PerMargemPT = 0, PerMargemMP = 0, PerMargemTT = 0, PerMargemAG = 0, PerMargemIN = 0;
    double Custo = 0;
    double PrecoBruto = 0;
    double PerComissao = 0, VlrComissao = 0;
    double PerICMS = 0, VlrICMS = 0;
    double PerMargemProg = 0, VlrMargemProg = 0;
    double Margem = 0;
    double Lucro = 0;
    double VlrVenda = 0;
    double PrecoNet = 0;
    double PerNegociacao = 0, VlrNegociacao = 0;
    double PerPisCofins = 0, VlrPisCofins = 0;
    double PerPisCofinsAjuste = 0, VlrPisCofinsAjuste = 0;
    double PerIRPJCSLL = 0, VlrIRPJCSLL = 0;
    double PerEncargosFin = 0, VlrEncargosFin = 0;
    double PerGarantia = 0, VlrGarantia = 0;
    double PerDifal = 0, VlrDifal = 0;
    double PerFrete = 0; // the line's share of the quote's freight, a fraction
    double VlrFrete = 0;
    double PerSeguro = 0, VlrSeguro = 0;

    // Replaces every field with the row's; Auto stays 0 when the row is missing.
    void CarregaDados(qint32 Auto);
    // The sale price from the margins and the charges, then CalculaMargem. Charges of 100 % or more
    // have no price: the message names the line, the object keeps its values and the answer is
    // false.
    bool CalculaPreco();
    // Every derived value at the kept sale price.
    void CalculaMargem();
    // Writes the seventeen derived columns into the loaded row (nothing when none is loaded).
    void Salva();

    qint32 Auto() const { return m_auto; }
    qint32 Item() const { return m_item; }

private:
    void GuardaMargens();
    // The adjusted PIS/COFINS: PIS/COFINS less its ICMS share.
    void AjustaPisCofins();

    ContextoSistema* m_ctx;
    qint32 m_auto = 0;
    qint32 m_item = 0;
};
