#pragma once
#include <QPointer>
#include <QWidget>

class ContextoSistema;
class CtrlText;
class DBFunc;
class QLabel;
class QLineEdit;

// Composes a structured code for a new raw material from three classification lookups (type,
// state, class): the prefix they make and the next five-digit number after the highest code of
// that prefix. It reserves nothing: two workstations composing at once get the same code. On
// closing, a composed code goes into the raw-material code box given.
class FrmGerarCodigo : public QWidget {
    Q_OBJECT
public:
    FrmGerarCodigo(ContextoSistema& ctx, int instalacao, QLineEdit* destino, QWidget* parent = nullptr);

    // The code for a prefix: the prefix and the highest numeric five-character tail of the codes
    // of that prefix and total length, plus one, as five digits ("00001" when there is none).
    static QString ProximoCodigo(DBFunc& db, const QString& prefixo, int tamanho);
    // Recomputes the code box from the lookups' choices (emptied when a choice is missing).
    void MontaCodigo();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    bool TabelasExistem();
    void AbreLookup(CtrlText* lookup, const QString& sql);
    void CtrlTipo_LostFocus();

    ContextoSistema& m_ctx;
    int m_instalacao = 0;
    QPointer<QLineEdit> m_destino;
    CtrlText* CtrlTipo = nullptr;
    CtrlText* CtrlEstado = nullptr;
    CtrlText* CtrlClasse = nullptr;
    QLineEdit* TxtCodigo = nullptr;
};
