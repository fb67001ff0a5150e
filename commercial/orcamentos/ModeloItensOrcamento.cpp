/*
 * Describes the quote's items grid as data: its query, columns, colour rules and footer totals,
 * gathered in one structure that is built on first use and then shared. The lines block draws and
 * loads the grid from it, and the editor uses the same table to find which database field a column
 * writes to. Column aliases tie everything together: the query, the colour rules, the totals and
 * the editor's checks refer to them by name, so a renamed alias must change in all of those
 * places. The small functions ahead of the definition work on one line of the loaded model.
 */
#include "commercial/orcamentos/ModeloItensOrcamento.h"

#include "core/base/RuntimeVB.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"

namespace {

using cadastro::ColunaLinhas;
using cadastro::CorLinhas;
using cadastro::TotalLinhas;
using D = ValorDecimal;
using F = cadastro::FormatoLinha;
using M = ModeloBlocoLinhas;

// Short form of LinhaManual with the signature the column table expects; it decides line by line
// whether drawing, revision, description and cost can be edited.
bool Manual(const M& m, int l)
{
    return ModeloItensOrcamento::LinhaManual(m, l);
}

// A line with open or approved quantity.
bool Aberta(const M& m, int l)
{
    // False when the whole quantity is lost or cancelled. Such lines get no margin or loss colour
    // and are written in red instead.
    return m.Numero(l, QStringLiteral("QtdEmAberto")) != 0 || m.Numero(l, QStringLiteral("QtdAprovada")) != 0;
}

// The programmed margin plus what was negotiated, in percentage points: 20 and 1.5 give 21.5, and
// a negotiation of -2 gives 18. Rounding to three places keeps tiny fractions from deciding the
// comparison with the line's margin.
D MargemAlvo(const M& m, int l)
{
    return (m.Decimal(l, QStringLiteral("MargemProg")) + m.Decimal(l, QStringLiteral("Negociacao"))).Arredonda(3);
}

// The sum of a column times the open and approved quantities.
D Vivos(const M& m, int l, const char* coluna)
{
    // Lost and cancelled pieces add nothing. With a unit cost of 50, 3 open, 2 approved and 1
    // lost, the line adds 50 * (3 + 2) = 250 to the total.
    return m.Decimal(l, QLatin1String(coluna))
        * (m.Decimal(l, QStringLiteral("QtdEmAberto")) + m.Decimal(l, QStringLiteral("QtdAprovada")));
}

D Venda(const M& m, int l, const char* quantidade)
{
    // Worked out again in decimal from price and quantity, instead of adding up the products the
    // query returns for display.
    return m.Decimal(l, QStringLiteral("VlrVenda")) * m.Decimal(l, QLatin1String(quantidade));
}

// An entry with a campo can be written to the table; one without, such as Margem or QtdEmAberto,
// is there to be shown, and GravaColuna ignores it. The entries marked vazioNulo are text columns.
// The query joins the project item with a LEFT JOIN, so a line whose project item is missing still
// appears, with a null id_proorc that the colour rule on Projeto looks for.
cadastro::Linhas Monta()
{
    const QColor vermelho(Qt::red), branco(Qt::white);
    // clang-format off
    std::vector<ColunaLinhas> colunas = {
        // grid column (alias), heading, table column, format
        {.alias = "Auto", .oculta = true},
        {.alias = "AutoOrcTez", .oculta = true},
        {.alias = "id_proorc", .oculta = true},
        {.alias = "Item", .legenda = "Item", .campo = "item", .formato = F::Numero, .aplicaValor = false},
        {.alias = "CodPro", .legenda = "Código"},
        {.alias = "Desenho", .campo = "desenho", .editavel = Manual, .vazioNulo = true},
        {.alias = "Revisao", .legenda = "Revisão", .campo = "revisao", .editavel = Manual, .vazioNulo = true},
        {.alias = "Descricao", .legenda = "Descrição", .campo = "descricao", .editavel = Manual, .vazioNulo = true},
        {.alias = "Custo", .campo = "custo", .formato = F::Numero, .editavel = Manual},
        {.alias = "VlrFrete", .legenda = "Vlr. Frete", .formato = F::Moeda},
        {.alias = "MargemProg", .legenda = "Margem Prog.", .campo = "permargemprog", .formato = F::Numero},
        {.alias = "Negociacao", .legenda = "Negociação", .campo = "pernegociacao", .formato = F::Numero},
        {.alias = "Margem", .formato = F::Numero},
        {.alias = "PrecoBruto", .legenda = "Preço Bruto", .formato = F::Moeda},
        {.alias = "Lucro", .formato = F::Moeda},
        {.alias = "PrecoNet", .legenda = "Preço Net", .formato = F::Moeda},
        {.alias = "Comissao", .legenda = "Comissão", .campo = "percomissao", .formato = F::Numero},
        {.alias = "ICMS", .campo = "pericms", .formato = F::Numero},
        {.alias = "PisCofins", .legenda = "PIS/COFINS", .campo = "perpiscofins", .formato = F::Numero},
        {.alias = "IRPJ/CSLL", .campo = "perirpjcsll", .formato = F::Numero},
        {.alias = "EncargosFin", .legenda = "Encargos Fin.", .campo = "perencargosfin", .formato = F::Numero},
        {.alias = "Garantia", .legenda = "Garantia/Outros", .campo = "pergarantia", .formato = F::Numero},
        {.alias = "Seguro", .legenda = "Seguro Frete", .formato = F::Numero},
        {.alias = "Difal", .campo = "perdifal", .formato = F::Numero},
        {.alias = "VlrVenda", .legenda = "Vlr. Venda", .campo = "vlrvenda", .formato = F::Numero},
        {.alias = "Qtd", .campo = "qtd", .formato = F::Quantidade},
        {.alias = "QtdEmAberto", .legenda = "Qtd. em Aberto", .formato = F::Quantidade},
        {.alias = "QtdAprovada", .legenda = "Qtd. Aprovada", .formato = F::Quantidade},
        {.alias = "QtdPerdida", .legenda = "Qtd. Perdida", .campo = "qtdperdida", .formato = F::Quantidade},
        {.alias = "QtdCancelada", .legenda = "Qtd. Cancelada", .campo = "qtdcancelada", .formato = F::Quantidade},
        {.alias = "ValorTotal", .legenda = "Valor Total", .formato = F::Moeda},
        {.alias = "TotalEmAberto", .legenda = "Total em Aberto", .formato = F::Moeda},
        {.alias = "TotalAprovado", .legenda = "Total Aprovado", .formato = F::Moeda},
        {.alias = "TotalPerdido", .legenda = "Total Perdido", .formato = F::Moeda},
        {.alias = "TotalCancelado", .legenda = "Total Cancelado", .formato = F::Moeda},
        {.alias = "PrazoEntrega", .legenda = "Prazo Entrega", .campo = "prazoentrega", .formato = F::Numero},
        {.alias = "Projeto", .formato = F::Numero},
        {.alias = "Manual", .centro = true},
        {.alias = "CodClaFis", .legenda = "Clas. Fiscal", .campo = "codclafis", .botao = true, .vazioNulo = true, .largura = 90},
        {.alias = "NCM"},
        {.alias = "IPI", .campo = "peripi", .formato = F::Numero},
        {.alias = "OrdemCompra", .legenda = "Ordem de Compra", .campo = "ordemcompra", .vazioNulo = true},
        {.alias = "IdMotivo", .legenda = "Motivo", .campo = "idmotivo", .formato = F::Numero},
        {.alias = "MotivoPerda", .legenda = "Motivo da Perda"},
    };
    // With a target of 21.5, a margin of 20 is shown in red and one of 23 in green, while exactly
    // 21.5 gets no colour. The Projeto rule leaves out lines typed by hand, which need no project
    // item. The last rule names no column because it concerns the line as a whole.
    std::vector<CorLinhas> cores = {
        // On lines with open or approved quantity: the margin against its target, a loss.
        {"Margem", [](const M& m, int l) { return Aberta(m, l) && m.Decimal(l, "Margem") < MargemAlvo(m, l); },
         vermelho, branco},
        {"Margem", [](const M& m, int l) { return Aberta(m, l) && m.Decimal(l, "Margem") > MargemAlvo(m, l); },
         QColor(0, 255, 0)},
        {"Lucro", [](const M& m, int l) { return Aberta(m, l) && m.Numero(l, "Lucro") < 0; }, vermelho, branco},
        // A line taken from a project whose project item is gone.
        {"Projeto", [](const M& m, int l) { return !Manual(m, l) && RuntimeVB::IsNull(m.Valor(l, "id_proorc")); },
         vermelho, branco},
        // A line all lost or cancelled reads in red.
        {{}, [](const M& m, int l) { return !Aberta(m, l); }, {}, vermelho},
    };
    // Most totals add one product per line. The percentage margin has no line function: it is
    // worked out from the finished sums, because adding or averaging the lines' percentages would
    // ignore their different sizes.
    std::vector<TotalLinhas> rodape = {
        {"ValorTotal",     "Total",           [](const M& m, int l) { return Venda(m, l, "Qtd"); }},
        {"TotalEmAberto",  "Total Aberto",    [](const M& m, int l) { return Venda(m, l, "QtdEmAberto"); }},
        {"TotalAprovado",  "Total Aprovado",  [](const M& m, int l) { return Venda(m, l, "QtdAprovada"); }},
        {"TotalPerdido",   "Total Perdido",   [](const M& m, int l) { return Venda(m, l, "QtdPerdida"); }},
        {"TotalCancelado", "Total Cancelado", [](const M& m, int l) { return Venda(m, l, "QtdCancelada"); }},
        // The approved quantity once the quote is approved, else the open one.
        {"VlrFrete", "Total Frete", [](const M& m, int l) {
             // VlrFrete is an amount per piece, so it is multiplied by a quantity. The Aprovado
             // state is set by AtualizaGrid before the reload; while it is absent, the open
             // quantity is used.
             return m.Decimal(l, "VlrFrete")
                 * m.Decimal(l, m.Estado.value("Aprovado").toBool() ? "QtdAprovada" : "QtdEmAberto");
         }},
        {"PrecoNet",   "Total PrecoNet", [](const M& m, int l) { return Vivos(m, l, "PrecoNet"); }},
        {"Lucro",      "Total Lucro",    [](const M& m, int l) { return Vivos(m, l, "Lucro"); }},
        {"Custo",      "Total Custo",    [](const M& m, int l) { return Vivos(m, l, "Custo"); }},
        {"PrecoBruto", "Total Bruto",    [](const M& m, int l) { return Vivos(m, l, "PrecoBruto"); }},
        {"Margem", "Margem %", {}, [](const std::map<QString, D>& s) {
             // Profit over profit plus cost plus freight. Sums of 200, 700 and 100 give a base of
             // 1000 and a margin of 20%. A base of zero gives 0 instead of a division by zero. The
             // three names must stay among the totals above, since at() throws for a missing key.
             const D lucro = s.at("Lucro"), base = lucro + s.at("Custo") + s.at("VlrFrete");
             return base.Zero() ? D(0) : lucro / base * D(100);
         }, false, 3},
    };
    // clang-format on
    return cadastro::Linhas{
        .nome = "DBGridItens",
        .consulta = QStringLiteral(
            "select i.Auto, i.AutoOrcTez, p.id_proorc, i.Item, i.CodPro, i.Desenho, i.Revisao, i.Descricao, i.Custo,"
            " i.VlrFrete, i.PerMargemProg as MargemProg, i.PerNegociacao as Negociacao, i.Margem, i.PrecoBruto,"
            " i.Lucro, i.PrecoNet, i.PerComissao as Comissao, i.PerICMS as ICMS, i.PerPisCofins as PisCofins,"
            " i.PerIRPJCSLL as \"IRPJ/CSLL\", i.PerEncargosFin as EncargosFin, i.PerGarantia as Garantia,"
            " i.PerSeguro as Seguro, i.PerDifal as Difal, i.VlrVenda, i.Qtd, i.QtdEmAberto, i.QtdAprovada,"
            " i.QtdPerdida, i.QtdCancelada, i.VlrVenda * i.Qtd as ValorTotal, i.VlrVenda * i.QtdEmAberto as "
            "TotalEmAberto, i.VlrVenda * i.QtdAprovada as TotalAprovado, i.VlrVenda * i.QtdPerdida as TotalPerdido,"
            " i.VlrVenda * i.QtdCancelada as TotalCancelado, i.PrazoEntrega, i.Id_Projeto as Projeto,"
            " case when i.Manual = 1 then 'Sim' else 'Não' end as Manual, i.CodClaFis, f.Descricao as NCM,"
            " i.PerIPI as IPI, i.OrdemCompra, i.IdMotivo,"
            " case i.IdMotivo when 1 then '1 - Preço' when 2 then '2 - Prazo de Entrega'"
            " when 3 then '3 - Prazo da Proposta' else '' end as MotivoPerda"
            " from CadOrcTezItem i"
            " left join CadProjetoOrc p on p.id_proorc = i.Id_ProOrc and p.id_projeto > 0"
            " left join CadClaFis f on f.Codigo = i.CodClaFis"
            " where i.AutoOrcTez = @@filtro order by i.Item, i.Auto"),
        .tabela = "cadorctezitem",
        .chave = "Auto",
        .colunas = std::move(colunas),
        .aba = "TabProdutos",
        .cores = std::move(cores),
        .rodape = std::move(rodape),
        .linhasRodape = 2,
        .corRodape = QColor(Qt::blue),
        // Every quantity check stands on the four quantities as read.
        .verificadas = {"Qtd=qtd", "QtdAprovada=qtdaprovada", "QtdPerdida=qtdperdida", "QtdCancelada=qtdcancelada"},
        .rotuloContagem = QStringLiteral("Itens do orçamento - Registros: %1"),
        .nomeContagem = "LblGridItens",
        .rotuloF7 = "F7 = Selecionar coluna",
        .opcoes = "GridOpItens",
        .perguntaExclusao = QStringLiteral("Deseja realmente excluir este(s) produto(s)?"),
        .semSelecao = QStringLiteral("Selecione os itens que deseja excluir."),
    };
}

} // namespace

const cadastro::Linhas& ModeloItensOrcamento::Definicao()
{
    // Built on the first call and kept until the program ends, so callers may hold references into
    // it. It is shared and constant: whatever varies between quotes belongs in the model, as Casas
    // and Estado do.
    static const cadastro::Linhas d = Monta();
    return d;
}

int ModeloItensOrcamento::IndiceColuna(const QString& nome)
{
    // Callers test for a negative index before using it to reach into the column list, so an
    // unknown name must keep giving one.
    return ModeloBlocoLinhas::IndiceEm(Definicao(), nome);
}

bool ModeloItensOrcamento::LinhaManual(const ModeloBlocoLinhas& m, int linha)
{
    // Compares with the text the query produces for Manual, not with the stored 1. If that text
    // changed in the query alone, every line would count as taken from a project: its drawing,
    // revision, description and cost would lock, and lines without a project item would turn red
    // in Projeto.
    return RuntimeVB::TextoDe(m.Valor(linha, QStringLiteral("Manual"))) == QStringLiteral("Sim");
}
