// The positions editor's sequence page: the change detection and the edit mode of a sequence, its
// save checks and writes, cancelling, moving a sequence up or down, the workstation rules, the
// release and block toggle, concluding and reopening, and the buttons that open the work
// standards, the grouping screen and the material dialogs.
#include "core/telas/AbreFormulario.h"
#include "formkit/cadastro/ArvoreCadastro.h"
#include "serviceorders/telas/FrmPos.h"

#include "core/base/Ampulheta.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RegistroFormularios.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/ClsAcesso.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Parametros.h"
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/ModuloForm.h"
#include "formkit/lookup/CtrlText.h"
#include "formkit/sistema/FrmConvHora.h"
#include "formkit/sistema/ServicoTempoUnitario.h"
#include "masterdata/producao/FrmCadTrabalho.h"
#include "serviceorders/TelasContratadasOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/telas/ApoioFrmPos.h"
#include "serviceorders/telas/FrmCadSeqLK.h"
#include "serviceorders/telas/FrmDefineMaterial.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

using Icone = Dialogos::Icone;
using namespace ApoioFrmPos;

namespace {

// The sequence boxes compared with the loaded row, with their columns.
struct CaixaSequencia {
    // Position of the box in the form's Text array. It must be a valid index, because
    // LigaSequencias and MudouCampoSequencia both use it to reach the widget directly.
    int indice;
    const char* coluna;
};
// An entry here does two jobs: LigaSequencias watches the box for changes, and MudouCampoSequencia
// compares it with its column. A box left out would neither open the edit mode nor be noticed as
// changed.
const CaixaSequencia kCaixasSequencia[] = {{22, "Sequencia"}, {23, "TempoPreparo"}, {24, "TempoUnitario"},
                                           {26, "Tempo"},     {25, "Data"},         {28, "Trabalho"}};

// Gives a date column the same dd/MM/yyyy form that the date box uses. An absent or null date
// becomes an empty text, so an empty box counts as unchanged against a row without a date.
QString TextoData(const QVariant& v)
{
    if (!v.isValid() || RuntimeVB::IsNull(v))
        return QString();
    return RuntimeVB::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Turns a check box state into the word stored in the change log, so both the old and the new side
// of a flag are written in the same way.
QString Booleano(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// Settings section shared by NovaSequencia, which reads the prefill values, and GravaSequencia,
// which writes them. Both must use the same name, or the values stored by one would not be found
// by the other.
const QString kSecaoUsuario = QStringLiteral("FrmPos");

} // namespace

// ---------------------------------------------------------------- wiring

void FrmPos::LigaSequencias()
{
    connect(CmdAdiSeq, &QPushButton::clicked, this, [this] { CmdAdiSeq_Click(); });
    // In edit mode this button carries the cancel caption set by Edita2, so the mode is tested at
    // click time to choose between cancelling and deleting.
    connect(CmdExcSeq, &QPushButton::clicked, this, [this] {
        if (m_modoEdicaoSeq)
            CancelaSequencia();
        else
            CmdExcSeq_Click();
    });
    // Moving works on the selected row's id. With no row selected the id is 0 and the click does
    // nothing.
    connect(CmdSeqUp, &QPushButton::clicked, this, [this] {
        if (const qint32 p = ProgramaSelecionado())
            MoveSequencia(true, p);
    });
    connect(CmdSeqDn, &QPushButton::clicked, this, [this] {
        if (const qint32 p = ProgramaSelecionado())
            MoveSequencia(false, p);
    });
    connect(CmdConcluirSeq, &QPushButton::clicked, this, [this] { CmdConcluirSeq_Click(); });
    connect(CmdPadTrab, &QPushButton::clicked, this, [this] { CmdPadTrab_Click(); });
    connect(CmdDefMat, &QPushButton::clicked, this, [this] { CmdDefMat_Click(); });
    connect(CmdLK, &QPushButton::clicked, this, [this] { CmdLK_Click(); });
    for (const auto& c : kCaixasSequencia)
        connect(Text[c.indice], &QLineEdit::textChanged, this, [this] { MudouCampoSequencia(); });
    // The workstation decides which check boxes are shown, and MudouPosto runs even while a row is
    // being loaded, because it does not look at m_editSeq. MudouCampoSequencia does look at it and
    // returns at once in that case.
    connect(CtrlPT, &CtrlText::Change, this, [this] {
        MudouPosto();
        MudouCampoSequencia();
    });
    connect(CtrlFun, &CtrlText::Change, this, [this] { MudouCampoSequencia(); });
    for (QCheckBox* c : {ChkFatTrat, ChkEnviaSemi, ChkAlteraMat})
        connect(c, &QCheckBox::toggled, this, [this] { MudouCampoSequencia(); });
    LbStatus->setToolTip(QStringLiteral("Duplo clique libera ou bloqueia a sequência"));
    LblAgru->setCursor(Qt::PointingHandCursor);
}

// Returns the id of the selected sequence, or 0 when none is selected. Callers treat 0 as "no
// row".
qint32 FrmPos::ProgramaSelecionado() const
{
    // The id travels with the list item as user data, so it does not depend on the text or the
    // order shown in the list.
    QListWidgetItem* item = List2->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Finds the next multiple of Intervalo that is strictly above Maior by counting up at most
// Intervalo times. With an interval of 10, a highest step of 20 gives 30, 25 also gives 30, and 0
// gives 10. An interval of zero or less gives Maior back unchanged.
qint32 FrmPos::ProximaSequencia(qint32 Maior, qint32 Intervalo)
{
    if (Intervalo <= 0)
        return Maior;
    qint32 proxima = Maior;
    for (qint32 i = 0; i < Intervalo; ++i) {
        ++proxima;
        if (proxima % Intervalo == 0)
            break;
    }
    return proxima;
}

// ---------------------------------------------------------------- change detection

void FrmPos::MudouCampoSequencia()
{
    // m_editSeq marks boxes being filled by code, and with no loaded row there is nothing to
    // compare. The test of m_modoEdicaoSeq is essential: Edita2 is a toggle, so a second keystroke
    // that reached it would leave the edit mode again. Once the mode is on, typing the old value
    // back does not end it.
    if (m_editSeq || m_modoEdicaoSeq || List2->count() == 0 || !m_rsSeq)
        return;
    const Recordset& r = *m_rsSeq;
    bool mudou = false;
    for (const auto& c : kCaixasSequencia) {
        const QVariant v = r.Value(QString::fromLatin1(c.coluna));
        // Box 25 is the date and is compared in its dd/MM/yyyy form. The other boxes are compared
        // as plain field text.
        const QString guardado = c.indice == 25 ? TextoData(v) : TextoCampo(v);
        if (Text[c.indice]->text() != guardado) {
            mudou = true;
            break;
        }
    }
    // The codes and check boxes are looked at only when no text box differs. Codes are compared
    // without regard to case, as in the save checks, so "ab1" and "AB1" are the same workstation.
    if (!mudou)
        mudou = CtrlPT->Codigo().compare(TextoCampo(r.Value(QStringLiteral("Posto"))), Qt::CaseInsensitive) != 0
            || CtrlFun->Codigo().compare(TextoCampo(r.Value(QStringLiteral("Funcionario"))), Qt::CaseInsensitive) != 0
            || ChkFatTrat->isChecked() != Marcado(r.Value(QStringLiteral("FatTrat")))
            || ChkEnviaSemi->isChecked() != Marcado(r.Value(QStringLiteral("EnviaSemi")))
            || ChkAlteraMat->isChecked() != Marcado(r.Value(QStringLiteral("AlteraMat")));
    if (mudou)
        Edita2();
}

void FrmPos::MudouPosto()
{
    // An empty code, or a workstation whose type is missing or not numeric, leaves the check boxes
    // as they were instead of hiding them.
    const QVariant tipo = CtrlPT->Codigo().isEmpty() ? QVariant() : CtrlPT->Campo(QStringLiteral("Tipo"));
    if (!tipo.isValid() || RuntimeVB::IsNull(tipo) || !RuntimeVB::IsNumeric(tipo))
        return;
    const int t = RuntimeVB::CLng(tipo);
    // Hiding a box does not clear it. GravaCampos2 stores the checked state whether or not the box
    // is shown.
    ChkFatTrat->setVisible(t == 3);
    ChkEnviaSemi->setVisible(t == 3);
    // The visibility of this box follows the workstation only when m_seqAltMatApon is on. It is
    // then shown for types other than 2 and 3.
    if (m_seqAltMatApon)
        ChkAlteraMat->setVisible(t != 2 && t != 3);
}

// ---------------------------------------------------------------- the edit mode

void FrmPos::Edita2()
{
    // Edita2 switches the mode: from off it enters editing or adding, from on it leaves. Callers
    // therefore have to know the current mode before calling. Leaving neither saves nor restores
    // values; GravaSequencia and CancelaSequencia do that around the call.
    qint32 nr = 0;
    if (!m_modoEdicaoSeq) {
        // Without a whole order number in box 0 the mode stays off and no button changes.
        // NovaSequencia checks m_modoEdicaoSeq afterwards to detect this.
        if (!NumeroInteiro(Text[0]->text(), nr))
            return;
        // Typing with no row selected is taken as a new sequence. When a row is selected, only
        // NovaSequencia's own flag turns this call into an addition.
        if (!List2->currentItem()) {
            HabilitaCamposSequencia(true);
            m_adicionandoSeq = true;
        }
        m_modoEdicaoSeq = true;
        CmdAdiSeq->setText(QStringLiteral("&Salvar"));
        CmdExcSeq->setText(QStringLiteral("&Cancelar"));
        AtualizaFrames();
        if (m_adicionandoSeq) {
            // The previous value is kept and put back instead of being set to false, so a caller
            // that had already suppressed the change handling keeps it suppressed.
            const bool antes = m_editSeq;
            m_editSeq = true;
            Limpa2();
            // An error while preparing the defaults is reported here and goes no further. The edit
            // mode stays on with whatever was filled so far, and m_editSeq is still restored
            // below.
            try {
                const QVariant intervaloTexto = LeParametroTez(m_ctx, QStringLiteral("IntervaloSequencia"),
                                                               QStringLiteral("10"));
                const qint32 intervalo = RuntimeVB::IsNumeric(intervaloTexto) ? RuntimeVB::CLng(intervaloTexto)
                                                                              : qint32(10);
                // The maximum is taken within this order and position. A position without
                // sequences gives null, which counts as 0, so with an interval of 10 the first
                // step is 10; with a highest step of 30 the next is 40.
                const QVariant maior = Banco()
                                           .ConsultaValor(QStringLiteral("SELECT max(sequencia) FROM cadseq"
                                                                         " WHERE nrserv = ? AND posicao = ?"),
                                                          {nr, BuscaAutoPos()})
                                           .ValorOuLanca();
                Text[22]->setText(
                    QString::number(ProximaSequencia(Achou(maior) ? RuntimeVB::CLng(maior) : 0, intervalo)));
                Text[25]->setText(m_ctx.relogio->Hoje().toString(QStringLiteral("dd/MM/yyyy")));
                // When the Empresa parameter is 42, a new sequence starts with a quality
                // inspection block in its work text, with blanks for the date and the signature.
                if (LeParametro(m_ctx, QStringLiteral("Empresa"), QStringLiteral("0")).toString().trimmed()
                    == QLatin1String("42"))
                    Text[28]->setText(QStringLiteral("Inspeção Qualidade") + QStringLiteral("\n")
                                      + QStringLiteral("Data ____/____/_______  _______________") + QStringLiteral("\n")
                                      + QStringLiteral("                             Visto"));
            } catch (...) {
                TrataErro(m_ctx, std::current_exception(), QStringLiteral(".Edita2"), m_ctx.DBPrincipal);
            }
            m_editSeq = antes;
        }
        return;
    }
    // Both flags are cleared together. GravaSequencia copies m_adicionandoSeq before it calls this
    // method, because it could not tell an insert from an update afterwards.
    m_modoEdicaoSeq = false;
    m_adicionandoSeq = false;
    CmdAdiSeq->setText(QStringLiteral("&Adicionar"));
    CmdExcSeq->setText(QStringLiteral("&Excluir"));
    AtualizaFrames();
    HabilitaCamposPosicao(!m_bloqueado);
    // A disabled button cannot take the keyboard focus, and HabilitaCamposPosicao has just run, so
    // the state is asked again here.
    if (CmdAdiSeq->isEnabled())
        CmdAdiSeq->setFocus();
}

// ---------------------------------------------------------------- adding and saving

void FrmPos::CmdAdiSeq_Click()
{
    if (!m_modoEdicaoSeq)
        NovaSequencia();
    else
        GravaSequencia();
}

void FrmPos::NovaSequencia()
{
    // A new sequence is refused while the position itself is being edited, and when the order is
    // concluded or cancelled.
    if (getOSConcluidaOuCancelada(false) || m_modoEdicao)
        return;
    if (Tv1->topLevelItemCount() == 0 || BuscaAutoPos() == 0)
        return;
    // The flag has to be set before Edita2. With a row still selected, Edita2 would otherwise open
    // that row for editing and skip the clearing and the default step number.
    HabilitaCamposSequencia(true);
    m_adicionandoSeq = true;
    Edita2();
    // Edita2 may have refused to enter the mode. The flag is then taken back, or the next edit of
    // an existing row would be handled as an addition.
    if (!m_modoEdicaoSeq) {
        m_adicionandoSeq = false;
        return;
    }
    // The remembered values are filled in after Edita2, because its Limpa2 call clears the page
    // first. They are written under m_editSeq so that they do not count as the user's typing.
    const bool antes = m_editSeq;
    m_editSeq = true;
    const QString funcionario =
        ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, kSecaoUsuario, QStringLiteral("Funcionario")).toString();
    // An empty stored employee leaves the field alone, while the two times below are written even
    // when nothing is stored.
    if (!funcionario.isEmpty())
        CtrlFun->setCodigo(funcionario);
    Text[23]->setText(ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, kSecaoUsuario, QStringLiteral("Setup")).toString());
    Text[24]->setText(
        ConfiguracaoUsuario::Le(m_ctx.TituloPrograma, kSecaoUsuario, QStringLiteral("TempoUnitario")).toString());
    m_editSeq = antes;
    CtrlPT->setFocus();
}

bool FrmPos::ValidaGravacaoSequencia()
{
    // The checks only read. They go from the cheap box checks to the database rules and stop at
    // the first refusal. A failed query throws, which GravaSequencia catches. They run before the
    // transaction is opened, so no message box waits inside it.
    DBFunc& db = Banco();
    // Shows the message, moves the focus when one box is to blame, and returns false so that each
    // check can return its result directly. A null focus is used where the refusal does not point
    // to a single box.
    auto recusa = [&](const QString& texto, Icone icone, QWidget* foco) {
        Mensagem(texto, static_cast<int>(icone));
        if (foco)
            foco->setFocus();
        return false;
    };
    const QString passo = Text[22]->text().trimmed();
    if (passo.isEmpty())
        return recusa(QStringLiteral("Preencha corretamente a Sequencia"), Icone::Critico, Text[22]);
    const QString posto = CtrlPT->Codigo().trimmed();
    if (posto.isEmpty())
        return recusa(QStringLiteral("Preencha corretamente o Posto de Trabalho"), Icone::Critico, CtrlPT);
    if (CtrlFun->Codigo().trimmed().isEmpty())
        return recusa(QStringLiteral("Preencha corretamente o Funcionário"), Icone::Critico, CtrlFun);
    // the times are read as the number boxes read them: "1.5" minutes is no time, never 15
    if (!TextoDigitado::Numero(Text[23]->text()))
        return recusa(QStringLiteral("É necessário definir um tempo de preparo."), Icone::Informacao, Text[23]);
    if (!TextoDigitado::Numero(Text[24]->text()))
        return recusa(QStringLiteral("É necessário definir tempo por peça."), Icone::Informacao, Text[24]);
    if (!TextoDigitado::Data(m_ctx, Text[25]->text()))
        return recusa(QStringLiteral("Preencha corretamente a data"), Icone::Critico, Text[25]);
    if (!TextoDigitado::Numero(Text[26]->text()))
        return recusa(QStringLiteral("Preencha corretamente o tempo"), Icone::Critico, Text[26]);
    // the step is a whole number from here on: a text in it was refused when the box was left
    qint32 sequencia = 0;
    // A number with a fraction is cut, not rounded: twelve and seven tenths becomes 12.
    // GravaCampos2 cuts it in the same way, so the number checked here is the number stored.
    if (!NumeroInteiro(passo, sequencia)) {
        if (!TextoDigitado::Numero(passo))
            return recusa(QStringLiteral("Preencha corretamente a Sequencia"), Icone::Critico, Text[22]);
        sequencia = static_cast<qint32>(RuntimeVB::Fix(NumeroCaixa(passo)));
    }
    const qint32 pos = BuscaAutoPos();
    const qint32 nr = m_osCarregada.toInt();
    // The queries below leave out this id so that an edited row does not conflict with itself. A
    // new sequence has no id yet and uses 0.
    const qint32 programa = m_adicionandoSeq ? 0 : ProgramaSelecionado();
    const bool expedicao = ModuloOS::VerificaPostoExpedicao(m_ctx, posto);
    // The shipping workstation belongs to the root position. Component positions are refused
    // before any query about other sequences is made.
    if (!EhPosicaoRaiz() && expedicao)
        return recusa(QStringLiteral("Não é possivel usar expedição em componentes."), Icone::Informacao, CtrlPT);
    // isHidden is used because it reports whether the box itself was hidden. isVisible would also
    // be false when a parent, such as a page not currently shown, is hidden, and the rule would
    // then be skipped.
    if (CtrlProAca->Codigo().trimmed().isEmpty() && TemServicoTerceiros(pos) && !ChkFatTrat->isHidden()
        && ChkFatTrat->isChecked())
        return recusa(QStringLiteral("Preencha o campo produto da posição para poder faturar o serviço de terceiros."),
                      Icone::Informacao, nullptr);
    // Shipping must be unique in the whole order and last in its position. The first query
    // therefore spans every position of the order, and the second looks only at this position for
    // a higher step number. An equal number is left to the duplicate check further down.
    if (expedicao) {
        const bool outra = Achou(
            db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadseq s JOIN cadposto t ON t.codigo = s.posto"
                                            " JOIN cadgrumaq g ON g.codigo = t.tipo"
                                            " WHERE s.nrserv = ? AND g.tipo = 2 AND s.auto <> ? LIMIT 1"),
                             {nr, programa})
                .ValorOuLanca());
        if (outra)
            return recusa(QStringLiteral("Só é possivel adicionar um posto expedição na O.S."), Icone::Informacao,
                          CtrlPT);
        const bool depois = Achou(
            db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadseq WHERE nrserv = ? AND posicao = ?"
                                            " AND sequencia > ? AND auto <> ? LIMIT 1"),
                             {nr, pos, sequencia, programa})
                .ValorOuLanca());
        if (depois)
            return recusa(QStringLiteral("A Expedição só pode ser usada como ultima operação da Ordem de Serviço, "
                                         "pois ela será responsável por fazer a movimentação de entrada do produto "
                                         "acabado."),
                          Icone::Informacao, nullptr);
    } else {
        // This is the same rule seen from the other side: an ordinary operation may not come after
        // shipping. With shipping at step 50, step 40 passes and step 60 is refused. A null
        // minimum means that the position has no shipping step.
        const QVariant primeira = db.ConsultaValor(
                                        QStringLiteral("SELECT min(s.sequencia) FROM cadseq s"
                                                       " JOIN cadposto t ON t.codigo = s.posto"
                                                       " JOIN cadgrumaq g ON g.codigo = t.tipo"
                                                       " WHERE s.nrserv = ? AND s.posicao = ? AND g.tipo = 2"),
                                        {nr, pos})
                                      .ValorOuLanca();
        if (Achou(primeira) && sequencia > RuntimeVB::CLng(primeira))
            return recusa(QStringLiteral("Não é possivel usar operações após a expedição."), Icone::Informacao,
                          nullptr);
    }
    // Step numbers are unique within one position, so two positions of the same order may both
    // have a step 10.
    const bool repetida = Achou(db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadseq WHERE nrserv = ? AND posicao = ?"
                                                                " AND sequencia = ? AND auto <> ? LIMIT 1"),
                                                 {nr, pos, sequencia, programa})
                                    .ValorOuLanca());
    if (repetida)
        return recusa(QStringLiteral("Sequencia já existe! Troque o numero da sequencia."), Icone::Critico, Text[22]);
    // These rules concern replacing the workstation of a saved row. An inactive workstation is
    // accepted as long as it is the one already stored, so other fields of an old sequence can
    // still be edited.
    if (!m_adicionandoSeq && m_rsSeq) {
        const QString guardado = TextoCampo(m_rsSeq->Value(QStringLiteral("Posto")));
        const bool mesmo = guardado.compare(posto, Qt::CaseInsensitive) == 0;
        const bool inativo = Marcado(
            db.ConsultaValor(QStringLiteral("SELECT inativo FROM cadposto WHERE codigo = ?"), {posto}).ValorOuLanca());
        if (inativo && !mesmo)
            return recusa(QStringLiteral("Escolha outro posto de trabalho, este posto esta inativo."),
                          Icone::Informacao, CtrlPT);
        // The group type of the stored and the new workstation must match, so an edit cannot turn
        // a sequence into one of another kind.
        if (!mesmo && ModuloOS::RetornaTipoGrupoPosto(m_ctx, guardado) != ModuloOS::RetornaTipoGrupoPosto(m_ctx, posto))
            return recusa(QStringLiteral("Só é permitido alterar um posto de trabalho para outro do mesmo tipo."),
                          Icone::Informacao, nullptr);
    }
    return true;
}

void FrmPos::GravaCampos2(DBFunc& db, bool novo, qint32 tipoPosto)
{
    // This method only queues column values on db; the caller runs the Insert or Update. The queue
    // must be empty on entry, and the boxes must already have passed ValidaGravacaoSequencia.
    const QString posto = CtrlPT->Codigo().trimmed();
    qint32 sequencia = 0;
    if (!NumeroInteiro(Text[22]->text(), sequencia))
        sequencia = static_cast<qint32>(RuntimeVB::Fix(NumeroCaixa(Text[22]->text())));
    // The starting priority is given only on insert, so editing a sequence keeps the priority it
    // already has.
    if (novo)
        db.Add(QStringLiteral("Prioridade"), 4);
    db.Add(QStringLiteral("NrServ"), m_osCarregada.toInt());
    db.Add(QStringLiteral("Posicao"), BuscaAutoPos());
    db.Add(QStringLiteral("Sequencia"), sequencia);
    db.Add(QStringLiteral("Posto"), posto, true, false, true);
    db.Add(QStringLiteral("Funcionario"), InteiroCaixa(CtrlFun->Codigo()));
    db.Add(QStringLiteral("TempoPreparo"), NumeroCaixa(Text[23]->text()));
    db.Add(QStringLiteral("TempoUnitario"), NumeroCaixa(Text[24]->text()));
    db.Add(QStringLiteral("Data"), QDateTime(TextoDigitado::Data(m_ctx, Text[25]->text()).value_or(QDate()), QTime(0, 0)));
    db.Add(QStringLiteral("Tempo"), NumeroCaixa(Text[26]->text()));
    db.Add(QStringLiteral("Trabalho"), Text[28]->text(), true, false, true);
    db.Add(QStringLiteral("FatTrat"), ChkFatTrat->isChecked() ? 1 : 0);
    db.Add(QStringLiteral("EnviaSemi"), ChkEnviaSemi->isChecked() ? 1 : 0);
    db.Add(QStringLiteral("AlteraMat"), ChkAlteraMat->isChecked() ? 1 : 0);
    // The workstation's cost is copied into the sequence when it is created or when its
    // workstation changes, except for type 3. An ordinary edit does not queue the column, so a
    // later change of the workstation's cost does not alter existing sequences.
    const bool trocouPosto = !novo && m_rsSeq
        && TextoCampo(m_rsSeq->Value(QStringLiteral("Posto"))).compare(posto, Qt::CaseInsensitive) != 0;
    if ((novo || trocouPosto) && tipoPosto != 3)
        db.Add(QStringLiteral("Custo"),
               db.ConsultaValor(QStringLiteral("SELECT custo FROM cadposto WHERE codigo = ?"), {posto}).ValorOuLanca());
}

void FrmPos::GravaLogSequencia(qint32 Programa)
{
    // The old values come from the loaded row and the new ones from the boxes, so this has to run
    // before the row is reloaded. Without a loaded row there is nothing to compare and no entry is
    // written.
    if (!m_rsSeq)
        return;
    const Recordset& r = *m_rsSeq;
    const qint32 codigo = GravaLogAlteracao(m_ctx, objectName() + QStringLiteral(" - Sequencia"),
                                            QString::number(Programa));
    // A zero code means that the log header was not created. Throwing here makes the save fail, so
    // a sequence is not changed without its log.
    if (codigo == 0)
        throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("O log de alterações da sequência não foi gravado."),
                          QStringLiteral("FrmPos.GravaLogSequencia"));
    auto campo = [&](const char* coluna, const QVariant& novo) {
        GravaLogAlteracaoCampo(m_ctx, r.Value(QString::fromLatin1(coluna)), novo, codigo, QString::fromLatin1(coluna));
    };
    // Both sides of the date are brought to the same dd/MM/yyyy text, so a time part or a
    // different value type does not look like a change. Anything that is not a date becomes an
    // empty value.
    auto data = [](const QVariant& v) -> QVariant {
        if (!v.isValid() || RuntimeVB::IsNull(v) || !RuntimeVB::IsDate(v))
            return QVariant();
        return RuntimeVB::CDate(v).date().toString(QStringLiteral("dd/MM/yyyy"));
    };
    auto flag = [&](const char* coluna, bool novo) {
        GravaLogAlteracaoCampo(m_ctx, Booleano(Marcado(r.Value(QString::fromLatin1(coluna)))), Booleano(novo), codigo,
                               QString::fromLatin1(coluna));
    };
    campo("Sequencia", InteiroCaixa(Text[22]->text()));
    campo("Posto", CtrlPT->Codigo());
    GravaLogAlteracaoCampo(m_ctx, r.Value(QStringLiteral("Funcionario")), InteiroCaixa(CtrlFun->Codigo()), codigo,
                           QStringLiteral("funcionario"));
    GravaLogAlteracaoCampo(m_ctx, data(r.Value(QStringLiteral("Data"))), data(Text[25]->text()), codigo,
                           QStringLiteral("Data"));
    // The times are logged through NumeroOuNulo as numbers, not as the text typed in the boxes.
    campo("TempoPreparo", NumeroOuNulo(Text[23]->text()));
    campo("TempoUnitario", NumeroOuNulo(Text[24]->text()));
    campo("Tempo", NumeroOuNulo(Text[26]->text()));
    campo("Trabalho", Text[28]->text());
    flag("FatTrat", ChkFatTrat->isChecked());
    flag("EnviaSemi", ChkEnviaSemi->isChecked());
    flag("AlteraMat", ChkAlteraMat->isChecked());
}

bool FrmPos::GravaSequencia()
{
    if (getOSConcluidaOuCancelada(false))
        return false;
    DBFunc& db = Banco();
    try {
        // A refusal has already been explained to the user. The edit mode stays on and the boxes
        // keep their contents for correction.
        if (!ValidaGravacaoSequencia())
            return false;
        // This is remembered now because Edita2, called after the commit, clears m_adicionandoSeq.
        const bool novo = m_adicionandoSeq;
        const qint32 pos = BuscaAutoPos();
        const qint32 tipoPosto = ModuloOS::RetornaTipoGrupoPosto(m_ctx, CtrlPT->Codigo().trimmed());
        qint32 programa = novo ? 0 : ProgramaSelecionado();
        {
            // The inner block ends the hourglass and the transaction before the page is rebuilt,
            // so MontaTree reads committed data.
            Ampulheta ampulheta;
            GuardaTransacao trans(db);
            // Checks that the transaction is still open, after the row is written and again before
            // the commit. If a step in between had undone it, later statements would take effect
            // on their own.
            auto aberta = [&] {
                if (!trans.Aberta())
                    throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A transação da gravação foi desfeita."),
                                      QStringLiteral("FrmPos.CmdAdiSeq_Click"));
            };
            // Columns left in the queue by an earlier use of db would otherwise be written into
            // this row as well.
            db.RemoveAll();
            if (novo) {
                GravaCampos2(db, true, tipoPosto);
                // The insert returns the new key, which the link check below needs. A zero key is
                // treated as a failed insert.
                programa = db.Insert(QStringLiteral("CadSeq"), QStringLiteral("Auto")).toInt();
                if (programa == 0)
                    throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A sequência não foi gravada."),
                                      QStringLiteral("FrmPos.CmdAdiSeq_Click"));
            } else {
                // The log is written before the update and throws if it gets no code, so the
                // update does not run without its entry.
                GravaLogSequencia(programa);
                GravaCampos2(db, false, tipoPosto);
                if (!db.Update(QStringLiteral("CadSeq"), QStringLiteral("auto = ") + db.LiteralInteiro(programa)))
                    throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A sequência não foi gravada."),
                                      QStringLiteral("FrmPos.CmdAdiSeq_Click"));
            }
            aberta();
            auto executa = [&](const QString& sql, const QVariantList& v) {
                db.ExecutaInstrucao(sql, v).ValorOuLanca();
            };
            // The following steps recompute what depends on the position's sequences, so they come
            // after the row is written. They share its transaction: if one fails, the sequence is
            // not saved either.
            ModuloOS::AtualizaLiberacaoSequencias(m_ctx, pos, ModuloOS::UsaQtdAponPosicao(m_ctx, pos));
            executa(QStringLiteral("SELECT VERIFICA_LK_SEQUENCIA(?)"), {programa});
            executa(QStringLiteral("UPDATE cadpos SET temtratamento = get_tem_tratamento_posicao(auto) WHERE auto = ?"),
                    {pos});
            executa(QStringLiteral("SELECT pPrimeiroServico(?)"), {pos});
            ModuloOS::AtualizaConcluidoPosicao(m_ctx, pos);
            if (m_autoGeraNecComServ)
                ModuloOS::AtualizaCodProSemiPosicao(m_ctx, pos);
            aberta();
            if (!trans.Confirma())
                throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A gravação da sequência não foi confirmada."),
                                  QStringLiteral("FrmPos.CmdAdiSeq_Click"));
        }
        // the last sequence's people and times prefill the next one
        if (novo) {
            // Only a committed addition reaches this point. Saving an edited row leaves the
            // remembered values as they were.
            ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, kSecaoUsuario, QStringLiteral("Funcionario"),
                                       CtrlFun->Codigo());
            ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, kSecaoUsuario, QStringLiteral("Setup"), Text[23]->text());
            ConfiguracaoUsuario::Grava(m_ctx.TituloPrograma, kSecaoUsuario, QStringLiteral("TempoUnitario"),
                                       Text[24]->text());
        }
        // The edit mode ends first, so that rebuilding the tree and reloading a row do not run
        // while the buttons still mean save and cancel.
        Edita2();
        MontaTree(m_osCarregada, pos, 0);
        AtualizaIconePosicao();
        return true;
    } catch (...) {
        // The pending columns are dropped so that they do not leak into the next write. The
        // rollback further down is conditional because the error may have come when no transaction
        // was open any more.
        db.RemoveAll();
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".CmdAdiSeq_Click"), m_ctx.DBPrincipal);
        if (db.TransacaoAtiva())
            db.RollBackTrans();
        return false;
    }
}

void FrmPos::CancelaSequencia()
{
    // This expects the edit mode to be on. The Edita2 call below would otherwise enter the mode
    // instead of leaving it.
    const bool antes = m_editSeq;
    m_editSeq = true;
    Limpa2();
    m_editSeq = antes;
    Edita2();
    if (List2->currentItem()) {
        // Limpa2 has emptied the boxes, so the selected row is loaded again to bring back its
        // stored values. The fields are then enabled unless the frame's Tag is "X". With no row
        // selected they are disabled and the operation label is reset.
        List2_Click();
        HabilitaCamposSequencia(FmSeq->property("Tag").toString() != QLatin1String("X"));
    } else {
        HabilitaCamposSequencia(false);
        AtualizaOperacao();
    }
}

// ---------------------------------------------------------------- moving

void FrmPos::MoveSequencia(bool Cima, qint32 Programa)
{
    if (getOSConcluidaOuCancelada(false))
        return;
    DBFunc& db = Banco();
    bool desabilitado = false;
    try {
        // The position and step come from the database and not from the boxes, so the swap uses
        // stored values even if the page shows something else.
        const auto linha = db.ConsultaLinhas(QStringLiteral("SELECT posicao, sequencia FROM cadseq WHERE auto = ?"),
                                             {Programa});
        if (linha.isEmpty())
            return;
        const qint32 pos = linha[0].value(0).toInt();
        const QVariant passo = linha[0].value(1);
        // A sequence with an entry in cadexe has production reported against it and keeps its
        // place. Both partners of the swap are tested, since each gets a new number.
        auto apontada = [&](const QVariant& p) {
            return Achou(db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadexe WHERE programa = ? LIMIT 1"), {p})
                             .ValorOuLanca());
        };
        const QString aviso = QStringLiteral("Não é permitido alterar uma sequencia com apontamento.");
        if (apontada(Programa)) {
            Mensagem(aviso, static_cast<int>(Icone::Informacao));
            return;
        }
        // The neighbour is the nearest step in the chosen direction. With steps 10, 20 and 30,
        // moving 30 up picks 20. At either end there is no neighbour and the method returns
        // without a message. The id settles ties between equal numbers.
        const auto vizinha = db.ConsultaLinhas(
            Cima ? QStringLiteral("SELECT auto, sequencia FROM cadseq WHERE posicao = ? AND sequencia < ?"
                                  " ORDER BY sequencia DESC, auto DESC LIMIT 1")
                 : QStringLiteral("SELECT auto, sequencia FROM cadseq WHERE posicao = ? AND sequencia > ?"
                                  " ORDER BY sequencia, auto LIMIT 1"),
            {pos, passo});
        if (vizinha.isEmpty())
            return;
        const QVariant outra = vizinha[0].value(0);
        const QVariant passoOutra = vizinha[0].value(1);
        if (apontada(outra)) {
            Mensagem(aviso, static_cast<int>(Icone::Informacao));
            return;
        }
        Ampulheta ampulheta;
        // The form is disabled so that no further click can start another change during the swap.
        // The flag records this so that the end of the method enables it again after an error.
        setEnabled(false);
        desabilitado = true;
        {
            GuardaTransacao trans(db);
            // Both rows change, so each gets its own log entry, and the old and new values of one
            // mirror those of the other.
            QVector<LogAlteracao> logs(2);
            logs[0].Ref = TextoCampo(outra);
            logs[0].Campos.append({QStringLiteral("Sequencia"), passoOutra, passo});
            logs[1].Ref = QString::number(Programa);
            logs[1].Campos.append({QStringLiteral("Sequencia"), passo, passoOutra});
            GravaLogAlteracaoLote(db, objectName() + QStringLiteral(" - Sequencia"), logs);
            // The two numbers are exchanged in two updates. Moving 30 up past 20 first gives the
            // neighbour 30, so both rows hold 30 for a moment, and then gives the moved row 20.
            // The shared transaction keeps that middle state from being stored alone.
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET sequencia = ? WHERE auto = ?"), {passo, outra})
                .ValorOuLanca();
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET sequencia = ? WHERE auto = ?"),
                                {passoOutra, Programa})
                .ValorOuLanca();
            // Release, first service and conclusion depend on the order of the steps, so they are
            // recomputed after both numbers are in place and before the commit.
            ModuloOS::AtualizaLiberacaoSequencias(m_ctx, pos, ModuloOS::UsaQtdAponPosicao(m_ctx, pos));
            db.ExecutaInstrucao(QStringLiteral("SELECT pPrimeiroServico(?)"), {pos}).ValorOuLanca();
            ModuloOS::AtualizaConcluidoPosicao(m_ctx, pos);
            if (!trans.Aberta() || !trans.Confirma())
                throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A troca das sequências não foi confirmada."),
                                  QStringLiteral("FrmPos.MoveSequencia"));
        }
        setEnabled(true);
        desabilitado = false;
        MontaTree(m_osCarregada, pos, Programa);
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".MoveSequencia"), m_ctx.DBPrincipal);
        if (db.TransacaoAtiva())
            db.RollBackTrans();
    }
    if (desabilitado)
        setEnabled(true);
}

// ---------------------------------------------------------------- status, conclusion and reopening

void FrmPos::LbStatus_DblClick()
{
    try {
        // Changing the status is refused in edit mode, because the List2_Click at the end reloads
        // the row and would overwrite what was typed.
        if (!m_rsSeq || !List2->currentItem() || getOSConcluidaOuCancelada(false) || m_modoEdicaoSeq)
            return;
        const QString status = LbStatus->text().trimmed().toUpper();
        if (status != QLatin1String("LB") && status != QLatin1String("BL"))
            return;
        // The label shows the current status and the click asks for the opposite: LB becomes BL,
        // and BL becomes LB. Any other text was already ignored above.
        const bool bloqueia = status == QLatin1String("LB");
        if (!Pergunta(QStringLiteral("Deseja ") + (bloqueia ? QStringLiteral("bloquear") : QStringLiteral("liberar"))
                      + QStringLiteral(" essa sequencia?")))
            return;
        Banco()
            .ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET status = ? WHERE auto = ?"),
                              {bloqueia ? QStringLiteral("BL") : QStringLiteral("LB"), ProgramaSelecionado()})
            .ValorOuLanca();
        // Loading the row again makes the label show the stored status, not one assumed here.
        List2_Click();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".LbStatus_DblClick"), m_ctx.DBPrincipal);
    }
}

void FrmPos::CmdConcluirSeq_Click()
{
    // When sequences are concluded automatically (m_aponConSeqAuto), the manual button does
    // nothing.
    if (!m_rsSeq || !List2->currentItem() || m_aponConSeqAuto)
        return;
    if (getOSConcluidaOuCancelada(false))
        return;
    const qint32 programa = ProgramaSelecionado();
    {
        Ampulheta ampulheta;
        // The button's caption decides the direction, so the exact text "Abrir" is part of the
        // logic. Rewording it where it is set would make this branch conclude instead of reopen.
        if (CmdConcluirSeq->text() == QLatin1String("Abrir"))
            ReabreSequencia(programa);
        else
            ConcluiSequencia(programa);
    }
    // Both methods report their own errors and refusals and return normally, so the row is
    // reloaded in every case and shows the state that is really stored.
    List2_Click();
}

void FrmPos::ConcluiSequencia(qint32 Programa)
{
    try {
        DBFunc& db = Banco();
        const QVariant agru =
            db.ConsultaValor(QStringLiteral("SELECT coalesce(autoagru, 0) FROM cadseq WHERE auto = ?"), {Programa})
                .ValorOuLanca();
        // A sequence outside any group has autoagru 0 and is concluded alone. The two checks below
        // apply only to groups.
        if (!Achou(agru) || agru.toInt() == 0) {
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET concluido = 1 WHERE auto = ?"), {Programa})
                .ValorOuLanca();
            return;
        }
        // One member whose order is not in situation 1 stops the whole group. The left join with
        // coalesce makes a sequence without a matching order count as situation 0, which also
        // stops it.
        if (Achou(db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadseq s LEFT JOIN cados o ON o.nrserv = s.nrserv"
                                                  " WHERE s.autoagru = ? AND coalesce(o.situacao, 0) <> 1 LIMIT 1"),
                                   {agru})
                      .ValorOuLanca())) {
            Mensagem(QStringLiteral("Não é possivel concluir uma sequencia que a o.s. não esteja em produção."),
                     static_cast<int>(Icone::Informacao));
            return;
        }
        // A member that is running or paused also blocks the group, since the update below would
        // conclude it together with the others.
        if (Achou(db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadseq s JOIN cadexe e ON e.programa = s.auto"
                                                  " WHERE s.autoagru = ? AND (e.executando = 1 OR e.pausado = 1)"
                                                  " LIMIT 1"),
                                   {agru})
                      .ValorOuLanca())) {
            Mensagem(QStringLiteral("Não é possivel concluir uma sequencia que esteja pausada ou em execução."),
                     static_cast<int>(Icone::Informacao));
            return;
        }
        // The group is concluded by a single statement, so its members change together or not at
        // all.
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET concluido = 1 WHERE autoagru = ?"), {agru})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".ConcluiSequencia"), m_ctx.DBPrincipal);
    }
}

void FrmPos::ReabreSequencia(qint32 Programa)
{
    try {
        // Reopening needs its own permission, which is checked before the database is read.
        // Concluding makes no such check here.
        if (ClsAcesso(&m_ctx).Permissao(QStringLiteral("CadSeqBloqReabrirSeq")).NaoLib) {
            Mensagem(QStringLiteral("Você não tem permissão para reabrir sequências."),
                     static_cast<int>(Icone::Critico), QStringLiteral("Acesso negado"));
            return;
        }
        DBFunc& db = Banco();
        const QVariant agru =
            db.ConsultaValor(QStringLiteral("SELECT coalesce(autoagru, 0) FROM cadseq WHERE auto = ?"), {Programa})
                .ValorOuLanca();
        if (!Achou(agru) || agru.toInt() == 0) {
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET concluido = 0 WHERE auto = ?"), {Programa})
                .ValorOuLanca();
            return;
        }
        // A group is reopened only when the order of each member is in situation 1, the same
        // condition as for concluding. Running or paused members are not looked at.
        if (Achou(db.ConsultaValor(QStringLiteral("SELECT 1 FROM cadseq s LEFT JOIN cados o ON o.nrserv = s.nrserv"
                                                  " WHERE s.autoagru = ? AND coalesce(o.situacao, 0) <> 1 LIMIT 1"),
                                   {agru})
                      .ValorOuLanca())) {
            Mensagem(QStringLiteral("Não é possivel abrir uma sequencia que a o.s. não esteja em produção."),
                     static_cast<int>(Icone::Informacao));
            return;
        }
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET concluido = 0 WHERE autoagru = ?"), {agru})
            .ValorOuLanca();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".ReabreSequencia"), m_ctx.DBPrincipal);
    }
}

void FrmPos::AtualizaOperacao()
{
    try {
        // Without a selected and loaded row the label says so, instead of keeping the operation of
        // the previous selection.
        if (!List2->currentItem() || !m_rsSeq) {
            LblOpe->setText(QStringLiteral("Operação: Nenhuma"));
            return;
        }
        // The description is looked up from the stored workstation, so a code typed but not yet
        // saved does not change the label.
        const QVariant descricao = Banco()
                                       .ConsultaValor(QStringLiteral("SELECT descricao FROM cadposto WHERE codigo = ?"),
                                                      {m_rsSeq->Value(QStringLiteral("Posto"))})
                                       .ValorOuLanca();
        LblOpe->setText(QStringLiteral("Operação: ") + TextoCampo(descricao));
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".AtualizaOperacao"), m_ctx.DBPrincipal);
    }
}

// ---------------------------------------------------------------- the time converter and other screens

void FrmPos::DefineTempoUnitario(const QString& Minutos)
{
    // Writing the box fires its change signal, so a converted time that differs from the stored
    // one opens the edit mode just as typing would. The piece time is then recalculated, with the
    // grouping read from the label's text.
    Text[24]->setText(Minutos);
    CalculaTempoPeca(LblAgru->text() == QLatin1String("Agrupado"));
}

void FrmPos::AbreConversaoTempo()
{
    // the converter's "Transportar Valor" reaches this form through its service while it is open
    struct Destino : ServicoTempoUnitario {
        // The service object is a local that only forwards to this form. The pointer must be set
        // before registration, as the converter can call it from then on.
        FrmPos* form = nullptr;
        void DefineTempoUnitario(const QString& minutos) override { form->DefineTempoUnitario(minutos); }
    } destino;
    destino.form = this;
    // The registry does not own the object, so the entry must be removed before destino leaves its
    // scope. exec blocks until the converter closes, which keeps destino alive for as long as the
    // dialog can use it.
    m_ctx.Servicos().RegistraSemPosse<ServicoTempoUnitario>(destino);
    {
        FrmConvHora conversao(m_ctx, this);
        conversao.Sender = 1;
        conversao.exec();
    }
    // Removal is by address, so it takes out this object's registration and not one that another
    // form may have put in its place.
    m_ctx.Servicos().RemoveSe<ServicoTempoUnitario>(&destino);
}

void FrmPos::CmdPadTrab_Click()
{
    const QString posto = CtrlPT->Codigo().trimmed();
    if (posto.isEmpty()) {
        Mensagem(QStringLiteral("É necessário selecionar um posto!"), static_cast<int>(Icone::Informacao));
        return;
    }
    const auto texto = FrmCadTrabalho::Escolhe(m_ctx, posto, {Text[8]->text(), Text[9]->text(), Text[10]->text()},
                                               this);
    // An empty result leaves the work text untouched. A chosen text replaces the whole content and
    // goes through the normal change detection.
    if (texto)
        Text[28]->setText(*texto);
}

void FrmPos::LblAgru_Click()
{
    try {
        if (!ClsAcesso(&m_ctx).Permissao(QStringLiteral("mnuAgruSeq")).NaoLib)
            return;
        // With no row selected the id is 0, and there is no sequence to open the grouping screen
        // for.
        const qint32 programa = ProgramaSelecionado();
        if (programa == 0)
            return;
        if (QWidget* w = AbreTela(m_ctx, TelaAgrupamentoPrograma{programa}))
            w->setFocus();
    } catch (...) {
        TrataErro(m_ctx, std::current_exception(), QStringLiteral(".LblAgru_Click"), m_ctx.DBPrincipal);
    }
}

void FrmPos::CmdDefMat_Click()
{
    const QString posto = CtrlPT->Codigo().trimmed();
    qint32 programa = 0;
    // Box 27 must hold a whole number, which is passed on as the sequence's id. Without it or
    // without a workstation there is nothing to define material for, and the click is ignored.
    if (posto.isEmpty() || !NumeroInteiro(Text[27]->text(), programa))
        return;
    // The dialog is told whether changes are permitted. A user without update rights on MnPos can
    // still open it, with Alterar set to false.
    const bool alterar = !ClsAcesso(&m_ctx).Permissao(QStringLiteral("MnPos")).NaoUpd;
    const qint32 pos = BuscaAutoPos();
    AbreFormularioComo<FrmDefineMaterial>(QStringLiteral("FrmDefineMaterial"), m_ctx, 1, [&](FrmDefineMaterial& f) {
        f.isOS = true;
        f.Alterar = alterar;
        f.Ficha = pos;
        f.Posto = posto;
        f.AutoItemPT = programa;
    });
    // The tree is rebuilt with the position and sequence read before the dialog opened, so the
    // user returns to the same place.
    if (FormularioDisponivel(QStringLiteral("FrmDefineMaterial"), m_ctx))
        MontaTree(m_osCarregada, pos, programa);
}

void FrmPos::CmdLK_Click()
{
    // A position id of 0 means that no saved position is selected, so the link screen has nothing
    // to work on.
    const qint32 pos = BuscaAutoPos();
    if (pos == 0)
        return;
    AbreFormularioComo<FrmCadSeqLK>(QStringLiteral("FrmCadSeqLK"), m_ctx, 1,
                                    [pos](FrmCadSeqLK& f) { f.Posicao = pos; });
}
