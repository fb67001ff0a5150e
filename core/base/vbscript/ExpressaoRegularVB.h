#pragma once
#include "core/base/vbscript/ObjetoVB.h"

#include <QRegularExpression>

// The language's RegExp object (New RegExp): Pattern, IgnoreCase, Global, Multiline, and Test,
// Replace ($1 … $99, $&, $`, $', $$) and Execute, which gives the Matches collection of Match
// objects (Value, FirstIndex from 0, Length, SubMatches). A pattern that does not compile
// raises 5017.
class ExpressaoRegularVB : public ObjetoVB {
public:
    QString NomeTipo() const override { return QStringLiteral("IRegExp2"); }
    ValorVB Chama(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args) override;
    void Atribui(InterpretadorVB& vb, const QString& nome, std::vector<ValorVB>& args, const ValorVB& valor) override;

private:
    const QRegularExpression& Expressao();

    QString m_padrao;
    bool m_maiusculas = false, m_global = false, m_multilinha = false;
    QRegularExpression m_expressao;
    bool m_compilada = false;
};
