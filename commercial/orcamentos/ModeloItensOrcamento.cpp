#include "commercial/orcamentos/ModeloItensOrcamento.h"

#include "core/base/RuntimeVB.h"
#include "core/base/ValorDecimal.h"
#include "core/servicos/ModuloGeralRotinas.h"

#include <QBrush>

namespace {

using D = ValorDecimal;
using E = ModeloItensOrcamento::Edicao;

// The columns whose cells on a line taken from a project are locked and drawn as the form.
bool TravadaEmProjeto(const QString& nome)
{
    static const QStringList nomes{"Desenho", "Revisao", "Descricao", "Custo", "Lucro", "Seguro", "Margem", "Projeto"};
    return nomes.contains(nome, Qt::CaseInsensitive);
}

} // namespace

const std::vector<ModeloItensOrcamento::Coluna>& ModeloItensOrcamento::Colunas()
{
    // clang-format off
    static const std::vector<Coluna> colunas = {
        // grid column     table column        who types     number money
        {"Auto",           "",                 E::Oculta,    true,  false},
        {"AutoOrcTez",     "",                 E::Oculta,    true,  false},
        {"id_proorc",      "",                 E::Oculta,    true,  false},
        {"Item",           "item",             E::Sim,       true,  false},
        {"CodPro",         "",                 E::Nao,       false, false},
        {"Desenho",        "desenho",          E::SoManual,  false, false},
        {"Revisao",        "revisao",          E::SoManual,  false, false},
        {"Descricao",      "descricao",        E::SoManual,  false, false},
        {"Custo",          "custo",            E::SoManual,  true,  false},
        {"VlrFrete",       "",                 E::Nao,       true,  true},
        {"MargemProg",     "permargemprog",    E::Sim,       true,  false},
        {"Negociacao",     "pernegociacao",    E::Sim,       true,  false},
        {"Margem",         "",                 E::Nao,       true,  false},
        {"PrecoBruto",     "",                 E::Nao,       true,  true},
        {"Lucro",          "",                 E::Nao,       true,  true},
        {"PrecoNet",       "",                 E::Nao,       true,  true},
        {"Comissao",       "percomissao",      E::Sim,       true,  false},
        {"ICMS",           "pericms",          E::Sim,       true,  false},
        {"PisCofins",      "perpiscofins",     E::Sim,       true,  false},
        {"IRPJ/CSLL",      "perirpjcsll",      E::Sim,       true,  false},
        {"EncargosFin",    "perencargosfin",   E::Sim,       true,  false},
        {"Garantia",       "pergarantia",      E::Sim,       true,  false},
        {"Seguro",         "",                 E::Nao,       true,  false},
        {"Difal",          "perdifal",         E::Sim,       true,  false},
        {"VlrVenda",       "vlrvenda",         E::Sim,       true,  false},
        {"Qtd",            "qtd",              E::Sim,       true,  false},
        {"QtdEmAberto",    "",                 E::Nao,       true,  false},
        {"QtdAprovada",    "",                 E::Nao,       true,  false},
        {"QtdPerdida",     "qtdperdida",       E::Sim,       true,  false},
        {"QtdCancelada",   "qtdcancelada",     E::Sim,       true,  false},
        {"ValorTotal",     "",                 E::Nao,       true,  true},
        {"TotalEmAberto",  "",                 E::Nao,       true,  true},
        {"TotalAprovado",  "",                 E::Nao,       true,  true},
        {"TotalPerdido",   "",                 E::Nao,       true,  true},
        {"TotalCancelado", "",                 E::Nao,       true,  true},
        {"PrazoEntrega",   "prazoentrega",     E::Sim,       true,  false},
        {"Projeto",        "",                 E::Nao,       true,  false},
        {"Manual",         "",                 E::Nao,       false, false},
        {"CodClaFis",      "codclafis",        E::Sim,       false, false},
        {"NCM",            "",                 E::Nao,       false, false},
        {"IPI",            "peripi",           E::Sim,       true,  false},
        {"OrdemCompra",    "ordemcompra",      E::Sim,       false, false},
        {"IdMotivo",       "idmotivo",         E::Sim,       true,  false},
        {"MotivoPerda",    "",                 E::Nao,       false, false},
    };
    // clang-format on
    return colunas;
}

QString ModeloItensOrcamento::Consulta()
{
    return QStringLiteral(
        "select i.Auto, i.AutoOrcTez, p.id_proorc, i.Item, i.CodPro, i.Desenho, i.Revisao, i.Descricao, i.Custo,"
        " i.VlrFrete, i.PerMargemProg as MargemProg, i.PerNegociacao as Negociacao, i.Margem, i.PrecoBruto,"
        " i.Lucro, i.PrecoNet, i.PerComissao as Comissao, i.PerICMS as ICMS, i.PerPisCofins as PisCofins,"
        " i.PerIRPJCSLL as \"IRPJ/CSLL\", i.PerEncargosFin as EncargosFin, i.PerGarantia as Garantia,"
        " i.PerSeguro as Seguro, i.PerDifal as Difal, i.VlrVenda, i.Qtd, i.QtdEmAberto, i.QtdAprovada,"
        " i.QtdPerdida, i.QtdCancelada, i.VlrVenda * i.Qtd as ValorTotal, i.VlrVenda * i.QtdEmAberto as TotalEmAberto,"
        " i.VlrVenda * i.QtdAprovada as TotalAprovado, i.VlrVenda * i.QtdPerdida as TotalPerdido,"
        " i.VlrVenda * i.QtdCancelada as TotalCancelado, i.PrazoEntrega, i.Id_Projeto as Projeto,"
        " case when i.Manual = 1 then 'Sim' else 'Não' end as Manual, i.CodClaFis, f.Descricao as NCM,"
        " i.PerIPI as IPI, i.OrdemCompra, i.IdMotivo,"
        " case i.IdMotivo when 1 then '1 - Preço' when 2 then '2 - Prazo de Entrega'"
        " when 3 then '3 - Prazo da Proposta' else '' end as MotivoPerda"
        " from CadOrcTezItem i"
        " left join CadProjetoOrc p on p.id_proorc = i.Id_ProOrc and p.id_projeto > 0"
        " left join CadClaFis f on f.Codigo = i.CodClaFis"
        " where i.AutoOrcTez = @@filtro order by i.Item, i.Auto");
}

int ModeloItensOrcamento::IndiceColuna(const QString& nome)
{
    const auto& c = Colunas();
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

ModeloItensOrcamento::ModeloItensOrcamento(QObject* parent) : QAbstractTableModel(parent)
{}

void ModeloItensOrcamento::DefineRecordset(RecordsetPtr rs)
{
    const int antes = rowCount();
    const int depois = rs ? int(rs->Linhas().size()) : 0;
    const bool mesmas = m_rs && rs && antes == depois;
    if (!mesmas)
        beginResetModel();
    m_rs = std::move(rs);
    m_indices.clear();
    for (const Coluna& c : Colunas())
        m_indices.push_back(m_rs ? m_rs->IndiceCampo(c.nome) : -1);
    if (!mesmas)
        endResetModel();
    else if (depois > 0)
        Q_EMIT dataChanged(index(0, 0), index(depois - 1, columnCount() - 1));
}

int ModeloItensOrcamento::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_rs ? 0 : int(m_rs->Linhas().size());
}

int ModeloItensOrcamento::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Colunas().size());
}

QVariant ModeloItensOrcamento::Bruto(int linha, int coluna) const
{
    if (!m_rs || linha < 0 || linha >= rowCount() || coluna < 0 || coluna >= int(m_indices.size()))
        return {};
    const int i = m_indices[size_t(coluna)];
    return i < 0 ? QVariant() : m_rs->Linhas().at(linha).value(i);
}

QVariant ModeloItensOrcamento::Valor(int linha, const QString& coluna) const
{
    return Bruto(linha, IndiceColuna(coluna));
}

double ModeloItensOrcamento::Numero(int linha, const char* coluna) const
{
    return RetornaNumero(Valor(linha, QLatin1String(coluna)));
}

bool ModeloItensOrcamento::LinhaManual(int linha) const
{
    return RuntimeVB::TextoDe(Valor(linha, QStringLiteral("Manual"))) == QStringLiteral("Sim");
}

bool ModeloItensOrcamento::Editavel(int linha, int coluna) const
{
    if (coluna < 0 || coluna >= columnCount())
        return false;
    switch (Colunas()[size_t(coluna)].edicao) {
    case E::Sim: return true;
    case E::SoManual: return LinhaManual(linha);
    default: return false;
    }
}

QVariant ModeloItensOrcamento::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int linha = index.row();
    const Coluna& c = Colunas()[size_t(index.column())];
    const QVariant v = Bruto(linha, index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        if (RuntimeVB::IsNull(v))
            return QString();
        if (!c.numero)
            return RuntimeVB::TextoDe(v);
        if (role == Qt::DisplayRole && c.moeda)
            return RuntimeVB::Format(v, QStringLiteral("#,##0.") + QString(std::max(0, Casas), QLatin1Char('0')));
        return RuntimeVB::CStr(RetornaNumero(v));
    }
    case Qt::TextAlignmentRole:
        if (c.nome == QLatin1String("Manual"))
            return int(Qt::AlignCenter);
        return c.numero ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (!Colorir)
            return {};
        const bool fundo = role == Qt::BackgroundRole;
        const bool aberta = Numero(linha, "QtdEmAberto") != 0 || Numero(linha, "QtdAprovada") != 0;
        if (aberta && c.nome == QLatin1String("Margem")) {
            const D margem = D::De(Numero(linha, "Margem"));
            const D alvo = (D::De(Numero(linha, "MargemProg")) + D::De(Numero(linha, "Negociacao"))).Arredonda(3);
            if (margem < alvo)
                return fundo ? QBrush(Qt::red) : QBrush(Qt::white);
            if (margem > alvo)
                return fundo ? QVariant(QBrush(QColor(0, 255, 0))) : QVariant();
        }
        if (aberta && c.nome == QLatin1String("Lucro") && Numero(linha, "Lucro") < 0)
            return fundo ? QBrush(Qt::red) : QBrush(Qt::white);
        const bool projeto = !LinhaManual(linha);
        if (projeto && c.nome == QLatin1String("Projeto")
            && RuntimeVB::IsNull(Valor(linha, QStringLiteral("id_proorc"))))
            return fundo ? QBrush(Qt::red) : QBrush(Qt::white);
        if (fundo) {
            const bool travada = c.edicao == E::Nao || (projeto && TravadaEmProjeto(c.nome));
            return travada && CorFundo.isValid() ? QVariant(QBrush(CorFundo)) : QVariant();
        }
        // A line all lost or cancelled reads in red.
        if (!aberta)
            return QBrush(Qt::red);
        return {};
    }
    default: return {};
    }
}

QVariant ModeloItensOrcamento::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString& nome = Colunas()[size_t(section)].nome;
    if (nome == QLatin1String("Seguro"))
        return QStringLiteral("Seguro Frete");
    if (nome == QLatin1String("Garantia"))
        return QStringLiteral("Garantia/Outros");
    return nome;
}

Qt::ItemFlags ModeloItensOrcamento::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && Editavel(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool ModeloItensOrcamento::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !Editavel(index.row(), index.column()) || !GravaCelula)
        return false;
    const Coluna& c = Colunas()[size_t(index.column())];
    const QString texto = value.toString();
    // The same text typed again is not a change.
    if (data(index, Qt::EditRole).toString() == texto)
        return false;
    return GravaCelula(index.row(), c.nome, texto);
}

ModeloItensOrcamento::Totais ModeloItensOrcamento::CalculaTotais(bool aprovado) const
{
    D total, aberto, aprov, perdido, cancelado, frete, net, lucro, custo, bruto;
    for (int l = 0; l < rowCount(); ++l) {
        const D venda = D::De(Numero(l, "VlrVenda"));
        const D qtdAberto = D::De(Numero(l, "QtdEmAberto"));
        const D qtdAprov = D::De(Numero(l, "QtdAprovada"));
        total += venda * D::De(Numero(l, "Qtd"));
        aberto += venda * qtdAberto;
        aprov += venda * qtdAprov;
        perdido += venda * D::De(Numero(l, "QtdPerdida"));
        cancelado += venda * D::De(Numero(l, "QtdCancelada"));
        frete += D::De(Numero(l, "VlrFrete")) * (aprovado ? qtdAprov : qtdAberto);
        const D vivos = qtdAberto + qtdAprov;
        net += D::De(Numero(l, "PrecoNet")) * vivos;
        lucro += D::De(Numero(l, "Lucro")) * vivos;
        custo += D::De(Numero(l, "Custo")) * vivos;
        bruto += D::De(Numero(l, "PrecoBruto")) * vivos;
    }
    const D base = lucro + custo + frete;
    const D margem = base.Zero() ? D(0) : lucro / base * D(100);
    auto moeda = [](const D& v) { return RuntimeVB::Format(v.Arredonda(2).ParaDouble(), QStringLiteral("Currency")); };
    Totais t;
    t.Total = moeda(total);
    t.EmAberto = moeda(aberto);
    t.Aprovado = moeda(aprov);
    t.Perdido = moeda(perdido);
    t.Cancelado = moeda(cancelado);
    t.Frete = moeda(frete);
    t.PrecoNet = moeda(net);
    t.Lucro = moeda(lucro);
    t.Custo = moeda(custo);
    t.Bruto = moeda(bruto);
    t.Margem = margem.Formata(3);
    return t;
}
