#pragma once
#include <QObject>
#include <QString>

class ContextoSistema;
class QLineEdit;
class QWidget;

// The typed behaviour of a text box by its kind (its "Tag"): the mask while the user types, the
// check with its message when the box loses the focus, the display form after a value passes
// (ModuloTextBox). The kind is read at each event, so a form may change a box's Tag later.
class EntradaTipada : public QObject {
    Q_OBJECT
public:
    // Gives the box the kind and its behaviour (once per box; a second call changes the kind).
    static EntradaTipada* Aplica(const ContextoSistema& ctx, QLineEdit* Caixa, const QString& Tag);
    // The behaviour for a box whose Tag is already set.
    static EntradaTipada* Aplica(const ContextoSistema& ctx, QLineEdit* Caixa);
    // Every text box of the form that has a Tag.
    static void AplicaNoForm(const ContextoSistema& ctx, QWidget* Form);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    EntradaTipada(const ContextoSistema& ctx, QLineEdit* caixa);
    const ContextoSistema& m_ctx;
};
