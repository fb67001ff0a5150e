/*
 * Shows a pixmap over a whole tool window that closes itself on a click, on losing the focus or on
 * being deactivated.
 */
#include "sheets/telas/FrmImgFormula.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

FrmImgFormula::FrmImgFormula(const QPixmap& figura, QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FrmImgFormula"));
    setWindowTitle(QStringLiteral("Imagem Formula"));
    // The deletion is deferred to the event loop, so a handler can still return normally after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    // A plain QWidget takes no focus by default, and focusOutEvent would then never come.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setAlignment(Qt::AlignCenter);
    // Stretches the picture to the label's size without keeping its proportions.
    m_picture->setScaledContents(true);
    m_picture->setPixmap(figura);
    m_picture->installEventFilter(this);
    // The picture box fills the window whatever its size.
    layout->addWidget(m_picture);
}

void FrmImgFormula::mousePressEvent(QMouseEvent* evento)
{
    (void)evento;
    close();
}

void FrmImgFormula::focusOutEvent(QFocusEvent* evento)
{
    QWidget::focusOutEvent(evento);
    close();
}

bool FrmImgFormula::event(QEvent* evento)
{
    // Covers leaving the window when the focus was not on this widget itself.
    if (evento->type() == QEvent::WindowDeactivate) {
        close();
        return true;
    }
    return QWidget::event(evento);
}

bool FrmImgFormula::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_picture && evento->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
