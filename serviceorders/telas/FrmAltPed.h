#pragma once
#include <QDate>
#include <QSet>
#include <QVariant>
#include <QWidget>

class ContextoSistema;
class CtrlText;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// "Alterar Pedido e Data de Entrega": a list of service orders, filled from the filters, the
// request list or the CNC import, whose ticked orders get a new customer order number, delivery
// date, order group and lead time ("&Alterar") or a new situation ("Alterar &Situação").
class FrmAltPed : public QWidget {
    Q_OBJECT
public:
    explicit FrmAltPed(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmAltPed() override;

    // One ticked line; an order already in the list is left as it is.
    void AddOS(qint32 NrServ, const QString& Cliente, const QString& Ordem, const QString& Desenho,
               const QVariant& DtEntr, int Situacao, const QString& Grupo, bool RNC, const QVariant& Data,
               const QVariant& LeadTime, const QVariant& DataInicioMinimo);
    // Adds, through AddOS, the orders a condition on cados (alias c) finds, by number.
    void AdicionaOrdens(const QString& Condicao, const QVariantList& Valores, int Limite = -1);
    // The row limit of a cbTop text: a whole number, none for "Todos" (-1), else 100.
    static int LimiteRegistros(const QString& Texto);

    // The filter's condition and its bound values; false when the CNC program gives no order.
    bool MontaFiltro(QString& Condicao, QVariantList& Valores);
    void CmdVis_Click();
    void CmdAlterar_Click();
    void CmdAltSit_Click();
    void CmdMais_Click();
    // The numbers of the ticked lines, in list order.
    QVector<qint32> Marcadas() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Tecla(int tecla);
    void Progresso(int i, int n);
    void Termina();
    // The order-data change of one order, in its own transaction.
    void AlteraOrdem(qint32 NrServ, bool AltDataEntrPedido);
    // The new date and lead time read as their boxes' kinds; a refusal tells the clerk.
    bool ValidaDados();

    ContextoSistema& m_ctx;
    QString m_titulo;
    qint32 m_empresa = 0;
    bool m_bloqMatriz = false;
    QString m_mudarOSProgramacao;
    QSet<qint32> m_naLista;
    QLineEdit* Text[11] = {};
    QLabel* LblCNC = nullptr;
    CtrlText* CtrlCli = nullptr;
    CtrlText* CtrlEmp = nullptr;
    CtrlText* CtrlGruOS = nullptr;
    QComboBox* CbTipoOS = nullptr;
    QComboBox* DbSitF = nullptr;
    QComboBox* DbSit = nullptr;
    QComboBox* cbTop = nullptr;
    QGroupBox* FraDados = nullptr;
    QPushButton* CmdAlterar = nullptr;
    QPushButton* CmdMais = nullptr;
    QTreeWidget* LV1 = nullptr;
    QLabel* LbReg = nullptr;
};
