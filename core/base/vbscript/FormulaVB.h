#pragma once
#include "core/base/vbscript/InterpretadorVB.h"

#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// A formula: one VBScript expression over named values (V1 … V7), compiled once and evaluated
// for each set of values. Values arrive as Qt values (a text "7,85" stays a text, as the script
// engine saw it).
class FormulaVB {
public:
    FormulaVB(const QString& expressao, const QStringList& nomes, ContextoSistema* contexto = nullptr);
    ~FormulaVB();

    // The syntax error of the expression (Numero 0 when it compiled).
    const ResultadoVB& Compilacao() const { return m_compilacao; }
    // The value, or the script error, for the values in the order of the names.
    ResultadoVB Avalia(const QVector<QVariant>& valores);
    ResultadoVB Avalia(const std::vector<ValorVB>& valores);

    // Compiles and evaluates once.
    static ResultadoVB Avalia(const QString& expressao, const QVector<QPair<QString, QVariant>>& valores,
                              ContextoSistema* contexto = nullptr);

    InterpretadorVB& Interpretador() { return m_vb; }

private:
    InterpretadorVB m_vb;
    std::shared_ptr<InterpretadorVB::Expressao> m_expressao;
    std::vector<ValorVB*> m_variaveis;
    ResultadoVB m_compilacao;
};
