#pragma once
#include "formkit/ClsAncora.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

// Keeps the anchored controls of a resizable form at their edges while the user resizes it,
// holds the form at its minimum size, and brings back per user the form's window state, size
// and position (EstadoJanela) from its last close. Set up in the form's constructor, at its
// design size: Inicializa, Add for each control, ConcluiConfiguracao last.
class ContextoSistema;
class ClsControlaAncoras : public QObject {
    Q_OBJECT
public:
    explicit ClsControlaAncoras(const ContextoSistema& ctx, QObject* parent = nullptr);
    ~ClsControlaAncoras() override;

    // Anchors a control of a kind that can be anchored (the text, list, button, frame, grid and
    // similar controls); any other is left alone without a message. The distances are taken now.
    void Add(QWidget* Controle, bool Superior, bool Inferior, bool Esquerda, bool Direita);
    // Follows the form's resizes and closing; the minimum size in twips, 0 for none.
    void Inicializa(QWidget* Form, double LarguraMinima = 0, double AlturaMinima = 0);
    ClsAncora* getAncora(const QWidget* Controle) const;
    // Restores the saved window state and geometry.
    void ConcluiConfiguracao();

    // Whether Add anchors a control of this kind.
    static bool TipoAncoravel(const QWidget* Controle);

Q_SIGNALS:
    void AntesDoResize();
    void DepoisDoResize();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    const ContextoSistema& m_ctx;
    const QString m_titulo;
    void Redimensiona();

    QPointer<QWidget> m_form;
    std::vector<std::unique_ptr<ClsAncora>> m_ancoras;
};
