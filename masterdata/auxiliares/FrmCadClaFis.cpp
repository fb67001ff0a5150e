#include "masterdata/auxiliares/FrmCadClaFis.h"

#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"

using namespace cadastro;
using validacao::Teste;

cadastro::Definicao FrmCadClaFis::Tabelas()
{
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadClaFis");
    d.titulo = QStringLiteral("Cadastro de Classificação Fiscal");
    // clang-format off
    d.controles = {
        // control   column                label                  input kind  length  notes
        {"Text(0)",  "CODIGO",             "Código:",             "T",        18,     CaixaCodigo},
        {"Text(1)",  "DESCRICAO",          "Descrição:",          "T",        60},
        {"Text(2)",  "ALIQIPI",            "Aliquota de IPI:",    "N"},
        {"Text(3)",  "TEXTOCLASSIFICACAO", "Texto Classicação:",  ""},
    };
    d.interfaces = {
        "MnuClaFis",
        {{"CtrlListar", "Select Codigo,Descricao from CadClaFis order by Descricao", "Codigo", "Descricao", {},
          {{"Codigo", "Código"}, {"Descricao", "Descrição"}}}},
        {0, "CadClaFis", "Codigo", 2, "", "Descricao", "Auto"},
    };
    // clang-format on
    return d;
}

FrmCadClaFis::FrmCadClaFis(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
{
    Carrega();
}

void FrmCadClaFis::Cadastro_ValidaGravar(bool& Cancel)
{
    // The code is typed by the clerk and the table cannot hold a row without it: said in words
    // here, before the server refuses it.
    // clang-format off
    validacao::Valida(*this, {
        {Teste::EmBranco,    "Text(0)", "É necessário informar o código da Classificação Fiscal!", "Text(0)"},
        {Teste::Duplicado,   "Text(1)", "Já existe uma Classificação Fiscal com a mesma descrição!", "Text(1)", "Descricao"},
        {Teste::Duplicado,   "Text(0)", "Já existe uma Classificação Fiscal com o mesmo código!", "Text(0)", "Codigo"},
        {Teste::EmBranco,    "Text(1)", "É necessário informar a descrição da Classificação Fiscal!", "Text(1)"},
        {Teste::NaoNumerico, "Text(2)", "É necessário informar a Aliquota de IPI!", "Text(2)"},
    }, Cancel);
    // clang-format on
}

void FrmCadClaFis::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = Cadastro().ExisteRelacionamento()
        || !Pergunta(QStringLiteral("Deseja realmente excluir esta Classificação Fiscal?"));
}
