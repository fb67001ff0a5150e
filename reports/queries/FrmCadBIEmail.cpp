/*
 * Describes the address form as data: Tabelas fills one Definicao with the controls, the list
 * query, the record table and the save rules, and the constructor hands it to the
 * FormularioCadastro base. The only behaviour written here is the predicate that looks for a
 * semicolon.
 */
#include "reports/queries/FrmCadBIEmail.h"

#include "formkit/cadastro/ValidacaoCadastro.h"

#include <QLineEdit>

using namespace cadastro;
using validacao::Teste;

cadastro::Definicao FrmCadBIEmail::Tabelas()
{
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadBIEmail");
    d.titulo = QStringLiteral("Cadastro de E-mails do BI");
    d.molduraComandos = QStringLiteral("Comandos:");
    // clang-format off
    d.controles = {
        // control     column     label         input kind    length  notes
        {"Text(0)",    "idemail", "Código:",    "N",          0,      CaixaCodigo | Desabilitado},
        {"Text(1)",    "email",   "Descrição:", "T",          255},
        {"ChkInativo", "Inativo", "Inativo",    Tipo::Marca},
    };
    d.interfaces = {
        "mnuCadBIEmails",
        {{"CtrlListar",
          "Select idemail,email,(case when inativo=0 then 'Não' else 'Sim' end )as Inativo from cadbiemail "
          "order by email,inativo",
          "idemail", "email", {},
          {{"idemail", "ID"}, {"email", "E-Mail"}, {"Inativo", "Inativo"}}}},
        {0, "Cadbiemail", "idemail", 0, "", "email,inativo", "idemail"},
    };
    // brancoPassa lets a blank box through the duplicate rule, so the second rule answers it with
    // its own message. The predicate refuses "a@b;c@d", since a record holds one address.
    d.regras = {
        {.teste = Teste::Duplicado, .controle = "Text(1)", .mensagem = "Esse E-Mail já esta cadastrado!",
         .foco = "Text(1)", .coluna = "email", .brancoPassa = true},
        {.teste = Teste::EmBranco, .controle = "Text(1)", .mensagem = "É necessário informar o E-Mail", .foco = "Text(1)"},
        {.teste = Teste::Predicado, .controle = "Text(1)", .mensagem = "Não é permitido usar mais de um e-mail.",
         .foco = "Text(1)",
         .falha = [](FormularioCadastro& f) { return f.Text(1)->text().contains(QLatin1Char(';')); },
         .icone = Dialogos::Icone::Critico},
    };
    // clang-format on
    // An address still among a schedule's recipients is refused before anything is asked.
    d.guardaAntes = true;
    d.perguntaExclusao = QStringLiteral("Deseja realmente excluir este E-Mail?");
    return d;
}

FrmCadBIEmail::FrmCadBIEmail(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
{
    // The base has its definition by now; the form opens on the first record by email, then
    // inativo.
    Carrega();
}
