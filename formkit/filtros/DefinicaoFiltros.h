#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

class ContextoSistema;
class CtrlText;
class FormularioFiltros;

// The tables of a report-and-filter screen (FormularioFiltros): its filter rows, frames and
// commands, declared as data in the screen's class.
namespace filtros {

// The control a filter row is.
enum class Controle {
    Caixa,  // a text box of the row's input kind
    Lookup, // a CtrlText, opened by the row's `abre`
    Combo,  // a combo box of `itens` (the index is what is remembered)
    Marca,  // a check box
    Opcao,  // an option button; the rows of one `grupo` exclude each other
    Rotulo, // a label the screen fills (what was found), framed
};

// How a row's text becomes a condition: the filter builders of the input kinds (a ";" list, a
// range "a-b" for numbers and dates, a leading "<>" negating a text or number list), or one value.
enum class Construtor {
    Nenhum,   // the screen's handlers read the row themselves
    Texto,    // ModuloTextBox::MontaFiltroTexto (wildcards as curingaAntes/curingaDepois)
    Numero,   // ModuloTextBox::MontaFiltroNumero
    Data,     // ModuloTextBox::MontaFiltroData
    Comeca,   // one text: the column begins with it (LIKE, the typed text escaped)
    Igual,    // one text: equal
    Contem,   // one text found anywhere in the column as typed ("%" and "_" are themselves)
    Padrao,   // one LIKE pattern as typed (the user's own wildcards apply; "\\" is itself)
    DataDe,   // one date: the column from that day on
    DataAte,  // one date: the column up to that day, the whole day (below the next midnight)
    DiaAte,   // one date: the column up to that day's midnight (a column of dates without time)
    Lookup,   // the lookup's own condition on its TabelaFiltro.CampoFiltro (its codes), for both
};

struct Filtro {
    QString nome;    // objectName as the screen names it: "Text(0)" becomes Text_0
    QString legenda; // the label before the control (none when empty); a Marca's or Opcao's caption
    QString rotulo;  // the label's objectName, where the screen names it
    Controle controle = Controle::Caixa;
    QString tipo;    // the box's input kind (ModuloTextBox Tag: "N", "D", "T", ...); empty: none
    // The screen checks the box itself (ModuloTextBox::kConfereNoForm): no message of its kind on
    // leaving it, the screen's handler reads it with TextoDigitado.
    bool confereNoForm = false;
    // The report screens' own check on leaving the box (ModuloTextBox::ValidaFormato of this kind:
    // "Data Inválida.", the box emptied and the focus back; a good value in its display form), in
    // place of the kind's.
    QString valida;
    Construtor construtor = Construtor::Nenhum;
    QString coluna;  // the column of the screen's query the condition names
    QString campo;   // the report's field ("CadOS.NrServ"); empty: no part of the selection formula
    bool curingaAntes = false, curingaDepois = false;
    bool brancoFiltra = false; // a text of blanks only is used as typed (else it counts as empty)
    // The lookup where one exists: opens it (its query, columns, company filter); the screen
    // gives its context and the company its user is kept to.
    std::function<void(FormularioFiltros&, CtrlText&)> abre;
    QStringList itens; // a combo's items
    int padraoIndice = 0;
    // The per-user memory of the last value: the key under the screen's section; empty: none.
    QString memoria;
    QVariant padrao;          // what the memory gives before anything was kept
    bool memoriaTitulo = false; // kept under the program's title instead of the screen's application
    QString secao;              // the memory's section when not the screen's name
    // Restored only while this holds (kept always); unset: always.
    std::function<bool(const ContextoSistema&)> lembraSe;
    // An option's value in its group's memory (the rows of a group name one key); a value kept
    // that no option has chooses the group's first.
    QString valorOpcao;
    QString moldura;          // the frame the row sits in (see Moldura); empty: the filter area
    bool mesmaLinha = false;  // beside the row before
    bool abaixo = false;      // below the result area (the screen's options over its command row)
    QString grupo;            // option buttons of one group
    int largura = 0;          // twips; 0: as its kind and the layout give
    QString dica;             // tooltip
};

// The report screens' company filter on tabela.campo (its "Empresa:" lookup CtrlEmp): locked to
// the company when the group right on the menu object keeps the user to it.
Filtro FiltroEmpresa(const QString& objetoMenu, const QString& tabela, const QString& campo);

// A frame of the filter area: a group box with its caption; `aoLado` beside the frame before it.
struct Moldura {
    QString nome;
    QString legenda;
    bool aoLado = false;
};

// A button of the command row; the row ends with the exit button.
struct Comando {
    QString nome;
    QString legenda;
    bool esquerda = false; // at the left end of the row, before the stretch
    QString dica = {};
};

// The result grid over the screen's query, with the query grid's export and print buttons.
struct Grade {
    bool existe = false;
    QString nome = QStringLiteral("DBGrid1");
    QString moldura;  // a group box around it (its caption can count the rows)
    QString excel;    // the export button's name (empty: none)
    QString imprimir; // the print button's name (empty: none)
    QString legendaExcel = QStringLiteral("&Excel");
    QString legendaImprimir = QStringLiteral("Imprimir &Lista");
};

struct Definicao {
    QString nome;   // the screen's objectName, also the memory's section
    QString titulo; // the window title
    // The report template and its caption (the viewer's title).
    QString relatorio;
    QString legendaRelatorio;
    QVector<Filtro> filtros;
    QVector<Moldura> molduras;
    QVector<Comando> comandos;
    Grade grade;
    QString sair = QStringLiteral("CmdSair");
    QString legendaSair = QStringLiteral("&Sair");
    // A hidden default button of this name whose click moves on (Enter as Tab); empty: none.
    QString tab;
    // The menu object whose group right may keep the user to one company (EmpresaRestrita).
    QString direito;
    // The application under which the memory is kept (the program's title: empty), and its
    // section (empty: the screen's name).
    QString aplicativo = QStringLiteral("VadrenkII");
    QString secao;
    QSize tamanho; // twips; empty: the layout's
};

} // namespace filtros
