#pragma once
#include <QDateTime>
#include <QString>

class ContextoSistema;
class Recordset;

// The formula engine's module: the evaluation that user scripts call (with its 300-second cache
// of expressions and captions), the test row of the formula register, and the material-quantity
// calculators of the six product formats.
namespace ModuloFormatoCalculo {

// --- Formulas ------------------------------------------------------------------------------------

// One formula as the cache keeps it.
struct EntradaFormula {
    QDateTime Timer; // when it was read; invalid while never read
    QString Formula;
    QString V[7]; // captions Ds_Par1 … Ds_Par7
};

// The result of the formula for the seven values, as text in the regional format, not rounded;
// empty after an error (a script error is shown, other errors go to the central error report).
// A value takes the place of its variable only when it is numeric and the parameter has a
// caption; the expression keeps its commas and variables are matched with their case.
QString CalculaFormula(ContextoSistema& ctx, qint32 Codigo, const QString& V1, const QString& V2, const QString& V3,
                       const QString& V4, const QString& V5, const QString& V6, const QString& V7);
// The formula's cache entry, read again from tb_formula when new or older than 300 seconds on
// the context's clock.
EntradaFormula CarregaFormulaCache(ContextoSistema& ctx, qint32 Codigo);
// Forgets the cache (a test, another database).
void EsqueceFormulaCache(ContextoSistema& ctx);
// Step of CalculaFormula: every "V" & N of the expression replaced by the value, when it is
// numeric and the caption is not empty.
void SubstituiVariavel(QString& Formula, int N, const QString& Valor, const QString& Descricao);
// The same result as CalculaFormula computed literally: values substituted into the text and
// the text evaluated by a new interpreter. CalculaFormula gives the same answer faster.
QString CalculaFormulaTexto(ContextoSistema& ctx, const QString& Formula, const QString Valores[7],
                            const QString Descricoes[7]);

// The test row of the register: fields "Formula", "V" & N and "Retorno". Each field at
// position i (from 0) named "V" & i supplies its value; a value that is not numeric sets
// "Retorno" to Null. A script error is shown and empties "Retorno".
void CalculaFormulaGrid(ContextoSistema& ctx, Recordset& Grade, const QString& Formula);

// The message of a script error: "Erro: n - description" and "Linha: n" on a second line.
QString MensagemErroScript(long numero, const QString& descricao, int linha);

// --- Calculators ---------------------------------------------------------------------------------
// Each reads the product's row; a missing product or another Formato computes nothing. Outputs
// keep what the caller put in them unless the calculator writes them.
void CalculaChapaPeso(ContextoSistema& ctx, const QString& Codigo, double Espessura, double Largura, double Comprimento,
                      double& Peso, double& Quantidade);
void CalculaPerfilComprimento(ContextoSistema& ctx, const QString& Codigo, double Comprimento, double& Quantidade);
void CalculaChapaArea(ContextoSistema& ctx, const QString& Codigo, double Largura, double Comprimento,
                      double& Quantidade);
void CalculaPerfilDiametroPeso(ContextoSistema& ctx, const QString& Codigo, double Comprimento, double& Peso,
                               double& Quantidade);
void CalculaPerfilPeso(ContextoSistema& ctx, const QString& Codigo, double Comprimento, double& Peso,
                       double& Quantidade);
void CalculaBlocoPeso(ContextoSistema& ctx, const QString& Codigo, double Altura, double Largura, double Comprimento,
                      double& Peso, double& Quantidade);

// While one lives, the calculators of its context read each product's row once (by its code as
// given): for a run that writes no product between its calculations. One inside another adds nothing.
class LeituraUnicaProdutos {
public:
    explicit LeituraUnicaProdutos(ContextoSistema& ctx);
    ~LeituraUnicaProdutos();
    LeituraUnicaProdutos(const LeituraUnicaProdutos&) = delete;
    LeituraUnicaProdutos& operator=(const LeituraUnicaProdutos&) = delete;

private:
    ContextoSistema& m_ctx;
    bool m_propria = true;
};

// a/100 × b/100 × c/100 × coefficient: millimetres to decimetres, kilograms per cubic decimetre.
double CalculaPesoVolume(double a, double b, double c, double Coeficiente);
double CalculaPesoComprimento(double Comprimento, double Coeficiente);
double CalculaPesoTubo(double DiametroInterno, double DiametroExterno, double Coeficiente, double Comprimento);

// Half away from zero at the given places, as the regional number format rounds and every quote
// value is rounded (RuntimeVB::ArredondaAfastado).
double Arredonda(double valor, int casas);

} // namespace ModuloFormatoCalculo
