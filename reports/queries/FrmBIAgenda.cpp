/*
 * Edits the e-mail schedule of one query: send time, daily or weekly type, weekdays, inactive flag
 * and recipients. Tabelas declares the controls, and setId_consulta, called after construction,
 * finds or creates the schedule row and loads it. Two members tie the methods together: m_idAgenda
 * is the row that the statements on the schedule and its recipients are bound to, and m_lido is
 * that row as it was read, which CmdSalvar_Click compares with the table before it writes.
 * Recipient changes reach the database at once, while the schedule's own fields wait for the save
 * button.
 */
#include "reports/queries/FrmBIAgenda.h"

#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "formkit/ModuloTextBox.h"
#include "formkit/TextoDigitado.h"
#include "formkit/lookup/CtrlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The weekday boxes and their columns, Monday first as the frame shows them.
struct DiaSemana {
    // The position in kDias ties a box to its value: LeAgenda and CmdSalvar_Click walk the array
    // in step with the seven weekday columns of kColunasAgenda, so both must keep the same order.
    const char* caixa;
    const char* coluna;
};
// clang-format off
constexpr DiaSemana kDias[] = {
    {"ChkSegunda", "SegundaFeira"}, {"ChkTerca", "TercaFeira"}, {"ChkQuarta", "QuartaFeira"},
    {"ChkQuinta", "QuintaFeira"},   {"ChkSexta", "SextaFeira"}, {"ChkSabado", "Sabado"},
    {"ChkDomingo", "Domingo"},
};
// clang-format on

// A time of day is kept on the zero day of the old date type, as the other time columns are.
const QDate kDiaZero(1899, 12, 30);

// Position matters here: LeAgenda reads Horario at 0, Inativo at 1, Tipo at 2 and the weekdays
// from 3 to 9, and CmdSalvar_Click lists its values in the same order. The separator must stay a
// comma and one space, since the save splits the text on it to build its SET list.
const QString kColunasAgenda = QStringLiteral(
    "Horario, Inativo, Tipo, SegundaFeira, TercaFeira, QuartaFeira, QuintaFeira, SextaFeira, Sabado, Domingo");

// Serves both as the value stored in Tipo and as the index in CbTipo, which holds only while the
// weekly item is the second in the combo.
constexpr int kSemanal = 1;

} // namespace

// Called to build the argument of the base constructor, so it can rely on nothing of the form
// itself. No control names a column: LeAgenda and CmdSalvar_Click move the values between the
// boxes and the row by hand.
cadastro::Definicao FrmBIAgenda::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmBIAgenda");
    d.titulo = QStringLiteral("Agenda BI");
    d.sair = {};
    d.listar = false;
    d.escFecha = true;
    // clang-format off
    d.controles = {
        // control       column  label                 input kind    length  notes       tab frame
        {"LblConsulta",  "",     "Id Consulta: ",      Tipo::Rotulo, 0,      Texto,      "", "FraDados"},
        {"LblDescricao", "",     "Descrição: ",        Tipo::Rotulo, 0,      Texto,      "", "FraDados"},
        {"TxtEnvio",     "",     "Horário de Envio:",  "H",          8,      Nenhuma,    "", "FraDados"},
        {"CbTipo",       "",     "Tipo:",              Tipo::Combo,  12,     Nenhuma,    "", "FraDados"},
        {"ChkInativo",   "",     "Inativo",            Tipo::Marca,  0,      Nenhuma,    "", "FraDados"},
        {"ChkSegunda",   "",     "Segunda-feira",      Tipo::Marca,  0,      Nenhuma,    "", "FraDias"},
        {"ChkTerca",     "",     "Terça-feira",        Tipo::Marca,  0,      MesmaLinha, "", "FraDias"},
        {"ChkQuarta",    "",     "Quarta-feira",       Tipo::Marca,  0,      MesmaLinha, "", "FraDias"},
        {"ChkQuinta",    "",     "Quinta-feira",       Tipo::Marca,  0,      MesmaLinha, "", "FraDias"},
        {"ChkSexta",     "",     "Sexta-feira",        Tipo::Marca,  0,      Nenhuma,    "", "FraDias"},
        {"ChkSabado",    "",     "Sábado",             Tipo::Marca,  0,      MesmaLinha, "", "FraDias"},
        {"ChkDomingo",   "",     "Domingo",            Tipo::Marca,  0,      MesmaLinha, "", "FraDias"},
        {"CtrlEmail",    "",     "E-mail",             Tipo::Lookup, 40,     Nenhuma,    "", "FraEmails"},
        {"CmdAddEmail",  "",     "Adicionar",          Tipo::Botao,  0,      MesmaLinha, "", "FraEmails"},
        {"Lv1",          "",     "id|E-mail|Último Envio|Erro", Tipo::Arvore, 8, Nenhuma, "", "FraEmails"},
        {"CmdLimpar",    "",     "Limpar",             Tipo::Botao,  0,      Nenhuma,    "", "FraEmails"},
    };
    d.molduras = {
        {"FraDados", "Dados"},
        {"FraDias", "Dias da Semana", "", false, "FraDados"},
        {"FraEmails", "E-Mails"},
    };
    d.comandos = {{"CmdSalvar", "Salvar"}, {"CmdExcluir", "Excluir"}, {"CmdSair", "Sair"}};
    d.molduraComandos = QStringLiteral("Comandos");
    d.itensCombo = {{"CbTipo", "", {{0, "Diário"}, {kSemanal, "Semanal"}}}};
    // The weekday frame depends on the type being weekly. This touches the frame only:
    // CmdSalvar_Click stores the seven boxes as they stand for a daily schedule too.
    d.habilitacoes = {
        {"FraDias", {"CbTipo"}, [](FormularioCadastro& f) { return f.Combo(QStringLiteral("CbTipo"))->currentIndex() == kSemanal; }},
    };
    // The lookup offers active addresses only; CmdAddEmail_Click tests inativo again in its
    // INSERT, because an address can be switched off after it was chosen.
    d.interfaces = {
        "",
        {{"CtrlEmail", "Select idemail,email from cadbiemail where inativo=0 order by email", "idemail", "email", {}}},
        {},
    };
    // clang-format on
    return d;
}

FrmBIAgenda::FrmBIAgenda(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
{
    Carrega();
    // CmdLimpar_Click tests the same flag again, so hiding the button is not the only barrier.
    Botao(QStringLiteral("CmdLimpar"))->setVisible(ctx.LoginFabricante);
    auto* lista = qobject_cast<QTreeWidget*>(Controle(QStringLiteral("Lv1")));
    // Column 3 holds the recipient's error text, which may be too long for the column, so a click
    // shows it as the tooltip of the whole list.
    connect(lista, &QTreeWidget::itemClicked, this,
            [lista](QTreeWidgetItem* item) { lista->setToolTip(item ? item->text(3) : QString()); });
}

// Does the loading, since the constructor does not yet know the query. An exception from the reads
// goes to TrataErro and does not reach the caller.
void FrmBIAgenda::setId_consulta(qint32 id)
{
    m_idConsulta = id;
    try {
        Rotulo(QStringLiteral("LblConsulta"))->setText(QStringLiteral("Id Consulta: ") + QString::number(id));
        const QVariant nome = Banco()
                                  .ConsultaValor(
                                      QStringLiteral("SELECT DS_Consulta FROM tb_consulta WHERE Id_Consulta = ?"), {id})
                                  .ValorOuLanca();
        Rotulo(QStringLiteral("LblDescricao"))->setText(QStringLiteral("Descrição: ") + RuntimeVB::TextoDe(nome));
        // Without a schedule the fields are not loaded and m_lido is not filled from a row.
        if (!AchaOuCriaAgenda())
            return;
        LeAgenda();
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmBIAgenda.Form_Load"));
    }
}

// Looks without a lock first, so opening an existing schedule locks nothing. Only when none is
// found does it lock the query's row, look again and insert. It returns true only with a usable id
// in m_idAgenda.
bool FrmBIAgenda::AchaOuCriaAgenda()
{
    DBFunc& db = Banco();
    // If a query has schedules 12 and 15, the form opens 12 each time. With none, min() still
    // returns one row holding NULL, which is what the isNull tests below rely on.
    const QString primeira = QStringLiteral("SELECT min(IdAgenda) FROM CadBIAgenda WHERE Id_Consulta = ?");
    QVariant id = db.ConsultaValor(primeira, {m_idConsulta}).ValorOuLanca();
    if (id.isNull()) {
        // Under the query's row: two workstations opening it at once make one schedule.
        GuardaTransacao t(db);
        // The lock lasts until the transaction ends, so a second workstation waits here until the
        // first has committed its insert or given up.
        const QVariant existe =
            db.ConsultaValor(QStringLiteral("SELECT Id_Consulta FROM tb_consulta WHERE Id_Consulta = ? FOR UPDATE"),
                             {m_idConsulta})
                .ValorOuLanca();
        if (existe.isNull())
            return false; // no such query: no schedule for it
        // The first read is out of date by now: another workstation may have inserted the schedule
        // while this one waited. Without the second read both would insert.
        id = db.ConsultaValor(primeira, {m_idConsulta}).ValorOuLanca();
        if (id.isNull())
            // Switched off until someone sets it, so nothing is mailed before that.
            id = db.ConsultaValor(QStringLiteral("INSERT INTO CadBIAgenda (Id_Consulta, Inativo, Tipo, Horario) "
                                                 "VALUES (?, 1, 0, ?) RETURNING IdAgenda"),
                                  {m_idConsulta, QDateTime(kDiaZero, QTime(0, 0))})
                     .ValorOuLanca();
        // The id is taken over only after the commit, so m_idAgenda never names a row whose insert
        // was not confirmed.
        if (!t.Confirma())
            return false;
    }
    m_idAgenda = id.toInt();
    return m_idAgenda != 0;
}

// Used both for loading and for the check before saving, so the two lists compare value by value.
// An empty list means that the row no longer exists.
QVariantList FrmBIAgenda::LinhaAgenda() const
{
    const auto linhas = Banco().ConsultaLinhas(QStringLiteral("SELECT ") + kColunasAgenda
                                                   + QStringLiteral(" FROM CadBIAgenda WHERE IdAgenda = ?"),
                                               {m_idAgenda});
    if (linhas.isEmpty())
        return {};
    return QVariantList(linhas.first().begin(), linhas.first().end());
}

void FrmBIAgenda::LeAgenda()
{
    // Kept as read, not as shown in the boxes: the save needs the table's own values to notice a
    // change made elsewhere.
    m_lido = LinhaAgenda();
    if (m_lido.isEmpty())
        return;
    const QVariant horario = m_lido.at(0);
    // Only the time part is shown, so a value of 1899-12-30 07:30:00 appears as 07:30:00; a NULL
    // time leaves the box empty.
    qobject_cast<QLineEdit*>(Controle(QStringLiteral("TxtEnvio")))
        ->setText(horario.canConvert<QDateTime>() && !horario.isNull()
                      ? horario.toDateTime().time().toString(QStringLiteral("hh:mm:ss"))
                      : QString());
    Check(QStringLiteral("ChkInativo"))->setChecked(m_lido.at(1).toInt() != 0);
    // A Tipo other than 1, NULL included, is shown as daily and becomes 0 at the next save.
    Combo(QStringLiteral("CbTipo"))->setCurrentIndex(m_lido.at(2).toInt() == kSemanal ? kSemanal : 0);
    // With i = 0 ChkSegunda takes m_lido.at(3), and with i = 6 ChkDomingo takes m_lido.at(9).
    for (int i = 0; i < 7; ++i)
        Check(QLatin1String(kDias[i].caixa))->setChecked(m_lido.at(3 + i).toInt() != 0);
    ListaEmails();
}

// Rebuilds the list from the tables after each change. A recipient whose address was switched off
// is left out of the list, but its row in CadBIAgendaEmail stays and shows again once the address
// is active.
void FrmBIAgenda::ListaEmails()
{
    auto* lista = qobject_cast<QTreeWidget*>(Controle(QStringLiteral("Lv1")));
    lista->clear();
    // The tooltip may still hold the error of a row that has just been cleared.
    lista->setToolTip(QString());
    const auto linhas = Banco().ConsultaLinhas(
        QStringLiteral("SELECT a.IdAgendaEmail, e.Email, a.UltimoEnvio, a.MsgErro FROM CadBIAgendaEmail a "
                       "JOIN CadBIEmail e ON e.IdEmail = a.idEmail WHERE a.idAgenda = ? AND e.Inativo = 0 "
                       "ORDER BY e.Email"),
        {m_idAgenda});
    for (const auto& l : linhas) {
        auto* item = new QTreeWidgetItem(lista);
        // ExcluiDestinatario and CmdLimpar_Click read this text back as the row's id, so column 0
        // must stay the bare IdAgendaEmail.
        item->setText(0, RuntimeVB::TextoDe(l.at(0)));
        item->setData(0, Qt::UserRole, QString(QStringLiteral("K") + RuntimeVB::TextoDe(l.at(0))));
        item->setText(1, RuntimeVB::TextoDe(l.at(1)));
        item->setText(
            2, l.at(2).isNull() ? QString() : l.at(2).toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
        item->setText(3, RuntimeVB::TextoDe(l.at(3)));
    }
    for (int c = 0; c < lista->columnCount(); ++c)
        lista->resizeColumnToContents(c);
}

// The one place where errors of the button handlers end: they let ValorOuLanca throw, and the
// report carries a name built from the button, such as FrmBIAgenda.CmdSalvar_Click.
void FrmBIAgenda::Botao_Click(const QString& nome)
{
    try {
        if (nome == QLatin1String("CmdAddEmail"))
            CmdAddEmail_Click();
        else if (nome == QLatin1String("CmdLimpar"))
            CmdLimpar_Click();
        else if (nome == QLatin1String("CmdSalvar"))
            CmdSalvar_Click();
        else if (nome == QLatin1String("CmdExcluir"))
            ExcluiAgenda();
        else if (nome == QLatin1String("CmdSair"))
            close();
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(),
                  QStringLiteral("FrmBIAgenda.") + nome + QStringLiteral("_Click"));
    }
}

// Handles the Delete key on the recipient list only. It returns true even when the deletion
// failed, as the error has been reported by then.
bool FrmBIAgenda::Controle_KeyDown(QWidget* controle, int tecla)
{
    if (tecla != Qt::Key_Delete || controle != Controle(QStringLiteral("Lv1")))
        return false;
    try {
        ExcluiDestinatario();
    } catch (...) {
        TrataErro(Contexto(), std::current_exception(), QStringLiteral("FrmBIAgenda.Lv1_KeyDown"));
    }
    return true;
}

void FrmBIAgenda::Controle_LostFocus(QWidget* controle)
{
    // The send time is checked as the box is left, as every typed box of its kind.
    if (controle == Controle(QStringLiteral("TxtEnvio")))
        ModuloTextBox::ValidaCampoTag(Contexto(), qobject_cast<QLineEdit*>(controle));
}

// A chosen address adds that one; an empty lookup offers to add every active address. Both
// statements skip addresses already on the schedule, so repeating them adds nothing.
void FrmBIAgenda::CmdAddEmail_Click()
{
    // Without a schedule the new rows would be tied to id 0.
    if (m_idAgenda == 0)
        return;
    CtrlText* email = CtrlLookup(QStringLiteral("CtrlEmail"));
    DBFunc& db = Banco();
    if (!email->Codigo().isEmpty()) {
        bool ok = false;
        const int id = email->Codigo().toInt(&ok);
        // The schedule id is bound twice, once as the value to insert and once for the NOT EXISTS
        // test, with the address between them.
        if (ok)
            db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadbiagendaemail (idagenda, idemail) SELECT ?, e.idemail "
                                               "FROM cadbiemail e WHERE e.idemail = ? AND e.inativo = 0 AND NOT EXISTS "
                                               "(SELECT 1 FROM cadbiagendaemail a WHERE a.idagenda = ? AND a.idemail = "
                                               "e.idemail)"),
                                {m_idAgenda, id, m_idAgenda});
    } else if (Pergunta(QStringLiteral("Deseja adicionar todos emails a essa agenda?"))) {
        // With five active addresses, two of them already on the schedule, three rows are added.
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadbiagendaemail (idagenda, idemail) SELECT ?, e.idemail "
                                           "FROM cadbiemail e WHERE e.inativo = 0 AND NOT EXISTS (SELECT 1 FROM "
                                           "cadbiagendaemail a WHERE a.idagenda = ? AND a.idemail = e.idemail)"),
                            {m_idAgenda, m_idAgenda});
    }
    ListaEmails();
    email->Clear();
}

void FrmBIAgenda::ExcluiDestinatario()
{
    auto* lista = qobject_cast<QTreeWidget*>(Controle(QStringLiteral("Lv1")));
    QTreeWidgetItem* item = lista->currentItem();
    if (!item)
        return;
    // The schedule's id is tested along with the row's own, so the statement cannot reach a
    // recipient of another schedule.
    Banco().ExecutaInstrucao(QStringLiteral("DELETE FROM cadbiagendaemail WHERE IdAgendaEmail = ? AND idagenda = ?"),
                             {item->text(0).toInt(), m_idAgenda});
    ListaEmails();
}

void FrmBIAgenda::CmdLimpar_Click()
{
    // The maker's own session only, whatever the user is called.
    if (!Contexto().LoginFabricante)
        return;
    auto* lista = qobject_cast<QTreeWidget*>(Controle(QStringLiteral("Lv1")));
    QTreeWidgetItem* item = lista->currentItem();
    if (!item || !Pergunta(QStringLiteral("Deseja limpar ultimo envio?")))
        return;
    // Both fields are emptied together, so after the reload the row shows neither a last sending
    // nor an error.
    Banco().ExecutaInstrucao(QStringLiteral("UPDATE cadbiagendaemail SET ultimoenvio = NULL, msgerro = NULL "
                                            "WHERE IdAgendaEmail = ? AND idagenda = ?"),
                             {item->text(0).toInt(), m_idAgenda});
    ListaEmails();
}

// Checks the time, then the query, then the stored row, and writes last. The form closes only
// after a confirmed commit; each earlier exit leaves it open with what was typed.
void FrmBIAgenda::CmdSalvar_Click()
{
    QLineEdit* envio = qobject_cast<QLineEdit*>(Controle(QStringLiteral("TxtEnvio")));
    const std::optional<QTime> hora = TextoDigitado::Hora(envio->text());
    if (!hora) {
        Informa(QStringLiteral("Horário de envio inválido"));
        envio->setFocus();
        return;
    }
    DBFunc& db = Banco();
    QCheckBox* inativo = Check(QStringLiteral("ChkInativo"));
    // A schedule saved as inactive skips this test, so a query with required variables can still
    // have its schedule stored switched off.
    if (!inativo->isChecked()) {
        const QVariant variavel = db.ConsultaValor(QStringLiteral("SELECT 1 FROM tb_campo WHERE Id_Consulta = ? AND "
                                                                  "Nome LIKE '@%' LIMIT 1"),
                                                   {m_idConsulta})
                                      .ValorOuLanca();
        if (!variavel.isNull()) {
            Informa(QStringLiteral("Esta Consulta tem variaveis obrigatórias, e esse tipo de consulta não é possivel "
                                   "utilizar no BI, crie uma versão desta consulta que não exija filtro obrigatório "
                                   "para poder utilizar no BI."));
            // Done before the values are gathered, so the save goes on and stores Inativo as 1.
            inativo->setChecked(true);
        }
    }
    // Ten values in the order of kColunasAgenda. An active weekly schedule at 07:30 on Monday and
    // Friday gives the time, 0, 1 and then 1, 0, 0, 0, 1, 0, 0.
    QVariantList valores{QDateTime(kDiaZero, *hora), inativo->isChecked() ? 1 : 0,
                         Combo(QStringLiteral("CbTipo"))->currentIndex() == kSemanal ? kSemanal : 0};
    for (const DiaSemana& dia : kDias)
        valores << (Check(QLatin1String(dia.caixa))->isChecked() ? 1 : 0);
    {
        GuardaTransacao t(db);
        // The value read is not used; the row is locked so that nobody can change it between the
        // comparison and the UPDATE.
        db.ConsultaValor(QStringLiteral("SELECT IdAgenda FROM CadBIAgenda WHERE IdAgenda = ? FOR UPDATE"), {m_idAgenda})
            .ValorOuLanca();
        // A row deleted in the meantime comes back as an empty list, which differs from the loaded
        // one and gives the same message. Recipients are not compared, so adding one does not
        // block the save.
        if (LinhaAgenda() != m_lido) {
            // Ends the transaction before the message, so the row is not kept locked while the
            // user reads it.
            t.Desfaz();
            Informa(QStringLiteral("Não é possível salvar esse registro devido ter sido alterado por outro usuário."));
            return;
        }
        // Builds "Horario = ?, Inativo = ?" and so on through Domingo; the schedule's id follows
        // as the eleventh parameter.
        QString sets;
        for (const QString& c : kColunasAgenda.split(QStringLiteral(", ")))
            sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + c + QStringLiteral(" = ?");
        db.ExecutaInstrucao(QStringLiteral("UPDATE CadBIAgenda SET ") + sets + QStringLiteral(" WHERE IdAgenda = ?"),
                            valores + QVariantList{m_idAgenda})
            .ValorOuLanca();
        if (!t.Confirma())
            return;
    }
    close();
}

// Deletes the recipients and the schedule in one transaction, so a failure at the second statement
// does not leave a schedule stripped of its recipients.
void FrmBIAgenda::ExcluiAgenda()
{
    if (!Pergunta(QStringLiteral("Deseja realmente excluir esse agendamento?")))
        return;
    DBFunc& db = Banco();
    {
        GuardaTransacao t(db);
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadbiagendaemail WHERE idagenda = ?"), {m_idAgenda})
            .ValorOuLanca();
        db.ExecutaInstrucao(QStringLiteral("DELETE FROM CadBIAgenda WHERE IdAgenda = ?"), {m_idAgenda}).ValorOuLanca();
        if (!t.Confirma())
            return;
    }
    // The row is gone, and with 0 here CmdAddEmail_Click returns before it writes anything.
    m_idAgenda = 0;
    close();
}
