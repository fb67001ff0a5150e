#pragma once
// A register form built from its tables (Definicao.h).
//
// Recipe for a new register (flat ones: masterdata/FrmTrans.cpp, FrmCadFor.cpp; with tabs and a
// frame: masterdata/producao/FrmCadGrupo.cpp; a form of no record, naming no table:
// masterdata/FrmAltCal.cpp, FrmPosCal.cpp); register it by name in the library's registration
// (a row of its RegistraFormularios table) so its menu item enables itself. A master with a detail grid:
//
//   class FrmCadGrupoMotivo : public FormularioCadastro {
//   public:
//       explicit FrmCadGrupoMotivo(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas()) { Carrega(); }
//   protected:
//       void Cadastro_ValidaExcluir(bool& Cancel) override;   // the form's own handlers
//   private:
//       static cadastro::Definicao Tabelas();
//   };
//
//   cadastro::Definicao FrmCadGrupoMotivo::Tabelas()
//   {
//       using namespace cadastro;
//       Definicao d;
//       d.nome = "FrmCadGrupoMotivo";
//       d.titulo = "Grupos e Motivos";
//       // clang-format off
//       d.controles = {
//           // control  column       label         input kind   length  notes                        tab  frame
//           {"Text(0)", "Codigo",    "Código:",    "N",         18,     CaixaCodigo | Desabilitado, "",  "FraGrupo"},
//           {"Text(1)", "Descricao", "Descrição:", "T",         60,     Nenhuma,                    "",  "FraGrupo"},
//           {"OptMaq",  "Tipo",      "Máquina",    Tipo::Opcao, 0,      Nenhuma,  "", "FraGrupo", 1},  // one column,
//           {"OptMan",  "Tipo",      "Manual",     Tipo::Opcao, 0,      MesmaLinha, "", "FraGrupo", 0}, // one group
//       };
//       d.molduras = {{"FraGrupo", "Dados do Grupo:"}};
//       d.abas = {{"TabMotivos", "Motivos"}};
//       d.detalhes = {{.nome = "GrdMotivos", .tabela = "CadGrupoMaqParada", .chaves = {{"AutoGruMaq", "Codigo"}},
//                      .chaveLinha = "Auto",
//                      .colunas = {ClsColuna("AutoAponParada", "Motivo", 3000)
//                                      .ComLookup("Select Auto,Descricao from CadAponParada order by Descricao")},
//                      .aba = "TabMotivos"}};
//       d.regras = {{validacao::Teste::EmBranco, "Text(1)", "Informe a descrição.", "Text(1)"}};
//       d.comandos = {{"CmdTestar", "&Testar"}};                    // before CmdSair
//       d.gruposOpcao = {{"Tipo", 0}};                               // a null Tipo shows "Manual"
//       d.dicas = {{"Text(1)", "Nome do grupo"}};                    // tooltips
//       d.aberturas = {{"FrmCadAponParada", "", Qt::Key_F10}};       // F10 opens the reasons
//       d.interfaces = {
//           "",                                                       // access object
//           {{"CtrlListar", "Select Codigo,Descricao from CadGruMaq order by Descricao", "Codigo", "Descricao",
//             {}, {{"Codigo", "Código"}, {"Descricao", "Descrição"}}}},  // lookups and their columns
//           {0, "CadGruMaq", "Codigo", 1, "", "Descricao", ""},         // Inicializa
//       };
//       // clang-format on
//       return d;
//   }
//
// The builder makes, in the table's order: a label (aligned label column) and the control of
// each row, named as the table names it ("Text(3)" becomes the objectName "Text_3"), with its
// "DataField", its "Tag" (typed input through EntradaTipada), its maximum length and a width
// from that length; lookups are CtrlText, check boxes QCheckBox, combos QComboBox, option
// buttons QRadioButton, multi-line boxes QPlainTextEdit; rows go to their tab page and frame.
// Below them the buttons CmdAdicionar, CmdExcluir, CmdListar, the extra commands and CmdSair,
// the hidden default CmdTab (Enter moves to the next field) and the hidden list lookup
// CtrlListar when the Interfaces table opens it. Carrega() is the old form load: it opens each
// lookup with its query and column captions, hands the engine its controls, sets the access
// object, calls Inicializa and BuscaCampos. The detail's rows are read with the record and saved
// with it, in its transaction and change log; a detail marked imediato writes each row at once
// instead, as lists kept outside the record's save do (masterdata/postos/FrmCadPosto.cpp: prices
// typed on a blank line, operations through a dialog and three buttons of the table); a detail
// shown as a list with its row's editor in frames inside its frame (Vista::Lista), and a link
// panel of the tables (vinculos), are masterdata/FrmCadTur2.cpp's time bands and workstations. A
// form of no record (Inicializa names no table: a dialog, or lookups with lists written at once) is
// masterdata/postos/FrmCadOpe.cpp and masterdata/produtos/FrmCadCompMP.cpp. The form
// sees its keys before its controls (Page Up/Down, F5, Esc, Ctrl+F9, Ctrl+F1 go to the engine) and
// overrides the Cadastro_*, Cmd*_Click and Detalhe_* handlers it needs.
#include "core/base/Dialogos.h"
#include "core/telas/FormCadastro.h"
#include "formkit/cadastro/Definicao.h"
#include "formkit/cadastro/DonoArvore.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class ArvoreCadastro;
class ClsCadastro;
class ContextoSistema;
class CtrlText;
class DBFunc;
class DetalheCadastro;
class BlocoLinhas;
class GradeDetalhe;
class ListaDetalhe;
class PainelVinculo;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QBoxLayout;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class Recordset;

class FormularioCadastro : public QWidget, public FormCadastro, public cadastro::DonoArvore {
    Q_OBJECT
public:
    FormularioCadastro(ContextoSistema& ctx, cadastro::Definicao definicao, QWidget* parent = nullptr);
    ~FormularioCadastro() override;

    // The record-form engine (public, as the drill-down reaches an open register through it).
    ClsCadastro& Cadastro() const;
    ContextoSistema& Contexto() const override { return m_ctx; }
    DBFunc& Banco() const override;
    // The tables the form was built from.
    const cadastro::Definicao& TabelasDoForm() const { return m_def; }
    // A form of no record: its tables name no table for the engine (see cadastro::Inicializa).
    bool SemRegistro() const { return m_def.interfaces.inicializa.tabela.isEmpty(); }

    // The controls, by the table's name ("Text(1)", "CtrlCidade") or the objectName; nullptr
    // when the form has none of that kind.
    QWidget* Controle(const QString& nome) const;
    QLineEdit* Text(int indice) const;
    QPlainTextEdit* TextoLongo(int indice) const;
    CtrlText* CtrlLookup(const QString& nome) const;
    QCheckBox* Check(const QString& nome) const;
    QComboBox* Combo(const QString& nome) const;
    QPushButton* Botao(const QString& nome) const;
    QRadioButton* Opcao(const QString& nome) const;
    // A label of the table (Tipo::Rotulo); RotuloDe gives the label built beside a control.
    QLabel* Rotulo(const QString& nome) const;
    // The tab widget (nullptr without tabs), a tab page or a frame by its name.
    QTabWidget* Abas() const { return m_abas; }
    QWidget* Pagina(const QString& nome) const { return m_paginas.value(nome); }
    QGroupBox* Moldura(const QString& nome) const;
    // The place of the form's own widgets in a tab page or a frame of its tables (empty: the area
    // above the tabs), made on first asking and the same box after: the form adds to it and never
    // to the layouts the kit built.
    QBoxLayout* Espaco(const QString& nome, cadastro::Lugar lugar = cadastro::Lugar::Abaixo);
    // A detail of the tables by its name (the grid's objectName): its rows and its grid.
    DetalheCadastro* Detalhe(const QString& nome) const;
    GradeDetalhe* GradeDe(const QString& nome) const;
    // The lines block of the definition's linhas named nome (its grid's objectName).
    BlocoLinhas* BlocoDe(const QString& nome) const;
    // A detail shown as a list with its row's editor (Vista::Lista), by its name.
    ListaDetalhe* ListaDe(const QString& nome) const;
    // A tree of the tables (Definicao::arvores) by its control's name.
    ArvoreCadastro* ArvoreDe(const QString& nome) const;
    // A link panel of the tables (Definicao::vinculos) by its name.
    PainelVinculo* PainelDe(const QString& nome) const;
    // The option buttons of a column, in the table's order.
    std::vector<QRadioButton*> Opcoes(const QString& coluna) const;
    // The value the chosen option stands for (the group's seNenhum when none is chosen).
    QVariant ValorOpcoes(const QString& coluna) const;
    // The label built for a control.
    QLabel* RotuloDe(const QString& nome) const;
    // The text a text box (single or multi-line) shows; empty for another control.
    QString TextoDe(const QString& nome) const;

    // Fills every bound control (the engine's, the option groups and combos of a column) from the
    // current row of linha, the columns it has, without moving or changing mode: duplicating a
    // record into a new one.
    void PreencheDe(const Recordset& linha);

    // Boxes of the dialog service under the program's title (or the title given).
    void Informa(const QString& texto, const QString& titulo = QString()) const override;
    bool Pergunta(const QString& texto, const QString& titulo = QString()) const;
    // A question whose Enter answers padrao (Não where a Yes destroys or rewrites data).
    bool Pergunta(const QString& texto, Dialogos::Resposta padrao) const;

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
    // A form of no record: the key a detail tied to a value the form holds (its chaves name no
    // control) goes under; its rows are read under it now, and rows written at once go under it.
    void DefineMestre(const QString& detalhe, const QVariantList& chave) override;
    // The engine started again on the tables' Inicializa (after Carrega): the first record of the
    // table's order is shown, as when the form was loaded.
    void ReiniciaCadastro();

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

    // The command buttons: a form that does more (or less) than the engine overrides these; the
    // engine's own action is what they do by default.
    virtual void CmdAdicionar_Click();
    virtual void CmdExcluir_Click();
    virtual void CmdListar_Click();
    virtual void CmdSair_Click();

    // A cell of a detail is about to change (coluna in lower case): Cancel keeps the old value
    // (say why); valor may be adjusted.
    virtual void Detalhe_ValidaCelula(const QString& detalhe, int linha, const QString& coluna, QVariant& valor,
                                      bool& Cancel)
    {
        (void)detalhe, (void)linha, (void)coluna, (void)valor, (void)Cancel;
    }
    // The edit dialog of a detail's row (a detail with dialogo; linha -1 for a new row of a detail
    // written at once): true when the row was handled.
    virtual bool Detalhe_EditaLinha(const QString& detalhe, int linha)
    {
        (void)detalhe, (void)linha;
        return false;
    }

    // A row of a detail written at once, inside its write's transaction, before it is written
    // (valores by lower-case column as they will be written, the master's key included; guardados
    // as read, empty for a new row): a message refuses the row and is shown once the transaction is
    // undone; values may be set (the next order of a list).
    virtual QString Detalhe_AntesDeGravar(const QString& detalhe, QVariantMap& valores, const QVariantMap& guardados)
    {
        (void)detalhe, (void)valores, (void)guardados;
        return QString();
    }

    // A button of the form's own (a command, a button of the control table) was clicked and its
    // checks (Definicao::regrasBotoes) passed.
    virtual void Botao_Click(const QString& nome) { (void)nome; }

    // A list detail's row is about to be written (valores by column, as its editor holds them):
    // Cancel keeps it in the editor (say why and put the focus where it belongs); values may be
    // adjusted.
    virtual void Detalhe_ValidaEditor(const QString& detalhe, QVariantMap& valores, bool& Cancel)
    {
        (void)detalhe, (void)valores, (void)Cancel;
    }

    // A control of the table (not a lookup's inner box) lost the focus to another control of the
    // window; leaving the window, or a menu opening, is not leaving it.
    virtual void Controle_LostFocus(QWidget* controle) { (void)controle; }
    // A key without Ctrl or Alt pressed in a control of the table, after the engine's keys and
    // the table's openings: true when the form took it.
    virtual bool Controle_KeyDown(QWidget* controle, int tecla)
    {
        (void)controle, (void)tecla;
        return false;
    }

    // Before Carrega: a control of the form's own that the engine binds by its DataField.
    void Vincula(QWidget* controle);

    // The grid that holds the labels and controls (rows in the table's order), for a form that
    // adds a detail frame or a list of its own below them.
    QGridLayout* Grade() const { return m_grade; }

    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    struct Bloco;
    void Monta();
    void MontaDetalhes();
    // The lines blocks (FormularioCadastroLinhas.cpp): built where their page or frame says, their
    // staged cells written inside the master's save.
    void MontaLinhas();
    void GravaLinhasComMestre();
    void LigaTabelas();
    QWidget* AbreRegistrado(const QString& nome, int modo = 0);
    const cadastro::GrupoOpcoes* RegrasDoGrupo(const QString& coluna) const;
    Bloco& BlocoDe(const QString& aba, const QString& moldura);
    const cadastro::Secao* SecaoDe(const QString& moldura) const;
    const cadastro::Detalhe* ListaDaMoldura(QString moldura) const;
    void MontaLista(DetalheCadastro* detalhe);
    static void DispoeLinhas(Bloco& bloco);
    // Everything in a frame's grid one row down, its first row left free (a grid above the rows).
    static void DesceUmaLinha(QGridLayout* g);
    QWidget* CriaControle(const cadastro::Controle& c);
    void ConectaEventos();
    void AplicaHabilitacoes();
    QVariantList ChaveMestre(const cadastro::Detalhe& d, bool comoMostrada = false) const;
    void CarregaDetalhes(bool vazios);
    void MostraColunasProprias();
    void MostraColunasProprias(const std::function<bool(const QString& coluna, QVariant& valor)>& valorDe);
    void GravaColunasProprias();
    void GravaColunasDefinidas();
    void MostraLigacoes();
    void GravaLigacoes();
    void LogaColunasProprias(qint32 codAlt);
    void LimpaColunasProprias();
    void ObservaTeclas(QWidget* w);
    bool TeclaDoForm(QKeyEvent* tecla);

    ContextoSistema& m_ctx;
    cadastro::Definicao m_def;
    ClsCadastro* m_cadastro = nullptr;
    QGridLayout* m_grade = nullptr;
    QHash<QString, QWidget*> m_controles; // by objectName
    QHash<QString, QLabel*> m_rotulos;    // by the control's objectName
    QHash<QString, QWidget*> m_paginas;   // tab pages and frames by name
    QTabWidget* m_abas = nullptr;
    QVBoxLayout* m_corpo = nullptr;
    std::vector<std::unique_ptr<Bloco>> m_blocos;
    QVector<QWidget*> m_vinculados;         // what the engine binds
    QHash<QString, QButtonGroup*> m_grupos; // option groups by lower-case column
    QHash<QString, QComboBox*> m_combos;    // combo boxes bound to a column, by lower-case column
    std::vector<DetalheCadastro*> m_detalhes;
    std::vector<GradeDetalhe*> m_grades; // beside m_detalhes; nullptr for a list detail
    std::vector<ListaDetalhe*> m_listas;
    std::vector<BlocoLinhas*> m_blocosLinhas;
    std::vector<PainelVinculo*> m_vinculos;
    std::vector<ArvoreCadastro*> m_arvores;
    QHash<QString, QVariantList> m_mestres; // DefineMestre's keys, by detail
    QHash<QString, QBoxLayout*> m_espacos;  // Espaco's boxes, by place and kind
    bool m_detalheMudando = false;
    bool m_carregado = false;
};
