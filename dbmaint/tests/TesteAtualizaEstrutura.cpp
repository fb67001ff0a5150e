// The schema upgrade against a real PostgreSQL server and an SQLite file.
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GestaoAusente.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/CatalogoPassos.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QElapsedTimer>
#include <QSqlQuery>

using testkit::SuiteBanco;

namespace {

class AtualizaEstruturaPg : public SuiteBancoNovo {
protected:
    DBFunc& P() { return *banco->Principal(); }
    QString Tipo(DBFunc& d, const QString& t, const QString& c)
    {
        QSqlQuery q(d.VariavelADODBConnection());
        q.exec(QStringLiteral(
                   "SELECT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass('%1') "
                   "AND attname = lower('%2') AND NOT attisdropped")
                   .arg(t, c));
        return q.next() ? q.value(0).toString() : QString();
    }
};

QString TipoEsperado(int ado)
{
    switch (ado) {
    case 2:
    case 11:
    case 17: return "smallint";
    case 3: return "integer";
    case 4: return "real";
    case 5: return "double precision";
    case 6: return "numeric(19,4)";
    case 7:
    case 135: return "timestamp(3) without time zone";
    case 14: return "numeric(18,6)";
    case 131: return "numeric(18,0)";
    case 200:
    case 202: return "citext";
    case 201:
    case 203: return "citext";
    case 205:
    case 128: return "bytea";
    default: return "?";
    }
}

// Runs first in the suite: an empty database receives every column of the script, the counter,
// the seed rows and the initial parameters.
TEST_F(AtualizaEstruturaPg, BancoVazioRecebeTudo)
{
    QElapsedTimer t;
    t.start();
    banco->AtualizaEstrutura();
    const qint64 ms = t.elapsed();
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().mid(0, 5).join("\n"));

    // every column step, with the type of the mapping, in the database it belongs to
    const auto& catalogo = CatalogoPassos::Instancia();
    int conferidos = 0;
    QStringList faltando;
    for (int i = 1; i <= BancoDados::kUltimoPasso; ++i) {
        DefinicaoPasso d;
        if (!catalogo.Coluna(i, d))
            continue;
        DBFunc& alvo = d.Auxiliar ? *banco->Auxiliar() : P();
        const QString tipo = Tipo(alvo, d.Tabela, d.Campo);
        if (tipo != TipoEsperado(d.TipoADO))
            faltando << QStringLiteral("%1 %2.%3: %4").arg(i).arg(d.Tabela, d.Campo, tipo);
        ++conferidos;
    }
    EXPECT_GT(conferidos, 7000);
    // The few columns whose type differs from their column step, or that are missing, are those
    // that a later statement step changes or drops (each such step has its own test), or that a
    // later column step defines again with another type (the first definition stays).
    EXPECT_LT(faltando.size(), 100) << qPrintable(faltando.join("\n"));
    // the auxiliary tables exist only there
    DefinicaoPasso aux;
    for (int i = 7933; i <= 9008 && aux.Tabela.isEmpty(); ++i)
        if (catalogo.Coluna(i, aux) && !aux.Auxiliar)
            aux = DefinicaoPasso();
    ASSERT_FALSE(aux.Tabela.isEmpty());
    EXPECT_TRUE(banco->Auxiliar()->TabelaExiste(aux.Tabela));
    EXPECT_FALSE(P().TabelaExiste(aux.Tabela));

    EXPECT_EQ(P().DBSeek("CadPar", "Ultimo", "").toString(), QString::number(BancoDados::kUltimoPassoCompleto));
    EXPECT_EQ(P().RecordCount("CadPar"), 1);
    EXPECT_EQ(P().DBSeek("CadCli", "NomeCli", "CodiCli = 1").toString(), "AO CONSUMIDOR");
    EXPECT_EQ(P().DBSeek("CadCli", "dtcadastro", "CodiCli = 1").toDateTime(),
              QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(P().RecordCount("CadTipoPro"), 7);
    EXPECT_EQ(P().DBSeek("CadTipoPro", "Descricao", "Codigo = 9").toString(), "Serviços");
    EXPECT_EQ(P().DBSeek("CadNatOpe", "CstPisCofins6", "Natureza = 1").toInt(), 99);
    EXPECT_EQ(P().DBSeek("CadPar", "TipoPed", "").toInt(), 1);
    EXPECT_EQ(P().DBSeek("CadPar", "EstoqueMovimentacao", "").toInt(), 1);
    EXPECT_EQ(P().RetornaPropriedadesCampo("CadCli", "NomeCli", true), "NOMECLI");
    // A schema built from nothing: the business product never ran here, so this program keeps
    // its units and municipalities, seeded now.
    EXPECT_TRUE(GestaoAusente::Ausente(P()));
    const auto texto = [this](const char* sql) {
        QSqlQuery q(P().VariavelADODBConnection());
        EXPECT_TRUE(q.exec(QString::fromUtf8(sql))) << sql;
        return q.next() ? q.value(0).toString() : QString();
    };
    const char* unidades = "SELECT string_agg(Unidade || ':' || Inteiro || ':' || Fator || ':' || CorteMat, ' '"
                           " ORDER BY Unidade) FROM CadUnidade";
    EXPECT_EQ(texto(unidades), "CJ:1:1:0 CX:1:1:0 G:0:1:0 H:0:1:0 KG:0:1:0 L:0:1:0 M:0:1:0 M2:0:1:0 M3:0:1:0 "
                               "MM:0:1:0 PC:1:1:0 UN:1:1:0");
    EXPECT_EQ(P().DBSeek("CadUnidade", "Descricao", "Unidade = 'PC'").toString(), "Peça");
    const char* municipios = "SELECT count(*) || '|' || count(DISTINCT CodCidade) || '|' || count(DISTINCT SiglaUF)"
                             " FROM CadMunNfe";
    EXPECT_EQ(texto(municipios), "5570|5570|27");
    EXPECT_EQ(texto("SELECT concat_ws('|', nomecidade, NomeUF, coduf, SiglaUF, CodPais, DesPais) FROM CadMunNfe"
                    " WHERE CodCidade = '3550308'"),
              "São Paulo|São Paulo|35|SP|1058|Brasil");
    EXPECT_EQ(texto("SELECT CodCidade FROM CadMunNfe WHERE nomecidade = 'alta floresta d''oeste'"), "1100015");
    // the road from an internal order to its service orders as the options form shows it unset
    EXPECT_EQ(texto("SELECT count(*) || '|' || max(GeraOS) || max(GeraOSUltOrc) || max(GeraOSProgAuto)"
                    " || max(ReprogramaOS) || max(ConcluiOS) FROM CadParTez"),
              "1|11111");
    std::printf("[ medida    ] atualização do banco vazio: %lld ms\n", ms);

    // at the stored counter: the run goes again over the later steps, finds everything in
    // place and inserts no seed rows again
    t.restart();
    banco->AtualizaEstrutura();
    std::printf("[ medida    ] segunda atualização: %lld ms\n", static_cast<long long>(t.elapsed()));
    EXPECT_EQ(P().RecordCount("CadTipoPro"), 7);
    EXPECT_EQ(texto(unidades).count(' '), 11);
    EXPECT_EQ(texto(municipios), "5570|5570|27");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

// The rest start from the run's template database: the whole schema in both databases.
class AtualizaEstruturaCompleto : public SuitePassos {
protected:
    void SetUp() override
    {
        SuitePassos::SetUp();
        EsqueceParametros();
    }
    DBFunc& P() { return *banco->Principal(); }
};

// The one test of "the business product never ran here" and its mark: only a set mark reads true,
// and marking finds an older catalogue table as it stands, its counter kept.
TEST_F(AtualizaEstruturaCompleto, MarcaDeGestaoAusente)
{
    const QString ultimo = P().DBSeek("tb_CatalogoProprio", "Ultimo", "").toString();
    ASSERT_FALSE(ultimo.isEmpty());
    struct Caso {
        const char* nome;
        const char* preparo;
        bool ausente;
    };
    // clang-format off
    const Caso casos[] = {
        {"marcada pela criação do esquema", "SELECT 1",                                                   true},
        {"zerada pelo administrador",       "UPDATE tb_CatalogoProprio SET SemGestao = 0",               false},
        {"catálogo de uma versão anterior", "ALTER TABLE tb_CatalogoProprio DROP COLUMN SemGestao",      false},
        {"sem catálogo próprio",            "DROP TABLE tb_CatalogoProprio",                             false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql(c.preparo);
        EXPECT_EQ(GestaoAusente::Ausente(P()), c.ausente);
        GestaoAusente::Marca(P());
        EXPECT_TRUE(GestaoAusente::Ausente(P()));
        EXPECT_EQ(P().RecordCount("tb_CatalogoProprio"), 1);
        const QString depois = P().DBSeek("tb_CatalogoProprio", "Ultimo", "").toString();
        EXPECT_EQ(depois, *c.preparo == 'D' ? QString("0") : ultimo);
        Sql(QStringLiteral("UPDATE tb_CatalogoProprio SET Ultimo = %1").arg(ultimo));
    }
}

TEST_F(AtualizaEstruturaCompleto, ContadorDecideOQueRoda)
{
    DefinicaoPasso antes, depois;
    ASSERT_TRUE(CatalogoPassos::Instancia().Coluna(2050, antes) || CatalogoPassos::Instancia().Coluna(2060, antes));
    for (int i = 2160; i <= 2170 && depois.Tabela.isEmpty(); ++i)
        CatalogoPassos::Instancia().Coluna(i, depois);
    ASSERT_FALSE(depois.Tabela.isEmpty());
    auto remove = [&](const DefinicaoPasso& d) {
        ASSERT_TRUE(P().ExecutaComando("ALTER TABLE " + d.Tabela + " DROP COLUMN " + P().NomeSql(d.Campo)));
    };
    remove(antes);
    remove(depois);

    // at the last step: nothing runs, not even the installer
    int instalador = 0;
    banco->AtualizaObjetosBanco = [&] { ++instalador; };
    ASSERT_TRUE(P().Update2("CadPar", QStringLiteral("Ultimo = '%1'").arg(BancoDados::kUltimoPasso), "1=1"));
    banco->AtualizaEstrutura();
    EXPECT_FALSE(P().CampoExiste(depois.Tabela, depois.Campo));
    EXPECT_EQ(instalador, 0);

    // part-way: only the rest runs, the installer runs, no first-run action
    ASSERT_TRUE(P().Update2("CadPar", "Ultimo = '2100'", "1=1"));
    const int clientes = P().RecordCount("CadCli");
    banco->AtualizaEstrutura();
    EXPECT_TRUE(P().CampoExiste(depois.Tabela, depois.Campo));
    EXPECT_FALSE(P().CampoExiste(antes.Tabela, antes.Campo));
    EXPECT_EQ(instalador, 1);
    EXPECT_EQ(P().RecordCount("CadCli"), clientes);
    EXPECT_EQ(P().DBSeek("CadPar", "Ultimo", "").toString(), QString::number(BancoDados::kUltimoPassoCompleto));

    // no CadPar row: everything from step 1, the row inserted, the first-run actions again
    ASSERT_TRUE(P().ExecutaComando("DELETE FROM CadPar"));
    banco->AtualizaEstrutura();
    EXPECT_TRUE(P().CampoExiste(antes.Tabela, antes.Campo));
    EXPECT_EQ(P().RecordCount("CadPar"), 1);
    EXPECT_EQ(P().RecordCount("CadTipoPro"), 14); // the seed rows again, as a counter of 1 does
    EXPECT_EQ(ctx->progresso.Texto(), "Inicializando/Atualizando Banco de Dados...  ");
}

// A nullable column with a default that a step adds to a table with rows leaves those rows NULL,
// as the old server did; rows inserted afterwards get the default.
TEST_F(AtualizaEstruturaCompleto, ColunaComPadraoNaoPreencheLinhasExistentes)
{
    DefinicaoPasso d;
    ASSERT_TRUE(CatalogoPassos::Instancia().Coluna(3950, d));
    ASSERT_FALSE(d.NaoNulo);
    ASSERT_FALSE(d.Default.isEmpty());
    ASSERT_TRUE(P().ExecutaComando("ALTER TABLE " + d.Tabela + " DROP COLUMN " + d.Campo));
    // a row with the required columns filled
    QStringList cols, vals;
    QSqlQuery q(P().VariavelADODBConnection());
    q.exec("SELECT attname, format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass('"
           + d.Tabela.toLower()
           + "') AND attnum > 0 AND attnotnull AND NOT atthasdef AND attidentity = '' AND NOT attisdropped");
    while (q.next()) {
        cols << P().NomeSql(q.value(0).toString());
        vals << (q.value(1).toString().startsWith("timestamp") ? "localtimestamp" : "'0'");
    }
    const QString insere = "INSERT INTO " + d.Tabela
        + (cols.isEmpty() ? QString(" DEFAULT VALUES")
                          : QString(" (" + cols.join(",") + ") VALUES (" + vals.join(",") + ")"));
    ASSERT_TRUE(P().ExecutaComando(insere));
    ASSERT_TRUE(P().Update2("CadPar", "Ultimo = '3950'", "1=1"));
    banco->AtualizaEstrutura();
    EXPECT_EQ(P().RecordCount(d.Tabela, d.Campo + " IS NULL"), 1);
    ASSERT_TRUE(P().ExecutaComando(insere));
    EXPECT_EQ(P().RecordCount(d.Tabela, d.Campo + " = 0"), 1);
}

TEST_F(AtualizaEstruturaCompleto, PassoQueFalhaNaoParaAExecucao)
{
    // a view stands where a later column step wants a table: that step fails, the run goes on
    ASSERT_TRUE(P().ExecutaComando("DROP TABLE CadCep"));
    ASSERT_TRUE(P().ExecutaComando("CREATE VIEW CadCep AS SELECT 1 AS x"));
    ASSERT_TRUE(P().ExecutaComando("ALTER TABLE CadCli DROP COLUMN CliZorb")); // step 2106
    ASSERT_TRUE(P().Update2("CadPar", "Ultimo = '24'", "1=1"));
    banco->AtualizaEstrutura();
    EXPECT_TRUE(P().CampoExiste("CadCli", "CliZorb"));
    EXPECT_GE(ctx->dialogos.caixas.size(), 1);
    EXPECT_TRUE(ctx->Arquivo("Util/ErroDBFunc.txt").contains("CadCep"));
    EXPECT_EQ(P().DBSeek("CadPar", "Ultimo", "").toString(), QString::number(BancoDados::kUltimoPassoCompleto));
    ASSERT_TRUE(P().ExecutaComando("DROP VIEW CadCep"));
}

// The installer and the first-run actions come after the counter. An interruption there (a lost
// connection, the program killed) leaves them to the next start, which finishes them without
// doubling the rows already in; a failure of them is not repeated at every start.
TEST_F(AtualizaEstruturaCompleto, TrabalhoDepoisDoContadorTerminaNaProximaExecucao)
{
    // (earlier tests of the suite may have run the first-run actions again)
    const int tipos = P().RecordCount("CadTipoPro"), raizes = P().RecordCount("CadGruH", "Pai = 0");
    ASSERT_GT(raizes, 0);
    int instalador = 0;
    // interrupted: the connection went in the installer
    ASSERT_TRUE(P().Update2("CadPar", "Ultimo = '1'", "1=1"));
    banco->AtualizaObjetosBanco = [&] {
        ++instalador;
        throw ErroSistema(ErroSistema::E_FAIL, "server closed the connection unexpectedly");
    };
    EXPECT_THROW(banco->AtualizaEstrutura(), ErroSistema);
    EXPECT_EQ(P().DBSeek("CadPar", "Ultimo", "").toString(), QString::number(BancoDados::kUltimoPassoCompleto));
    EXPECT_EQ(banco->Pendencias(), (QStringList{"instalador", "primeira"}));

    // failed: the installer is not tried again; the first-run actions it stopped run next time
    banco->AtualizaObjetosBanco = [&] {
        ++instalador;
        throw ErroSistema(5, "falhou");
    };
    EXPECT_THROW(banco->AtualizaEstrutura(), ErroSistema);
    EXPECT_EQ(instalador, 2);
    EXPECT_EQ(banco->Pendencias(), QStringList{"primeira"});

    banco->AtualizaObjetosBanco = [&] { ++instalador; };
    banco->AtualizaEstrutura();
    EXPECT_EQ(instalador, 2);
    // the seed rows already there stay single
    EXPECT_EQ(P().RecordCount("CadTipoPro"), tipos);
    EXPECT_EQ(P().RecordCount("CadGruH", "Pai = 0"), raizes);
    EXPECT_FALSE(P().TabelaExiste(BancoDados::kTabelaPendencias));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));

    // and at the last step with nothing pending, nothing runs
    banco->AtualizaEstrutura();
    EXPECT_EQ(instalador, 2);
}

TEST_F(AtualizaEstruturaCompleto, TrocaDeTipo)
{
    ASSERT_TRUE(P().ExecutaComando("CREATE TABLE tb_troca (Id integer, Codigo citext DEFAULT 'x', Qtd citext "
                                   "CONSTRAINT qtd_tam255 CHECK (char_length(Qtd) <= 255))"));
    ASSERT_TRUE(P().ExecutaComando("INSERT INTO tb_troca VALUES (1, '10', ' 5 '), (2, 'abc', '')"));
    ASSERT_TRUE(P().ExecutaComando("CREATE INDEX ix_tb_troca_codigo ON tb_troca (Codigo)"));

    // a value that cannot become a number: nothing changes, the error comes back
    const QString erro = banco->ConverteAddCopiaTemp("tb_troca", "Codigo", 3, false, false, "", "", "");
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(Tipo(P(), "tb_troca", "Codigo"), "citext");
    EXPECT_EQ(P().DBSeek("tb_troca", "Codigo", "Id = 2").toString(), "abc");
    EXPECT_FALSE(P().TransacaoAtiva());
    // the statements before the failing one are undone with it: the default is still there
    ASSERT_TRUE(P().ExecutaComando("INSERT INTO tb_troca (Id) VALUES (3)"));
    EXPECT_EQ(P().DBSeek("tb_troca", "Codigo", "Id = 3").toString(), "x");
    ASSERT_TRUE(P().ExecutaComando("DELETE FROM tb_troca WHERE Id = 3"));

    // blanks become zero, the index stays, the new default is set; the session's time-out is
    // the one before
    ASSERT_TRUE(P().ExecutaComando("SET statement_timeout = '45s'"));
    EXPECT_EQ(banco->ConverteAddCopiaTemp("tb_troca", "Qtd", 5, false, true, "", "", "0"), QString());
    EXPECT_EQ(P().ConsultaValor("SHOW statement_timeout").Valor().toString(), "45s");
    EXPECT_EQ(Tipo(P(), "tb_troca", "Qtd"), "double precision");
    EXPECT_DOUBLE_EQ(P().DBSeek("tb_troca", "Qtd", "Id = 1").toDouble(), 5);
    EXPECT_DOUBLE_EQ(P().DBSeek("tb_troca", "Qtd", "Id = 2").toDouble(), 0);
    ASSERT_TRUE(P().ExecutaComando("UPDATE tb_troca SET Codigo = '7' WHERE Id = 2"));
    EXPECT_EQ(banco->ConverteAddCopiaTemp("tb_troca", "Codigo", 3, false, false, "", "", ""), QString());
    EXPECT_EQ(Tipo(P(), "tb_troca", "Codigo"), "integer");
    EXPECT_TRUE(P().RecordExists("pg_class", "relname = 'ix_tb_troca_codigo'"));

    // a column that a view reads is left alone, with a clear reason
    ASSERT_TRUE(P().ExecutaComando("CREATE VIEW vw_troca AS SELECT Id FROM tb_troca"));
    const QString visao = banco->ConverteAddCopiaTemp("tb_troca", "Id", 5, false, false, "", "", "");
    EXPECT_TRUE(visao.contains("vw_troca")) << qPrintable(visao);
    EXPECT_EQ(Tipo(P(), "tb_troca", "Id"), "integer");
    // two views name both; a view over another column of the table does not stop a change
    ASSERT_TRUE(P().ExecutaComando("CREATE VIEW vw_troca2 AS SELECT t.Id + 1 AS n FROM tb_troca t JOIN tb_troca u "
                                   "ON u.Id = t.Id"));
    EXPECT_TRUE(
        banco->ConverteAddCopiaTemp("tb_troca", "Id", 5, false, false, "", "", "").contains("vw_troca, vw_troca2"));
    EXPECT_EQ(banco->ConverteAddCopiaTemp("tb_troca", "Qtd", 6, false, false, "", "", ""), QString());
    EXPECT_EQ(Tipo(P(), "tb_troca", "Qtd"), "numeric(19,4)");
    EXPECT_TRUE(banco->ConverteAddCopiaTemp("tb_troca", "NaoHa", 5, false, false, "", "", "").contains("não existe"));
    ASSERT_TRUE(P().ExecutaComando("DROP VIEW vw_troca; DROP VIEW vw_troca2; DROP TABLE tb_troca"));
}

TEST_F(AtualizaEstruturaCompleto, RotinasDeEmpresaERestricoes)
{
    ASSERT_TRUE(
        P().ExecutaComando("CREATE TABLE tb_zero (a citext CONSTRAINT a_disallow_zero_length CHECK (a <> ''))"));
    ASSERT_TRUE(P().ExecutaComando(
        "CREATE TABLE \"ERROS AO COLAR\" (a citext CONSTRAINT b_disallow_zero_length CHECK (a <> ''))"));
    banco->RemoveDisallowZeroLength();
    EXPECT_EQ(P().RecordCount("pg_constraint", "conname = 'a_disallow_zero_length'"), 0);
    EXPECT_EQ(P().RecordCount("pg_constraint", "conname = 'b_disallow_zero_length'"), 1);
    ASSERT_TRUE(P().ExecutaComando("DROP TABLE tb_zero; DROP TABLE \"ERROS AO COLAR\""));

    // no company: nothing changes; with companies, the lowest code fills every IdEmpresa
    ASSERT_TRUE(P().ExecutaComando("DELETE FROM CadEmp; CREATE TABLE tb_emp (IdEmpresa integer, x integer); "
                                   "INSERT INTO tb_emp VALUES (NULL, 1), (5, 2)"));
    banco->PreencheIdEmpresa();
    EXPECT_EQ(P().RecordCount("tb_emp", "IdEmpresa IS NULL"), 1);
    ASSERT_TRUE(P().ExecutaComando("INSERT INTO CadEmp (Codigo) VALUES (3), (2)"));
    banco->PreencheIdEmpresa();
    EXPECT_EQ(P().DBSeek("tb_emp", "IdEmpresa", "x = 1").toInt(), 2);
    EXPECT_EQ(P().DBSeek("tb_emp", "IdEmpresa", "x = 2").toInt(), 5);
    ASSERT_TRUE(P().ExecutaComando("DROP TABLE tb_emp"));
}

// The same engine on a file database.
TEST(AtualizaEstruturaSqlite, ArquivoRecebeAsColunas)
{
    testkit::ContextoTeste ctx;
    auto db = std::make_unique<DBFunc>(&ctx.ctx);
    const QString arquivo = ctx.ctx.Caminho("Banco de Dados/vazio.db");
    ASSERT_TRUE(db->CriaBanco(1, "", arquivo, "", ""));
    ASSERT_EQ(db->AbreConexao(1, false, 0, "Access", arquivo, "", "", true, 60, 30), 1);
    BancoDados banco(ctx.ctx);
    banco.DefineConexoes(std::move(db), nullptr);
    DBFunc& d = *banco.Principal();
    // a row without a company before the company fill
    banco.AtualizaEstrutura(3948);
    ASSERT_TRUE(d.ExecutaComando("INSERT INTO CadOrc (NRPed, IdEmpresa) VALUES (1, NULL)"));
    banco.AtualizaEstrutura();
    EXPECT_TRUE(banco.AtualizaCatalogoProprio());
    EXPECT_TRUE(d.CampoExiste("CadCli", "CliZorb"));
    // the steps that the file database runs: its own indexes, the company fill, the seed rows; the
    // own catalogue's tables with their keys
    for (const char* indice : {"SerieEmpNr", "CodFor", "UQ_CadProTipo_Id", "UQ_CadProEstado_Id", "UQ_CadProClasse_Id"})
        EXPECT_EQ(d.RecordCount("sqlite_master", QStringLiteral("type = 'index' AND name = '%1'").arg(indice)), 1)
            << indice;
    // the classification tables take one row per id
    for (const char* t : {"CadProTipo", "CadProEstado", "CadProClasse"}) {
        EXPECT_TRUE(d.ExecutaComando(QStringLiteral("INSERT INTO %1 (Id, Descricao) VALUES (1, 'A')").arg(t))) << t;
        EXPECT_FALSE(d.ExecutaComando(QStringLiteral("INSERT INTO %1 (Id, Descricao) VALUES (1, 'B')").arg(t), false))
            << t;
    }
    EXPECT_EQ(d.RecordCount("CadOrc", "IdEmpresa = 1"), 1);
    EXPECT_EQ(d.RecordCount("CadRetAux"), 33);
    EXPECT_EQ(d.RecordCount("CadRetAuxBan", "Banco = 409 AND Rem240 = 0"), 38);
    EXPECT_EQ(d.RecordCount("CadRetAuxBan", "Banco = 356 AND IDOcoBan = 12"), 2);
    EXPECT_EQ(d.RecordCount("CadRetAuxBan", "Banco = 104 AND Rem240 = 1"), 28);
    EXPECT_EQ(d.RecordCount("CadStatusFin", "Padrao = 1"), 1);
    EXPECT_EQ(d.RecordCount("CadCartCor"), 30);
    EXPECT_TRUE(d.CampoExiste("CadPro", "Descricao"));
    EXPECT_EQ(d.DBSeek("CadPar", "Ultimo", "").toString(), QString::number(BancoDados::kUltimoPassoCompleto));
    EXPECT_EQ(d.RecordCount("CadTipoPro"), 7);
    EXPECT_EQ(d.RecordCount("CadCli", "NomeCli = 'ao consumidor'"), 1);
    // a type change is refused clearly there
    EXPECT_TRUE(banco.ConverteAddCopiaTemp("CadCli", "NomeCli", 3, false, false, "", "", "").contains("arquivo"));
    // failures are expected only where the old script itself cannot run on a file database
    for (const QString& t : ctx.dialogos.Textos())
        ADD_FAILURE() << qPrintable(t.left(300));
}

} // namespace
