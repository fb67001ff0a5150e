#pragma once
#include "core/base/Dialogos.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class ContextoSistema;
class DBFunc;

// What the order module's files share: the context and its main data-access object, and the
// settings read when used.
namespace ModuloOS::Apoio {

ContextoSistema& Contexto();
DBFunc& Banco();
// A CadParTez setting read as on/off (not empty and not 0), with its default.
bool Ligado(const QString& parametro, const QString& padrao = QStringLiteral("0"));
// The first value of a query with bound values; Null after a failure (already reported).
QVariant Valor(const QString& sql, const QVariantList& valores = {});
// One statement with bound values; false after a failure (already reported, or raised inside
// the caller's transaction).
bool Executa(const QString& sql, const QVariantList& valores = {});
// A message box titled with the program's title.
void Mensagem(const QString& texto, Dialogos::Icone icone);
// The columns of a table that a copy of its rows writes: all but the key and the computed ones.
QStringList ColunasCopiadas(const QString& tabela);
// "INSERT INTO t (c1, c2) SELECT e1, e2": each column from the source alias "s", unless troca gives
// its expression (keyed by the lower-case name).
QString InsertCopia(const QString& tabela, const QHash<QString, QString>& troca);

} // namespace ModuloOS::Apoio
