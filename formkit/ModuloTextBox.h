#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class ContextoSistema;
class DBFunc;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The typed text boxes: a box's kind is its "Tag" property ("V", "VE", "VS", "N", "D", "H",
// "HMS", "DH", "F", "CPF", "T", compared with case); the mask acts while the user types, the
// check when the box loses the focus, the display form after a value is shown. EntradaTipada
// gives a box all three at once. What counts as a number or a date is TextoDigitado's rule.
// The filter builders turn the filter texts users type into SQL conditions or report formulas.
namespace ModuloTextBox {

// Set on a box while the focus is on its way back to it after a refusal: the box that loses the
// focus on that way is not checked, so two refused boxes do not pass the focus and their
// messages to and fro.
constexpr const char* kVoltandoFoco = "VoltandoFoco";

// Set on a box whose form checks it on leaving in its own words: the kind gives the box its mask,
// its room and its reading (TextoDigitado), and EntradaTipada leaves the check to the form.
constexpr const char* kConfereNoForm = "ConfereNoForm";

// The kind of a box (its "Tag" property; empty when it has none).
QString Tag(const QWidget* Controle);

// Display width and input length are apart: a value put in a box is always shown whole (a box
// whose maximum is the field size takes a longer display form, "123.456,78" in 9); what the user
// types is held to the field size when the box is left (LimiteEntrada, 0 for none).
void DefineTexto(QWidget* Controle, const QString& Texto);
int LimiteEntrada(const QLineEdit* Caixa);

// ---- Room. The widest text a box of the kind shows ("00/00/0000" for a date, a value of its
// length with its thousands and decimals; a free text up to ten characters of its length), and
// the width in pixels a box needs to show it whole in its own font and frame (0 when the kind and
// length ask for nothing). EntradaTipada holds each box it types to that width at least.
QString AmostraDoTipo(const QString& Tag, int Tamanho);
int LarguraNecessaria(const QLineEdit* Caixa);

// ---- Typing. KeyAscii is the character typed (8 for Backspace); the key itself always lands.
void AplicaMascaraTecla(QLineEdit* Caixa, int& KeyAscii);
// Appends Separador when the text is 2 or 5 long; at 9, with EnviaTab, moves the focus on after
// the key lands. With SoNumeros only digit keys act; without it Backspace and "/" do nothing.
void InsereSeparador(QLineEdit* Caixa, int KeyAscii, bool SoNumeros, const QString& Separador, bool EnviaTab);
void AplicaMascaraTelefone(QLineEdit* Caixa, int KeyAscii);

// ---- Leaving the box: the check of its kind, its message (information icon), and the focus
// back on a refusal. False when the text was refused.
bool ValidaCampoTag(const ContextoSistema& ctx, QLineEdit* Caixa);
// The message of the kind when a text that is not empty does not read as its kind ("Valor
// Inválido!" for "1.5" in a value box, "Data Inválida!", "Hora Inválida!"); empty when it reads or
// the kind reads anything.
QString RecusaDoTipo(const ContextoSistema& ctx, const QString& Tag, const QString& Texto);
// A box that holds no number for a form's default ("0") to take its place, as the forms have always
// judged it: a blank or a text of no number at all ("abc"). A text that looks like a number but is
// none as the boxes read one ("1.5", "1e3") is not replaced by the default: it stays for the save to
// refuse with the kind's message, never read as 15 nor as 0.
bool SemNumero(const QLineEdit* Caixa);
// The display form of a box's or a label's kind, applied to its text.
void FormataExibicao(const ContextoSistema& ctx, QWidget* Controle);
// The display form of a kind for a text (unchanged when the kind has none or the text does not read).
QString TextoExibicao(const ContextoSistema& ctx, const QString& Tag, const QString& Texto);
// The report and planning forms' check, given the kind: an empty text passes; a refusal shows
// its message (warning icon), empties the box and gives the focus back.
bool ValidaFormato(const ContextoSistema& ctx, QLineEdit* Caixa, const QString& Tipo);

// ---- Telephones, CPF and CNPJ.
bool ValidaTelefone(const QString& Texto);
QString FormataTelefone(const QString& Texto);
// The digits of the text; with Formata, grouped as a CPF (11 digits) or a CNPJ.
QString FormataCPFCNPJ(const QString& Texto, bool Formata);
bool ValidaCPF(const QString& Digitos);
// 14 digits: the full CNPJ; 8 digits: the check digit of its base.
bool ValidaCNPJ(const QString& Digitos);

// ---- Filter texts: items separated by ";", "a-b" a range (numbers and dates), a leading "<>"
// negates a text or number list. Values become literals of the data-access object (db, else
// the context's main one), never raw text; with Crystal the report-formula flavour, column as
// {Campo}. A date without its year is in the current year of the context's clock.
// With Valores (SQL only) every value is a ? of the condition and goes, in order, into Valores.
QString MontaFiltroTexto(const ContextoSistema& ctx, const QString& Campo, const QString& Filtro, bool Crystal = false,
                         bool CuringaDepois = false, bool CuringaAntes = false, const DBFunc* db = nullptr,
                         QVariantList* Valores = nullptr);
// Numbers are written from their own digits (exact decimals); only TextoDigitado's numbers pass.
QString MontaFiltroNumero(const QString& Campo, const QString& Filtro, bool Crystal = false,
                          QVariantList* Valores = nullptr);
// Dates before 01/01/1900 are left out.
QString MontaFiltroData(const ContextoSistema& ctx, const QString& Campo, const QString& Filtro, bool Crystal = false,
                        const DBFunc* db = nullptr, QVariantList* Valores = nullptr);
void AdicionaAnd(QString& Texto);
void AdicionaOr(QString& Texto);

// ---- Small text routines.
// Every "." removed and every "," made ".".
QString ConverteDecimalSQL(const QString& Texto);
QString MontaListaColecao(const QStringList& Colecao);
// The items of a ","-separated text, each once, in their order.
QStringList CriaDicionarioLista(const QString& Texto);
// "h:m" → h×60+m, "h:m:s" → h×60+m+s/60; each part rounded first (0 when it is no number);
// any other shape 0.
double ConverteHoraMinutos(const QString& Texto);
// The CR LF pairs at the start and at the end removed.
QString RemoveQuebraLinha(const QString& Texto);
// One tab stop of Largura average characters.
void DefineTabulacao(QPlainTextEdit* Caixa, int Largura);
int ContaLinhas(const QPlainTextEdit* Caixa);
// 1-based line of the caret.
int RetornaLinhaAtual(const QPlainTextEdit* Caixa);

} // namespace ModuloTextBox
