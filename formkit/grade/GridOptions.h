#pragma once
#include <QPointer>
#include <QToolButton>

class ContextoSistema;
class QAction;
class QMenu;
class QTableView;
class QAbstractItemModel;

// The menu button beside a grid: header-click sorting, per-user column order, widths, sort and
// marker style, automatic sizing, Ctrl+C copy of the current cell, the form view, export, and for
// the maker's session the replacement of the grid's SQL (table GridOptions). Any grid gets it with
// GridOptions::Anexa.
class GridOptions : public QToolButton {
    Q_OBJECT
public:
    explicit GridOptions(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~GridOptions() override;

    // One call: the button placed beside the grid (after it in the grid's box layout, else over its
    // top-right corner), attached, with AutoSave and Ordena on.
    static GridOptions* Anexa(ContextoSistema& ctx, QTableView* grade, const QString& nome = QString(),
                              const QString& sql = QString());

    void Inicializa(QTableView* grade, QObject* controle = nullptr, const QString& nome = QString(),
                    const QString& sql = QString());
    int GetColSel() const;
    void Reseta();
    // The refresh after the grid was bound to new data (also run by the menu's toggles).
    void AtualizaVinculo();

    bool AutoSave() const { return m_autoSave; }
    void setAutoSave(bool v);
    QString Nome() const { return m_nome; }
    void setNome(const QString& n);
    bool ColunasAutoSize() const { return m_autoSize; }
    void setColunasAutoSize(bool v);
    bool MenuAjustar() const { return m_menuAjustar; }
    void setMenuAjustar(bool v);
    bool Ordena() const { return m_ordena; }
    void setOrdena(bool v);
    // The effective SQL: the configured text with every "@@filtro" replaced by Filtro.
    QString ConsultaSQL() const;
    void setConsultaSQL(const QString& sql);
    void setFiltro(const QString& f);

    QString Chave() const { return m_chave; }
    QMenu* Menu() const { return m_menu; }
    int Marcador() const { return m_marcador; }
    void DefineMarcador(int estilo, bool grava = true);
    // The grid's setting that offers the marker choice: the grid's property "MarcadorUsuario" = 1.
    static constexpr const char* kPropriedadeMarcador = "MarcadorUsuario";

    // A header click as the user makes it.
    void CliqueCabecalho(int coluna);

Q_SIGNALS:
    void ConfiguraColunas();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    ContextoSistema& m_ctx;
    void RestauraOrdemColunas();
    void DimensionaColunas();
    void TrabalhoPendente();
    void SalvaOrdem();
    void CarregaMarquee();
    void AlternaFormulario(bool ligado);
    QAction* Acao(const char* nome, const QString& texto, bool marcavel = false);

    QPointer<QTableView> m_grade;
    QPointer<QObject> m_controle;
    QMenu* m_menu = nullptr;
    QString m_nome, m_chave, m_consulta, m_filtro;
    bool m_autoSave = false, m_autoSize = false, m_menuAjustar = false, m_ordena = false;
    bool m_ascendente = false; // flips before each sort, so the first click sorts ascending
    QVector<int> m_ordemLembrada;
    bool m_temOrdemLembrada = false;
    int m_marcadorProjeto = 3;
    int m_marcador = 3;
    void EmiteConfiguraColunas();
    bool m_pendenteTamanho = false, m_pendenteOrdem = false, m_dentro = false, m_proprio = false;
    QWidget* m_formulario = nullptr;
};

// Header-click sorting and Ctrl+C copy for a grid, without the menu.
class ClsOrdenaTDBGrid : public QObject {
    Q_OBJECT
public:
    explicit ClsOrdenaTDBGrid(QObject* parent = nullptr);
    void Inicializa(QTableView* grade, QObject* controle = nullptr);
    void CliqueCabecalho(int coluna);

Q_SIGNALS:
    void AposReordenar();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QPointer<QTableView> m_grade;
    bool m_ascendente = false;
};

// Sorts the rows of a grid's model by the field of a column: on the server for the paging model,
// in memory for a recordset, by the model's own sort otherwise. False (nothing sorted) for a long
// text column. texto receives the sort as the settings keep it ("[campo] ASC").
bool OrdenaModeloGrade(QAbstractItemModel* modelo, int coluna, bool ascendente, QString* texto = nullptr);
// Copies the text of the grid's current cell to the clipboard.
void CopiaCelulaAtual(QTableView* grade);
