#pragma once
#include <QString>
#include <functional>
#include <vector>

class DBFunc;
class FormularioCadastro;

// The save checks of a register, as a table: each row tests one control, the first that fails
// shows its message in an information box, cancels the save and puts the focus on a box.
namespace validacao {

enum class Teste {
    Duplicado,   // a new record (Modo 1) whose text some row of the form's table already holds
    EmBranco,    // blank after trimming
    Vazio,       // empty, blanks counting as filled
    NaoNumerico, // blank after trimming or not a number
    ForaDaFaixa, // filled, and no number or a number below minimo or above maximo (blank passes)
    Email,       // one or more addresses separated by ";" or ",", one of them no address (empty passes)
    Predicado,   // the form's own test: falha answers true when the record must not be saved
    Padrao,      // never refuses: a box with no value of its kind (a number; a time for "H") takes mensagem
};

struct Regra {
    Teste teste;
    QString controle; // as the control table names it; a lookup is tested on its code
    QString mensagem;
    QString foco = {};   // the box that takes the focus; empty leaves it where it is
    QString coluna = {}; // Duplicado: the column of the form's table
    QString filtro = {}; // Duplicado: a condition of the form's own on the rows compared
    double minimo = 0;   // ForaDaFaixa
    double maximo = 0;
    std::function<bool(FormularioCadastro&)> falha = {}; // Predicado
    // Predicado, in place of falha and mensagem: the message when the record must not be saved, empty
    // when it may (a message that names what the test found).
    std::function<QString(FormularioCadastro&)> recusa = {};
};

// True when the text is held by some row of tabela in coluna (compared as the column compares:
// without regard to case), among the rows of filtro when it is given. The text goes to the
// server as a bound value; the filter is the form's own text.
bool ExisteValor(DBFunc& db, const QString& tabela, const QString& coluna, const QString& texto,
                 const QString& filtro = QString());

// A list of e-mail addresses separated by ";" or ",", each of the form name@domain.tld.
bool EmailsValidos(const QString& texto);

// Runs the rules in order; sets Cancel at the first failure.
void Valida(FormularioCadastro& form, const std::vector<Regra>& regras, bool& Cancel);

} // namespace validacao
