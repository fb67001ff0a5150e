/*
 * Lets the user pick a standard routing, previews its steps in a grid, and on OK appends it to a
 * technical sheet or to a service-order position. The widgets are built at construction, but the
 * lookup is opened and the remembered choice restored at the first showing, when ModoFicha and
 * Codigo are already set. From then on a change in the lookup refills the grid through
 * MostraRoteiro. OK checks the code, stores the preference, inserts through the branch ModoFicha
 * selects, and has the open editors of that kind redraw.
 */
#include "serviceorders/telas/FrmSeqPadrao.h"

#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/base/Twips.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "core/telas/ModuloForm.h"
#include "formkit/lookup/CtrlText.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/telas/FrmPos.h"
#include "sheets/ficha/FrmFicha.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

namespace {

// Section under which GravaSeq and Sequencia are both written and read back; a different text here
// would leave the users' saved choices unread.
const QString kSecaoSeqPadrao = QStringLiteral("FrmSeqPadrao");

// Parses in 64 bits so that a number too large for qint32 is refused instead of wrapped: " 12 "
// gives 12, while "", "0", "-3", "abc" and "3000000000" return false. On false, valor is left
// untouched.
bool CodigoSeqPadrao(const QString& texto, qint32& valor)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    if (!ok || v <= 0 || v > std::numeric_limits<qint32>::max())
        return false;
    valor = static_cast<qint32>(v);
    return true;
}

// A parameter counts as on for whatever trimmed text is neither empty nor exactly "0", so "1", "S"
// and "00" all turn it on; "0" is the default passed for the reading.
bool LigadoSeqPadrao(const ContextoSistema& ctx, const QString& parametro)
{
    const QString v = LeParametroTez(ctx, parametro, QStringLiteral("0")).toString().trimmed();
    return !v.isEmpty() && v != QLatin1String("0");
}

} // namespace

FrmSeqPadrao::FrmSeqPadrao(ContextoSistema& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FrmSeqPadrao"));
    setWindowTitle(QStringLiteral("Sequencia Padrão"));
    setModal(true);

    CtrlSeq = new CtrlText(m_ctx, this, QStringLiteral("CtrlSeq"));
    CtrlSeq->setObjectName(QStringLiteral("CtrlSeq"));
    chkGravaSeq = new QCheckBox(QStringLiteral("Manter selecionado."), this);
    chkGravaSeq->setObjectName(QStringLiteral("chkGravaSeq"));
    LblGrade = new QLabel(this);
    LblGrade->setObjectName(QStringLiteral("LblGrade"));
    DbGridSeq = new QTableWidget(0, 2, this);
    DbGridSeq->setObjectName(QStringLiteral("DbGridSeq"));
    DbGridSeq->setHorizontalHeaderLabels({QStringLiteral("Ordem"), QStringLiteral("Posto")});
    DbGridSeq->setColumnWidth(0, PixelsDeTwips(700));
    DbGridSeq->setColumnWidth(1, PixelsDeTwips(4500));
    DbGridSeq->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbGridSeq->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbGridSeq->verticalHeader()->hide();
    DbGridSeq->setMinimumSize(PixelsDeTwips(700 + 4500) + 24, 220);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("CmdCancelar"));
    // In a QDialog, Enter presses an auto-default button. With this off for both buttons, Enter
    // typed in the lookup neither confirms the insertion nor cancels the dialog.
    ok->setAutoDefault(false);
    cancelar->setAutoDefault(false);

    auto* topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Sequencia:"), this), 0, 0);
    topo->addWidget(CtrlSeq, 0, 1);
    topo->addWidget(chkGravaSeq, 1, 1);
    topo->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(ok);
    botoes->addWidget(cancelar);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(topo);
    corpo->addWidget(LblGrade);
    corpo->addWidget(DbGridSeq, 1);
    corpo->addLayout(botoes);

    connect(ok, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::close);
    // m_carregando mutes this handler while showEvent fills the lookup, so a half-restored state
    // does not query the database; RestauraEscolha fills the grid itself.
    connect(CtrlSeq, &CtrlText::Change, this, [this] {
        if (!m_carregando)
            MostraRoteiro(CtrlSeq->Codigo());
    });
}

void FrmSeqPadrao::showEvent(QShowEvent* evento)
{
    // The caller's properties are set between the making and the showing.
    if (!m_carregado) {
        // Set before the loading starts, so a later showing of the same dialog keeps the user's
        // current choice, and a loading that failed is not repeated.
        m_carregado = true;
        m_carregando = true;
        try {
            // The mode is first read here and not in the constructor, where ModoFicha would still
            // have its default of false.
            setWindowTitle(ModoFicha ? QStringLiteral("Sequencia Padrão - Ficha Tecnica")
                                     : QStringLiteral("Sequencia Padrão - Posições"));
            CtrlSeq->DefineColunas({{QStringLiteral("id_cadseqpdr"), QStringLiteral("Código")}});
            CtrlSeq->Abre(QStringLiteral("select Cadseqpdr.id_cadseqpdr,Cadseqpdr.Descricao ,   CadEmp.EmpFan as "
                                         "Empresa from Cadseqpdr inner join CadEmp on CadSeqPdr.Empresa=CadEmp.Codigo "
                                         "order by Descricao"),
                          m_ctx.DBPrincipal, QStringLiteral("id_cadseqpdr"), QStringLiteral("Descricao"));
            RestauraEscolha();
        } catch (...) {
            TrataErro(m_ctx, std::current_exception(), QString());
        }
        // Placed after the catch so that the flag is also cleared when loading fails with a
        // handled error; left on, the grid would no longer follow the lookup.
        m_carregando = false;
    }
    QDialog::showEvent(evento);
}

// The saved code is used only when GravaSeq is nonzero. Otherwise the box is unticked, the grid
// stays empty and the lookup is not touched, even if an older Sequencia is still stored.
void FrmSeqPadrao::RestauraEscolha()
{
    DbGridSeq->setRowCount(0);
    LblGrade->clear();
    const bool grava =
        RuntimeVB::CDbl(ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, kSecaoSeqPadrao, QStringLiteral("GravaSeq"), 0))
        != 0;
    chkGravaSeq->setChecked(grava);
    if (!grava)
        return;
    const QString roteiro = RuntimeVB::TextoDe(
        ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, kSecaoSeqPadrao, QStringLiteral("Sequencia"), {}));
    CtrlSeq->setCodigo(roteiro);
    // Called directly because the Change handler is muted when this runs from showEvent.
    MostraRoteiro(roteiro);
}

// Clears label and grid before checking the code, so an empty or invalid code leaves a blank
// preview and not the steps of the routing shown before.
void FrmSeqPadrao::MostraRoteiro(const QString& Roteiro)
{
    LblGrade->clear();
    DbGridSeq->setRowCount(0);
    qint32 roteiro = 0;
    if (!CodigoSeqPadrao(Roteiro, roteiro))
        return;
    DBFunc& db = *m_ctx.DBPrincipal;
    QVector<QVector<QVariant>> linhas;
    // Only positions can take their steps from a matrix position. In sheet mode the && stops at
    // !ModoFicha, so the usarposicao query is not even sent.
    const bool matriz = !ModoFicha
        && db.ConsultaValor(
                 QStringLiteral("SELECT coalesce(usarposicao, 0) <> 0 FROM cadseqpdr WHERE id_cadseqpdr = ?"),
                 {roteiro})
               .Valor()
               .toBool();
    if (matriz) {
        LblGrade->setText(QStringLiteral("Usando posição matriz"));
        // For a matrix routing the steps come from cadseq, the sequence of the position that
        // autopos points to; s.auto settles the order of steps with equal sequencia. The LEFT JOIN
        // keeps a step whose posto has no cadposto row, with no description.
        linhas = db.ConsultaLinhas(QStringLiteral("SELECT s.sequencia, p.descricao FROM cadseqpdr r"
                                                  " JOIN cadseq s ON s.posicao = r.autopos"
                                                  " LEFT JOIN cadposto p ON p.codigo = s.posto"
                                                  " WHERE r.id_cadseqpdr = ? ORDER BY s.sequencia, s.auto"),
                                   {roteiro});
    } else {
        // An ordinary routing has its own item rows. Both queries return order first and
        // description second, matching the two grid columns, so one loop fills the grid from
        // either.
        linhas = db.ConsultaLinhas(QStringLiteral("SELECT i.ordem, p.descricao FROM cadseqpdritem i"
                                                  " LEFT JOIN cadposto p ON p.codigo = i.posto"
                                                  " WHERE i.id_cadseqpdr = ? ORDER BY i.ordem"),
                                   {roteiro});
    }
    DbGridSeq->setRowCount(int(linhas.size()));
    for (int i = 0; i < linhas.size(); ++i)
        for (int c = 0; c < 2; ++c)
            DbGridSeq->setItem(i, c, new QTableWidgetItem(RuntimeVB::TextoDe(linhas[i].value(c))));
}

bool FrmSeqPadrao::RoteiroEscolhido(qint32& roteiro) const
{
    return CodigoSeqPadrao(CtrlSeq->Codigo(), roteiro);
}

// An invalid code returns at once: nothing is saved or inserted and the dialog stays open for
// another choice.
void FrmSeqPadrao::CmdOK_Click()
{
    qint32 roteiro = 0;
    if (!RoteiroEscolhido(roteiro))
        return;
    try {
        // The preference is stored before the insertion, so it is kept even if the insertion then
        // fails. Unticking writes GravaSeq 0 and leaves the old Sequencia in place, which
        // RestauraEscolha then ignores.
        ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, kSecaoSeqPadrao, QStringLiteral("GravaSeq"),
                                   chkGravaSeq->isChecked() ? 1 : 0);
        if (chkGravaSeq->isChecked())
            ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, kSecaoSeqPadrao, QStringLiteral("Sequencia"),
                                       QString::number(roteiro));
        if (ModoFicha)
            AplicaNaFicha(roteiro);
        else
            AplicaNaPosicao(roteiro);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QString(), m_ctx.DBPrincipal);
    }
    close();
}

// The server function does the insertion; Codigo, the routing and Qtd are bound in that order
// after the fixed 1. An exception here skips the refresh below and ends in the catch of
// CmdOK_Click.
void FrmSeqPadrao::AplicaNaFicha(qint32 roteiro)
{
    m_ctx.DBPrincipal
        ->ExecutaInstrucao(QStringLiteral("SELECT pInsereSeqPdr(1, ?, ?, ?)"), {Codigo, roteiro, Qtd}, false)
        .ValorOuLanca();
    // Refreshes each loaded sheet form, whichever sheet it is showing, since Codigo is not
    // compared.
    for (QWidget* w : FormsCarregados())
        if (auto* ficha = qobject_cast<FrmFicha*>(w))
            ficha->AtualizaPosto();
}

void FrmSeqPadrao::AplicaNaPosicao(qint32 roteiro)
{
    // Codigo is the auto of a cadpos row, and the join leads from it to its order. If the position
    // or its order does not exist, the method returns without inserting.
    const auto os = m_ctx.DBPrincipal->ConsultaLinhas(
        QStringLiteral("SELECT o.nrserv, o.dtentr, o.responsavel"
                       " FROM cadpos p JOIN cados o ON o.nrserv = p.nrserv"
                       " WHERE p.auto = ?"),
        {Codigo});
    if (os.isEmpty())
        return;
    const QString status = LigadoSeqPadrao(m_ctx, QStringLiteral("StatusLBPadrao")) ? QStringLiteral("LB")
                                                                                    : QStringLiteral("BL");
    const QVariant intervaloTexto = LeParametroTez(m_ctx, QStringLiteral("IntervaloSequencia"), QStringLiteral("10"));
    // A parameter text that is not numeric falls back to 10, the same value used as the default.
    const qint32 intervalo = RuntimeVB::IsNumeric(intervaloTexto) ? RuntimeVB::CLng(intervaloTexto) : qint32(10);
    const QVariant entrega = os[0].value(1);
    const QVariant responsavel = os[0].value(2);
    // Missing order data is passed on as plain values: a null responsavel becomes 0 and a null or
    // absent delivery date becomes an invalid QDateTime.
    ModuloOS::InsereSequenciaPadrao(
        m_ctx, os[0].value(0).toInt(), Codigo, roteiro,
        RuntimeVB::IsNull(responsavel) ? 0 : RuntimeVB::CLng(responsavel), status,
        RuntimeVB::IsNull(entrega) || !entrega.isValid() ? QDateTime() : RuntimeVB::CDate(entrega), intervalo);
    // Runs after the insertion so that the loaded position editors rebuild this item with the new
    // steps in the database.
    for (QWidget* w : FormsCarregados())
        if (auto* pos = qobject_cast<FrmPos*>(w))
            pos->MontaItem(Codigo);
}
