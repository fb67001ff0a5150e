#pragma once
#include <QString>
#include <QVector>

class DBFunc;

// The built-in templates with their fields, the hook scripts that load them and the field
// scripts that compute their lines, each written only when missing (installer entries 6, 10 to
// 16, 18 and 19). Each entry is one transaction with the template tables locked, so two
// start-ups at once never write a row twice. Raises ErroSistema when the server refuses.
namespace SementesGabaritos {

void InsereTiposResposta(DBFunc& db);     // 6
void InsereGabaritoPosto(DBFunc& db);     // 10: -1 with scripts 2, 4, 20
void InsereGabaritosMaterial(DBFunc& db); // 11: -2, -3, -8, -12, -14 with 5, 6, 21
void InsereGabaritoTerceiros(DBFunc& db); // 12: -4 with 8, 7, 22
void InsereGabaritoAgregados(DBFunc& db); // 13: -5 with 10, 9, 23
void InsereGabaritoComponentes(DBFunc& db); // 14: -10
void InsereGabaritoInsumos(DBFunc& db);   // 15: -6 with 19, 18, 24
void InsereGabaritoAgregadosPosicao(DBFunc& db); // 16: -7 with 2061, 2060
void InsereGabaritoServicoPosicao(DBFunc& db);   // 18: -9
void InsereGabaritoObsApontamento(DBFunc& db);   // 19: -11

// The built-in scripts of these ids ("<id>.vbs") that CadScript lacks, in one locked unit.
void InsereScripts(DBFunc& db, const QVector<int>& ids);

// The shipped text of a built-in script (":/sheets/scripts/<nome>.vbs"); empty when not built in.
QString TextoScript(const QString& nome);
// The resource name of a template's field script ("g2_TxtVlrUnit").
QString NomeScriptCampo(int gabarito, const QString& campo);

} // namespace SementesGabaritos
