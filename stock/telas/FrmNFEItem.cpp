#include "stock/telas/FrmNFEItem.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "formkit/ClsColuna.h"
#include "formkit/lookup/CtrlText.h"

#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

const char kSqlNotas[] =
    "select cadnfe.auto,cadnfe.nrnfe,cadnfe.serie,cadfor.descricao,cadnfe.dtnfe from cadnfe inner join "
    "cadfor on cadnfe.codforn=cadfor.codigo order by nrnfe DESC,serie,cadfor.descricao";

// The list's columns: invoice number, series, supplier, date; then the hidden invoice and link keys.
struct ColunaLista {
    const char* rotulo;
    int largura; // twips
};
constexpr ColunaLista kColunas[] = {{"Nr. Nota", 1000}, {"Série", 600}, {"Fornecedor", 4700}, {"Data", 1000}};
constexpr int kColunaNota = 4;
constexpr int kColunaLink = 5;

QString Data(const QVariant& v)
{
    const QDateTime d = v.toDateTime();
    return v.isNull() || !d.isValid() ? QString() : d.date().toString(QStringLiteral("dd/MM/yy"));
}

} // namespace

FrmNFEItem::FrmNFEItem(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmNFEItem"));
    setWindowTitle(QStringLiteral("Nota Fiscal de Entrada"));
    resize(PixelsDeTwips(8000), PixelsDeTwips(4800));

    auto* grade = new QGridLayout(this);
    auto* rotuloNota = new QLabel(QStringLiteral("Nr. Nota"), this);
    CtrlNFE = new CtrlText(m_ctx, this, QStringLiteral("CtrlNFE"));
    CtrlNFE->setObjectName(QStringLiteral("CtrlNFE"));
    CmdAdd = new QPushButton(QStringLiteral("Adicionar"), this);
    CmdAdd->setObjectName(QStringLiteral("CmdAdd"));
    grade->addWidget(rotuloNota, 0, 0);
    grade->addWidget(CtrlNFE, 0, 1, 1, 4);
    grade->addWidget(CmdAdd, 0, 5);

    auto rotulo = [this](const QString& texto) { return new QLabel(texto, this); };
    auto valor = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(nome));
        l->setMinimumWidth(PixelsDeTwips(900));
        return l;
    };
    LblSerie = valor("LblSerie");
    LblFornecedor = valor("LblFornecedor");
    LblData = valor("LblData");
    grade->addWidget(rotulo(QStringLiteral("Série:")), 1, 0);
    grade->addWidget(LblSerie, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("Fornecedor:")), 1, 2);
    grade->addWidget(LblFornecedor, 1, 3);
    grade->addWidget(rotulo(QStringLiteral("Data:")), 1, 4);
    grade->addWidget(LblData, 1, 5);
    grade->setColumnStretch(3, 1);

    DBGrid1 = new QTableWidget(0, 6, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    QStringList rotulos;
    for (const ColunaLista& c : kColunas)
        rotulos << QString::fromUtf8(c.rotulo);
    rotulos << QStringLiteral("AutoNFE") << QStringLiteral("Auto");
    DBGrid1->setHorizontalHeaderLabels(rotulos);
    for (int i = 0; i < 4; ++i)
        DBGrid1->setColumnWidth(i, PixelsDeTwips(kColunas[i].largura));
    DBGrid1->setColumnHidden(kColunaNota, true);
    DBGrid1->setColumnHidden(kColunaLink, true);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->installEventFilter(this);
    grade->addWidget(DBGrid1, 2, 0, 1, 6);
    grade->setRowStretch(2, 1);

    auto* botoes = new QHBoxLayout;
    CmdTab = new QPushButton(QStringLiteral("TAB"), this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    CmdTab->setFocusPolicy(Qt::NoFocus);
    // it only moves the focus on, as Tab does: kept for the keyboard, not shown
    CmdTab->hide();
    CmdSair = new QPushButton(QStringLiteral("Sai&r"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    botoes->addWidget(CmdTab);
    botoes->addStretch();
    botoes->addWidget(CmdSair);
    grade->addLayout(botoes, 3, 0, 1, 6);

    connect(CmdAdd, &QPushButton::clicked, this, &FrmNFEItem::Adiciona);
    connect(CmdSair, &QPushButton::clicked, this, &QDialog::accept);
    connect(CmdTab, &QPushButton::clicked, this, [this] { focusNextChild(); });
    connect(CtrlNFE, &CtrlText::Change, this, &FrmNFEItem::MostraNota);

    CtrlNFE->DefineColunas({{QStringLiteral("auto"), {}, 0, false},
                            {QStringLiteral("nrnfe"), QStringLiteral("Nr. Nota"), 0},
                            {QStringLiteral("serie"), QStringLiteral("Série"), 600},
                            {QStringLiteral("descricao"), QStringLiteral("Fornecedor"), 4850},
                            {QStringLiteral("dtnfe"), QStringLiteral("Data"), 0}});
    if (m_ctx.DBPrincipal)
        CtrlNFE->Abre(QString::fromLatin1(kSqlNotas), m_ctx.DBPrincipal, QStringLiteral("Auto"),
                      QStringLiteral("NRNFE"));
}

DBFunc& FrmNFEItem::Banco() const
{
    if (!m_ctx.DBPrincipal)
        throw ErroSistema(3709, QStringLiteral("A conexão não está aberta."));
    return *m_ctx.DBPrincipal;
}

void FrmNFEItem::setAutoPedItem(qint32 autoPedItem)
{
    m_autoPedItem = autoPedItem;
    AtualizaLista();
}

void FrmNFEItem::MostraNota()
{
    const bool escolhida = !CtrlNFE->Codigo().isEmpty() && CtrlNFE->TemRegistro();
    LblSerie->setText(escolhida ? CtrlNFE->Campo(QStringLiteral("serie")).toString() : QString());
    LblFornecedor->setText(escolhida ? CtrlNFE->Campo(QStringLiteral("descricao")).toString() : QString());
    LblData->setText(escolhida ? CtrlNFE->Campo(QStringLiteral("dtnfe")).toDate().toString(QStringLiteral("dd/MM/yyyy"))
                               : QString());
}

void FrmNFEItem::AtualizaLista()
{
    DBGrid1->setRowCount(0);
    if (!m_ctx.DBPrincipal)
        return;
    const auto r = Banco().ConsultaRecordset(
        QStringLiteral(
            "SELECT n.nrnfe, n.serie, f.descricao, n.dtnfe, n.auto AS autonfe, l.auto FROM usu_peditem_nfe l "
            "JOIN cadnfe n ON n.auto = l.autonfe LEFT JOIN cadfor f ON f.codigo = n.codforn "
            "WHERE l.autopeditem = ? ORDER BY n.nrnfe, n.serie, f.descricao"),
        {m_autoPedItem});
    if (!r.Ok())
        return;
    const RecordsetPtr rs = r.Valor();
    DBGrid1->setRowCount(rs->RecordCount());
    int linha = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext(), ++linha) {
        auto celula = [&](int coluna, const QString& texto, Qt::Alignment alinha = Qt::AlignLeft | Qt::AlignVCenter) {
            auto* it = new QTableWidgetItem(texto);
            it->setTextAlignment(alinha);
            DBGrid1->setItem(linha, coluna, it);
        };
        celula(0, rs->Value(QStringLiteral("nrnfe")).toString(), Qt::AlignRight | Qt::AlignVCenter);
        celula(1, rs->Value(QStringLiteral("serie")).toString());
        celula(2, rs->Value(QStringLiteral("descricao")).toString());
        celula(3, Data(rs->Value(QStringLiteral("dtnfe"))), Qt::AlignCenter);
        celula(kColunaNota, rs->Value(QStringLiteral("autonfe")).toString());
        celula(kColunaLink, rs->Value(QStringLiteral("auto")).toString());
    }
}

void FrmNFEItem::Adiciona()
{
    bool numero = false;
    const qint32 nota = CtrlNFE->Codigo().toInt(&numero);
    if (!numero || !CtrlNFE->TemRegistro())
        return;
    // the unique pair makes a second addition, also one from another station, a no-op
    Banco().ExecutaInstrucao(QStringLiteral("INSERT INTO usu_peditem_nfe (autopeditem, autonfe) VALUES (?, ?) "
                                            "ON CONFLICT (autopeditem, autonfe) DO NOTHING"),
                             {m_autoPedItem, nota});
    CtrlNFE->Clear();
    MostraNota();
    AtualizaLista();
    CtrlNFE->setFocus();
}

void FrmNFEItem::ExcluiSelecionado()
{
    const int linha = DBGrid1->currentRow();
    if (linha < 0 || DBGrid1->rowCount() == 0 || !DBGrid1->item(linha, kColunaLink))
        return;
    if (!m_ctx.dialogos->Pergunta(QStringLiteral("Deseja excluir este registro?"), m_ctx.TituloPrograma))
        return;
    Banco().ExecutaInstrucao(QStringLiteral("DELETE FROM usu_peditem_nfe WHERE auto = ?"),
                             {DBGrid1->item(linha, kColunaLink)->text().toInt()});
    AtualizaLista();
}

bool FrmNFEItem::eventFilter(QObject* objeto, QEvent* e)
{
    if (objeto == DBGrid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        ExcluiSelecionado();
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}
