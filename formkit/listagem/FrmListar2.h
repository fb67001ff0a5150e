#pragma once
#include <QDialog>
#include <QVariantMap>

class ContextoSistema;
class ModeloPaginado;
class QTableView;

// The generic modal pick list: the caller gives an SQL text and a list kind; the rows are shown
// formatted for that kind and the chosen row hands back one or two values (or, for "CADPOS",
// opens the operation editor). The rows page from the server.
class FrmListar2 : public QDialog {
    Q_OBJECT
public:
    explicit FrmListar2(ContextoSistema& ctx, QWidget* parent = nullptr);

    QString SQL;
    QString Tabela;
    QString Retorno;
    QString Retorno1;

    QTableView* Grade() const { return m_grade; }
    ModeloPaginado* Modelo() const { return m_modelo; }
    void Escolhe();

protected:
    void showEvent(QShowEvent* ev) override;
    bool event(QEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    ContextoSistema& m_ctx;
    bool Carrega();
    void Formata();
    QString Tipo() const { return Tabela.toUpper(); }

    QTableView* m_grade = nullptr;
    ModeloPaginado* m_modelo = nullptr;
    bool m_carregado = false;
    bool m_desativado = false;
};
