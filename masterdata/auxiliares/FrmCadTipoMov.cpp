#include "masterdata/auxiliares/FrmCadTipoMov.h"

#include "formkit/cadastro/ValidacaoCadastro.h"

using namespace cadastro;
using validacao::Teste;

cadastro::Definicao FrmCadTipoMov::Tabelas()
{
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadTipoMov");
    d.titulo = QStringLiteral("Cadastro de tipos de movimentação");
    d.sair = QStringLiteral("&Sair");
    // clang-format off
    d.controles = {
        // control          column         label          input kind   length  notes
        {"Text(0)",         "AUTO",        "Código:",     "N",         0,      CaixaCodigo | Desabilitado},
        {"Text(1)",         "DESCRICAO",   "Descrição:",  "T"},
        // Its click does not start editing: the flag changes with the next typed key.
        {"ChkServico",      "Servico",     "Serviço",     Tipo::Marca, 0,      SemMotor},
        {"ChkNecessidade",  "Necessidade", "Necessidade", Tipo::Marca},
        {"ChkSemOS",        "SemOS",       "Sem O.S.",    Tipo::Marca},
        // Loaded and saved with the row, never changed here.
        {"ChkKanBan",       "Kanban",      "Kanban",      Tipo::Marca, 0,      Oculto | Desabilitado},
        {"ChkFat",          "Faturamento", "Faturamento", Tipo::Marca},
    };
    d.interfaces = {
        "mnuTipoMov",
        {{"CtrlListar", "Select Auto,Descricao from CadTipoMov order by Descricao", "Auto", "Descricao", {},
          {{"Auto", "Código"}, {"Descricao", "Descrição"}}}},
        {0, "CadTipoMov", "Auto", 0, "", "Descricao", "Auto"},
    };
    // clang-format on
    return d;
}

FrmCadTipoMov::FrmCadTipoMov(ContextoSistema& ctx) : FormularioCadastro(ctx, Tabelas())
{
    Carrega();
}

void FrmCadTipoMov::Cadastro_ValidaGravar(bool& Cancel)
{
    // clang-format off
    validacao::Valida(*this, {
        {Teste::Duplicado, "Text(1)", "Já existe um Tipo de Movimentação com o mesmo nome.", "Text(1)", "Descricao"},
        {Teste::EmBranco,  "Text(1)", "É necessário informar uma descrição para o Tipo de Movimentação!", "Text(1)"},
    }, Cancel);
    // clang-format on
}

void FrmCadTipoMov::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = !Pergunta(QStringLiteral("Deseja realmente excluir este Tipo de Movimentação?"));
}
