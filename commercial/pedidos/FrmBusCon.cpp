/*
 * Lets the user pick a customer and then one of its contacts, and puts the chosen name into a text
 * box belonging to the caller. A change of customer rebuilds the list from cadclicon, and a
 * double-click on a contact fills the box and accepts the dialog. The caller hands over the box
 * with setCaixaContato before the choice is made, and may preset the customer with setCliente. The
 * list mixes heading rows with contacts, so filling it and reading the choice rely on the same row
 * count.
 */
#include "commercial/pedidos/FrmBusCon.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/ClsColuna.h"
#include "formkit/lookup/CtrlText.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
// Must match the number of rows MontaLista adds ahead of the names: the first contact is at row 3,
// and List1_DblClick ignores the rows before it.
const int kCabecalho = 3; // the heading lines above the contacts
}

FrmBusCon::FrmBusCon(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmBusCon"));
    setWindowTitle(QStringLiteral("Contatos"));
    setModal(true);
    auto* corpo = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    CtrlCli = new CtrlText(m_ctx, this, QStringLiteral("CtrlCli"));
    CtrlCli->setObjectName(QStringLiteral("CtrlCli"));
    CtrlCli->setMinimumWidth(PixelsDeTwips(5000));
    linha->addWidget(CtrlCli, 1);
    corpo->addLayout(linha);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumHeight(PixelsDeTwips(3000));
    corpo->addWidget(List1, 1);

    // The customer name column varies by configuration, so this one name serves as the grid
    // column, the selected field, the sort order and the displayed text.
    const QString nome = RetornaCampoNomeCliente(ctx);
    CtrlCli->DefineColunas({ClsColuna(QStringLiteral("codicli"), QStringLiteral("Código")),
                            ClsColuna(nome, QStringLiteral("Cliente"), 4000)});
    CtrlCli->Abre(QStringLiteral("SElect Codicli,") + nome + QStringLiteral(" from cadcli where iscliente<>0 order by ")
                      + nome,
                  ctx.DBPrincipal, QStringLiteral("codicli"), nome);
    // LoginFabricante grants export and printing without a permission lookup. For other users
    // NaoUpd must be 0 on MCadCliGrava, and a lookup that throws counts as no permission, so the
    // dialog still opens.
    bool pode = ctx.LoginFabricante;
    try {
        pode = pode || ClsAcesso(&ctx).Permissao(QStringLiteral("MCadCliGrava")).NaoUpd == 0;
    } catch (...) {
        pode = false;
    }
    CtrlCli->HabilitaExcel = pode;
    CtrlCli->HabilitaImpressao = pode;

    connect(CtrlCli, &CtrlText::Change, this, [this] { MontaLista(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    MontaLista();
}

QString FrmBusCon::Cliente() const
{
    return CtrlCli->Codigo();
}

// Fills the list itself, so it does not depend on setCodigo emitting Change; a second fill is
// harmless because MontaLista clears the list first.
void FrmBusCon::setCliente(const QString& cliente)
{
    CtrlCli->setCodigo(cliente);
    MontaLista();
}

QObject* FrmBusCon::CaixaContato() const
{
    return m_caixa.data();
}

void FrmBusCon::setCaixaContato(QObject* caixa)
{
    // An object that is not a QLineEdit becomes null here, and a double-click then accepts the
    // dialog without writing the name anywhere.
    m_caixa = qobject_cast<QLineEdit*>(caixa);
}

void FrmBusCon::MontaLista()
{
    List1->clear();
    const QString cliente = CtrlCli->Codigo().trimmed();
    // No customer, or a code that is not a number, leaves the list empty, as distinct from the
    // notice shown for a customer without contacts.
    if (cliente.isEmpty() || !RuntimeVB::IsNumeric(cliente))
        return;
    const auto contatos = m_ctx.DBPrincipal->ConsultaLinhas(
        QStringLiteral("Select contato from cadclicon where codcli = ? order by contato"),
        {static_cast<qint32>(RuntimeVB::CDbl(cliente))});
    if (contatos.isEmpty()) {
        List1->addItem(QStringLiteral("Não existe informação"));
        return;
    }
    const QString traco(50, QLatin1Char('-'));
    List1->addItems({traco, QStringLiteral("Nome do Contato"), traco});
    for (const auto& c : contatos)
        List1->addItem(RuntimeVB::TextoDe(c.value(0)));
}

void FrmBusCon::List1_DblClick()
{
    // Only a contact: the headings, and the line of a customer without contacts, choose nothing.
    const int linha = List1->currentRow();
    if (linha < kCabecalho || List1->count() <= kCabecalho)
        return;
    // The box is filled before accept, so the caller finds the name in place when the dialog
    // closes.
    if (m_caixa)
        m_caixa->setText(List1->item(linha)->text());
    accept();
}
