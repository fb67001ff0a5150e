#pragma once
#include <QString>

class DBFunc;
class QComboBox;

namespace ComboDados {

// DBFunc.AddCombo: fills the combo with the rows of Tabela (its text the description, its data
// the code), in Ordem, optionally after an empty line. Filtro and Ordem are SQL fragments built
// by the caller. Reads through the data-access object; a failed read is raised.
void AddCombo(DBFunc& db, QComboBox* DbCombo, const QString& Tabela, const QString& CampoCodigo,
              const QString& CampoDescricao, const QString& Filtro = QString(), const QString& Ordem = QString(),
              bool LinhaEmBranco = false);

} // namespace ComboDados
