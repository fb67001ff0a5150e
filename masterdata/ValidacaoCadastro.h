#pragma once
#include <QString>
#include <vector>

class DBFunc;
class FormularioCadastro;

// The save checks the registers share, as tables: each row tests one control, the first that
// fails shows its message in an information box, cancels the save and puts the focus on a box.
namespace validacao {

enum class Teste {
    Duplicado,   // a new record (Modo 1) whose text some row of the form's table already holds
    EmBranco,    // blank after trimming
    Vazio,       // empty, blanks counting as filled
    NaoNumerico, // blank after trimming or not a number
};

struct Regra {
    Teste teste;
    QString controle; // as the control table names it; a lookup is tested on its code
    QString mensagem;
    QString foco = {};   // the box that takes the focus; empty leaves it where it is
    QString coluna = {}; // Duplicado: the column of the form's table
};

// True when the text is held by some row of tabela in coluna (compared as the column compares:
// without regard to case). The text goes to the server as a bound value.
bool ExisteValor(DBFunc& db, const QString& tabela, const QString& coluna, const QString& texto);

// Runs the rules in order; sets Cancel at the first failure.
void Valida(FormularioCadastro& form, const std::vector<Regra>& regras, bool& Cancel);

} // namespace validacao
