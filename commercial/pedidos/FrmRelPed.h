#pragma once
#include "formkit/filtros/FormularioFiltros.h"

#include <QString>
#include <QVariantList>

class ContextoSistema;
class CtrlText;
class DBFunc;
class ModeloPaginado;
class ObjetoImpressora;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// "Relatório de Pedido Interno": internal orders filtered by situation, period, customer,
// movement type, company, item drawing or description, purchase order and customer order number,
// one row per order, per customer ("Agrupar por Cliente") or per item ("Visualizar Itens"), with
// the grand totals of value, invoiced and pending value. The grid reads its rows a page at a time.
class FrmRelPed : public FormularioFiltros {
    Q_OBJECT
public:
    explicit FrmRelPed(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmRelPed() override;

    enum Visao { Pedidos = 0, Clientes = 1, Itens = 2 };
    // The view the boxes choose ("Visualizar Itens" over "Agrupar por Cliente").
    Visao VisaoAtual() const;
    // The condition of the boxes (" WHERE …") with its bound values in order; false after a
    // message (a filter the lookups refused).
    bool MontaCondicao(QString& condicao, QVariantList& valores);
    // The query of a view with a condition (without its ORDER BY, which Ordem gives); the customer
    // view names the condition twice.
    QString ConsultaVisao(Visao visao, const QString& condicao) const;
    QString Ordem(Visao visao) const;
    // The totals line of a view: Total, TotFat, TotPend (the three expressions below, same
    // results) and the view's row count. It names the condition twice: its values go twice.
    QString ConsultaTotais(Visao visao, const QString& condicao) const;
    // The FROM of every query: orders, their lines and customers.
    static QString De(int casas = 2);
    // The three totals' expressions of the report.
    QString ExpressaoTotal() const;
    static QString ExpressaoTotFat();
    static QString ExpressaoTotPend();

    void CmdVisualizar_Click();
    void CmdImprimir_Click();
    void CmdExcel_Click();
    // A double-click on row linha of the grid.
    void DBGridGeral_DblClick(int linha);
    // Captions, widths and formats of the columns of the view shown.
    void Faz_Grid();

    // Where "&Imprimir" prints (tests: a PDF); nullptr: the printer-choice step and the printer.
    ObjetoImpressora* DestinoImpressao = nullptr;

    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QLineEdit* Text[5] = {};
    QCheckBox *ChkHoje = nullptr, *ChkAgruCli = nullptr, *chkVerItem = nullptr, *ChkVisFat = nullptr;
    QRadioButton* OpOrd[3] = {};
    QRadioButton* OptIt[2] = {};
    CtrlText *CtrlCli = nullptr, *CtrlEmp = nullptr, *CtrlMov = nullptr;
    QComboBox* CbSit = nullptr;
    QLabel *LblItem = nullptr, *LblTotal = nullptr;
    QPushButton *CmdVisualizar = nullptr, *CmdImprimir = nullptr, *CmdExcel = nullptr, *CmdSair = nullptr;
    QTableView* DBGridGeral = nullptr;
    ModeloPaginado* DataGeral = nullptr;

protected:
    void Form_Load() override;
    void Comando_Click(const QString& nome) override;
    void Filtro_Change(const QString& nome) override;

private:
    void AbreGrade(Visao visao, const QString& condicao, const QVariantList& valores);
    // The totals line; answers the view's row count (-1 when the totals failed).
    int MostraTotais(Visao visao, const QString& condicao, const QVariantList& valores);
    void MostraLinhaTotais(const QVariant& total, const QVariant& faturado, const QVariant& pendente);
    DBFunc& Banco() const;
    // The sums may take the lines' net prices as whole numbers (output decimals 0 to 4).
    bool Inteiros() const;

    int m_casas = 2;
    Visao m_visao = Pedidos;
};
