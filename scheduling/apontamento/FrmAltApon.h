#pragma once
#include <QDateTime>
#include <QDialog>
#include <QList>

class ContextoSistema;
class ModeloPaginado;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RodapeGrade;

// Corrects the start and end of finished executions: a set of single executions chosen in the
// time-keeping report, or the whole group booked together with one of them, each change logged.
class FrmAltApon : public QDialog {
    Q_OBJECT
    // The executions (CadExe.Auto) separated by ","; setting it loads the dialog.
    Q_PROPERTY(QString Apontamentos READ Apontamentos WRITE setApontamentos)
    Q_PROPERTY(bool ok READ ok)
public:
    explicit FrmAltApon(ContextoSistema& ctx, QWidget* parent = nullptr);

    QString Apontamentos() const { return m_texto; }
    void setApontamentos(const QString& lista);
    bool ok() const { return m_ok; }
    bool Agrupado() const { return m_agrupado; }

    void CarregaGrade();
    void CmdSalvar_Click();

protected:
    bool event(QEvent* evento) override;

private:
    ContextoSistema& m_ctx;
    QString m_texto;
    QList<qint32> m_lista;
    bool m_ok = false;
    bool m_agrupado = false;
    bool m_liberado = true;
    qint32 m_grupo = 0;
    QDateTime m_inicio, m_fim;
    QLineEdit* Text[2] = {};
    QTableView* Grade = nullptr;
    ModeloPaginado* m_modelo = nullptr;
    RodapeGrade* m_rodape = nullptr;
    QLabel* LblRegistros = nullptr;
    QPushButton* CmdSalvar = nullptr;
    QPushButton* CmdSair = nullptr;
    QPushButton* CmdTab = nullptr;
};
