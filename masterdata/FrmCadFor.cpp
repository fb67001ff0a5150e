#include "masterdata/FrmCadFor.h"

#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"

#include <QLineEdit>

cadastro::Definicao FrmCadFor::Tabelas()
{
    using namespace cadastro;
    Definicao d;
    d.nome = QStringLiteral("FrmCadFor");
    d.titulo = QStringLiteral("Cadastro de Fornecedores");
    // clang-format off
    d.controles = {
        // control    column       label                 input kind  length  notes
        {"Text(0)",   "CODIGO",    "Código",             "N",        5,      CaixaCodigo},
        {"Text(1)",   "DESCRICAO", "Nome do Fornecedor", "T",        255},
    };
    d.interfaces = {
        "MnuCadFor",
        {{"CtrlListar", "Select codigo,descricao from CadFor order by descricao", "codigo", "descricao",
          {}, {{"Codigo", "Código"}, {"Descricao", "Descrição"}}}},
        {0, "CadFor", "codigo", 1, "", "descricao", ""},
    };
    // clang-format on
    return d;
}

FrmCadFor::FrmCadFor(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    Carrega();
}

void FrmCadFor::Cadastro_ValidaGravar(bool& Cancel)
{
    const QString nome = Text(1)->text();
    QString mensagem;
    // The duplicate check only for a new supplier; renaming one to a taken name is allowed.
    if (Cadastro().Modo() == ClsCadastro::Novo
        && !Banco()
                .ConsultaValor(QStringLiteral("SELECT 1 FROM CadFor WHERE Descricao = ? LIMIT 1"), {nome})
                .Valor()
                .isNull())
        mensagem = QStringLiteral("Já existe um fornecedor com o mesmo nome no sistema!");
    else if (nome.trimmed().isEmpty())
        mensagem = QStringLiteral("É necessário informar o nome do fornecedor!");
    if (mensagem.isEmpty())
        return;
    Informa(mensagem);
    Cancel = true;
    Text(1)->setFocus();
}

void FrmCadFor::Cadastro_ValidaExcluir(bool& Cancel)
{
    // The guard first, so a supplier in use is refused without a question.
    if (Cadastro().ExisteRelacionamento() || !Pergunta(QStringLiteral("Deseja realmente excluir este fornecedor?")))
        Cancel = true;
}
