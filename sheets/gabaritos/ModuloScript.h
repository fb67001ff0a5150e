#pragma once

class DBFunc;

// The engineering seeds that the server-object installer runs: the system fields of the import
// models, the built-in user scripts of sheets, generation and material links, and the quote and
// project statuses. Each writes only what is missing, as one transaction with its table locked.
// Raise ErroSistema when the server refuses.
namespace ModuloScript {

void InsereCamposSistemaFicha(DBFunc& db);   // 7: project import fields (type 0)
void InsereCamposSistemaPosicao(DBFunc& db); // 8: position import fields (type 1)
void InsereScript36(DBFunc& db);             // 9
void InsereScript44(DBFunc& db);             // 17
void InsereScript1000(DBFunc& db);           // 20
void InsereScriptsLigacao(DBFunc& db);       // 21: 80, 81, 82, 2080, 2081, 2082
// 50: the statuses, and once per database the move of the projects' old situation codes to
// status ids.
void InsereStatusOrc(DBFunc& db);

} // namespace ModuloScript
