// Code and unit changes on the server: the columns they rewrite, both modes, the change log, the
// keys they leave alone, and failures that change nothing.
#include "BaseImpostos.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// The columns each change rewrites, as its text lists them ("table.column").
const char* const kColunasReescritas = "SELECT m[1] || '.' || m[2] FROM pg_proc p, regexp_matches(p.prosrc, 'UPDATE "
                                       "([a-z_0-9]+) x SET ([a-z_0-9]+) =', 'g') m"
                                       " WHERE p.proname = '%1' ORDER BY 1";

// Keys onto the product, customer and payment-term registers that no change rewrites: a type-0
// change (and every payment-term change) of a code used there is refused by the key.
const QStringList kChavesNaoReescritas{"cadcontratoequip.codcliinstalacao -> cadcli",
                                       "cadmanuplanmat.produto -> cadpro",
                                       "cadommat.produto -> cadpro",
                                       "cadorctez.cliente -> cadcli",
                                       "cadorctez.codpra -> cadpra",
                                       "cadpedcotacao.codpra -> cadpra",
                                       "cadsolicassist.codcli2 -> cadcli"};

// Product OLD with its per-company row, its registers and its uses; NEW already registered.
const char* const kProduto = R"(
INSERT INTO cadusu (id_usu, usunom, inativo) VALUES (41, 'ANA', 1), (42, 'ANA', 0) ON CONFLICT DO NOTHING;
INSERT INTO cadpro (codigo, nome1, usuarioalt) VALUES ('OLD', 'Chapa 2mm', 'BIA - antes'), ('NEW', 'Chapa', NULL);
INSERT INTO cadproemp (codigo, idempresa) VALUES ('OLD', 1);
INSERT INTO cadprocli (codpro, codcli) VALUES ('OLD', NULL);
INSERT INTO cadmovest (produto, quant) VALUES ('OLD', 5), ('NEW', 1);
INSERT INTO cadpedven (nrped, produto, quant) VALUES (1, 'OLD', 2);
INSERT INTO cadpedsev (nrserv, tipo, produto) VALUES (1, 'P', 'OLD'), (1, 'S', 'OLD');
INSERT INTO caditemorc (tipo, par1) VALUES ('MP', 'OLD'), ('PT', 'OLD'), ('IN', 'old');
INSERT INTO cadalt (usuario, tela, ref, aplicativo) VALUES (1, 'FrmCadPro', 'OLD', 0), (1, 'FrmCadCli', 'OLD', 0);
)";

// What the tests of this suite write, so that each starts from the template's rows.
const char* const kLimpa = R"(
DELETE FROM tb_erro; DELETE FROM cadaltdad; DELETE FROM cadalt; DELETE FROM cadommat; DELETE FROM cadmovest;
DELETE FROM cadpedven; DELETE FROM cadpedsev; DELETE FROM caditemorc; DELETE FROM cadprocli; DELETE FROM cadatividade;
DELETE FROM cadorc; DELETE FROM cadnotdad; DELETE FROM cadorctez; DELETE FROM cadped WHERE nrped = 77;
DELETE FROM cadproemp WHERE codigo IN ('OLD', 'NEW'); DELETE FROM cadunidade WHERE unidade IN ('UN', 'PC', 'KG');
DELETE FROM cadpro WHERE codigo IN ('OLD', 'NEW', 'U1', 'U2'); DELETE FROM cadcli WHERE codicli BETWEEN 811 AND 814;
DELETE FROM cadpra WHERE codprazo BETWEEN 901 AND 903;
)";

class TrocaCodigoTeste : public pedidos::SuitePedidos {
protected:
    void SetUp() override
    {
        SuitePedidos::SetUp();
        Sql(QString::fromUtf8(kLimpa));
    }
    // A row that holds a code under a key the changes leave alone; its other parents (maintenance
    // orders, quote statuses) are not what the test is about, so their keys are not checked on
    // this insert. The key onto the register is checked again when the change deletes the code.
    void SemOutrosPais(const QString& insert)
    {
        Sql(QStringLiteral("SET session_replication_role = replica; %1; SET session_replication_role = DEFAULT")
                .arg(insert));
    }
    QStringList Reescritas(const QString& funcao) { return Linhas(QString::fromUtf8(kColunasReescritas).arg(funcao)); }
    // table.column=count for every rewritten column that still holds valor
    QStringList OndeAinda(const QString& funcao, const QString& valor, const QStringList& fora = {})
    {
        QStringList r;
        for (const QString& tc : Reescritas(funcao)) {
            if (fora.contains(tc))
                continue;
            const QStringList p = tc.split(QLatin1Char('.'));
            const int n =
                Valor(QStringLiteral("SELECT count(*) FROM %1 WHERE %2::text = '%3'").arg(p[0], p[1], valor)).toInt();
            if (n)
                r << QStringLiteral("%1=%2").arg(tc).arg(n);
        }
        return r;
    }
    QStringList Log()
    {
        return Linhas(
            "SELECT a.usuario || '|' || a.tela || '|' || a.ref || '|' || d.campo || '|' || d.valant || '|' || d.valpos"
            " || '|' || d.msg FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo ORDER BY a.codigo");
    }
};

// Every listed table and column is in the schema (a rewrite of a missing one would fail every call).
TEST_F(TrocaCodigoTeste, ColunasDoCatalogo)
{
    const QStringList funcoes{"trocacodigoproduto", "trocacodigocliente", "trocacodigoprazo", "trocaunidade"};
    const QList<int> quantas{51, 36, 10, 15};
    for (int i = 0; i < funcoes.size(); ++i) {
        const QStringList colunas = Reescritas(funcoes[i]);
        EXPECT_EQ(colunas.size(), quantas[i]) << qPrintable(funcoes[i]);
        for (const QString& tc : colunas) {
            const QStringList p = tc.split(QLatin1Char('.'));
            EXPECT_TRUE(Valor(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass('%1')"
                                             " AND attname = '%2' AND NOT attisdropped")
                                  .arg(p[0], p[1]))
                            .toBool())
                << qPrintable(funcoes[i] + ": " + tc);
        }
    }
}

// Every foreign key onto the three registers is either rewritten by its change or one of the
// known keys left alone; a schema step that adds a key shows up here by name.
TEST_F(TrocaCodigoTeste, ChavesQueNenhumaTrocaReescreve)
{
    const QList<QPair<QString, QString>> registros{{"cadpro", "trocacodigoproduto"},
                                                   {"cadcli", "trocacodigocliente"},
                                                   {"cadpra", "trocacodigoprazo"}};
    QStringList deixadas;
    for (const auto& [tabela, funcao] : registros) {
        const QStringList reescritas = Reescritas(funcao);
        const QStringList chaves = Linhas(
            QStringLiteral("SELECT c.conrelid::regclass::text || '.' || a.attname FROM pg_constraint c"
                           " JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = c.conkey[1]"
                           " WHERE c.contype = 'f' AND c.confrelid = '%1'::regclass ORDER BY 1")
                .arg(tabela));
        EXPECT_FALSE(chaves.isEmpty()) << qPrintable(tabela);
        for (const QString& chave : chaves)
            if (!reescritas.contains(chave))
                deixadas << chave + QStringLiteral(" -> ") + tabela;
    }
    deixadas.sort();
    EXPECT_EQ(deixadas, kChavesNaoReescritas);
}

TEST_F(TrocaCodigoTeste, ProdutoTipoZero)
{
    Sql(QString::fromUtf8(kProduto));
    EXPECT_EQ(Valor("SELECT trocacodigoproduto(0, 'old', 'NEW', 'ana')").toInt(), 1);
    // nothing listed holds the old code but the operation line and the service line
    EXPECT_EQ(OndeAinda("trocacodigoproduto", "OLD", {"cadalt.ref"}),
              (QStringList{"caditemorc.par1=1", "cadpedsev.produto=1"}));
    EXPECT_EQ(Linhas("SELECT tipo, par1 FROM caditemorc ORDER BY auto"), (QStringList{"MP|NEW", "PT|OLD", "IN|NEW"}));
    EXPECT_EQ(Linhas("SELECT tipo, produto FROM cadpedsev ORDER BY auto"), (QStringList{"P|NEW", "S|OLD"}));
    EXPECT_EQ(Linhas("SELECT codpro FROM cadprocli"), QStringList{"NEW"});
    EXPECT_EQ(Conta("cadpro", "codigo = 'OLD'"), 0);
    EXPECT_EQ(Conta("cadproemp", "codigo = 'OLD'"), 0);
    // the register's earlier headers show the new code; other screens' headers stay
    EXPECT_EQ(Linhas("SELECT tela, ref FROM cadalt WHERE aplicativo = 0 AND usuario = 1 ORDER BY codigo"),
              (QStringList{"FrmCadPro|NEW", "FrmCadCli|OLD"}));
    EXPECT_EQ(Log(), QStringList{QString::fromUtf8("42|FrmCadPro|NEW|Codigo|old|NEW|Alterado o código do produto")});
}

TEST_F(TrocaCodigoTeste, ProdutoOutroTipo)
{
    Sql(QString::fromUtf8(kProduto));
    EXPECT_EQ(Valor("SELECT trocacodigoproduto(1, 'OLD', 'NEW', 'ANA')").toInt(), 1);
    EXPECT_EQ(Linhas("SELECT produto, quant::float8 FROM cadmovest ORDER BY codigo"), (QStringList{"NEW|5", "NEW|1"}));
    // the registers and the product stay
    EXPECT_EQ(Linhas("SELECT codpro FROM cadprocli"), QStringList{"OLD"});
    EXPECT_EQ(Conta("cadproemp", "codigo = 'OLD'"), 1);
    EXPECT_EQ(Valor("SELECT nome1 FROM cadpro WHERE codigo = 'OLD'").toString(),
              "MOV. PASSADAS P/ PROD: NEW Chapa 2mm");
    EXPECT_TRUE(Valor("SELECT usuarioalt ~ '^ANA - [A-Z][a-z]{2} [ 0-9]\\d \\d{4} [ 1]\\d:\\d\\d[AP]M BIA - antes$'"
                      " FROM cadpro WHERE codigo = 'OLD'")
                    .toBool())
        << qPrintable(Valor("SELECT usuarioalt FROM cadpro WHERE codigo = 'OLD'").toString());
    EXPECT_EQ(Log(), QStringList{"42|FrmCadPro|OLD|Codigo|OLD|NEW|Mov. passadas p/ produto: NEW"});
    // the notes are cut at 255
    Sql("UPDATE cadpro SET nome1 = repeat('x', 250), usuarioalt = repeat('y', 250) WHERE codigo = 'OLD'");
    EXPECT_EQ(Valor("SELECT trocacodigoproduto(1, 'OLD', 'NEW', 'ANA')").toInt(), 1);
    EXPECT_EQ(Valor("SELECT length(nome1) || '/' || length(usuarioalt) FROM cadpro WHERE codigo = 'OLD'").toString(),
              "255/255");
}

// A key the change does not rewrite refuses the deletion of the old product: nothing changes.
TEST_F(TrocaCodigoTeste, ChaveNaoReescritaDesfazTudo)
{
    Sql(QString::fromUtf8(kProduto));
    SemOutrosPais("INSERT INTO cadommat (om, produto, qtd) VALUES (1, 'OLD', 1)");
    const QString estado = QStringLiteral(
        "SELECT (SELECT string_agg(produto, ',' ORDER BY codigo) FROM cadmovest) || '/'"
        " || (SELECT string_agg(par1, ',' ORDER BY auto) FROM caditemorc) || '/' || (SELECT count(*) FROM cadpro) || "
        "'/'"
        " || (SELECT count(*) FROM cadalt) || '/' || (SELECT string_agg(ref, ',' ORDER BY codigo) FROM cadalt)");
    const QString antes = Valor(estado).toString();
    EXPECT_EQ(Valor("SELECT trocacodigoproduto(0, 'OLD', 'NEW', 'ANA')").toInt(), 0);
    EXPECT_EQ(Valor(estado).toString(), antes);
    EXPECT_EQ(Valor("SELECT errornumber || '|' || errorprocedure FROM tb_erro").toString(), "23503|trocacodigoproduto");
}

TEST_F(TrocaCodigoTeste, Cliente)
{
    Sql("INSERT INTO cadcli (codicli, nomecli, obssistema) VALUES (811, 'Antiga', NULL), (812, 'Nova Ltda', 'nota "
        "antiga');"
        "INSERT INTO cadatividade (tipoatividade, statusatividade, assunto, responsavel, cliente, tiporef, referente) "
        "VALUES"
        " (1, 1, 'a', 1, 811, 1, 811), (1, 1, 'b', 1, NULL, 2, 811);"
        "INSERT INTO cadorc (nrped, codcli, cliente) VALUES (9001, 811, 'Antiga');"
        "INSERT INTO cadnotdad (codcli, clifo) VALUES (811, 'C'), (811, 'F');"
        "INSERT INTO cadpedven (nrped, cliente) VALUES (3, 811)");
    // other types: the old customer stays, the new one notes the move
    EXPECT_EQ(Valor("SELECT trocacodigocliente(1, 811, 812, 'ANA')").toInt(), 1);
    EXPECT_EQ(Linhas("SELECT coalesce(cliente::text, '-'), tiporef, referente FROM cadatividade ORDER BY auto"),
              (QStringList{"812|1|812", "-|2|811"}));
    EXPECT_EQ(Linhas("SELECT codcli, cliente FROM cadorc"), QStringList{"812|Nova Ltda"});
    EXPECT_EQ(Linhas("SELECT clifo, codcli FROM cadnotdad ORDER BY auto"), (QStringList{"C|812", "F|811"}));
    EXPECT_EQ(Conta("cadcli", "codicli = 811"), 1);
    EXPECT_TRUE(Valor("SELECT obssistema ~ '^MOV. REC DO CLI: 811 - ANA - [A-Z][a-z]{2} [ 0-9]\\d \\d{4} [ "
                      "1]\\d:\\d\\d[AP]M    nota antiga$'"
                      " FROM cadcli WHERE codicli = 812")
                    .toBool())
        << qPrintable(Valor("SELECT obssistema FROM cadcli WHERE codicli = 812").toString());
    // type 0: moved back and the old record deleted
    EXPECT_EQ(Valor("SELECT trocacodigocliente(0, 812, 811, 'ANA')").toInt(), 1);
    EXPECT_EQ(Conta("cadcli", "codicli = 812"), 0);
    EXPECT_EQ(Linhas("SELECT codcli, cliente FROM cadorc"), QStringList{"811|Antiga"});
    EXPECT_EQ(OndeAinda("trocacodigocliente", "812"), QStringList{});
    // a customer of this system's quotes cannot go: everything stays
    SemOutrosPais(
        "INSERT INTO cadorctez (orcamento, criadopor, situacao, cliente, empresa, codpra) VALUES (1, 1, 1, 811, 1,"
        " (SELECT min(codprazo) FROM cadpra))");
    Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (813, 'Outra')");
    EXPECT_EQ(Valor("SELECT trocacodigocliente(0, 811, 813, 'ANA')").toInt(), 0);
    EXPECT_EQ(Linhas("SELECT codcli FROM cadorc"), QStringList{"811"});
    EXPECT_EQ(Conta("cadcli", "codicli = 811"), 1);
    EXPECT_EQ(Valor("SELECT errornumber FROM tb_erro").toInt(), 23503);
}

TEST_F(TrocaCodigoTeste, PrazoEUnidade)
{
    Sql("INSERT INTO cadusu (id_usu, usunom, inativo) VALUES (43, 'CAIO', 1) ON CONFLICT DO NOTHING;"
        "INSERT INTO cadpra (codprazo) VALUES (901), (902), (903);"
        "INSERT INTO cadpedven (nrped, prazo) VALUES (5, 901), (6, 903);"
        "INSERT INTO cadped (nrped, conpag) VALUES (77, '901');"
        "INSERT INTO cadunidade (unidade) VALUES ('UN'), ('KG');"
        "INSERT INTO cadpro (codigo, unidade) VALUES ('U1', 'un'), ('U2', 'KG')");
    // the codes come as text
    EXPECT_EQ(Valor("SELECT trocacodigoprazo('901', '902', 'ANA')").toInt(), 1);
    EXPECT_EQ(Linhas("SELECT nrped, prazo FROM cadpedven WHERE nrped IN (5, 6) ORDER BY nrped"),
              (QStringList{"5|902", "6|903"}));
    EXPECT_EQ(Linhas("SELECT conpag FROM cadped WHERE nrped = 77"), QStringList{"902"});
    EXPECT_EQ(Conta("cadpra", "codprazo = 901"), 0);
    // a term of this system's quotes is kept by its key: nothing changes
    Sql("INSERT INTO cadcli (codicli) VALUES (814)");
    SemOutrosPais("INSERT INTO cadorctez (orcamento, criadopor, situacao, cliente, empresa, codpra) VALUES (2, 1, 1, "
                  "814, 1, 903)");
    EXPECT_EQ(Valor("SELECT trocacodigoprazo('903', '902', 'ANA')").toInt(), 0);
    EXPECT_EQ(Linhas("SELECT prazo FROM cadpedven WHERE nrped = 6"), QStringList{"903"});

    const int id = Valor("SELECT idunidade FROM cadunidade WHERE unidade = 'UN'").toInt();
    EXPECT_EQ(Valor(QStringLiteral("SELECT trocaunidade(%1, 'UN', 'PC', 'caio')").arg(id)).toInt(), 1);
    EXPECT_EQ(Linhas("SELECT unidade FROM cadunidade WHERE unidade IN ('UN', 'PC', 'KG') ORDER BY idunidade"),
              (QStringList{"PC", "KG"}));
    EXPECT_EQ(Linhas("SELECT codigo, unidade FROM cadpro WHERE codigo IN ('U1', 'U2') ORDER BY codigo"),
              (QStringList{"U1|PC", "U2|KG"}));
    // the user need not be active here
    EXPECT_EQ(Log(), QStringList{QString("43|FrmCadUnidade|%1|Unidade|UN|PC|Alterada a Unidade").arg(id)});
}

} // namespace
