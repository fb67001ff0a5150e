// The menu and permission catalogue: the list, its rebuild by version, what a rebuild keeps.
#include "dbmaint/CatalogoMenus.h"
#include "dbmaint/tests/SuitePassos.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

TEST(CatalogoMenusLista, ContagensChavesEArvores)
{
    QStringList erros;
    const auto lista = CatalogoMenus::LeArquivo(
        QStringLiteral(
            "10\t0\tCadastros\tmnCad\t0\t1\t0\t\n# comentário\n20\tx\tClientes\tmncli\t1\t1\t0\t\n30\t10\tCurta\n"),
        &erros);
    EXPECT_EQ(lista.size(), 1);
    EXPECT_EQ(erros.size(), 2) << qPrintable(erros.join("; "));

    const QVector<CatalogoMenus::Menu>& menus = CatalogoMenus::Lista();
    ASSERT_EQ(menus.size(), 461);
    QHash<QPair<int, int>, int> porAplicativoETipo;
    QHash<int, const CatalogoMenus::Menu*> porId;
    QSet<QString> chaves;
    int sit = 0;
    for (const auto& m : menus) {
        ++porAplicativoETipo[{m.Aplicativo, m.Tipo}];
        EXPECT_FALSE(porId.contains(m.IdMenu)) << m.IdMenu;
        porId.insert(m.IdMenu, &m);
        const QString chave = QString::number(m.Aplicativo) + QLatin1Char('|') + m.Objeto.toLower();
        EXPECT_FALSE(chaves.contains(chave)) << qPrintable(chave);
        chaves.insert(chave);
        sit += m.Sit;
        EXPECT_FALSE(m.Descricao.contains(QLatin1Char('\''))) << m.IdMenu;
    }
    const QHash<QPair<int, int>, int> esperado{{{1, 1}, 88},  {{1, 2}, 12}, {{0, 1}, 215},
                                               {{0, 2}, 101}, {{2, 1}, 34}, {{2, 2}, 11}};
    EXPECT_EQ(porAplicativoETipo, esperado);
    EXPECT_EQ(sit, 123);

    // each menu entry hangs under an entry of its own application; permissions are at the top
    for (const auto& m : menus) {
        if (m.Tipo == 2) {
            EXPECT_EQ(m.Pai, 0) << m.IdMenu;
            EXPECT_EQ(m.Sit, 0) << m.IdMenu;
            if (m.Aplicativo != 0) {
                EXPECT_TRUE(m.PaiEsp.isEmpty()) << m.IdMenu;
            }
        } else if (m.Pai != 0) {
            ASSERT_TRUE(porId.contains(m.Pai)) << m.IdMenu;
            EXPECT_EQ(porId.value(m.Pai)->Aplicativo, m.Aplicativo) << m.IdMenu;
            EXPECT_EQ(porId.value(m.Pai)->Tipo, 1) << m.IdMenu;
        }
    }

    struct Caso {
        int id, pai;
        const char* descricao;
        const char* objeto;
        int sit, tipo, aplicativo;
        const char* paiEsp;
    };
    // clang-format off
    const Caso casos[] = {
        {10, 0, "Cadastros", "mnCad", 0, 1, 0, ""},
        {1720, 1710, "&Clientes", "MnCli", 1, 1, 1, ""},
        {2230, 2220, "&Usuario", "mnuUsuario", 1, 1, 1, ""},
        {2220, 2170, "&Segurança", "mnuSegu", 0, 1, 1, ""},
        {3602, 3601, "Relatório de Fechamento", "mnOutRelFech", 1, 1, 0, ""},
        {5086, 0, "Bloquear Campo \"MC\" e \"MC Extra\" na Tela de Cadastro de Produtos", "BloCampoMCCadPro", 0, 2, 0, "mnpro"},
        {5110, 0, "Bloqueia Alterar O.S. Matriz", "BloqAltOSMatriz", 0, 2, 1, ""},
        {2750, 0, "Alterar valores de peças (Bloquear)", "OS3AltValPec", 0, 2, 2, ""},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(porId.contains(c.id));
        const auto& m = *porId.value(c.id);
        EXPECT_EQ(m.Pai, c.pai);
        EXPECT_EQ(m.Descricao, QString::fromUtf8(c.descricao));
        EXPECT_EQ(m.Objeto, QString::fromUtf8(c.objeto));
        EXPECT_EQ(m.Sit, c.sit);
        EXPECT_EQ(m.Tipo, c.tipo);
        EXPECT_EQ(m.Aplicativo, c.aplicativo);
        EXPECT_EQ(m.PaiEsp, QString::fromUtf8(c.paiEsp));
    }
    int comAspas = 0;
    for (const auto& m : menus)
        comAspas += m.Descricao.contains(QLatin1Char('"')) ? 1 : 0;
    EXPECT_EQ(comAspas, 11);
}

class CatalogoMenusBanco : public SuitePassos {
protected:
    QString Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql)) << qPrintable(sql) << qPrintable(q.lastError().text());
        if (!q.next())
            return QStringLiteral("<nenhuma>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }
    void Atualiza() { CatalogoMenus::AtualizaMenus(*banco->Principal()); }
    // A row of our own that only an emptied table loses.
    void Marca()
    {
        Sql("INSERT INTO CadMenus (ID_Menu, Descricao, Objeto, Aplicativo, Tipo) VALUES (99999, 'x', 'mnMarca', 1, 1)");
    }
    bool Marcado() { return Valor("SELECT count(*) FROM CadMenus WHERE ID_Menu = 99999") == "1"; }
};

TEST_F(CatalogoMenusBanco, ReconstroiSoQuandoAVersaoGravadaEAnterior)
{
    // a database fresh from the schema upgrade gets the catalogue at the current version
    Atualiza();
    EXPECT_EQ(Valor("SELECT UltimoNivel FROM CadPar"), "202");
    EXPECT_EQ(db->RecordCount("CadMenus"), 461);
    Sql("CREATE TABLE cadpar_copia AS SELECT * FROM CadPar");
    // a database whose parameter row is missing has no upgrade counter either
    Sql("ALTER TABLE CadPar ALTER COLUMN Ultimo DROP NOT NULL");

    struct Caso {
        const char* nome;
        const char* preparo;
        bool reconstroi;
    };
    // clang-format off
    const Caso casos[] = {
        {"200", "UPDATE CadPar SET UltimoNivel = '200'", true},
        {"nulo", "UPDATE CadPar SET UltimoNivel = NULL", true},
        {"sem linha", "DELETE FROM CadPar", true},
        {"201", "UPDATE CadPar SET UltimoNivel = '201'", true},
        {"202", "UPDATE CadPar SET UltimoNivel = '202'", false},
        {"203", "UPDATE CadPar SET UltimoNivel = '203'", false},
    };
    // clang-format on
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM CadPar");
        Sql("INSERT INTO CadPar SELECT * FROM cadpar_copia");
        Sql(c.preparo);
        Marca();
        Atualiza();
        EXPECT_EQ(Marcado(), !c.reconstroi);
        EXPECT_EQ(db->RecordCount("CadMenus", "ID_Menu <> 99999"), 461);
        EXPECT_EQ(db->RecordCount("CadPar"), 1);
        if (c.reconstroi) {
            EXPECT_EQ(Valor("SELECT UltimoNivel FROM CadPar"), "202");
        }
        Sql("DELETE FROM CadMenus WHERE ID_Menu = 99999");
    }
    // without a row, the one written holds only the version
    Sql("DELETE FROM CadPar");
    Atualiza();
    EXPECT_EQ(Valor("SELECT Ultimo FROM CadPar"), "<null>");

    Sql("DELETE FROM CadPar");
    Sql("INSERT INTO CadPar SELECT * FROM cadpar_copia");
    Sql("DROP TABLE cadpar_copia");
    Sql("ALTER TABLE CadPar ALTER COLUMN Ultimo SET NOT NULL");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(CatalogoMenusBanco, UmaReconstrucaoPorVersaoQueGuardaDireitosETextos)
{
    Sql("UPDATE CadPar SET UltimoNivel = '200'");
    Sql("DELETE FROM CadNivel");
    Sql("INSERT INTO CadNivel (Grupo, Objeto, Aplicativo, Inserir, Alterar, Apagar, SomenteEmp) "
        "VALUES (5, 'MnCli', 1, 0, 1, 0, 0), (5, 'mnObjetoAntigo', 1, 0, 0, 0, 0)");
    // a schema step that rewrites descriptions, run over the stale catalogue
    Roda(5817);
    EXPECT_EQ(Valor("SELECT Descricao FROM CadMenus WHERE ID_Menu = 1090"),
              "Relatório de Plano de Conta / Plano de Contas");

    Atualiza();
    EXPECT_EQ(Valor("SELECT Descricao FROM CadMenus WHERE ID_Menu = 1090"),
              "Relatório de Centro de Custo / Plano de Contas");
    EXPECT_EQ(Valor("SELECT Descricao FROM CadMenus WHERE ID_Menu = 109"), "Centro de Custo");
    // rights are keyed by object, so every one stays, also one the catalogue no longer holds
    EXPECT_EQ(Valor("SELECT string_agg(Objeto || ':' || Alterar, ',' ORDER BY Objeto) FROM CadNivel WHERE Grupo = 5"),
              "MnCli:1,mnObjetoAntigo:0");
    EXPECT_EQ(Valor("SELECT Tipo FROM CadMenus WHERE Objeto = 'mncli' AND Aplicativo = 1"), "1");

    // the second start-up finds the version and writes nothing
    Marca();
    Atualiza();
    EXPECT_TRUE(Marcado());
    Sql("DELETE FROM CadMenus WHERE ID_Menu = 99999");

    const auto porAplicativoETipo = [&](int aplicativo, int tipo) {
        return db->RecordCount("CadMenus", QStringLiteral("Aplicativo = %1 AND Tipo = %2").arg(aplicativo).arg(tipo));
    };
    EXPECT_EQ(porAplicativoETipo(1, 1), 88);
    EXPECT_EQ(porAplicativoETipo(1, 2), 12);
    EXPECT_EQ(porAplicativoETipo(0, 1), 215);
    EXPECT_EQ(porAplicativoETipo(0, 2), 101);
    EXPECT_EQ(porAplicativoETipo(2, 1), 34);
    EXPECT_EQ(porAplicativoETipo(2, 2), 11);
    EXPECT_EQ(Valor("SELECT Descricao FROM CadMenus WHERE ID_Menu = 5081"),
              "Bloquear Campo \"Ped. Recebido\" no Pedido de Compra");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

TEST_F(CatalogoMenusBanco, ComandoQueFalhaNaoParaAReconstrucao)
{
    // another workstation's row in the way of one insert: reported, the rest written, version stored
    Sql("UPDATE CadPar SET UltimoNivel = '0'");
    Sql("CREATE FUNCTION teste_recria_1720() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.ID_Menu = 1710 THEN INSERT INTO CadMenus (ID_Menu, Objeto, Aplicativo) VALUES (1720, 'outro', 9); END "
        "IF; "
        "RETURN NEW; END $$");
    Sql("CREATE TRIGGER teste_recria_1720 AFTER INSERT ON CadMenus FOR EACH ROW EXECUTE FUNCTION teste_recria_1720()");
    Sql("CREATE UNIQUE INDEX teste_id_menu ON CadMenus (ID_Menu)");
    Atualiza();
    Sql("DROP TRIGGER teste_recria_1720 ON CadMenus");
    Sql("DROP FUNCTION teste_recria_1720()");
    Sql("DROP INDEX teste_id_menu");
    EXPECT_EQ(ctx->dialogos.caixas.size(), 1);
    EXPECT_EQ(db->RecordCount("CadMenus"), 461);
    EXPECT_EQ(Valor("SELECT Objeto FROM CadMenus WHERE ID_Menu = 1720"), "outro");
    EXPECT_EQ(Valor("SELECT UltimoNivel FROM CadPar"), "202");
    // the next version change writes it again
    Sql("UPDATE CadPar SET UltimoNivel = '0'");
    ctx->dialogos.Limpa();
    Atualiza();
    EXPECT_EQ(Valor("SELECT Objeto FROM CadMenus WHERE ID_Menu = 1720"), "MnCli");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

} // namespace
