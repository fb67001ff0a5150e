#include "formkit/ClsAncora.h"

#include "core/base/Twips.h"
#include "core/telas/ModuloForm.h"

#include <algorithm>

namespace {
constexpr int kMenorMedida = 15 / kTwipsPorPixel;
}

void ClsAncora::Inicializa(QWidget* Controle, bool superior, bool inferior, bool esquerda, bool direita)
{
    m_controle = Controle;
    m_form = Controle ? FormDoControle(Controle->parentWidget()) : nullptr;
    Superior = superior;
    Inferior = inferior;
    Esquerda = esquerda;
    Direita = direita;
    if (!m_controle || !m_form)
        return;
    const QRect g = m_controle->geometry();
    m_margemDireita = m_form->width() - (g.x() + g.width());
    m_margemInferior = m_form->height() - (g.y() + g.height());
}

void ClsAncora::Atualiza()
{
    if (!m_controle || !m_form)
        return;
    const int H = m_form->height(), W = m_form->width();
    QRect g = m_controle->geometry();
    if (Superior && Inferior)
        g.setHeight(std::max(kMenorMedida, H - g.y() - m_margemInferior));
    else if (Inferior)
        g.moveTop(H - m_margemInferior - g.height());
    if (Esquerda && Direita)
        g.setWidth(std::max(kMenorMedida, W - g.x() - m_margemDireita));
    else if (Direita)
        g.moveLeft(W - m_margemDireita - g.width());
    if (g != m_controle->geometry())
        m_controle->setGeometry(g);
}
