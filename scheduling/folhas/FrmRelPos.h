#pragma once
#include <QString>
#include <QWidget>

class ContextoSistema;
class ControleCodigoBarras;
class CtrlGrid;
class CtrlText;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// "Imprimir Posições": the positions of a range of orders (or of a customer's order number) as a
// tree with check boxes; "&Imprimir" prints the checked ones, last node first, through the
// dispatcher. The custom mode shows user-query list 36 instead, whose selected rows' Auto print.
// The positions editor opens it on a service order through its contract (TelaFichasPosicao).
class FrmRelPos : public QWidget {
    Q_OBJECT
public:
    explicit FrmRelPos(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmRelPos() override;

    // Reloads the tree for what is typed.
    Q_INVOKABLE void Verifica();
    // Fills the tree: the range Primeiro..Ultimo (Ultimo empty: Primeiro only) or, with "Número do
    // Pedido", the order number in Primeiro. The same selection again keeps the tree and its checks.
    Q_INVOKABLE void MontaList(const QString& Primeiro, const QString& Ultimo);
    // Checks the node of the position, when the tree has it.
    Q_INVOKABLE void SelecionaItem(qint32 Auto);
    // The positions of one service order ("Ordem de Serviço"), the one of AutoPos checked once the
    // pending events are through (0: none).
    void AbreOrdem(qint32 NrServ, qint32 AutoPos);
    void CmdConfirma_Click();

    QTreeWidget* Arvore() const { return TV1; }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    void DestacaSemArquivo();
    void AlternaModoConsulta();
    bool OSSemProgramacao(qint32 Auto);
    void ConfiguraAncoras();
    void Marca(bool todos);
    void LimpaArvore();

    ContextoSistema& m_ctx;
    qint32 m_empresa = 0;
    QString m_selecao;

    QRadioButton* Opt[2] = {};
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text[2] = {};
    QLabel* LbDes = nullptr;
    QLabel* Label5 = nullptr;
    CtrlText* CtrlText1 = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* CbSit = nullptr;
    QGroupBox* Frame2 = nullptr;
    QTreeWidget* TV1 = nullptr;
    QCheckBox* ChkMostrarSemArquivo = nullptr;
    QCheckBox* chkMedicao = nullptr;
    QCheckBox* ChkSomente = nullptr;
    QCheckBox* ChkModoConsulta = nullptr;
    CtrlGrid* CtrlConsulta = nullptr;
    ControleCodigoBarras* CodBarra = nullptr;
    QPushButton* CmdConfirma = nullptr;
    QPushButton* CmdSai = nullptr;
    QPushButton* CmdTab = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
};
