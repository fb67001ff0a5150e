#pragma once
#include <QString>
#include <QVariant>
#include <QVector>

class ContextoSistema;
class DBFunc;

// The change log of screens outside the record-form engine: one CadAlt header per saved change,
// one CadAltDad row per changed field. Both go through the main data-access object, so they take
// part in its open transaction.

// Writes the header (server date and time, the logged user) and returns its CadAlt.Codigo, or 0
// after reporting a failed insert.
qint32 GravaLogAlteracao(const ContextoSistema& ctx, const QString& Tela, const QString& Ref);

// Writes one detail row when the values differ (Null counts as empty; a number equals its text).
void GravaLogAlteracaoCampo(const ContextoSistema& ctx, const QVariant& ValorAnterior, const QVariant& ValorPosterior,
                            qint32 CodAlt, const QString& Campo);

// Whether the log sees the two values as equal.
bool ValoresLogIguais(const QVariant& a, const QVariant& b);

// One changed record of a batch: its reference and the fields whose values were logged.
struct CampoLogAlteracao {
    QString Campo;
    QVariant ValorAnterior;
    QVariant ValorPosterior;
};
struct LogAlteracao {
    QString Ref;
    QVector<CampoLogAlteracao> Campos;
};

// The headers of many changes of one screen at once, each with its detail rows, stored as
// GravaLogAlteracao and GravaLogAlteracaoCampo store them (one server date and time for all, a
// detail row only when the values differ), in three statements. A failure is raised; inside a
// transaction the caller rolls it back. Through db when given (it must be the connection whose
// transaction the log joins), else the main data-access object.
void GravaLogAlteracaoLote(DBFunc& db, const QString& Tela, const QVector<LogAlteracao>& Alteracoes);
