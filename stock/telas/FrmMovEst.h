#pragma once
#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVector>
#include <exception>
#include <functional>

class ContextoSistema;
class ClsRelatorio_Vinculado;
class CtrlText;
class QDate;
class DBFunc;
class ModeloPaginado;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;

// One extra condition of the card's move queries, set by the opener: a column of CadMovEst equal
// to a value (the value is bound; the column must be one of the moves' own).
struct CondicaoMovEst {
    QString Coluna;
    QVariant Valor;
};

// "Movimentações": the stock card of one product. The moves one by one with their running
// balance, or their totals per day, week or month, entries and exits apart (or in one list),
// under the company, location, kit, move-type and transfer choices; the exit statistics of the
// last months; a print of the moves with totals per move type and a chart of the daily or monthly
// totals of a period. It only reads moves.
class FrmMovEst : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString CodPro READ CodPro WRITE setCodPro)
public:
    explicit FrmMovEst(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmMovEst() override;

    // The product shown; setting it builds the card again.
    QString CodPro() const { return m_codPro; }
    void setCodPro(const QString& codigo);
    // Extra conditions every move query takes; setting them builds the card again.
    void setFiltroMovEst(const QVector<CondicaoMovEst>& condicoes);
    QVector<CondicaoMovEst> FiltroMovEst() const { return m_filtro; }

    // The view mode (0 one by one, 1 daily, 2 weekly, 3 monthly, 4 one list).
    int Modo() const { return m_modo; }

    // Builds the card: the condition of the choices, the two grids of the mode and the statistics.
    void Kardex();
    // The print of the moves of the period with totals per move type (mode 0).
    void Imprime();
    // The chart of the period's daily or monthly totals (modes 1 to 3).
    void GeraGrafico();

    CtrlText* CtrlEmp = nullptr;
    QLabel* LblLocEst = nullptr;
    QComboBox* DbLocEst = nullptr;
    QLabel* LblVendaKit = nullptr;
    QComboBox* DbVendaKit = nullptr;
    QListWidget* List1 = nullptr;
    QCheckBox* ChkIgnMovTransf = nullptr;
    QRadioButton* Opt[5] = {};
    QLabel* LblEntradas = nullptr;
    QTableView* DbGridEnt = nullptr;
    QLabel* LblSaidas = nullptr;
    QTableView* DbGridSai = nullptr;
    // Row details: CE quantity and remark of each grid, and the move's checker.
    QLabel *LblCEEnt = nullptr, *LblObsEnt = nullptr, *LblCESai = nullptr, *LblObsSai = nullptr;
    QLabel* LblConferente = nullptr;
    QLineEdit* Text[2] = {};
    QPushButton* CmdImprimir = nullptr;
    QPushButton* CmdGrafico = nullptr;
    // The exit statistics.
    QLabel *LblUlt3Meses = nullptr, *LblUlt3MesesAnoAnt = nullptr, *LblUltAno = nullptr, *LblMediaMensal = nullptr;

    // Where the print and the chart go instead of the preview (tests export them): the launcher
    // with its parameters set, the selection formula, and the subreport's condition.
    std::function<void(ClsRelatorio_Vinculado&, const QString& formula, QString& subrelatorio)> AoImprimir;

    ModeloPaginado* ModeloEntradas() const { return m_entradas; }
    ModeloPaginado* ModeloSaidas() const { return m_saidas; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Condicao {
        QString texto;
        QVariantList valores;
    };
    Condicao MontaCondicao() const;
    void AbreGrades(const Condicao& c);
    void ConfiguraColunas();
    void Estatisticas(const Condicao& c);
    void MostraDetalhe(bool entrada, int linha);
    void MudaModo(int modo);
    void Registra(const QString& rotina, int linha, const std::exception_ptr& erro);
    void Trata(const QString& rotina, const std::function<void(int& linha)>& corpo);
    bool Bloqueado(const char* objeto) const;
    bool LePeriodo(bool obrigatorio, QDate& de, QDate& ate);
    DBFunc& Banco() const;

    ContextoSistema& m_ctx;
    QString m_codPro;
    QVector<CondicaoMovEst> m_filtro;
    int m_modo = 0;
    bool m_carregado = false;
    ModeloPaginado* m_entradas = nullptr;
    ModeloPaginado* m_saidas = nullptr;
};
