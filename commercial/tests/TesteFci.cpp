// The import-content calculation on the server: prices, imported costs, the decision, the work
// rows, a second run, the cap, the counter seen from another connection, and atomicity.
#include "BaseImpostos.h"

#include "core/dados/DBFunc.h"
#include "testkit/Concorrente.h"

#include <QThread>

namespace {

using testkit::Concorrente;
using testkit::EsperaTravar;

// Dates relative to the server's today: REF is a day of the reference month (two months back),
// ANTES a day of the month before it, PASSADO one of the month before the current one.
QString Datas(QString sql)
{
    return sql.replace("REF", "(date_trunc('month', localtimestamp) - interval '2 months' + interval '4 days')")
        .replace("ANTES", "(date_trunc('month', localtimestamp) - interval '3 months' + interval '9 days')")
        .replace("PASSADO", "(date_trunc('month', localtimestamp) - interval '1 month')");
}

// Company 1; sales within the state (5.102), to another state (6.102), exports (7.101); imported
// purchases 3.102 and 3.101. Each product below is one case of the table.
const char* const kDados = R"(
DELETE FROM cadtemp_2; DELETE FROM cadprofci; DELETE FROM cadnotitem; DELETE FROM cadnotdad; DELETE FROM cadnfei;
DELETE FROM cadnfe; DELETE FROM cadkit; DELETE FROM caditemorc; DELETE FROM cadprojetoorc; DELETE FROM cadficha;
DELETE FROM cadproemp; DELETE FROM tb_erro;
DELETE FROM cadpro WHERE codigo ~ '^(F|K|N)[0-9]';
INSERT INTO cademp (codigo) VALUES (1), (2) ON CONFLICT DO NOTHING;
DELETE FROM cadclafis WHERE codigo = 'CF1'; INSERT INTO cadclafis (codigo, descricao) VALUES ('CF1', 'Chapas');
INSERT INTO cadnatope (natureza, natliscal) VALUES (5102, '5.102'), (6102, '6.102'), (7101, '7.101'), (3102, '3.102'),
  (3101, '3.101') ON CONFLICT (natureza) DO UPDATE SET natliscal = excluded.natliscal;
INSERT INTO cadpro (codigo, descricao, unidade, clasfiscal, sittribut, inativo, prodindustrializado, avista, precus) VALUES
  ('F01', 'Só no estado', 'PC', 'CF1', '0', 0, 1, 999, 3),
  ('F02', 'Sem venda', 'PC', 'CF1', '0', 0, 1, 20, 5),
  ('F03', 'Só exportado', 'PC', 'CF1', '1', 0, 1, 50, 5),
  ('F04', 'Kit de origem 5', 'PC', 'CF1', '0', 0, 1, 100, 0),
  ('F05', 'Kit sem custo', 'PC', 'CF1', '0', 0, 1, 100, 0),
  ('F06', '35 para 38', 'PC', 'CF1', '1', 0, 1, 100, 38),
  ('F07', '38 para 41', 'PC', 'CF1', '1', 0, 1, 100, 41),
  ('F08', '39 para 40', 'PC', 'CF1', '1', 0, 1, 100, 40),
  ('F09', '41 para 70', 'PC', 'CF1', '1', 0, 1, 100, 70),
  ('F10', 'Era nacional', 'PC', 'CF1', '1', 0, 1, 100, 30),
  ('F11', 'Mil por cento', 'PC', 'CF1', '1', 0, 1, 1, 10),
  ('F12', 'Projeto nacional', 'PC', 'CF1', '0', 0, 1, 50, 0),
  ('F13', 'Lista com espaço', 'PC', 'CF1', '1', 0, 1, 100, 7),
  ('F14', 'Comprado importado', 'PC', 'CF1', '1', 0, 1, 100, 99),
  ('F15', 'Origem 3', 'PC', 'CF1', '3', 0, 1, 100, 99),
  ('F16', 'Inativo', 'PC', 'CF1', '1', 1, 1, 100, 10),
  ('F17', 'Não industrializado', 'PC', 'CF1', '1', 0, 0, 100, 10),
  ('K5', 'Componente origem 5', 'KG', 'CF1', '5', 0, 0, 0, 9),
  ('K1', 'Componente sem custo', 'KG', 'CF1', '1', 0, 0, 0, NULL),
  ('N1', 'Componente nacional', 'KG', 'CF1', '0', 0, 0, 0, 4);
INSERT INTO cadproemp (codigo, idempresa, origem) SELECT codigo, 1, CASE WHEN codigo = 'F06' THEN 2 END FROM cadpro
 WHERE codigo ~ '^F[0-9]' ON CONFLICT (codigo, idempresa) DO UPDATE SET origem = EXCLUDED.origem;
INSERT INTO cadnotdad (auto, dataemis, tiponf, totfat, idempresa, codnat, cancelada) VALUES
  (1, REF, 'S', 100, 1, 5102, 0), (2, REF, 'S', 0, 1, 6102, 0), (3, ANTES, 'S', 100, 1, 7101, 0),
  (4, REF, 'S', 100, 2, 6102, 0);
INSERT INTO cadnotitem (autocadnotdad, codpro, prunit, quantida) VALUES
  (1, 'F01', 10, 2), (1, 'F01', 13, 1), (2, 'F01', 500, 1), (3, 'F03', 70, 1);
INSERT INTO cadkit (produtobase, produto, quant) VALUES ('F04', 'K5', 2), ('F05', 'K1', 1), ('F05', 'N1', 1);
INSERT INTO cadnfe (auto, dtnfe, idempresa, naoatua) VALUES (1, REF, 1, 0);
INSERT INTO cadnfei (autocadnfe, codpro, precuno, quantida, cfopitem) VALUES
  (1, 'K5', 10, 4, 3102), (1, 'F13', 50, 1, 3101), (1, 'F14', 20, 2, 3102), (1, 'F15', 20, 2, 3102);
INSERT INTO cadficha (nrorc, codpro) VALUES (7001, 'F12');
INSERT INTO cadprojetoorc (id_projeto, nrorc, pai, hierarquia, quantfinal) VALUES (5, 7001, 0, '001', 1);
INSERT INTO caditemorc (nrorc, tipo, par1, par3) VALUES (7001, 'AG', 'N1', 2), (7001, 'MP', 'K1', 1);
INSERT INTO cadprofci (codpro, codigo_fci, in_validacao_ficha, dt_validacao_arquivo, vlrparcimportado, percparcimportado,
                       vlrvenda, idempresa) VALUES
  ('F06', 'FCI-06', '100', PASSADO, 35, 35, 100, 1), ('F07', 'FCI-07', '100', PASSADO, 38, 38, 100, 1),
  ('F08', 'FCI-08', '100', PASSADO, 39, 39, 100, 1), ('F09', 'FCI-09', '100', PASSADO, 41, 41, 100, 1),
  ('F10', 'nacional', '-100', PASSADO, 0, 0, 100, 1), ('F06', 'FCI-06b', '7', localtimestamp, 1, 1, 1, 1);
)";

class FciTeste : public pedidos::SuitePedidos {
protected:
    void SetUp() override
    {
        SuitePedidos::SetUp();
        Sql(Datas(QString::fromUtf8(kDados)));
    }
    int Fci(DBFunc* d = nullptr, const QString& cfops = QStringLiteral("3.102, 3.101"))
    {
        QSqlQuery q((d ? d : db.get())->VariavelADODBConnection());
        if (!q.exec(QStringLiteral("SELECT fci(1, 0, 'ANA', '%1', '')").arg(cfops)) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // product|cost|price|percentage|new sheet|message of each summary row
    QStringList Resumo()
    {
        return Linhas("SELECT texto02, coalesce(num01::text, '-'), num02, coalesce(num03::text, '-'), bool01, texto08"
                      " FROM cadtemp_2 WHERE texto01 = 'PROD_PRINCIPAL' ORDER BY auto");
    }
};

const QString kNacional = QString::fromUtf8(
    "PRODUTO SEM ITENS IMPORTADOS OU COM VALOR IMPORTAÇÃO IGUAL A 0. ORIGEM ALTERADA PARA 0 (NACIONAL)");

TEST_F(FciTeste, CasosDoCalculo)
{
    ASSERT_EQ(Fci(), 1) << qPrintable(Valor("SELECT max(errormessage) FROM tb_erro").toString());
    EXPECT_EQ(
        Resumo(),
        (QStringList{// (10 x 2 + 13) / 3 within the state; the other state's sale has no total
                     "F01|3|11|27.27|1|", "F02|5|20|25|1|",
                     // the latest earlier month has only an export: price 0, national
                     "F03|0|0|0|0|" + kNacional,
                     // the origin-5 component costs 0 (its quantity counts): national
                     "F04|0|100|0|0|" + kNacional,
                     // an imported component without entries or cost price: empty values
                     "F05|-|100|-|0|", "F06|38|100|38|0|", "F07|41|100|41|1|", "F08|40|100|40|0|", "F09|70|100|70|0|",
                     // a previous 0 never keeps its band
                     "F10|30|100|30|1|",
                     QString::fromUtf8(
                         "F11|10|1|1000|0|PRODUTO COM PERC DE IMPORTAÇÃO IGUAL OU SUPERIOR A 1000%, FCI NÃO ACEITA"),
                     // a tree whose aggregate is national
                     "F12|0|50|0|0|" + kNacional,
                     // bought under " 3.101", which the list does not hold: the cost price
                     "F13|7|100|7|1|", "F14|20|100|20|1|",
                     // origin 3 counts half the value, all the quantity
                     "F15|10|100|10|1|"}));
    EXPECT_EQ(
        Linhas("SELECT texto02, texto03, texto04, texto05, texto06, texto07, num01, coalesce(num02::text, '-')"
               " FROM cadtemp_2 WHERE texto01 = 'PROD_MATERIA' AND texto02 IN ('F04', 'F05', 'F06') ORDER BY auto"),
        (QStringList{QString::fromUtf8("F04|K5|Chapas|KG|Componente origem 5|5|2|0"),
                     "F05|K1|Chapas|KG|Componente sem custo|1|1|-",
                     // the product itself carries its chosen origin (the company's)
                     "F06|F06|Chapas|PC|35 para 38|2|1|38"}));
    // components before their summary row; every row keyed to the caller
    EXPECT_EQ(Valor("SELECT string_agg(left(texto01, 6) || texto02, ' ' ORDER BY auto) FROM cadtemp_2 WHERE texto02 IN "
                    "('F04', 'F05')")
                  .toString(),
              "PROD_MF04 PROD_PF04 PROD_MF05 PROD_PF05");
    EXPECT_EQ(Conta("cadtemp_2", "par1 <> 'ANA' OR par2 <> 'FRMFCI' OR par3 <> 'FCI'"), 0);

    // the sheet rows of today: national ones and copies of the kept bands
    EXPECT_EQ(
        Linhas("SELECT codpro, codigo_fci, in_validacao_ficha, vlrparcimportado, percparcimportado, vlrvenda,"
               " coalesce(to_char(dt_referencia_mes_anterior, 'YYYY-MM-DD'), '-') = coalesce(to_char("
               + Datas("PASSADO")
               + ", 'YYYY-MM-DD'), '-') FROM cadprofci WHERE dt_validacao_arquivo = date_trunc('day', localtimestamp)"
                 " ORDER BY codpro"),
        (QStringList{"F03|"
                         + QString::fromUtf8("Produto sem itens importados ou com valor importação igual a 0. "
                                             "Origem alterada para 0 (Nacional)")
                         + "|-100|0|0|0|false",
                     "F04|"
                         + QString::fromUtf8("Produto sem itens importados ou com valor importação igual a 0. "
                                             "Origem alterada para 0 (Nacional)")
                         + "|-100|0|0|100|false",
                     "F06|FCI-06|100|35|35|100|true", "F08|FCI-08|100|39|39|100|true", "F09|FCI-09|100|41|41|100|true",
                     "F12|"
                         + QString::fromUtf8("Produto sem itens importados ou com valor importação igual a 0. "
                                             "Origem alterada para 0 (Nacional)")
                         + "|-100|0|0|50|false"}));
    EXPECT_EQ(
        // the company of the run (the stock trigger gives every company a row of each product)
        Linhas("SELECT codigo, coalesce(origem::text, '-') FROM cadproemp"
               " WHERE idempresa = 1 AND codigo IN ('F03', 'F04', 'F06', 'F12') ORDER BY codigo"),
        (QStringList{"F03|0", "F04|0", "F06|2", "F12|0"}));
    EXPECT_EQ(Valor("SELECT qtd FROM fcicontador").toInt(), 15);

    // a second run in the month leaves out the products that got a row today
    ASSERT_EQ(Fci(), 1);
    EXPECT_EQ(Valor("SELECT string_agg(texto02, ' ' ORDER BY auto) FROM cadtemp_2 WHERE texto01 = 'PROD_PRINCIPAL'")
                  .toString(),
              "F01 F02 F05 F07 F10 F11 F13 F14 F15");
    EXPECT_EQ(Valor("SELECT qtd FROM fcicontador").toInt(), 9);
}

TEST_F(FciTeste, SomenteComSaldoOuFicha)
{
    Sql("UPDATE cadpro SET saldo = 3 WHERE codigo = 'F02'");
    QSqlQuery q(db->VariavelADODBConnection());
    ASSERT_TRUE(q.exec("SELECT fci(1, 1, 'ANA', '3.102', '')") && q.next());
    EXPECT_EQ(Valor("SELECT string_agg(texto02, ' ' ORDER BY auto) FROM cadtemp_2 WHERE texto01 = 'PROD_PRINCIPAL'")
                  .toString(),
              "F02 F06 F07 F08 F09 F10");
}

// A failure on one product undoes the run: work rows, sheets and origins as before.
TEST_F(FciTeste, ErroDesfazAExecucao)
{
    ASSERT_EQ(Fci(), 1);
    Sql("UPDATE cadproemp SET origem = 1");
    Sql("CREATE FUNCTION recusa_ficha() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.codpro = 'F09' THEN RAISE EXCEPTION 'ficha recusada'; END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER trg_recusa_ficha BEFORE INSERT ON cadprofci FOR EACH ROW EXECUTE FUNCTION recusa_ficha();"
        "DELETE FROM cadprofci WHERE dt_validacao_arquivo = date_trunc('day', localtimestamp)");
    const QString estado = QStringLiteral("SELECT (SELECT count(*) || '/' || string_agg(texto02 || "
                                          "coalesce(num03::text, '-'), ',' ORDER BY auto) FROM cadtemp_2)"
                                          " || '|' || (SELECT count(*) FROM cadprofci) || '|' || (SELECT "
                                          "string_agg(origem::text, ',' ORDER BY codigo) FROM cadproemp)");
    const QString antes = Valor(estado).toString();
    EXPECT_EQ(Fci(), 0);
    EXPECT_EQ(Valor(estado).toString(), antes);
    EXPECT_EQ(Valor("SELECT errormessage || '|' || errorprocedure FROM tb_erro").toString(),
              "ficha recusada|recusa_ficha");
    Sql("DROP TRIGGER trg_recusa_ficha ON cadprofci; DROP FUNCTION recusa_ficha()");
}

// The counter is read by another connection while the run goes on.
TEST_F(FciTeste, ContadorVistoPorOutraConexao)
{
    Sql("CREATE FUNCTION espera_fci() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.texto02 = 'F06' AND NEW.texto01 = 'PROD_PRINCIPAL' THEN PERFORM pg_advisory_lock(4711);"
        " PERFORM pg_advisory_unlock(4711); END IF; RETURN NEW; END $$;"
        "CREATE TRIGGER trg_espera_fci BEFORE INSERT ON cadtemp_2 FOR EACH ROW EXECUTE FUNCTION espera_fci()");
    Valor("SELECT pg_advisory_lock(4711)");
    Concorrente outro([this] {
        auto d = AbreOutro();
        return QVariant(Fci(d.get()));
    });
    EsperaTravar(*db, outro);
    ASSERT_FALSE(outro.Pronto());
    // five products are done, the run's transaction is still open
    EXPECT_EQ(Valor("SELECT qtd FROM fcicontador").toInt(), 5);
    EXPECT_EQ(Conta("cadtemp_2"), 0);
    Valor("SELECT pg_advisory_unlock(4711)");
    EXPECT_EQ(outro.Espera().toInt(), 1);
    EXPECT_EQ(Valor("SELECT qtd FROM fcicontador").toInt(), 15);
    Sql("DROP TRIGGER trg_espera_fci ON cadtemp_2; DROP FUNCTION espera_fci()");
}

// At most 10,000 products, the first by code.
TEST_F(FciTeste, LimiteDeProdutos)
{
    Sql("INSERT INTO cadpro (codigo, inativo, prodindustrializado, avista) SELECT 'L' || lpad(g::text, 5, '0'), 0, 1, 0"
        " FROM generate_series(1, 10001) g;"
        "INSERT INTO cadproemp (codigo, idempresa) SELECT 'L' || lpad(g::text, 5, '0'), 1 FROM generate_series(1, "
        "10001) g ON CONFLICT (codigo, idempresa) DO NOTHING;"
        "DELETE FROM cadproemp WHERE codigo ~ '^F'");
    ASSERT_EQ(Fci(), 1);
    EXPECT_EQ(Valor("SELECT count(*) || ' ' || min(texto02) || ' ' || max(texto02) FROM cadtemp_2"
                    " WHERE texto01 = 'PROD_PRINCIPAL'")
                  .toString(),
              "10000 L00001 L10000");
    // No clean-up: deleting the 10,001 products checks every table that refers to a product, row by
    // row, and outlasted the statement time-out (the failure went unseen and the rows stayed). The
    // suite's database goes with the suite, and the next case's set-up empties the work rows, the
    // sheets and every company row, so these products take part in no later calculation.
}

} // namespace
