#pragma once
#include <QString>

class DBFunc;

// The fixed rows of the customer-relationship lookups and the purchase-approval rule types. Only
// missing keys are inserted; a row already present keeps its texts.
namespace SementesCRM {

void InsereCodigoDescricao(DBFunc& db, qint32 codigo, const QString& descricao, const QString& tabela);
void InsereCadastrosCRM(DBFunc& db);
void InsereTiposRegraUsuario(DBFunc& db);

} // namespace SementesCRM
