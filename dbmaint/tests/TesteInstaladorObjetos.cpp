// The server-object installer on a clone of the template database.
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/RemocaoObjetos.h"
#include "testkit/ServicosTeste.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QProgressDialog>
#include <QSet>

namespace {

class InstaladorObjetosTeste : public testkit::SuiteBancoAtualizado {
protected:
    void TearDown() override
    {
        InstaladorObjetos::RemoveSemente(ctx->ctx, 46);
        SuiteBancoAtualizado::TearDown();
    }

    // This subsystem's own objects, in installer order: those whose text is in its own folder.
    QVector<InstaladorObjetos::Objeto> Proprios() const
    {
        QVector<InstaladorObjetos::Objeto> r;
        for (const auto& e : InstaladorObjetos::Entradas())
            for (const auto& o : e.objetos)
                if (InstaladorObjetos::PastaDoTexto(ctx->ctx, QLatin1String(o.nome)) == ":/dbmaint/sql")
                    r << o;
        return r;
    }
    QStringList ObjetosProprios() const
    {
        QStringList r;
        for (const auto& o : Proprios())
            r << QLatin1String(o.nome);
        return r;
    }
    void RemoveProprios()
    {
        for (const auto& o : Proprios())
            ASSERT_TRUE(RemoveObjetoBanco(*db, o.tipo, QLatin1String(o.nome)));
        // and an object of another subsystem, whose text this program does not build in
        ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, "SaldoAlmox"));
    }
    bool Existe(const QString& funcao)
    {
        return db->RecordCount("pg_proc", "proname = " + db->LiteralTexto(funcao.toLower())) > 0;
    }
    bool GatilhoExiste(const QString& nome)
    {
        return db->RecordCount("pg_trigger", "tgname = " + db->LiteralTexto(nome.toLower())) > 0;
    }
    void DefineTipoPed(const QString& valor)
    {
        Sql("UPDATE cadpar SET tipoped = " + valor);
        EsqueceParametros();
    }
};

TEST_F(InstaladorObjetosTeste, ListaTemAsEntradasEmOrdemEOTextoDeCadaObjetoProprio)
{
    const auto& entradas = InstaladorObjetos::Entradas();
    ASSERT_EQ(entradas.size(), 180);
    int objetos = 0, condicionais = 0;
    QSet<QString> nomes;
    for (int i = 0; i < entradas.size(); ++i) {
        EXPECT_EQ(entradas[i].numero, i + 1);
        for (const auto& o : entradas[i].objetos) {
            ++objetos;
            condicionais += entradas[i].dependeTipoPed;
            EXPECT_FALSE(nomes.contains(QString::fromLatin1(o.nome).toLower())) << o.nome;
            nomes.insert(QString::fromLatin1(o.nome).toLower());
        }
        EXPECT_EQ(entradas[i].dependeTipoPed, i + 1 >= 93 && i + 1 <= 98);
    }
    EXPECT_EQ(objetos, 198);
    EXPECT_EQ(condicionais, 6);
    // without a registration only this library's own texts are read, and none of the others'
    EXPECT_EQ(InstaladorObjetos::PastasTextos(ctx->ctx), QStringList{":/dbmaint/sql"});
    EXPECT_EQ(ObjetosProprios().size(), 31);
    for (const char* nome : {"FormataTempo", "NovoCodFicha", "CRIA_LOG", "splitstring", "NOVOCODPRO", "PExecutar"})
        EXPECT_TRUE(ObjetosProprios().contains(nome)) << nome;
    for (const char* alheio : {"SaldoAlmox", "GET_CUSTO_EXECUTADO", "PEGA_QTD_UNIT_PROORC", "NFs"})
        EXPECT_TRUE(InstaladorObjetos::TextoObjeto(ctx->ctx, alheio).isEmpty()) << alheio;
    // lines as written, separated by CR LF
    EXPECT_TRUE(InstaladorObjetos::TextoObjeto(ctx->ctx, "CRIA_LOG").contains("\r\nLANGUAGE plpgsql"));
    // a folder registered twice is read once
    InstaladorObjetos::RegistraTextos(ctx->ctx, ":/outra/sql");
    InstaladorObjetos::RegistraTextos(ctx->ctx, ":/outra/sql");
    EXPECT_EQ(InstaladorObjetos::PastasTextos(ctx->ctx), (QStringList{":/dbmaint/sql", ":/outra/sql"}));
}

TEST_F(InstaladorObjetosTeste, CriaOQueFaltaEUmaSegundaExecucaoNaoCriaNada)
{
    // The template was left by a real start-up: nothing is missing.
    DefineTipoPed("0");
    EXPECT_TRUE(InstaladorObjetos::CriaObjetosBanco(*db).criados.isEmpty());

    RemoveProprios();
    Sql("UPDATE cadpar SET ultcodpro = NULL");
    const auto primeira = InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(primeira.criados, ObjetosProprios());
    // right after its creation the product-code procedure ran once and seeded the counter
    EXPECT_EQ(db->DBSeek("cadpar", "ultcodpro", "1=1").toInt(), 1);
    for (const QString& nome : ObjetosProprios())
        EXPECT_TRUE(Existe(nome)) << qPrintable(nome);

    auto logSistema = std::make_unique<testkit::LogSistemaTeste>(ctx->ctx);
    const auto segunda = InstaladorObjetos::CriaObjetosBanco(*db);
    const QStringList sistema = logSistema->linhas;
    logSistema.reset();
    EXPECT_TRUE(segunda.criados.isEmpty());
    EXPECT_TRUE(segunda.sementes.isEmpty());
    EXPECT_EQ(db->DBSeek("cadpar", "ultcodpro", "1=1").toInt(), 1);

    // what is not built yet is named in the system log, never skipped silently; the log window a
    // clerk opens shows none of it
    EXPECT_TRUE(segunda.ignorados.contains("2 SaldoAlmox")) << qPrintable(segunda.ignorados.join("\n"));
    EXPECT_TRUE(segunda.ignorados.contains("180 linhas de tb_formula"));
    const QString log = sistema.join("\n");
    EXPECT_TRUE(log.contains("2 SaldoAlmox;"));
    EXPECT_TRUE(log.contains("177 pCnrMontaHierarquiaItens;"));
    EXPECT_FALSE(ctx->Arquivo("Log/Info-.log").contains("SaldoAlmox"));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

TEST_F(InstaladorObjetosTeste, SoOObjetoQueFaltaNoGrupoECriadoEUmObjetoAntigoFicaComoEsta)
{
    ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, "SPLITTER_CHAR"));
    ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, "CASTFLOAT"));
    Sql("CREATE FUNCTION castfloat(p text) RETURNS double precision LANGUAGE sql RETURN 42");
    const auto r = InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(r.criados, QStringList{"SPLITTER_CHAR"});
    EXPECT_EQ(db->CarregaObjeto("SELECT castfloat('1') AS r")->Value(0).toInt(), 42);
}

TEST_F(InstaladorObjetosTeste, GatilhosDeComprometimentoSoQuandoTipoPedNaoE0)
{
    // An object of another subsystem comes from the folder that subsystem hands over (here the
    // test's own resource stands in for the stock library's).
    InstaladorObjetos::RegistraTextos(ctx->ctx, ":/stock/sql");
    ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Gatilho, "TRG_CADPEDVEN_CADPRO"));
    // and one whose text this program does not build in
    ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Gatilho, "TRG_CADKITVEN_CADPRO"));
    for (const QString& valor : {QStringLiteral("NULL"), QStringLiteral("0")}) {
        DefineTipoPed(valor);
        const auto r = InstaladorObjetos::CriaObjetosBanco(*db);
        EXPECT_FALSE(GatilhoExiste("TRG_CADPEDVEN_CADPRO")) << qPrintable(valor);
        for (const QString& i : r.ignorados)
            EXPECT_FALSE(i.startsWith("9") && i.endsWith("_CADPRO")) << qPrintable(i);
    }
    DefineTipoPed("1");
    auto r = InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(r.criados, QStringList{"TRG_CADPEDVEN_CADPRO"});
    EXPECT_TRUE(GatilhoExiste("TRG_CADPEDVEN_CADPRO"));
    EXPECT_TRUE(r.ignorados.contains("94 TRG_CADKITVEN_CADPRO"));
    // back to 0: an existing trigger is not removed
    DefineTipoPed("0");
    r = InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_TRUE(r.criados.isEmpty());
    EXPECT_TRUE(GatilhoExiste("TRG_CADPEDVEN_CADPRO"));
}

TEST_F(InstaladorObjetosTeste, FalhaNaEntradaNDeixaAsAnterioresEAProximaExecucaoCompleta)
{
    RemoveProprios();
    int chamadas = 0;
    InstaladorObjetos::RegistraSemente(ctx->ctx, 46, [&](DBFunc&) {
        ++chamadas;
        throw ErroSistema(ErroSistema::E_FAIL, "recusado");
    });
    auto logSistema = std::make_unique<testkit::LogSistemaTeste>(ctx->ctx);
    EXPECT_THROW(InstaladorObjetos::CriaObjetosBanco(*db), ErroSistema);
    const QStringList sistema = logSistema->linhas;
    logSistema.reset();
    EXPECT_EQ(chamadas, 1);
    for (const char* antes : {"FormataTempo", "NovoCodFicha", "CRIA_LOG", "ADDLOG", "splitstring"})
        EXPECT_TRUE(Existe(antes)) << antes;
    for (const char* depois : {"GETNEXTIDENTITY_PEDVEN", "INF_LOG", "NOVOCODPRO", "PExecutar"})
        EXPECT_FALSE(Existe(depois)) << depois;
    // the system log still names what was skipped before the failure
    EXPECT_TRUE(sistema.join("\n").contains("2 SaldoAlmox"));

    // a registered seed routine of another subsystem runs in its place in the order
    InstaladorObjetos::RegistraSemente(ctx->ctx, 46, [&](DBFunc& d) {
        ++chamadas;
        EXPECT_FALSE(d.RecordCount("pg_proc", "proname = 'getnextidentity_pedven'") > 0);
    });
    const auto r = InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(r.sementes, QStringList{"46"});
    EXPECT_EQ(r.criados.first(), "GETNEXTIDENTITY_PEDVEN");
    EXPECT_TRUE(Existe("PExecutar"));
    for (const QString& i : r.ignorados)
        EXPECT_FALSE(i.startsWith("46 ")) << qPrintable(i);
}

// Objects go to the server several in one text: an object the server refuses ends the run as
// itself, with the objects before it created and none after it, and the next run completes.
TEST_F(InstaladorObjetosTeste, ObjetoRecusadoNoMeioDeUmTextoDeixaOsAnteriores)
{
    RemoveProprios();
    // the function's body reads this table, which the server checks when the function is created
    Sql("ALTER TABLE cadaltdad RENAME TO cadaltdad_fora");
    try {
        InstaladorObjetos::CriaObjetosBanco(*db);
        ADD_FAILURE() << "the run went on past the refused object";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Origem, "CriaObjetosBanco - PegaCodAlt");
        EXPECT_TRUE(e.Descricao.contains("cadaltdad")) << qPrintable(e.Descricao);
    }
    for (const char* antes : {"FormataTempo", "NovoCodFicha", "GETNEXTIDENTITY_DIGFAT"})
        EXPECT_TRUE(Existe(antes)) << antes;
    for (const char* depois : {"PegaCodAlt", "CRIA_LOG", "splitstring", "PExecutar"})
        EXPECT_FALSE(Existe(depois)) << depois;

    Sql("ALTER TABLE cadaltdad_fora RENAME TO cadaltdad");
    const auto r = InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(r.criados.first(), "PegaCodAlt");
    for (const QString& nome : ObjetosProprios())
        EXPECT_TRUE(Existe(nome)) << qPrintable(nome);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

TEST_F(InstaladorObjetosTeste, ConsultaQueEncontraObjetoFaltandoRodaOInstaladorUmaVez)
{
    ctx->ctx.Servicos().Registra<ServicoObjetosBanco>(InstaladorObjetos::Servico(ctx->ctx));
    ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, "FormataTempo"));
    const RecordsetPtr rs = db->CarregaObjeto("SELECT formatatempo(90) AS r");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Value(0).toString(), "1,5h");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

TEST_F(InstaladorObjetosTeste, ComandoDoMenuPerguntaAntes)
{
    ASSERT_TRUE(RemoveObjetoBanco(*db, TipoObjetoBanco::Funcao, "FormataTempo"));
    ctx->dialogos.respostas.push_back(Dialogos::Resposta::Nao);
    InstaladorObjetos::VerificaBase(ctx->ctx);
    ASSERT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_EQ(ctx->dialogos.caixas[0].texto, "Deseja Realmente Verificar a base?");
    EXPECT_FALSE(Existe("FormataTempo"));

    // Yes (the fake's answer): a progress window shows how far the run got while it runs, and
    // the result is said at the end.
    QStringList vistos;
    InstaladorObjetos::RegistraSemente(ctx->ctx, 46, [&vistos](DBFunc&) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) {
                vistos << QStringLiteral("%1|%2/%3").arg(p->labelText()).arg(p->value()).arg(p->maximum());
                testkit::TelaTeste::Captura(p->grab(), QStringLiteral("ProgressoVerificaBase"));
            }
    });
    InstaladorObjetos::VerificaBase(ctx->ctx);
    EXPECT_TRUE(Existe("FormataTempo"));
    const int total = static_cast<int>(InstaladorObjetos::Entradas().size());
    int lugar = 0;
    for (const auto& e : InstaladorObjetos::Entradas()) {
        if (e.numero == 46)
            break;
        ++lugar;
    }
    EXPECT_EQ(vistos, QStringList{QStringLiteral("Verificando a base: etapa %1 de %2...|%3/%2")
                                      .arg(lugar + 1)
                                      .arg(total)
                                      .arg(lugar)});
    ASSERT_EQ(ctx->dialogos.caixas.size(), 3);
    EXPECT_EQ(ctx->dialogos.caixas[2].texto, "Base verificada: 1 objeto(s) do banco criado(s).");
    EXPECT_EQ(ctx->dialogos.caixas[2].icone, Dialogos::Icone::Informacao);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(w) && w->isVisible()) << "the window is gone after the run";
    InstaladorObjetos::VerificaBase(ctx->ctx);
    ASSERT_EQ(ctx->dialogos.caixas.size(), 5);
    EXPECT_EQ(ctx->dialogos.caixas[4].texto, "Base verificada: nenhum objeto do banco estava faltando.");

    // a failure of the run goes to the central error report, and no result is claimed
    InstaladorObjetos::RegistraSemente(ctx->ctx, 46,
                                       [](DBFunc&) { throw ErroSistema(ErroSistema::E_FAIL, "recusado"); });
    InstaladorObjetos::VerificaBase(ctx->ctx);
    ASSERT_EQ(ctx->dialogos.caixas.size(), 7);
    EXPECT_TRUE(ctx->dialogos.caixas[6].texto.contains("recusado")) << qPrintable(ctx->dialogos.caixas[6].texto);
}

} // namespace
