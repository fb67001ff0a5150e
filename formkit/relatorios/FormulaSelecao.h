#pragma once
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

// The selection-formula language that callers and scripts pass to a report, compiled to a
// PostgreSQL condition whose values are all bound (each ? takes the next value, as DBFunc binds
// them). Nothing of the formula's text reaches the SQL but field names checked as identifiers and
// the report's own SQL-expression fields, which come from its template.
//
// The language: {Tabela.Campo} and {Campo} fields; {%nome} SQL-expression fields of the template;
// numbers (-12, 3.5); "texto" and 'texto' (the quote doubled inside); true and false;
// Date(a,m,d) and DateTime(a,m,d,h,n,s); = <> < > <= >=; campo in [v1, v2, ...]; campo like
// "padrão" (* any run, ? one character) or like ["p1", "p2"]; IsNull(campo); not, and, or in any
// case; parentheses; a field alone as a condition (true when not zero, as the bit columns
// store true as 1).
namespace FormulaSelecao {

struct Resultado {
    bool Ok = false;
    QString Sql;          // the condition, empty for an empty formula
    QVariantList Valores; // one per ? of Sql, in order
    QString Erro;         // the Portuguese message naming the place, when not Ok
    int Posicao = 0;      // 1-based character of the fault in the formula, when not Ok
};

// The SQL text of a template's SQL-expression field {%nome}, or nothing when the template has no
// such field (the name is matched without regard to case by the resolver).
using ResolveExpressao = std::function<std::optional<QString>(const QString& nome)>;

// The most placeholders one compiled condition may carry (PostgreSQL takes 65535 per statement;
// the rest is left to the report's own parameters).
constexpr int kMaximoValores = 60000;

// The SQL of a field {Tabela.Campo} or {Campo} (the name as written, checked as identifiers);
// without one a field is its quoted column. A report over an SQL source reads its fields from the
// source's columns.
using ResolveCampo = std::function<QString(const QString& nome)>;

Resultado Compila(const QString& formula, const ResolveExpressao& expressoes = {}, const ResolveCampo& campos = {});

// The template's own formula and the caller's, each compiled and AND-joined (either may be blank).
// An error names which of the two holds it.
Resultado CompilaJuntas(const QString& formulaModelo, const QString& formulaChamador,
                        const ResolveExpressao& expressoes = {}, const ResolveCampo& campos = {});

// The text of a subreport's formula linked to the main report's ({?filtroprincipal}): its own,
// then " AND " when its own is not blank, then the main one.
QString JuntaTexto(const QString& propria, const QString& principal);

} // namespace FormulaSelecao
