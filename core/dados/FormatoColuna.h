#pragma once
#include <QString>
#include <QVariant>

// What a column stores, enough to tell before a write whether a value fits it: a text's length,
// an integer's range, a decimal's digits, a floating number's range, a date's range. A value that
// does not fit is refused with a sentence that names the column by its display name and says the
// limit, never with the server's text. DBFunc::FormatoDaColuna gives it for a table's column (the
// length from the column's type or its length check, the display name from the column
// properties); a screen whose grid knows only the ADO type builds it with DoTipoAdo.
//
//   const QString recusa = db.RecusaValor("CadOrcTezItens", "PrazoEntrega", texto);
//   if (!recusa.isEmpty()) { ctx.dialogos->Mensagem(recusa, Dialogos::Icone::Informacao, titulo); return; }
class FormatoColuna {
public:
    enum class Classe { Outra, Texto, Inteiro, Real, Decimal, Data, Logico };

    QString campo;
    QString rotulo; // the display name; the column's name when it has none
    Classe classe = Classe::Outra;
    int tamanho = 0;  // Texto: the most characters it takes (0: no limit)
    int bytes = 0;    // Inteiro: 2, 4 or 8; Real: 4 or 8
    int precisao = 0; // Decimal: digits in all (0: no limit) ...
    int escala = 0;   // ... of which after the decimal comma

    // The column as the program creates it for an ADO type code (2 smallint, 3 integer, 4 real,
    // 5 double, 6 numeric(19,4), 14 numeric(18,6), 131 numeric(18,0), 200/202 text of 255, ...).
    static FormatoColuna DoTipoAdo(const QString& campo, int tipoAdo, const QString& rotulo = QString());
    // The column as the server describes it: its type name (int4, numeric, citext, varchar, ...
    // or a declared type of the file database, "VARCHAR(255)"), and the length, precision and
    // scale its type modifier or its length check give (0: none).
    static FormatoColuna DoTipoServidor(const QString& campo, const QString& tipo, int tamanho, int precisao,
                                        int escala);

    // Empty when valor fits; else what a clerk reads. A text given for a number or a date column
    // is read as the regional settings read it ("1.234,5", "25/01/2027"); Null and an empty text
    // always fit. A fraction in an integer column fits (it is truncated as it is written).
    QString Recusa(const QVariant& valor) const;
    // Recusa for a value the server would refuse anyway (a text past the length, a number past
    // the type, a date outside the server's calendar): what the data-access object refuses on
    // every write, so no server text about it ever reaches a clerk.
    QString RecusaServidor(const QVariant& valor) const;

    // The limit in words, as the messages say it ("255 caracteres", "de -32.768 a 32.767").
    QString Limite() const;

private:
    QString Confere(const QVariant& valor, bool soServidor) const;
};
