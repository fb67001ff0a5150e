#include "masterdata/auxiliares/FrmCadUnidade.h"

#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"

using namespace cadastro;
using validacao::Teste;

cadastro::Definicao FrmCadUnidade::Tabelas()
{
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadUnidade");
    d.titulo = QStringLiteral("Cadastro de Unidades de Medida");
    d.sair = QStringLiteral("&Sair");
    // clang-format off
    d.controles = {
        // control        column       label                                input kind   length  notes
        {"Text(0)",       "Unidade",   "Unidade:",                          "T",         6,      CaixaCodigo | SoNoNovo},
        {"Text(1)",       "Descricao", "Descrição:",                        "",          60},
        {"Text(2)",       "Fator",     "Fator:",                            "N"},
        {"ChkInteiro",    "Inteiro",   "Quantidade só em números inteiros", Tipo::Marca},
        {"ChkCorteMat",   "CorteMat",  "Corte de material",                 Tipo::Marca},
    };
    d.interfaces = {
        "mnuCadUnidade",
        {{"CtrlListar", "Select Unidade,Descricao from CadUnidade order by Unidade", "Unidade", "Descricao", {},
          {{"Unidade", "Unidade"}, {"Descricao", "Descrição"}}}},
        {0, "CadUnidade", "Unidade", 2, "", "Unidade", "IdUnidade"},
    };
    // clang-format on
    return d;
}

FrmCadUnidade::FrmCadUnidade(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
{
    Carrega();
}

void FrmCadUnidade::Cadastro_ValidaGravar(bool& Cancel)
{
    // clang-format off
    validacao::Valida(*this, {
        {Teste::EmBranco,    "Text(0)", "É necessário informar a unidade!", "Text(0)"},
        {Teste::Duplicado,   "Text(0)", "Já existe esta unidade de medida!", "Text(0)", "Unidade"},
        {Teste::EmBranco,    "Text(1)", "É necessário informar a descrição da unidade!", "Text(1)"},
        // a unit without a factor converts one to one
        {Teste::Padrao,      "Text(2)", "1"},
        {Teste::NaoNumerico, "Text(2)", "É necessário informar o fator da unidade!", "Text(2)"},
    }, Cancel);
    // clang-format on
}

void FrmCadUnidade::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = Cadastro().ExisteRelacionamento()
        || !Pergunta(QStringLiteral("Deseja realmente excluir esta unidade de medida?"));
}
