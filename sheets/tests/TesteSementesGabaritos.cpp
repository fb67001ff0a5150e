// The built-in templates, their scripts and the engineering seeds, as the installer writes them.
#include "SuiteSheets.h"

#include "dbmaint/InstaladorObjetos.h"
#include "sheets/RegistroSheets.h"
#include "sheets/gabaritos/ModuloScript.h"
#include "sheets/gabaritos/SementesGabaritos.h"
#include "testkit/Concorrente.h"

#include <QThread>

namespace {

using testkit::Concorrente;

class SementesGabaritosTeste : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        RegistraSheets(ctx->ctx);
    }
    // The four tables the template seeds write, as one text.
    QString Tabelas()
    {
        return Texto("SELECT concat_ws('#', "
                     "(SELECT string_agg(t::text, '|' ORDER BY codigo) FROM tiporesposta t), "
                     "(SELECT string_agg(t::text, '|' ORDER BY auto) FROM cadgabarito t), "
                     "(SELECT string_agg(t::text, '|' ORDER BY auto) FROM cadcampo t), "
                     "(SELECT string_agg(t::text, '|' ORDER BY id_script) FROM cadscript t))");
    }
    int Campos(int gabarito) { return Conta("cadcampo", QStringLiteral("autogabarito = %1").arg(gabarito)); }
    // Every template seed and hook script gone, as on a database that never had them.
    void ApagaSementes()
    {
        Sql("DELETE FROM cadcampo WHERE autogabarito < 0; DELETE FROM cadgabarito WHERE auto < 0; "
            "DELETE FROM tiporesposta; DELETE FROM cadscript");
    }
    static void SementesDeGabaritos(DBFunc& d)
    {
        SementesGabaritos::InsereTiposResposta(d);
        SementesGabaritos::InsereGabaritoPosto(d);
        SementesGabaritos::InsereGabaritosMaterial(d);
        SementesGabaritos::InsereGabaritoTerceiros(d);
        SementesGabaritos::InsereGabaritoAgregados(d);
        SementesGabaritos::InsereGabaritoComponentes(d);
        SementesGabaritos::InsereGabaritoInsumos(d);
        SementesGabaritos::InsereGabaritoAgregadosPosicao(d);
        SementesGabaritos::InsereGabaritoServicoPosicao(d);
        SementesGabaritos::InsereGabaritoObsApontamento(d);
        ModuloScript::InsereScriptsLigacao(d);
    }
};

TEST_F(SementesGabaritosTeste, UmBancoNovoTemOsGabaritosCamposEScriptsESegundaExecucaoNadaEscreve)
{
    // the template database was installed by a start-up that registered this subsystem
    EXPECT_EQ(Texto("SELECT string_agg(auto || ':' || descricao, ' ' ORDER BY auto) FROM cadgabarito"),
              "-14:Custo Bloco Peso -12:Custo Perfil Peso -11:Observação do Apontamento -10:Custo Componentes "
              "-9:Serviço da Posição -8:Custo Perfil Diametro Peso -7:Agregados da Posição -6:Custo Insumos "
              "-5:Custo Agregados -4:Custo serviço de terceiros -3:Custo Perfil -2:Custo Chapa "
              "-1:Formula Posto de Trabalho");
    const struct {
        int gabarito, campos;
    } esperados[] = {{-1, 11}, {-2, 10}, {-3, 11}, {-8, 10}, {-12, 8}, {-14, 11}, {-4, 10},
                     {-5, 6},  {-6, 6},  {-10, 1}, {-7, 5},  {-9, 5},  {-11, 1}};
    for (const auto& e : esperados)
        EXPECT_EQ(Campos(e.gabarito), e.campos) << e.gabarito;
    EXPECT_EQ(Texto("SELECT string_agg(codigo || ':' || descricao, ' ' ORDER BY codigo) FROM tiporesposta"),
              "1:Sim/Não 2:Texto 3:Data 4:Hora 5:Valor 6:Numérico 7:Formula 8:Busca 9:TextoMAX 10:Rotina");
    // a field as the table gives it; a hidden one without rectangle; the one inactive field
    EXPECT_EQ(Texto("SELECT concat_ws(',', ordem, descricao, tiporesposta, obrigatoria, visivel, ativado, campo, "
                    "left1, top1, width1, height1, left2, top2, width2, height2) FROM cadcampo "
                    "WHERE autogabarito = -1 AND name = 'TxtTpPC'"),
              "6,Tempo Peça(min):,6,1,1,1,Par6,2310,315,1290,195,2304,576,1408,285");
    EXPECT_EQ(Texto("SELECT concat_ws(',', campo, left1, left2) FROM cadcampo WHERE autogabarito = -1 AND "
                    "name = 'TxtPosto'"),
              "Par1");
    EXPECT_EQ(Texto("SELECT string_agg(autogabarito || ':' || name, ' ') FROM cadcampo WHERE inativo = 1"), "-10:TxtQtd");
    // hook scripts, and one field script per computing field under the field's id + 100000
    EXPECT_EQ(Texto("SELECT string_agg(id_script::text, ',' ORDER BY id_script) FROM cadscript WHERE id_script < 100000"),
              "2,4,5,6,7,8,9,10,18,19,20,21,22,23,24,36,44,80,81,82,1000,2060,2061,2080,2081,2082");
    EXPECT_EQ(Texto("SELECT string_agg(c.autogabarito || ':' || c.name, ' ' ORDER BY c.autogabarito DESC) "
                    "FROM cadscript s JOIN cadcampo c ON c.auto + 100000 = s.id_script"),
              "-1:TxtVlrUni -2:TxtVlrUnit -3:TxtVlrUnit -4:TxtVlrUnit -5:TxtVlrTotal -6:TxtVlrTotal -7:TxtCodigo "
              "-8:TxtVlrUnit -9:TxtCodTrat -12:TxtVlrUnit -14:TxtVlrUnit");
    // stored as shipped
    EXPECT_EQ(Texto("SELECT fonte FROM cadscript WHERE id_script = 4"), SementesGabaritos::TextoScript("4"));

    const QString antes = Tabelas();
    InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(Tabelas(), antes);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

TEST_F(SementesGabaritosTeste, CampoApagadoDosGabaritosUmEDoisNaoVoltaOsDosOutrosVoltam)
{
    Sql("DELETE FROM cadcampo WHERE (autogabarito = -1 AND name = 'TxtSetup') OR (autogabarito = -2 AND name = "
        "'TxtPeso') OR (autogabarito = -4 AND name = 'TxtArea') OR (autogabarito = -9 AND name = 'TxtCusto')");
    // and a field script whose field is gone is not written again
    Sql("DELETE FROM cadscript WHERE id_script IN (SELECT auto + 100000 FROM cadcampo WHERE autogabarito = -4)");
    Sql("DELETE FROM cadcampo WHERE autogabarito = -5 AND name = 'TxtVlrTotal'");
    Sql("DELETE FROM cadscript WHERE id_script >= 100000 AND NOT EXISTS (SELECT 1 FROM cadcampo c WHERE c.auto + "
        "100000 = id_script)");
    InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(Campos(-1), 10);
    EXPECT_EQ(Campos(-2), 9);
    EXPECT_EQ(Conta("cadcampo", "autogabarito = -4 AND name = 'TxtArea'"), 1);
    EXPECT_EQ(Conta("cadcampo", "autogabarito = -9 AND name = 'TxtCusto'"), 1);
    // the field of -5 came back with a new id, and its script under that id
    EXPECT_EQ(Conta("cadscript s JOIN cadcampo c ON c.auto + 100000 = s.id_script",
                    "c.autogabarito IN (-4, -5) AND c.name IN ('TxtVlrUnit', 'TxtVlrTotal')"),
              2);
    // a template deleted whole comes back with all its fields
    Sql("DELETE FROM cadcampo WHERE autogabarito = -1; DELETE FROM cadgabarito WHERE auto = -1");
    InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(Campos(-1), 11);
}

TEST_F(SementesGabaritosTeste, GabaritoNoveDaSementeGuardaSeuTituloEUmEditadoFica)
{
    EXPECT_EQ(Texto("SELECT descricao FROM cadgabarito WHERE auto = -9"), "Serviço da Posição");
    Sql("UPDATE cadgabarito SET descricao = 'Meu posto' WHERE auto = -1");
    Sql("UPDATE cadscript SET fonte = 'x = 1' WHERE id_script = 2");
    InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(Texto("SELECT descricao FROM cadgabarito WHERE auto = -1"), "Meu posto");
    EXPECT_EQ(Texto("SELECT fonte FROM cadscript WHERE id_script = 2"), "x = 1");
}

TEST_F(SementesGabaritosTeste, DuasInstalacoesAoMesmoTempoEscrevemCadaLinhaUmaVez)
{
    ApagaSementes();
    // A third station holds the tables until both installers wait on them, so they start together.
    auto trava = AbreOutro();
    trava->BenginTrans();
    ASSERT_TRUE(trava->ExecutaComando("LOCK TABLE tiporesposta, cadgabarito, cadcampo, cadscript IN SHARE MODE"));
    auto instala = [this] {
        auto d = AbreOutro();
        SementesDeGabaritos(*d);
        return QVariant(true);
    };
    Concorrente a(instala), b(instala);
    for (int i = 0; i < 500 && !Valor("SELECT (SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' "
                                      "AND datname = current_database()) >= 2 FROM (SELECT pg_stat_clear_snapshot()) x")
                                    .toBool();
         ++i)
        QThread::msleep(20);
    trava->CommitTrans();
    EXPECT_TRUE(a.Espera().toBool());
    EXPECT_TRUE(b.Espera().toBool());
    EXPECT_EQ(Conta("tiporesposta"), 10);
    EXPECT_EQ(Conta("cadgabarito", "auto < 0"), 13);
    EXPECT_EQ(Conta("cadcampo", "autogabarito < 0"), 95);
    EXPECT_EQ(Conta("(SELECT autogabarito, name FROM cadcampo GROUP BY 1, 2 HAVING count(*) > 1) d"), 0);
    EXPECT_EQ(Conta("cadscript"), 17 + 6 + 11);
    EXPECT_EQ(Conta("(SELECT id_script FROM cadscript GROUP BY 1 HAVING count(*) > 1) d"), 0);
}

TEST_F(SementesGabaritosTeste, CamposDosModelosDeImportacaoPorTipo)
{
    Sql("DELETE FROM cadprojmodsis WHERE camposis IN ('Posicao', 'Desenho')");
    ModuloScript::InsereCamposSistemaFicha(*db);
    ModuloScript::InsereCamposSistemaPosicao(*db);
    ModuloScript::InsereCamposSistemaPosicao(*db);
    EXPECT_EQ(Conta("cadprojmodsis", "tipo = 0"), 11);
    EXPECT_EQ(Conta("cadprojmodsis", "tipo = 1"), 12);
    EXPECT_EQ(Conta("cadprojmodsis", "tipo = 0 AND camposis = 'Posicao'"), 0);
    EXPECT_EQ(Texto("SELECT concat_ws('.', tabela, campo, obrigatorio) FROM cadprojmodsis WHERE tipo = 1 AND "
                    "camposis = 'Posicao'"),
              "CadPos.Acabada.0");
    EXPECT_EQ(Texto("SELECT string_agg(concat_ws('.', tipo, tabela, campo, obrigatorio), ' ' ORDER BY tipo) FROM "
                    "cadprojmodsis WHERE camposis = 'Desenho'"),
              "0.CadFicha.Desenho.1 1.CadPos.Bruta.1");
}

// Statuses and the one move of the projects' old situation codes.
TEST_F(SementesGabaritosTeste, StatusOrcMigraUmaVezPorBanco)
{
    Sql("DROP TABLE IF EXISTS vk_sementes");
    Sql("DELETE FROM cadstatusorc");
    Sql("INSERT INTO cadstatusorc (idcadstatusorc, tipo, des, cor) VALUES (50, 4, 'Fechado', '255')");
    Sql("INSERT INTO cadprojeto (id_projeto, situacao) VALUES (1, 0), (2, 1), (3, 2), (4, 3), (5, 4), (6, 7)");
    ModuloScript::InsereStatusOrc(*db);
    // the type-4 row of another name stays; the others come, "Cancelado" too, so the quote
    // editor finds one status of each of its six types on a new database
    EXPECT_EQ(Texto("SELECT string_agg(tipo || ':' || des || ':' || cor, ' ' ORDER BY tipo) FROM cadstatusorc"),
              "1:Desenvolvimento:16777215 4:Fechado:255 5:Reprovado:16777215 6:Enviado:16777215 "
              "7:Em Espera:16777215 8:Cancelado:16777215");
    auto id = [this](int tipo) {
        return Valor(QStringLiteral("SELECT min(idcadstatusorc) FROM cadstatusorc WHERE tipo = %1").arg(tipo)).toInt();
    };
    EXPECT_EQ(Texto("SELECT string_agg(situacao::text, ',' ORDER BY id_projeto) FROM cadprojeto"),
              QStringLiteral("%1,%2,50,%3,%4,17").arg(id(1)).arg(id(6)).arg(id(5)).arg(id(7)));
    const QString depois = Texto("SELECT string_agg(situacao::text, ',' ORDER BY id_projeto) FROM cadprojeto");
    // a project inserted later without a status has situacao 0: the statuses stay as they are
    Sql("INSERT INTO cadprojeto (id_projeto) VALUES (7)");
    ASSERT_EQ(Texto("SELECT situacao FROM cadprojeto WHERE id_projeto = 7"), "0");
    ModuloScript::InsereStatusOrc(*db);
    EXPECT_EQ(Texto("SELECT string_agg(situacao::text, ',' ORDER BY id_projeto) FROM cadprojeto WHERE id_projeto < 7"),
              depois);
    EXPECT_EQ(Conta("cadstatusorc"), 6);
}

} // namespace
