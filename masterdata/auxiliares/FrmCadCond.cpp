#include "masterdata/auxiliares/FrmCadCond.h"

#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"

using namespace cadastro;
using validacao::Teste;

cadastro::Definicao FrmCadCond::Tabelas()
{
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadCond");
    d.titulo = QStringLiteral("Cadastro de Condições de Pagamento");
    // clang-format off
    d.controles = {
        // control   column      label         input kind  length  notes
        {"Text(0)",  "CODPRAZO", "Código:",    "N",        0,      CaixaCodigo},
        {"Text(1)",  "DESPRAZO", "Descrição:", "T"},
    };
    d.interfaces = {
        "MnuCond",
        {{"CtrlListar", "Select CodPrazo,DesPrazo from CadPra order by DesPrazo", "CodPrazo", "DesPrazo", {},
          {{"CodPrazo", "Código"}, {"Desprazo", "Descrição"}}}},
        {0, "CadPra", "CodPrazo", 1, "", "DesPrazo", ""},
    };
    // clang-format on
    return d;
}

FrmCadCond::FrmCadCond(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
{
    Carrega();
}

void FrmCadCond::Cadastro_ValidaGravar(bool& Cancel)
{
    // clang-format off
    validacao::Valida(*this, {
        {Teste::Duplicado, "Text(1)", "Já existe uma condição de pagameno com o mesmo nome.", "Text(1)", "DesPrazo"},
        {Teste::EmBranco,  "Text(1)", "É necessário informar a descrição da condição de pagamento!", "Text(1)"},
    }, Cancel);
    // clang-format on
}

void FrmCadCond::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = Cadastro().ExisteRelacionamento()
        || !Pergunta(QStringLiteral("Deseja realmente excluir esta condição de pagamento?"));
}
