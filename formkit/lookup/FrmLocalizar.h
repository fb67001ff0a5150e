#pragma once
#include "core/dados/Recordset.h"
#include "formkit/ClsColuna.h"
#include "formkit/lookup/SqlLookup.h"

#include <QDialog>
#include <QMap>
#include <QVariantList>

class ContextoSistema;
class CtrlText;
class DBFunc;
class ModeloPaginado;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

// The search dialog of the lookup control: the lookup's rows narrowed by a field, a condition and
// a keyword, optionally limited to 100 rows and filtered by a group of the hierarchy; the user
// picks one row (or several in the lookup's advanced filter mode). The keyword reaches the server
// as a bound value against the lookup wrapped as a derived table; the list pages from the server.
class FrmLocalizar : public QDialog {
    Q_OBJECT
public:
    explicit FrmLocalizar(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmLocalizar() override;

    void Abre(CtrlText* ObjetoParent, const QString& Rotulo, DBFunc* Banco, const QString& Tabela,
              const QVector<Recordset::Campo>& Campos, const QVector<ClsColuna>& Colunas, const QString& CampoCodigo,
              const QString& CampoDescricao, const QString& CampoPadrao, const QString& CampoHierarquia,
              const QString& CampoPai, const QString& CampoAutoH, const QString& CampoDescricaoH, const QString& SQLH,
              int CondicaoPadrao, int FocoPadrao, bool ColunasAutoSize, bool Limite);
    void MontaComboCampos();
    // Loads the list again with the current field, condition, keyword, group and limit.
    void Carrega();
    // Puts the current row on the first row of the whole list (the server counts the rows before
    // it, the pages up to it are read) whose field begins with texto, or equals it.
    bool Posiciona(const QString& campo, const QString& texto, bool exato);

    // Results, readable after the dialog closed.
    QString Codigo;
    int CondicaoSelecionada = 0;
    bool Limite = true;
    QString CampoPadrao;
    bool ProcurarAuto = true;
    int Foco = 0;

    ModeloPaginado* Rst() const { return m_modelo; }
    QLineEdit* PalavraChave() const { return m_text; }
    QTableView* Grade() const { return m_grade; }
    // The keyword condition and its bound values as the last load built them (empty: none).
    QString CondicaoPalavra() const { return m_condicaoPalavra; }
    // Text of the conditions' combo, by index.
    static QStringList Condicoes();
    // The conditions the right-click menus put on the list's columns (each column keeps the last
    // one chosen for it), joined, with their bound values after the keyword's.
    QString CondicaoColunas(QVariantList* valores = nullptr) const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void showEvent(QShowEvent* ev) override;

private:
    ContextoSistema& m_ctx;
    void Escolhe();
    void MontaArvore();
    void CliqueNo(QTreeWidgetItem* item);
    void LayoutColunas();
    void OrdenaCabecalho(int coluna);
    void ColunaRedimensionada(int coluna, int antes, int depois);
    void Personalizado(bool marcado);
    void Customiza();
    QString MontaCondicaoPalavra(QVariantList& valores);
    QString SecaoUsuario(const QString& sufixo) const;
    bool MultiSelecao() const;
    void MontaMenus();
    void AbreMenu(const QPoint& posicao);
    void FiltraColuna(int acao);

    QGroupBox* m_fmFiltros = nullptr;
    QComboBox* m_dbCampo = nullptr;
    QComboBox* m_dbCondicao = nullptr;
    QLineEdit* m_text = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancela = nullptr;
    QPushButton* m_cmdLoc = nullptr;
    QPushButton* m_cmdExcel = nullptr;
    QPushButton* m_cmdImprimir = nullptr;
    QPushButton* m_cmdAdd = nullptr;
    QPushButton* m_cmdTab = nullptr;
    QCheckBox* m_chkLimite = nullptr;
    QCheckBox* m_chkPersonalizado = nullptr;
    QLabel* m_lblNrReg = nullptr;
    QLabel* m_lblAviso = nullptr;
    QGroupBox* m_fmHierarquia = nullptr;
    QTreeWidget* m_tv1 = nullptr;
    QGroupBox* m_fmLista = nullptr;
    QTableView* m_grade = nullptr;
    ModeloPaginado* m_modelo = nullptr;

    CtrlText* m_ctrl = nullptr;
    DBFunc* m_banco = nullptr;
    QString m_tabela;
    SqlLookup m_sql;
    QVector<Recordset::Campo> m_campos;
    QVector<ClsColuna> m_colunas;
    QString m_campoCodigo, m_campoDescricao, m_campoPadrao;
    QString m_campoHierarquia, m_campoPai, m_campoAutoH, m_campoDescricaoH, m_sqlH;
    bool m_colunasAutoSize = false;
    bool m_hierarquia = false;
    QString m_filtroGrupo;
    QString m_direcao;
    QString m_ordemCabecalho;
    QString m_condicaoPalavra;
    bool m_carregando = false;
    QMenu* m_mnuNumerico = nullptr;
    QMenu* m_mnuTexto = nullptr;
    QMenu* m_mnuData = nullptr;
    int m_colunaMenu = -1;
    struct FiltroColuna {
        QString condicao;
        QVariantList valores;
    };
    QMap<int, FiltroColuna> m_filtrosColuna; // by the list's column
};
