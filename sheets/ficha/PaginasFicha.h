#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

class ContextoSistema;
class DBFunc;
class EditorDaFicha;
class GridOptions;
class ModeloGradeEditavel;
class ModeloLinhas;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The sheet editor's pages of the part's dimensions (9), the drawing's revisions (10) and the
// deviations and exclusions (11). The dimensions are typed into their grid and written at once;
// a revision or a note is written by its page's button, and the page's list is read again.
class PaginasFicha : public QObject {
    Q_OBJECT
public:
    // Builds the three pages' controls inside the editor's tab pages.
    PaginasFicha(EditorDaFicha& editor, ContextoSistema& ctx);

    // When the editor loads: the lists' queries on their options controls.
    void Inicializa();
    // Everything the pages show for the record shown (or the new sheet's number).
    void AtualizaTodas();

    void AtualizaDim();
    void AtualizaGridRev();
    void LimpaRevisao();
    void CmdGerarRev_Click();
    void CmdSalvarRev_Click();
    void DbGridRev_DblClick();

    void AtualizaGridDesv();
    void CarregaDesvio(qint32 Auto);
    void CmdNovoDesv_Click();
    void CmdSalvaDesv_Click();
    void ExcluiDesvios();

    QTableView* GradeRev() const { return m_gridRev; }
    QTableView* GradeDesv() const { return m_gridDesv; }
    QTableView* GradeDim() const { return m_gridDim; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontaDimensoes();
    void MontaRevisoes();
    void MontaDesvios();
    void EscondeAuto(QTableView* grade, ModeloLinhas* modelo);
    void Carrega(GridOptions* opcoes, QTableView* grade, ModeloLinhas* modelo, const QString& filtro,
                 const QVariantList& valores, const QString& rotina);
    qint32 Cliente() const;
    QString Desenho() const;

    DBFunc& Banco() const;
    void Informa(const QString& texto) const;
    bool Pergunta(const QString& texto) const;

    EditorDaFicha& m_editor;
    ContextoSistema& m_ctx;
    QTableView *m_gridDim = nullptr, *m_gridRev = nullptr, *m_gridDesv = nullptr;
    ModeloGradeEditavel* m_dim = nullptr;
    ModeloLinhas *m_rev = nullptr, *m_desv = nullptr;
    GridOptions *m_opcoesRev = nullptr, *m_opcoesDesv = nullptr;
    QLineEdit* m_txtRev[2] = {};
    QCheckBox* m_chkRevAltera = nullptr;
    QPlainTextEdit* m_txtDesv = nullptr;
    QRadioButton *m_optDesv = nullptr, *m_optExc = nullptr;
};
