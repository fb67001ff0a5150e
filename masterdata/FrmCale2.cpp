/*
 * Draws one workstation's month with its working days marked, and opens a double-clicked day to
 * plan its shifts. MostraMes first marks the boxes from the weekday rows of CadTur, then lets the
 * day rows of CadCale2 and CadCale2Item overrule them. AbreDia runs the day dialog, whose
 * MostraDia finds or creates the CadCale2 row and copies the weekday shifts into a new one through
 * InsereTurno; the month is then drawn again. Both forms ask BancoAntigo before they touch the
 * planning tables, and m_auto ties the dialog's grid to its day, so it is set before a shift is
 * inserted.
 */
#include "masterdata/FrmCale2.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/telas/ModuloForm.h"
#include "formkit/TextoDigitado.h"
#include "formkit/cadastro/DetalheCadastro.h"
#include "formkit/listagem/FrmListar2.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/CalendarioPosto.h"
#include "masterdata/GradeMes.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <memory>

namespace {

// Name of the dynamic property that holds a day label's mark as a bool. Marca writes it together
// with the picture, so Marcado can answer without comparing pixmaps.
const QString kTempo = QStringLiteral("Tempo");

// The marks of a day: a clock for a day with shifts, nothing for one without.
QPixmap Figura(bool tempo)
{
    QPixmap p(22, 22);
    // A new QPixmap has undefined contents, so it is cleared even when no clock is drawn.
    p.fill(Qt::transparent);
    if (tempo) {
        // The painter lives only inside this block and has therefore finished with the pixmap
        // before it is returned.
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(0, 90, 160), 2));
        g.setBrush(QColor(220, 235, 250));
        g.drawEllipse(QRectF(2, 2, 18, 18));
        g.drawLine(QPointF(11, 11), QPointF(11, 5));
        g.drawLine(QPointF(11, 11), QPointF(15, 13));
    }
    return p;
}

// True when at least one of the four columns from primeira on holds a time; null and blank text
// both count as none. A row with only its third time filled is enough. An index past the end of
// the row yields a null value, not an error.
bool TemHora(const QVector<QVariant>& linha, int primeira)
{
    for (int i = primeira; i < primeira + 4; ++i)
        if (!linha.value(i).isNull() && !linha.value(i).toString().trimmed().isEmpty())
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------- the month

bool FrmCale2::BancoAntigo(ContextoSistema& ctx, bool avisa)
{
    // The checks stop at the first that fails, so a null connection is not used and the tables are
    // looked up only in a file database. The month form passes avisa as true to tell the user; the
    // day dialog passes false and simply stops.
    DBFunc* db = ctx.DBPrincipal;
    const bool ok = db && db->TipoBanco == kBancoArquivo && db->TabelaExiste(QStringLiteral("CadPostoTurno"))
        && db->TabelaExiste(QStringLiteral("CadCale2Item"))
        && db->CampoExiste(QStringLiteral("CadCale2"), QStringLiteral("Data"));
    if (!ok && avisa)
        ctx.dialogos->Mensagem(QStringLiteral("O calendário de turnos antigo só existe no banco de dados local, com "
                                              "as tabelas CadPostoTurno e CadCale2Item; este banco de dados não as "
                                              "tem."),
                               Dialogos::Icone::Informacao, ctx.TituloPrograma);
    return ok;
}

cadastro::Definicao FrmCale2::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCale2");
    d.titulo = QStringLiteral("Calendario de Turnos");
    d.sair.clear(); // the form has no command of its own
    // clang-format off
    d.controles = {
        // control    column  label                input kind    length  notes
        {"CtrlPosto", "",     "Posto de Trabalho", Tipo::Lookup, 40},
        {"PnlMes",    "",     "",                  Tipo::Painel, 0},     // the month grid
        {"PicTempo",  "",     "",                  Tipo::Rotulo, 0,      Texto | Oculto}, // the day's marks
        {"PicVazio",  "",     "",                  Tipo::Rotulo, 0,      Texto | Oculto},
    };
    d.interfaces = {
        "",
        {{"CtrlPosto", "Select codigo,descricao From CadPosto Order By Descricao", "Codigo", "Descricao", {},
          {{"Codigo", "Código", 1000}, {"Descricao", "Descrição", 3000}}}},
        {},
    };
    // clang-format on
    return d;
}

FrmCale2::FrmCale2(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    // The two hidden labels are the store from which Marca copies its pictures, so they are filled
    // before any day is marked.
    Rotulo(QStringLiteral("PicTempo"))->setPixmap(Figura(true));
    Rotulo(QStringLiteral("PicVazio"))->setPixmap(Figura(false));
    // GradeMes calls this function to make the box of each day. Dia casts the boxes back to
    // QLabel, so nothing else may be created here.
    m_grade = new GradeMes(
        [](int i, QWidget* pai) {
            auto* dia = new QLabel(pai);
            dia->setObjectName(QStringLiteral("PicD_%1").arg(i));
            dia->setFixedSize(26, 26);
            dia->setAlignment(Qt::AlignCenter);
            dia->setFrameShape(QFrame::StyledPanel);
            return dia;
        },
        ctx.relogio ? ctx.relogio->Hoje() : QDate::currentDate(), this);
    Controle(QStringLiteral("PnlMes"))->layout()->addWidget(m_grade);
    connect(m_grade, &GradeMes::DuploClique, this, [this](int i) { AbreDia(i); });
    Carrega();
}

void FrmCale2::Form_Load()
{
    // MostraMes returns at once while this is false. On an unsuitable database the form is
    // disabled and the signals below are not connected, so no later event can query the missing
    // tables.
    m_disponivel = BancoAntigo(Contexto(), true);
    if (!m_disponivel) {
        setEnabled(false);
        m_grade->Esconde();
        return;
    }
    connect(CtrlLookup(QStringLiteral("CtrlPosto")), &CtrlText::Change, this, [this] { MostraMes(); });
    connect(m_grade->Calendario(), &QCalendarWidget::currentPageChanged, this, [this] { MostraMes(); });
    connect(m_grade->Calendario(), &QCalendarWidget::clicked, this, [this] { MostraMes(); });
    MostraMes();
}

QLabel* FrmCale2::Dia(int i) const
{
    return static_cast<QLabel*>(m_grade->Caixa(i));
}

bool FrmCale2::Marcado(int i) const
{
    return Dia(i)->property(kTempo.toLatin1().constData()).toBool();
}

void FrmCale2::Marca(int i, bool tempo)
{
    // Picture and property change together; setting only one would make Marcado disagree with the
    // screen.
    Dia(i)->setPixmap(Rotulo(tempo ? QStringLiteral("PicTempo") : QStringLiteral("PicVazio"))->pixmap());
    Dia(i)->setProperty(kTempo.toLatin1().constData(), tempo);
}

void FrmCale2::MostraMes()
{
    if (!m_disponivel)
        return;
    Ampulheta ampulheta;
    // The grid has 6 weeks of 7 boxes. All are cleared first, because the steps below mostly add
    // marks and those of the previous month or workstation would otherwise remain.
    for (int i = 0; i < 42; ++i)
        Marca(i, false);
    const int ano = m_grade->Ano();
    const int mes = m_grade->Mes();
    const QDate primeiro(ano, mes, 1);
    // Box of the first day of the month; the other days follow it in sequence.
    const int f = CalendarioPosto::PrimeiraCaixa(ano, mes);
    const QString posto = CtrlLookup(QStringLiteral("CtrlPosto"))->Codigo();

    // The weekdays the workstation's shifts work (a shift row without times does not count).
    const auto dias = Banco().ConsultaLinhas(
        QStringLiteral("SELECT DISTINCT CadTur.Dia FROM CadTur INNER JOIN CadPostoTurno ON CadPostoTurno.Turno = "
                       "CadTur.Turno WHERE CadPostoTurno.Posto = ? AND (CadTur.IniTur IS NOT NULL OR "
                       "CadTur.IniInter IS NOT NULL OR CadTur.FimInter IS NOT NULL OR CadTur.FimTur IS NOT NULL)"),
        {posto});
    for (const auto& l : dias) {
        const int d = l.value(0).toInt();
        // A value outside 1 to 7 names no weekday and would lead to a wrong column or a box
        // outside the grid.
        if (d < 1 || d > 7)
            continue;
        // Weekday d owns column d - 1 in all six rows: for d = 3 the boxes are 2, 9, 16, 23, 30
        // and 37. Boxes outside the month may be marked too, so a mark alone does not mean that
        // the box holds a day.
        for (int semana = 0; semana < 6; ++semana)
            Marca(d - 1 + 7 * semana, true);
    }

    // The planned days: a day with an active shift that has times is marked, one whose shifts
    // are all inactive (or without times) is not, whatever its weekday.
    const auto planejados = Banco().ConsultaLinhas(
        QStringLiteral("SELECT CadCale2.Data, CadCale2Item.Ativo, CadCale2Item.IniTur, CadCale2Item.IniInter, "
                       "CadCale2Item.FimInter, CadCale2Item.FimTur FROM CadCale2 LEFT JOIN CadCale2Item ON "
                       "CadCale2Item.cd_Cale2 = CadCale2.Auto WHERE CadCale2.Posto = ? AND CadCale2.Data >= ? AND "
                       "CadCale2.Data < ? ORDER BY CadCale2.Data"),
        {posto, primeiro.startOfDay(), primeiro.addMonths(1).startOfDay()});
    // Boxes with at least one active planned shift. The query orders by date only, so an inactive
    // shift may come after an active one of the same day; without this set it would erase the mark
    // already earned.
    QSet<int> marcados;
    for (const auto& l : planejados) {
        const QDate d = l.value(0).toDateTime().date();
        if (d.year() != ano || d.month() != mes)
            continue;
        // With f = 3, the 10th falls in box 3 + 10 - 1 = 12. The month test above keeps the index
        // within the days being shown.
        const int i = f + d.day() - 1;
        // The outer join gives a null Ativo for a planned day that has no shifts, which counts as
        // inactive and clears the weekday mark. Any nonzero number is active.
        const bool ativo = !l.value(1).isNull() && RuntimeVB::CDbl(l.value(1)) != 0;
        // The times start at column 2, after Data and Ativo.
        if (!ativo || !TemHora(l, 2)) {
            if (!marcados.contains(i))
                Marca(i, false);
        } else {
            Marca(i, true);
            marcados.insert(i);
        }
    }
    m_grade->MostraDias();
}

void FrmCale2::AbreDia(int i)
{
    const QString posto = CtrlLookup(QStringLiteral("CtrlPosto"))->Codigo();
    if (posto.trimmed().isEmpty())
        return;
    {
        // The dialog can be a local object because Abre returns only after it is closed. The block
        // destroys it before the month is read again.
        FrmCale2Item item(Contexto());
        item.Abre(posto, m_grade->Dia(i));
    }
    // Redrawn after every visit, since merely opening a day can create its plan.
    MostraMes();
}

// ---------------------------------------------------------------- the day

cadastro::Definicao FrmCale2Item::Tabelas()
{
    using namespace cadastro;
    // Programado is a column of width 0: the user does not see it, but Detalhe_ValidaCelula reads
    // it from the row to decide whether a change is allowed.
    Definicao d;
    d.nome = QStringLiteral("FrmCale2Item");
    d.titulo = QStringLiteral("Alteração de Calendário");
    d.nomeSair = QStringLiteral("cmdSair");
    d.escFecha = true; // as a dialog
    d.molduras = {{"FraTurnos", "Turnos"}};
    d.comandos = {{"CmdInserir", "&Inserir"}};
    d.molduraComandos = QStringLiteral("Comandos");
    // The day's shifts under the Auto of its CadCale2 row, which the form holds; a row is known by
    // its shift within the day.
    // clang-format off
    d.detalhes = {{.nome = "DBGrid1", .tabela = "CadCale2Item", .chaves = {{"cd_Cale2", "Auto"}}, .chaveLinha = "Turno",
        .colunas = {
            ClsColuna("Turno", "Turno", 1000).SoLeitura(),
            ClsColuna("IniTur", "Inicio Turno", 1500).ComFormato("hh:mm"),
            ClsColuna("IniInter", "Inicio Intervalo", 1500).ComFormato("hh:mm"),
            ClsColuna("FimInter", "Fim Intervalo", 1500).ComFormato("hh:mm"),
            ClsColuna("FimTur", "Fim Turno", 1500).ComFormato("hh:mm"),
            ClsColuna("Ativo", "Ativo", 1000),
            ClsColuna("Programado", "Programado", 0, false)},
        .ordem = "Turno", .moldura = "FraTurnos",
        .botaoNovo = "CmdInserir",
        .chaveComMestre = true,
        .convertePeloForm = true,
        .semExclusao = true}};
    // clang-format on
    return d;
}

FrmCale2Item::FrmCale2Item(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    Carrega();
}

void FrmCale2Item::Abre(const QString& posto, const QDate& data)
{
    m_posto = posto;
    m_data = data;
    MostraDia();
    MostraForm(this, 1);
}

void FrmCale2Item::MostraDia()
{
    if (!FrmCale2::BancoAntigo(Contexto(), false))
        return;
    // The day is stored and searched at midnight, which also places it inside the half-open date
    // range that the month query uses.
    const QVariantList chave{m_posto, m_data.startOfDay()};
    const QString procura = QStringLiteral("SELECT Auto FROM CadCale2 WHERE Posto = ? AND Data = ? ORDER BY Auto");
    QVariant achado = Banco().ConsultaValor(procura, chave).Valor();
    // Only a day without a row is filled with shifts. An existing one is shown as stored, so
    // reopening it does not undo changes or add shifts again.
    const bool novo = achado.isNull() || !achado.isValid();
    if (novo) {
        if (!Banco().ExecutaInstrucao(QStringLiteral("INSERT INTO CadCale2 (Posto, Data) VALUES (?, ?)"), chave))
            return; // the failure was reported
        // The insert does not hand back the new key, so the same search is repeated to obtain it.
        achado = Banco().ConsultaValor(procura, chave).Valor();
        if (achado.isNull() || !achado.isValid())
            return;
    }
    m_auto = achado.toInt();
    // The grid must know its master key before InsereTurno writes rows through it.
    DefineMestre(QStringLiteral("DBGrid1"), {m_auto});
    if (!novo)
        return;
    // A new day gets the shifts of the workstation that work its weekday.
    const auto turnos = Banco().ConsultaLinhas(
        QStringLiteral("SELECT CadPostoTurno.Turno FROM CadPostoTurno INNER JOIN CadTur ON "
                       "CadTur.Turno = CadPostoTurno.Turno WHERE CadPostoTurno.Posto = ? AND "
                       "CadTur.Dia = ? ORDER BY CadPostoTurno.Turno"),
        {m_posto, RuntimeVB::Weekday(m_data)});
    for (const auto& t : turnos)
        InsereTurno(t.value(0).toInt());
}

// One planned shift from its weekday row in CadTur, its stored times as they are; false when the
// shift does not work that weekday.
bool FrmCale2Item::InsereTurno(int turno)
{
    const auto tempos = Banco().ConsultaLinhas(QStringLiteral("SELECT IniTur, IniInter, FimInter, FimTur FROM CadTur "
                                                              "WHERE Turno = ? AND Dia = ?"),
                                               {turno, RuntimeVB::Weekday(m_data)});
    if (tempos.isEmpty())
        return false;
    // The times are copied into the planned row, so a later change to the shift in CadTur leaves
    // this day as it was. Ativo starts at 1 and Programado at 0, which keeps the new row open to
    // editing.
    const auto& t = tempos.front();
    return Detalhe(QStringLiteral("DBGrid1"))
        ->GravaLinha(-1,
                     {{QStringLiteral("Turno"), turno},
                      {QStringLiteral("IniTur"), t.value(0)},
                      {QStringLiteral("IniInter"), t.value(1)},
                      {QStringLiteral("FimInter"), t.value(2)},
                      {QStringLiteral("FimTur"), t.value(3)},
                      {QStringLiteral("Ativo"), 1},
                      {QStringLiteral("Programado"), 0}});
}

bool FrmCale2Item::Detalhe_EditaLinha(const QString&, int linha)
{
    // Only a new row, with a negative index, is chosen from the list; existing rows are left to
    // the grid. While m_auto is 0 no day is loaded and there is nothing to insert under.
    if (linha >= 0 || m_auto == 0)
        return false;
    const int dia = RuntimeVB::Weekday(m_data);
    // The outer join keeps the weekday's shifts that have no partner in this day. If shifts 1, 2
    // and 3 work the weekday and 1 is already planned, the list offers 2 and 3.
    auto lista = std::make_unique<FrmListar2>(Contexto(), this);
    // The list's SQL is a text: its two numbers are written through the literal helpers.
    lista->SQL = QStringLiteral("SELECT CadTur.Turno, CadTur.IniTur, CadTur.IniInter, CadTur.FimInter, CadTur.FimTur "
                                "FROM CadTur LEFT JOIN CadCale2Item ON CadCale2Item.Turno = CadTur.Turno AND "
                                "CadCale2Item.cd_Cale2 = ")
        + Banco().LiteralInteiro(m_auto) + QStringLiteral(" WHERE CadTur.Dia = ") + Banco().LiteralInteiro(dia)
        + QStringLiteral(" AND CadCale2Item.Turno IS NULL ORDER BY CadTur.Turno");
    lista->Tabela = QStringLiteral("TURNO");
    lista->setWindowTitle(QStringLiteral("Inserir Turno em ") + m_posto + QStringLiteral(" para ")
                          + m_data.toString(QStringLiteral("dd/MM/yyyy")));
    lista->exec();
    // An empty or non-numeric return, as when nothing is chosen, inserts no shift.
    bool numero = false;
    const int turno = lista->Retorno.trimmed().toInt(&numero);
    if (numero)
        InsereTurno(turno);
    return true;
}

void FrmCale2Item::Detalhe_ValidaCelula(const QString&, int linha, const QString& coluna, QVariant& valor, bool& Cancel)
{
    if (RetornaNumero(Detalhe(QStringLiteral("DBGrid1"))->Valor(linha, QStringLiteral("Programado"))) != 0) {
        // A scheduled shift keeps what is stored.
        Cancel = true;
        Informa(QStringLiteral("Este turno ja esta programado não é possivel alterar."));
        return;
    }
    QString texto = RuntimeVB::TextoDe(valor).trimmed();
    if (coluna == QLatin1String("ativo")) {
        // Text that is no number becomes 0, which makes the shift inactive.
        valor = TextoDigitado::Numero(texto).value_or(0.0);
        return;
    }
    // The typing aid: "0730" is read as "07:30"; what is no time is none.
    static const QRegularExpression quatroDigitos(QStringLiteral("^[0-9]{4}$"));
    // Only exactly four digits are rewritten. "2575" becomes "25:75", fails as a time and goes on
    // to the wider date and time reading below.
    if (quatroDigitos.match(texto).hasMatch())
        texto = texto.left(2) + QLatin1Char(':') + texto.mid(2);
    const QTime hora = QTime::fromString(texto, QStringLiteral("H:mm"));
    const auto dataHora = hora.isValid() ? std::nullopt : TextoDigitado::DataHora(Contexto(), texto);
    // A bare time is stored on 30 December 1899, the zero day of Automation dates, so "0730"
    // becomes 07:30 of that day. Text that neither reading accepts gives a null value and empties
    // the cell without cancelling the edit.
    valor = hora.isValid() ? QVariant(QDateTime(QDate(1899, 12, 30), hora))
        : dataHora         ? QVariant(*dataHora)
                           : QVariant();
}
