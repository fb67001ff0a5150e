#pragma once
#include "core/base/RuntimeVB.h"
#include "formkit/TextoDigitado.h"

#include <QString>
#include <QVariant>

// The small conversions the positions editor's files share.
namespace ApoioFrmPos {

// A column's value as the boxes show it; empty for Null.
inline QString TextoCampo(const QVariant& v)
{
    return !v.isValid() || RuntimeVB::IsNull(v) ? QString() : RuntimeVB::TextoDe(v);
}

// A flag column: set when it holds a number other than 0.
inline bool Marcado(const QVariant& v)
{
    return v.isValid() && !RuntimeVB::IsNull(v) && RuntimeVB::IsNumeric(v) && RuntimeVB::CDbl(v) != 0;
}

// A query found a row.
inline bool Achou(const QVariant& v)
{
    return v.isValid() && !RuntimeVB::IsNull(v);
}

// The number a box holds, read as its number boxes read it ("1.5" is none, never 15); the
// default when it holds none.
inline double NumeroCaixa(const QString& texto, double padrao = 0)
{
    return TextoDigitado::Numero(texto).value_or(padrao);
}

inline QVariant NumeroOuNulo(const QString& texto)
{
    const auto n = TextoDigitado::Numero(texto);
    return n ? QVariant(*n) : QVariant();
}

// A whole-number column takes the fraction cut off, as the old server did.
inline qint64 InteiroCaixa(const QString& texto)
{
    return static_cast<qint64>(RuntimeVB::Fix(NumeroCaixa(texto)));
}

} // namespace ApoioFrmPos
