#pragma once
#include <QString>

class DBFunc;

// The technical sheets' routines that other subsystems call.
namespace ModuloProjeto {

// The next revision of a customer's drawing, from the server function get_Revisao_Nova; on an
// error it goes to the central error report and the text is empty.
QString PegaRevisaoNova(DBFunc& db, qint32 Cliente, const QString& Desenho);

} // namespace ModuloProjeto
