#pragma once
#include <QString>

// The work text of a sequence built from a stored work description: {espessura}, {largura} and
// {comprimento} (any case) become the position's thickness, width and length as shown; any
// other name inside braces becomes nothing, and a brace left open at the end is dropped with
// what follows it.
QString MontaTextoTrabalho(const QString& descricao, const QString& espessura, const QString& largura,
                           const QString& comprimento);
