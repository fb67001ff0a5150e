#pragma once
#include <QHash>
#include <functional>

class BancoDados;
class DBFunc;

// The statement steps of the schema script (repairs, seed rows, type changes, drops), by step
// number. Each tests its own condition first, so running it again does no harm.
using PassoComando = std::function<void(BancoDados&, DBFunc&)>;
const QHash<int, PassoComando>& PassosComando();
