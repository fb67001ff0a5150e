#pragma once
#include "formkit/filtros/FormularioFiltros.h"
#include <QColor>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <optional>

class ContextoSistema;
class CtrlText;
class GridOptions;
class ModeloLinhas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

// The list of technical sheets: the filters, at most 1000 sheets (a sheet once per project item
// that uses it), and the chosen one opened in the sheet editor (sheet mode, 0) or added to the
// open project (project mode, 2); the list exported to a spreadsheet or printed.
class FrmFiltroOrc : public FormularioFiltros {
    Q_OBJECT
    Q_PROPERTY(int Modo READ Modo WRITE setModo)
public:
    explicit FrmFiltroOrc(ContextoSistema& ctx, QWidget* parent = nullptr);
    ~FrmFiltroOrc() override;

    static constexpr int kLimite = 1000;

    int Modo() const { return m_modo; }
    // Runs the set-up by mode again; the list stays.
    void setModo(int modo);
    // The customer lookup set to a customer (the project's, in project mode).
    Q_INVOKABLE void DefineCliente(const QString& codigo);

    void CmdFiltrar_Click();
    void CmdOK_Click();
    void CmdExcel_Click();
    void CmdImprimir_Click();
    void LblLegAprov_DblClick();
    // The colour dialog of the legend (tests put their own): empty when cancelled.
    std::function<std::optional<QColor>(const QColor& atual)> EscolheCor;

    QTableView* Grade() const { return m_grade; }
    ModeloLinhas* Lista() const { return m_modelo; }
    // The condition of the last filtering (empty before it) and its values.
    QString Condicao() const { return m_condicao; }

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void Comando_Click(const QString& nome) override;
    void Filtro_Change(const QString& nome) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ConfiguraModo();
    void ArrumaGrid();
    void PreencheUltimoDia();
    // The FROM part of the list's query (with the product when "Com produto cadastrado").
    QString Origem(bool comProduto) const;
    QColor CorAprovado() const;

    int m_modo = 0;
    bool m_pronto = false;
    QString m_condicao;
    QVariantList m_valores;
    bool m_comProduto = false;

    QTableView* m_grade = nullptr;
    ModeloLinhas* m_modelo = nullptr;
    GridOptions* m_opcoes = nullptr;
    QLabel *m_label1 = nullptr, *m_legenda = nullptr;
};
