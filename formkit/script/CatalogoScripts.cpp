#include "formkit/script/CatalogoScripts.h"

#include "core/dados/DBFunc.h"

#include <algorithm>
#include <iterator>

namespace {

struct Gancho {
    qint32 id;
    const char16_t* descricao;
};

// clang-format off
constexpr Gancho kGanchos[] = {
    {1, u"Ocorre no momento que esta adicionando MP na ficha tecnica"},
    {2, u"ocorre quando seleciona posto no grid de operacoes"},
    {3, u"ocorre quando Muda o Tipo de Produto Acabado"},
    {4, u"ocorre no Change CtrlPosto"},
    {5, u"quando seleciona uma MP no grid"},
    {6, u"Change CtrlMP"},
    {7, u"Change CtrlTrat"},
    {8, u"Quando Seleciona serviço no grid"},
    {9, u"Change do CtrlAgre"},
    {10, u"quando seleciona agregados no grid"},
    {12, u"ocorre apos salvar gabarito de plasticos na ficha tecnica"},
    {13, u"ocorre apos salvar gabarito PT"},
    {14, u"ocorre apos salvar gabarito MP"},
    {15, u"ocorre apos salvar gabarito TT"},
    {16, u"ocorre apos salvar gabarito AG"},
    {17, u"ocorre apos salvar gabarito IN"},
    {18, u"Change do CtrlIn"},
    {19, u"Quando Seleciona Insumos no Grid"},
    {20, u"Atualiza Valor do Posto de trabalho"},
    {21, u"Atualiza Valor da Materia Prima"},
    {22, u"Atualiza Valor do serviço"},
    {23, u"Atualiza Valor dos Agregados"},
    {24, u"Atualiza Valor dos Insumos"},
    {25, u"ocorre apos Deletar gabarito PT"},
    {26, u"ocorre apos Deletar gabarito MP"},
    {27, u"ocorre apos Deletar gabarito TT"},
    {28, u"ocorre apos Deletar gabarito AG"},
    {29, u"ocorre apos Deletar gabarito IN"},
    {30, u"Retorna Vlr Mao de Obra"},
    {31, u"Retorna fator de multiplicacao"},
    {32, u"ocorre apos pegar icms do cliente"},
    {33, u"ocorre apos change do cliente"},
    {34, u"Ocorre apos change da Empresa"},
    {35, u"Pega Margem Default na ficha tecnica"},
    {36, u"Roda antes de atualizar Ficha"},
    {37, u"Roda apos atualizar Ficha"},
    {40, u"Executa antes de Calcular a Margem na tela da Ficha Técnica"},
    {41, u"Calcula valor final da ficha"},
    {42, u"Calcula Margem da ficha tecnica"},
    {43, u"Calcula Valor Final da Ficha baseado nas margens diferenciadas"},
    {44, u"Calcula Vlr KG da MP na ficha tecnica"},
    {45, u"Executa Apos Calcular margem na tela da ficha tecnica"},
    {46, u"Ficha Valida botao Gerar Projeto"},
    {50, u"Executa no inicio do form Load"},
    {51, u"Executa antes de concluir montar ancoras"},
    {55, u"Ficha executa apos Cadastro Novo"},
    {56, u"Ocorre no validate dos texts"},
    {57, u"Ocorre apos o evento MPClienteClick da ficha tecnica"},
    {58, u"Ocorre no Validade do CtrlDesenho"},
    {59, u"Ocorre ao salvar a ficha tecnica"},
    {60, u"Executa apos salvar ficha tecnica"},
    {61, u"Executa apos Mudar Tipo da ficha"},
    {64, u"Executa ao ctrltrat receber o foco"},
    {65, u"Executa apos Duplicar Ficha"},
    {66, u"Ficha valida duplicar"},
    {80, u"rotina que lista postos de trabalhos para serem linkados"},
    {81, u"rotina que lista Materiais disponiveis para ligar ao posto selecionado"},
    {82, u"rotina que lista materiais ligados ao posto"},
    {100, u"Apos Salvar no Cadastro do Posto de Trabalho"},
    {200, u"Apos Salvar no Cadastro de clientes"},
    {499, u"Apos os defaults na criacao do produto acabado"},
    {500, u"Define os defaults na criacao do produto acabado"},
    {501, u"Quantidade default no AddOrc"},
    {502, u"Ocorre apos frmprojeto load"},
    {504, u"Valida adicionar ficha ao projeto"},
    {505, u"Ocorre ao Duplicar o Projeto"},
    {506, u"Projeto Valida Duplicar"},
    {510, u"Valida Atualizar Projeto"},
    {520, u"Projeto apos atualizar vlr final"},
    {535, u"Projeto Caminho padrao PDF"},
    {540, u"Projeto Gerar descricao da MP"},
    {541, u"Projeto Gerar Campo Adicional"},
    {550, u"roda antes de imprimir orcamento"},
    {559, u"roda antes gerar pedido na tela de projetos."},
    {560, u"roda apos gerar pedido na tela de projetos."},
    {570, u"roda no form load da tela de observacao que ocorre antes da impressao do projeto"},
    {600, u"Roda antes de gerar relatorio crystal de pedidos em aberto"},
    {700, u"Roda antes de imprimir orcamento"},
    {710, u"Roda apos gerar orcamento pelo projeto"},
    {720, u"Roda no form load da tela CadOrcTez"},
    {730, u"Roda no Valida salvar da tela de orçamento"},
    {760, u"Roda antes gerar Pedido na tela de Orcamentos."},
    {900, u"roda apos evento novo cadastro"},
    {910, u"roda ao validar salvar do pedido interno"},
    {915, u"Pedido Interno Valida Duplicar"},
    {950, u"Valida Cliente para ver se pode produzir para ele"},
    {955, u"Pedido Interno, roda após gerar O.S."},
    {960, u"Roda Antes de Imprimir Pedido Interno via crystal"},
    {999, u"roda antes de inserir as operacoes"},
    {1000, u"roda apos inserir sequencias na importacaoOrc"},
    {1001, u"roda apos importar Orcamento"},
    {1002, u"roda apos inserir serviço"},
    {1003, u"roda apos inserir Agregado"},
    {1004, u"roda apos inserir Materia Prima"},
    {1320, u"roda ao validar salvar ordem de servico"},
    {1499, u"Roda apos inserir sequencia na Rotina CopiaPosSeqP utilizada na tela de copia de o.s./rnc"},
    {1500, u"Roda apos rodar Rotina CopiaPosSeqP utilizada na tela de copia de O.S./RNC"},
    {1510, u"Roda apos rodar Rotina CriarRNC"},
    {2000, u"apos executar busca campos sequencia"},
    {2001, u"Ocorre apos imprimir codigo de barra"},
    {2015, u"Impressao lista de materiais."},
    {2018, u"Posicao Impressao Campo Trabalho"},
    {2020, u"Definir Revisao do Layour da OS."},
    {2050, u"Executa no inicio do form Load da tela de Posicoes"},
    {2060, u"Change do CtrlAgre na tela de Posições"},
    {2061, u"Quando seleciona agregados no grid Tela de Posições"},
    {2070, u"Ao rodar rotina de vincular automatico"},
    {2080, u"Rotina ao listar sequencias a serem linkadas aos materiais"},
    {2081, u"Rotina ao listar materiais a serem linkadas as sequencias"},
    {2082, u"Rotina ao listar Itens linkados"},
    {2099, u"Roda Antes Imprimir Cada Posição Crystal"},
    {2100, u"Roda Antes Imprimir Cada Posição"},
    {2101, u"Roda Apos Imprimir Cada Posição"},
    {2110, u"Roda Antes de Imprimir Etiqueta"},
    {2115, u"Roda antes de imprimir etiqueta Material"},
    {2500, u"Roda Apos rodar o reprogramar sequencias de uma O.S."},
    {2510, u"roda antes de atualizar CAM"},
    {2520, u"roda depois de atualizar CAM"},
    {10000, u"Executa no final do form load da MDIPrincipal"},
    {10035, u"Executa no Inicio do form load da FrmRelLisAgre"},
    {10036, u"executa antes de rodar o relatorio de agregados da o.s."},
    {12000, u"executa antes de rodar o relatorio via crystal do programacao maquina"},
    {12001, u"executa no form load do relatorio de producao"},
    {12002, u"executa ao clicar no botao abre desenhos."},
    {12003, u"executa apos imprimir relatorio de producao via crystal"},
    {23100, u"Valida Ao adicionar material ao plano de manutencao"},
    {23150, u"Valida Ao adicionar servico ao plano de manutencao"},
    {24100, u"Valida Ao adicionar material a Ordem de manutencao"},
    {24150, u"Valida Ao adicionar servico a Ordem de manutencao"},
    {50000, u"Ocorre apos finalizar apontamento"},
    {50001, u"valida se vai mostrar a tela de movimentacao"},
    {50002, u"ocorre apos finalizar um grupo de apontamentos"},
    {50003, u"Antes de abrir tela de observação, na validacao de fechamento do apontamento"},
    {50005, u"ocorre antes de iniciar apontamento para validar"},
    {50010, u"Valida Insercao de programa na tela apontAgru"},
    {50300, u"Valida Insercao de programa na tela Envio serviço para terceiros"},
    {50350, u"Valida Retorno Tratamento"},
    {50500, u"Script para abrir desenho."},
    {50700, u"Apontamento - executa antes de rodar o relatorio via crystal de etiqueta"},
    {50985, u"Antes de Movimentar o Produto Acabado"},
    {50990, u"Antes de Movimentar Agregado"},
    {50999, u"Apos Iniciar Apontamento de Expedição"},
    {51000, u"Valida se Impressao na Expedição"},
};
// clang-format on

} // namespace

namespace CatalogoScripts {

QVector<qint32> Ids()
{
    QVector<qint32> ids;
    ids.reserve(static_cast<int>(std::size(kGanchos)));
    for (const Gancho& g : kGanchos)
        ids.append(g.id);
    return ids;
}

QString Descricao(qint32 ID_Script, DBFunc* db)
{
    if (ID_Script > 99999) {
        if (!db)
            return QString();
        const auto r = db->ConsultaValor(QStringLiteral("select descricao from cadcampo where auto = ?"),
                                         {ID_Script - 100000});
        return r.Ok() && !r.Valor().isNull() ? r.Valor().toString() : QString();
    }
    const auto* it = std::lower_bound(std::begin(kGanchos), std::end(kGanchos), ID_Script,
                                      [](const Gancho& g, qint32 id) { return g.id < id; });
    if (it == std::end(kGanchos) || it->id != ID_Script)
        return QString();
    return QString::fromUtf16(it->descricao);
}

} // namespace CatalogoScripts
