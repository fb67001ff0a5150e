#pragma once
#include <QString>

// The conditions that the lookup's filter mode builds from typed codes: items separated by ";",
// ranges "a-b" (numbers), a leading "<>" negating the whole list. Every text item becomes one
// quoted literal and every number is checked before it is written, so what a person types never
// changes the SQL. Kept to what the lookup needs; the general filter builders of the input kinds
// give the same texts.
namespace FiltroCodigos {
QString Numero(const QString& coluna, const QString& codigos, bool crystal);
QString Texto(const QString& coluna, const QString& codigos, bool crystal);
// " AND " between a non-empty text and what follows.
void AdicionaAnd(QString& texto);
} // namespace FiltroCodigos
