/*
 * Turns the open sequences of one family into a single chain of slots and carries planned dates
 * back to them. Rows become positions, positions with equal routings share a group, and the
 * longest routing fixes the number of slots. The other groups are then fitted into those slots one
 * after another, guided by the groups already placed. Once the matrix slots have their dates,
 * AtualizaDatas hands them to the steps.
 */
#include "scheduling/agruseq/clsFamilia.h"

#include <QStringList>
#include <algorithm>

void clsFamilia::MontaFamilia(qint32 NrServ, qint16 Familia, const std::vector<Linha>& linhas, const Externo& externo)
{
    m_nrServ = NrServ;
    m_familia = Familia;
    CarregaPosicoes(linhas);
    AgrupaPosicoes();
    DefineGrupoPrincipal();
    EncaixaGrupos();
    MontaMatriz(externo);
}

void clsFamilia::CarregaPosicoes(const std::vector<Linha>& linhas)
{
    std::shared_ptr<clsPosicao> atual;
    // The rows of a position must stand together, since a change of number is what starts a new
    // one: rows for 7, 7, 9 give two positions, the first with two steps.
    for (const Linha& l : linhas) {
        if (!atual || atual->Posicao != l.Posicao) {
            atual = std::make_shared<clsPosicao>();
            atual->Posicao = l.Posicao;
            m_posicoes.push_back(atual);
        }
        atual->AdicionaSequencia2(l.Sequencia, l.Posto, l.Auto, l.TempoTot);
    }
}

void clsFamilia::AgrupaPosicoes()
{
    for (const auto& p : m_posicoes) {
        bool agrupada = false;
        for (const clsGrupoPosicoes& g : m_grupos)
            if (g.PosicaoNoGrupo(*p)) {
                agrupada = true;
                break;
            }
        if (agrupada)
            continue;
        // Comparing with the group's first position is enough, because a position joins here only
        // when its routing equals that one.
        clsGrupoPosicoes* destino = nullptr;
        for (clsGrupoPosicoes& g : m_grupos)
            if (g.NrPosicoes() > 0 && g.Posicao(0).Igual(*p)) {
                destino = &g;
                break;
            }
        if (!destino) {
            m_grupos.emplace_back();
            destino = &m_grupos.back();
        }
        destino->AdicionaPosicao(p);
    }
}

void clsFamilia::DefineGrupoPrincipal()
{
    int principal = -1;
    for (int i = 0; i < static_cast<int>(m_grupos.size()); ++i)
        if (principal < 0
            || m_grupos[static_cast<size_t>(i)].NrOperacoes() > m_grupos[static_cast<size_t>(principal)].NrOperacoes())
            principal = i;
    if (principal < 0)
        return;
    clsGrupoPosicoes& g = m_grupos[static_cast<size_t>(principal)];
    // its steps keep their places 1..n
    g.Pronto = true;
    // No group has more steps than this, so there is a slot for every step of each one.
    m_nrSequencias = static_cast<qint16>(g.NrOperacoes());
}

void clsFamilia::EncaixaGrupos()
{
    struct Item {
        int indice;
        int nrOpe;
        QString postos; // compared without regard to case
    };
    std::vector<Item> itens;
    for (int i = 0; i < static_cast<int>(m_grupos.size()); ++i) {
        const clsGrupoPosicoes& g = m_grupos[static_cast<size_t>(i)];
        QString postos;
        if (g.NrPosicoes() > 0)
            for (int s = 0; s < g.Posicao(0).NrSequencias(); ++s)
                postos += g.Posicao(0).Sequencia(s).Posto + QStringLiteral(" | ");
        // the list's text field holds 1,000 characters
        itens.push_back({i, g.NrOperacoes(), postos.left(1000).toLower()});
    }
    // "NrOpe DESC, Postos"; equal keys keep the groups' order
    std::stable_sort(itens.begin(), itens.end(), [](const Item& a, const Item& b) {
        if (a.nrOpe != b.nrOpe)
            return a.nrOpe > b.nrOpe;
        return a.postos < b.postos;
    });
    // Longer routings go first and then vote for the ones after them; the main group is already
    // Pronto and is passed over.
    for (const Item& it : itens)
        if (!m_grupos[static_cast<size_t>(it.indice)].Pronto)
            EncaixaGrupo(it.indice);
}

// Places the steps from last to first, each before the slot of its successor. With a main routing
// A,B,C,B and this group A,B, step B may take 2..4 and gets 4, then A may take 1..3 and gets 1.
void clsFamilia::EncaixaGrupo(int indice)
{
    clsGrupoPosicoes& g = m_grupos[static_cast<size_t>(indice)];
    if (g.NrPosicoes() == 0)
        return;
    const int n = g.NrOperacoes();
    for (int t = n - 1; t >= 0; --t) {
        const clsPosicao& primeira = g.Posicao(0);
        const QString posto = primeira.Sequencia(t).Posto;
        // t steps still have to go in front, so t + 1 is the lowest slot that leaves them room.
        // The range is never empty, as the successor sits at t + 2 or higher.
        const int minimo = t + 1;
        const int maximo = t == n - 1 ? m_nrSequencias : primeira.Sequencia(t + 1).Ordem - 1;
        const int voto = VotaOrdem(posto, minimo, maximo, indice);
        // Without a proposal the step goes as late as it can: X in A,X against a main routing
        // A,B,C lands in slot 3.
        g.DefineOrdemSequencia(t, voto < 0 ? maximo : voto);
        g.Pronto = true;
    }
}

int clsFamilia::VotaOrdem(const QString& Posto, int minimo, int maximo, int fora) const
{
    // proposals in the order they came, with their votes
    std::vector<std::pair<int, int>> votos;
    for (int i = 0; i < int(m_grupos.size()); ++i) {
        // A group has one vote, however many positions it holds.
        const clsGrupoPosicoes& g = m_grupos[size_t(i)];
        if (!g.Pronto || i == fora)
            continue;
        const int ordem = g.ProcuraPostoEmRegiao(Posto, minimo, maximo);
        if (ordem < 0)
            continue;
        auto it = std::find_if(votos.begin(), votos.end(), [ordem](const auto& v) { return v.first == ordem; });
        if (it == votos.end())
            votos.emplace_back(ordem, 1);
        else
            ++it->second;
    }
    int vencedor = -1, maior = 0;
    for (const auto& v : votos)
        if (v.second > maior) {
            maior = v.second;
            vencedor = v.first;
        }
    return vencedor;
}

void clsFamilia::MontaMatriz(const Externo& externo)
{
    // Slots are added in ascending order to an empty position, so slot n sits at index n - 1,
    // which AtualizaDatas relies on.
    m_matriz = clsPosicao();
    for (int slot = 1; slot <= m_nrSequencias; ++slot) {
        bool tt = false;
        for (const clsGrupoPosicoes& g : m_grupos)
            if (g.OperacaoExterna(slot, externo)) {
                tt = true;
                break;
            }
        m_matriz.AdicionaSequencia2(slot, tt ? QStringLiteral("TT") : QStringLiteral("NR"), 0, 0);
    }
}

void clsFamilia::AtualizaDatas(const std::function<void(qint32, const QDate&)>& grava)
{
    for (clsGrupoPosicoes& g : m_grupos)
        for (int slot = 1; slot <= m_nrSequencias; ++slot)
            g.AtualizaData(slot, m_matriz.Sequencia(slot - 1).Data, grava);
}
