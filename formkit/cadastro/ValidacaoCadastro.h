#pragma once
#include "core/base/Dialogos.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class DBFunc;
class QWidget;
class FormularioCadastro;

// The save checks of a register, as a table: each row tests one control (a lookup on its code, a
// combo on its chosen item's data), the first that fails shows its message in a box (an
// information box unless the rule names another icon), cancels the save, brings forward the tab
// page of its control (of foco when it names one) and puts the focus on foco.
namespace validacao {

enum class Teste {
    Duplicado,   // a new record (Modo 1) whose text some row of the form's table already holds
    Repetido,    // another row of the form's table holds the text: a new record meets every row, an
                 // edited one every row but its own (by the table's key); a failed look-up refuses
                 // the save without a message of its own (the data-access object has shown it)
    EmBranco,    // blank after trimming
    Vazio,       // empty, blanks counting as filled
    NaoNumerico, // blank after trimming or not a number as the boxes read one ("1.5" is none)
    ForaDaFaixa, // filled, and no number or a number below minimo or above maximo (blank passes)
    Email,       // one or more addresses separated by ";" or ",", one of them no address (empty passes)
    Predicado,   // the form's own test: falha answers true when the record must not be saved
    Padrao,      // never refuses: a box with no number (ModuloTextBox::SemNumero; no time for "H") takes
                 // mensagem; "1.5" stays for the save to refuse with the kind's message
};

struct Regra {
    Teste teste;
    QString controle; // as the control table names it; a lookup is tested on its code
    QString mensagem;
    QString foco = {};   // the box that takes the focus; empty leaves it where it is
    QString coluna = {}; // Duplicado, Repetido: the column of the form's table
    QString filtro = {}; // Duplicado, Repetido: a condition of the form's own on the rows compared
    double minimo = 0;   // ForaDaFaixa
    double maximo = 0;
    std::function<bool(FormularioCadastro&)> falha = {}; // Predicado
    // Predicado, in place of falha and mensagem: the message when the record must not be saved, empty
    // when it may (a message that names what the test found).
    std::function<QString(FormularioCadastro&)> recusa = {};
    // Duplicado, Repetido: a column of the row found whose text takes the place of %1 in the
    // message ("O cliente %1 já esta utilizando este CNPJ/CPF."); empty: none.
    QString mostra = {};
    // Duplicado, Repetido: a text blank after trimming is never compared.
    bool brancoPassa = false;
    Dialogos::Icone icone = Dialogos::Icone::Informacao; // the message box's icon
};

// A row of tabela holding texto in coluna, among the rows of filtro, other than the row whose
// chave is fora (none left out when fora is Null): the text of its column mostra (of coluna when
// mostra is empty), Null when there is none; false when the look-up failed.
bool OutraLinha(DBFunc& db, const QString& tabela, const QString& coluna, const QString& texto, const QString& filtro,
                const QString& chave, const QVariant& fora, const QString& mostra, QVariant& achado);

// A list of e-mail addresses separated by ";" or ",", each of the form name@domain.tld.
bool EmailsValidos(const QString& texto);

// The tab pages holding the control (every level of tabs it sits in) brought forward.
void MostraPagina(QWidget* controle);

// Runs the rules in order; sets Cancel at the first failure.
void Valida(FormularioCadastro& form, const std::vector<Regra>& regras, bool& Cancel);

} // namespace validacao
