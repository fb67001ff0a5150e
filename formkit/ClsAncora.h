#pragma once
#include <QPointer>
#include <QWidget>

// One control kept at its distances from the form's edges. The distances are measured against
// the form (the control's form, also for a control inside a frame or a tab), taken when the
// control is anchored; they are in pixels here, 15 twips each, and 15 twips is the least a
// stretched control keeps.
class ClsAncora {
public:
    // Applies the anchor to the form's current size; nothing when the control or its form is gone.
    void Atualiza();
    void Inicializa(QWidget* Controle, bool Superior, bool Inferior, bool Esquerda, bool Direita);
    QWidget* Objeto() const { return m_controle; }

    bool Superior = false;
    bool Inferior = false;
    bool Esquerda = false;
    bool Direita = false;

private:
    QPointer<QWidget> m_controle;
    QPointer<QWidget> m_form;
    int m_margemDireita = 0;
    int m_margemInferior = 0;
};
