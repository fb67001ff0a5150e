#include "formkit/script/FonteBlocoVB.h"

#include "core/base/RuntimeVB.h"
#include "formkit/cadastro/BlocoLinhas.h"
#include "formkit/cadastro/ModeloBlocoLinhas.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <atomic>

using cadastro::ColunaLinhas;

namespace {

const QString kAliasChave = QStringLiteral("Chave");
const QString kAliasId = QStringLiteral("vk_id");
const QString kAliasTag = QStringLiteral("vk_tag");
const QString kAliasMarca = QStringLiteral("vk_marca");
constexpr int kOcultas = 4; // key, identity, tag, check
// The headings, their keys and how many the script defined: the grid keeps at least one column.
constexpr char kPropChaves[] = "vkChavesColunas";
constexpr char kPropTextos[] = "vkTextosColunas";

QString AliasColuna(int coluna)
{
    return QStringLiteral("Coluna%1").arg(coluna + 1);
}

// Rows of every list have identities of their own, so that no row is ever taken for another.
std::atomic<qint64> g_proximoId{0};

} // namespace

FonteBlocoVB::FonteBlocoVB(BlocoLinhas* bloco) : m_bloco(bloco)
{}

cadastro::Linhas FonteBlocoVB::Definicao(const QString& nome)
{
    return cadastro::Linhas{
        .nome = nome,
        .chave = kAliasChave,
        .colunas = {{.alias = kAliasChave, .oculta = true},
                    {.alias = kAliasId, .oculta = true},
                    {.alias = kAliasTag, .oculta = true},
                    {.alias = kAliasMarca, .oculta = true},
                    {.alias = AliasColuna(0), .legenda = QStringLiteral(" "), .marcaDe = kAliasMarca}},
        .semExclusao = true,
        .pagina = 0,
        .selecionaLinhas = true,
        .duploCliqueEdita = false,
        .listaDosScripts = true,
    };
}

std::shared_ptr<FonteListaVB> FonteBlocoVB::DaGrade(QObject* o)
{
    auto* grade = qobject_cast<QTableView*>(o);
    auto* bloco = grade ? qobject_cast<BlocoLinhas*>(grade->parent()) : nullptr;
    if (!bloco || bloco->Grade() != grade || !bloco->Definicao().listaDosScripts)
        return nullptr;
    return std::make_shared<FonteBlocoVB>(bloco);
}

QString FonteBlocoVB::Chave(const BlocoLinhas& bloco, int linha)
{
    return RuntimeVB::TextoDe(bloco.Modelo()->Valor(linha, kAliasChave));
}

QString FonteBlocoVB::Texto(const BlocoLinhas& bloco, int linha, int coluna)
{
    return RuntimeVB::TextoDe(bloco.Modelo()->Valor(linha, AliasColuna(coluna)));
}

QObject* FonteBlocoVB::Controle() const
{
    return m_bloco ? m_bloco->Grade() : nullptr;
}

// ---------------------------------------------------------------- headings

std::vector<FonteBlocoVB::Cabecalho> FonteBlocoVB::Cabecalhos() const
{
    const QStringList chaves = m_bloco->Grade()->property(kPropChaves).toStringList();
    const QStringList textos = m_bloco->Grade()->property(kPropTextos).toStringList();
    const std::vector<ColunaLinhas>& colunas = m_bloco->Definicao().colunas;
    std::vector<Cabecalho> r;
    for (int c = 0; c < chaves.size() && kOcultas + c < int(colunas.size()); ++c) {
        const ColunaLinhas& col = colunas[size_t(kOcultas + c)];
        r.push_back({textos.value(c), chaves[c], col.alinhamento, m_bloco->Grade()->columnWidth(kOcultas + c)});
    }
    return r;
}

void FonteBlocoVB::DefineCabecalhos(const std::vector<Cabecalho>& cabecalhos)
{
    std::vector<ColunaLinhas> colunas(m_bloco->Definicao().colunas.begin(),
                                      m_bloco->Definicao().colunas.begin() + kOcultas);
    QStringList chaves, textos;
    for (size_t c = 0; c < std::max<size_t>(1, cabecalhos.size()); ++c) {
        // A heading without text shows none (not the column's alias).
        ColunaLinhas col{.alias = AliasColuna(int(c)), .legenda = QStringLiteral(" ")};
        if (c == 0)
            col.marcaDe = kAliasMarca;
        if (c < cabecalhos.size()) {
            if (!cabecalhos[c].texto.isEmpty())
                col.legenda = cabecalhos[c].texto;
            col.alinhamento = cabecalhos[c].alinhamento;
            chaves << cabecalhos[c].chave;
            textos << cabecalhos[c].texto;
        }
        colunas.push_back(col);
    }
    m_bloco->DefineColunas(std::move(colunas));
    m_bloco->Grade()->setProperty(kPropChaves, chaves);
    m_bloco->Grade()->setProperty(kPropTextos, textos);
    for (size_t c = 0; c < cabecalhos.size(); ++c)
        m_bloco->Grade()->setColumnWidth(kOcultas + int(c), cabecalhos[c].largura);
}

int FonteBlocoVB::Colunas() const
{
    return int(m_bloco->Grade()->property(kPropChaves).toStringList().size());
}

void FonteBlocoVB::InsereColuna(int posicao, const QString& texto, const QString& chave, Qt::Alignment alinhamento,
                                int largura)
{
    std::vector<Cabecalho> c = Cabecalhos();
    c.insert(c.begin() + posicao, Cabecalho{texto, chave, alinhamento, largura});
    DefineCabecalhos(c);
}

void FonteBlocoVB::LimpaColunas()
{
    DefineCabecalhos({});
}

QString FonteBlocoVB::TextoColuna(int coluna) const
{
    return m_bloco->Grade()->property(kPropTextos).toStringList().value(coluna);
}

void FonteBlocoVB::DefineTextoColuna(int coluna, const QString& texto)
{
    std::vector<Cabecalho> c = Cabecalhos();
    c[size_t(coluna)].texto = texto;
    DefineCabecalhos(c);
}

QString FonteBlocoVB::ChaveColuna(int coluna) const
{
    return m_bloco->Grade()->property(kPropChaves).toStringList().value(coluna);
}

int FonteBlocoVB::LarguraColuna(int coluna) const
{
    return m_bloco->Grade()->columnWidth(kOcultas + coluna);
}

void FonteBlocoVB::DefineLarguraColuna(int coluna, int largura)
{
    m_bloco->Grade()->setColumnWidth(kOcultas + coluna, largura);
}

// ---------------------------------------------------------------- rows

QVariant FonteBlocoVB::Valor(int linha, const QString& alias) const
{
    return m_bloco->Modelo()->Valor(linha, alias);
}

void FonteBlocoVB::DefineValor(int linha, const QString& alias, const QVariant& valor)
{
    m_bloco->Modelo()->DefineValor(linha, alias, valor);
}

int FonteBlocoVB::Linhas() const
{
    return m_bloco->Modelo()->LinhasLidas();
}

qint64 FonteBlocoVB::Id(int linha) const
{
    return Valor(linha, kAliasId).toLongLong();
}

const void* FonteBlocoVB::Identidade(int linha) const
{
    // Odd: never the address of an object.
    return reinterpret_cast<const void*>(static_cast<quintptr>(Id(linha)) * 2 + 1);
}

void FonteBlocoVB::Insere(int posicao, const QString& chave, const QString& texto)
{
    QVector<QVariant> valores(int(m_bloco->Definicao().colunas.size()));
    valores[0] = chave;
    valores[1] = ++g_proximoId;
    valores[kOcultas] = texto;
    m_bloco->InsereLinha(posicao, valores);
}

void FonteBlocoVB::Remove(int linha)
{
    m_bloco->RemoveLinha(linha);
}

void FonteBlocoVB::Limpa()
{
    m_bloco->LimpaLinhas();
}

QString FonteBlocoVB::Chave(int linha) const
{
    return Chave(*m_bloco, linha);
}

void FonteBlocoVB::DefineChave(int linha, const QString& chave)
{
    DefineValor(linha, kAliasChave, chave);
}

QString FonteBlocoVB::Texto(int linha, int coluna) const
{
    return Texto(*m_bloco, linha, coluna);
}

void FonteBlocoVB::DefineTexto(int linha, int coluna, const QString& texto)
{
    DefineValor(linha, AliasColuna(coluna), texto);
}

bool FonteBlocoVB::Selecionada(int linha) const
{
    return m_bloco->Grade()->selectionModel()->isRowSelected(linha, QModelIndex());
}

void FonteBlocoVB::Seleciona(int linha, bool sim)
{
    m_bloco->Grade()->selectionModel()->select(m_bloco->Modelo()->index(linha, kOcultas),
                                               (sim ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                                   | QItemSelectionModel::Rows);
}

bool FonteBlocoVB::Marcada(int linha) const
{
    return Valor(linha, kAliasMarca).toInt() != 0;
}

void FonteBlocoVB::Marca(int linha, bool sim)
{
    DefineValor(linha, kAliasMarca, sim ? 1 : 0);
    m_bloco->Grade()->viewport()->update();
}

QVariant FonteBlocoVB::Tag(int linha) const
{
    return Valor(linha, kAliasTag);
}

void FonteBlocoVB::DefineTag(int linha, const QVariant& tag)
{
    DefineValor(linha, kAliasTag, tag);
}

void FonteBlocoVB::Mostra(int linha)
{
    m_bloco->Grade()->scrollTo(m_bloco->Modelo()->index(linha, kOcultas));
}

int FonteBlocoVB::Atual() const
{
    const int atual = m_bloco->LinhaAtual();
    if (atual >= 0)
        return atual;
    const QModelIndexList sel = m_bloco->Grade()->selectionModel()->selectedRows();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void FonteBlocoVB::DefineAtual(int linha)
{
    m_bloco->PoeNaLinhaPeloCodigo(linha);
}
