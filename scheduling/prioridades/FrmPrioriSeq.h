#pragma once
#include <QVariantList>
#include <QWidget>

class ContextoSistema;
class CtrlText;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The planner's screen over the production report's machine-programming listing: priority, day
// and workstation of many sequences at once, the bulk booking of their remaining quantities,
// the load queue renumbered in list order and the CAM utilities.
class FrmPrioriSeq : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString strSQL READ strSQL)
public:
    explicit FrmPrioriSeq(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The report's listing: its text (built by the report's code) and its bound values; the list
    // is loaded from it at once and again at each reload.
    void DefineConsulta(const QString& sql, const QVariantList& valores = {});
    QString strSQL() const { return m_sql; }

    void CarregaLista();
    void CmdDef_Click();
    void CmdAponta_Click();
    void CmdFilaCarga_Click();
    void CmdImpEstoque_Click();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QList<qint32> ChavesSelecionadas() const;
    void Painel(const QString& texto);

    ContextoSistema& m_ctx;
    QString m_sql;
    QVariantList m_valores;
    QTreeWidget* LV1 = nullptr;
    QLineEdit* Text[2] = {};
    CtrlText* CtrlPosto = nullptr;
    QPushButton* CmdDef = nullptr;
    QPushButton* CmdAponta = nullptr;
    QPushButton* CmdFilaCarga = nullptr;
    QPushButton* CmdCNC = nullptr;
    QPushButton* CmdCancelaCNC = nullptr;
    QPushButton* CmdImpEstoque = nullptr;
    QPushButton* CmdTab = nullptr;
};
