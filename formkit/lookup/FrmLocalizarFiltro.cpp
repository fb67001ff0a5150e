/*
 * Asks for one or two values and hands them back as typed text, once they pass the check for the
 * kind of data in use. Abre sets the kind and whether a second value is wanted, so it must run
 * before each showing. Ok then checks the boxes in order and stops at the first that fails,
 * leaving the dialog open. Only when the checks pass are the result strings filled and the dialog
 * accepted.
 */
#include "formkit/lookup/FrmLocalizarFiltro.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/RuntimeVB.h"
#include "core/telas/ModuloForm.h"
#include "formkit/TextoDigitado.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

FrmLocalizarFiltro::FrmLocalizarFiltro(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmLocalizarFiltro"));
    setWindowTitle(QStringLiteral("Filtro"));
    m_text0 = new QLineEdit(this);
    m_text0->setObjectName(QStringLiteral("Text_0"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text_1"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto* cancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancela->setObjectName(QStringLiteral("CmdCancelar"));
    // The hidden default button: Enter moves to the next box.
    auto* tab = new QPushButton(QStringLiteral("TAB"), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->setFixedSize(0, 0);
    tab->setDefault(true);
    // An auto-default button takes over as the default while it has the focus; with that off,
    // Enter stays with the hidden button.
    ok->setAutoDefault(false);
    cancela->setAutoDefault(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_text0);
    v->addWidget(m_text1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    botoes->addWidget(tab);
    v->addLayout(botoes);
    // The window follows the layout's size, so it shrinks when Abre hides the second box.
    v->setSizeConstraint(QLayout::SetFixedSize);
    m_text0->setMinimumWidth(m_text0->fontMetrics().averageCharWidth() * 30);

    connect(ok, &QPushButton::clicked, this, &FrmLocalizarFiltro::Ok);
    connect(cancela, &QPushButton::clicked, this, &FrmLocalizarFiltro::Cancela);
    connect(tab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });
}

void FrmLocalizarFiltro::Abre(bool Intervalo, int TipoDado)
{
    m_intervalo = Intervalo;
    m_tipoDado = TipoDado;
    m_text1->setVisible(Intervalo);
    // Emptied here because only Ok fills them: closing with Esc, which skips Cancela, then also
    // leaves them empty.
    strResult1.clear();
    strResult2.clear();
    m_text0->setFocus();
}

// A kind other than 0 and 2 passes with whatever text, even none. On failure the message is shown
// first, then the focus returns to the box that failed.
bool FrmLocalizarFiltro::Valida(QLineEdit* caixa, const QString& mensagem)
{
    const QString t = caixa->text();
    // numbers and dates as the boxes read them: "1.5" is no number, "02/13/2024" no date
    const bool ok = m_tipoDado == 0 ? TextoDigitado::Numero(t).has_value()
        : m_tipoDado == 2           ? TextoDigitado::Data(m_ctx, t).has_value()
                                    : true;
    if (!ok) {
        m_ctx.dialogos->Mensagem(mensagem, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        caixa->setFocus();
    }
    return ok;
}

void FrmLocalizarFiltro::Ok()
{
    const bool numero = m_tipoDado == 0;
    if (!Valida(m_text0,
                numero ? QStringLiteral("O Primeiro Campo deve ser Numérico.")
                       : QStringLiteral("O Primeiro Campo deve conter uma data válida.")))
        return;
    // Without a range the second box is hidden, so its text is neither checked nor returned.
    if (m_intervalo
        && !Valida(m_text1,
                   numero ? QStringLiteral("O Segundo Campo deve ser Numérico.")
                          : QStringLiteral("O Segundo Campo deve conter uma data válida.")))
        return;
    strResult1 = m_text0->text();
    strResult2 = m_intervalo ? m_text1->text() : QString();
    accept();
}

void FrmLocalizarFiltro::Cancela()
{
    strResult1.clear();
    strResult2.clear();
    reject();
}
