#pragma once
#include <QDialog>
#include <QString>

class ContextoSistema;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// One operation of a workstation: its description and its time, typed in a small modal dialog.
// The caller reads ok and the two texts after it closes.
class FrmCadOpe : public QDialog {
    Q_OBJECT
public:
    explicit FrmCadOpe(ContextoSistema& ctx, QWidget* parent = nullptr);

    // The texts the dialog opens with (an operation being edited).
    void Define(const QString& descricao, const QString& tempo);

    bool ok = false;
    QString Descricao;
    QString Tempo;

private:
    void Salvar();

    ContextoSistema& m_ctx;
    QPlainTextEdit* m_descricao = nullptr;
    QLineEdit* m_tempo = nullptr;
};
