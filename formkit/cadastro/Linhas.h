#pragma once
// The lines block of a register (BlocoLinhas): rows from a named query, each column declared by
// its alias, as data of the form's definition.
#include "core/base/ValorDecimal.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <map>
#include <vector>

class ModeloBlocoLinhas;
class QObject;

namespace cadastro {

// How a column shows its values: money at the quote decimals with digit grouping, numbers and
// quantities as typed in the regional form, dates as dd/mm/yyyy.
enum class FormatoLinha { Texto, Numero, Moeda, Quantidade, Data };

// One column of the query, by its alias.
struct ColunaLinhas {
    QString alias;
    QString legenda = {}; // the heading; empty: the alias
    // The column of the block's table a typed value goes to; empty: never typed into.
    QString campo = {};
    FormatoLinha formato = FormatoLinha::Texto;
    QString tag = {}; // the input kind of the cell's editor ("V", "D", "T", ...); empty: by format
    int tamanho = 0;  // the most characters typed; 0: the column's own limit
    bool oculta = false;
    // The row's rule: whether this row's cell may be typed into; empty: every row.
    std::function<bool(const ModeloBlocoLinhas& m, int linha)> editavel = {};
    bool centro = false;       // drawn centred ("Sim"/"Não")
    bool aplicaValor = true;   // F7 may apply one value to the column
    bool botao = false;        // a "..." button at the cell's right end (Linhas_BotaoCelula)
    bool vazioNulo = false;    // an empty cell is stored as Null
    int largura = 0;           // the least width in pixels; 0: as the grid lays it out
    // A number or date shown through this pattern of the regional formatting ("0.0", "0.000");
    // empty: by the format.
    QString padrao = {};
    // A check box: a value other than 0 is ticked; a click writes 1 or 0 as a typed cell would.
    bool marca = false;
    Qt::Alignment alinhamento = {}; // empty: by the format
    int casas = -1;            // money decimals of this column; -1: the block's (CasasDecimaisOrc)
    // The text of a value that is not Null, shown (edicao false) or edited, when the form reads it
    // its own way (a lookup's description, a pattern of its own); empty: by the format.
    std::function<QString(const QVariant& v, bool edicao)> texto = {};
    // A check box beside the text, ticked by that alias's value on rows where it is not Null; a
    // click changes the value in memory only (the old list views' check boxes).
    QString marcaDe = {};
};

// A colour by rule: a cell of coluna (empty: any cell of the row) on a row where se holds. For a
// column, the first rule that holds gives both the background and the text (an invalid colour:
// none); otherwise the first row rule that gives one gives the background (else a locked cell
// takes the form's) and the text.
struct CorLinhas {
    QString coluna;
    std::function<bool(const ModeloBlocoLinhas& m, int linha)> se;
    QColor fundo = {};
    QColor texto = {};
};

// A footer of totals under a column: the caption, a line break and the value. The value is the
// sum over every row of parcela (empty: the column's own value), or what calcula makes of the
// sums by column; shown as currency with 2 decimals, or with casas decimals.
struct TotalLinhas {
    QString coluna;
    QString legenda;
    std::function<ValorDecimal(const ModeloBlocoLinhas& m, int linha)> parcela = {};
    std::function<ValorDecimal(const std::map<QString, ValorDecimal>& somas)> calcula = {};
    bool moeda = true;
    int casas = 2;
};

// A box of the entry strip above the grid: typed, then "+" adds the row.
struct CampoFaixa {
    QString nome;   // objectName
    QString campo;  // the table's column
    QString legenda;
    QString tag = QStringLiteral("T");
    int tamanho = 0;
    // A computed box: shown disabled, filled by the form (Linhas_FaixaMudou), still written.
    bool calculado = false;
    // A lookup instead of a box: its query and its code and description columns; the row takes
    // the code chosen (empty: none).
    QString busca = {};
    QString codigo = {};
    QString descricao = {};
};

// Where a row is typed: in the grid's cells, in the entry strip above it (its "+" may be called
// by other screens, BlocoLinhas::AdicionaLinha), in the form's own dialog, or in a panel beside
// the grid that the form fills. A strip with no boxes of the block's own is the form's (lookups,
// units, check boxes among its controls): Insert goes to Linhas_EditaLinha(-1), and the form's
// "+" hands its values to AdicionaLinha.
enum class EditorLinhas { NoLugar, Faixa, Dialogo, Painel };

struct Linhas {
    QString nome;     // the grid's objectName
    QString consulta; // the named query; @@filtro stands for the master's key as a literal
    QString tabela;   // the table typed values go to
    QString chave;    // the row's own key (its alias in the query and its column in tabela)
    std::vector<ColunaLinhas> colunas;
    // The master's column a new row takes from the key the block shows: {"AutoOrcTez"}.
    QString colunaMestre = {};
    // The master's column whose value the block follows: its rows are read again whenever the
    // form shows or clears a record. Empty: the form reloads the block itself.
    QString mestre = {};
    QString aba = {}; // where the block goes: a tab page and/or a frame
    QString moldura = {};
    bool acimaDasLinhas = false; // in a frame: the grid above the frame's rows (its buttons under it)
    std::vector<CorLinhas> cores = {};
    std::vector<TotalLinhas> rodape = {};
    int linhasRodape = 1;
    QColor corRodape = {};
    // Columns besides the typed one that must still hold what the grid read when a cell or a
    // value is written (the optimistic check; aliases).
    QStringList verificadas = {};
    // Written at once (each cell, row, delete in its own transaction) or with the master, in its
    // save's transaction.
    bool imediato = true;
    QString objNivel = {}; // the access object whose modify right a write needs; empty: none
    EditorLinhas editor = EditorLinhas::NoLugar;
    std::vector<CampoFaixa> faixa = {};
    QString botaoAdicionar = {}; // the "+" of the strip, or the button that opens the dialog
    QString rotuloContagem = {}; // a caption over the grid, %1 the rows ("Itens - Registros: %1")
    QString nomeContagem = {};
    QString rotuloF7 = {};       // a hint beside the block's top row
    QString opcoes = {};         // the grid options' objectName; empty: none
    int linhasVisiveis = 8;
    // Deleting rows: the question (default button Não), the message without a selection.
    QString perguntaExclusao = {};
    QString semSelecao = {};
    bool semExclusao = false;
    QString tituloValor = QStringLiteral("Alteração"); // the title of F7's input box
    QString refusado = QStringLiteral("Não é possível salvar esse registro devido ter sido alterado por outro usuário.");
    // The user-script hooks run after a cell, a row and a delete are written; 0: none.
    int ganchoCelula = 0;
    int ganchoLinha = 0;
    int ganchoExclusao = 0;
    // Rows shown a page at a time as the grid scrolls.
    int pagina = 200;
    // Whole rows are chosen (a list of lines), not cells; a double click edits the cell or only
    // reaches the form (Linhas_DuploClique); a header click sorts the rows read.
    bool selecionaLinhas = false;
    bool duploCliqueEdita = true;
    bool ordena = false;
    bool painelAntes = false; // the row editor's panel at the grid's left
    // The model of the rows: a form's own kind of the kit's (its list's readers); empty: the kit's.
    std::function<ModeloBlocoLinhas*(const Linhas& def, QObject* pai)> modelo = {};
    // The rows and columns are the form's user scripts', as an old list view's (ColumnHeaders,
    // ListItems: formkit/script/FonteBlocoVB.h): no query, nothing typed or written by the block.
    bool listaDosScripts = false;
};

// A typed cell on its way to the table.
struct CelulaLinhas {
    int linha = -1;
    QString coluna;   // the alias
    QString campo;    // the table's column
    QString texto;    // as typed
    QVariant valor;   // read by the column's format (Null for an empty cell); the hook may change it
    bool numero = false; // the text reads as a number
    QString mensagem = {}; // a refusal's message; empty: refused silently
};

// What a form does at the block's moments. A form that derives from it gets the calls; every
// default lets the kit go on.
class GanchosLinhas {
public:
    virtual ~GanchosLinhas() = default;
    // The edit rule before any write (the status of the master, its rights): false refuses, after
    // the form's own message.
    virtual bool Linhas_PodeAlterar(const QString& bloco)
    {
        (void)bloco;
        return true;
    }
    // Before a typed cell is written, outside the transaction (questions may be asked): false
    // refuses it (with c.mensagem, if any).
    virtual bool Linhas_AntesCelula(const QString& bloco, CelulaLinhas& c)
    {
        (void)bloco;
        (void)c;
        return true;
    }
    // The write of a cell inside the transaction: true when the form wrote it itself.
    virtual bool Linhas_GravaCelula(const QString& bloco, const CelulaLinhas& c, const QVariant& chave)
    {
        (void)bloco;
        (void)c;
        (void)chave;
        return false;
    }
    // After the cell is written, in the same transaction (what follows from it).
    virtual void Linhas_AposCelula(const QString& bloco, const CelulaLinhas& c, const QVariant& chave)
    {
        (void)bloco;
        (void)c;
        (void)chave;
    }
    // A new row's values before it is inserted, in the transaction: a message refuses it.
    virtual QString Linhas_AntesLinha(const QString& bloco, QVariantMap& valores)
    {
        (void)bloco;
        (void)valores;
        return {};
    }
    virtual void Linhas_AposLinha(const QString& bloco, const QVariant& chave)
    {
        (void)bloco;
        (void)chave;
    }
    // After the question, before the delete's transaction (the form's checks, its questions, a
    // reason): false stops, the form having said why.
    virtual bool Linhas_PodeExcluir(const QString& bloco, const QVariantList& chaves)
    {
        (void)bloco;
        (void)chaves;
        return true;
    }
    // Before the rows' delete, in the transaction: a message refuses it.
    virtual QString Linhas_AntesExclusao(const QString& bloco, const QVariantList& chaves)
    {
        (void)bloco;
        (void)chaves;
        return {};
    }
    virtual void Linhas_AposExclusao(const QString& bloco) { (void)bloco; }
    // F7: the value for the rows (false stops); the default asks it in an input box.
    virtual bool Linhas_PedeValor(const QString& bloco, const QString& coluna, const QList<int>& linhas,
                                  QString& valor, bool& padrao)
    {
        (void)bloco;
        (void)coluna;
        (void)linhas;
        (void)valor;
        padrao = true;
        return true;
    }
    // F7 on one row, in the run's transaction: true when the form applied it itself (a row that
    // fails its check is skipped); false lets the kit write it as a typed cell.
    virtual bool Linhas_AplicaValor(const QString& bloco, int linha, const QString& coluna, const QString& valor)
    {
        (void)bloco;
        (void)linha;
        (void)coluna;
        (void)valor;
        return false;
    }
    // After F7's rows, in the same transaction.
    virtual void Linhas_AposAplicar(const QString& bloco, const QString& coluna)
    {
        (void)bloco;
        (void)coluna;
    }
    // The values bound to the query's "?" marks, in order, read at every reload (a box of the
    // form, a list option).
    virtual QVariantList Linhas_Parametros(const QString& bloco)
    {
        (void)bloco;
        return {};
    }
    // The dialog editor: opens the form's dialog for a row (-1: a new one); a strip of the form's
    // own: the focus to its first box.
    virtual void Linhas_EditaLinha(const QString& bloco, int linha)
    {
        (void)bloco;
        (void)linha;
    }
    // The "..." of a cell.
    virtual void Linhas_BotaoCelula(const QString& bloco, int linha, const QString& coluna)
    {
        (void)bloco;
        (void)linha;
        (void)coluna;
    }
    // After every reload (captions, the footer's neighbours).
    virtual void Linhas_Recarregou(const QString& bloco) { (void)bloco; }
    // The current row is another line (-1: none): the user moved, or a reload could not keep the
    // line that was current. A reload that keeps it calls nothing.
    virtual void Linhas_LinhaMudou(const QString& bloco, int linha)
    {
        (void)bloco;
        (void)linha;
    }
    // A double click on a row's cell (never on an empty grid).
    virtual void Linhas_DuploClique(const QString& bloco, int linha, const QString& coluna)
    {
        (void)bloco;
        (void)linha;
        (void)coluna;
    }
    // A typed cell was written and the rows read again (what the form shows after it).
    virtual void Linhas_Gravou(const QString& bloco, const CelulaLinhas& c)
    {
        (void)bloco;
        (void)c;
    }
    // A box of the entry strip changed (the computed boxes follow).
    virtual void Linhas_FaixaMudou(const QString& bloco, const QString& nome)
    {
        (void)bloco;
        (void)nome;
    }
};

} // namespace cadastro
