/*
 * Lets the user tick material lines and writes one operation line, AutoItemPT, into each ticked
 * one. The caller sets isOS, Ficha, Posto, AutoItemPT and Alterar before showing the dialog; the
 * first show reads the operation's name and has MontaLista fill the list. Each row carries a key
 * made of a letter and a record id, and CmdDefinir_Click uses it to find the record again, the
 * letter choosing the table in sheet mode. Rows start unticked whatever operation they already
 * have, and F2 and F3 change the ticks through Marca.
 */
#include "serviceorders/telas/FrmDefineMaterial.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// A list key: one letter and a whole number; anything else is no key.
bool ChaveMaterial(const QString& chave, QChar& letra, qint32& id)
{
    // Guarantees at least one character after the letter, which the digit test below reads with
    // at(0).
    if (chave.size() < 2)
        return false;
    bool ok = false;
    const qint64 v = chave.mid(1).toLongLong(&ok);
    // The number is parsed in 64 bits so that the range can be tested before it is narrowed. The
    // digit test is needed because toLongLong also takes a sign or leading spaces: "K12" gives K
    // and 12, while "K+5", "K0" and "K3000000000" give false and leave letra and id untouched.
    if (!ok || v <= 0 || v > std::numeric_limits<qint32>::max() || !chave.mid(1).at(0).isDigit())
        return false;
    letra = chave.at(0).toUpper();
    id = static_cast<qint32>(v);
    return true;
}

bool LigadoDefineMaterial(const ContextoSistema& ctx, const QString& parametro)
{
    // This is a test on the text, not on a number: after trimming, "00" or "N" count as on, and
    // just an empty text or "0" count as off.
    const QString v = LeParametroTez(ctx, parametro, QStringLiteral("0")).toString().trimmed();
    return !v.isEmpty() && v != QLatin1String("0");
}

} // namespace

FrmDefineMaterial::FrmDefineMaterial(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmDefineMaterial"));
    setWindowTitle(QStringLiteral("Define Material que será consumido no Posto "));
    setModal(true);
    LblOpe = new QLabel(this);
    LblOpe->setObjectName(QStringLiteral("LblOpe"));
    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setHeaderLabels(
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Operação"), QStringLiteral("Ordem")});
    LV1->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* dica = new QLabel(QStringLiteral("F2 = Seleciona Tudo   F3 = Inverte Seleção"), this);
    dica->setObjectName(QStringLiteral("LblDica"));
    auto* definir = new QPushButton(QStringLiteral("Definir"), this);
    definir->setObjectName(QStringLiteral("CmdDefinir"));
    auto* sair = new QPushButton(QStringLiteral("Sai&r"), this);
    sair->setObjectName(QStringLiteral("CmdSair"));
    // Buttons in a QDialog are auto-default, so Enter pressed in the list would otherwise click
    // one of them.
    for (QPushButton* b : {definir, sair})
        b->setAutoDefault(false);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(dica);
    baixo->addStretch(1);
    baixo->addWidget(definir);
    baixo->addWidget(sair);
    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(LblOpe);
    corpo->addWidget(LV1, 1);
    corpo->addLayout(baixo);
    connect(definir, &QPushButton::clicked, this, [this] { CmdDefinir_Click(); });
    connect(sair, &QPushButton::clicked, this, &QDialog::close);
    LV1->installEventFilter(this);
}

QSize FrmDefineMaterial::sizeHint() const
{
    // The layout's own hint is the lower limit, so larger fonts widen the dialog instead of
    // cutting its contents.
    return QSize(PixelsDeTwips(10635), PixelsDeTwips(4995)).expandedTo(QDialog::sizeHint());
}

void FrmDefineMaterial::ConfiguraAncoras()
{
    // the list grows with the window (the layout keeps the rest at its edges)
    resize(PixelsDeTwips(10635), PixelsDeTwips(4995));
}

void FrmDefineMaterial::showEvent(QShowEvent* evento)
{
    // The caller's properties are set between the making and the showing.
    if (!m_carregado) {
        // Set before the queries, so a later show neither reads again nor loses the ticks, even
        // when the first load failed. MontaLista has to be called to refresh the list.
        m_carregado = true;
        try {
            const QVariant descricao =
                m_ctx.DBPrincipal
                    ->ConsultaValor(QStringLiteral("SELECT descricao FROM cadposto WHERE codigo = ?"), {Posto})
                    .Valor();
            LblOpe->setText(QStringLiteral("Operação: ") + RuntimeVB::TextoDe(descricao));
            ConfiguraAncoras();
            MontaLista();
        } catch (...) {
            // An exception must not leave a Qt event handler; it is reported here and the dialog
            // still opens.
            TrataErro(m_ctx, std::current_exception(), QString());
        }
    }
    QDialog::showEvent(evento);
}

void FrmDefineMaterial::MontaLista()
{
    LV1->clear();
    DBFunc& db = *m_ctx.DBPrincipal;
    // Column 0 of the queries is the id that goes into the key and columns 1 to 4 fill the four
    // visible columns, so each query below has to keep that order. An invalid colour leaves the
    // default text colour.
    const auto linha = [this](const QString& chave, const QVector<QVariant>& v, const QColor& cor) {
        auto* item = new QTreeWidgetItem(LV1);
        item->setData(0, Qt::UserRole, chave);
        for (int c = 0; c < 4; ++c) {
            item->setText(c, RuntimeVB::TextoDe(v.value(c + 1)));
            if (cor.isValid())
                item->setForeground(c, cor);
        }
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    };
    const QColor vermelho(Qt::red);
    if (isOS) {
        // Ficha is matched with autopos here, so it holds a position's id and not a sheet number.
        // The left joins keep lines without an operation, and the sixth column marks in red those
        // whose programa finds no sequence.
        const auto linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT i.auto, i.codigo, p.descricao, t.descricao, s.sequencia,"
                           " s.auto IS NULL FROM cadositem i"
                           " LEFT JOIN cadpro p ON p.codigo = i.codigo"
                           " LEFT JOIN cadseq s ON s.auto = i.programa"
                           " LEFT JOIN cadposto t ON t.codigo = s.posto"
                           " WHERE i.autopos = ? ORDER BY p.descricao, i.auto"),
            {Ficha});
        for (const auto& v : linhas)
            linha(QStringLiteral("K") + QString::number(v.value(0).toLongLong()), v,
                  v.value(5).toBool() ? vermelho : QColor());
    } else {
        // In sheet mode Ficha is the nrorc, and red marks a line whose autoitempt finds no row in
        // vw_ficha_pt.
        const auto linhas = db.ConsultaLinhas(
            QStringLiteral("SELECT i.auto, i.par1, p.descricao, t.descricao, v.par10, v.auto IS NULL"
                           " FROM caditemorc i LEFT JOIN cadpro p ON p.codigo = i.par1"
                           " LEFT JOIN vw_ficha_pt v ON v.auto = i.autoitempt"
                           " LEFT JOIN cadposto t ON t.codigo = v.par1"
                           " WHERE i.nrorc = ? AND i.tipo IN ('AG', 'MP')"
                           " ORDER BY p.descricao, i.auto"),
            {Ficha});
        for (const auto& v : linhas)
            linha(QStringLiteral("K") + QString::number(v.value(0).toLongLong()), v,
                  v.value(5).toBool() ? vermelho : QColor());
        // Project items get the letter P because their ids come from another table and may equal a
        // K id: K7 and P7 can stand in one list and are written to different tables. They are grey
        // whether or not they have an operation.
        if (LigadoDefineMaterial(m_ctx, QStringLiteral("AnaliseProd"))) {
            // the items under the newest project root of this sheet
            const auto projeto = db.ConsultaLinhas(
                QStringLiteral("WITH raiz AS (SELECT id_proorc, id_projeto FROM cadprojetoorc"
                               " WHERE nrorc = ? AND pai = 0 ORDER BY id_projeto DESC LIMIT 1)"
                               " SELECT c.id_proorc, f.codpro, p.descricao, t.descricao, v.par10"
                               " FROM raiz JOIN cadprojetoorc c ON c.pai = raiz.id_proorc"
                               " AND c.id_projeto = raiz.id_projeto"
                               " LEFT JOIN cadficha f ON f.nrorc = c.nrorc"
                               " LEFT JOIN cadpro p ON p.codigo = f.codpro"
                               " LEFT JOIN vw_ficha_pt v ON v.auto = c.autoitempt"
                               " LEFT JOIN cadposto t ON t.codigo = v.par1"
                               " ORDER BY p.descricao, c.id_proorc"),
                {Ficha});
            for (const auto& v : projeto)
                linha(QStringLiteral("P") + QString::number(v.value(0).toLongLong()), v, QColor(192, 192, 192));
        }
    }
    for (int c = 0; c < 4; ++c)
        LV1->resizeColumnToContents(c);
}

bool FrmDefineMaterial::Marca(int tecla)
{
    if (tecla != Qt::Key_F2 && tecla != Qt::Key_F3)
        return false;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LV1->topLevelItem(i);
        // With three lines and the second one ticked, F2 ticks all three, while F3 leaves the
        // first and the third ticked.
        const bool marca = tecla == Qt::Key_F2 || item->checkState(0) != Qt::Checked;
        item->setCheckState(0, marca ? Qt::Checked : Qt::Unchecked);
    }
    return true;
}

void FrmDefineMaterial::keyPressEvent(QKeyEvent* evento)
{
    // Keys that Marca does not take go on to QDialog, which closes on Esc.
    if (!Marca(evento->key()))
        QDialog::keyPressEvent(evento);
}

bool FrmDefineMaterial::eventFilter(QObject* objeto, QEvent* evento)
{
    // the list would take F2 as its edit key
    if (objeto == LV1 && evento->type() == QEvent::KeyPress && Marca(static_cast<QKeyEvent*>(evento)->key()))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void FrmDefineMaterial::CmdDefinir_Click()
{
    // Alterar starts as false, so a caller that does not set it gets a dialog that shows the lines
    // and writes nothing.
    if (!Alterar) {
        if (m_ctx.dialogos)
            m_ctx.dialogos->Mensagem(QStringLiteral("Você não tem permissão para modificar!"),
                                     Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = LV1->topLevelItem(i);
            QChar letra;
            qint32 id = 0;
            if (item->checkState(0) != Qt::Checked || !ChaveMaterial(item->data(0, Qt::UserRole).toString(), letra, id))
                continue;
            // The letter plays no part for an order, since MontaLista gives only K keys in that
            // mode; in a sheet it separates cadprojetoorc from caditemorc.
            if (isOS)
                db.ExecutaInstrucao(QStringLiteral("UPDATE cadositem SET programa = ? WHERE auto = ?"),
                                    {AutoItemPT, id}, false)
                    .ValorOuLanca();
            else if (letra == QLatin1Char('P'))
                db.ExecutaInstrucao(QStringLiteral("UPDATE cadprojetoorc SET autoitempt = ? WHERE id_proorc = ?"),
                                    {AutoItemPT, id}, false)
                    .ValorOuLanca();
            else
                db.ExecutaInstrucao(QStringLiteral("UPDATE caditemorc SET autoitempt = ? WHERE auto = ?"),
                                    {AutoItemPT, id}, false)
                    .ValorOuLanca();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
    }
    db.RemoveAll();
    close();
}
