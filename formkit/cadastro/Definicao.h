#pragma once
// The tables a register is built from (see FormularioCadastro.h for the recipe).
#include "formkit/ClsColuna.h"
#include "formkit/cadastro/Linhas.h"
#include "formkit/cadastro/ValidacaoCadastro.h"

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <utility>
#include <vector>

class FormularioCadastro;
class QTreeWidgetItem;

namespace cadastro {

class DonoArvore;

// The notes column of the control table.
enum Nota : unsigned {
    Nenhuma = 0,
    CaixaCodigo = 1u << 0,  // the box that shows the key
    Desabilitado = 1u << 1, // shown but not editable
    MultiLinha = 1u << 2,   // several lines (a QPlainTextEdit), vertical scroll bar
    Oculto = 1u << 3,       // built and bound, never shown
    MesmaLinha = 1u << 4,   // on the row of the control before it, label included
    SemMotor = 1u << 5,     // a check box whose click does not start editing
    MudancaEdita = 1u << 6, // a lookup whose change starts editing (the engine's Check_Click)
    CodigoOculto = 1u << 7, // a lookup that shows only its description box
    SemRotulo = 1u << 8,    // no label built (the label text, if any, is ignored)
    Largo = 1u << 9,        // takes the whole width of the form, whatever its length
    DuasBarras = 1u << 10,  // with MultiLinha: lines are not wrapped, both scroll bars
    Estreito = 1u << 11,    // a button only as wide as its caption ("...")
    Texto = 1u << 12,       // a label (Tipo::Rotulo) of no column showing the label column's text, nothing beside it
    DigitaEdita = 1u << 13, // a text box of no column whose typing starts editing, as a bound box's does
    // A typed box whose own check and formatting come first: the form's handlers (Controle_LostFocus,
    // the keys) see the box as its input kind has left it.
    EntradaPrimeiro = 1u << 14,
    SelecionaAoEntrar = 1u << 15, // a box whose whole text is chosen when it takes the focus
    // Typed only while a new record is entered (a key typed by the user): disabled otherwise,
    // enabled when a new record starts, disabled again once it is saved (before Cadastro_AposGravar).
    SoNoNovo = 1u << 16,
};

// What kind of control a row of the control table is.
enum class Tipo {
    Caixa,  // a text box; its Tag is the input kind letter ("N", "T", "CPF", … or "" for none)
    Lookup, // a CtrlText
    Marca,  // a check box; the label column holds its caption
    Combo,  // a combo box, filled by the form; with a column, the item data is the column's value
    Rotulo, // a label that shows a column (bound like a text box)
    Botao,  // a button of the form's own, its caption in the label column
    Opcao,  // an option button; the rows of one column are one group, each row standing for its valor
    // A tree or list the form fills (a QTreeWidget): the label column holds its column captions
    // separated by "|" (a list), or nothing (a tree, no header); the length, the rows it shows.
    Arvore,
    Painel, // an empty place of the form's own (a composite such as a month grid): the form fills its layout
};

// The input kind column: a Tag letter for a text box, or one of the other kinds.
struct Entrada {
    Entrada(const char* tag) : tipo(Tipo::Caixa), tag(QString::fromUtf8(tag)) {}
    Entrada(Tipo t) : tipo(t) {}
    Tipo tipo = Tipo::Caixa;
    QString tag;
};

// One row of the control table.
struct Controle {
    QString nome;   // as the table names it: "Text(1)", "CtrlCidade", "ChkServico"
    QString coluna; // the engine's DataField; empty when the form handles the control itself
    QString rotulo; // the label ("Razão Social"); for a check box or a button its caption
    Entrada entrada = Entrada("");
    int tamanho = 0; // maximum number of characters; 0 when the table gives none
    unsigned notas = Nenhuma;
    QString aba = {};     // the tab page the row sits on (a name of Definicao::abas); empty: above the tabs
    QString moldura = {}; // the frame the row sits in (a name of Definicao::molduras); empty: none
    QVariant valor = {};  // an option button: the column's value it stands for
};

// A tab page or a frame: its name ("fmTurno(0)" gives the objectName "fmTurno_0") and caption; a
// frame also names the page it sits on (empty: the area above the tabs) and may stand beside the
// frame before it. Frames take their place in the order they are declared, the loose rows of a
// place after them. A frame inside another (dentro) goes below that frame's rows, beside the frame
// before it inside the same one when aoLado.
struct Secao {
    QString nome;
    QString rotulo;
    QString aba = {};
    bool aoLado = false;
    QString dentro = {};
};

// Where the form's own widgets go in a place of its tables (FormularioCadastro::Espaco).
enum class Lugar {
    Abaixo, // below the place's rows and grids, across its width; the rows keep to the top
    Ocupa,  // the same, taking the height the rows leave (a grid, a list, a tree)
    Acima,  // a tab page (or the area above the tabs): above its rows, taking the height left
    AoLado, // a frame: right of its rows, as tall as they are
};

// A button of the form's own in the command row, before CmdSair.
struct Comando {
    QString nome;
    QString rotulo;
    QString dica = {};
};

// The checks of a button of the form's own (a command or a button of the control table), as the
// save checks are: run when it is clicked, the first failure stops it before Botao_Click.
struct RegrasBotao {
    QString botao;
    std::vector<validacao::Regra> regras;
};

// A column of a lookup's list (caption and width); the same descriptor as a grid's.
using Coluna = ClsColuna;

// One lookup of the Interfaces table, opened at load with CtrlText::Abre; its columns are
// given their captions after the lookup builds them (AposMontarCampos).
struct Lookup {
    QString controle; // "CtrlListar", "CtrlCidade"
    QString sql;
    QString codigo;
    QString descricao;
    QString campoPadrao; // default search column; empty means the description column
    std::vector<Coluna> colunas = {};
    // The query instead while the access object keeps the user to one company ("%1" is its code).
    QString sqlEmpresa = {};
    // A group tree in the search dialog: the row's group column, the tree's parent, key and
    // description columns and its query; empty: none.
    struct Arvore {
        QString hierarquia, pai, id, descricao, sql;
    } arvore = {};
};

// A lookup the form keeps in columns of its own rather than binding it by DataField: its code
// (a number, Null when none is chosen) and/or its description (a city kept by name). A lookup kept
// by description is shown again by finding, in its table, the row of the stored description and
// of the stored values of the boxes that copy its other columns (the state beside the city);
// choosing a row starts editing and fills those boxes. Cleared with the form, without editing.
struct LigacaoLookup {
    QString lookup;
    QString colunaCodigo = {};
    QString colunaNome = {};
    QString tabela = {};                                  // with colunaNome: the lookup's table
    std::vector<std::pair<QString, QString>> copias = {}; // the lookup's column → a box of the table
};

// The items of a combo of the control table read at load: the query's first column is the item
// data (the bound column's value), the second the text; none chosen at first. Without a query, the
// items given (data and text).
struct ItensCombo {
    QString controle;
    QString sql;
    std::vector<std::pair<QVariant, QString>> itens = {};
};

// When the save writes a column of Definicao::gravados.
enum class Quando {
    Sempre, // every save
    Novo,   // a new record only
    SeNulo, // while the staged column holds no value (Null, or never read)
};

// A column the save writes beside the bound controls, before the form's Cadastro_GravaCampos: a
// value, the server's date, or what the form works out; only when se answers true, if given.
struct Gravado {
    QString coluna;
    Quando quando = Quando::Sempre;
    QVariant valor = {}; // a Null QVariant writes Null
    bool hoje = false;   // the server's date (no time) instead, read once a save
    std::function<QVariant(FormularioCadastro&)> calcula = {};
    std::function<bool(FormularioCadastro&)> se = {};
};

// The arguments of the engine's Inicializa (the form and the data-access object aside). A form that
// names no table is a form of no record (a dialog, or lookups with lists written at once): it has
// no engine buttons, and its details are tied to controls (Detalhe::chaves).
struct Inicializa {
    int caixaCodigo = 0;
    QString tabela;
    QString chave;
    int tipoChave = 0; // 0 identity, 1 numeric maximum plus one, 2 typed text
    QString filtro;
    QString ordem;
    QString identidade;
};

// The Interfaces table of a register.
struct Interfaces {
    QString objNivel; // access object whose rights govern the form; empty for none
    std::vector<Lookup> lookups;
    Inicializa inicializa;
};

// How a detail shows its rows: a grid typed into in place, or a list with the row's editor below it.
enum class Vista { Grade, Lista };

// A grid of the record's child rows: read by the master's key, typed into in place (Insert adds a
// row, Delete removes the current one, F2 or a typed key edits a cell, Enter moves on), saved with
// the master in one transaction, each changed cell in the change log.
struct Detalhe {
    QString nome;   // the grid's objectName
    QString tabela; // the child table
    // Child column tied to the master's column: {"Posto", "Codigo"}; on a form of no record, to a
    // control ({"Produto", "CtrlMPOri"}: a lookup's code), whose change reads the rows again, or to
    // a value the form holds and gives with DefineMestre ({"cd_Cale2", "Auto"}).
    std::vector<std::pair<QString, QString>> chaves;
    QString chaveLinha; // the child row's own key (identity), which updates and deletes go by
    std::vector<ClsColuna> colunas;
    QString ordem = {}; // ORDER BY of the rows; empty: the row key
    QString aba = {};   // where the grid goes: a tab page and/or a frame
    QString moldura = {};
    bool dialogo = false; // Enter and F2 open the form's own dialog of a row instead of editing in place
    // A row that may not be saved: the message, or empty when it may. Run for every new or
    // changed row before anything is written.
    std::vector<std::pair<QString, std::function<bool(const QVariantMap& linha)>>> regras = {};
    int linhasVisiveis = 6;   // the grid's height in rows, so it is never squeezed to nothing
    QString colunaLarga = {}; // the column that takes the grid's spare width; empty: the last
    // Written at once instead, outside the master's save: a cell as soon as it is accepted, a row
    // given in the dialog, a removed row once confirmed; tied to the master's key as its box shows
    // it (a typed key as typed so far). Deleting the master still takes its rows along.
    bool imediato = false;
    bool linhaNova = false;        // a blank last line where a new row is typed
    QString semMestre = {};        // imediato: refused while the master has no key (the message)
    QString semLinha = {};         // a delete with no stored row chosen (the message); empty: nothing
    QString perguntaExclusao = {}; // asked before a row is removed; empty: removed without a question
    // Buttons of the control table that act on the grid (a dialog's detail): a new row, the
    // current row's dialog, the current row's delete; empty: none. On a form of no record, Insert
    // in the grid clicks the new-row button.
    QString botaoNovo = {};
    QString botaoEditar = {};
    QString botaoExcluir = {};
    // Rows only listed: no key or cell changes them (another form keeps them), nor does the
    // master's save or delete; filtro is a condition of the form's own on the rows shown.
    bool somenteLeitura = false;
    QString filtro = {};
    bool acimaDasLinhas = false; // in a frame: the grid above the frame's rows (its buttons under it)
    // Vista::Lista, a list plus editor (written at once; see ListaDetalhe.h): the detail's frame
    // holds the list (objectName nome, a fixed-width font) at its top and, below it, the row's
    // editor: the controls of the table with a column inside that frame or its frames, bound to
    // the child's columns, not the master's. botaoNovo and botaoExcluir read rotuloSalvar and
    // rotuloCancelar while a row is entered or changed.
    Vista vista = Vista::Grade;
    std::function<QString(const QVariantMap& linha)> linhaLista = {}; // a row's line; empty: the columns
    int caracteresLista = 0; // the list's width in characters of its font; 0: as the layout gives
    QString rotuloSalvar = QStringLiteral("Salvar");
    QString rotuloCancelar = QStringLiteral("Cancelar");
    // With no master chosen every row is listed (filtro still applies), not none.
    bool todasSemMestre = false;
    // A row is known by chaveLinha together with the key columns it holds: a table with no
    // identity, where a workstation listed twice in one group is updated and deleted as one.
    bool chaveComMestre = false;
    // A cell typed with what its column cannot hold (letters in a number) keeps its value, without
    // a message.
    bool invalidoMantem = false;
    // A typed cell reaches Detalhe_ValidaCelula as the text typed, and the value the form leaves
    // there is stored: the form reads it (a time with its typing aid, a flag that is no number as 0),
    // the kit neither converts it nor says it is no number or date.
    bool convertePeloForm = false;
    // The Delete key removes no row (rows are added and changed only).
    bool semExclusao = false;
};

// An option group's column beyond its buttons' values: the value a null column is shown as (also
// its old value in the change log) and the value stored while no button is chosen; Null for
// neither (no button shown; the column left as held).
struct GrupoOpcoes {
    QString coluna;
    QVariant seNulo = {};
    QVariant seNenhum = {};
};

// A control (or a frame of the table, with all it holds) enabled only while se holds: tested again whenever a record is shown or the form
// cleared and whenever a control it depends on changes (an option group by its column, a lookup,
// a check box, a combo, a box); a check box that becomes disabled is also cleared.
struct Habilitacao {
    QString controle;
    std::vector<QString> depende;
    std::function<bool(FormularioCadastro&)> se;
};

// A tooltip of a control of the table, or of the label built for it.
struct Dica {
    QString controle;
    QString texto;
    bool rotulo = false;
};

// A registered form a button of the table opens, or a key pressed anywhere on the form (tecla, a
// Qt key); an installation without it says so.
struct Abertura {
    QString formulario;
    QString botao = {};
    int tecla = 0;
    int modo = 0; // as ModuloGeral's MostraForm takes it: 1 modal
};

// A table whose rows of the master go with it when it is deleted, in the same transaction: the
// table and its column that holds the master's key.
struct ExclusaoJunto {
    QString tabela;
    QString coluna;
};

// A link panel (PainelVinculo): the rows another register links to a record, kept in a link
// table; as one of the form's tables it stands where the frame of its name is declared, shows the
// links of the record shown, and follows the engine's modes.
// How the links are shown: a list of fixed-width text (code and description), a list with the
// columns "Código" and "Descrição", or a grid of the same two columns.
enum class VistaVinculo { Lista, Colunas, Grade };

struct Vinculo {
    QString nome = QStringLiteral("FramePosto"); // the frame's objectName and caption
    QString moldura = QStringLiteral("Posto de Trabalho:");
    QString lookup = QStringLiteral("CtrlPosto"); // the controls' objectNames
    QString rotulo = {};                          // a label before the lookup; empty: none
    QString botao = QStringLiteral("CmdAdicionarPosto");
    QString rotuloBotao = QStringLiteral("Adi&cionar");
    QString lista = QStringLiteral("List1");
    VistaVinculo vista = VistaVinculo::Lista;
    // A button that opens the register of what is linked (the form's registered name).
    QString botaoCadastrar = {};
    QString cadastrar = {};
    QString tabela;     // the link table ("CadFunPos")
    QString colunaDono; // its column holding the owner's code ("Funcionario")
    QString colunaVinculado = QStringLiteral("Posto");
    // The link row's own key (an identity); empty when the table has none and a link is
    // known by its owner and linked code.
    QString chaveLinha = QStringLiteral("Auto");
    // The "Código" column shows the link row's own key rather than the linked code.
    bool mostraChaveLinha = false;
    // What may be linked: its table and key, the lookup's query over it.
    QString tabelaVinculado = QStringLiteral("CadPosto");
    QString chaveVinculado = QStringLiteral("Codigo");
    QString sqlLookup = QStringLiteral("Select Codigo,Descricao from CadPosto order by Descricao");
    // The query instead while the access object keeps the user to one company ("%1" is its code).
    QString sqlLookupEmpresa = {};
    std::vector<ClsColuna> colunasLookup = {}; // captions and widths of the lookup's list
    bool codigoNumerico = false; // the linked code is a number (a typed text that is not one links nothing)
    QString ordem = {};          // ORDER BY of the links; empty: the linked code
    // The lookup takes several codes at once ("Vários"); those already linked are skipped.
    bool varios = false;
    // With one code already linked: the message (single codes only).
    QString duplicado = {};
    QString todos; // the add-all question
    QString exclui = QStringLiteral("Deseja realmente deletar este posto de trabalho");
    // Of the rows of tabelaVinculado, those "all" links (with ? for the values AntesDeTodos gives).
    QString condicaoTodos = {};
    // Tables whose rows of the same owner and linked code (same column names) go with the link.
    std::vector<QString> excluiJunto = {};
    // The links change only while the record is browsed and has its saved code.
    bool soNavegando = false;
    // A panel of the form's tables (Definicao::vinculos): enabled only under a saved code.
    bool soComDono = false;
};

// How a tree's nodes may be moved to another parent.
enum class MoveArvore {
    Nenhum,  // they stay where the query puts them
    Recorta, // cut (Ctrl+X) and paste (Ctrl+V) under the chosen node
    Arrasta, // the same, and dragged onto another node
};

// A tree of the tables (a control of Tipo::Arvore of the same name): its nodes are the rows of sql,
// their columns by alias; a row whose parent is Null, or names no row read, is a top node. Its
// rules get the form that holds it (a register, or a hand-built form that is a DonoArvore).
struct Arvore {
    QString nome; // the control's name in the control table
    QString sql;  // ? take the values of parametros, in order
    std::function<QVariantList(DonoArvore&)> parametros = {};
    QString chave = QStringLiteral("Chave");
    QString pai = QStringLiteral("Pai");
    QString texto = QStringLiteral("Texto");
    // A node's text, icon and text colour by rule of its row (columns in lower case) instead of the
    // texto column, none, the list's colour; and anything else the form keeps on the node.
    using Linha = QVariantMap;
    std::function<QString(DonoArvore&, const Linha&)> textoNo = {};
    std::function<QIcon(DonoArvore&, const Linha&)> icone = {};
    std::function<QColor(DonoArvore&, const Linha&)> cor = {};
    std::function<void(DonoArvore&, QTreeWidgetItem&, const Linha&)> preenche = {};
    // A row whose parent was not read: a top node, or left out of the tree.
    bool orfaoNoTopo = true;
    // A node of the form's own above every top node (the product groups' "Produtos"): its text and
    // the key it stands for (its row holds only that key and text); empty: none.
    QString raiz = {};
    QVariant chaveRaiz = {};
    bool marcas = false;      // each node has a check box
    bool expandida = true;    // every node shown open after a read (false: only the raiz)
    MoveArvore move = MoveArvore::Nenhum;
    // Writes a move (the node's key, the new parent's, Null for the top), in a transaction of its
    // own making: a message refuses it and nothing moves.
    std::function<QString(DonoArvore&, const QVariant& chave, const QVariant& novoPai)> grava = {};
    QString abaixoDeSi = QStringLiteral("Não é possível colar um item abaixo dele mesmo.");
    // Details whose master key is the chosen node's key (read again at each choice; none: empty).
    std::vector<QString> detalhes = {};
    // Read with the record shown (its parametros usually come from the header); false: the form
    // calls Carrega itself.
    bool comRegistro = true;
};

// A whole register: its name, caption, control table and Interfaces table.
struct Definicao {
    QString nome;   // the form's objectName ("FrmTrans")
    QString titulo; // its caption
    std::vector<Controle> controles;
    Interfaces interfaces;
    QString sair = QStringLiteral("Sai&r");       // CmdSair's caption ("&Sair" on some registers)
    QString nomeSair = QStringLiteral("CmdSair"); // its objectName where the form names it otherwise
    bool listar = true;                           // the form has CmdListar
    bool escFecha = false;                        // a form of no record: Esc closes it
    // The yes/no question before a delete (No keeps the record), asked before the form's
    // Cadastro_ValidaExcluir; the engine's delete guard follows it, or comes first with guardaAntes
    // (a record in use is refused without a question).
    QString perguntaExclusao = {};
    bool guardaAntes = false;
    std::vector<Secao> abas = {}; // tab pages, in order
    QString nomeAbas = QStringLiteral("SSTab1");
    std::vector<Secao> molduras = {};
    std::vector<Comando> comandos = {};
    QString molduraComandos = {}; // the caption of a frame FraComandos around the buttons; empty: none
    std::vector<Detalhe> detalhes = {};
    std::vector<Linhas> linhas = {}; // lines blocks (BlocoLinhas), each where its page or frame says
    std::vector<ExclusaoJunto> excluiJunto = {}; // beside the details' own tables
    std::vector<GrupoOpcoes> gruposOpcao = {};
    std::vector<Dica> dicas = {};
    std::vector<Abertura> aberturas = {};
    std::vector<validacao::Regra> regras = {}; // save checks, before the form's ValidaGravar
    std::vector<RegrasBotao> regrasBotoes = {};
    std::vector<Vinculo> vinculos = {};       // link panels, each in the frame of its name
    std::vector<LigacaoLookup> ligacoes = {}; // lookups kept by code and/or description
    std::vector<ItensCombo> itensCombo = {};
    std::vector<Gravado> gravados = {};
    // Delete checks, after perguntaExclusao and before the form's Cadastro_ValidaExcluir and the
    // engine's delete guard: the first failure refuses the delete.
    std::vector<validacao::Regra> regrasExclusao = {};
    int ganchoGravar = 0;  // the user script hook run after every save; 0: none
    QString focoNovo = {}; // the control given the focus when a new record starts
    std::vector<Habilitacao> habilitacoes = {};
    std::vector<Arvore> arvores = {};
    // The size the form opens at, in twips as its Part gives it (the main window keeps it inside
    // its room; the body scrolls where it is smaller); empty: the size its contents ask for.
    QSize tamanho = {};
};

// "Text(3)" → "Text_3"; other names unchanged.
QString NomeObjeto(const QString& nome);

} // namespace cadastro
