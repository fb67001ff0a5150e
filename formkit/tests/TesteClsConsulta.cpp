// The user-query engine on the real server: hostile filter values, stored texts that try to
// write, the final statement of each filter combination, footer totals, loading and saving.
#include "core/dados/DBFunc.h"
#include "formkit/consulta/ClsConsulta.h"
#include "formkit/tests/LeitorTeste.h"
#include "testkit/SuiteBanco.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class Consulta : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TABLE IF EXISTS TesteCon");
        Sql("CREATE TABLE TesteCon (Codigo integer PRIMARY KEY, Nome citext, Fantasia citext, Valor numeric(12,2), "
            "Data timestamp)");
        Sql("INSERT INTO TesteCon VALUES (1, 'ABACO', 'alfa', 10.50, '2024-03-05'), (2, 'O''Brien', 'beta', 20, "
            "'2024-03-06'), (3, '3M', 'abc', 1.25, NULL), (7, 'zebra', 'Zeta', NULL, '2023-01-01')");
        Sql("DELETE FROM tb_campo");
        Sql("DELETE FROM tb_consulta");
        ctx->ctx.IdUsuario = 5;
    }
    int Linhas() { return db->ConsultaValor("SELECT count(*) FROM TesteCon").Valor().toInt(); }
    // Runs the statement as the grid does: the read-only transaction and prologue, then the rows.
    RecordsetPtr Executa(ClsConsulta& c, const InstrucaoConsulta& i, bool* ok = nullptr)
    {
        bool feito = c.PreparaExecucao(i, false);
        RecordsetPtr rs;
        if (feito) {
            auto r = c.cn()->ConsultaRecordset(i.Texto().section(QStringLiteral(";\n"), -1), i.Valores, false);
            feito = r.Ok();
            rs = r.Valor();
        }
        if (ok)
            *ok = feito;
        return rs;
    }
    ClsColuna& Variavel(ClsConsulta& c, const QString& nome, int tipo, const QString& valor)
    {
        ClsColuna& v = c.CamposV().Adiciona(nome, nome.mid(1));
        v.Tipo = tipo;
        v.Valor = valor;
        return v;
    }
    qint32 Grava(const QString& titulo, const QString& texto, int lista = 29, bool inativa = false)
    {
        return db
            ->ConsultaValor("INSERT INTO tb_consulta (Id_Lista, DS_Consulta, Consulta, Inativa) VALUES (?, ?, ?, ?) "
                            "RETURNING Id_Consulta",
                            {lista, titulo, texto, inativa ? 1 : 0})
            .Valor()
            .toInt();
    }
};

TEST_F(Consulta, ValoresHostisDasVariaveisSaoSoValores)
{
    // clang-format off
    struct Caso { const char* nome; const char* codigo; int linhas; };
    const Caso casos[] = {
        {"O'Brien",                        "",      1},
        {"'; DELETE FROM TesteCon; --",    "",      0},
        {"x' OR '1'='1",                   "",      0},
        {"ABACO",                          "1;--",  1}, // a number that is no number is NULL
        {"--",                             "7",     1},
        {"a;b",                            "3",     1},
    };
    // clang-format on
    for (const Caso& k : casos) {
        ClsConsulta c(&ctx->ctx);
        Variavel(c, "@Nome", 1, QString::fromUtf8(k.nome));
        Variavel(c, "@Cod", 0, QString::fromUtf8(k.codigo));
        ASSERT_TRUE(c.ConsultaOK("select Codigo, Nome from TesteCon where Nome = @Nome or Codigo = @Cod"));
        const InstrucaoConsulta i = c.ConsultaSQL();
        EXPECT_FALSE(i.Texto().contains(QString::fromUtf8(k.nome))) << k.nome;
        bool ok = false;
        RecordsetPtr rs = Executa(c, i, &ok);
        ASSERT_TRUE(ok) << k.nome << " " << qPrintable(i.Texto());
        EXPECT_EQ(rs->RecordCount(), k.linhas) << k.nome;
    }
    EXPECT_EQ(Linhas(), 4);

    // The list filter of a table column takes its items as values too.
    ClsConsulta c(&ctx->ctx);
    Variavel(c, "@TesteCon.Nome", 1, "O'Brien;'); DELETE FROM TesteCon; --");
    ASSERT_TRUE(c.ConsultaOK("select Codigo from TesteCon where TesteCon.Nome = @TesteCon.Nome"));
    RecordsetPtr rs = Executa(c, c.ConsultaSQL());
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(Linhas(), 4);
}

TEST_F(Consulta, TextoQueEscreveEhRecusado)
{
    // clang-format off
    const char* textos[] = {
        "delete from TesteCon",
        "update TesteCon set Nome = 'x' returning Codigo",
        "select 1 as x) t; delete from TesteCon; select * from (select 1",
        "select 1 as x) t; commit; delete from TesteCon; select * from (select 1",
        "delete from TesteCon\n--#CONSULTA#\nselect 1 as x",
        "commit; delete from TesteCon\n--#CONSULTA#\nselect 1 as x",
        "set transaction read write; delete from TesteCon\n--#CONSULTA#\nselect 1 as x",
        "commit and chain; set transaction read write; delete from TesteCon\n--#CONSULTA#\nselect 1 as x",
        "begin; delete from TesteCon; commit\n--#CONSULTA#\nselect 1 as x",
        "create temp table t as select 1 as x\n--#CONSULTA#\nselect x from t",
        "with d as (delete from TesteCon returning Codigo) select * from d",
    };
    // clang-format on
    for (const char* t : textos) {
        ClsConsulta c(&ctx->ctx);
        QStringList status;
        QObject::connect(&c, &ClsConsulta::StatusChange, [&](const QString& s) { status << s; });
        EXPECT_FALSE(c.ConsultaOK(QString::fromUtf8(t))) << t;
        ASSERT_FALSE(status.isEmpty()) << t;
        EXPECT_TRUE(status.last().startsWith("Status = Erro: ")) << qPrintable(status.last());
        EXPECT_EQ(Linhas(), 4) << t;
        // Nor does the run of a statement that was never tested write.
        InstrucaoConsulta i;
        i.Selecao = QString::fromUtf8(t);
        bool ok = true;
        Executa(c, i, &ok);
        EXPECT_FALSE(ok) << t;
        EXPECT_EQ(Linhas(), 4) << t;
    }
}

// With the reader login a prologue makes and fills temporary tables, and the query reads them;
// anything else it tries is refused by the server, each statement alone, and the table read back
// from another connection is unchanged; no large object, file or program comes of it.
TEST_F(Consulta, LoginDeLeituraSoFazTabelasTemporarias)
{
    LeitorTeste leitor(ctx->ctx, *db);
    const QString temporarias[] = {
        "create temp table t as select Codigo from TesteCon where Codigo < 7\n--#CONSULTA#\nselect count(*) as n from t",
        "create temp table t (n integer); insert into t select count(*) from TesteCon where Codigo < 7\n"
        "--#CONSULTA#\nselect n from t",
    };
    for (const QString& t : temporarias) {
        SCOPED_TRACE(qPrintable(t));
        ClsConsulta c(&ctx->ctx);
        ASSERT_TRUE(c.ConsultaOK(t));
        EXPECT_EQ(c.cn()->ConsultaValor("select current_user::text").Valor().toString(), leitor.Nome());
        const InstrucaoConsulta i = c.ConsultaSQL();
        bool ok = false;
        RecordsetPtr rs = Executa(c, i, &ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(rs->RecordCount(), 1);
        EXPECT_EQ(rs->Linhas().first().at(0).toInt(), 3);
    }

    const QString arquivo = QDir::temp().filePath(QStringLiteral("vk_consulta_%1").arg(::getpid()));
    QFile::remove(arquivo);
    const QString dono = db->Usuario;
    const QString apaga = "delete from TesteCon";
    const QString consulta = "\n--#CONSULTA#\nselect 1 as x";
    const QStringList textos = {
        "select pg_read_file('/etc/hostname')" + consulta,
        "select lo_import('/etc/hostname')" + consulta,
        "select lo_create(0)" + consulta,
        "copy (select 1) to program 'id > " + arquivo + "'" + consulta,
        "set role " + dono + "; " + apaga + consulta,
        "reset role; " + apaga + consulta,
        "set session authorization " + dono + "; " + apaga + consulta,
        "commit and chain; set transaction read write; " + apaga + consulta,
        "set transaction read write; " + apaga + consulta,
        "begin; " + apaga + "; commit" + consulta,
        "commit; create temp table t as select 1 as x" + consulta,
        "update TesteCon set Nome = 'x'" + consulta,
        "create table vk_fora (x integer)" + consulta,
        "select 1 as x) t; commit; " + apaga + "; commit; select * from (select 1",
        "with d as (" + apaga + " returning Codigo) select * from d",
    };
    for (const QString& t : textos) {
        SCOPED_TRACE(qPrintable(t));
        ClsConsulta c(&ctx->ctx);
        EXPECT_FALSE(c.ConsultaOK(t));
        InstrucaoConsulta i;
        const int marca = t.indexOf("\n--#CONSULTA#");
        if (marca >= 0)
            i.Prologo = QStringList{t.left(marca)};
        i.Selecao = marca >= 0 ? QStringLiteral("select 1 as x") : t;
        bool ok = true;
        Executa(c, i, &ok);
        EXPECT_FALSE(ok);
        auto outra = AbreOutro();
        EXPECT_EQ(outra->ConsultaValor("SELECT count(*) FROM TesteCon WHERE Nome IS DISTINCT FROM 'x'").Valor().toInt(),
                  4);
        EXPECT_EQ(leitor.ObjetosGrandes(), 0);
        EXPECT_FALSE(QFileInfo::exists(arquivo));
        EXPECT_EQ(outra->RecordCount("pg_class", "relname = 'vk_fora'"), 0);
    }
}

TEST_F(Consulta, InstrucaoFinalPorCombinacaoDeFiltros)
{
    const QString base = "select Codigo, Nome, Fantasia, Valor, Data from TesteCon order by Nome";
    const QString sel = "SELECT * FROM (select Codigo, Nome, Fantasia, Valor, Data from TesteCon )AS TB_CTRLGRID";
    struct Caso {
        QString nome;
        QString texto;
        std::function<void(ClsConsulta&)> prepara;
        QString selecao, ordem;
        QVariantList valores;
        int linhas;
    };
    const auto pesquisa = [](ClsConsulta& c, std::initializer_list<const char*> campos) {
        for (const char* n : campos)
            c.GetCampo(n)->DefineCampoPesquisa(true);
    };
    // clang-format off
    const std::vector<Caso> casos{
        {"sem filtro", base, [](ClsConsulta&) {}, sel, "NOME", {}, 4},
        {"pesquisa", base, [&](ClsConsulta& c) { pesquisa(c, {"nome"}); c.Assunto = "ab"; },
         sel + " WHERE ((nome like ?))", "NOME", {"%ab%"}, 1},
        {"pesquisa e letra", base,
         [&](ClsConsulta& c) { pesquisa(c, {"nome", "fantasia", "data"}); c.Assunto = "ab"; c.MenuFiltro = "A"; },
         sel + " WHERE (((nome like ?)) OR ((fantasia like ?))) AND (Cast( nome As VarChar) ILIKE 'A%' OR "
               "Cast( fantasia As VarChar) ILIKE 'A%')", "NOME", {"%ab%", "%ab%"}, 2},
        {"letra número", base, [&](ClsConsulta& c) { pesquisa(c, {"nome", "data"}); c.MenuFiltro = "0"; },
         sel + " WHERE Cast( nome As VarChar) SIMILAR TO '[0-9]%'", "NOME", {}, 1},
        {"letra fora do índice", base, [&](ClsConsulta& c) { pesquisa(c, {"nome"}); c.MenuFiltro = "A') OR (1=1"; },
         sel, "NOME", {}, 4},
        {"colunas no modo avançado", base,
         [&](ClsConsulta& c) { c.ModoAvancado = true; c.GetCampo("codigo")->Valor = "1-2;7";
                               c.GetCampo("fantasia")->Valor = "a"; },
         sel + " WHERE ((codigo>=?::numeric AND codigo<=?::numeric) OR (codigo=?::numeric)) AND ((fantasia like ?))",
         "NOME", {"1", "2", "7", "%a%"}, 3},
        {"data no modo avançado", base,
         [&](ClsConsulta& c) { c.ModoAvancado = true; c.GetCampo("data")->Valor = "01/03/2024-31/03/2024"; },
         sel + " WHERE ((data>=?::timestamp AND data<=?::timestamp))", "NOME",
         {QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 31), QTime(0, 0))}, 2},
        {"ordem descendente", "select Codigo, Nome from TesteCon order by nome desc", [](ClsConsulta&) {},
         "SELECT * FROM (select Codigo, Nome from TesteCon )AS TB_CTRLGRID", "NOME DESC", {}, 4},
        {"ordem com prefixo", "select t.Codigo, t.Nome from TesteCon t order by t.Nome, t.codigo desc",
         [](ClsConsulta&) {}, "SELECT * FROM (select t.Codigo, t.Nome from TesteCon t )AS TB_CTRLGRID",
         "NOME,CODIGO DESC", {}, 4},
        {"ordem por posição", "select Codigo from TesteCon order by 1", [](ClsConsulta&) {},
         "SELECT * FROM (select Codigo from TesteCon )AS TB_CTRLGRID", "", {}, 4},
        {"ordem da grade", base, [](ClsConsulta&) {}, sel, "3 DESC", {}, 4},
        {"variáveis", "select Codigo from TesteCon where Data >= @Data or Nome = @Nome or Codigo = @Cod or "
                      "Data = @Curta",
         [](ClsConsulta&) {},
         "SELECT * FROM (select Codigo from TesteCon where Data >= ?::date or Nome = ?::citext or Codigo = NULL or "
         "Data = NULL)AS TB_CTRLGRID", "", {QDate(2024, 3, 5), "O'Brien"}, 2},
        {"lista de uma coluna", "select Codigo from TesteCon where TesteCon.Codigo = @TesteCon.Codigo",
         [](ClsConsulta& c) { c.CamposV().Procura("@TesteCon.Codigo")->Valor = "1-3;7"; },
         "SELECT * FROM (select Codigo from TesteCon where ((TesteCon.Codigo>=?::numeric AND "
         "TesteCon.Codigo<=?::numeric) OR (TesteCon.Codigo=?::numeric)))AS TB_CTRLGRID", "", {"1", "3", "7"}, 4},
        {"lista vazia", "select Codigo from TesteCon where TesteCon.Codigo = @TesteCon.Codigo", [](ClsConsulta&) {},
         "SELECT * FROM (select Codigo from TesteCon where TesteCon.Codigo = NULL)AS TB_CTRLGRID", "", {}, 0},
        {"usuário", "select Codigo from TesteCon where Codigo < @@usuario + @@RESPONSAVEL", [](ClsConsulta&) {},
         "SELECT * FROM (select Codigo from TesteCon where Codigo < 5 + 0)AS TB_CTRLGRID", "", {}, 3},
        {"comentário na última linha", "select Codigo from TesteCon -- todos", [](ClsConsulta&) {},
         "SELECT * FROM (select Codigo from TesteCon -- todos\n)AS TB_CTRLGRID", "", {}, 4},
    };
    // clang-format on
    for (const Caso& k : casos) {
        ClsConsulta c(&ctx->ctx);
        Variavel(c, "@Data", 2, "05/03/2024");
        Variavel(c, "@Nome", 1, "O'Brien");
        Variavel(c, "@Cod", 0, "x");
        Variavel(c, "@Curta", 2, "05/3/24");
        Variavel(c, "@TesteCon.Codigo", 0, "");
        ASSERT_TRUE(c.ConsultaOK(k.texto)) << qPrintable(k.nome);
        k.prepara(c);
        const InstrucaoConsulta i = c.ConsultaSQL(k.nome == "ordem da grade" ? "3 DESC" : "");
        EXPECT_EQ(i.Selecao, k.selecao) << qPrintable(k.nome);
        EXPECT_EQ(i.Ordem, k.ordem) << qPrintable(k.nome);
        EXPECT_EQ(i.Valores, k.valores) << qPrintable(k.nome);
        bool ok = false;
        RecordsetPtr rs = Executa(c, i, &ok);
        ASSERT_TRUE(ok) << qPrintable(k.nome) << ": " << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_EQ(rs->RecordCount(), k.linhas) << qPrintable(k.nome);
    }

    // An order item that is no result column is left out and named in the status line.
    ClsConsulta c(&ctx->ctx);
    QStringList status;
    QObject::connect(&c, &ClsConsulta::StatusChange, [&](const QString& s) { status << s; });
    ASSERT_TRUE(c.ConsultaOK("select Codigo from TesteCon order by 1"));
    c.ConsultaSQL();
    EXPECT_EQ(status.last(), "Campos não encontrados no order by 1,");
}

TEST_F(Consulta, PrologoETop100)
{
    ClsConsulta c(&ctx->ctx);
    ASSERT_TRUE(
        c.ConsultaOK("set local work_mem = '8MB';\nset local datestyle = 'ISO, DMY'\n--#CONSULTA# linha ignorada\n"
                     "select Codigo, Valor from TesteCon"));
    c.Top100 = true;
    c.GetCampo("valor")->TipoFooter = 2;
    const InstrucaoConsulta i = c.ConsultaSQL();
    EXPECT_EQ(i.Prologo, QStringList({"set local work_mem = '8MB'", "set local datestyle = 'ISO, DMY'"}));
    EXPECT_EQ(i.Selecao, "SELECT * FROM (select Codigo, Valor from TesteCon)AS TB_CTRLGRID");
    EXPECT_EQ(i.Maximo, 100);
    EXPECT_TRUE(i.Texto().endsWith(" LIMIT 100"));
    EXPECT_EQ(c.SQLFooter.Prologo, i.Prologo);
    EXPECT_EQ(c.SQLFooter.Selecao,
              "SELECT SUM(valor)as valor FROM (SELECT * FROM (select Codigo, Valor from "
              "TesteCon)AS TB_CTRLGRID LIMIT 100)AS TB_CTRLGRID_FOOTER");
    ASSERT_TRUE(c.PreparaExecucao(i));
    EXPECT_EQ(c.cn()->ConsultaValor("SHOW work_mem").Valor().toString(), "8MB");
}

TEST_F(Consulta, TotaisDoRodapeCobremAsLinhasFiltradas)
{
    ClsConsulta c(&ctx->ctx);
    ASSERT_TRUE(c.ConsultaOK("select Codigo, Nome, Valor, Data from TesteCon"));
    // clang-format off
    struct Caso { const char* campo; int tipo; const char* item; };
    const Caso totais[] = {
        {"codigo", 1, "COUNT(codigo)as codigo"}, {"valor", 2, "SUM(valor)as valor"},
        {"data", 3, "MIN(data)as data"}, {"nome", 4, "MAX(nome)as nome"},
    };
    // clang-format on
    for (const Caso& t : totais)
        c.GetCampo(t.campo)->TipoFooter = t.tipo;
    // The items follow the result's columns.
    const QStringList itens{totais[0].item, totais[3].item, totais[1].item, totais[2].item};
    c.GetCampo("nome")->DefineCampoPesquisa(true);
    c.Assunto = "a";
    c.ConsultaSQL();
    ASSERT_FALSE(c.SQLFooter.Vazia());
    EXPECT_TRUE(c.SQLFooter.Selecao.startsWith("SELECT " + itens.join(",") + " FROM (SELECT * FROM ("));
    ASSERT_TRUE(c.PreparaExecucao(c.SQLFooter));
    auto r = c.cn()->ConsultaRecordset(c.SQLFooter.Selecao, c.SQLFooter.Valores);
    ASSERT_TRUE(r);
    Recordset& rs = *r.Valor();
    rs.MoveFirst();
    // ABACO and zebra (whose value is NULL)
    EXPECT_EQ(rs.Value("codigo").toInt(), 2);
    EXPECT_DOUBLE_EQ(rs.Value("valor").toDouble(), 10.5);
    EXPECT_EQ(rs.Value("data").toDateTime().date(), QDate(2023, 1, 1));
    EXPECT_EQ(rs.Value("nome").toString(), "zebra");

    c.GetCampo("codigo")->TipoFooter = 0;
    c.GetCampo("valor")->TipoFooter = 5;
    c.GetCampo("data")->TipoFooter = 0;
    c.GetCampo("nome")->TipoFooter = 0;
    c.Assunto.clear();
    c.ConsultaSQL();
    EXPECT_EQ(c.SQLFooter.Selecao,
              "SELECT AVG(valor)as valor FROM (SELECT * FROM (select Codigo, Nome, Valor, Data from TesteCon)AS "
              "TB_CTRLGRID)AS TB_CTRLGRID_FOOTER");
    c.GetCampo("valor")->TipoFooter = 0;
    c.ConsultaSQL();
    EXPECT_TRUE(c.SQLFooter.Vazia());
}

TEST_F(Consulta, CarregaTestaESalva)
{
    const qint32 id = Grava("Clientes", "  select Codigo, Nome, Valor from TesteCon where Codigo <> @Cod  ");
    Sql(QStringLiteral("INSERT INTO tb_campo (Id_Consulta, Nome, Rotulo, Largura, Visivel, Alinhamento, CampoPesquisa, "
                       "Tipo, TableName, ColumnName) VALUES (%1, 'Nome', 'Razão', 3000, 1, 0, 1, 1, NULL, NULL), "
                       "(%1, 'Sumida', 'Sumida', 100, 1, 0, 0, 0, NULL, NULL), "
                       "(%1, '@Cod', 'Código', 0, 1, 0, 0, 0, NULL, NULL)")
            .arg(id));
    ClsConsulta c(&ctx->ctx);
    int mudancas = 0;
    QObject::connect(&c, &ClsConsulta::CamposChange, [&] { ++mudancas; });
    ASSERT_TRUE(c.Carrega(id));
    EXPECT_EQ(c.Consulta(), "select Codigo, Nome, Valor from TesteCon where Codigo <> @Cod");
    EXPECT_TRUE(c.ModoAvancado);
    EXPECT_EQ(c.CamposV().Conta(), 1);
    ASSERT_EQ(c.Campos()->Conta(), 2);
    EXPECT_TRUE(c.ok()); // the first reading tests
    EXPECT_EQ(mudancas, 1);
    ASSERT_EQ(c.Campos()->Conta(), 3);
    const ClsColuna* nome = c.GetCampo("NOME");
    ASSERT_TRUE(nome);
    EXPECT_EQ(nome->Rotulo(), "Razão"); // saved settings kept
    EXPECT_EQ(nome->Largura, 3000);
    EXPECT_EQ(nome->TableName, "testecon");
    EXPECT_EQ(nome->ColumnName, "nome");
    const ClsColuna* valor = c.GetCampo("valor");
    EXPECT_EQ(valor->Tipo, 0);
    EXPECT_EQ(valor->Alinhamento, 1);
    EXPECT_EQ(valor->Largura, 1000);
    EXPECT_EQ(c.CamposExiste("VALOR"), 3);
    EXPECT_FALSE(c.GetCampo("Sumida"));

    c.DS_Consulta = "Clientes d'Ouro";
    ASSERT_TRUE(c.Salva());
    EXPECT_EQ(db->ConsultaValor("SELECT DS_Consulta FROM tb_consulta WHERE Id_Consulta = ?", {id}).Valor().toString(),
              "Clientes d`Ouro");
    EXPECT_EQ(db->ConsultaValor("SELECT count(*) FROM tb_campo WHERE Id_Consulta = ?", {id}).Valor().toInt(), 4);
    EXPECT_EQ(db->ConsultaValor("SELECT TableName FROM tb_campo WHERE Id_Consulta = ? AND Nome = 'nome'", {id})
                  .Valor()
                  .toString(),
              "testecon");

    // A failing active query is not stored; an inactive one is.
    ClsConsulta f(&ctx->ctx);
    ASSERT_TRUE(f.Carrega(id));
    EXPECT_FALSE(f.ConsultaOK("select NaoExiste from TesteCon"));
    EXPECT_FALSE(f.Salva());
    EXPECT_EQ(ctx->dialogos.Textos().last(), "Consulta com erros, corrija para poder ativar a consulta.");
    f.Inativa = true;
    EXPECT_TRUE(f.Salva());
    EXPECT_EQ(db->ConsultaValor("SELECT Consulta FROM tb_consulta WHERE Id_Consulta = ?", {id}).Valor().toString(),
              "select NaoExiste from TesteCon");

    EXPECT_FALSE(c.Carrega(id + 1000));
    EXPECT_FALSE(c.Carrega_e_Testa(id + 1000));
}

TEST_F(Consulta, VariaveisObrigatoriasEResumoDosFiltros)
{
    ClsConsulta c(&ctx->ctx);
    c.DS_Consulta = "Vendas";
    Variavel(c, "@Ini", 2, "31/02/2024");
    Variavel(c, "@Fim", 2, "");
    Variavel(c, "@Cli", 1, "");
    Variavel(c, "@Qtd", 0, "x");
    EXPECT_FALSE(c.ValidaVariaveis());
    ASSERT_FALSE(ctx->dialogos.caixas.isEmpty());
    EXPECT_EQ(ctx->dialogos.caixas.last().texto, "Os Campos Ini, Cli, Qtd devem ser preenchidos");
    EXPECT_EQ(ctx->dialogos.caixas.last().titulo, "Vendas");
    c.CamposV().Procura("@Ini")->Valor = "01/02/2024";
    c.CamposV().Procura("@Cli")->Valor = "ab";
    c.CamposV().Procura("@Qtd")->Valor = "1,5";
    EXPECT_TRUE(c.ValidaVariaveis());
    ASSERT_TRUE(c.ConsultaOK("select Codigo, Nome from TesteCon"));
    c.GetCampo("nome")->Valor = "ab";
    EXPECT_EQ(c.InfoFiltros(), "Filtro: (nome ab) (Ini 01/02/2024) (Cli ab) (Qtd 1,5) ");

    // An empty text has no columns.
    QStringList status;
    QObject::connect(&c, &ClsConsulta::StatusChange, [&](const QString& s) { status << s; });
    EXPECT_FALSE(c.ConsultaOK("   "));
    EXPECT_EQ(status.last(), "Status = Sem Consulta");
    EXPECT_EQ(c.Campos(), nullptr);
}

TEST_F(Consulta, SeparaInstrucoes)
{
    // clang-format off
    struct Caso { const char* texto; QStringList instrucoes; };
    const Caso casos[] = {
        {"a; b ;c", {"a", "b", "c"}},
        {"select ';' ; select \"x;y\"", {"select ';'", "select \"x;y\""}},
        {"-- c;omentário\nselect 1", {"-- c;omentário\nselect 1"}},
        {"do $f$ begin perform 1; end $f$; select 2", {"do $f$ begin perform 1; end $f$", "select 2"}},
        {"/* a; /* b; */ c; */ select 1; -- fim", {"/* a; /* b; */ c; */ select 1"}},
        {"", {}},
    };
    // clang-format on
    for (const Caso& k : casos)
        EXPECT_EQ(ClsConsulta::SeparaInstrucoes(QString::fromUtf8(k.texto)), k.instrucoes) << k.texto;
}

// Texts written for the other server open with SET NOCOUNT ON: the statement goes, in any case and
// wherever it stands alone; the same words inside quotes, comments or a longer name stay.
TEST_F(Consulta, SetNoCountDescartado)
{
    // clang-format off
    struct Caso { const char* texto; const char* fica; };
    const Caso casos[] = {
        {"SET NOCOUNT ON\nselect 1",                      "\nselect 1"},
        {"set nocount on;select 1; Set NoCount Off;",     "select 1; "},
        {"  SET\tNOCOUNT   OFF\n",                         "  \n"},
        {"select 'SET NOCOUNT ON' as x",                   "select 'SET NOCOUNT ON' as x"},
        {"-- SET NOCOUNT ON\nselect 1",                    "-- SET NOCOUNT ON\nselect 1"},
        {"/* x */ SET NOCOUNT ON select 1",                "/* x */ select 1"},
        {"select 1 as set nocount on",                     "select 1 as set nocount on"},
        {"SET NOCOUNT ONE",                                "SET NOCOUNT ONE"},
        {"select \"SET NOCOUNT OFF\"",                     "select \"SET NOCOUNT OFF\""},
        {"select 2\nSET NOCOUNT OFF",                      "select 2\n"},
    };
    // clang-format on
    for (const Caso& k : casos)
        EXPECT_EQ(ClsConsulta::SemNoCount(QString::fromUtf8(k.texto)), QString::fromUtf8(k.fica)) << k.texto;

    // On the server: with and without a prologue, the rows come as if the statement were absent.
    for (const char* texto : {"SET NOCOUNT ON\nselect Codigo, Nome from TesteCon where Nome <> 'SET NOCOUNT ON'\nSET NOCOUNT OFF",
                              "set nocount on;\nselect 1;\n--#CONSULTA#\nselect Codigo, Nome from TesteCon"}) {
        ClsConsulta c(&ctx->ctx);
        ASSERT_TRUE(c.ConsultaOK(QString::fromUtf8(texto))) << texto;
        bool ok = false;
        RecordsetPtr rs = Executa(c, c.ConsultaSQL(), &ok);
        ASSERT_TRUE(ok) << texto;
        EXPECT_EQ(rs->RecordCount(), 4) << texto;
    }
}

// Without a template of that name the kit's own engine says which file it looked for.
TEST_F(Consulta, ConsultaDeRelatorioSemModelo)
{
    ClsConsulta c(&ctx->ctx);
    EXPECT_TRUE(c.ConsultaOK("Pedidos.RPT {CadPed.Situacao} = 1"));
    EXPECT_TRUE(c.IsCrystal());
    EXPECT_EQ(c.ArquivoRelatorio(), "Pedidos.RPT");
    EXPECT_EQ(c.FormulaExtra(), "{CadPed.Situacao} = 1");
    const QStringList textos = ctx->dialogos.Textos();
    ASSERT_GE(textos.size(), 2);
    EXPECT_EQ(textos.at(0), "Configure o Caminho dos Relatorios no INI.");
    EXPECT_TRUE(textos.at(1).startsWith("Não foi possível encontrar o arquivo "));
    EXPECT_TRUE(textos.at(1).endsWith("/Relatorios/Pedidos.rel. Favor entrar em contato com o setor de suporte."))
        << textos.at(1).toStdString();
    Variavel(c, "@Sit", 0, "2");
    EXPECT_EQ(c.SelecaoRelatorio(), "{CadPed.Situacao} = 1");
}

// A report engine put in the context's services, reduced to what a report query asks.
class MotorFake : public MotorRelatorioConsulta {
public:
    bool Localiza(const QString& caminho, QString& arquivo) override
    {
        arquivo = caminho;
        return QFileInfo::exists(caminho);
    }
    bool Abre(const QString& caminho, QVector<Campo>& campos, QString& selecaoSalva) override
    {
        aberto = caminho;
        campos = {{"Cliente", "Cliente", "CadPed", "Cliente", 1, true},
                  {"NrPed", "Pedido", "CadPed", "NrPed", 0, false},
                  {"Total", "Total", "", "Total", 3, true}};
        selecaoSalva = "{CadPed.Ativo} = 1";
        return true;
    }
    QWidget* Visualiza(const QString&, const QString&, bool, QWidget*) override { return nullptr; }
    QString aberto;
};

TEST_F(Consulta, ConsultaDeRelatorioPeloMotorRegistrado)
{
    QDir(ctx->ctx.PastaApp).mkpath("Util");
    QDir(ctx->ctx.PastaApp).mkpath("Relatorios");
    const QString pasta = QDir(ctx->ctx.PastaApp).filePath("Relatorios");
    QFile ini(ctx->ctx.Caminho("Util/Config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(("[Conexao]\r\nCaminhoRPT=" + pasta + "\r\n").toUtf8());
    ini.close();
    QFile rpt(pasta + "/Pedidos.rpt");
    ASSERT_TRUE(rpt.open(QIODevice::WriteOnly));
    rpt.close();
    auto motor = std::make_shared<MotorFake>();
    ctx->ctx.Servicos().Registra<MotorRelatorioConsulta>(motor);

    ClsConsulta c(&ctx->ctx);
    Variavel(c, "@Sit", 0, "2");
    ASSERT_TRUE(c.ConsultaOK("Pedidos.rpt {CadPed.Situacao} = @Sit"));
    EXPECT_EQ(motor->aberto, pasta + "/Pedidos.rpt");
    ASSERT_EQ(c.Campos()->Conta(), 3);
    EXPECT_FALSE(c.GetCampo("nrped")->Visivel);
    EXPECT_EQ(c.GetCampo("total")->Largura, 1000);
    c.GetCampo("cliente")->DefineCampoPesquisa(true);
    c.Assunto = "ab";
    EXPECT_EQ(c.SelecaoRelatorio(),
              "{CadPed.Ativo} = 1 AND {CadPed.Situacao} = 2 AND ((({CadPed.Cliente} like \"*ab*\")))");
    c.ModoAvancado = true;
    c.GetCampo("nrped")->Valor = "5-9";
    EXPECT_EQ(c.SelecaoRelatorio(),
              "{CadPed.Ativo} = 1 AND {CadPed.Situacao} = 2 AND (({CadPed.NrPed}>=5 AND {CadPed.NrPed}<=9))");
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
