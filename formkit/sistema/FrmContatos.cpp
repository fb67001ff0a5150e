#include "formkit/sistema/FrmContatos.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "core/servicos/ModuleMail.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/sistema/ValoresPadrao.h"

#include <QLineEdit>

cadastro::Definicao FrmContatos::Tabelas(qint32 codcli)
{
    using namespace cadastro;
    const QString cliente = QString::number(codcli);
    Definicao d;
    d.nome = QStringLiteral("FrmContatos");
    d.titulo = QStringLiteral("Contatos");
    // clang-format off
    d.controles = {
        // control      column      label                 input kind   length  notes
        {"Text(0)",     "Auto",     "Codigo",             "N",         10,     CaixaCodigo},
        {"Text(1)",     "CONTATO",  "Nome do contato: ",  "T",         60},
        {"Text(2)",     "NUMERO",   "Telefone:",          "T",         20},
        {"Text(3)",     "NUMERO2",  "Telefone 2:",        "T",         20,     MesmaLinha},
        {"Text(4)",     "NUMERO3",  "Telefone 3:",        "T",         20,     MesmaLinha},
        {"Text(5)",     "EMAIL",    "E-mail:",            "T",         0,      Largo},
        {"Text(6)",     "Cargo",    "Cargo:",             "T",         40},
        {"ChkInativo",  "Inativo",  "Inativo",            Tipo::Marca, 0},
        {"Text(7)",     "CODCLI",   "",                   "N",         10,     Oculto},
    };
    d.interfaces = {
        "",
        {{"CtrlListar", "Select Auto, Codcli, Contato, Inativo from CadCliCon where Codcli = " + cliente
                            + " order by Contato",
          "Auto", "Contato", {}, {{"Auto", "Código"}, {"Contato", "Nome"}}}},
        {0, "CadCliCon", "Auto", 0, "CodCli=" + cliente, "Contato", "Auto"},
    };
    // clang-format on
    return d;
}

FrmContatos::FrmContatos(ContextoSistema& ctx, qint32 codcli, QWidget* parent)
    : FormularioCadastro(ctx, Tabelas(codcli), parent), codcli(codcli)
{
    Carrega();
}

void FrmContatos::Cadastro_Novo()
{
    Text(1)->setFocus();
}

void FrmContatos::Cadastro_ValidaGravar(bool& Cancel)
{
    const QString nome = Text(1)->text();
    if (Cadastro().Modo() == ClsCadastro::Novo) {
        const auto existe = Banco().ConsultaValor(
            QStringLiteral("select Contato from CadCliCon where Contato = ? and codcli = ? limit 1"), {nome, codcli});
        if (existe && !existe.Valor().isNull()) {
            Informa(QStringLiteral("Já existe um contato com o mesmo nome!"));
            Text(1)->setFocus();
            Cancel = true;
            return;
        }
    }
    if (nome.trimmed().isEmpty()) {
        Informa(QStringLiteral("É necessário informar o nome do contato!"));
        Text(1)->setFocus();
        Cancel = true;
        return;
    }
    const QString emails = Text(5)->text();
    if (!emails.isEmpty() && !ModuleMail::ValidaListaEmail(emails)) {
        Informa(QStringLiteral("É necessário informar corretamente os e-mails, para varios utilize o caracter ;"));
        Text(5)->setFocus();
        Cancel = true;
    }
}

void FrmContatos::Cadastro_GravaCampos()
{
    if (Cadastro().Modo() == ClsCadastro::Novo)
        PreencheValoresPadrao(Cadastro(), Banco());
    if (DBFuncCol* c = Cadastro().Campo(QStringLiteral("CODCLI")))
        c->setValor(codcli);
}

void FrmContatos::Cadastro_ValidaExcluir(bool& Cancel)
{
    if (!Pergunta(QStringLiteral("Deseja realmente excluir este Contato?")))
        Cancel = true;
}

void FrmContatos::Cadastro_AposGravar()
{
    if (AoAlterarContatos)
        AoAlterarContatos();
}

void FrmContatos::Cadastro_AposExclusao()
{
    if (AoAlterarContatos)
        AoAlterarContatos();
}
