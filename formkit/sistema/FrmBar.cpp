#include "formkit/sistema/FrmBar.h"

#include "core/base/Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

FrmBar::FrmBar(QWidget* principal) : QWidget(principal, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmBar"));
    Bar = new QProgressBar(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setTextVisible(false);
    L1 = new QLabel(this);
    L1->setObjectName(QStringLiteral("L1"));
    L2 = new QLabel(this);
    L2->setObjectName(QStringLiteral("L2"));
    L2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* grade = new QGridLayout(this);
    grade->addWidget(L1, 0, 0);
    grade->addWidget(L2, 0, 1);
    grade->addWidget(Bar, 1, 0, 1, 2);
    if (principal) {
        // As wide as the main window less 600 twips, at its left edge, 2000 twips above its bottom.
        const QRect r = principal->frameGeometry();
        setGeometry(r.left(), r.top() + r.height() - PixelsDeTwips(2000), r.width() - PixelsDeTwips(600),
                    sizeHint().height());
    }
}
