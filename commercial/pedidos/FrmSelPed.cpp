/*
 * Collects order numbers in a list box and hands them, as one comma-joined string, to the
 * item-list printing service. The list box is the only store: Abre resets it to a single order,
 * the add and remove buttons edit its rows, and Pedidos reads them back when OK is pressed. Abre
 * only fills the list and does not show the dialog, so the caller does that itself.
 */
#include "commercial/pedidos/FrmSelPed.h"

#include "commercial/pedidos/ImpressaoItensPedido.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

FrmSelPed::FrmSelPed(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmSelPed"));
    setWindowTitle(QStringLiteral("Seleciona Pedidos"));
    setModal(true);
    auto* grade = new QGridLayout(this);
    grade->addWidget(new QLabel(QStringLiteral("Nr Pedido:"), this), 0, 0);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    grade->addWidget(Text1, 0, 1);
    auto botao = [this](const QString& texto, const char* nome) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        // A QPushButton in a dialog is auto-default unless told otherwise; without this, Enter in
        // Text1 would press one of the buttons.
        b->setAutoDefault(false);
        return b;
    };
    CmdAdiciona = botao(QStringLiteral("&Adiciona"), "CmdAdiciona");
    CmdRemove = botao(QStringLiteral("&Remove"), "CmdRemove");
    CmdOK = botao(QStringLiteral("&OK"), "CmdOK");
    CmdCancelar = botao(QStringLiteral("&Cancelar"), "CmdCancelar");
    grade->addWidget(CmdAdiciona, 0, 2);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    grade->addWidget(List1, 1, 0, 3, 2);
    grade->addWidget(CmdRemove, 1, 2);
    grade->addWidget(CmdOK, 2, 2);
    grade->addWidget(CmdCancelar, 3, 2, Qt::AlignTop);
    connect(CmdAdiciona, &QPushButton::clicked, this, [this] { CmdAdiciona_Click(); });
    connect(CmdRemove, &QPushButton::clicked, this, [this] { CmdRemove_Click(); });
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmSelPed::Abre(qint32 NrPed)
{
    List1->clear();
    List1->addItem(QString::number(NrPed));
    List1->setCurrentRow(0);
}

// Joins the rows in list order, duplicates included: rows 1200 and 1315 give "1200,1315", and an
// empty list gives an empty string.
QString FrmSelPed::Pedidos() const
{
    QStringList r;
    for (int i = 0; i < List1->count(); ++i)
        r << List1->item(i)->text();
    return r.join(QLatin1Char(','));
}

void FrmSelPed::CmdAdiciona_Click()
{
    // Whole order numbers only: the list goes to the printing as numbers.
    const QString t = Text1->text().trimmed();
    bool ok = false;
    // Text such as "12a", "0", "-3" or a number beyond 32 bits adds no row and shows no message;
    // "007" is listed as "7".
    const qint32 nr = t.toInt(&ok);
    if (ok && nr > 0)
        List1->addItem(QString::number(nr));
    Text1->clear();
    Text1->setFocus();
}

void FrmSelPed::CmdRemove_Click()
{
    const int i = List1->currentRow();
    if (i < 0)
        return;
    // takeItem detaches the row and passes its ownership to the caller, hence the delete. The last
    // remaining row is then selected, so repeated clicks empty the list from the end.
    delete List1->takeItem(i);
    if (List1->count() > 0)
        List1->setCurrentRow(List1->count() - 1);
}

void FrmSelPed::CmdOK_Click()
{
    // The dialog closes as accepted even when no service is returned and nothing is printed.
    if (auto* s = m_ctx.ServicoOuAviso<ImpressaoItensPedido>())
        s->ImprimeItensPedido(m_ctx, Pedidos());
    accept();
}
