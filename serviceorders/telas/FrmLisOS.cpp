/*
 * Lists service orders by a number range or by order reference and runs ModuloOS::GeraItemOS on
 * each selected one, then tells the user which passed. Leaving the second box queues MontaLista,
 * which reads the filter and stores the order number in each item's UserRole; CmdImportar_Click
 * takes the number from there. NrPed goes into each check, so the caller must set it before the
 * import. F2 and F3 reach Tecla through the event filter or through the form's own key handler,
 * depending on where the focus is.
 */
#include "serviceorders/telas/FrmLisOS.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/ModuloImpressao.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/telas/FrmOS.h"

#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

FrmLisOS::FrmLisOS(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmLisOS"));
    setWindowTitle(QStringLiteral("Lista de Ordens de Serviços"));
    setModal(true);
    OptTipo[0] = new QRadioButton(QStringLiteral("Ordem de Serviço"), this);
    OptTipo[1] = new QRadioButton(QStringLiteral("Nr. do Pedido"), this);
    OptTipo[0]->setChecked(true);
    auto* filtro = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        OptTipo[i]->setObjectName(QStringLiteral("OptTipo_%1").arg(i));
        // Each option spans two grid columns, 0 and 1 or 2 and 3, above its label and box; column
        // 4 takes the spare width.
        filtro->addWidget(OptTipo[i], 0, 2 * i, 1, 2);
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        Text[i]->setFixedWidth(Text[i]->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 22);
        filtro->addWidget(new QLabel(i == 0 ? QStringLiteral("De:") : QStringLiteral("Até:"), this), 1, 2 * i);
        filtro->addWidget(Text[i], 1, 2 * i + 1);
    }
    filtro->setColumnStretch(4, 1);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // A click toggles one row without Ctrl in this mode, and selectAll in Tecla needs a mode that
    // takes more than one row.
    List1->setSelectionMode(QAbstractItemView::MultiSelection);
    // Linha pads its columns with blanks, so they line up only in a fixed-pitch font; the style
    // hint picks another one where Courier New is not installed.
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setStyleHint(QFont::Monospace);
    List1->setFont(fixa);
    // A line from Linha takes 8 + 3 + 20 = 31 characters, so 36 digit widths leave some room for
    // the frame and a scroll bar.
    List1->setMinimumSize(List1->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 36, 260);
    auto* dicas = new QHBoxLayout;
    dicas->addWidget(new QLabel(QStringLiteral("F2 = Selecionar Tudo"), this));
    dicas->addStretch(1);
    dicas->addWidget(new QLabel(QStringLiteral("F3 = Inverter Seleção"), this));
    auto* importar = new QPushButton(QStringLiteral("&Importar"), this);
    importar->setObjectName(QStringLiteral("CmdImportar"));
    auto* sair = new QPushButton(QStringLiteral("Sai&r"), this);
    sair->setObjectName(QStringLiteral("CmdSair"));
    auto* tab = new QPushButton(QStringLiteral("TAB"), this);
    tab->setObjectName(QStringLiteral("CmdTab"));
    tab->hide();
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(importar);
    botoes->addWidget(sair);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(filtro);
    corpo->addWidget(List1, 1);
    corpo->addLayout(dicas);
    corpo->addLayout(botoes);

    connect(importar, &QPushButton::clicked, this, [this] { CmdImportar_Click(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    connect(tab, &QPushButton::clicked, this, [this] { focusNextChild(); });
    Text[1]->installEventFilter(this);
    List1->installEventFilter(this);
}

QString FrmLisOS::Linha(const QVariant& NrServ, const QVariant& Interno)
{
    // Order 1234 with drawing AB-10 gives four blanks, "1234 - AB-10" and trailing blanks; a null
    // drawing gives blanks in its column.
    return ModuloImpressao::AlinhaTexto(RuntimeVB::TextoDe(NrServ), 8, 1) + QStringLiteral(" - ")
        + ModuloImpressao::AlinhaTexto(RuntimeVB::IsNull(Interno) ? QString() : RuntimeVB::TextoDe(Interno), 20, 0);
}

void FrmLisOS::MontaLista()
{
    try {
        QString sql = QStringLiteral("SELECT nrserv, interno FROM cados WHERE ");
        QVariantList valores;
        if (OptTipo[0]->isChecked()) {
            const QString de = Text[0]->text().trimmed();
            // With no start number the search is dropped without a message and the list stays as
            // it was.
            if (de.isEmpty())
                return;
            qint32 inicio = 0, fim = 0;
            if (!FrmOS::NumeroInteiro(de, inicio)) {
                m_ctx.dialogos->Mensagem(QStringLiteral("Valor inválido!"), Dialogos::Icone::Informacao,
                                         m_ctx.TituloPrograma);
                Text[0]->setFocus();
                return;
            }
            // An end that is empty or no whole number is not an error but narrows the search to
            // the start: 100 and 120 give the range, 100 alone gives order 100. A start above the
            // end finds nothing, as BETWEEN expects the lower bound first.
            if (FrmOS::NumeroInteiro(Text[1]->text(), fim)) {
                sql += QStringLiteral("nrserv BETWEEN ? AND ?");
                valores << inicio << fim;
            } else {
                sql += QStringLiteral("nrserv = ?");
                valores << inicio;
            }
        } else {
            // The reference is compared as a whole and as typed, and the second box plays no part.
            sql += QStringLiteral("ordem = ?");
            valores << Text[0]->text();
        }
        const auto linhas = m_ctx.DBPrincipal->ConsultaLinhas(sql + QStringLiteral(" ORDER BY nrserv"), valores);
        // Cleared after the query, so a query that throws leaves the previous list on screen.
        List1->clear();
        for (const auto& l : linhas) {
            auto* item = new QListWidgetItem(Linha(l.value(0), l.value(1)), List1);
            // The number is kept as data, so nothing has to be parsed back out of the padded text.
            item->setData(Qt::UserRole, l.value(0));
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString());
    }
}

void FrmLisOS::CmdImportar_Click()
{
    // Each chosen order is checked; none is linked to the internal order here (no order line is
    // written), so the clerk is told which passed rather than that they were imported.
    QStringList conferidas;
    bool escolheu = false;
    {
        // The inner block ends this object's life before the result message opens.
        Ampulheta ampulheta;
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i)->isSelected()) {
                escolheu = true;
                const qint32 nr = RuntimeVB::CLng(List1->item(i)->data(Qt::UserRole));
                // An order that does not pass is left out of the message. When orders were chosen
                // and none passed, texto stays empty and no message is shown from here.
                if (ModuloOS::GeraItemOS(m_ctx, nr, NrPed))
                    conferidas << QString::number(nr);
            }
    }
    QString texto;
    if (!escolheu)
        texto = QStringLiteral("Selecione as O.S. que deseja importar.");
    else if (!conferidas.isEmpty())
        texto = QStringLiteral("Nenhuma O.S. foi ligada ao pedido: esta lista só confere as O.S. escolhidas.\r\n"
                               "Sem impedimento: ")
            + conferidas.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!texto.isEmpty())
        m_ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
}

void FrmLisOS::Tecla(int tecla)
{
    if (tecla == Qt::Key_F2) {
        List1->selectAll();
    } else if (tecla == Qt::Key_F3) {
        for (int i = 0; i < List1->count(); ++i)
            List1->item(i)->setSelected(!List1->item(i)->isSelected());
    }
}

bool FrmLisOS::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::FocusOut && objeto == Text[1]) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        // Switching to another window or opening a popup also takes the focus away, but the user
        // has not left the box then. The call is queued so that the focus change is over before
        // MontaLista can open a message.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason)
            QMetaObject::invokeMethod(
                this, [this] { MontaLista(); }, Qt::QueuedConnection);
    }
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_F2 || tecla == Qt::Key_F3) {
            Tecla(tecla);
            // Consumed here, or the same key could go on to keyPressEvent and F3 would invert the
            // selection a second time.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void FrmLisOS::keyPressEvent(QKeyEvent* evento)
{
    // Serves the keys pressed while the focus is on a widget without the filter, such as a button.
    if (evento->key() == Qt::Key_F2 || evento->key() == Qt::Key_F3) {
        Tecla(evento->key());
        return;
    }
    QDialog::keyPressEvent(evento);
}
