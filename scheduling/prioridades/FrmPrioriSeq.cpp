/*
 * Lists operations from a query handed in through DefineConsulta and lets the user change, book
 * and queue them. The query and its values are kept, so CmdDef_Click and CmdFilaCarga_Click can
 * reload the list through CarregaLista after writing. CarregaLista depends on the query's column
 * order: the order number is at index 8 and the key of the cadseq row at index 10. That key
 * travels in the item data as "K" plus the number, and ChavesSelecionadas turns it back for the
 * handlers that work on the selection.
 */
#include "scheduling/prioridades/FrmPrioriSeq.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/PainelStatus.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "formkit/EntradaTipada.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"
#include "scheduling/prioridades/ServicoModuloCAM.h"
#include "serviceorders/modulo/ModuloOS.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The first fifteen captions follow the query's columns 0 to 14; the last is filled from
// cadfilacarga. Moving one means changing the indices used in CarregaLista as well.
const char* const kCabecalhos[] = {"Prioridade", "Espessura", "Data Seq.", "Entrega",   "Tempo",
                                   "Quant",      "Bloq",      "Apont",     "O.S.",      "Pos.",
                                   "Programa",   "Cliente",   "Desenho",   "Descrição", "Posto de Trabalho",
                                   "Fila Carga"};
constexpr int kColunaFila = 15;

QString Celula(const QVariant& v, bool data = false)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (data)
        return RuntimeVB::CDate(v).toString(QStringLiteral("dd/MM/yy"));
    return RuntimeVB::CStr(v);
}

// 4, 7 and 9 become "4,7,9". Callers that need a PostgreSQL array literal add the braces
// themselves.
QString ListaInteiros(const QList<qint32>& l)
{
    QStringList t;
    for (qint32 v : l)
        t << QString::number(v);
    return t.join(QLatin1Char(','));
}

} // namespace

FrmPrioriSeq::FrmPrioriSeq(ContextoSistema& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmPrioriSeq"));
    setWindowTitle(QStringLiteral("Prioridade das Sequencias"));
    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setUniformRowHeights(true);
    LV1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LV1->setAllColumnsShowFocus(true);

    auto* campos = new QGridLayout;
    const char* rotulos[] = {"Prioridade", "Data da Sequência"};
    for (int i = 0; i < 2; ++i) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        auto* l = new QLabel(QString::fromUtf8(rotulos[i]), this);
        l->setBuddy(Text[i]);
        campos->addWidget(l, 0, i);
        campos->addWidget(Text[i], 1, i);
        Text[i]->installEventFilter(this);
    }
    Text[1]->setMaxLength(10);
    EntradaTipada::Aplica(ctx, Text[1], QStringLiteral("D"));
    // a number read as the number boxes read it; "Definir" judges it (CmdDef_Click)
    Text[0]->setProperty(ModuloTextBox::kConfereNoForm, true);
    EntradaTipada::Aplica(ctx, Text[0], QStringLiteral("N"));
    CtrlPosto = new CtrlText(m_ctx, this, QStringLiteral("CtrlPosto"));
    auto* lp = new QLabel(QStringLiteral("Posto de Trabalho"), this);
    lp->setBuddy(CtrlPosto);
    campos->addWidget(lp, 0, 2);
    campos->addWidget(CtrlPosto, 1, 2);
    campos->setColumnStretch(2, 1);

    auto botao = [this](const char* texto, const char* nome) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    CmdDef = botao("Definir", "CmdDef");
    CmdAponta = botao("Apontar", "CmdAponta");
    CmdFilaCarga = botao("Definir Fila Carga", "CmdFilaCarga");
    CmdCNC = botao("Atualizar CNC", "CmdCNC");
    CmdCancelaCNC = botao("Cancela CNC", "CmdCancelaCNC");
    CmdImpEstoque = botao("Importa Estoque", "CmdImpEstoque");
    // Stays hidden: it exists so that Enter in a text box can trigger its click, which moves the
    // focus on.
    CmdTab = botao("", "CmdTab");
    CmdTab->hide();
    campos->addWidget(CmdDef, 1, 3);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {CmdAponta, CmdFilaCarga, CmdCNC, CmdCancelaCNC, CmdImpEstoque})
        botoes->addWidget(b);
    botoes->addStretch(1);

    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(LV1, 1);
    tudo->addLayout(campos);
    tudo->addLayout(botoes);
    resize(QSize(PixelsDeTwips(11505), PixelsDeTwips(6480)).boundedTo(QSize(1000, 680)));

    connect(CmdDef, &QPushButton::clicked, this, &FrmPrioriSeq::CmdDef_Click);
    connect(CmdAponta, &QPushButton::clicked, this, &FrmPrioriSeq::CmdAponta_Click);
    connect(CmdFilaCarga, &QPushButton::clicked, this, &FrmPrioriSeq::CmdFilaCarga_Click);
    connect(CmdImpEstoque, &QPushButton::clicked, this, &FrmPrioriSeq::CmdImpEstoque_Click);
    connect(CmdCNC, &QPushButton::clicked, this, [this] {
        if (auto* cam = m_ctx.ServicoOuAviso<ServicoModuloCAM>())
            cam->AtualizaCNC();
    });
    connect(CmdCancelaCNC, &QPushButton::clicked, this, [this] {
        if (auto* cam = m_ctx.ServicoOuAviso<ServicoModuloCAM>())
            cam->CancelaCNC();
    });
    connect(CmdTab, &QPushButton::clicked, this, [this] { focusNextChild(); });

    // The widgets and connections already exist here, so an error while loading the workstations
    // or the settings is reported and still leaves a built form.
    try {
        CtrlPosto->Abre(QStringLiteral("Select codigo, Descricao from cadposto order by Descricao"), m_ctx.DBPrincipal,
                        QStringLiteral("codigo"), QStringLiteral("Descricao"), QStringLiteral("Descricao"));
        CmdAponta->setEnabled(
            RuntimeVB::CBool(LeParametroTez(ctx, QStringLiteral("ApontaTelaPri"), QStringLiteral("0"))));
        const bool cam = m_ctx.SoftwareCAMAtivo != 0;
        CmdCNC->setEnabled(cam);
        CmdCancelaCNC->setEnabled(cam);
        CmdImpEstoque->setEnabled(cam);
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("FrmPrioriSeq.Form_Load"), m_ctx.DBPrincipal);
    }
}

bool FrmPrioriSeq::eventFilter(QObject* objeto, QEvent* evento)
{
    // Enter moves to the next field, as the hidden default button did
    if (evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        // The main Enter key and the keypad one both count. Returning true ends the event here, so
        // the text box does not see the key; other keys go on to it as usual.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && (objeto == Text[0] || objeto == Text[1])) {
            CmdTab->click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// An empty sql is allowed and just empties the list.
void FrmPrioriSeq::DefineConsulta(const QString& sql, const QVariantList& valores)
{
    m_sql = sql;
    m_valores = valores;
    CarregaLista();
}

void FrmPrioriSeq::CarregaLista()
{
    Ampulheta ampulheta;
    try {
        // Clearing first means that an empty query or a failing one leaves an empty list, not the
        // rows of the previous query. The selection is lost with each reload.
        LV1->clear();
        QStringList cab;
        for (const char* c : kCabecalhos)
            cab << QString::fromUtf8(c);
        LV1->setHeaderLabels(cab);
        if (m_sql.isEmpty())
            return;
        DBFunc& db = *m_ctx.DBPrincipal;
        const RecordsetPtr rs = db.ConsultaRecordset(m_sql, m_valores).ValorOuLanca();
        // the queue positions of every listed order in one query
        QSet<qint32> ordens;
        for (const auto& l : rs->Linhas())
            if (l.size() > 10)
                ordens.insert(l.at(8).toInt());
        QHash<qint32, QVariant> fila;
        if (!ordens.isEmpty()) {
            const QList<qint32> nrs(ordens.cbegin(), ordens.cend());
            // DISTINCT ON with this sort keeps, per order, the row with the lowest auto: if order
            // 500 has auto 3 with ordem 8 and auto 9 with ordem 2, the list shows 8. The orders go
            // in as one array parameter such as {500,501}.
            const auto linhas =
                db.ConsultaRecordset(
                      QStringLiteral("SELECT DISTINCT ON (f.nrserv) f.nrserv, f.ordem FROM cadfilacarga f "
                                     "WHERE f.nrserv = ANY (?::int[]) ORDER BY f.nrserv, f.auto"),
                      {QVariant(QStringLiteral("{") + ListaInteiros(nrs) + QStringLiteral("}"))})
                    .ValorOuLanca();
            for (const auto& l : linhas->Linhas())
                fila.insert(l.at(0).toInt(), l.at(1));
        }
        QSet<QString> chaves;
        QList<QTreeWidgetItem*> itens;
        for (const auto& l : rs->Linhas()) {
            // Cells 0 to 14 are read below, so a query with fewer columns lists nothing.
            if (l.size() < 15)
                break;
            const QString chave = QStringLiteral("K") + Celula(l.at(10));
            // When the query repeats an operation, its first row wins. Each key is therefore
            // listed once, and no handler treats the same operation twice in one run.
            if (chaves.contains(chave))
                continue;
            chaves.insert(chave);
            auto* it = new QTreeWidgetItem;
            it->setData(0, Qt::UserRole, chave);
            for (int c = 0; c < 15; ++c)
                it->setText(c,
                            c == 7 ? Celula(l.at(c).isNull() ? QVariant(QString()) : l.at(c))
                                   : Celula(l.at(c), c == 2 || c == 3));
            // An order without a queue row finds no entry in fila and gets an empty cell, which
            // CmdFilaCarga_Click later skips.
            it->setText(kColunaFila, Celula(fila.value(l.at(8).toInt())));
            itens << it;
        }
        LV1->addTopLevelItems(itens);
        for (int c = 0; c < LV1->columnCount(); ++c)
            LV1->resizeColumnToContents(c);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), m_ctx.DBPrincipal);
    }
}

// Keys come in list order from top to bottom, whatever the order of the clicks. "K123" gives 123;
// a row whose key was null holds just "K" and gives 0.
QList<qint32> FrmPrioriSeq::ChavesSelecionadas() const
{
    QList<qint32> r;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = LV1->topLevelItem(i);
        if (it->isSelected())
            r << it->data(0, Qt::UserRole).toString().mid(1).toInt();
    }
    return r;
}

void FrmPrioriSeq::CmdDef_Click()
{
    DBFunc& db = *m_ctx.DBPrincipal;
    // Priority and day as their boxes read them. What is no number or date at all stages nothing;
    // what only looks like one ("1.5", a month-first date) is refused, never read as 15 or as 13
    // February.
    const QString prioridade = Text[0]->text().trimmed();
    const auto numero = TextoDigitado::Numero(prioridade);
    const QString dia = Text[1]->text().trimmed();
    const auto data = TextoDigitado::Data(m_ctx, dia);
    for (int i = 0; i < 2; ++i) {
        const QString t = Text[i]->text().trimmed();
        const bool lido = i == 0 ? numero.has_value() : data.has_value();
        // A value that was read and an empty box both pass. Text such as "abc", which does not
        // even look like a number, passes too and counts as not filled in. "1.5" looks like one
        // but was not read, so it is refused before anything is written.
        if (lido || t.isEmpty() || !(i == 0 ? RuntimeVB::IsNumeric(t) : RuntimeVB::IsDate(t)))
            continue;
        m_ctx.dialogos->Mensagem(ModuloTextBox::RecusaDoTipo(m_ctx, i == 0 ? QStringLiteral("N") : QStringLiteral("D"), t),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        Text[i]->setFocus();
        return;
    }
    const bool temPrioridade = numero.has_value();
    if (temPrioridade) {
        const double p = *numero;
        // The bounds are those of the smallint the update casts to: 32767 passes, 32768 is refused
        // and stays in the box.
        if (p < -32768 || p > 32767) {
            m_ctx.dialogos->Mensagem(
                QStringLiteral("O número da Prioridade não pode ser inferior a -32768 e superior a 32767."),
                Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
            return;
        }
    }
    const bool temData = data.has_value();
    const QString posto = CtrlPosto->Codigo();
    {
        Ampulheta ampulheta;
        try {
            if (temPrioridade || temData || !posto.isEmpty()) {
                // Null stands for a field not filled in, and coalesce in the update then keeps the
                // stored value. Priority 5 with no date and no workstation changes only
                // prioridade; it also means that an empty box cannot reset a column to null.
                const QVariant novaPrioridade = temPrioridade ? QVariant(RuntimeVB::CInt(*numero)) : QVariant();
                const QVariant novaData = temData ? QVariant(data->startOfDay()) : QVariant();
                for (qint32 chave : ChavesSelecionadas()) {
                    // The old values have to be read before the update, because the log needs them
                    // afterwards. A key without a row is passed over and gets no log entry.
                    const auto antes = db.ConsultaLinhas(
                        QStringLiteral("SELECT prioridade, data, posto FROM cadseq WHERE auto = ?"), {chave});
                    if (antes.isEmpty())
                        continue;
                    // Each operation is updated and logged in turn, in list order. An error ends
                    // the loop, and the handler below does not undo the rows already done.
                    db.ExecutaInstrucao(
                          QStringLiteral("UPDATE cadseq SET prioridade = coalesce(?::smallint, prioridade), "
                                         "data = coalesce(?::timestamp, data), "
                                         "posto = coalesce(?::citext, posto) WHERE auto = ?"),
                          {novaPrioridade, novaData, posto.isEmpty() ? QVariant() : QVariant(posto), chave})
                        .ValorOuLanca();
                    // One log entry per operation; the number it returns ties the field entries to
                    // it, and those are written just for the fields the user filled in.
                    const qint32 cod = GravaLogAlteracao(m_ctx, QStringLiteral("FrmPos - Sequencia"),
                                                         QString::number(chave));
                    const auto& a = antes.first();
                    if (temPrioridade)
                        GravaLogAlteracaoCampo(m_ctx, a.at(0), novaPrioridade, cod, QStringLiteral("Prioridade"));
                    if (temData)
                        GravaLogAlteracaoCampo(m_ctx, a.at(1), novaData, cod, QStringLiteral("Data"));
                    if (!posto.isEmpty())
                        GravaLogAlteracaoCampo(m_ctx, a.at(2), posto, cod, QStringLiteral("Posto"));
                }
            }
        } catch (...) {
            TrataErro(m_ctx, std::current_exception(), QStringLiteral("FrmPrioriSeq.CmdDef"), &db);
        }
    }
    // Reached after success and after a caught error, but not after a refusal above, which keeps
    // the typed text for correction. CtrlPosto keeps its workstation, so the next click applies it
    // again.
    Text[0]->clear();
    Text[1]->clear();
    CarregaLista();
}

void FrmPrioriSeq::Painel(const QString& texto)
{
    if (auto* p = m_ctx.Servicos().Procura<PainelStatus>())
        p->DefinePainel(8, texto);
}

void FrmPrioriSeq::CmdAponta_Click()
{
    DBFunc& db = *m_ctx.DBPrincipal;
    CmdAponta->setEnabled(false);
    // The loop below calls processEvents, which delivers waiting clicks; with the form disabled,
    // they cannot start another of its actions in the middle of the transaction.
    setEnabled(false);
    Ampulheta ampulheta;
    try {
        const QList<qint32> chaves = ChavesSelecionadas();
        if (!chaves.isEmpty()) {
            Painel(QStringLiteral("Processando Apontamentos..."));
            // One transaction spans the database function and the status updates of all positions
            // it answers, so an error at the last position also takes back the bookings.
            GuardaTransacao t(db);
            QList<qint32> posicoes;
            const RecordsetPtr rs = db.ConsultaRecordset(
                                          QStringLiteral("SELECT posicao FROM pApontaTelaPrioridades(?)"),
                                          {ListaInteiros(chaves)})
                                        .ValorOuLanca();
            // The positions are copied out first, which gives the total for progress texts such as
            // "1 de 3" before the first update runs.
            for (const auto& l : rs->Linhas())
                posicoes << l.at(0).toInt();
            for (int i = 0; i < posicoes.size(); ++i) {
                Painel(QStringLiteral("Posições processadas: %1 de %2").arg(i + 1).arg(posicoes.size()));
                QCoreApplication::processEvents();
                ModuloOS::AtualizaStatusSequencias(m_ctx, posicoes[i], ModuloOS::UsaQtdAponPosicao(m_ctx, posicoes[i]));
            }
            t.Confirma();
        }
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
        // t has already been destroyed when this handler runs, so the rollback is made only if a
        // transaction is still open.
        if (db.TransacaoAtiva())
            db.RollBackTrans();
    }
    // Success and a caught error both end up here, so the form becomes usable again either way.
    // The list is not reloaded.
    Painel(QString());
    CmdAponta->setEnabled(true);
    setEnabled(true);
}

// Makes the load queue follow the order of the list, using all rows with a number in the queue
// column, selected or not. Cells showing 7, 3, 7, 5 reduce to 7, 3, 5, and sorted these are 3, 5,
// 7: the queue row with 7 gets 3, the one with 3 gets 5, and the one with 5 gets 7. The same
// values are only dealt out again, so no new queue number arises.
void FrmPrioriSeq::CmdFilaCarga_Click()
{
    QList<qint32> valores;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
        const QString v = LV1->topLevelItem(i)->text(kColunaFila).trimmed();
        bool ok = false;
        const qint32 n = v.toInt(&ok);
        if (ok)
            valores << n;
    }
    if (valores.isEmpty())
        return;
    Ampulheta ampulheta;
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        // first occurrences in list order (L) take the same values sorted (S), one row per value
        const auto r = db.ExecutaInstrucao(
            QStringLiteral(
                "WITH v AS (SELECT t.valor, min(t.n) AS n FROM unnest(?::int[]) WITH ORDINALITY AS t(valor, n) "
                "GROUP BY t.valor), "
                "l AS (SELECT v.valor, row_number() OVER (ORDER BY v.n) AS k FROM v), "
                "s AS (SELECT v.valor, row_number() OVER (ORDER BY v.valor) AS k FROM v), "
                "linhas AS (SELECT DISTINCT ON (l.valor) f.auto, l.k FROM l JOIN cadfilacarga f ON f.ordem = l.valor "
                "ORDER BY l.valor, f.auto) "
                "UPDATE cadfilacarga c SET ordem = s.valor FROM linhas JOIN s ON s.k = linhas.k "
                "WHERE c.auto = linhas.auto"),
            {QVariant(QStringLiteral("{") + ListaInteiros(valores) + QStringLiteral("}"))});
        // After a failed update the list stays as it was and the success message does not appear.
        if (!r)
            return;
        CarregaLista();
        m_ctx.dialogos->Mensagem(QStringLiteral("Atualizado com sucesso!"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
    }
}

void FrmPrioriSeq::CmdImpEstoque_Click()
{
    Ampulheta ampulheta;
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        const auto r = db.ExecutaInstrucao(QStringLiteral("SELECT atualiza_sigma()"), {}, false);
        if (!r) {
            const QString estado = r.Erro().EstadoSql;
            // In PostgreSQL 42883 means an undefined function and 42P01 an undefined table, so a
            // routine that exists but lacks one of its tables gets the same message. For other
            // errors ValorOuLanca throws into the handler below.
            if (estado == QLatin1String("42883") || estado == QLatin1String("42P01"))
                m_ctx.dialogos->Mensagem(
                    QStringLiteral("O procedimento atualiza_sigma da integração com o programa de nesting não está "
                                   "instalado neste banco de dados."),
                    Dialogos::Icone::Critico, m_ctx.TituloPrograma);
            else
                r.ValorOuLanca();
            return;
        }
        m_ctx.dialogos->Mensagem(QStringLiteral("Atualizado com sucesso!"), Dialogos::Icone::Informacao,
                                 m_ctx.TituloPrograma);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
    }
}
