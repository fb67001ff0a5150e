#pragma once
#include <QWidget>

class ContextoSistema;
class QAction;
class QLabel;
class QPlainTextEdit;

// The user-script editor ("Scripts"): opens the script of a hook id, saves and deletes it. Saving
// and deleting need the right of the editor's menu item and are written to the change log.
class FrmCodeFonte : public QWidget {
    Q_OBJECT
public:
    explicit FrmCodeFonte(ContextoSistema& ctx, QWidget* parent = nullptr);

    // Opens one hook's script: its id, source and description.
    void AbreScript(qint32 ID_Script);
    // The text of a status-bar panel (2 the hook id, 3 its description, 4 the caret line).
    QString Painel(int indice) const;

    // F5 and F6 of the editor: comment the selected lines out and back in.
    static QString ComentaLinhas(const QString& texto);
    static QString DescomentaLinhas(const QString& texto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Abrir();
    void Salvar();
    void Excluir();
    void Lista();
    bool PodeAlterar();
    bool IdAberto(qint32* id) const;
    void TrocaSelecao(bool comenta);

    ContextoSistema& m_ctx;
    QPlainTextEdit* txtCodigo = nullptr;
    QLabel* m_paineis[4] = {};
};
