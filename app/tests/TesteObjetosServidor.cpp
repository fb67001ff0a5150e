// The server objects of every library through the installer, after the program's registration:
// each object has its text in one library only, and the installer builds on a database without
// them the same objects, under the same names and with the same definitions, as an installed one
// keeps, where a run adds nothing.
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/RemocaoObjetos.h"
#include "registro/RegistroSubsistemas.h"
#include "testkit/SuiteBanco.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// clang-format off
// The objects the service-order module runs from its own statements, and the one they call.
const char* const kObjetosOS[] = {
    "GET_CUSTO_EXECUTADO", "GET_CUSTO_PROGRAMADO", "GET_TEMPO_EXECUTADO", "GET_TEMPO_PROGRAMADO",
    "GET_QTD_LIBERADA_PROGRAMA", "GET_QTD_APONTADA_PROGRAMA", "Get_Tem_Tratamento_Posicao",
    "PPOSICAO_ATUALIZA_QUANTIDADE", "VERIFICA_LK_SEQUENCIA", "pInsereSeqPdr", "pMontaHierarquiaPosicao",
    "pPrimeiroServico",
};
// The objects of the list whose texts no library builds in yet.
const char* const kSemTexto[] = {
    "pAnaliseProducaoTornavo", "pAnaliseProducaoSemiTornavo", "pCnrMontaHierarquiaItens", "pCnrMontaItens",
    "pCnrCalcRecomendacao",
};
// clang-format on

QStringList SemTexto()
{
    QStringList r;
    for (const char* nome : kSemTexto)
        r << QLatin1String(nome);
    return r;
}

TEST(ObjetosServidor, CadaObjetoDaListaTemSeuTextoEmUmaSoBiblioteca)
{
    ContextoSistema ctx;
    RegistraSubsistemas(ctx);
    RegistraSubsistemas(ctx); // a second registration adds no folder
    const QStringList pastas = InstaladorObjetos::PastasTextos(ctx);
    EXPECT_EQ(pastas.size(), QSet<QString>(pastas.begin(), pastas.end()).size());
    for (const char* pasta : {":/dbmaint/sql", ":/sheets/sql", ":/serviceorders/sql", ":/scheduling/sql",
                              ":/commercial/sql", ":/stock/sql"})
        EXPECT_TRUE(pastas.contains(pasta)) << pasta;

    for (const InstaladorObjetos::Entrada& e : InstaladorObjetos::Entradas())
        for (const InstaladorObjetos::Objeto& o : e.objetos) {
            const QString nome = QLatin1String(o.nome);
            QStringList com;
            for (const QString& pasta : pastas)
                if (!InstaladorObjetos::TextoDoArquivo(pasta, nome).isEmpty())
                    com << pasta;
            EXPECT_EQ(com.size(), SemTexto().contains(nome) ? 0 : 1) << o.nome << ": " << qPrintable(com.join(", "));
        }
    // the service-order module's objects are its own, below the scheduling that also calls them
    for (const char* nome : kObjetosOS)
        EXPECT_EQ(InstaladorObjetos::PastaDoTexto(ctx, nome), ":/serviceorders/sql") << nome;
}

class ObjetosServidorBanco : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        RegistraSubsistemas(ctx->ctx);
        // as the template was installed: without the commitment triggers
        Sql("UPDATE cadpar SET tipoped = 0");
    }
    // Every function, procedure, view and trigger of the schema with its definition.
    QMap<QString, QString> Objetos()
    {
        QMap<QString, QString> r;
        const auto linhas = db->ConsultaLinhas(
            QStringLiteral("SELECT 'f:' || p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ')', "
                           "pg_get_functiondef(p.oid) FROM pg_proc p "
                           "WHERE p.pronamespace = to_regnamespace(current_schema())::oid AND p.prokind IN ('f', 'p') "
                           "UNION ALL SELECT 'v:' || c.relname, pg_get_viewdef(c.oid) FROM pg_class c "
                           "WHERE c.relkind IN ('v', 'm') AND c.relnamespace = to_regnamespace(current_schema())::oid "
                           "UNION ALL SELECT 't:' || t.tgname, pg_get_triggerdef(t.oid) FROM pg_trigger t WHERE NOT "
                           "t.tgisinternal"),
            {});
        for (const auto& l : linhas)
            r.insert(l.value(0).toString(), l.value(1).toString());
        return r;
    }
};

TEST_F(ObjetosServidorBanco, SemOsObjetosOInstaladorCriaOsMesmosQueUmBancoInstaladoJaTem)
{
    // The clone holds what a start-up left: a run adds nothing.
    const QMap<QString, QString> instalado = Objetos();
    EXPECT_EQ(InstaladorObjetos::CriaObjetosBanco(*db).criados, QStringList());

    ASSERT_GT(instalado.size(), 200);

    // Without any of the list's objects, one run makes them all again, the same.
    QStringList todos;
    const auto& entradas = InstaladorObjetos::Entradas();
    for (const InstaladorObjetos::Entrada& e : entradas)
        for (const InstaladorObjetos::Objeto& o : e.objetos)
            if (!e.dependeTipoPed) // out where TipoPed is 0
                todos << QLatin1String(o.nome);
    for (auto e = entradas.crbegin(); e != entradas.crend(); ++e)
        for (const InstaladorObjetos::Objeto& o : e->objetos)
            ASSERT_TRUE(RemoveObjetoBanco(*db, o.tipo, QLatin1String(o.nome))) << o.nome;
    for (const char* nome : kObjetosOS)
        EXPECT_EQ(db->RecordCount("pg_proc", "proname = " + db->LiteralTexto(QString::fromLatin1(nome).toLower())), 0)
            << nome;
    const auto r = InstaladorObjetos::CriaObjetosBanco(*db);
    QStringList semTexto;
    for (const QString& i : r.ignorados)
        semTexto << i.section(QLatin1Char(' '), 1);
    EXPECT_EQ(semTexto, SemTexto());
    for (const QString& nome : SemTexto())
        todos.removeOne(nome);
    EXPECT_EQ(r.criados, todos);
    const QMap<QString, QString> refeito = Objetos();
    for (auto i = instalado.cbegin(); i != instalado.cend(); ++i) {
        if (!refeito.contains(i.key()))
            ADD_FAILURE() << "faltou " << qPrintable(i.key());
        else
            EXPECT_EQ(refeito.value(i.key()), i.value()) << qPrintable(i.key());
    }
    for (auto i = refeito.cbegin(); i != refeito.cend(); ++i)
        EXPECT_TRUE(instalado.contains(i.key())) << "a mais: " << qPrintable(i.key());
    EXPECT_TRUE(InstaladorObjetos::CriaObjetosBanco(*db).criados.isEmpty());
}

} // namespace
