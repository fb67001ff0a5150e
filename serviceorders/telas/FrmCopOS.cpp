/*
 * Finds matrix orders by customer order number and drawing, and copies the selected ones into new
 * orders. Enter in a search box runs Procura, which settles on one customer and fills the list
 * with fixed-width lines; CmdCopiar_Click later reads the order number back out of the text of
 * each selected line, so the layout of a line is also its data. The event filter handles leaving a
 * box and the keys that must not reach the focused widget. Each order is copied in its own
 * transaction, so orders confirmed before a failure stay.
 */
#include "serviceorders/telas/FrmCopOS.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/listagem/FrmListar2.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSCopia.h"

#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace frmcopos {

// Cutting to 10 and padding to 12 keeps two blanks between columns, which therefore start at
// characters 0, 12 and 24. "4711" gets eight blanks, while a text of 15 characters keeps its first
// 10 and gets two.
QString Coluna(const QString& valor)
{
    return valor.left(10).leftJustified(12, QLatin1Char(' '));
}

} // namespace frmcopos

// Builds the dialog in code: search boxes, heading and list, key hints, the three copy boxes, then
// the buttons. The event filter goes on the boxes and on the list, since a key pressed there
// reaches the focused widget before the dialog.
FrmCopOS::FrmCopOS(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmCopOS"));
    setWindowTitle(QStringLiteral("Copiar O.S."));
    setModal(false);
    auto* busca = new QGridLayout;
    const QString rotulos[2] = {QStringLiteral("Ordem de Compra (Pedido):"), QStringLiteral("Desenho:")};
    // Index 0 is the customer order and 1 the drawing. Procura relies on there being exactly two,
    // reaching the other box as 1 - indice.
    for (int i = 0; i < 2; ++i) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->installEventFilter(this);
        busca->addWidget(new QLabel(rotulos[i], this), i, 0);
        busca->addWidget(Text[i], i, 1);
    }
    // The columns are aligned with blanks alone, so heading and list need the same monospaced
    // font.
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    auto* cabecalho = new QLabel(frmcopos::Coluna(QStringLiteral("Nr. O.S.")) + frmcopos::Coluna(QStringLiteral("Data"))
                                     + frmcopos::Coluna(QStringLiteral("Produto")),
                                 this);
    cabecalho->setFont(fixa);
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setSelectionMode(QAbstractItemView::MultiSelection);
    List->setFont(fixa);
    // Three columns of 12 take 36 characters; the width of 40 leaves a little room beside them.
    List->setMinimumSize(List->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 40, 240);
    List->installEventFilter(this);
    auto* dicas = new QHBoxLayout;
    dicas->addWidget(new QLabel(QStringLiteral("F2 = Selecionar Tudo"), this));
    dicas->addStretch(1);
    dicas->addWidget(new QLabel(QStringLiteral("F3 = Inverter Seleção"), this));

    auto* dados = new QHBoxLayout;
    // Takes the member pointer by reference, so the box made here is the one the rest of the class
    // uses. The width is given in digits of the box's own font.
    auto caixa = [&](QLineEdit*& c, const char* nome, const QString& rotulo, int largura) {
        c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->setFixedWidth(c->fontMetrics().horizontalAdvance(QLatin1Char('0')) * largura);
        c->installEventFilter(this);
        dados->addWidget(new QLabel(rotulo, this));
        dados->addWidget(c);
    };
    caixa(TxtData, "TxtData", QStringLiteral("Data Entrega:"), 12);
    caixa(TxtNrPed, "TxtNrPed", QStringLiteral("Nr. Ped.:"), 12);
    caixa(TxtQuant, "TxtQuant", QStringLiteral("Quant.:"), 8);
    // Ten characters are just enough for dd/MM/yyyy.
    TxtData->setMaxLength(10);
    dados->addStretch(1);

    auto* copiar = new QPushButton(QStringLiteral("&Copiar"), this);
    copiar->setObjectName(QStringLiteral("CmdCopiar"));
    // With autoDefault off a focused button does not take Enter as a click, so the key goes on to
    // keyPressEvent and moves the focus.
    copiar->setAutoDefault(false);
    auto* sair = new QPushButton(QStringLiteral("Sai&r"), this);
    sair->setObjectName(QStringLiteral("CmdSair"));
    sair->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(copiar);
    botoes->addWidget(sair);

    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(busca);
    corpo->addWidget(cabecalho);
    corpo->addWidget(List, 1);
    corpo->addLayout(dicas);
    corpo->addLayout(dados);
    corpo->addLayout(botoes);

    connect(copiar, &QPushButton::clicked, this, [this] { CmdCopiar_Click(); });
    connect(sair, &QPushButton::clicked, this, &QWidget::close);
    // the date takes its "/" while it is typed and the quantity is a number, as every box of their
    // kinds; the form checks both in its own words
    EntradaTipada::Aplica(m_ctx, TxtData, QStringLiteral("D"));
    EntradaTipada::Aplica(m_ctx, TxtQuant, QStringLiteral("N"));
    for (QLineEdit* c : {TxtData, TxtQuant})
        c->setProperty(ModuloTextBox::kConfereNoForm, true);
    // m_empresa stays 0 for a user who is not tied to one company, and Condicoes reads 0 as no
    // company filter.
    try {
        const ClsAcesso acesso(&m_ctx);
        if (acesso.Permissao(QStringLiteral("MnCopiaOS")).SomenteEmpresa)
            m_empresa = acesso.getEmpresa();
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmCopOS.Form_Load"));
    }
}

// A null or invalid value becomes a blank column instead of being left out, so the columns after
// it keep their places and NrServDaLinha still finds the number.
QString FrmCopOS::Linha(const QVariant& NrServ, const QVariant& Data, const QVariant& Interno)
{
    auto texto = [](const QVariant& v) {
        return RuntimeVB::IsNull(v) || !v.isValid() ? QString() : RuntimeVB::TextoDe(v);
    };
    // In this format the date has exactly 10 characters, so Coluna does not cut it.
    const QString data = RuntimeVB::IsNull(Data) || !Data.isValid()
        ? QString()
        : RuntimeVB::CDate(Data).date().toString(QStringLiteral("dd/MM/yyyy"));
    return frmcopos::Coluna(texto(NrServ)) + frmcopos::Coluna(data) + frmcopos::Coluna(texto(Interno));
}

// Undoes the first column of Linha: "4711        05/03/2024" gives 4711. Ten characters hold the
// largest qint32, 2147483647, so no digits are lost to the cut. A text that is no number gives 0.
qint32 FrmCopOS::NrServDaLinha(const QString& linha)
{
    const QString t = linha.left(10).trimmed();
    return RuntimeVB::IsNumeric(t) ? RuntimeVB::CLng(t) : 0;
}

// Returns the conditions without a leading AND, so both queries in Procura end in AND before
// adding them, and both must name cados c. With OrdemIgual false a typed % or _ in the order
// number works as a wildcard; with true it is an ordinary character.
QString FrmCopOS::Condicoes(bool OrdemIgual) const
{
    const DBFunc& db = *m_ctx.DBPrincipal;
    // EXISTS leaves out matrix orders that have no position, without repeating an order once for
    // each position as a join would.
    QString c = QStringLiteral(" c.matriz = 1 AND EXISTS (SELECT 1 FROM cadpos p WHERE p.nrserv = c.nrserv)");
    const QString ordem = Text[0]->text(), desenho = Text[1]->text();
    if (!ordem.isEmpty())
        c += (OrdemIgual ? QStringLiteral(" AND c.ordem = ") : QStringLiteral(" AND c.ordem LIKE "))
            + db.LiteralTexto(ordem);
    // Compares as many leading characters as were typed: "AB1" finds a drawing "AB100" but not
    // "XAB1". Using left() instead of LIKE keeps % and _ in a drawing as plain characters. Both %1
    // marks take the same literal.
    if (!desenho.isEmpty())
        c += QStringLiteral(" AND EXISTS (SELECT 1 FROM cadpos d WHERE d.nrserv = c.nrserv"
                            " AND left(d.bruta, length(%1)) = %1::citext)")
                 .arg(db.LiteralTexto(desenho));
    if (m_empresa != 0)
        c += QStringLiteral(" AND c.empresa = ") + db.LiteralInteiro(m_empresa);
    return c;
}

// Works in two queries: first the customers that match, then the orders of one of them. With
// several customers the user picks one, so the list does not mix orders of different customers.
void FrmCopOS::Procura(int indice)
{
    // An empty box passes the focus to the other, but the search still runs when that one has
    // text.
    if (Text[indice]->text().isEmpty())
        Text[1 - indice]->setFocus();
    // Without this stop neither text would add a condition, and the search would run over the
    // matrix orders at large.
    if (Text[0]->text().isEmpty() && Text[1]->text().isEmpty()) {
        List->clear();
        return;
    }
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        Ampulheta ampulheta;
        // DISTINCT gives one row per customer however many orders match, so the row count tells
        // whether a choice is needed. Column 0 is the code that the order query binds.
        const QString clientes = QStringLiteral("SELECT DISTINCT c.cliente AS codicli, cli.nomecli FROM cados c"
                                                " JOIN cadcli cli ON cli.codicli = c.cliente"
                                                " WHERE c.responsavel IN (SELECT codigo FROM cadfuntez) AND")
            + Condicoes(false);
        const auto linhas = db.ConsultaLinhas(clientes + QStringLiteral(" ORDER BY 2, 1"));
        if (linhas.isEmpty()) {
            List->clear();
            return;
        }
        QString cliente = RuntimeVB::TextoDe(linhas.first().value(0));
        if (linhas.size() > 1) {
            // The wait cursor is lifted while the message and the chooser wait for the user. The
            // setOverrideCursor after them restores it, leaving the stack of override cursors as
            // deep as before.
            QGuiApplication::restoreOverrideCursor();
            m_ctx.dialogos->Mensagem(QStringLiteral("Existe mas de um cliente com esta Ordem de Compra (Pedido)"),
                                     Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            FrmListar2 lista(m_ctx, this);
            lista.Tabela = QStringLiteral("CopOS");
            lista.SQL = clientes + QStringLiteral(" ORDER BY 2, 1");
            lista.exec();
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            cliente = lista.Retorno;
            // A chooser that returns no numeric code ends the search here, and the list keeps its
            // earlier lines.
            if (!RuntimeVB::IsNumeric(cliente))
                return;
        }
        const auto ordens = db.ConsultaLinhas(QStringLiteral("SELECT c.nrserv, c.data, c.interno FROM cados c"
                                                             " WHERE c.cliente = ? AND")
                                                  + Condicoes(true) + QStringLiteral(" ORDER BY c.nrserv"),
                                              {RuntimeVB::CLng(cliente)});
        // Cleared only once the query has succeeded, so an error leaves the previous result in
        // view.
        List->clear();
        for (const auto& o : ordens)
            List->addItem(Linha(o.value(0), o.value(1), o.value(2)));
        // The first order starts out selected, so Copiar works straight after a search. The list
        // is multi-selection, so clicking another line adds it and does not drop this one.
        if (List->count() > 0) {
            List->setCurrentRow(0);
            List->item(0)->setSelected(true);
        }
        Text[1 - indice]->setFocus();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmCopOS.Text_KeyPress"));
    }
}

// Checks the boxes first and stops at the first problem with the focus on the box concerned;
// nothing is written before they pass. Then it copies heading and positions of each selected
// order.
void FrmCopOS::CmdCopiar_Click()
{
    auto avisa = [this](const QString& texto, QLineEdit* caixa) {
        m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        caixa->setFocus();
    };
    if (TxtData->text().isEmpty())
        return avisa(QStringLiteral("Necessario preencher o campo data"), TxtData);
    if (TxtNrPed->text().isEmpty())
        return avisa(QStringLiteral("Necessario preencher o campo numero de pedido"), TxtNrPed);
    // Both are optionals: a text that cannot be read comes back empty and is refused below with
    // the same words as a missing value.
    const auto quantidade = TextoDigitado::Numero(TxtQuant->text());
    const auto data = TextoDigitado::Data(m_ctx, TxtData->text());
    if (!data)
        return avisa(QStringLiteral("Necessario preencher o campo data"), TxtData);
    if (!quantidade)
        return avisa(QStringLiteral("Necessario preencher o campo quantidade"), TxtQuant);
    DBFunc& db = *m_ctx.DBPrincipal;
    bool copiou = false;
    try {
        Ampulheta ampulheta;
        const QDate entrega = *data;
        const double digitada = *quantidade;
        // The statement is built once and run for each order. Its five ? are filled in order by
        // the new number, today, the delivery date, the order number typed and the source order,
        // so another bound column needs its value at the matching place. With matriz 0 a copy does
        // not turn up in this dialog's own search.
        const QString sql =
            ModuloOS::Apoio::InsertCopia(
                m_ctx, QStringLiteral("cados"),
                {{QStringLiteral("nrserv"), QStringLiteral("?::int")},
                 {QStringLiteral("data"), QStringLiteral("?::timestamp")},
                 {QStringLiteral("matriz"), QStringLiteral("0")},
                 {QStringLiteral("dtentr"), QStringLiteral("?::timestamp")},
                 {QStringLiteral("ordem"), QStringLiteral("?::citext")},
                 {QStringLiteral("situacao"), QStringLiteral("0")},
                 {QStringLiteral("obs"), QStringLiteral("'O.S. referente a revisão da O.S. ' || s.nrserv")},
                 {QStringLiteral("imprimida"), QStringLiteral("0")}})
            + QStringLiteral(" FROM cados s WHERE s.nrserv = ?");
        for (int i = 0; i < List->count(); ++i) {
            if (!List->item(i)->isSelected())
                continue;
            // The line's text is the only place where the order number is kept; the items carry no
            // separate data.
            const qint32 matriz = NrServDaLinha(List->item(i)->text());
            // each new order whole with its positions, or not at all
            GuardaTransacao trans(db);
            const qint32 nova = ModuloOS::PegaNovoCodOS(m_ctx);
            db.ExecutaInstrucao(sql,
                                {nova, QDateTime(m_ctx.relogio->Hoje(), QTime(0, 0)), QDateTime(entrega, QTime(0, 0)),
                                 TxtNrPed->text(), matriz})
                .ValorOuLanca();
            // Zero or a negative quantity counts as 1: 12 stays 12, while 0 and -3 both give 1. It
            // is set afresh for each order.
            qint32 quant = digitada > 0 ? RuntimeVB::CLng(digitada) : 1;
            // Confirma runs only if the positions were copied; otherwise the guard goes out of
            // scope unconfirmed and the new heading does not stay without positions.
            copiou = ModuloOS::CopiaPosicoesOS(m_ctx, matriz, nova, quant, false) && trans.Confirma();
        }
    } catch (...) {
        // An earlier order in the loop may have set this to true, and the success message must not
        // follow an error.
        copiou = false;
        TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmCopOS.CmdCopiar_Click"), &db);
    }
    if (copiou)
        m_ctx.dialogos->Mensagem(QStringLiteral("Ordem de Serviço copiada com sucesso"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
    Text[0]->setFocus();
}

// Rewrites a readable date as dd/MM/yyyy and empties the box for anything else, without a message.
// Copiar then finds the box empty and asks for the date.
void FrmCopOS::SaiData()
{
    const QString t = TxtData->text();
    if (t.isEmpty())
        return;
    const auto data = TextoDigitado::Data(m_ctx, t);
    TxtData->setText(data ? data->toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

// The order number is written as text, yet only numbers are accepted. The message and the return
// of the focus are why eventFilter queues this call instead of making it directly.
void FrmCopOS::SaiNrPed()
{
    const QString t = TxtNrPed->text();
    // a number as the number boxes read one ("1.5" is none)
    if (t.isEmpty() || TextoDigitado::Numero(t))
        return;
    m_ctx.dialogos->Mensagem(QStringLiteral("Valor invalído"), Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
    TxtNrPed->clear();
    TxtNrPed->setFocus();
}

// Sees events of the boxes and the list before they do. Returning true consumes the key; focus
// events are only observed and still go on to the widget.
bool FrmCopOS::eventFilter(QObject* objeto, QEvent* evento)
{
    // Null for the list, which keeps the focus handling below to the text boxes.
    auto* caixa = qobject_cast<QLineEdit*>(objeto);
    if (evento->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        // F2 and F3 work the same wherever the focus is, because the box or list never gets to use
        // them itself.
        if (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F3) {
            keyPressEvent(const_cast<QKeyEvent*>(k));
            return true;
        }
        for (int i = 0; i < 2; ++i)
            if (objeto == Text[i] && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
                // The key is consumed here, so Enter in a search box does not also reach
                // keyPressEvent, which would move the focus on from where Procura put it.
                Procura(i);
                return true;
            }
    }
    // Delayed until the current event is over, since the mouse press that brings the focus would
    // place the cursor and undo the selection.
    if (caixa && evento->type() == QEvent::FocusIn)
        QTimer::singleShot(0, caixa, &QLineEdit::selectAll);
    if (caixa && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Switching to another window or opening a popup such as the context menu is not leaving
        // the box, so its text is not checked then.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (caixa == TxtData)
                SaiData();
            else if (caixa == TxtNrPed)
                QMetaObject::invokeMethod(
                    this, [this] { SaiNrPed(); }, Qt::QueuedConnection);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Gets the keys that the focused widget did not use, and F2 and F3 directly from eventFilter.
void FrmCopOS::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_F2: List->selectAll(); return;
    case Qt::Key_F3:
        for (int i = 0; i < List->count(); ++i)
            List->item(i)->setSelected(!List->item(i)->isSelected());
        return;
    // Takes the same way out as the Sair button.
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // the hidden tab command: Enter moves on, except in the search boxes
        focusNextChild();
        return;
    default: QDialog::keyPressEvent(evento);
    }
}
