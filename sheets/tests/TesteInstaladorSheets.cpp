// This subsystem's objects through the server-object installer.
#include "SuiteSheets.h"

#include "core/base/ContextoSistema.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/RemocaoObjetos.h"
#include "sheets/RegistroSheets.h"

#include <QSet>

namespace {

class InstaladorSheetsTeste : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        RegistraSheets(ctx->ctx);
        RegistraSheets(ctx->ctx); // a second registration does no harm
    }
    // The sheet and project-item objects among this subsystem's entries.
    static QVector<InstaladorObjetos::Objeto> Proprios()
    {
        static const QSet<int> entradas{4, 73, 83, 84, 100, 109, 111, 112, 113, 127, 129, 130};
        QVector<InstaladorObjetos::Objeto> r;
        for (const auto& e : InstaladorObjetos::Entradas())
            if (entradas.contains(e.numero)) {
                r += e.objetos;
            }
        return r;
    }
    bool Existe(const InstaladorObjetos::Objeto& o)
    {
        const QString nome = db->LiteralTexto(QString::fromLatin1(o.nome).toLower());
        switch (o.tipo) {
        case TipoObjetoBanco::Visao: return Conta("pg_class", "relkind = 'v' AND relname = " + nome) == 1;
        case TipoObjetoBanco::Gatilho:
            return Conta("pg_trigger", "tgrelid = 'cadpro'::regclass AND tgname = " + nome) == 1;
        default: return Conta("pg_proc", "proname = " + nome) == 1;
        }
    }
};

TEST_F(InstaladorSheetsTeste, UmaExecucaoCriaOsObjetosNaOrdemDaListaEOutraNenhum)
{
    QStringList nomes;
    for (const auto& o : Proprios()) {
        nomes << QLatin1String(o.nome);
        // their texts are the ones this library hands over
        EXPECT_EQ(InstaladorObjetos::PastaDoTexto(ctx->ctx, o.nome), ":/sheets/sql") << o.nome;
        // the template was built by a start-up that registered this subsystem
        EXPECT_TRUE(Existe(o)) << o.nome;
    }
    ASSERT_EQ(nomes.size(), 14);
    // with the index of plain-text paths that the sub-tree walks use
    EXPECT_EQ(Conta("pg_indexes", "indexname = 'ix_cadprojetoorc_id_projeto_hierarquia_c'"), 1);
    EXPECT_EQ(nomes.first(), "PEGA_QTD_UNIT_PROORC");
    EXPECT_EQ(nomes.last(), "SINCRONIZA_PROORC");

    for (const auto& o : Proprios())
        ASSERT_TRUE(RemoveObjetoBanco(*db, o.tipo, QLatin1String(o.nome))) << o.nome;
    for (const auto& o : Proprios())
        EXPECT_FALSE(Existe(o)) << o.nome;
    const auto primeira = InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(primeira.criados, nomes);
    for (const auto& o : Proprios())
        EXPECT_TRUE(Existe(o)) << o.nome;
    for (const QString& i : primeira.ignorados)
        for (const QString& nome : nomes)
            EXPECT_FALSE(i.contains(" " + nome + " ")) << qPrintable(i);

    const auto segunda = InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_TRUE(segunda.criados.isEmpty()) << qPrintable(segunda.criados.join(", "));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());

    // the objects work as created: the trigger's function was replaced, not duplicated
    EXPECT_EQ(Conta("pg_proc", "proname = 'trg_cadpro_ref_f'"), 1);
    EXPECT_EQ(Texto("SELECT get_custo_ficha(-1)::text"), "0");
}

} // namespace
