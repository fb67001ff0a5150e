// The scheduling families: grouping by routing, the fitting of the groups' routings into one
// chain of slots, the vote and the outside-operation slots. No database.
#include "scheduling/agruseq/ClsSequencia.h"
#include "scheduling/agruseq/clsFamilia.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

// A family from routings, one per position in path order ("A-B-C"); TT is the outside workstation.
clsFamilia Familia(const QStringList& rotas)
{
    std::vector<clsFamilia::Linha> linhas;
    qint32 chave = 0;
    for (int p = 0; p < rotas.size(); ++p) {
        int passo = 0;
        for (const QString& posto : rotas[p].split(QLatin1Char('-'))) {
            // Steps count 10, 20, 30 and restart for each position, while chave keeps rising over
            // the whole family, so no two lines share a key. "A-B-C" with "A-C" gives keys 1 to 5
            // and steps 10, 20, 30, 10, 20.
            passo += 10;
            linhas.push_back({++chave, p + 1, passo, posto, 1.0});
        }
    }
    clsFamilia f;
    f.MontaFamilia(1, 2, linhas, [](const QString& posto) { return posto == QStringLiteral("TT"); });
    return f;
}

// The slots of each group's routing, "1,3" per group, groups joined by " ".
QString Slots(const clsFamilia& f)
{
    QStringList grupos;
    for (int g = 0; g < f.NrGrupos(); ++g) {
        QStringList s;
        // Reading the first position is enough for the whole group: the random-routing test below
        // asserts that the other positions hold the same slots.
        const clsPosicao& p = f.GrupoPosicao(g).Posicao(0);
        for (int i = 0; i < p.NrSequencias(); ++i)
            s << QString::number(p.Sequencia(i).Ordem);
        grupos << s.join(QLatin1Char(','));
    }
    return grupos.join(QLatin1Char(' '));
}

// The master chain's workstation per slot, joined by commas. In the cases below a slot reads NR
// unless an outside operation landed in it: "TT-C" beside "A-B-C" takes slots 2 and 3, which gives
// "NR,TT,NR".
QString Matriz(clsFamilia& f)
{
    QStringList s;
    for (int i = 0; i < f.NrSequencias(); ++i)
        s << f.PosicaoMatriz().Sequencia(i).Posto;
    return s.join(QLatin1Char(','));
}

TEST(FamiliaProgramacao, EncaixeDosRoteiros)
{
    // Each case gives routings in path order, then the slots expected per group, not per position:
    // "A-B", "A-B", "B" expects "1,2 2" because the two equal routings form one group. With
    // nothing shared, "X-Y" beside "A-B-C" goes as late as it can, to slots 2 and 3.
    struct Caso {
        const char* nome;
        QStringList rotas;
        const char* slots;
        const char* matriz;
    };
    // clang-format off
    const Caso casos[] = {
        {"C votado no 3, A no 1 entre 1 e 2", {"A-B-C", "A-C"}, "1,2,3 1,3", "NR,NR,NR"},
        {"sem posto comum, o mais tarde possível", {"A-B-C", "X-Y"}, "1,2,3 2,3", "NR,NR,NR"},
        {"o grupo mais longo fixa as vagas", {"X-Y", "A-B-C"}, "2,3 1,2,3", "NR,NR,NR"},
        {"posições iguais num grupo", {"A-B", "A-B", "B"}, "1,2 2", "NR,NR"},
        {"externo só do segundo grupo", {"A-B-C", "TT-C"}, "1,2,3 2,3", "NR,TT,NR"},
        // equal lengths: C-C fits before C-D and pulls nothing; B-A fits before B-B and pulls its B
        {"mesmo tamanho: texto dos postos decide", {"A-A-D", "C-C", "C-D"}, "1,2,3 2,3 2,3", "NR,NR,NR"},
        {"o mesmo com o texto invertido", {"D-D-A", "B-B", "B-A"}, "1,2,3 1,2 2,3", "NR,NR,NR"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        clsFamilia f = Familia(c.rotas);
        EXPECT_EQ(Slots(f).toStdString(), c.slots) << c.nome;
        EXPECT_EQ(Matriz(f).toStdString(), c.matriz) << c.nome;
    }
}

TEST(FamiliaProgramacao, VotoMaisVotadoEPrimeiroNoEmpate)
{
    // three ready groups with W in the slots 4, 5 and 4; then 5 and 4, one each
    clsFamilia tres = Familia({"a-b-c-W-x", "a-b-c-d-W", "e-f-g-W-y"});
    // Pronto is set by hand so that the vote does not depend on the state MontaFamilia left. The
    // routings all have five steps, as many as the chain has slots, so a workstation's slot is its
    // place in the text.
    for (int g = 0; g < tres.NrGrupos(); ++g)
        tres.GrupoPosicao(g).Pronto = true;
    EXPECT_EQ(tres.VotaOrdem(QStringLiteral("W"), 1, 5), 4);
    clsFamilia dois = Familia({"a-b-c-d-W", "a-b-c-W-x"});
    for (int g = 0; g < dois.NrGrupos(); ++g)
        dois.GrupoPosicao(g).Pronto = true;
    // One vote each for 5 and 4: the first group's slot wins, not the lower number.
    EXPECT_EQ(dois.VotaOrdem(QStringLiteral("W"), 1, 5), 5);
    EXPECT_EQ(dois.VotaOrdem(QStringLiteral("Z"), 1, 5), -1) << "nobody runs on Z";
    // W sits in slots 5 and 4, both above the upper bound of 3, so no vote is left to count.
    EXPECT_EQ(dois.VotaOrdem(QStringLiteral("W"), 1, 3), -1) << "outside the bounds";
}

TEST(FamiliaProgramacao, EstouroNaSequencia256ENoPassoAcimaDe32767)
{
    // 32767 is the largest signed 16-bit value. Each step gets a fresh clsPosicao, so the outcome
    // depends on the step alone.
    for (const qint64 passo : {qint64(32767), qint64(32768)}) {
        clsPosicao p;
        if (passo > 32767)
            EXPECT_ANY_THROW(p.AdicionaSequencia2(passo, QStringLiteral("A"), 1, 0));
        else
            EXPECT_NO_THROW(p.AdicionaSequencia2(passo, QStringLiteral("A"), 1, 0));
    }
    clsPosicao p;
    // Fills the position to its limit of 255 sequences. The next call uses step 255, far below the
    // step limit, so it can only throw because of the count.
    for (int i = 0; i < 255; ++i)
        p.AdicionaSequencia2(i, QStringLiteral("A"), i, 0);
    EXPECT_EQ(p.NrSequencias(), 255);
    EXPECT_ANY_THROW(p.AdicionaSequencia2(255, QStringLiteral("A"), 255, 0));
}

TEST(FamiliaProgramacao, VagasSobemEstritamenteEmRoteirosAleatorios)
{
    // The fixed seed repeats the same routings on every run with the same standard library, so a
    // failure can be reproduced. Adding or reordering calls to n changes every routing drawn after
    // that point.
    std::mt19937 rnd(20260302);
    // Both bounds are inclusive, hence the size minus one when a workstation is picked.
    auto n = [&rnd](int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(rnd); };
    const QStringList postos = {"A", "B", "C", "D", "E", "TT"};
    for (int rodada = 0; rodada < 2000; ++rodada) {
        QStringList rotas;
        const int posicoes = n(1, 7);
        for (int p = 0; p < posicoes; ++p) {
            QStringList r;
            // Routings of seven or eight steps must repeat one of the six workstations, so repeats
            // within a routing are covered too.
            const int passos = n(1, 8);
            for (int s = 0; s < passos; ++s)
                r << postos[n(0, int(postos.size()) - 1)];
            rotas << r.join(QLatin1Char('-'));
        }
        clsFamilia f = Familia(rotas);
        int maior = 0;
        for (int g = 0; g < f.NrGrupos(); ++g) {
            const clsGrupoPosicoes& grupo = f.GrupoPosicao(g);
            maior = std::max(maior, grupo.NrOperacoes());
            for (int p = 0; p < grupo.NrPosicoes(); ++p) {
                // Starting from 0 also requires the first slot to be at least 1.
                int anterior = 0;
                for (int s = 0; s < grupo.Posicao(p).NrSequencias(); ++s) {
                    const int ordem = grupo.Posicao(p).Sequencia(s).Ordem;
                    ASSERT_GT(ordem, anterior) << rotas.join(' ').toStdString();
                    ASSERT_LE(ordem, f.NrSequencias()) << rotas.join(' ').toStdString();
                    ASSERT_EQ(ordem, grupo.Posicao(0).Sequencia(s).Ordem) << "one group, one set of slots";
                    anterior = ordem;
                }
            }
        }
        // The chain is exactly as long as the longest group: fitting the shorter ones in must not
        // add slots.
        ASSERT_EQ(f.NrSequencias(), maior);
    }
}

// The routing analysis: every workstation once, a shared one after the workstations that come
// right before it, a loop of waiting workstations cut where it closes.
TEST(FamiliaProgramacao, AnaliseDosRoteiros)
{
    struct Caso {
        const char* nome;
        QStringList rotas;
        const char* lista;
        const char* relacoes;
    };
    // clang-format off
    const Caso casos[] = {
        {"compartilhado depois do anterior", {"A-B-C", "D-B-C", "E"}, "A- D- B+ C+ E-", "0:0 1:3 2:1 2:4 3:2 3:5 4:6"},
        {"laço cortado", {"X-Y", "Y-X"}, "Y+ X+", "0:1 0:2 1:0 1:3"},
        {"uma posição só", {"A-A-B"}, "A- B-", "0:0 0:1 1:2"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        QVector<ClsSequencia::Linha> linhas;
        for (int p = 0; p < c.rotas.size(); ++p) {
            int passo = 0;
            for (const QString& posto : c.rotas[p].split(QLatin1Char('-')))
                linhas.push_back({p + 1, passo += 10, posto});
        }
        ClsSequencia a;
        a.Analisa(linhas);
        QStringList lista, relacoes;
        for (int i = 0; i < a.Lista_Total(); ++i)
            lista << a.Lista_Posto(i) + (a.Lista_Grupo(i) ? "+" : "-");
        for (int i = 0; i < a.Rela_Total(); ++i)
            relacoes << QStringLiteral("%1:%2").arg(a.Rela_IndiceLista(i)).arg(a.Rela_IndiceSequencia(i));
        EXPECT_EQ(lista.join(' ').toStdString(), c.lista) << c.nome;
        EXPECT_EQ(relacoes.join(' ').toStdString(), c.relacoes) << c.nome;
        // Seq_Total is the last index, not a count: three lines give 2. Lista_Total and Rela_Total
        // are counts, as the loops above use them.
        EXPECT_EQ(a.Seq_Total(), linhas.size() - 1);
    }
}

} // namespace
