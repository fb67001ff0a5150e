/*
 * Writes new hours into CadCale for one date, or for one weekday across a month or a year, at the
 * workstations the filters pick. The option groups decide how Text(0) is read: the Dia group holds
 * 0 for a single date or a weekday from 1 to 7, and the Periodo group picks month or year. Leaving
 * a box rewrites its text in a fixed format, and CmdAlterar_Click runs the same two checks again
 * before using the boxes. It then gets the days from CalendarioPosto::DiasAlterados and updates or
 * inserts one row per workstation and day.
 */
#include "masterdata/FrmAltCal.h"

#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/CalendarioPosto.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Static because its result is an argument of the base constructor, at a point where no member of
// this form exists yet.
cadastro::Definicao FrmAltCal::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmAltCal");
    d.titulo = QStringLiteral("Alterar Calendário");
    // Without the engine, an option's column only names its group: the day (0 for "Data", else the
    // weekday, 1 Sunday to 7 Saturday), the period of a weekday and where the hours come from.
    // clang-format off
    d.controles = {
        // control            column     label           input kind    length  notes                    tab frame       value
        {"OptData",           "Dia",     "Data",         Tipo::Opcao,  0,      Nenhuma,                 "", "FraDias",  0},
        {"OptDiaSemana(0)",   "Dia",     "Domingo",      Tipo::Opcao,  0,      Nenhuma,                 "", "FraDias",  1},
        {"OptDiaSemana(1)",   "Dia",     "Segunda",      Tipo::Opcao,  0,      MesmaLinha,              "", "FraDias",  2},
        {"OptDiaSemana(2)",   "Dia",     "Terça",        Tipo::Opcao,  0,      MesmaLinha,              "", "FraDias",  3},
        {"OptDiaSemana(3)",   "Dia",     "Quarta",       Tipo::Opcao,  0,      MesmaLinha,              "", "FraDias",  4},
        {"OptDiaSemana(4)",   "Dia",     "Quinta",       Tipo::Opcao,  0,      Nenhuma,                 "", "FraDias",  5},
        {"OptDiaSemana(5)",   "Dia",     "Sexta",        Tipo::Opcao,  0,      MesmaLinha,              "", "FraDias",  6},
        {"OptDiaSemana(6)",   "Dia",     "Sábado",       Tipo::Opcao,  0,      MesmaLinha,              "", "FraDias",  7},
        {"OptMes",            "Periodo", "Mes",          Tipo::Opcao,  0,      Nenhuma,                 "", "FraDias",  0},
        {"OptAno",            "Periodo", "Ano",          Tipo::Opcao,  0,      MesmaLinha,              "", "FraDias",  1},
        {"L1",                "",        "Dia/Mes/Ano:", Tipo::Rotulo, 0,      Texto,                   "", "FraDias"},
        {"Text(0)",           "",        "",             "",           10,     MesmaLinha | SelecionaAoEntrar, "", "FraDias"},
        {"OptTempo",          "Tempo",   "Tempo",        Tipo::Opcao,  0,      Nenhuma,                 "", "FraTempo", 0},
        {"OptMeio",           "Tempo",   "Meio Turno",   Tipo::Opcao,  0,      MesmaLinha,              "", "FraTempo", 1},
        {"Text(1)",           "",        "",             "",           0,      MesmaLinha | SelecionaAoEntrar, "", "FraTempo"},
        {"CtrlPosto",         "",        "Posto:",       Tipo::Lookup, 40},
        {"CtrlGrupo",         "",        "Grupo de Máquina:", Tipo::Lookup, 40},
    };
    d.molduras = {{"FraDias", ""}, {"FraTempo", "Tempo:"}};
    d.comandos = {{"CmdAlterar", "&Alterar"}};
    d.interfaces = {
        "",
        {
            {"CtrlGrupo", "select Codigo,Descricao from cadgrumaq order by descricao", "Codigo", "Descricao", {}},
            {"CtrlPosto", "select cadposto.Codigo,cadposto.Descricao ,cadgrumaq.descricao as Grupo from CadPosto "
                          "inner join cadgrumaq on cadposto.tipo=cadgrumaq.codigo order by cadposto.descricao",
             "Codigo", "Descricao", {}},
        },
        {},
    };
    // clang-format on
    return d;
}

FrmAltCal::FrmAltCal(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    // setText leaves the box unmodified, which is how Text1_LostFocus later tells this default
    // from something the clerk typed.
    Text(1)->setText(QStringLiteral("0.0"));
    // clicked fires for the user's clicks but not for setChecked, so code that checks an option
    // must call the matching handler itself, as Form_Load and OptDiaSemana_Click do.
    for (QRadioButton* o : Opcoes(QStringLiteral("Dia")))
        connect(o, &QRadioButton::clicked, this,
                [this, o] { o->property("ValorOpcao").toInt() == 0 ? OptData_Click() : OptDiaSemana_Click(); });
    for (QRadioButton* o : Opcoes(QStringLiteral("Periodo")))
        connect(o, &QRadioButton::clicked, this, [this, o] { Periodo_Click(o->property("ValorOpcao").toInt() == 1); });
    // Half a shift is worked out from each workstation's own hours, so the box has nothing to
    // hold. While it is disabled Text1_LostFocus accepts it as it is and leaves it empty.
    connect(Opcao(QStringLiteral("OptMeio")), &QRadioButton::clicked, this, [this] {
        Text(1)->setEnabled(false);
        Text(1)->clear();
    });
    connect(Opcao(QStringLiteral("OptTempo")), &QRadioButton::clicked, this, [this] {
        Text(1)->setEnabled(true);
        Text(1)->setText(QStringLiteral("0,0"));
    });
    connect(Botao(QStringLiteral("CmdAlterar")), &QPushButton::clicked, this, [this] { CmdAlterar_Click(); });
    Carrega();
}

void FrmAltCal::Form_Load()
{
    // Both lookups turn what is typed (codes, lists, ranges) into a condition on CadPosto.
    for (const auto& [nome, campo] : {std::pair{"CtrlPosto", "Codigo"}, std::pair{"CtrlGrupo", "Tipo"}}) {
        CtrlText* c = CtrlLookup(QLatin1String(nome));
        c->TabelaFiltro = QStringLiteral("CadPosto");
        c->setModoFiltro(true);
        c->CampoFiltro = QLatin1String(campo);
    }
    Opcao(QStringLiteral("OptData"))->setChecked(true);
    Opcao(QStringLiteral("OptTempo"))->setChecked(true);
    // Checking OptData above emits no clicked signal; this call sets the label, empties the date
    // box and turns the period options off.
    OptData_Click();
}

bool FrmAltCal::Escolhida(const QString& opcao) const
{
    return Opcao(opcao)->isChecked();
}

void FrmAltCal::OptData_Click()
{
    Text(0)->clear();
    Text(0)->setEnabled(true);
    Rotulo(QStringLiteral("L1"))->setText(QStringLiteral("Dia/Mes/Ano"));
    // Mes and Ano share a group: unchecking both needs it off for a moment.
    QButtonGroup* periodo = Opcoes(QStringLiteral("Periodo")).front()->group();
    periodo->setExclusive(false);
    for (QRadioButton* o : Opcoes(QStringLiteral("Periodo"))) {
        o->setChecked(false);
        o->setEnabled(false);
    }
    // Exclusive again, so that a later weekday choice can have just one of month and year checked.
    periodo->setExclusive(true);
}

// Each click on a weekday starts over with the month option and an empty box, even when the year
// had been chosen before. The front option must be the month one, in step with the false given to
// Periodo_Click.
void FrmAltCal::OptDiaSemana_Click()
{
    Text(0)->clear();
    for (QRadioButton* o : Opcoes(QStringLiteral("Periodo")))
        o->setEnabled(true);
    Opcoes(QStringLiteral("Periodo")).front()->setChecked(true);
    Periodo_Click(false);
}

void FrmAltCal::Periodo_Click(bool ano)
{
    Rotulo(QStringLiteral("L1"))->setText(ano ? QStringLiteral("Ano") : QStringLiteral("Mes/Ano"));
    // A text typed for one period does not fit the other: "02/2024" is a month, but no year.
    Text(0)->clear();
}

void FrmAltCal::Controle_LostFocus(QWidget* controle)
{
    if (controle == Text(0))
        Text0_LostFocus();
    else if (controle == Text(1))
        Text1_LostFocus();
}

bool FrmAltCal::Controle_KeyDown(QWidget* controle, int tecla)
{
    if (controle != Text(0))
        return false;
    // Qt's code for Backspace is not the ASCII 8 passed on here. The digit keys need no
    // translation, since Qt::Key_0 to Qt::Key_9 equal their ASCII codes.
    const int ascii = tecla == Qt::Key_Backspace ? 8 : tecla;
    if (Escolhida(QStringLiteral("OptData")))
        ModuloTextBox::InsereSeparador(Text(0), ascii, false, QStringLiteral("/"), true);
    // "mm" typed: the month's separator comes by itself.
    else if (Escolhida(QStringLiteral("OptMes")) && Text(0)->text().size() == 2 && tecla >= Qt::Key_0
             && tecla <= Qt::Key_9) {
        // Reached when a digit key arrives with two characters already in the box, so "02" becomes
        // "02/" and the cursor goes behind the slash.
        Text(0)->setText(Text(0)->text() + QLatin1Char('/'));
        Text(0)->end(false);
    }
    return false;
}

// Rewrites the box in the exact format DiasAlterados parses, or empties it when the text is no
// date. CmdAlterar_Click relies on that and takes an empty box as no date given.
void FrmAltCal::Text0_LostFocus()
{
    QLineEdit* caixa = Text(0);
    const QString t = caixa->text().trimmed();
    // read day first as the date boxes read it: "02/13/2024" is no date (never 13 February)
    const auto data = [this](const QString& texto) { return TextoDigitado::Data(Contexto(), texto).value_or(QDate()); };
    if (Escolhida(QStringLiteral("OptData"))) {
        const QDate d = data(t);
        caixa->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    } else if (Escolhida(QStringLiteral("OptMes"))) {
        // A month is read by completing it to its first day, so the date reader's short years work
        // here too: "02/24" is read as 01/02/24 and comes back as "02/2024".
        const QDate d = data(QStringLiteral("01/") + t);
        caixa->setText(d.isValid() ? d.toString(QStringLiteral("MM/yyyy")) : QString());
    } else if (Escolhida(QStringLiteral("OptAno"))) {
        // The same trick for a year: "24" is read as 01/01/24 and comes back as "2024".
        const QDate d = data(QStringLiteral("01/01/") + t);
        caixa->setText(d.isValid() ? d.toString(QStringLiteral("yyyy")) : QString());
    }
}

bool FrmAltCal::Text1_LostFocus()
{
    QLineEdit* caixa = Text(1);
    // A disabled box means half a shift is chosen, and its text plays no part in the change.
    if (!caixa->isEnabled())
        return true;
    const QString t = caixa->text().trimmed();
    if (const auto horas = TextoDigitado::Numero(t)) {
        caixa->setText(RuntimeVB::Format(*horas, QStringLiteral("0.0")));
        return true;
    }
    // What is no number at all becomes "0,0", and so does the form's own "0.0" left untouched; what
    // the clerk typed that only looks like a number ("1.5") is refused with the number boxes'
    // message, never taken as 15 hours.
    const bool digitado = caixa->isModified();
    // setText clears the modified flag, so digitado has to be read before this line. The message
    // below uses t because the box no longer holds what was typed.
    caixa->setText(QStringLiteral("0,0"));
    if (!digitado || !RuntimeVB::IsNumeric(t))
        return true;
    Informa(ModuloTextBox::RecusaDoTipo(Contexto(), QStringLiteral("N"), t));
    caixa->setFocus();
    return false;
}

void FrmAltCal::CmdAlterar_Click()
{
    // Both boxes are put in order here as well, so the change does not depend on a focus event
    // having run first. The date comes before the hours, whose refusal ends the method.
    Text0_LostFocus();
    if (!Text1_LostFocus())
        return;
    if (Text(0)->text().isEmpty()) {
        Informa(QStringLiteral("Necessário informar uma data"));
        Text(0)->setFocus();
        return;
    }
    const int diaSemana = ValorOpcoes(QStringLiteral("Dia")).toInt();
    CalendarioPosto::Modo modo = CalendarioPosto::Modo::Data;
    // The period counts only with a weekday; for a single date modo stays Data and diaSemana is 0,
    // which DiasAlterados ignores in that mode.
    if (diaSemana != 0)
        modo = Escolhida(QStringLiteral("OptAno")) ? CalendarioPosto::Modo::Ano : CalendarioPosto::Modo::Mes;

    // The filters are built by the lookups' own literal helpers.
    QString condicao = QStringLiteral("inativo=0");
    // The workstation filter wins: when it has an entry, the group filter is not looked at. With
    // neither filled in, the change reaches every workstation with inativo=0.
    if (CtrlLookup(QStringLiteral("CtrlPosto"))->TemRegistro())
        CtrlLookup(QStringLiteral("CtrlPosto"))->AddFiltro(condicao);
    else if (CtrlLookup(QStringLiteral("CtrlGrupo"))->TemRegistro())
        CtrlLookup(QStringLiteral("CtrlGrupo"))->AddFiltro(condicao);

    DBFunc& db = Banco();
    const bool meio = Escolhida(QStringLiteral("OptMeio"));
    bool falhou = false;
    // Keeps the user from starting a second change or editing the boxes while the loop still reads
    // them. Every path after this must reach the setEnabled(true) below.
    setEnabled(false);
    {
        // The inner block destroys ampulheta before the form is enabled again and the success
        // message shows.
        Ampulheta ampulheta;
        try {
            // Each statement raises its failure: the first one ends the change and is reported once.
            const auto postos = db.ConsultaRecordset(QStringLiteral("SELECT codigo, horas FROM CadPosto WHERE ")
                                                         + condicao + QStringLiteral(" ORDER BY codigo"),
                                                     {}, false)
                                    .ValorOuLanca()
                                    ->Linhas();
            // The day list is built once, before the loop, so all workstations get the same days
            // even when a long run passes midnight.
            const std::vector<QDate> dias = CalendarioPosto::DiasAlterados(modo, Text(0)->text(), diaSemana,
                                                                           db.Data().date());
            // Day by day, without a transaction: what was written stays when a later day fails.
            for (const auto& posto : postos) {
                const QString codigo = RuntimeVB::TextoDe(posto.value(0));
                // Half a shift differs by workstation: 8 hours give 4.0 and 7.5 give 3.8. Typed
                // hours are the same for all of them.
                const double h = meio ? CalendarioPosto::MeioTurno(RetornaNumero(posto.value(1)))
                                      : RetornaNumero(Text(1)->text());
                for (const QDate& d : dias) {
                    // A calendar day is keyed by its midnight. The lookup, the UPDATE and the
                    // INSERT must all use d.startOfDay(), or an existing row would not be found.
                    const QVariantList chave{codigo, d.startOfDay()};
                    // Looking first decides between UPDATE and INSERT, so repeating a change
                    // rewrites Tempo in the row found instead of adding another.
                    const bool existe =
                        !db.ConsultaValor(QStringLiteral("SELECT 1 FROM CadCale WHERE Posto = ? AND Data = ? LIMIT 1"),
                                          chave, false)
                             .ValorOuLanca()
                             .isNull();
                    if (existe)
                        db.ExecutaInstrucao(QStringLiteral("UPDATE CadCale SET Tempo = ? WHERE Posto = ? AND Data = ?"),
                                            {h, codigo, d.startOfDay()}, false)
                            .ValorOuLanca();
                    else
                        db.ExecutaInstrucao(QStringLiteral("INSERT INTO CadCale (Posto, Data, Tempo) VALUES (?, ?, ?)"),
                                            {codigo, d.startOfDay(), h}, false)
                            .ValorOuLanca();
                }
            }
        } catch (...) {
            // Carries the failure out of the block, so the form is enabled again before the method
            // leaves without the success message.
            falhou = true;
            TrataErro(Contexto(), QString(), &db);
        }
    }
    setEnabled(true);
    if (falhou)
        return;
    Informa(QStringLiteral("Alteração realizada com sucesso!"));
}
