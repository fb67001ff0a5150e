#include "formkit/script/FrmCodeFonteRowStyle.h"

#include "core/base/Twips.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmCodeFonteRowStyle::FrmCodeFonteRowStyle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCodeFonteRowStyle"));
    setWindowTitle(QStringLiteral("Código Fonte do Row Style"));
    setModal(true);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setTabStopDistance(3 * QFontMetrics(Text1->font()).averageCharWidth());
    Text1->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("Linha: 0"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("CmdOK"));
    auto* cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));

    // The text follows the four edges, the buttons the bottom right, the line label the bottom left.
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(Label1);
    baixo->addStretch();
    baixo->addWidget(cmdOk);
    baixo->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1, 1);
    layout->addLayout(baixo);
    resize(7005 / kTwipsPorPixel, 4995 / kTwipsPorPixel);

    connect(cmdOk, &QPushButton::clicked, this, [this] {
        Fonte = Text1->toPlainText();
        ok = true;
        accept();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        ok = false;
        reject();
    });
}

bool FrmCodeFonteRowStyle::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == Text1 && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)) {
        const bool r = QDialog::eventFilter(objeto, evento);
        Label1->setText(QStringLiteral("Linha: ") + QString::number(Text1->textCursor().blockNumber() + 1));
        return r;
    }
    return QDialog::eventFilter(objeto, evento);
}
