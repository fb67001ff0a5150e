#pragma once
#include <QDialog>

class ContextoSistema;
class ModeloRecordset;
class GridOptions;
class QLabel;
class QTableView;

// The chooser of e-mail addresses among a customer's active contacts: the selected rows' addresses,
// each in lower case followed by ";" and a line break.
class FrmSelEMailContatos : public QDialog {
    Q_OBJECT
public:
    explicit FrmSelEMailContatos(ContextoSistema& ctx, QWidget* parent = nullptr);

    qint32 Cliente = 0;
    QString EMails;

    void Carrega();
    void SelecionaEmails();
    QString Legenda() const;

protected:
    void showEvent(QShowEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    ContextoSistema& m_ctx;
    QTableView* m_grade = nullptr;
    QLabel* m_legenda = nullptr;
    GridOptions* GridOpt = nullptr;
    ModeloRecordset* m_modelo = nullptr;
    bool m_carregado = false;
};
