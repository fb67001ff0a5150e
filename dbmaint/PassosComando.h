#pragma once
#include <QHash>
#include <QStringList>
#include <functional>

class BancoDados;
class DBFunc;

// The statement steps of the schema script (repairs, seed rows, type changes, drops), by step
// number. Each runs on the main data-access object; a failed statement is reported by the
// data-access object and the step goes on; an error raised out of a step ends the run.
struct PassoComando {
    PassoComando(std::function<void(BancoDados&, DBFunc&)> executa = {}, bool alteraEsquema = true,
                 bool noArquivo = false)
        : Executa(std::move(executa)), AlteraEsquema(alteraEsquema), NoArquivo(noArquivo)
    {}
    std::function<void(BancoDados&, DBFunc&)> Executa;
    // Whether the step can add or drop tables or columns (the upgrade then reads again the tables
    // that later column steps touch). Steps that only write rows, change column types in place or
    // drop views, functions, triggers, constraints and indexes say false.
    bool AlteraEsquema = true;
    // Whether the step reads or writes tables, so the columns queued by the column steps before it
    // go to the server first. Drops of views, functions and triggers say false: the queue goes on
    // growing over them, and more of a table's columns are born with it instead of being added one
    // statement at a time (each added text column costs the server far more than one created with
    // its table).
    bool UsaTabelas = true;
    // When given, the only tables the step reads or writes (a type change, a fill): only their
    // queued columns go first, and, when it changes tables, only they are read again.
    QStringList Tabelas;
    // The column type changes of a step registered from a list, in order (what Executa does).
    // The upgrade runs them itself: a column that still waits in its queue of new columns takes
    // its new type there, as the change would leave it, and is born with it; the others go
    // through TrocaNoServidor, as Executa sends them.
    struct TrocaTipo {
        TrocaTipo(QString t, QString c, int tipo, bool mostra = true,
                  std::function<void(BancoDados&, DBFunc&)> noServidor = {})
            : tabela(std::move(t)),
              coluna(std::move(c)),
              tipoADO(tipo),
              mostraErro(mostra),
              servidor(std::move(noServidor))
        {}
        QString tabela, coluna;
        int tipoADO = 0;
        // whether a failed change on the server shows its message
        bool mostraErro = true;
        // when given, how the step changes the column that is already on the server (a repair
        // before the change, a type taken from another column); else the plain change in place
        std::function<void(BancoDados&, DBFunc&)> servidor;
    };
    QList<TrocaTipo> Trocas;
    // Changes one listed column that is on the server already, as the step does.
    static void TrocaNoServidor(BancoDados& b, DBFunc& db, const TrocaTipo& troca);
    // Whether the file database runs the step too (its own indexes, the company fill, seed rows);
    // the other steps are written for the server database.
    bool NoArquivo = false;
    // Whether only the file database runs it: the server database skips the step, and the queued
    // columns do not go to the server for it.
    bool SoNoArquivo = false;
};
using TabelaPassosComando = QHash<int, PassoComando>;
const TabelaPassosComando& PassosComando();

// One registration function per range of the script, each in its own file.
void RegistraPassos2171a2727(TabelaPassosComando& t);
void RegistraPassos2728a3352(TabelaPassosComando& t);
void RegistraPassos3353a4040(TabelaPassosComando& t);
void RegistraPassos4041a4635(TabelaPassosComando& t);
void RegistraPassos4636a5343(TabelaPassosComando& t);
void RegistraPassos5344a5889(TabelaPassosComando& t);
void RegistraPassos5890a6393(TabelaPassosComando& t);
void RegistraPassos6394a6988(TabelaPassosComando& t);
void RegistraPassos6989a7475(TabelaPassosComando& t);
void RegistraPassos7476a7932(TabelaPassosComando& t);
void RegistraPassos7933a8428(TabelaPassosComando& t);
void RegistraPassos8429a8885(TabelaPassosComando& t);
void RegistraPassos8886a9008(TabelaPassosComando& t);
