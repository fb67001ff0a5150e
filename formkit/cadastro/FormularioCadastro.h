#pragma once
// A register form built from its tables.
//
// Recipe for a new register (see masterdata/FrmTrans.cpp and FrmCadFor.cpp); register it by name
// in the library's registration (ctx.Formularios->Registra) so its menu item enables itself.
//
//   class FrmCadFor : public FormularioCadastro {
//   public:
//       explicit FrmCadFor(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas()) { Carrega(); }
//   protected:
//       void Cadastro_ValidaGravar(bool& Cancel) override;   // the form's own handlers
//   private:
//       static cadastro::Definicao Tabelas();
//   };
//
//   cadastro::Definicao FrmCadFor::Tabelas()
//   {
//       using namespace cadastro;
//       Definicao d;
//       d.nome = "FrmCadFor";
//       d.titulo = "Cadastro de Fornecedores";
//       // clang-format off
//       d.controles = {
//           // control    column       label                 input kind  length  notes
//           {"Text(0)",   "CODIGO",    "Código",             "N",        5,      CaixaCodigo},
//           {"Text(1)",   "DESCRICAO", "Nome do Fornecedor", "T",        255},
//       };
//       d.interfaces = {
//           "MnuCadFor",                                                  // access object
//           {{"CtrlListar", "Select codigo,descricao from CadFor order by descricao", "codigo", "descricao",
//             {}, {{"Codigo", "Código"}, {"Descricao", "Descrição"}}}},  // lookups and their columns
//           {0, "CadFor", "codigo", 1, "", "descricao", ""},              // Inicializa
//       };
//       // clang-format on
//       return d;
//   }
//
// The builder makes, in the table's order: a label (aligned label column) and the control of
// each row, named as the table names it ("Text(3)" becomes the objectName "Text_3"), with its
// "DataField", its "Tag" (typed input through EntradaTipada), its maximum length and a width
// from that length; lookups are CtrlText, check boxes QCheckBox, combos QComboBox, multi-line
// boxes QPlainTextEdit. Below them the buttons CmdAdicionar, CmdExcluir, CmdListar and CmdSair,
// the hidden default CmdTab (Enter moves to the next field) and the hidden list lookup
// CtrlListar when the Interfaces table opens it. Carrega() is the old form load: it opens each
// lookup with its query and column captions, sets the engine's access object, calls Inicializa
// and BuscaCampos. The form sees its keys before its controls (Page Up/Down, F5, Esc, Ctrl+F9,
// Ctrl+F1 go to the engine) and overrides the Cadastro_* handlers it needs.
#include "core/telas/FormCadastro.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <vector>

class ClsCadastro;
class ContextoSistema;
class CtrlText;
class DBFunc;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace cadastro {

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
};

// What kind of control a row of the control table is.
enum class Tipo {
    Caixa,  // a text box; its Tag is the input kind letter ("N", "T", "CPF", … or "" for none)
    Lookup, // a CtrlText
    Marca,  // a check box; the label column holds its caption
    Combo,  // a combo box, filled by the form
    Rotulo, // a label that shows a column (bound like a text box)
    Botao,  // a button of the form's own, its caption in the label column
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
};

// A column of a lookup's search list: caption and width (twips, 0 keeps the lookup's own).
struct Coluna {
    QString nome;
    QString rotulo;
    double largura = 0;
    bool visivel = true;
};

// One lookup of the Interfaces table, opened at load with CtrlText::Abre; its columns are
// given their captions after the lookup builds them (AposMontarCampos).
struct Lookup {
    QString controle; // "CtrlListar", "CtrlCidade"
    QString sql;
    QString codigo;
    QString descricao;
    QString campoPadrao; // default search column; empty means the description column
    std::vector<Coluna> colunas = {};
};

// The arguments of the engine's Inicializa (the form and the data-access object aside).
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

// A whole register: its name, caption, control table and Interfaces table.
struct Definicao {
    QString nome;   // the form's objectName ("FrmTrans")
    QString titulo; // its caption
    std::vector<Controle> controles;
    Interfaces interfaces;
    QString sair = QStringLiteral("Sai&r"); // CmdSair's caption ("&Sair" on some registers)
    bool listar = true;                     // the form has CmdListar
};

// "Text(3)" → "Text_3"; other names unchanged.
QString NomeObjeto(const QString& nome);

} // namespace cadastro

class FormularioCadastro : public QWidget, public FormCadastro {
    Q_OBJECT
public:
    FormularioCadastro(ContextoSistema& ctx, cadastro::Definicao definicao, QWidget* parent = nullptr);
    ~FormularioCadastro() override;

    // The record-form engine (public, as the drill-down reaches an open register through it).
    ClsCadastro& Cadastro() const;
    ContextoSistema& Contexto() const { return m_ctx; }
    DBFunc& Banco() const;
    // The tables the form was built from.
    const cadastro::Definicao& TabelasDoForm() const { return m_def; }

    // The controls, by the table's name ("Text(1)", "CtrlCidade") or the objectName; nullptr
    // when the form has none of that kind.
    QWidget* Controle(const QString& nome) const;
    QLineEdit* Text(int indice) const;
    QPlainTextEdit* TextoLongo(int indice) const;
    CtrlText* CtrlLookup(const QString& nome) const;
    QCheckBox* Check(const QString& nome) const;
    QComboBox* Combo(const QString& nome) const;
    QPushButton* Botao(const QString& nome) const;
    // The label built for a control.
    QLabel* RotuloDe(const QString& nome) const;
    // The text a text box (single or multi-line) shows; empty for another control.
    QString TextoDe(const QString& nome) const;

    // Boxes of the dialog service under the program's title (or the title given).
    void Informa(const QString& texto, const QString& titulo = QString()) const;
    bool Pergunta(const QString& texto, const QString& titulo = QString()) const;

    // FormCadastro: the drill-down and the shared form helpers.
    int ModoCadastro() const override;
    void DefineCodigoCadastro(const QString& codigo) override;
    void AdicionaCadastro() override;

protected:
    // The load: opens the lookups of the Interfaces table (then Form_Load), sets the engine's
    // access object, calls Inicializa and BuscaCampos. Call it at the end of the constructor of
    // the form (a form not loaded by then is loaded when first shown).
    void Carrega();
    bool Carregado() const { return m_carregado; }
    // Before Carrega: what is known only when the form loads (a filter or a lookup query built
    // from a value its opener set).
    void DefineFiltro(const QString& filtro) { m_def.interfaces.inicializa.filtro = filtro; }
    void DefineSqlLookup(const QString& controle, const QString& sql);

    // After the lookups were opened, before the engine starts: lookups the form opens itself
    // (company, customer) and anything else of its own load.
    virtual void Form_Load() {}
    // The engine's events (their argument as the engine gives it).
    virtual void Cadastro_Limpar() {}
    virtual void Cadastro_Edit(bool& Enabled) { (void)Enabled; }
    virtual void Cadastro_GravaCampos() {}
    virtual void Cadastro_Novo() {}
    virtual void Cadastro_ValidaGravar(bool& Cancel) { (void)Cancel; }
    virtual void Cadastro_ValidaExcluir(bool& Cancel) { (void)Cancel; }
    virtual void Cadastro_ValidaCancelar(bool& Cancel) { (void)Cancel; }
    virtual void Cadastro_AposExclusao() {}
    virtual void Cadastro_BuscaCampos() {}
    virtual void Cadastro_AposGravar() {}
    virtual void Cadastro_SalvaEdit(qint32& CodAlt) { (void)CodAlt; }

    // The grid that holds the labels and controls (rows in the table's order), for a form that
    // adds a detail frame or a list of its own below them.
    QGridLayout* Grade() const { return m_grade; }

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void Monta();
    QWidget* CriaControle(const cadastro::Controle& c);
    void ObservaTeclas(QWidget* w);
    bool TeclaDoForm(QKeyEvent* tecla);

    ContextoSistema& m_ctx;
    cadastro::Definicao m_def;
    ClsCadastro* m_cadastro = nullptr;
    QGridLayout* m_grade = nullptr;
    QHash<QString, QWidget*> m_controles; // by objectName
    QHash<QString, QLabel*> m_rotulos;    // by the control's objectName
    bool m_carregado = false;
};
