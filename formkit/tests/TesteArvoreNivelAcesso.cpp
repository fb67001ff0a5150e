// The rights editor's tree logic without widgets: ticks carried down and back up, the staged
// flags of each node and what "Confirmar" writes.
#include "core/servicos/ArvoreNivelAcesso.h"

#include <gtest/gtest.h>

namespace {

// Cadastros (10) holds Clientes (11) and Materiais (12), which holds Composição (13);
// Relatório de Projetos (20) takes no blocks (Sit 0).
ArvoreNivelAcesso Arvore()
{
    ArvoreNivelAcesso a;
    // clang-format off
    a.Carrega({{10, 0, "Ca&dastros", "mnCad", 0},
               {20, 0, "Relatório de Projetos", "mnuRelProj", 0},
               {11, 10, "&Clientes", "MnCli", 1},
               {12, 10, "&Materiais", "mnMat", 1},
               {13, 12, "Composição", "mnuCompMP", 1}});
    // clang-format on
    return a;
}

QString Marcados(const ArvoreNivelAcesso& a)
{
    QStringList r;
    for (int i = 0; i < a.Quantidade(); ++i)
        if (a.NoEm(i).marcado)
            r << a.NoEm(i).objeto;
    return r.join(' ');
}

TEST(ArvoreNivelAcesso, MarcacaoDesceESobe)
{
    struct Caso {
        const char* nome;
        QStringList antes; // ticked before the click
        const char* objeto;
        bool marca;
        const char* depois;
    };
    // clang-format off
    const Caso casos[] = {
        {"filho marca o pai", {}, "MnCli", true, "mnCad MnCli"},
        {"neto marca pai e avô", {}, "mnuCompMP", true, "mnCad mnMat mnuCompMP"},
        {"pai marca todos os descendentes", {}, "mnCad", true, "mnCad MnCli mnMat mnuCompMP"},
        {"pai desmarcado desmarca todos", {"mnCad", "MnCli", "mnMat", "mnuCompMP"}, "mnCad", false, ""},
        {"último filho desmarcado desmarca o pai", {"mnCad", "MnCli"}, "MnCli", false, ""},
        {"outro filho marcado mantém o pai", {"mnCad", "MnCli", "mnMat", "mnuCompMP"}, "MnCli", false,
         "mnCad mnMat mnuCompMP"},
        // the ancestors are judged on what is left below them once the node's own children went
        {"filho do meio desmarcado leva o avô", {"mnCad", "mnMat", "mnuCompMP"}, "mnMat", false, ""},
        {"neto desmarcado desmarca a cadeia", {"mnCad", "mnMat", "mnuCompMP"}, "mnuCompMP", false, ""},
        {"nó sem filhos nem pai", {}, "mnuRelProj", true, "mnuRelProj"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        ArvoreNivelAcesso a = Arvore();
        QVector<bool> m(a.Quantidade());
        for (int i = 0; i < a.Quantidade(); ++i)
            m[i] = c.antes.contains(a.NoEm(i).objeto);
        a.DefineMarcados(m);
        a.MarcaPeloUsuario(a.IndicePorObjeto(QString::fromLatin1(c.objeto)), c.marca);
        EXPECT_EQ(Marcados(a), QString::fromUtf8(c.depois)) << c.nome;
    }
}

TEST(ArvoreNivelAcesso, FlagsPreparadasEOpcoesDoNo)
{
    ArvoreNivelAcesso a = Arvore();
    const int cad = a.IndicePorObjeto("mnCad"), cli = a.IndicePorObjeto("MnCli"), mat = a.IndicePorObjeto("mnMat"),
              rel = a.IndicePorObjeto("mnuRelProj");
    // The group's rights as loaded: Clientes with two blocks, Materiais with all four flags; the
    // report is not held.
    a.DefineMarcados({true, false, true, true, false});
    a.Prepara("MnCli", {true, false, true, false});
    a.Prepara("mnMat", {true, true, true, true});
    a.Prepara("mnuRelProj", {true, true, true, true});

    struct Caso {
        const char* nome;
        int indice;
        bool blocos;
        FlagsNivel valores;
    };
    const Caso casos[] = {
        {"entrada com blocos", cli, true, {true, false, true, false}},
        {"menu (Sit 0): só a empresa", cad, false, {}},
        {"nó desmarcado mostra nada", rel, false, {}},
    };
    for (const Caso& c : casos) {
        const auto o = a.OpcoesDe(c.indice);
        EXPECT_EQ(o.blocosHabilitados, c.blocos) << c.nome;
        EXPECT_EQ(o.valores, c.valores) << c.nome;
    }
    EXPECT_FALSE(a.AceitaFlags(rel));
    EXPECT_TRUE(a.AceitaFlags(cad));

    // Ticked by the user: the node starts again without blocks. Ticked through its parent: the
    // node keeps what was staged for it.
    a.MarcaPeloUsuario(cad, false);
    a.MarcaPeloUsuario(cad, true);
    EXPECT_EQ(a.Preparado("mnCad"), FlagsNivel{});
    EXPECT_EQ(a.Preparado("mnMat"), (FlagsNivel{true, true, true, true}));
    EXPECT_EQ(a.Preparado("MnCli"), (FlagsNivel{true, false, true, false}));

    // The Sit 0 menu keeps only its company restriction.
    a.Prepara("mnCad", {false, false, false, true});
    EXPECT_EQ(a.OpcoesDe(cad).valores, (FlagsNivel{false, false, false, true}));

    // "Somente Empresa (Marcar)": every ticked node with staged flags; Composição (ticked through
    // its parent, nothing staged) stays without a staging row.
    EXPECT_EQ(a.MarcaSomenteEmpresa(), (QStringList{"mnCad", "MnCli", "mnMat"}));
    EXPECT_FALSE(a.Preparado("mnuCompMP").has_value());
    EXPECT_EQ(a.Preparado("MnCli"), (FlagsNivel{true, false, true, true}));
    // Unticked nodes are not touched.
    EXPECT_EQ(a.Preparado("mnuRelProj"), (FlagsNivel{true, true, true, true}));

    // What "Confirmar" writes: the ticked nodes in order, all False where nothing was staged.
    const auto d = a.Direitos();
    ASSERT_EQ(d.size(), 4);
    EXPECT_EQ(d[0].first, "mnCad");
    EXPECT_EQ(d[3].first, "mnuCompMP");
    EXPECT_EQ(d[3].second, FlagsNivel{});
    EXPECT_EQ(d[2].second, (FlagsNivel{true, true, true, true}));
    Q_UNUSED(mat);
}

TEST(ArvoreNivelAcesso, PaiAusenteOuCicloFicaNoTopo)
{
    ArvoreNivelAcesso a;
    a.Carrega({{1, 99, "Órfão", "orf", 1}, {2, 3, "A", "a", 1}, {3, 2, "B", "b", 1}, {4, 3, "C", "c", 1}});
    EXPECT_EQ(a.NoEm(0).indicePai, -1);
    // A loop is cut at one node; nothing walks up for ever.
    int topo = 0;
    for (int i = 1; i < 4; ++i)
        topo += a.NoEm(i).indicePai < 0;
    EXPECT_EQ(topo, 1);
    a.MarcaPeloUsuario(3, true);
    EXPECT_TRUE(a.NoEm(3).marcado);
}

} // namespace
