/*
 * Describes the order-line grid as data: the columns, the query that fills them, the colour rules
 * and the factory for the model behind the grid. Definicao builds that description, and Parametros
 * gives the values for the query's "?" marks, so the two must change together. The colour rules
 * run later, against a live model, and read its cells by column alias. One of them also needs
 * Instalacao and ComNota, which whoever owns the model fills in after it is created.
 */
#include "commercial/pedidos/ModeloItensPedido.h"

#include "commercial/pedidos/SituacaoPedido.h"
#include "core/base/RuntimeVB.h"

namespace {

using cadastro::ColunaLinhas;
using cadastro::CorLinhas;
using F = cadastro::FormatoLinha;
using M = ModeloBlocoLinhas;

// The cell holds the text produced by the query's CASE, not the stored code. The colour rules
// therefore compare it with SituacaoPedido::Texto; if the two wordings differed, open and closed
// lines would fall through to the last rule and turn red.
QString Situacao(const M& m, int l)
{
    return RuntimeVB::TextoDe(m.Valor(l, QStringLiteral("Situacao")));
}

// True only for installation 43, and only when the line's "auto" key is absent from ComNota. While
// ComNota is empty, every line of that installation matches; with Instalacao at its default of 0
// the rule never applies.
bool SemNota(const M& m, int l)
{
    // The cast is unchecked: it relies on the factory in Definicao creating a ModeloItensPedido
    // for this table.
    const auto& i = static_cast<const ModeloItensPedido&>(m);
    return i.Instalacao == 43 && !i.ComNota.contains(static_cast<qint32>(m.Numero(l, QStringLiteral("auto"))));
}

} // namespace

// A line discount of null or 0 falls back to the order's discount, so a line cannot use 0 to
// refuse it. With valor 200 and an order discount of 10, the unit is 200 - 2 * 10 = 180; a line
// discount of 5 gives 190. The unit is rounded before it is multiplied: 10.55 less 5 % is 10.0225,
// kept as 10.02 at two decimals, so 100 pieces total 1002.00 and not 1002.25. The expression is
// inserted twice, for unit and total, and brings its "?" along each time. The LEFT JOINs keep
// lines whose product or fiscal class is not found.
cadastro::Linhas ModeloItensPedido::Definicao(int Casas)
{
    // The net unit price: the line's discount, else the order's (bound).
    const QString unit = QStringLiteral("CAST(i.valor - ((i.valor / 100) * (CASE WHEN i.\"desc\" IS NULL OR i.\"desc\" = 0"
                                        " THEN CAST(? AS double precision) ELSE i.\"desc\" END)) AS numeric(18,%1))")
                             .arg(std::max(0, Casas));
    // Looks at the state on each call and ignores the line number, so the lock covers the whole
    // price column at once. While "TravValor" is not set, the price can be edited.
    const auto valor = [](const M& m, int) { return !m.Estado.value(QStringLiteral("TravValor")).toBool(); };
    // clang-format off
    std::vector<ColunaLinhas> colunas = {
        // grid column (alias)   caption                       table column            format
        {.alias = "Item",        .legenda = "Item",            .campo = "item",        .formato = F::Numero, .aplicaValor = false},
        {.alias = "Desenho",     .legenda = "Desenho",                                                       .largura = 100},
        {.alias = "Revisao",     .legenda = "Rev.",                                                          .largura = 27},
        {.alias = "Descricao",   .legenda = "Descrição",                                                     .largura = 200},
        {.alias = "Quant",       .legenda = "Quant.",          .campo = "quant",       .formato = F::Quantidade},
        {.alias = "Valor",       .legenda = "Valor",           .campo = "valor",       .formato = F::Moeda, .editavel = valor, .casas = Casas},
        {.alias = "Unit",        .legenda = "Valor Desc.",                             .formato = F::Moeda, .largura = 67, .casas = Casas},
        {.alias = "Total",       .legenda = "Total",                                   .formato = F::Moeda, .largura = 67, .casas = 2},
        {.alias = "desc",        .legenda = "Desc.",           .campo = "desc",        .formato = F::Numero},
        {.alias = "Comissao",    .legenda = "Comissão",        .campo = "comissao",    .formato = F::Numero},
        {.alias = "auto",                                                              .formato = F::Numero, .oculta = true},
        {.alias = "nrorc",                                                                                   .oculta = true},
        {.alias = "ipi",         .legenda = "IPI",                                     .formato = F::Numero, .largura = 33},
        {.alias = "DataEntr",    .legenda = "Data Entr.",      .campo = "dataentr",    .formato = F::Data, .tag = "D", .centro = true},
        {.alias = "nrserv",      .legenda = "O.S.",                                    .formato = F::Numero, .largura = 67},
        {.alias = "OrdemCompra", .legenda = "Ordem de Compra", .campo = "ordemcompra"},
        {.alias = "Observacao",  .legenda = "Observação",      .campo = "observacao"},
        {.alias = "QtdOS",       .legenda = "Qtd. O.S.",                               .formato = F::Quantidade, .largura = 47},
        {.alias = "QtdLib",      .legenda = "Qtd. Lib.",                               .formato = F::Quantidade, .largura = 47},
        {.alias = "QtdFat",      .legenda = "Qtd. Fat.",                               .formato = F::Quantidade, .largura = 47},
        {.alias = "QtdPed",      .legenda = "Qtd. Ped.",                               .formato = F::Quantidade, .largura = 47},
        {.alias = "UMPed",       .legenda = "U.M. Ped.",                                                     .centro = true, .largura = 47},
        {.alias = "Situacao",    .legenda = "Situação",                                                      .centro = true},
        {.alias = "NCM",         .legenda = "NCM"},
        {.alias = "XPed",        .legenda = "XPed",            .campo = "xped"},
        {.alias = "nItemPed",    .legenda = "Item Ped. Cli.",  .campo = "nitemped"},
        {.alias = "codpro",                                                                                  .oculta = true},
        {.alias = "UnidadePro",                                                                              .oculta = true},
    };
    // The first rule that holds gives the line's text: no incoming invoice (installation 43),
    // then open, closed, cancelled.
    std::vector<CorLinhas> cores = {
        {{}, SemNota, {}, QColor(255, 128, 64)},
        {{}, [](const M& m, int l) { return Situacao(m, l) == SituacaoPedido::Texto(SituacaoPedido::Aberto); }, {}, QColor(Qt::black)},
        {{}, [](const M& m, int l) { return Situacao(m, l) == SituacaoPedido::Texto(SituacaoPedido::Fechado); }, {}, QColor(Qt::blue)},
        {{}, [](const M&, int) { return true; }, {}, QColor(Qt::red)},
    };
    // clang-format on
    return cadastro::Linhas{
        .nome = "DBGridGeral",
        .consulta = QString(QStringLiteral(
                        "SELECT i.item, i.desenho, i.revisao, i.descricao, i.quant, i.valor, %1 AS unit,"
                        " i.quant * %1 AS total, i.\"desc\", i.comissao, i.auto, i.nrorc, i.ipi, i.dataentr, i.nrserv,"
                        " i.ordemcompra, i.observacao, i.qtdos, i.qtdlib, i.qtdfat, i.qtdped, i.umped, ")
                        + SituacaoPedido::CaseSql(QStringLiteral("i.situacao"))
                        + QStringLiteral(" AS situacao, i.xped, i.nitemped, f.descricao AS ncm, i.codpro, p.unidade AS unidadepro"
                        " FROM cadpeditem i LEFT JOIN cadpro p ON p.codigo = i.codpro"
                        " LEFT JOIN cadclafis f ON f.codigo = p.clasfiscal WHERE i.nrped = @@filtro"
                        " ORDER BY CASE WHEN ? = 0 THEN i.desenho END, CASE WHEN ? = 2 THEN i.nrorc END,"
                        " CASE WHEN ? = 1 THEN i.auto END, i.item, i.auto"))
                        .arg(unit),
        .tabela = "cadpeditem",
        .chave = "auto",
        .colunas = std::move(colunas),
        .colunaMestre = "nrped",
        .aba = "TabItens",
        .moldura = "FraItens",
        .cores = std::move(cores),
        .objNivel = "MnPedInt",
        .editor = cadastro::EditorLinhas::Faixa,
        .opcoes = "GridOptionsItens",
        .linhasVisiveis = 6,
        .perguntaExclusao = QStringLiteral("Deseja realmente excluir este(s) registro(s)?"),
        .modelo = [](const cadastro::Linhas& def, QObject* pai) -> ModeloBlocoLinhas* {
            // The model must be this class and not the plain ModeloBlocoLinhas, because SemNota
            // casts to it to reach Instalacao and ComNota.
            return new ModeloItensPedido(def, pai);
        },
    };
}

// The values follow the order of the "?" marks in the text: the two discounts sit in the select
// list, ahead of the three options in ORDER BY. The order number is not among them; the query has
// @@filtro in its place. Opcao 0 sorts by drawing, 1 by auto and 2 by nrorc. The CASEs that do not
// match yield null for every row and so leave the order alone, with item and then auto settling
// ties. Any other option sorts by item and auto only.
QVariantList ModeloItensPedido::Parametros(double Desconto, int Opcao)
{
    return {Desconto, Desconto, Opcao, Opcao, Opcao};
}
