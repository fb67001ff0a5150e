/*
 * Shows finished executions and writes one new start and end to all of them. The constructor
 * builds the window and checks the change right; setApontamentos then reads the list, decides
 * between single and grouped mode and fills the two boxes and the grid. CmdSalvar_Click saves
 * according to that mode, in one transaction, and reloads the grid. m_liberado, m_lista,
 * m_agrupado and m_grupo carry the state between these steps, so the list has to be set before
 * anything can be shown or saved.
 */
#include "scheduling/apontamento/FrmAltApon.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "formkit/EntradaTipada.h"
#include "formkit/TextoDigitado.h"
#include "formkit/grade/ModeloPaginado.h"
#include "formkit/grade/RodapeGrade.h"
#include "scheduling/agrupamento/ModuloOSAgrupamento.h"
#include "serviceorders/modulo/SituacaoOS.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const kFormato = "dd/MM/yyyy HH:mm:ss";

// Builds a PostgreSQL array literal, 3 and 8 giving {3,8}, so that a list of any length binds to
// the one parameter of ANY (?::int[]). An empty list gives {}, which matches no row.
QString Vetor(const QList<qint32>& l)
{
    QStringList t;
    for (qint32 v : l)
        t << QString::number(v);
    return QStringLiteral("{") + t.join(QLatin1Char(',')) + QStringLiteral("}");
}

// The text box's moment as its kind reads it (day first); invalid when it holds none.
QDateTime Momento(const ContextoSistema& ctx, const QLineEdit* caixa)
{
    return TextoDigitado::DataHora(ctx, caixa->text()).value_or(QDateTime());
}

} // namespace

FrmAltApon::FrmAltApon(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmAltApon"));
    setWindowTitle(QStringLiteral("Alterar Horários de apontamentos"));
    const char* rotulos[] = {"Data Hora Inicio:", "Data Hora Fim:"};
    auto* topo = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        Text[i] = new QLineEdit(this);
        Text[i]->setObjectName(QStringLiteral("Text_%1").arg(i));
        EntradaTipada::Aplica(ctx, Text[i], QStringLiteral("DH"));
        // The sample text is one digit longer than what kFormato shows, which with the 16 pixels
        // leaves room for a full moment.
        Text[i]->setMinimumWidth(Text[i]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:000")) + 16);
        auto* l = new QLabel(QString::fromUtf8(rotulos[i]), this);
        l->setBuddy(Text[i]);
        topo->addWidget(l, i, 0);
        topo->addWidget(Text[i], i, 1);
    }
    topo->setColumnStretch(2, 1);
    LblRegistros = new QLabel(this);
    LblRegistros->setObjectName(QStringLiteral("LblRegistros"));
    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grade->setMinimumSize(640, 280);
    m_modelo = new ModeloPaginado(*m_ctx.DBPrincipal, this);
    Grade->setModel(m_modelo);
    m_rodape = new RodapeGrade(Grade, 1, this);
    m_rodape->setObjectName(QStringLiteral("Rodape"));
    CmdSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    CmdSalvar->setObjectName(QStringLiteral("CmdSalvar"));
    CmdSair = new QPushButton(QStringLiteral("Sai&r"), this);
    CmdSair->setObjectName(QStringLiteral("CmdSair"));
    CmdTab = new QPushButton(QStringLiteral("TAB"), this);
    CmdTab->setObjectName(QStringLiteral("CmdTab"));
    // Enter in a text box presses the dialog's default button, so here it moves the focus on
    // instead of saving. The button has no size but is not hidden, as QDialog presses only a
    // visible default.
    CmdTab->setDefault(true);
    CmdTab->setFixedSize(0, 0);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(CmdTab);
    botoes->addStretch(1);
    botoes->addWidget(CmdSalvar);
    botoes->addWidget(CmdSair);
    auto* tudo = new QVBoxLayout(this);
    tudo->addLayout(topo);
    tudo->addWidget(LblRegistros);
    tudo->addWidget(Grade, 1);
    tudo->addWidget(m_rodape);
    tudo->addLayout(botoes);
    resize(760, 520);
    connect(CmdSalvar, &QPushButton::clicked, this, &FrmAltApon::CmdSalvar_Click);
    connect(CmdSair, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdTab, &QPushButton::clicked, this, [this] { focusNextChild(); });

    // the correction changes what the time-keeping report governs: its change right
    try {
        const ClsAcesso acesso(&m_ctx);
        const ClsAcessoOpc direito = acesso.Permissao(QStringLiteral("mnRelApont"));
        m_liberado = m_ctx.LoginFabricante || (direito.NaoLib != 0 && direito.NaoUpd == 0);
    } catch (...) {
        // When the right can't be read the answer is no, even for LoginFabricante, since the
        // lookup comes first.
        m_liberado = false;
        TrataErro(ctx, std::current_exception(), QString(), m_ctx.DBPrincipal);
    }
    if (!m_liberado) {
        m_ctx.dialogos->Mensagem(QStringLiteral("Seu grupo não tem permissão para alterar apontamentos."),
                                 Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        CmdSalvar->setEnabled(false);
        // A reject inside the constructor would come before the dialog is run; the timer puts it
        // off until the event loop turns.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void FrmAltApon::setApontamentos(const QString& lista)
{
    m_texto = lista;
    m_lista.clear();
    // Mode and result are reset along with the list, so nothing decided for an earlier list
    // carries over to the new one.
    m_ok = false;
    m_agrupado = false;
    m_grupo = 0;
    // The closing is only queued, so the list may still be set on a locked dialog; nothing is
    // loaded then.
    if (!m_liberado)
        return;
    // every item must be a whole number: the list is bound as integers, never pasted
    for (const QString& item : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Empty items are skipped, so "12, 15,," gives 12 and 15, but an item of blanks or a
        // number beyond 32 bits stops the load, and the items already read are dropped with it.
        bool ok = false;
        const qint32 v = item.trimmed().toInt(&ok);
        if (!ok) {
            m_lista.clear();
            m_ctx.dialogos->Mensagem(
                QStringLiteral("A lista de apontamentos tem um valor que não é um número: \"%1\".").arg(item.trimmed()),
                Dialogos::Icone::Critico, m_ctx.TituloPrograma);
            CmdSalvar->setEnabled(false);
            return;
        }
        m_lista << v;
    }
    DBFunc& db = *m_ctx.DBPrincipal;
    try {
        // The finished execution with the lowest Auto speaks for the whole list: its autoexeagru
        // picks the mode, and in single mode its times fill the boxes. If none is finished, the
        // boxes keep their text.
        const auto primeira = db.ConsultaLinhas(
            QStringLiteral("Select inicio, fim, autoexeagru from cadexe where executando = 0 and auto = ANY (?::int[]) "
                           "order by auto limit 1"),
            {Vetor(m_lista)});
        if (!primeira.isEmpty()) {
            const auto& l = primeira.first();
            if (l.at(2).isNull()) {
                m_inicio = l.at(0).toDateTime();
                m_fim = l.at(1).toDateTime();
            } else {
                m_agrupado = true;
                m_grupo = l.at(2).toInt();
                // In grouped mode the boxes show the earliest start and the latest end of the
                // group's finished executions, whether or not they are in the list.
                const auto g = db.ConsultaLinhas(QStringLiteral("Select min(inicio), max(fim) from cadexe where "
                                                                "executando = 0 and autoexeagru = ?"),
                                                 {m_grupo});
                m_inicio = g.value(0).value(0).toDateTime();
                m_fim = g.value(0).value(1).toDateTime();
            }
            Text[0]->setText(m_inicio.toString(QString::fromLatin1(kFormato)));
            Text[1]->setText(m_fim.toString(QString::fromLatin1(kFormato)));
        }
        setWindowTitle(QStringLiteral("Alterar Horários de apontamentos")
                       + (m_agrupado ? QStringLiteral(" (Agrupados)") : QString()));
        CarregaGrade();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
    }
}

bool FrmAltApon::event(QEvent* evento)
{
    // Activating the window refreshes the grid only; times typed in the boxes but not saved yet
    // stay.
    if (evento->type() == QEvent::WindowActivate && !m_lista.isEmpty())
        CarregaGrade();
    return QDialog::event(evento);
}

void FrmAltApon::CarregaGrade()
{
    if (m_lista.isEmpty())
        return;
    const QString juncoes = QStringLiteral(
        " FROM cadexe JOIN cadseq ON cadseq.auto = cadexe.programa JOIN cadpos ON cadpos.auto = cadseq.posicao "
        "JOIN cados ON cados.nrserv = cadseq.nrserv LEFT JOIN cadcli ON cadcli.codicli = cados.cliente "
        "LEFT JOIN cadfuntez ON cadfuntez.codigo = cadexe.funcionario LEFT JOIN cadposto ON cadposto.codigo = "
        "cadexe.posto LEFT JOIN cadexeagru ON cadexeagru.auto = cadexe.autoexeagru WHERE cadexe.executando = 0 ");
    // Both filters have exactly one placeholder, so valor alone serves the grid and the total.
    const QString filtro = m_agrupado ? QStringLiteral("AND cadexe.autoexeagru = ?")
                                      : QStringLiteral("AND cadexe.auto = ANY (?::int[])");
    const QVariant valor = m_agrupado ? QVariant(m_grupo) : QVariant(Vetor(m_lista));
    // Minutes with three decimals: the float cast comes before the division, so 90 seconds give
    // 1.500 and not 1. Without an end the time runs up to getdate().
    const QString executado = QStringLiteral(
        "cast(datediff('s', cadexe.inicio, coalesce(cadexe.fim, getdate()))::float8 / 60 as "
        "decimal(18,3))");
    m_modelo->Abre(QStringLiteral("SELECT cadseq.nrserv AS \"OS\", cadpos.bruta AS \"Desenho\", cadpos.revisao AS "
                                  "\"Revisao\", cadpos.hierarquia AS \"Posicao\", cadcli.nomecli AS \"Cliente\", "
                                  "cadfuntez.descricao AS \"OperadorApontamento\", cadposto.descricao AS "
                                  "\"OperacaoApontada\", cadexe.inicio AS \"Inicio\", cadexe.fim AS \"Fim\", "
                                  "cadseq.tempounitario AS \"TempoUnitario\", cadseq.tempo * cadpos.quant AS "
                                  "\"TempoProgramado\", ")
                       + executado
                       + QStringLiteral(" AS \"TempoExecutado\", cadpos.quant AS \"QtdProgramada\", cadexe.quant AS "
                                        "\"QtdExecutada\", cadexe.programa AS \"Programa\", cadexe.auto AS \"Auto\", "
                                        "cadexeagru.autoagru AS \"Agrupamento\"")
                       + juncoes + filtro,
                   {valor}, QStringLiteral("\"Inicio\", \"OS\""));
    LblRegistros->setText(QStringLiteral("Nr de Registros = %1").arg(m_modelo->Total()));
    const int auto_ = m_modelo->IndiceCampo(QStringLiteral("Auto"));
    Grade->setColumnHidden(auto_, true);
    Grade->resizeColumnsToContents();
    m_rodape->Limpa();
    // The database adds up all rows under the same joins and filter, so the total doesn't depend
    // on how many rows the model holds.
    const auto soma = m_ctx.DBPrincipal->ConsultaValor(
        QStringLiteral("SELECT coalesce(sum(") + executado + QStringLiteral("), 0)") + juncoes + filtro, {valor});
    m_rodape->DefineTexto(m_modelo->IndiceCampo(QStringLiteral("TempoExecutado")),
                          QStringLiteral("Total ")
                              + RuntimeVB::Format(soma ? soma.Valor().toDouble() : 0.0, QStringLiteral("0.000")));
    m_rodape->Acompanha();
}

void FrmAltApon::CmdSalvar_Click()
{
    if (!m_liberado || m_lista.isEmpty())
        return;
    const QDateTime inicio = Momento(m_ctx, Text[0]);
    const QDateTime fim = Momento(m_ctx, Text[1]);
    // An empty or unreadable box ends the save before anything is written.
    if (!inicio.isValid() || !fim.isValid()) {
        CarregaGrade();
        return;
    }
    // Equal moments are let through and give a duration of zero.
    if (fim < inicio) {
        m_ctx.dialogos->Mensagem(
            QStringLiteral("Momento de finalização do apontamento tem que ser superior ao inicio do apontamento."),
            Dialogos::Icone::Informacao, m_ctx.TituloPrograma);
        return;
    }
    Ampulheta ampulheta;
    DBFunc& db = *m_ctx.DBPrincipal;
    // The guard lives inside the try, so it is already destroyed when the handler uses the same
    // connection.
    try {
        // the times, their change log and the executed values in one unit: all of it or none
        GuardaTransacao t(db);
        if (m_agrupado) {
            ModuloOS::MudaHorarioApontamentoAgrupado(m_ctx, m_grupo, inicio, fim);
            // One log entry under the group's number, with the old times that setApontamentos took
            // from the whole group.
            GravaLogAlteracaoLote(
                db, QStringLiteral("FrmAltApon"),
                {{QString::number(m_grupo),
                  {{QStringLiteral("Inicio"), m_inicio, inicio}, {QStringLiteral("Fim"), m_fim, fim}}}});
        } else {
            // Read before the update overwrites them and with the same filter, so each execution
            // logs its own old times while all get the same new ones.
            const auto antes = db.ConsultaLinhas(
                QStringLiteral("Select auto, inicio, fim from cadexe where "
                               "executando = 0 and auto = ANY (?::int[]) order by auto"),
                {Vetor(m_lista)});
            // data follows the start alone: work from 22:15 to 01:30 is booked on the day it
            // began.
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadexe SET corrigido = 1, data = ?, inicio = ?, fim = ? "
                                               "WHERE executando = 0 AND auto = ANY (?::int[])"),
                                {inicio.date().startOfDay(), inicio, fim, Vetor(m_lista)})
                .ValorOuLanca();
            QVector<LogAlteracao> log;
            for (const auto& l : antes)
                log.append({QString::number(l.at(0).toInt()),
                            {{QStringLiteral("Inicio"), l.at(1).toDateTime(), inicio},
                             {QStringLiteral("Fim"), l.at(2).toDateTime(), fim}}});
            GravaLogAlteracaoLote(db, QStringLiteral("FrmAltApon"), log);
            // Comes after the times, so that GET_CUSTO_EXECUTADO runs with the new ones in place.
            // Only orders in SituacaoOS::Concluida are touched, each once even if several of its
            // executions are in the list.
            db.ExecutaInstrucao(QStringLiteral("UPDATE cados SET valorexecutado = GET_CUSTO_EXECUTADO(cados.nrserv) "
                                               "WHERE cados.situacao = ? AND cados.nrserv IN (SELECT cadseq.nrserv "
                                               "FROM cadseq JOIN cadexe ON cadseq.auto = cadexe.programa "
                                               "WHERE cadexe.auto = ANY (?::int[]))"),
                                {SituacaoOS::Concluida, Vetor(m_lista)})
                .ValorOuLanca();
        }
        // Without a confirmed commit m_ok is not set, and the grid is read again from the
        // database.
        if (!t.Confirma()) {
            CarregaGrade();
            return;
        }
        // A later save that fails doesn't clear this; only a new list does, so ok() tells that at
        // least one save went through.
        m_ok = true;
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), &db);
    }
    CarregaGrade();
}
