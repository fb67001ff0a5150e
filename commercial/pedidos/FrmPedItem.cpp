/*
 * Lists the lines of one order and passes the one picked to the opener through a callback.
 * setNrPed loads the lines and puts the cursor on the first. A double-click builds a LinhaPedidoOS
 * from the current row and a fresh read of cadped, calls Escolhida and closes the dialog. Both
 * steps depend on m_nrPed, so the number has to be set before a line is picked.
 */
#include "commercial/pedidos/FrmPedItem.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"
#include "formkit/lookup/CtrlText.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The lines as the list shows them: Auto, NrPed and DataEntr hidden, read-only.
const cadastro::Linhas& LinhasDaLista()
{
    using F = cadastro::FormatoLinha;
    // Built once and shared by every instance. DataEntr is hidden but must stay in the query,
    // because the double-click reads it by alias. setNrPed counts on Item being column 3.
    static const cadastro::Linhas d{
        .nome = "DBGrid1",
        .consulta = QStringLiteral("Select Auto, NrPed, DataEntr, Item, NrOrc, Desenho, Revisao From CadPedItem"
                                   " Where NrPed = @@filtro Order By Item"),
        .tabela = "cadpeditem",
        .chave = "Auto",
        .colunas = {{.alias = "Auto", .oculta = true},
                    {.alias = "NrPed", .oculta = true},
                    {.alias = "DataEntr", .formato = F::Data, .oculta = true},
                    {.alias = "Item", .legenda = "Item", .formato = F::Numero, .largura = 33},
                    {.alias = "NrOrc", .legenda = "Nr. Orc.", .largura = 47},
                    {.alias = "Desenho", .legenda = "Desenho", .largura = 200},
                    {.alias = "Revisao", .legenda = "Rev.", .largura = 53}},
        .linhasVisiveis = 10,
        .semExclusao = true,
    };
    return d;
}

QString TextoData(const QVariant& v)
{
    // A missing date becomes an empty text; 5 March 2024 becomes 05/03/2024.
    if (RuntimeVB::IsNull(v) || !v.isValid())
        return QString();
    return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

FrmPedItem::FrmPedItem(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmPedItem"));
    setWindowTitle(QStringLiteral("Lista de Itens do Pedido"));
    setModal(true);
    resize(PixelsDeTwips(6000), PixelsDeTwips(4500));
    auto* corpo = new QVBoxLayout(this);
    m_bloco = new BlocoLinhas(ctx, *ctx.DBPrincipal, LinhasDaLista(), this);
    DBGrid1 = m_bloco->Grade();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    corpo->addWidget(m_bloco, 1);
    auto* botoes = new QHBoxLayout;
    CmdSair = new QPushButton(QStringLiteral("Sair"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    botoes->addStretch();
    botoes->addWidget(CmdSair);
    corpo->addLayout(botoes);
    connect(CmdSair, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked index is not passed on: the handler works on the grid's current row.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1_DblClick(); });
}

void FrmPedItem::setNrPed(qint32 nrPed)
{
    m_nrPed = nrPed;
    try {
        m_bloco->Recarrega(nrPed, false);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPedItem.Form_Load"));
    }
    // Column 3 is Item, the first one not hidden; a hidden column would be a poor place for the
    // cursor. An order without lines has nothing to select.
    if (m_bloco->Modelo()->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_bloco->Modelo()->index(0, 3));
}

void FrmPedItem::DBGrid1_DblClick()
{
    const int linha = DBGrid1->currentIndex().row();
    const ModeloBlocoLinhas* m = m_bloco->Modelo();
    // The row is -1 when nothing is current, and calling an empty std::function throws, so both
    // are checked before the query runs.
    if (linha >= 0 && linha < m->rowCount() && Escolhida) {
        auto valor = [m, linha](const char* coluna) { return m->Valor(linha, QLatin1String(coluna)); };
        try {
            const auto pedido = m_ctx.DBPrincipal->ConsultaLinhas(
                QStringLiteral("SELECT praent, empresa, codcli FROM cadped WHERE nrped = ?"), {m_nrPed});
            const QVariant praEnt = pedido.isEmpty() ? QVariant() : pedido[0][0];
            // The line's own delivery date wins and the order's praent fills in when it is Null: a
            // line without a date in an order due 10/05/2024 yields 10/05/2024. With neither date,
            // Entrega is empty.
            const QVariant entrega = RuntimeVB::IsNull(valor("DataEntr")) ? praEnt : valor("DataEntr");
            LinhaPedidoOS escolhida;
            escolhida.Entrega = TextoData(entrega);
            escolhida.TemPedido = !pedido.isEmpty();
            // Without a cadped row there is nothing to index, so Empresa and Cliente keep the
            // defaults of LinhaPedidoOS.
            if (escolhida.TemPedido) {
                escolhida.Empresa = RuntimeVB::TextoDe(pedido[0][1]);
                escolhida.Cliente = RuntimeVB::TextoDe(pedido[0][2]);
            }
            escolhida.NrOrc = RuntimeVB::TextoDe(valor("NrOrc"));
            escolhida.Desenho = RuntimeVB::TextoDe(valor("Desenho"));
            escolhida.Revisao = RuntimeVB::TextoDe(valor("Revisao"));
            Escolhida(escolhida);
        } catch (...) {
            TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPedItem.DBGrid1_DblClick"));
        }
    }
    // Reached whether or not a line was handed over, so an accepted result alone does not tell the
    // opener that Escolhida was called.
    accept();
}
