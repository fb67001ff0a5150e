#pragma once
#include <QVariantList>
#include <QWidget>

class ContextoSistema;
class CtrlText;
class ModeloPaginado;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RodapeGrade;

// The sequence grouping screen: a listing of candidate sequences of grouping workstations and
// the open group (CadSeq.AutoAgru), with adding and removing by hand and the two bulk
// procedures over the whole listing.
class FrmAgruOS2 : public QWidget {
    Q_OBJECT
public:
    explicit FrmAgruOS2(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Opens the group of a sequence (the positions editor calls it by name).
    Q_INVOKABLE void AbreProg(qint32 Programa);
    Q_INVOKABLE void AbreProg(const QString& Programa);

    // The listing's query with its bound values (the bulk actions and the benchmark read it).
    struct Consulta {
        QString sql;
        QVariantList valores;
    };
    Consulta ConsultaListagem() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Form_Load();
    void CarregaConfiguracao();
    void GravaConfiguracao();
    void AtualizaListagem();
    void AtualizaAgrupamento();
    void CmdAdd_Click();
    void CmdDel_Click();
    void CmdLimpar_Click();
    void TodosDaListagem(bool agrupar);
    // The condition of the listing (without "where"), its values, and the fixed type's condition.
    QString Condicoes(QVariantList& valores) const;
    QString CondicaoTipoFixo() const;
    qint32 ChaveGrupo() const;
    // The Programa of the selected rows of a grid, in grid order.
    QList<qint32> Selecionados(QTableView* grade, ModeloPaginado* modelo) const;
    void Seleciona(QTableView* grade, ModeloPaginado* modelo, bool inverte);
    void Rodape(RodapeGrade* rodape, ModeloPaginado* modelo, const QString& soma, const QVariantList& valores);
    void MostraTotal(RodapeGrade* rodape, double total);

    ContextoSistema& m_ctx;
    qint32 m_empresa = 0;
    int m_tipoFixo = 0; // 1 normal orders only, 2 rework orders only
    QGroupBox* FmLista = nullptr;
    QLineEdit* Text[3] = {};
    QComboBox* CbSit = nullptr;
    CtrlText* CtrlPosto = nullptr;
    CtrlText* CtrlEmp = nullptr;
    QComboBox* CbTipo = nullptr;
    QComboBox* CbAgrupado = nullptr;
    QCheckBox* ChkSomentePai = nullptr;
    QPushButton* CmdVisualizar = nullptr;
    QTableView* DbGridLista = nullptr;
    RodapeGrade* RodapeLista = nullptr;
    QLabel* LblLista = nullptr;
    ModeloPaginado* m_lista = nullptr;
    // The keys (Programa) of the rows the last listing read, joined by ",".
    QString m_programasListados;
    QGroupBox* FmAgrupamento = nullptr;
    QLineEdit* TextA = nullptr;
    QPushButton* CmdVisA = nullptr;
    QTableView* DbGridA = nullptr;
    RodapeGrade* RodapeA = nullptr;
    QLabel* LblA = nullptr;
    ModeloPaginado* m_grupo = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdDel = nullptr;
    QPushButton* CmdLimpar = nullptr;
    QPushButton* CmdAgruparTodos = nullptr;
    QPushButton* CmdDesagrupaTodos = nullptr;
};
