#include "masterdata/auxiliares/FrmCadTrat.h"

#include "core/dados/DBFunc.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/cadastro/ValidacaoCadastro.h"
#include "masterdata/PainelAnotacoes.h"

#include <QGridLayout>

using namespace cadastro;
using validacao::Teste;

namespace {
constexpr int kReferenciaServico = 10; // notes of an outside service
}

cadastro::Definicao FrmCadTrat::Tabelas()
{
    cadastro::Definicao d;
    d.nome = QStringLiteral("FrmCadTrat");
    d.titulo = QStringLiteral("Cadastro de serviço de terceiros");
    d.sair = QStringLiteral("&Sair");
    // clang-format off
    d.controles = {
        // control   column        label                      input kind   length  notes
        {"Text(0)",  "Codigo",     "Código:",                 "N",         18,     CaixaCodigo},
        {"Text(1)",  "Descricao",  "Descrição:",              "T",         60},
        {"Text(2)",  "Unidade",    "Unidade:",                "T",         3},
        {"Text(3)",  "ValorVenda", "Valor:",                  "VS",        9},
        {"Text(5)",  "LeadTime",   "Lead Time(dias):",        "N",         9},
        {"Text(4)",  "Obs",        "Observação:",             "T",         0,      MultiLinha},
        {"ChkFat",   "Fatura",     "Libera para faturamento", Tipo::Marca},
    };
    d.interfaces = {
        "mnTrat",
        {{"CtrlListar", "Select Codigo,Descricao from CadTrat order by Descricao", "Codigo", "Descricao", {},
          {{"Codigo", "Código"}, {"Descricao", "Descrição"}}}},
        {0, "CadTrat", "Codigo", 1, "", "Descricao", ""},
    };
    // clang-format on
    return d;
}

FrmCadTrat::FrmCadTrat(ContextoSistema& ctx, QWidget* parent) : FormularioCadastro(ctx, Tabelas(), parent)
{
    Carrega();
    CtrlAnotacao1 = PainelAnotacoes::Cria(ctx, this, Cadastro(), kReferenciaServico, QStringLiteral("Codigo"));
    Grade()->addWidget(CtrlAnotacao1, Grade()->rowCount(), 0, 1, Grade()->columnCount());
}

void FrmCadTrat::Cadastro_ValidaGravar(bool& Cancel)
{
    // clang-format off
    validacao::Valida(*this, {
        {Teste::Duplicado, "Text(1)", "Já existe um serviço cadastrado com esse nome no sistema!", "Text(1)", "Descricao"},
        {Teste::EmBranco,  "Text(1)", "É necessário informar uma descrição para o serviço!", "Text(1)"},
    }, Cancel);
    // clang-format on
}

void FrmCadTrat::Cadastro_ValidaExcluir(bool& Cancel)
{
    Cancel = true;
    if (Cadastro().ExisteRelacionamento())
        return;
    const auto linha = Banco().ConsultaValor(
        QStringLiteral("SELECT 1 FROM CadItemOrc WHERE Par2 = ? AND Tipo = 'TT' LIMIT 1"),
        {Cadastro().Codigo().toDouble()});
    if (!linha.Ok())
        return;
    if (!linha.Valor().isNull()) {
        Informa(QStringLiteral("Não é possível excluir este serviço pois ele possui fichas técnicas ligadas a ele!"));
        return;
    }
    Cancel = !Pergunta(QStringLiteral("Deseja realmente excluir este serviço?"));
}
