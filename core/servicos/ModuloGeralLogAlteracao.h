#pragma once
#include <QString>
#include <QVariant>

// The change log of screens outside the record-form engine: one CadAlt header per saved change,
// one CadAltDad row per changed field. Both go through the main data-access object, so they take
// part in its open transaction.

// Writes the header (server date and time, the logged user) and returns its CadAlt.Codigo, or 0
// after reporting a failed insert.
qint32 GravaLogAlteracao(const QString& Tela, const QString& Ref);

// Writes one detail row when the values differ (Null counts as empty; a number equals its text).
void GravaLogAlteracaoCampo(const QVariant& ValorAnterior, const QVariant& ValorPosterior, qint32 CodAlt,
                            const QString& Campo);

// Whether the log sees the two values as equal.
bool ValoresLogIguais(const QVariant& a, const QVariant& b);
