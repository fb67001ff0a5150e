// The interfaces each level declares for the levels above it, from the list the level keeps of
// its own: once the program's registration has run every one that a registration provides has its
// implementation (and no other has), and without it the call says, in the one message, that the
// function is not available. One case per level, named after it.
#include "commercial/InterfacesCommercial.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/InterfacesCoreBase.h"
#include "core/dados/InterfacesCoreDados.h"
#include "core/telas/InterfacesCoreTelas.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/InterfacesDbmaint.h"
#include "formkit/InterfacesFormkit.h"
#include "masterdata/InterfacesMasterdata.h"
#include "registro/RegistroSubsistemas.h"
#include "scheduling/InterfacesScheduling.h"
#include "serviceorders/InterfacesServiceorders.h"
#include "sheets/InterfacesSheets.h"

#include <QSet>
#include <gtest/gtest.h>

#include <ostream>
#include <unordered_map>

namespace {

using Quem = InterfaceDeclarada::Quem;

// Every level that declares interfaces, in level order, with its own list.
struct Nivel {
    const char* nome;
    std::vector<InterfaceDeclarada> (*lista)();
};

const Nivel kNiveis[] = {
    {"core/base", InterfacesCoreBase},    {"core/dados", InterfacesCoreDados},
    {"core/telas", InterfacesCoreTelas},  {"dbmaint", InterfacesDbmaint},
    {"formkit", InterfacesFormkit},       {"masterdata", InterfacesMasterdata},
    {"sheets", InterfacesSheets},         {"serviceorders", InterfacesServiceorders},
    {"scheduling", InterfacesScheduling}, {"commercial", InterfacesCommercial},
};

void PrintTo(const Nivel& n, std::ostream* os)
{
    *os << n.nome;
}

class InterfacesDoNivel : public ::testing::TestWithParam<Nivel> {};

TEST_P(InterfacesDoNivel, ImplementadasPeloRegistroEIndisponiveisSemEle)
{
    const std::vector<InterfaceDeclarada> lista = GetParam().lista();
    ASSERT_FALSE(lista.empty());
    ContextoSistema registrado;
    RegistraSubsistemas(registrado);
    const ContextoSistema vazio;
    for (const InterfaceDeclarada& i : lista) {
        SCOPED_TRACE(qPrintable(i.funcao + QStringLiteral(" (") + QString::fromLatin1(i.implementador) + ")"));
        EXPECT_FALSE(i.funcao.isEmpty());
        EXPECT_EQ(i.implementada(registrado.Servicos()), i.quem == Quem::Registro);
        EXPECT_FALSE(i.implementada(vazio.Servicos()));
        try {
            i.pede(vazio.Servicos());
            ADD_FAILURE() << "sem implementação e sem erro";
        } catch (const ErroSistema& e) {
            EXPECT_EQ(e.Numero, 438);
            EXPECT_EQ(e.Descricao, i.funcao + " não está disponível nesta instalação.");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Niveis, InterfacesDoNivel, ::testing::ValuesIn(kNiveis),
                         [](const ::testing::TestParamInfo<Nivel>& info) {
                             return QString::fromLatin1(info.param.nome).replace('/', '_').toStdString();
                         });

// Each interface is on the list of one level only, and whatever the program's registration
// implements is on one of them: an interface a level forgot to list shows here.
TEST(ServicosRegistrados, CadaImplementacaoDoRegistroNaListaDoSeuNivel)
{
    std::unordered_map<std::type_index, QString> nivelDe;
    for (const Nivel& n : kNiveis)
        for (const InterfaceDeclarada& i : n.lista()) {
            const auto [onde, nova] = nivelDe.emplace(i.tipo, QString::fromLatin1(n.nome));
            EXPECT_TRUE(nova) << qPrintable(i.funcao) << " em " << n.nome << " e em " << qPrintable(onde->second);
        }
    ContextoSistema ctx;
    RegistraSubsistemas(ctx);
    const std::vector<std::type_index> implementadas = ctx.Servicos().Implementadas();
    EXPECT_GT(implementadas.size(), 10u);
    for (const std::type_index& t : implementadas)
        EXPECT_TRUE(nivelDe.count(t)) << t.name() << " implementada pelo registro e em nenhuma lista";
}

// The installer's seed-row entries take their routines from the subsystems that own them, several
// implementations of one interface: after the program's registration every entry has exactly one.
TEST(ServicosRegistrados, CadaSementeDoInstaladorTemUmaRotina)
{
    ContextoSistema ctx;
    EXPECT_TRUE(ctx.Servicos().Todas<RotinaInstalador>().empty());
    RegistraSubsistemas(ctx);
    RegistraSubsistemas(ctx); // a second registration replaces, it does not add
    int sementes = 0;
    for (const InstaladorObjetos::Entrada& e : InstaladorObjetos::Entradas()) {
        if (!e.objetos.isEmpty())
            continue;
        ++sementes;
        int rotinas = 0;
        for (const RotinaInstalador* r : ctx.Servicos().Todas<RotinaInstalador>())
            rotinas += r->objeto.isEmpty() && r->entrada == e.numero && r->rotina ? 1 : 0;
        EXPECT_EQ(rotinas, 1) << e.numero << " (" << e.descricao << ")";
    }
    EXPECT_GT(sementes, 20);
    // and each routine that runs after an object was created names an object of the list
    QSet<QString> objetos;
    for (const InstaladorObjetos::Entrada& e : InstaladorObjetos::Entradas())
        for (const InstaladorObjetos::Objeto& o : e.objetos)
            objetos.insert(QString::fromLatin1(o.nome).toLower());
    int aposCriar = 0;
    for (const RotinaInstalador* r : ctx.Servicos().Todas<RotinaInstalador>())
        if (!r->objeto.isEmpty()) {
            ++aposCriar;
            EXPECT_TRUE(objetos.contains(r->objeto.toLower())) << qPrintable(r->objeto);
        }
    EXPECT_EQ(aposCriar, 3);

    // another context holds none of them
    ContextoSistema outro;
    EXPECT_FALSE(InstaladorObjetos::RotinaDaSemente(outro, 46));
    EXPECT_TRUE(InstaladorObjetos::RotinaDaSemente(ctx, 46));
    InstaladorObjetos::RemoveSemente(ctx, 46);
    EXPECT_FALSE(InstaladorObjetos::RotinaDaSemente(ctx, 46));
    EXPECT_TRUE(InstaladorObjetos::RotinaAposCriar(ctx, "get_tem_tratamento_posicao"));
}

} // namespace
