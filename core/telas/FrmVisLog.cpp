#include "core/telas/FrmVisLog.h"
#include "core/base/Twips.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/telas/EstadoJanela.h"

#include <QFile>
#include <QPushButton>
#include <QTextEdit>

namespace {}

FrmVisLog::FrmVisLog(ContextoSistema& ctx, QWidget* parent) : QWidget(parent, Qt::Window), m_ctx(&ctx)
{
    setObjectName(QStringLiteral("FrmVisLog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Visualizando LOG do Sistema"));
    RichTextBox1 = new QTextEdit(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setAcceptRichText(false);
    CmdSai = new QPushButton(QStringLiteral("&Sair"), this);
    CmdSai->setObjectName(QStringLiteral("CmdSai"));
    connect(CmdSai, &QPushButton::clicked, this, &QWidget::close);
    resize(7830 / kTwipsPorPixel, 7155 / kTwipsPorPixel);
    EstadoJanela::Acompanha(ctx, this);

    QFile f(ctx.Caminho(QStringLiteral("Log/Info-%1.log").arg(NomeArquivoSeguro(ctx.NomeUsuario))));
    QString texto;
    if (f.open(QIODevice::ReadOnly))
        texto = QString::fromUtf8(f.readAll());
    // What start-up wrote before anyone logged in (the database upgrade, the installer) has no
    // user's name in its file; it is shown after the user's own notes.
    if (!ctx.NomeUsuario.isEmpty()) {
        QFile inicio(ctx.Caminho(QStringLiteral("Log/Info-.log")));
        if (inicio.open(QIODevice::ReadOnly) && inicio.size() > 0) {
            if (!texto.isEmpty() && !texto.endsWith(QLatin1Char('\n')))
                texto += QLatin1Char('\n');
            texto += QStringLiteral("--- Início do sistema ---\n") + QString::fromUtf8(inicio.readAll());
        }
    }
    RichTextBox1->setPlainText(texto);
    // New entries come here while the window is open.
    ctx.Servicos().RegistraSemPosse<JanelaLog>(*this);
}

FrmVisLog::~FrmVisLog()
{
    m_ctx->Servicos().RemoveSe<JanelaLog>(this);
}

void FrmVisLog::AddTexto(const QString& texto)
{
    QTextCursor c = RichTextBox1->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(texto);
    RichTextBox1->setTextCursor(c);
}

QString FrmVisLog::Texto() const
{
    return RichTextBox1->toPlainText();
}

void FrmVisLog::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The text box keeps 515 twips below it for the button and 100 at the side.
    const int margemAltura = 515 / kTwipsPorPixel, margemLargura = 100 / kTwipsPorPixel;
    if (height() > margemAltura && width() > margemLargura) {
        RichTextBox1->setGeometry(0, 0, width() - margemLargura, height() - margemAltura);
        CmdSai->move(width() - margemLargura - CmdSai->width(), height() - margemAltura + 4);
    }
}
