/*
 * Hosts a template view in a dialog and loads one execution's notes into it each time setAutoExe
 * is called; the constructor alone loads nothing. The dialog closes as accepted when the view
 * signals AposSalvar.
 */
#include "scheduling/apontamento/FrmObsApon.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"
#include "sheets/gabaritos/GabaritoView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// the built-in template of execution notes
constexpr qint32 kGabaritoObservacao = -11;
} // namespace

FrmObsApon::FrmObsApon(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmObsApon"));
    setWindowTitle(QStringLiteral("Observação do Apontamento"));
    GabaritoView1 = new GabaritoView(this, &m_ctx);
    GabaritoView1->setObjectName(QStringLiteral("GabaritoView1"));
    auto* tab = new QPushButton(QStringLiteral("TAB"), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    // Default button of no size: Enter moves the focus instead of closing.
    tab->setDefault(true);
    tab->setFixedSize(0, 0);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(GabaritoView1, 1);
    tudo->addWidget(tab);
    resize(520, 380);
    connect(tab, &QPushButton::clicked, this, [this] { focusNextChild(); });
    connect(GabaritoView1, &GabaritoView::AposSalvar, this, &QDialog::accept);
}

void FrmObsApon::setAutoExe(qint32 v)
{
    // Stored before loading, so AutoExe gives the new key even when the load throws.
    m_autoExe = v;
    try {
        GabaritoView1->Carrega(kGabaritoObservacao, v, true);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmObsApon.Form_Load"), m_ctx.DBPrincipal);
    }
}
