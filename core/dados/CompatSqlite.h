#pragma once
#include <QSqlDatabase>

// Registers on an open SQLite connection the old server's functions that the program's SQL
// calls, with the meaning core/sql/compatibilidade.sql gives them on PostgreSQL: datediff,
// datediff_big, dateadd, datepart, year, month, day, getdate, isnumeric, isdate, len, charindex,
// isnull, round with three arguments (SQLite's own round already rounds half away from zero),
// replicate, space, newid, str and vk_texto_float.
// SQLite has no date type: dates are read from text ("yyyy-mm-dd hh:mm:ss[.zzz]", with "T" as
// Qt writes them, or the old server's other forms such as dd/mm/yyyy) and come back as
// "yyyy-mm-dd hh:mm:ss.zzz".
// ISNULL is a keyword of SQLite's grammar, so there the function is called quoted: "isnull"(a, b).
void RegistraFuncoesCompatSqlite(QSqlDatabase& db);
