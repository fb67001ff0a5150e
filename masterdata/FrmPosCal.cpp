/*
 * Shows and edits the hours a workstation works on each day of a month. CadPosto supplies the
 * standard hours and CadCale holds only the days that differ; MostraMes lays the second over the
 * first, and SalvaDia writes, updates or deletes the exception when a box is left. Form_Load fills
 * m_postos in the order of the workstation box, so one index serves both. Sincroniza compares the
 * month and year boxes with the calendar page and draws the month when they differ.
 */
#include "masterdata/FrmPosCal.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/TextoDigitado.h"
#include "masterdata/CalendarioPosto.h"
#include "masterdata/GradeMes.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QSet>
#include <algorithm>

namespace {

// Standard hours and exceptions both pass through this one-decimal format. SalvaDia compares the
// typed text with the standard text, so the two must be written alike.
QString Horas(double h)
{
    return RuntimeVB::Format(h, QStringLiteral("0.0"));
}

} // namespace

cadastro::Definicao FrmPosCal::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmPosCal");
    d.titulo = QStringLiteral("Calendário dos Postos de Trabalho");
    d.nomeSair = QStringLiteral("CMdSair");
    // clang-format off
    d.controles = {
        // control   column  label                 input kind    length  notes                    tab frame
        {"DbPosto",  "",     "Posto de Trabalho:", Tipo::Combo,  30,     Nenhuma,                 "", "FraDados"},
        {"DbMes",    "",     "",                   Tipo::Combo,  4,      MesmaLinha,              "", "FraDados"},
        {"DbAno",    "",     "",                   Tipo::Combo,  5,      MesmaLinha,              "", "FraDados"},
        {"PnlMes",   "",     "",                   Tipo::Painel, 0},    // the month grid
    };
    // clang-format on
    d.molduras = {{"FraDados", "Dados:"}};
    d.comandos = {{"CmdAlterar", "Alterar Tempo"}};
    d.aberturas = {{"FrmAltCal", "CmdAlterar"}};
    return d;
}

FrmPosCal::FrmPosCal(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    QComboBox* posto = Combo(QStringLiteral("DbPosto"));
    posto->setEditable(true); // typing completes a workstation's name
    // Typed text must not become a new item: the box would then have entries without a counterpart
    // in m_postos.
    posto->setInsertPolicy(QComboBox::NoInsert);
    for (const char* m : {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"})
        Combo(QStringLiteral("DbMes"))->addItem(QString::fromLatin1(m));
    // The position in this list is the year minus 2000, which the other methods rely on: 2024 is
    // index 24.
    for (int a = 2000; a <= 2030; ++a)
        Combo(QStringLiteral("DbAno"))->addItem(QString::number(a));

    const QDate hoje = ctx.relogio ? ctx.relogio->Hoje() : QDate::currentDate();
    m_grade = new GradeMes(
        [this](int i, QWidget* pai) {
            auto* caixa = new QLineEdit(pai);
            caixa->setObjectName(QStringLiteral("Text_%1").arg(i));
            caixa->setMaxLength(5);
            caixa->setMaximumWidth(60);
            caixa->setAlignment(Qt::AlignRight);
            // The signal comes when the user presses Enter or leaves the box, not when setText
            // fills it, so drawing a month writes nothing to the database.
            connect(caixa, &QLineEdit::editingFinished, this, [this, i] { SalvaDia(i); });
            return caixa;
        },
        hoje, this);
    // The calendar is held to the same years as the year box, so a page always has an entry there.
    m_grade->Calendario()->setDateRange(QDate(2000, 1, 1), QDate(2030, 12, 31));
    Controle(QStringLiteral("PnlMes"))->layout()->addWidget(m_grade);
    Carrega();
}

void FrmPosCal::Form_Load()
{
    // The workstations, active or not, by name; kept while the form is open.
    QComboBox* posto = Combo(QStringLiteral("DbPosto"));
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("SELECT Codigo, Descricao, Horas FROM CadPosto ORDER BY Descricao"));
    for (const auto& l : linhas) {
        posto->addItem(RuntimeVB::TextoDe(l.value(1)));
        // Code and standard hours are kept at the same position as the name just added. The list
        // is not read again while drawing, unlike the Inativo flag.
        m_postos.push_back({RuntimeVB::TextoDe(l.value(0)), Horas(RetornaNumero(l.value(2)))});
    }
    // Filling an empty combo box selects its first item. The choice is reset and made again before
    // the signals are connected, so it draws nothing and the first drawing is left to Sincroniza.
    posto->setCurrentIndex(-1);
    const QDate hoje = m_grade->Calendario()->selectedDate();
    Combo(QStringLiteral("DbAno"))->setCurrentIndex(std::clamp(hoje.year(), 2000, 2030) - 2000);
    if (!m_postos.empty())
        posto->setCurrentIndex(0);

    connect(posto, &QComboBox::currentIndexChanged, this, [this] { MostraMes(); });
    // The activated signal comes only from the user's choice, so the index changes made in
    // Sincroniza do not return here. The first day of the month is used because it exists in every
    // month, unlike a 31st carried over to April.
    connect(Combo(QStringLiteral("DbMes")), &QComboBox::activated, this,
            [this](int i) { MostraData(QDate(m_grade->Ano(), i + 1, 1)); });
    connect(Combo(QStringLiteral("DbAno")), &QComboBox::activated, this,
            [this](int i) { MostraData(QDate(2000 + i, Combo(QStringLiteral("DbMes"))->currentIndex() + 1, 1)); });
    connect(m_grade->Calendario(), &QCalendarWidget::currentPageChanged, this, [this] { Sincroniza(); });
    Combo(QStringLiteral("DbMes"))->setCurrentIndex(-1); // forces the first display
    Sincroniza();
}

QLineEdit* FrmPosCal::Caixa(int i) const
{
    return static_cast<QLineEdit*>(m_grade->Caixa(i));
}

int FrmPosCal::PostoEscolhido() const
{
    const QComboBox* posto = Combo(QStringLiteral("DbPosto"));
    const int i = posto->currentIndex();
    // The box is editable, so its text can differ from the item still selected. Both must agree,
    // or hours could be shown and saved for a workstation the user is no longer naming.
    if (i < 0 || i >= int(m_postos.size()) || posto->currentText() != posto->itemText(i))
        return -1;
    return i;
}

void FrmPosCal::MostraData(const QDate& dia)
{
    // A year chosen with no month selected would give month 0, an invalid date; the calendar then
    // stays where it is.
    if (!dia.isValid())
        return;
    m_grade->Calendario()->setSelectedDate(dia);
    m_grade->Calendario()->setCurrentPage(dia.year(), dia.month());
    Sincroniza();
}

void FrmPosCal::Sincroniza()
{
    QComboBox* mes = Combo(QStringLiteral("DbMes"));
    QComboBox* ano = Combo(QStringLiteral("DbAno"));
    // Month indexes start at 0 and calendar months at 1, so March matches index 2. Leaving early
    // when both boxes agree spares a second drawing when one move of the calendar leads here
    // twice.
    if (m_grade->Mes() == mes->currentIndex() + 1 && m_grade->Ano() == ano->currentIndex() + 2000)
        return;
    mes->setCurrentIndex(m_grade->Mes() - 1);
    ano->setCurrentIndex(m_grade->Ano() - 2000);
    MostraMes();
}

void FrmPosCal::EscondeCaixas()
{
    // Clearing before hiding keeps hours of one month or workstation from reappearing in another.
    for (int i = 0; i < 42; ++i)
        Caixa(i)->clear();
    m_grade->Esconde();
}

void FrmPosCal::Controle_LostFocus(QWidget* controle)
{
    // A text that is not one of the workstations shows no month.
    if (controle == Combo(QStringLiteral("DbPosto")) && PostoEscolhido() < 0)
        EscondeCaixas();
}

void FrmPosCal::MostraMes()
{
    const int p = PostoEscolhido();
    if (p < 0)
        return;
    const Posto& posto = m_postos[size_t(p)];
    const QDate hoje = Banco().Data().date();
    // Read for each drawing, so a workstation made inactive while the form is open is noticed at
    // the next one.
    const bool inativo =
        RuntimeVB::CDbl(Banco()
                            .ConsultaValor(QStringLiteral("SELECT coalesce(Inativo, 0) FROM CadPosto WHERE Codigo = ?"),
                                           {posto.codigo})
                            .Valor())
        != 0;
    // The range runs from the first of this month up to, but not including, the first of the next,
    // so the last day is covered whatever its length.
    const QDate primeiro(m_grade->Ano(), m_grade->Mes(), 1);
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("SELECT Data, Tempo FROM CadCale WHERE Posto = ? AND Data >= ? AND Data < ? ORDER BY Data"),
        {posto.codigo, primeiro.startOfDay(), primeiro.addMonths(1).startOfDay()});
    EscondeCaixas();
    m_grade->MostraDias();
    // Every day starts with the standard hours, weekends included. Past days and those of an
    // inactive workstation can be seen but not edited.
    for (QDate d = primeiro; d.month() == primeiro.month(); d = d.addDays(1)) {
        QLineEdit* caixa = Caixa(CalendarioPosto::Caixa(d));
        caixa->setText(posto.horas);
        caixa->setEnabled(d >= hoje && !inativo);
    }
    // Readers take the first row of a day, so a second row of the same day is not shown.
    QSet<QDate> vistos;
    for (const auto& l : linhas) {
        const QDate d = l.value(0).toDateTime().date();
        if (vistos.contains(d))
            continue;
        // The day is noted before its value is tested: a first row with a null Tempo leaves the
        // standard hours, and a later row of that day does not replace them.
        vistos.insert(d);
        if (!l.value(1).isNull())
            Caixa(CalendarioPosto::Caixa(d))->setText(Horas(l.value(1).toDouble()));
    }
}

void FrmPosCal::SalvaDia(int i)
{
    const int p = PostoEscolhido();
    QLineEdit* caixa = Caixa(i);
    // A hidden or disabled box is not open to editing, so its signal must not write anything.
    if (p < 0 || !caixa->isVisible() || !caixa->isEnabled())
        return;
    const Posto& posto = m_postos[size_t(p)];
    const QDate dia = m_grade->Dia(i);
    if (!dia.isValid())
        return;
    const QString texto = caixa->text().trimmed();
    // The hours as the number boxes read them: what is no number goes back to the standard hours;
    // what only looks like one ("1.5") is refused so, with the message, never written as 15 hours.
    const auto horas = TextoDigitado::Numero(texto);
    if (!horas) {
        caixa->setText(posto.horas);
        if (RuntimeVB::IsNumeric(texto))
            Informa(QStringLiteral("Valor Inválido!"));
        return;
    }
    Ampulheta ampulheta;
    DBFunc& db = Banco();
    const QVariantList chave{dia.startOfDay(), posto.codigo};
    // The count decides between insert and update. The update and the delete name only day and
    // workstation, so duplicate rows of a day are changed or removed together.
    const int n = db.ConsultaValor(QStringLiteral("SELECT count(*) FROM CadCale WHERE Data = ? AND Posto = ?"), chave)
                      .Valor()
                      .toInt();
    const double tempo = *horas;
    // With standard hours of 8, typing 6 stores an exception. Leaving an untouched standard day
    // finds equal text and no row, and so writes nothing.
    if (texto != posto.horas) {
        if (n == 0)
            db.ExecutaInstrucao(QStringLiteral("INSERT INTO CadCale (Posto, Data, Tempo) VALUES (?, ?, ?)"),
                                {posto.codigo, dia.startOfDay(), tempo});
        else
            db.ExecutaInstrucao(QStringLiteral("UPDATE CadCale SET Tempo = ? WHERE Data = ? AND Posto = ?"),
                                {tempo, dia.startOfDay(), posto.codigo});
    } else if (n > 0) {
        // Typing the standard hours back removes the exception.
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM CadCale WHERE Data = ? AND Posto = ?"), chave);
    }
    // The accepted number is shown again in the common format, so a typed 6 gains its decimal
    // place.
    caixa->setText(Horas(tempo));
}
