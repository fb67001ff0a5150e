/*
 * Dialog that lists the sequences of one position and lets the user change their dates. The caller
 * fills in the order, position, customer, delivery date and current sequence before showing it,
 * because Carrega reads them on the first show. An edited date is written to cadseq as soon as the
 * cell changes; there is no separate save step. m_gravando keeps the code's own changes to the
 * cells from being taken for edits, and moving to another row looks up that sequence's total time.
 */
#include "scheduling/chao/FrmAltAco.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/telas/ModuloForm.h"
#include "formkit/TextoDigitado.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The order must match the select list in Carrega, which copies column c of the query into column
// c of the grid.
enum Coluna { ColSequencia = 0, ColData = 1, ColTrabalho = 2, ColPosto = 3, ColAuto = 4 };
// Holds the raw value beside the displayed text, so that an edit can be compared with it and
// undone.
constexpr int kPapelGravado = Qt::UserRole + 1; // the day as stored

// NULL and invalid values both give an empty cell; a time of day is not shown.
QString TextoDia(const QVariant& v)
{
    return v.isNull() || !v.isValid() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString TextoCampo(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Builds the widgets only. The data waits for showEvent, when the caller has had time to set the
// fields.
FrmAltAco::FrmAltAco(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAltAco"));
    setWindowTitle(QStringLiteral("Alteração da Produção"));
    setModal(true);

    auto* cabecalho = new QGridLayout;
    // Adds a caption and a value label side by side. Each pair takes two grid columns, so pair 2
    // lands in columns 4 and 5.
    auto par = [&](int linha, int coluna, const QString& rotulo, const QString& nome) {
        auto* r = new QLabel(rotulo, this);
        auto* v = new QLabel(this);
        v->setObjectName(nome);
        v->setFrameShape(QFrame::StyledPanel);
        v->setMinimumWidth(PixelsDeTwips(1200));
        cabecalho->addWidget(r, linha, 2 * coluna);
        cabecalho->addWidget(v, linha, 2 * coluna + 1);
        return v;
    };
    LblNrServ = par(0, 0, QStringLiteral("O.S.:"), QStringLiteral("LblNrServ"));
    LblPosicao = par(0, 1, QStringLiteral("Posição:"), QStringLiteral("LblPosicao"));
    LblDataEntr = par(0, 2, QStringLiteral("Entrega:"), QStringLiteral("LblDataEntr"));
    LblCliente = par(1, 0, QStringLiteral("Cliente:"), QStringLiteral("LblCliente"));
    // The helper placed the customer in a single cell; it is taken out and put back across columns
    // 1 to 5, leaving room for a long name.
    cabecalho->removeWidget(LblCliente);
    cabecalho->addWidget(LblCliente, 1, 1, 1, 5);
    cabecalho->setColumnStretch(1, 1);
    cabecalho->setColumnStretch(3, 1);
    cabecalho->setColumnStretch(5, 1);

    m_modelo = new QStandardItemModel(0, 5, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Sequencia"), QStringLiteral("Data Seq."),
                                         QStringLiteral("Trabalho"), QStringLiteral("Posto"), QStringLiteral("auto")});
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modelo);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // These triggers apply to the whole grid, but Carrega marks just the date cells as editable,
    // so typing in other columns does nothing.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    const int larguras[] = {1000, 1000, 3000, 800};
    for (int i = 0; i < 4; ++i)
        DBGrid1->setColumnWidth(i, PixelsDeTwips(larguras[i]));
    // Hidden from the user but still needed: the handlers read the key of the row from it.
    DBGrid1->setColumnHidden(ColAuto, true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setMinimumSize(PixelsDeTwips(6300), PixelsDeTwips(2800));

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Tempo Seq....:"), this));
    LblTempo = new QLabel(this);
    LblTempo->setObjectName(QStringLiteral("LblTempo"));
    LblTempo->setMinimumWidth(PixelsDeTwips(1000));
    rodape->addWidget(LblTempo);
    rodape->addStretch(1);
    auto* tab = new QPushButton(QString(), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->hide();
    connect(tab, &QPushButton::clicked, this, [] { EnviaTecla(Qt::Key_Tab); });

    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(cabecalho);
    tudo->addWidget(DBGrid1, 1);
    tudo->addLayout(rodape);

    connect(m_modelo, &QStandardItemModel::itemChanged, this, &FrmAltAco::Item_Alterado);
    // Must come after setModel, which gives the view a new selection model; a connection to an
    // earlier one would not hear this grid.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { Linha_Mudou(atual.row()); });
}

// Loads on the first show. Showing the same dialog again keeps the rows it has.
void FrmAltAco::showEvent(QShowEvent* evento)
{
    if (!m_carregado)
        Carrega();
    QDialog::showEvent(evento);
}

void FrmAltAco::Carrega()
{
    // Set before the query, so a failed load is reported once and not tried again at the next
    // show.
    m_carregado = true;
    try {
        LblDataEntr->setText(TextoDia(DataEntr));
        LblNrServ->setText(TextoCampo(NrServ));
        LblPosicao->setText(TextoCampo(Posicao));
        LblCliente->setText(TextoCampo(Cliente));
        DBFunc& db = *m_ctx.DBPrincipal;
        const RecordsetPtr rs =
            db.ConsultaRecordset(
                  QStringLiteral("Select sequencia, data, trabalho, posto, auto from cadseq where nrserv "
                                 "= ? and posicao = ? order by sequencia "),
                  {NrServ.toLongLong(), Posicao.toLongLong()}, false)
                .ValorOuLanca();
        // While this is set Item_Alterado returns at once, so filling the grid cannot write
        // anything back to the database.
        m_gravando = true;
        m_modelo->setRowCount(0);
        for (; !rs->Eof(); rs->MoveNext()) {
            QList<QStandardItem*> linha;
            for (int c = 0; c < 5; ++c) {
                auto* item = new QStandardItem(c == ColData ? TextoDia(rs->Value(c)) : TextoCampo(rs->Value(c)));
                // The date is the one column the user may change.
                item->setEditable(c == ColData);
                if (c == ColSequencia || c == ColData)
                    item->setTextAlignment(Qt::AlignCenter);
                if (c == ColData)
                    item->setData(rs->Value(c), kPapelGravado);
                linha << item;
            }
            m_modelo->appendRow(linha);
        }
        m_gravando = false;
        // the sequence the caller came from is the current row
        int atual = 0;
        // The key is compared as text because the cell holds text. If no row matches, the first
        // one stays chosen.
        for (int i = 0; i < m_modelo->rowCount(); ++i)
            if (m_modelo->item(i, ColAuto)->text() == TextoCampo(Auto))
                atual = i;
        // Changing the current row fires Linha_Mudou, which is how the time label gets its first
        // value.
        if (m_modelo->rowCount() > 0)
            DBGrid1->setCurrentIndex(m_modelo->index(atual, ColData));
    } catch (...) {
        // Left set after an error, it would make later edits be silently ignored.
        m_gravando = false;
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmAltAco.Form_Load"), m_ctx.DBPrincipal);
    }
}

// Three outcomes: a text that is not a date is replaced by the stored day, a different day is
// saved, and the same day is merely rewritten. With 10/05 stored, typing 12/05 runs the update and
// typing 10/05 does not.
void FrmAltAco::Item_Alterado(QStandardItem* item)
{
    if (m_gravando || item->column() != ColData)
        return;
    // The setText and setData calls below fire itemChanged again; the flag stops this method from
    // calling itself.
    m_gravando = true;
    const QVariant gravado = item->data(kPapelGravado);
    const auto dia = TextoDigitado::Data(m_ctx, item->text());
    try {
        if (!dia) {
            item->setText(TextoDia(gravado)); // not a date: the stored day comes back
        } else if (gravado.isNull() || *dia != gravado.toDate()) {
            // Reached when no day was stored or the typed one differs. The key comes from the
            // hidden column of the same row.
            const qint64 autoSeq = m_modelo->item(item->row(), ColAuto)->text().toLongLong();
            // The date is stored as the start of the day, and datasequenciamanual is set to 1 in
            // the same statement, so neither changes without the other.
            m_ctx.DBPrincipal
                ->ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET data = ?, datasequenciamanual = 1 WHERE auto = ?"),
                                   {dia->startOfDay(), autoSeq}, false)
                .ValorOuLanca();
            // Done after the update has succeeded, so the next edit is compared with what the
            // database now holds.
            item->setData(dia->startOfDay(), kPapelGravado);
            item->setText(TextoDia(*dia));
        } else {
            // Same day, perhaps typed in another form: the cell goes back to the dd/MM/yyyy layout
            // and nothing is written.
            item->setText(TextoDia(gravado));
        }
    } catch (...) {
        // The update failed, so the cell returns to the day held before the edit.
        item->setText(TextoDia(gravado));
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("DBGrid1_BeforeColUpdate"), m_ctx.DBPrincipal);
    }
    m_gravando = false;
}

void FrmAltAco::Linha_Mudou(int linha)
{
    // Cleared first, so that a missing row, a NULL total or an error cannot leave the previous
    // row's time on display.
    LblTempo->clear();
    // The row is -1 when the grid has no current cell, for example when it is emptied.
    if (linha < 0 || linha >= m_modelo->rowCount())
        return;
    try {
        // The sequence's tempo times the position's quantity: 2.5 for 4 pieces gives 10. If either
        // is NULL the product is NULL and the label stays blank.
        const QVariant total =
            m_ctx.DBPrincipal
                ->ConsultaValor(
                    QStringLiteral("SELECT cadseq.tempo * cadpos.quant AS Total FROM cados "
                                   "INNER JOIN cadpos ON cadpos.nrserv = cados.nrserv "
                                   "INNER JOIN cadseq ON cadseq.posicao = cadpos.auto WHERE cadseq.auto = ?"),
                    {m_modelo->item(linha, ColAuto)->text().toLongLong()}, false)
                .ValorOuLanca();
        if (!total.isNull() && total.isValid())
            LblTempo->setText(RuntimeVB::Format(total.toDouble(), QStringLiteral("0.0")));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("DBGrid1_RowColChange"), m_ctx.DBPrincipal);
    }
}

void FrmAltAco::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        // Closes the dialog with the rejected result. Dates already changed stay saved, since each
        // was written when its cell changed.
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}
