#pragma once
// The one write path of a register's rows, for its lines blocks (BlocoLinhas) and its child-table
// details (DetalheCadastro) alike: the group's modify right, the stored row compared with what was
// read (locked to the end of the transaction), and the statements that update, insert and delete
// a row found by its key. Table and column names come from the form's definition, never from what
// a clerk typed; every value is bound.
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <utility>
#include <vector>

class ContextoSistema;
class DBFunc;

namespace cadastro {

// Columns (as the table names them) and their values, in order.
using ValoresColunas = std::vector<std::pair<QString, QVariant>>;

// A stored row: its table and the condition that finds it ("Auto = ?"), with the values bound.
struct LinhaGravada {
    QString tabela;
    QString condicao;
    QVariantList valores;
};

// The refusal of a row another workstation changed since it was read: its message, and the number
// it is raised with inside a save (the provider's concurrency violation, 0x80040E38).
QString TextoAlteradaPorOutro();
constexpr long kErroAlteradaPorOutro = -2147217864;

// The group's right to modify under the access object (empty: none asked); false after its message.
bool PodeModificar(ContextoSistema& ctx, const QString& objNivel);

// Whether the stored row, locked until the transaction ends, still holds what was read in each
// column of lidos (with none, only whether it is still there); false when it is gone.
bool ComoLida(DBFunc& db, const LinhaGravada& linha, const ValoresColunas& lidos);

void AtualizaLinha(DBFunc& db, const LinhaGravada& linha, const ValoresColunas& valores);
// The columns given (reserved words quoted), the new row's key column returned.
QVariant InsereLinha(DBFunc& db, const QString& tabela, const ValoresColunas& valores, const QString& chave);
void ExcluiLinha(DBFunc& db, const LinhaGravada& linha);

} // namespace cadastro
