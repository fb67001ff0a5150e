// The product-group tree on the server: path renumbering checked against the plain walk,
// composed descriptions and product descriptions, moves, deletes, and two workstations adding
// groups at once.
#include "SuiteSheets.h"

#include "core/dados/DBFunc.h"
#include "dbmaint/InstaladorObjetos.h"
#include "dbmaint/RemocaoObjetos.h"
#include "sheets/RegistroSheets.h"
#include "testkit/Concorrente.h"

#include <QSet>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>
#include <map>
#include <optional>
#include <random>

namespace {

using testkit::Concorrente;

// One group as the renumbering reads it.
struct No {
    int id;
    std::optional<int> pai;
    std::optional<QString> caminho;
};

// The renumbering as written down, step by step: every group by parent (nulls first), then id;
// a top-level group takes the next number; any other reads its parent's path as it stands at
// that moment, keeps its own path when there is none, and counts on from the previous child
// when the parent's path is the previous prefix.
std::map<int, std::optional<QString>> PercursoLiteral(std::vector<No> nos)
{
    std::map<int, int> familias;
    for (const No& n : nos)
        if (n.pai)
            ++familias[*n.pai];
    int maior = 0;
    for (const auto& f : familias)
        maior = std::max(maior, f.second);
    const int largura = maior == 0 ? 1 : QString::number(maior).size();
    auto numero = [&](int n) { return QStringLiteral("%1").arg(n, largura, 10, QLatin1Char('0')); };

    std::sort(nos.begin(), nos.end(), [](const No& a, const No& b) {
        if (a.pai != b.pai)
            return !a.pai || (b.pai && *a.pai < *b.pai);
        return a.id < b.id;
    });
    std::map<int, std::optional<QString>> caminhos;
    for (const No& n : nos)
        caminhos[n.id] = n.caminho;
    int topo = 0;
    int contador = 0;
    std::optional<QString> prefixo;
    for (const No& n : nos) {
        if (n.pai && *n.pai == 0) {
            caminhos[n.id] = numero(++topo);
            continue;
        }
        std::optional<QString> doPai;
        if (n.pai && caminhos.count(*n.pai))
            doPai = caminhos[*n.pai];
        if (!doPai)
            continue;
        if (prefixo && *prefixo == *doPai) {
            ++contador;
        } else {
            prefixo = doPai;
            contador = 1;
        }
        caminhos[n.id] = *prefixo + QLatin1Char('.') + numero(contador);
    }
    return caminhos;
}

class GrupoHTeste : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Sql("DROP TRIGGER IF EXISTS trg_conta_produto ON cadpro; DROP TABLE IF EXISTS conta_produto");
        Esvazia("cadgruh", true);
        Sql("UPDATE cadpar SET habilitargrupodesprodacab = 0");
    }
    int Grupo(int pai, const QString& descricao, int mostra = 1)
    {
        return Valor(QStringLiteral("INSERT INTO cadgruh (pai, descricao, mostradescricao) VALUES (%1, '%2', %3) "
                                    "RETURNING id_gru")
                         .arg(pai)
                         .arg(descricao)
                         .arg(mostra))
            .toInt();
    }
    void Produto(const QString& codigo, int grupo, const QString& abrev, int tipo = 1)
    {
        Sql(QStringLiteral("INSERT INTO cadpro (codigo, grupoh, descabrev, descricao, tipoproduto) "
                           "VALUES ('%1', %2, %3, 'antiga', %4)")
                .arg(codigo)
                .arg(grupo)
                .arg(abrev.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + abrev + QLatin1Char('\''))
                .arg(tipo));
    }
    QString DescricaoProduto(const QString& codigo)
    {
        return Texto(QStringLiteral("SELECT descricao FROM cadpro WHERE codigo = '%1'").arg(codigo));
    }
    QString Caminho(int id)
    {
        return Texto(QStringLiteral("SELECT hierarquia FROM cadgruh WHERE id_gru = %1").arg(id));
    }
    // "id=path" by id.
    QString Caminhos()
    {
        return Texto("SELECT string_agg(id_gru || '=' || coalesce(hierarquia::text, '-'), ' ' ORDER BY id_gru) "
                     "FROM cadgruh");
    }
    std::vector<No> Nos()
    {
        std::vector<No> r;
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec("SELECT id_gru, pai, hierarquia::text FROM cadgruh"));
        while (q.next())
            r.push_back({q.value(0).toInt(),
                         q.value(1).isNull() ? std::nullopt : std::optional<int>(q.value(1).toInt()),
                         q.value(2).isNull() ? std::nullopt : std::optional<QString>(q.value(2).toString())});
        return r;
    }
    // The statement fails with the message.
    ::testing::AssertionResult Recusa(const QString& sql, const QString& mensagem)
    {
        const QString erro = Erro(sql);
        if (erro.contains(mensagem))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(sql) << ": \"" << qPrintable(erro) << "\"";
    }
    // The stored paths are what the plain walk gives for the stored tree.
    ::testing::AssertionResult ComoOPercursoLiteral()
    {
        const std::vector<No> nos = Nos();
        const auto esperado = PercursoLiteral(nos);
        for (const No& n : nos)
            if (esperado.at(n.id) != n.caminho)
                return ::testing::AssertionFailure() << "grupo " << n.id << ": " << qPrintable(n.caminho.value_or("-"))
                                                     << " em vez de " << qPrintable(esperado.at(n.id).value_or("-"));
        return ::testing::AssertionSuccess() << nos.size() << " grupos";
    }
};

TEST_F(GrupoHTeste, RenumeracaoIgualAoPercursoLiteralNumaArvoreDeTrezentosGrupos)
{
    // A tree of 300 groups, each under 0 or an earlier group (some families above 9, so two
    // digits), inserted 20 a statement with parents inside the same statement.
    std::mt19937 sorteio(25);
    std::vector<int> pais(301, 0);
    for (int id = 1; id <= 300; ++id)
        pais[id] = id == 1 || sorteio() % 5 == 0 ? 0 : 1 + static_cast<int>(sorteio() % (id - 1));
    for (int inicio = 1; inicio <= 300; inicio += 20) {
        QStringList linhas;
        for (int id = inicio; id < inicio + 20; ++id)
            linhas << QStringLiteral("(%1, %2, 'G%1', 1)").arg(id).arg(pais[id]);
        Sql("INSERT INTO cadgruh (id_gru, pai, descricao, mostradescricao) VALUES " + linhas.join(", "));
        ASSERT_TRUE(ComoOPercursoLiteral()) << "depois do grupo " << inicio + 19;
    }
    Sql("SELECT setval(pg_get_serial_sequence('cadgruh', 'id_gru'), 300)");
    EXPECT_EQ(Caminho(1), "01");
    // 30 moves, each under an earlier group (which cannot lie below the moved one)
    for (int i = 0; i < 30; ++i) {
        const int id = 2 + static_cast<int>(sorteio() % 299);
        const int novo = static_cast<int>(sorteio() % id);
        Sql(QStringLiteral("UPDATE cadgruh SET pai = %1 WHERE id_gru = %2").arg(novo).arg(id));
        ASSERT_TRUE(ComoOPercursoLiteral()) << "depois de mover " << id << " para " << novo;
    }
    // leaves deleted, then one more group renumbers the gaps away
    Sql("DELETE FROM cadgruh g WHERE g.id_gru % 7 = 0 AND NOT EXISTS (SELECT 1 FROM cadgruh f WHERE f.pai = g.id_gru)");
    Grupo(0, "NOVO");
    EXPECT_TRUE(ComoOPercursoLiteral());
    EXPECT_EQ(Conta("cadgruh", "hierarquia IS NULL"), 0);
    EXPECT_EQ(Valor("SELECT count(DISTINCT hierarquia) = count(*) FROM cadgruh").toBool(), true);
}

TEST_F(GrupoHTeste, DecimoGrupoDoTopoAlargaOsCaminhosEPaiInexistenteERecusado)
{
    for (int i = 1; i <= 9; ++i)
        Grupo(0, QStringLiteral("T%1").arg(i));
    Grupo(1, "F1");
    Grupo(10, "N1");
    EXPECT_EQ(Caminhos(), "1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 10=1.1 11=1.1.1");
    Grupo(0, "T10");
    EXPECT_EQ(Caminhos(), "1=01 2=02 3=03 4=04 5=05 6=06 7=07 8=08 9=09 10=01.01 11=01.01.01 12=10");

    EXPECT_TRUE(Recusa("INSERT INTO cadgruh (pai, descricao) VALUES (99, 'SEM PAI')",
                       QString::fromUtf8("Ação cancelada, grupo pai não encontrado.")));
    EXPECT_TRUE(Recusa("UPDATE cadgruh SET pai = 99 WHERE id_gru = 11",
                       QString::fromUtf8("Ação cancelada, grupo pai não encontrado.")));
    // a parent inside the group's own branch would cut the branch off the tree
    EXPECT_TRUE(Recusa("UPDATE cadgruh SET pai = 11 WHERE id_gru = 1",
                       QString::fromUtf8("Ação cancelada, um grupo não pode ficar abaixo de um dos seus subgrupos.")));
    EXPECT_EQ(Conta("cadgruh"), 12);
    EXPECT_EQ(Caminho(1), "01");
    // a parent and its child in one statement
    Sql("INSERT INTO cadgruh (id_gru, pai, descricao) VALUES (50, 12, 'P'), (51, 50, 'F')");
    EXPECT_EQ(Caminho(51), "10.01.01");
}

TEST_F(GrupoHTeste, DescricoesCompostasEDescricoesDosProdutos)
{
    const int a = Grupo(0, "A");
    const int b = Grupo(a, "B", 0);
    const int c = Grupo(b, "C");
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT ds_completa || '|' || caminhocompleto FROM cadgruh WHERE id_gru = %1").arg(c)),
        "A C|A B C");
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT pega_descricao_completa_grupoh(%1, 0) || '|' || "
                             "pega_descricao_completa_grupoh(%1, 1) || '|' || pega_descricao_completa_grupoh(999, 1)")
                  .arg(c)),
        "A C|A B C|");
    Produto("MP", c, "D");
    Produto("ACAB", c, "D", 3);
    Produto("SEMI", c, "D", 11);
    Produto("SEMABREV", c, QString());

    // renaming the top rewrites the branch and the products but finished and semi-finished ones
    Sql(QStringLiteral("UPDATE cadgruh SET descricao = 'X' WHERE id_gru = %1").arg(a));
    EXPECT_EQ(
        Texto(QStringLiteral("SELECT ds_completa || '|' || caminhocompleto FROM cadgruh WHERE id_gru = %1").arg(c)),
        "X C|X B C");
    EXPECT_EQ(DescricaoProduto("MP"), "X C D");
    EXPECT_EQ(DescricaoProduto("ACAB"), "antiga");
    EXPECT_EQ(DescricaoProduto("SEMI"), "antiga");
    // a product without a short description keeps its description
    EXPECT_EQ(DescricaoProduto("SEMABREV"), "antiga");
    // with the setting on they follow too; a change of case alone is a change
    Sql("UPDATE cadpar SET habilitargrupodesprodacab = 1");
    Sql(QStringLiteral("UPDATE cadgruh SET descricao = 'x' WHERE id_gru = %1").arg(a));
    EXPECT_EQ(DescricaoProduto("MP"), "x C D");
    EXPECT_EQ(DescricaoProduto("ACAB"), "x C D");
    EXPECT_EQ(DescricaoProduto("SEMI"), "x C D");
    // no level shown: the short description alone
    Sql(QStringLiteral("UPDATE cadgruh SET mostradescricao = 0 WHERE id_gru IN (%1, %2)").arg(a).arg(c));
    EXPECT_EQ(Texto(QStringLiteral("SELECT '[' || ds_completa || ']' FROM cadgruh WHERE id_gru = %1").arg(c)), "[]");
    EXPECT_EQ(DescricaoProduto("MP"), "D");
}

TEST_F(GrupoHTeste, RamoMovidoParaUmGrupoPosteriorLevaCaminhosEDescricoes)
{
    const int a = Grupo(0, "A");
    const int c = Grupo(a, "C");
    const int d = Grupo(c, "D");
    const int b = Grupo(0, "B");
    Produto("P1", d, "CHAPA");
    Sql(QStringLiteral("UPDATE cadgruh SET descricao = descricao || '' WHERE id_gru = %1").arg(d));
    EXPECT_EQ(DescricaoProduto("P1"), "antiga"); // nothing changed, nothing written
    Sql(QStringLiteral("UPDATE cadgruh SET descricao = 'd' WHERE id_gru = %1").arg(d));
    EXPECT_EQ(DescricaoProduto("P1"), "A C d CHAPA");

    // C (id 2) moves under B (id 4): walked by parent id, D would read C's old path and stay in
    // A's branch; the walk down the links takes it along
    Sql(QStringLiteral("UPDATE cadgruh SET pai = %1 WHERE id_gru = %2").arg(b).arg(c));
    EXPECT_EQ(Caminhos(), "1=1 2=2.1 3=2.1.1 4=2");
    EXPECT_EQ(DescricaoProduto("P1"), "B C d CHAPA");
    EXPECT_EQ(Texto(QStringLiteral("SELECT caminhocompleto FROM cadgruh WHERE id_gru = %1").arg(d)), "B C d");
    // the branch filter by path finds the product under B and no longer under A
    const QString ramo = QStringLiteral(
        "SELECT count(*) FROM cadpro p JOIN cadgruh g ON g.id_gru = p.grupoh "
        "WHERE g.hierarquia LIKE (SELECT hierarquia FROM cadgruh WHERE id_gru = %1) || '%'");
    EXPECT_EQ(Valor(ramo.arg(b)).toInt(), 1);
    EXPECT_EQ(Valor(ramo.arg(a)).toInt(), 0);
}

TEST_F(GrupoHTeste, AtualizacaoDeVariasLinhasFazOEfeitoDeCadaLinhaUmaVez)
{
    const int a = Grupo(0, "A");
    const int b = Grupo(a, "B");
    const int c = Grupo(b, "C");
    const int outro = Grupo(0, "O");
    for (int i = 0; i < 5; ++i)
        Produto(QStringLiteral("C%1").arg(i), c, "P");
    Produto("O1", outro, "P");
    // every write of a product row is counted
    Sql("CREATE TABLE conta_produto (codigo text)");
    Sql("CREATE FUNCTION conta_produto_f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "INSERT INTO conta_produto VALUES (NEW.codigo); RETURN NULL; END $$");
    Sql("CREATE TRIGGER trg_conta_produto AFTER UPDATE ON cadpro FOR EACH ROW EXECUTE FUNCTION conta_produto_f()");

    QSqlQuery q(db->VariavelADODBConnection());
    ASSERT_TRUE(q.exec("BEGIN"));
    ASSERT_TRUE(q.exec("SET LOCAL track_functions = 'pl'")) << qPrintable(q.lastError().text());
    // the top, the middle and another branch in one statement
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE cadgruh SET descricao = descricao || '2' WHERE id_gru IN (%1, %2, %3)")
                           .arg(a)
                           .arg(b)
                           .arg(outro)));
    ASSERT_TRUE(q.exec("SELECT pg_stat_get_xact_function_calls('vk_grupoh_recompoe'::regproc), "
                       "pg_stat_get_xact_function_calls('trg_grupoh_valida_update_f'::regproc)")
                && q.next());
    // one rebuild for the statement; the trigger ran again only for the rebuild's own update of
    // the tree, which it ignores
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 2);
    ASSERT_TRUE(q.exec("COMMIT"));
    EXPECT_EQ(Texto("SELECT string_agg(codigo || ':' || n, ' ' ORDER BY codigo) FROM "
                    "(SELECT codigo, count(*) n FROM conta_produto GROUP BY codigo) x"),
              "C0:1 C1:1 C2:1 C3:1 C4:1 O1:1");
    EXPECT_EQ(DescricaoProduto("C3"), "A2 B2 C P");
    EXPECT_EQ(DescricaoProduto("O1"), "O2 P");

    // rewriting the same values, or touching only the paths, writes no product
    Sql("DELETE FROM conta_produto");
    Sql("UPDATE cadgruh SET descricao = descricao, mostradescricao = mostradescricao, pai = pai");
    Sql("UPDATE cadgruh SET hierarquia = hierarquia");
    EXPECT_EQ(Conta("conta_produto"), 0);
}

TEST_F(GrupoHTeste, ExclusaoRecusadaQuandoORamoTemProdutos)
{
    const int a = Grupo(0, "A");
    const int b = Grupo(a, "B");
    const int c = Grupo(b, "C");
    const int livre = Grupo(0, "L");
    const int sub = Grupo(livre, "LS");
    const int z = Grupo(0, "Z");
    Produto("P", c, "X");
    const QString recusa = QString::fromUtf8("Ação cancelada, existem produtos que utilizam esse(s) grupo(s).");
    EXPECT_TRUE(Recusa(QStringLiteral("DELETE FROM cadgruh WHERE id_gru = %1").arg(a), recusa));
    EXPECT_TRUE(Recusa(QStringLiteral("DELETE FROM cadgruh WHERE id_gru = %1").arg(c), recusa));
    // the branch and its product's group in one statement
    EXPECT_TRUE(Recusa(QStringLiteral("DELETE FROM cadgruh WHERE id_gru IN (%1, %2)").arg(b).arg(c), recusa));
    EXPECT_EQ(Conta("cadgruh"), 6);
    // a group whose path lies under the deleted one's counts too, whatever its parent
    Produto("PZ", z, "X");
    Sql(QStringLiteral("UPDATE cadgruh SET hierarquia = (SELECT hierarquia FROM cadgruh WHERE id_gru = %1) || '.9' "
                       "WHERE id_gru = %2")
            .arg(livre)
            .arg(z));
    EXPECT_TRUE(Recusa(QStringLiteral("DELETE FROM cadgruh WHERE id_gru = %1").arg(livre), recusa));
    // without products the group goes and its sub-group stays
    Sql("DELETE FROM cadpro WHERE codigo = 'PZ'");
    EXPECT_EQ(Erro(QStringLiteral("DELETE FROM cadgruh WHERE id_gru = %1").arg(livre)), "");
    EXPECT_EQ(Conta("cadgruh", QStringLiteral("id_gru = %1").arg(sub)), 1);
    // an empty path selects no branch: the group without products goes although products exist
    Sql(QStringLiteral("UPDATE cadgruh SET hierarquia = '' WHERE id_gru = %1").arg(sub));
    EXPECT_EQ(Erro(QStringLiteral("DELETE FROM cadgruh WHERE id_gru = %1").arg(sub)), "");
    EXPECT_EQ(Conta("cadgruh"), 4);
}

TEST_F(GrupoHTeste, DuasEstacoesIncluindoGruposNoMesmoPaiAoMesmoTempo)
{
    const int pai = Grupo(0, "PAI");
    for (int i = 0; i < 8; ++i)
        Grupo(pai, QStringLiteral("F%1").arg(i));
    // one waits for the other's open transaction, then numbers after it
    db->BenginTrans();
    db->RemoveAll();
    db->Add("Pai", pai);
    db->Add("Descricao", "PRIMEIRO");
    const int primeiro = db->Insert("CadGruH", "ID_Gru").toInt();
    Concorrente outro([this, pai] {
        auto d = AbreOutro();
        d->RemoveAll();
        d->Add("Pai", pai);
        d->Add("Descricao", "SEGUNDO");
        return d->Insert("CadGruH", "ID_Gru");
    });
    testkit::EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    db->CommitTrans();
    const int segundo = outro.Espera().toInt();
    EXPECT_GT(segundo, primeiro);
    // the tenth child widened the paths
    EXPECT_EQ(Caminho(primeiro), "01.09");
    EXPECT_EQ(Caminho(segundo), "01.10");
    EXPECT_EQ(Caminho(pai), "01");

    // two threads adding 30 groups each as fast as they can
    auto inclui = [this, pai](const QString& nome) {
        auto d = AbreOutro();
        int feitos = 0;
        for (int i = 0; i < 30; ++i) {
            d->RemoveAll();
            d->Add("Pai", pai);
            d->Add("Descricao", QString(nome + QString::number(i)));
            feitos += d->Insert("CadGruH", "ID_Gru").toInt() > 0 ? 1 : 0;
        }
        return QVariant(feitos);
    };
    Concorrente um([&] { return inclui("UM"); });
    Concorrente dois([&] { return inclui("DOIS"); });
    EXPECT_EQ(um.Espera().toInt(), 30);
    EXPECT_EQ(dois.Espera().toInt(), 30);
    EXPECT_EQ(Conta("cadgruh"), 71);
    EXPECT_EQ(Valor("SELECT count(DISTINCT hierarquia) FROM cadgruh").toInt(), 71);
    EXPECT_TRUE(ComoOPercursoLiteral());
    // no statement lost a deadlock (each would have been logged before its retry)
    EXPECT_EQ(ctx->Arquivo("Util/ErroDeadLock.txt"), "");
    EXPECT_EQ(ctx->Arquivo("Util/ErroDBFunc.txt"), "");
}

// Dropped as the schema steps drop them and created again by the installer, which then
// composes every group's descriptions and the products' once.
TEST_F(GrupoHTeste, InstaladorCriaOsObjetosEComporAsDescricoes)
{
    RegistraSheets(ctx->ctx);
    const int a = Grupo(0, "A");
    const int b = Grupo(a, "B");
    Produto("P", b, "X");
    // clang-format off
    const std::pair<TipoObjetoBanco, const char*> objetos[] = {
        {TipoObjetoBanco::Gatilho, "TRG_GRUPOH_VALIDA_INSERT"},
        {TipoObjetoBanco::Gatilho, "TRG_GRUPOH_VALIDA_UPDATE"},
        {TipoObjetoBanco::Gatilho, "TRG_GRUPOH_VALIDA_DELETE"},
        {TipoObjetoBanco::Funcao, "PEGA_DESCRICAO_COMPLETA_GRUPOH"},
        {TipoObjetoBanco::Procedimento, "MONTA_HIERARQUIA_GRUPOH"},
    };
    // clang-format on
    for (const auto& o : objetos)
        ASSERT_TRUE(RemoveObjetoBanco(*db, o.first, QLatin1String(o.second))) << o.second;
    Sql(QStringLiteral("UPDATE cadgruh SET descricao = 'NOVO' WHERE id_gru = %1").arg(a));
    EXPECT_EQ(DescricaoProduto("P"), "antiga");

    const auto r = InstaladorObjetos::CriaObjetosBanco(*db);
    for (const auto& o : objetos)
        EXPECT_TRUE(r.criados.contains(QLatin1String(o.second))) << o.second;
    EXPECT_EQ(Texto(QStringLiteral("SELECT ds_completa FROM cadgruh WHERE id_gru = %1").arg(b)), "NOVO B");
    EXPECT_EQ(DescricaoProduto("P"), "NOVO B X");
    // functions replaced, the tree's lock trigger once
    EXPECT_EQ(Conta("pg_proc", "proname LIKE 'trg_grupoh_%'"), 4);
    EXPECT_EQ(Conta("pg_trigger", "tgrelid = 'cadgruh'::regclass AND NOT tgisinternal"), 4);
    EXPECT_TRUE(InstaladorObjetos::CriaObjetosBanco(*db).criados.isEmpty());
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
    // and they work
    Grupo(b, "C");
    EXPECT_EQ(Texto("SELECT caminhocompleto FROM cadgruh WHERE descricao = 'C'"), "NOVO B C");
}

} // namespace
