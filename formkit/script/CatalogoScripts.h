#pragma once
#include <QString>
#include <QVector>

class DBFunc;

// The fixed list of hook ids with what each point of the screens is; ids above 99999 are the
// field scripts of templates, described by their CadCampo row (Auto = id - 100000).
namespace CatalogoScripts {
// The listed ids, in ascending order.
QVector<qint32> Ids();
// Empty for an id that is not listed (and, above 99999, without a field row).
QString Descricao(qint32 ID_Script, DBFunc* db);
} // namespace CatalogoScripts
