#pragma once
#include <QDialog>
#include <QString>

class ContextoSistema;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The note a project's quote carries, confirmed before the quote is printed: the caller sets
// Id_Projeto, shows the dialog modal and reads ok and, when it is true, Parametro. "OK" stores the
// note in the project.
class FrmObsOrc : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint32 Id_Projeto MEMBER Id_Projeto)
    Q_PROPERTY(bool ok MEMBER ok)
    Q_PROPERTY(QString Parametro MEMBER Parametro)
public:
    explicit FrmObsOrc(ContextoSistema& ctx, QWidget* parent = nullptr);

    qint32 Id_Projeto = 0;
    bool ok = false;
    QString Parametro;

    // The project's stored note (empty when the project is missing or has none).
    Q_INVOKABLE QString CarregaObs();
    // Parametro into the project's note.
    Q_INVOKABLE void GravaObs();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Form_Load();
    void CmdObs_Click();
    void OKButton_Click();
    void CancelButton_Click();

    ContextoSistema& m_ctx;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* CmdObs = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    bool m_carregado = false;
};
