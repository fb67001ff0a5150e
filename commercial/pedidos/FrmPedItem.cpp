#include "commercial/pedidos/FrmPedItem.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModeloRecordset.h"
#include "formkit/lookup/CtrlText.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The columns as the list shows them: Auto, NrPed and DataEntr hidden.
class ModeloItens : public ModeloRecordset {
public:
    using ModeloRecordset::ModeloRecordset;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override
    {
        static const char* const rotulos[] = {"Auto", "NrPed", "DataEntr", "Item", "NrOrc", "Desenho", "Revisao"};
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < 7)
            return QString::fromLatin1(rotulos[secao]);
        return ModeloRecordset::headerData(secao, orientacao, papel);
    }
    QVariant data(const QModelIndex& indice, int papel) const override
    {
        if (papel == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(indice.column() == 3 || indice.column() == 4
                                                         ? Qt::AlignRight | Qt::AlignVCenter
                                                         : Qt::AlignLeft | Qt::AlignVCenter));
        return ModeloRecordset::data(indice, papel);
    }
};

QString TextoData(const QVariant& v)
{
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
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    m_modelo = new ModeloItens(this);
    DBGrid1->setModel(m_modelo);
    corpo->addWidget(DBGrid1, 1);
    auto* botoes = new QHBoxLayout;
    CmdSair = new QPushButton(QStringLiteral("Sair"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    botoes->addStretch();
    botoes->addWidget(CmdSair);
    corpo->addLayout(botoes);
    connect(CmdSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1_DblClick(); });
}

void FrmPedItem::setNrPed(qint32 nrPed)
{
    m_nrPed = nrPed;
    try {
        m_modelo->DefineRecordset(
            m_ctx.DBPrincipal
                ->ConsultaRecordset(QStringLiteral("Select Auto, NrPed, DataEntr, Item, NrOrc, Desenho,Revisao From"
                                                   " CadPedItem Where NrPed = ? Order By Item"),
                                    {nrPed}, false)
                .ValorOuLanca());
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPedItem.Form_Load"));
    }
    for (int c : {0, 1, 2})
        DBGrid1->setColumnHidden(c, true);
    const int larguras[] = {0, 0, 0, 500, 700, 3000, 800};
    for (int c = 3; c < 7; ++c)
        DBGrid1->setColumnWidth(c, PixelsDeTwips(larguras[c]));
    if (m_modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_modelo->index(0, 3));
}

void FrmPedItem::DBGrid1_DblClick()
{
    const int linha = DBGrid1->currentIndex().row();
    if (linha >= 0 && linha < m_modelo->rowCount() && m_formOS) {
        auto valor = [this, linha](int coluna) { return m_modelo->data(m_modelo->index(linha, coluna), Qt::EditRole); };
        try {
            const auto pedido = m_ctx.DBPrincipal->ConsultaLinhas(
                QStringLiteral("SELECT praent, empresa, codcli FROM cadped WHERE nrped = ?"), {m_nrPed});
            const QVariant praEnt = pedido.isEmpty() ? QVariant() : pedido[0][0];
            const QVariant entrega = RuntimeVB::IsNull(valor(2)) ? praEnt : valor(2);
            auto caixa = [this](const char* nome) { return m_formOS->findChild<QLineEdit*>(QLatin1String(nome)); };
            auto lookup = [this](const char* nome) { return m_formOS->findChild<CtrlText*>(QLatin1String(nome)); };
            if (QLineEdit* c = caixa("Text_2"))
                c->setText(TextoData(entrega));
            if (CtrlText* c = lookup("CtrlEmp"); c && !pedido.isEmpty())
                c->setCodigo(RuntimeVB::TextoDe(pedido[0][1]));
            if (CtrlText* c = lookup("CtrlCli"); c && !pedido.isEmpty())
                c->setCodigo(RuntimeVB::TextoDe(pedido[0][2]));
            if (QLineEdit* c = caixa("Text_5"))
                c->setText(RuntimeVB::TextoDe(valor(4)));
            if (CtrlText* c = lookup("CtrlDesenho"))
                c->setDescricao(RuntimeVB::TextoDe(valor(5)));
            if (QLineEdit* c = caixa("Text_12"))
                c->setText(RuntimeVB::TextoDe(valor(6)));
        } catch (...) {
            TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPedItem.DBGrid1_DblClick"));
        }
    }
    accept();
}
