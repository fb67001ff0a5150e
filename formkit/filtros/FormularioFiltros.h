#pragma once
#include "formkit/filtros/DefinicaoFiltros.h"

#include <QHash>
#include <QWidget>
#include <memory>

class ContextoSistema;
class ModeloPaginado;
class ObjetoImpressora;
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class RelatorioScripts;

// The base of every report-and-filter screen. A screen is its tables (filtros::Definicao: title,
// report, filter rows, frames, commands, result grid), its query, its report and its handlers:
//
//   class FrmRelX : public FormularioFiltros {
//   public:
//       explicit FrmRelX(ContextoSistema& ctx, QWidget* parent = nullptr)
//           : FormularioFiltros(ctx, Tabelas(), parent) { Carrega(); }
//   protected:
//       void Comando_Click(const QString& nome) override;   // "CmdVis": Visualiza(Formula())
//   };
//
// The builder makes a label and a control per filter row (named by the table, "Text(0)" as
// Text_0; text boxes get their input kind through EntradaTipada), the frames, the result area
// (the grid, or a widget of the screen's own given with DefineCorpo), the options below it and the
// command row ending with the exit button. The rows with a builder give the query's condition
// with bound values (Condicao) and the report's selection formula with escaped literals (Formula).
// The rows with a memory are restored when the screen opens and kept when it closes, per user.
class FormularioFiltros : public QWidget {
    Q_OBJECT
public:
    FormularioFiltros(ContextoSistema& ctx, const filtros::Definicao& definicao, QWidget* parent = nullptr);
    ~FormularioFiltros() override;

    const filtros::Definicao& Definicao() const { return m_def; }
    ContextoSistema& Contexto() const { return m_ctx; }

    // The controls of the rows, by the table's name ("Text(0)" or "Text_0").
    QWidget* Controle(const QString& nome) const;
    QLineEdit* Caixa(const QString& nome) const;
    CtrlText* Lookup(const QString& nome) const;
    QComboBox* Combo(const QString& nome) const;
    QCheckBox* Marca(const QString& nome) const;
    QRadioButton* Opcao(const QString& nome) const;
    QGroupBox* Moldura(const QString& nome) const;
    QPushButton* Botao(const QString& nome) const;
    QLabel* Rotulo(const QString& nome) const;
    // Shows or hides a row: its control and its label.
    void MostraFiltro(const QString& nome, bool visivel);
    // Grows the window (its sub-window inside the main window) to what its layout asks for now,
    // as far as the main window has room: a part shown later (a grid's tool row) is not cut.
    void CresceAoConteudo();
    // What a row holds as the memory keeps it: a box's text, a lookup's code, a combo's index, a
    // check or option as 1/0.
    QVariant Valor(const QString& nome) const;
    void DefineValor(const QString& nome, const QVariant& valor);

    // The rows' conditions for the screen's query joined with " AND " (empty when none), every
    // typed value a ? whose value goes, in order, into `valores`.
    QString Condicao(QVariantList& valores) const;
    // The same rows as the report's selection formula (the fields of `campo`, the values as
    // escaped literals of the formula language), joined with " AND ", after the screen's fixed part.
    QString Formula(const QString& fixa = QString()) const;
    // One row's part of either (empty when its control holds nothing usable).
    QString CondicaoDe(const filtros::Filtro& f, QVariantList& valores) const;
    QString FormulaDe(const filtros::Filtro& f) const;
    // The row of the table of that name ("Text(0)" or "Text_0"); nullptr when none.
    const filtros::Filtro* Linha(const QString& nome) const;

    // The company the user's group right on the table's menu object keeps the user to (0: none).
    qint32 EmpresaRestrita() const { return m_empresa; }

    // ---- The result grid
    QTableView* Grade() const { return m_grade; }
    ModeloPaginado* Modelo() const { return m_modelo; }
    // Reads the query (without ORDER BY) with its bound values into the grid; false after an SQL
    // error, which the data-access object reported.
    bool AbreGrade(const QString& consulta, const QVariantList& valores, const QString& ordem = QString());
    // The query grid's export (spreadsheet) and print of the grid as shown, titled by the screen.
    void ExportaGrade();
    // The grid printed landscape with every row, the total text in bold at the end.
    void ImprimeGrade(ObjetoImpressora* destino = nullptr, const QString& total = QString(), double tamanhoFonte = 8);

    // ---- The report, through the report launcher
    // A launcher for one run (NovoRelatorio of the report engine): hooks get its object.
    std::unique_ptr<RelatorioScripts> NovoRelatorio();
    // The screen's template previewed with the formula (caption: the table's), or exported to a
    // PDF file (arquivoPdf not empty). False when it failed (the launcher said why).
    bool Visualiza(const QString& formula, bool modal = true, bool prompt = true, bool configImpressao = true);
    bool Visualiza(RelatorioScripts& relatorio, const QString& formula, bool modal = true, bool prompt = true,
                   bool configImpressao = true);
    bool GeraPdf(const QString& formula, const QString& arquivoPdf);

    // Restores / keeps the rows' memory (the load and the close do it).
    void LeMemoria();
    void GravaMemoria();
    // One row's memory kept at once (a choice the screen keeps as soon as it is made).
    void GravaMemoria(const QString& nome);

protected:
    // Builds the screen from its tables, restores the memory, then calls Form_Load. The derived
    // constructor calls it last.
    void Carrega();
    // The result area of the screen's own (a tree), in place of the grid.
    void DefineCorpo(QWidget* corpo, int estica = 1, Qt::Alignment alinhamento = {});
    // A widget of the screen's own in the command row, at its left end.
    void AdicionaAoRodape(QWidget* w);
    // A result grid of the screen's own (its own model) that the export and print take.
    void DefineGrade(QTableView* grade);

    // ---- Handlers
    virtual void Form_Load() {}
    // A command of the table was pressed.
    virtual void Comando_Click(const QString& nome) { Q_UNUSED(nome); }
    // A row's control changed (a box left, a lookup's code, a combo, a check or option clicked).
    virtual void Filtro_Change(const QString& nome) { Q_UNUSED(nome); }
    // Before the memory is kept and the screen closes.
    virtual void Form_Unload() {}

    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    ContextoSistema& m_ctx;

private:
    QWidget* CriaControle(const filtros::Filtro& f, QWidget* dono);
    QString SecaoMemoria(const filtros::Filtro& f) const;
    void Monta();

    filtros::Definicao m_def;
    QHash<QString, QWidget*> m_controles; // by objectName
    QHash<QString, QGroupBox*> m_molduras;
    QHash<QString, QLabel*> m_rotulos; // by the control's objectName
    QHash<QString, QPushButton*> m_botoes;
    QBoxLayout* m_layoutCorpo = nullptr;
    QBoxLayout* m_rodape = nullptr;
    int m_rodapeProprios = 0; // the screen's own widgets at the left of the command row
    QWidget* m_corpo = nullptr;
    QTableView* m_grade = nullptr;
    ModeloPaginado* m_modelo = nullptr;
    qint32 m_empresa = 0;
    bool m_memoriaGravada = false;
};
