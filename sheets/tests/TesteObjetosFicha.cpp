// The sheet objects: unit cost and time, the operation-line view, the next drawing revision and
// the trigger that carries a product's new drawing reference.
#include "SuiteSheets.h"

#include <QRegularExpression>

namespace {

class ObjetosFichaTeste : public SuiteSheets {};

TEST_F(ObjetosFichaTeste, CustoETempoDaFicha)
{
    Sql("INSERT INTO cadcli (codicli) VALUES (1)");
    // sheets 1 to 3: the same lines, the customer supplying material, services, or neither
    Sql("INSERT INTO cadficha (nrorc, cliente, mpcli, tratcli) VALUES (1, 1, 1, 0), (2, 1, 1, 1), (3, 1, 0, 0), (4, 1, "
        "0, 0)");
    for (int ficha : {1, 2, 3, 9})
        Sql(QStringLiteral(
                "INSERT INTO caditemorc (nrorc, tipo, par7, par6) VALUES (%1, 'PT', 10, 2), (%1, 'pt', NULL, 3), "
                "(%1, 'MP', 5, 100), (%1, 'TT', 3, 7), (%1, 'AG', 2, 7), (%1, 'IN', 1, 7), (%1, 'LK', 50, 7), "
                "(%1, 'MZ', 50, 7), (%1, 'DS', 50, 7), (%1, 'EX', 50, 7)")
                .arg(ficha));
    // a sheet whose every cost is null
    Sql("INSERT INTO caditemorc (nrorc, tipo, par7) VALUES (4, 'PT', NULL), (4, 'MP', NULL), (4, 'IN', NULL)");
    const struct {
        int ficha;
        const char* custo;
        const char* tempo;
        // clang-format off
    } casos[] = {
        {1, "16", "5"}, {2, "13", "5"}, {3, "21", "5"},
        {4, "0", "0"},  // null costs add up to 0, not null
        {9, "13", "5"}, // lines without a sheet row: no flags, so no material or services
        {8, "0", "0"},  // nothing at all
    };
    // clang-format on
    for (const auto& c : casos) {
        EXPECT_EQ(Texto(QStringLiteral("SELECT get_custo_ficha(%1)::text").arg(c.ficha)), c.custo) << c.ficha;
        EXPECT_EQ(Texto(QStringLiteral("SELECT get_tempo_ficha(%1)::text").arg(c.ficha)), c.tempo) << c.ficha;
    }
    // the view: the operation lines with every column of the line table
    EXPECT_EQ(Conta("vw_ficha_pt"), 9);
    EXPECT_EQ(Conta("vw_ficha_pt", "tipo <> 'PT'"), 0);
    EXPECT_EQ(
        Valor("SELECT count(*) FROM pg_attribute WHERE attrelid = 'vw_ficha_pt'::regclass AND attnum > 0").toInt(),
        Valor("SELECT count(*) FROM pg_attribute WHERE attrelid = 'caditemorc'::regclass AND attnum > 0 "
              "AND NOT attisdropped")
            .toInt());
}

TEST_F(ObjetosFichaTeste, ProximaRevisaoDoDesenho)
{
    Sql("INSERT INTO cadcli (codicli) VALUES (1), (2)");
    const struct {
        const char* desenho;
        QStringList fichas;
        QStringList registros; // CadDesRev
        const char* esperado;
        // clang-format off
    } casos[] = {
        {"D1", {"9", "10"}, {}, "10"}, // greatest in text order is 9
        {"D2", {"B"}, {}, "C"},
        {"D3", {"AB"}, {}, ""},
        {"D4", {}, {}, ""},
        {"D5", {QString::fromUtf8("ÿ")}, {}, "1"}, // code 255: no next character
        {"D6", {}, {"3"}, "4"},                       // known only from the revision records
        {"D7", {"2"}, {"C"}, "D"},                     // both tables: "C" is above "2"
        {"D8", {"A "}, {}, "B"},                       // one character once trailing blanks go
        {"D9", {"z"}, {}, "{"},
        {"D10", {QString::fromUtf8("€")}, {}, "\u0081"}, // by the Windows-1252 code
        {"D11", {QString::fromUtf8("‰")}, {}, "Š"},
    };
    // clang-format on
    int nr = 100;
    for (const auto& c : casos) {
        for (const QString& r : c.fichas) {
            QSqlQuery q(db->VariavelADODBConnection());
            q.prepare("INSERT INTO cadficha (nrorc, cliente, desenho, revisao) VALUES (?, 1, ?, ?)");
            q.addBindValue(++nr);
            q.addBindValue(QString::fromLatin1(c.desenho));
            q.addBindValue(r);
            ASSERT_TRUE(q.exec()) << qPrintable(q.lastError().text());
        }
        for (const QString& r : c.registros) {
            QSqlQuery q(db->VariavelADODBConnection());
            q.prepare("INSERT INTO caddesrev (cliente, desenho, revisao, criadapor) VALUES (1, ?, ?, 'X')");
            q.addBindValue(QString::fromLatin1(c.desenho));
            q.addBindValue(r);
            ASSERT_TRUE(q.exec()) << qPrintable(q.lastError().text());
        }
    }
    // another customer's revisions of the same drawing do not count
    Sql("INSERT INTO cadficha (nrorc, cliente, desenho, revisao) VALUES (1, 2, 'D2', 'X')");
    for (const auto& c : casos) {
        QSqlQuery q(db->VariavelADODBConnection());
        q.prepare("SELECT get_revisao_nova(?, ?)");
        q.addBindValue(1);
        q.addBindValue(QString::fromLatin1(c.desenho).toLower()); // drawings compare without regard to case
        ASSERT_TRUE(q.exec() && q.next()) << c.desenho << qPrintable(q.lastError().text());
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(c.esperado)) << c.desenho;
        EXPECT_FALSE(q.value(0).isNull()) << c.desenho;
    }
    // numeric to the old server's test but no whole number: the conversion fails
    Sql("INSERT INTO cadficha (nrorc, cliente, desenho, revisao) VALUES (200, 1, 'E1', '1.5'), (201, 1, 'E2', '1e5')");
    for (const char* desenho : {"E1", "E2"})
        EXPECT_TRUE(Erro(QStringLiteral("SELECT get_revisao_nova(1, '%1')").arg(QLatin1String(desenho)))
                        .contains("invalid input syntax for type integer"))
            << desenho;
}

// One statement that changes several products at once.
class ReferenciaProdutoTeste : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Sql("INSERT INTO cadcli (codicli) VALUES (1), (2)");
        Sql("INSERT INTO cadpro (codigo, cliente, ref, tipoproduto) VALUES "
            "('P1', 1, 'A', 3), ('P2', 1, 'B', 11), ('P3', 1, 'C', 3), ('P4', 1, 'D', 1), ('P5', 1, NULL, 3), "
            "('P6', 1, 'F', 1), ('S1', 1, 'A', 9), ('S2', 2, 'A', 9), ('S3', 1, 'C', 9)");
        Sql("INSERT INTO cadficha (nrorc, cliente, desenho) VALUES (1, 1, 'A'), (2, 2, 'A'), (3, 1, 'B'), (4, 1, 'C'), "
            "(5, 1, 'D'), (6, 1, 'F'), (7, 1, 'a')");
        Sql("INSERT INTO caddesenho (auto, cliente, desenho) OVERRIDING SYSTEM VALUE VALUES (1, 1, 'a'), (2, 2, 'A'), "
            "(3, 1, 'C'), (4, 1, 'F')");
        Sql("INSERT INTO cadped (nrped) VALUES (1)");
        Sql("INSERT INTO cadpeditem (auto, nrped, codpro, desenho) OVERRIDING SYSTEM VALUE VALUES "
            "(1, 1, 'P1', 'velho'), (2, 1, 'P2', 'velho'), (3, 1, 'P3', 'velho'), (4, 1, 'P4', 'velho'), "
            "(5, 1, 'P5', 'velho'), (6, 1, 'P6', 'velho')");
        Sql("INSERT INTO cados (nrserv, cliente, interno) VALUES (1, 1, 'A'), (2, 2, 'A'), (3, 1, 'C'), (4, 1, 'D'), "
            "(5, 1, 'B')");
        Sql("INSERT INTO cadpos (auto, codpro, bruta) OVERRIDING SYSTEM VALUE VALUES "
            "(1, 'P1', 'velho'), (2, 'P2', 'velho'), (3, 'P3', 'velho'), (4, 'P4', 'velho'), (5, 'P5', 'velho'), "
            "(6, 'P6', 'velho')");
    }

    QString Coluna(const QString& tabela, const QString& chave, const QString& coluna)
    {
        return Texto(QStringLiteral("SELECT string_agg(%2 || '=' || coalesce(%3::text, '-'), ' ' ORDER BY %2) FROM %1")
                         .arg(tabela, chave, coluna));
    }
    QString Tudo()
    {
        return Coluna("cadficha", "nrorc", "desenho") + " | " + Coluna("caddesenho", "auto", "desenho") + " | "
            + Coluna("cadpeditem", "auto", "desenho") + " | " + Coluna("cados", "nrserv", "interno") + " | "
            + Coluna("cadpos", "auto", "bruta") + " | " + Coluna("cadpro", "codigo", "ref");
    }
};

TEST_F(ReferenciaProdutoTeste, UmaAtualizacaoDeVariosProdutos)
{
    // P1 finished, new reference; P2 unchanged; P3 3 -> 1 and P4 1 -> 3, both with a new
    // reference; P5 from null to a value; P6 a raw material with a new reference
    Sql("UPDATE cadpro p SET ref = v.ref, tipoproduto = v.tipo FROM (VALUES "
        "('P1', 'A2', 3), ('P2', 'B', 11), ('P3', 'C2', 1), ('P4', 'D2', 3), ('P5', 'E', 3), ('P6', 'F2', 1)) "
        "v(codigo, ref, tipo) WHERE p.codigo = v.codigo");
    EXPECT_EQ(Coluna("cadficha", "nrorc", "desenho"), "1=A2 2=A 3=B 4=C 5=D 6=F 7=A2");
    EXPECT_EQ(Coluna("caddesenho", "auto", "desenho"), "1=A2 2=A 3=C 4=F");
    // order lines take the new type alone: P4 too, P3 not; unchanged references are written again
    EXPECT_EQ(Coluna("cadpeditem", "auto", "desenho"), "1=A2 2=B 3=velho 4=D2 5=E 6=velho");
    EXPECT_EQ(Coluna("cados", "nrserv", "interno"), "1=A2 2=A 3=C 4=D 5=B");
    // positions of products that were and are made, whatever they held
    EXPECT_EQ(Coluna("cadpos", "auto", "bruta"), "1=A2 2=B 3=velho 4=velho 5=E 6=velho");
    EXPECT_EQ(Coluna("cadpro", "codigo", "ref"), "P1=A2 P2=B P3=C2 P4=D2 P5=E P6=F2 S1=A2 S2=A S3=C");
}

TEST_F(ReferenciaProdutoTeste, SemReferenciaMudadaNadaMuda)
{
    const QString antes = Tudo();
    // clang-format off
    const char* casos[] = {
        "UPDATE cadpro SET ref = 'a' WHERE codigo = 'P1'",                       // case only
        "UPDATE cadpro SET ref = 'E' WHERE codigo = 'P5'",                       // from null
        "UPDATE cadpro SET ref = NULL WHERE codigo = 'P2'",                      // to null
        "UPDATE cadpro SET ref = 'C2', tipoproduto = 1 WHERE codigo = 'P3'",     // no longer made
        "UPDATE cadpro SET ref = 'F2' WHERE codigo = 'P6'",                      // raw material
        "UPDATE cadpro SET descricao = 'x'",                                     // every row, no reference
        "UPDATE cadpro SET ref = 'Z' WHERE codigo = 'nenhum'",                   // no row
    };
    // clang-format on
    for (const char* sql : casos) {
        db->BenginTrans();
        Sql(QLatin1String(sql));
        EXPECT_EQ(Tudo().replace(QRegularExpression("P[1-6]=[^ ]*"), QString()),
                  QString(antes).replace(QRegularExpression("P[1-6]=[^ ]*"), QString()))
            << sql;
        db->RollBackTrans();
    }
}

TEST_F(ReferenciaProdutoTeste, ErroNoGatilhoDesfazAAtualizacao)
{
    Sql("CREATE FUNCTION recusa_os() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'O.S. recusada'; END $$");
    Sql("CREATE TRIGGER trg_recusa_os BEFORE UPDATE ON cados FOR EACH ROW EXECUTE FUNCTION recusa_os()");
    const QString antes = Tudo();
    EXPECT_TRUE(Erro("UPDATE cadpro SET ref = 'A2' WHERE codigo = 'P1'").contains("O.S. recusada"));
    EXPECT_EQ(Tudo(), antes);
}

} // namespace
