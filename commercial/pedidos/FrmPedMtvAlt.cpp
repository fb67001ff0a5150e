/*
 * Asks the user for the reason of a change and keeps its code for the opener. setTipo picks the
 * kind, which sets the texts from FrmPedMtv::Tipo and limits the lookup to that kind's reasons, so
 * it has to run before the dialog is shown. OK turns the lookup's code into m_autoMtv, and
 * Cancelar sets it to 0.
 */
#include "commercial/pedidos/FrmPedMtvAlt.h"

#include "commercial/pedidos/FrmPedMtv.h"
#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "formkit/ClsColuna.h"
#include "formkit/lookup/CtrlText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmPedMtvAlt::FrmPedMtvAlt(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmPedMtvAlt"));
    setWindowTitle(QStringLiteral("Motivo"));
    setModal(true);
    auto* corpo = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Informe o Motivo:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    CtrlMtv = new CtrlText(m_ctx, this, QStringLiteral("CtrlMtv"));
    CtrlMtv->setObjectName(QStringLiteral("CtrlMtv"));
    CtrlMtv->setMinimumWidth(PixelsDeTwips(6000));
    corpo->addWidget(Label1);
    corpo->addWidget(CtrlMtv);
    auto* botoes = new QHBoxLayout;
    CmdOK = new QPushButton(QStringLiteral("&OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    // Push buttons in a QDialog are auto-default unless told otherwise; without this, Enter typed
    // in the lookup could press OK.
    CmdOK->setAutoDefault(false);
    CmdCancelar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(CmdOK);
    botoes->addWidget(CmdCancelar);
    corpo->addLayout(botoes);
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, [this] {
        // Drops a code left by an earlier OK, so the opener reads 0.
        m_autoMtv = 0;
        reject();
    });
}

void FrmPedMtvAlt::setTipo(int tipo)
{
    // FrmPedMtv::Tipo clamps its argument, so without this check 9 would show the deletion texts
    // over an empty list of reasons.
    if (tipo < 0 || tipo >= FrmPedMtv::kTipos)
        return;
    m_tipo = tipo;
    const FrmPedMtv::TipoMotivo& t = FrmPedMtv::Tipo(tipo);
    setWindowTitle(QString::fromUtf8(t.titulo));
    Label1->setText(QString::fromUtf8(t.pergunta));
    DBFunc* db = m_ctx.DBPrincipal;
    CtrlMtv->DefineColunas({ClsColuna(QStringLiteral("auto"), QStringLiteral("Código")),
                            ClsColuna(QStringLiteral("Descricao"), QStringLiteral("Descrição"), 4000)});
    CtrlMtv->Abre(QStringLiteral("select auto,Descricao from CadPedMtv where tipo= ") + db->LiteralInteiro(tipo)
                      + QStringLiteral(" order by descricao"),
                  db, QStringLiteral("auto"), QStringLiteral("Descricao"));
    // Cleared after opening, so a reason picked for a previous kind is not carried over.
    CtrlMtv->Clear();
}

void FrmPedMtvAlt::CmdOK_Click()
{
    const QString codigo = CtrlMtv->Codigo().trimmed();
    // An empty or non-numeric code, or one without a record in the lookup, gives 0; " 12 " with a
    // record gives 12. The dialog is accepted either way, so the opener has to test AutoMtv, not
    // the dialog result.
    m_autoMtv = codigo.isEmpty() || !RuntimeVB::IsNumeric(codigo) || !CtrlMtv->TemRegistro()
        ? 0
        : static_cast<qint32>(RuntimeVB::CDbl(codigo));
    accept();
}
