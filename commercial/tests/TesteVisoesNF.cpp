// The invoice list views NFs and NFs_Itens.
#include "NotaFiscalTeste.h"

#include "commercial/RegistroCommercial.h"
#include "dbmaint/InstaladorObjetos.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// A 44-digit access key: series 001 at characters 23 to 25, number 000000123 at 26 to 34.
const char* const kChave = "35240112345678000199550010000001231000001234";

// Checks the two invoice views, one row per document in nfs and one per line in nfs_itens, against
// rows written straight into the tables. Nota writes an issued invoice with one line, tests add
// electronic records, receipts of returned goods or further lines, and Campo reads an expression
// back from either view. SetUp gives sellers and customers names built from their codes, so a
// result shows which record was joined. Some tests end by making a lookup ambiguous and expect the
// whole read to fail.
class VisoesNFTeste : public NotaFiscalTeste {
protected:
    void SetUp() override
    {
        // The base setup runs first because the updates below only change rows that already exist.
        NotaFiscalTeste::SetUp();
        Sql("UPDATE cadven SET descricao = 'VEN' || codigo");
        Sql("UPDATE cadcli SET nomecli = 'CLI' || codicli, fisjur = 1");
        Sql("INSERT INTO cadfor (codigo, descricao, cgccpf) VALUES (20, 'FORNECEDOR', '123.456.789-01')");
        Sql("INSERT INTO cadnatope (natureza, somafat, devolucao) VALUES (1202, 1, 1)");
        // Every nature now counts towards invoicing, so an N in the views' somafat comes from the
        // document itself and not from its nature.
        Sql("UPDATE cadnatope SET somafat = 1");
    }
    // An issued invoice with one line of product P1 (10 x 2.5).
    void Nota(int auto_, const QVariantMap& campos = {}, const QVariantMap& linha = {})
    {
        // The totals agree with the default line, 10 x 2.5 = 25, and the number equals auto, so
        // one value identifies the invoice. A caller that changes quantity or price must pass
        // matching totals if it checks both.
        QVariantMap c{{"auto", auto_},
                      {"nrnotaf", auto_},
                      {"serie", "1"},
                      {"tiponf", "S"},
                      {"clifo", "C"},
                      {"codcli", 10},
                      {"idempresa", 1},
                      {"dataemis", "2024-03-05"},
                      {"cancelada", 0},
                      {"totnfis", 25},
                      {"totfat", 25},
                      {"vendedor", 1},
                      {"codnat", kNaturezaSemEstoque}};
        // Entries in campos replace a default of the same name or add a column.
        for (auto it = campos.begin(); it != campos.end(); ++it)
            c[it.key()] = it.value();
        // The header goes in before its line, which points to it through autocadnotdad.
        Insere("cadnotdad", c);
        QVariantMap l{{"autocadnotdad", auto_},
                      {"codpro", "P1"},
                      {"quantida", 10},
                      {"prunit", 2.5},
                      {"cfop", QString::number(kNaturezaSemEstoque)},
                      {"tiponf", "S"}};
        // The line does not follow the header's overrides: a test that changes codnat or tiponf
        // and needs the same on the line must pass it in linha too.
        for (auto it = linha.begin(); it != linha.end(); ++it)
            l[it.key()] = it.value();
        Insere("cadnotitem", l);
    }
    QVariant Campo(const QString& visao, const QString& coluna, const QString& filtro)
    {
        // The column may be any SQL expression, and tests often join several values with a slash.
        // In SQL a single null makes such a joined text null, so a value that may be null needs
        // coalesce.
        return Valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(coluna, visao, filtro));
    }
    QStringList Colunas(const QString& visao)
    {
        // System columns have attnum below 1 and are left out. Ordering by attnum gives the order
        // in which the view declares its columns.
        return Valor(QStringLiteral("SELECT string_agg(attname, ',' ORDER BY attnum) FROM pg_attribute "
                                    "WHERE attrelid = '%1'::regclass AND attnum > 0")
                         .arg(visao))
            .toString()
            .split(',');
    }
};

QStringList EmMinusculas(const char* nomes)
{
    // PostgreSQL folds unquoted names to lower case, so the expected lists can keep their mixed
    // case and be lowered here.
    return QString::fromLatin1(nomes).toLower().split(',');
}

TEST_F(VisoesNFTeste, ColunasNaOrdemCombinadaETextosSemDiferencaDeCaixa)
{
    EXPECT_EQ(
        Colunas("nfs"),
        EmMinusculas("auto,empfan,tiponf,nrnotaf,serie,situacao,data,dia,mes,ano,natliscal,desnat,clifo,codclifor,"
                     "cliente_fornecedor,Cliente_Fornecedor_Fantasia,cidade,estado,codven,vendedor,Vend2Cod,Vend2Des,"
                     "Vend3Cod,Vend3Des,prazo,transnome,TipoFrete,nrcaixa,especie,pesob,pesol,baseicm,vlricm,"
                     "baseicmsubst,vlricmsubst,baseipi,totipi,baseiss,vlriss,vlrpis,vlrcofins,frete,seguro,outras,"
                     "totdesconto,totmercserv,totnfis,totfat,totcusto,totcustomedio,obs,chaveacesso,"
                     "NFEstornadaEstorno,usuariodigitou,tipocli,TipoCliForFat,regiaocli,somafat,DataEntSai,"
                     "DataEntrega,TipoAgendamento,DataAgendamento,MC_Media,ComputerNameConfNF,CliRevenda,Cli_F_J,"
                     "NrConhecimento,VlrConhecimento"));
    // The order is not that of nfs with item columns added: the reversal text, for one, follows
    // situacao here but chaveacesso there. A column added, renamed or moved in either view fails
    // this test.
    EXPECT_EQ(
        Colunas("nfs_itens"),
        EmMinusculas("auto,empfan,tiponf,nrnotaf,serie,situacao,NFEstornadaEstorno,data,dia,mes,ano,natliscal,"
                     "desnat,somafat,clifo,codclifor,cliente_fornecedor,cliente_fornecedor_Fantasia,cidade,estado,"
                     "telefone,tipocli,TipoCliForFat,regiaocli,codven,vendedor,Vend2Cod,Vend2Des,Vend3Cod,Vend3Des,"
                     "prazo,transnome,TipoFrete,nrcaixa,especie,DataEntSai,DataEntrega,TipoAgendamento,"
                     "DataAgendamento,codpro,refpro,descri,unidade,complitem,pedidoitem,PedVenda,InfItemPedVenda,"
                     "PedTornavo,NROS3,desgruh,descomplgruh,tipopro,NCM,lote,quantida,prunit,vlrdescto,totitem,"
                     "PreCusto,TotItemCusto,PreCustoMedio,TotItemCustoMedio,cst,BaseIcms,VlrIcms,BaseStItem,"
                     "VlrStItem,PercIcmsItem,CSTIpi,BaseIpiItem,TotIpi,PerIPI,BaseISSItem,VlrISSItem,VlrFrete,"
                     "VlrSeguro,VlrOutras,Total,Lucro,CSTPisCofins,BasePis,VlrPis,BaseCofins,VlrCofins,MC,LucroMC,"
                     "xPed,nItemPed,AutoItem,Medida,Marca,CodKavu,Processo"));
    // Computed texts compare as the stored ones do, without regard to case.
    EXPECT_EQ(Valor("SELECT count(*) FROM pg_attribute WHERE attrelid IN ('nfs'::regclass, 'nfs_itens'::regclass) "
                    "AND attnum > 0 AND atttypid = 'text'::regtype")
                  .toInt(),
              0);
}

TEST_F(VisoesNFTeste, SituacaoDeCadaNota)
{
    // Invoices 1 and 2 are both cancelled with the same internal status, so only the return code,
    // 302 against 100, separates Denegada from Cancelada. Invoice 3 shows that inutilizada wins
    // over cancelada, and invoice 4 has no electronic record at all.
    Nota(1, {{"cancelada", 1}, {"inutilizada", 0}});
    Sql("INSERT INTO cadnotnfe (autonotdad, statusinterno, codret) VALUES (1, 4, 302)");
    Nota(2, {{"cancelada", 1}, {"inutilizada", 0}});
    Sql("INSERT INTO cadnotnfe (autonotdad, statusinterno, codret) VALUES (2, 4, 100)");
    Nota(3, {{"cancelada", 1}, {"inutilizada", 1}});
    Nota(4);
    struct Caso {
        int nota;
        const char* situacao;
    };
    for (const Caso& c : {Caso{1, "Denegada"}, Caso{2, "Cancelada"}, Caso{3, "Inutilizada"}, Caso{4, "Normal"}}) {
        EXPECT_EQ(Campo("nfs", "situacao", QStringLiteral("auto = %1").arg(c.nota)).toString(), c.situacao) << c.nota;
        EXPECT_EQ(Campo("nfs_itens", "situacao", QStringLiteral("auto = %1").arg(c.nota)).toString(), c.situacao);
    }
    // The stored text is Normal; the upper-case filter must find it all the same.
    EXPECT_EQ(Valor("SELECT string_agg(auto::text, ',') FROM nfs WHERE situacao = 'NORMAL'").toString(), "4");
    EXPECT_EQ(
        Valor("SELECT count(*) FROM nfs_itens WHERE situacao = 'normal' AND somafat = 's' AND codpro = 'p1'").toInt(),
        1);
}

TEST_F(VisoesNFTeste, NotaEstornadaENotaDeEstorno)
{
    Nota(1, {{"totfat", 40}});
    Sql(QStringLiteral("INSERT INTO cadnotnfe (autonotdad, chaveacesso) VALUES (1, '%1')").arg(kChave));
    // The reversal has a totfat of 0 itself, so the -40 expected below can only be the reversed
    // invoice's 40 with its sign changed. Its totnfis of 25 is its own and is negated.
    Nota(2, {{"tiponf", "E"}, {"nfeestorno", 1}, {"chaveacessoref", kChave}, {"totfat", 0}, {"totnfis", 25}});
    // a reversal whose invoice is not there
    Nota(3, {{"tiponf", "E"}, {"nfeestorno", 1}, {"chaveacessoref", "X"}, {"totfat", 9}});
    EXPECT_EQ(Campo("nfs", "nfestornadaestorno", "auto = 1").toString(), "NF Estornada");
    // Number and series are cut from the access key: invoice 1 is stored with number 1 and series
    // 1, yet the text shows 123 and 001. The number loses its leading zeros, the series keeps
    // them.
    EXPECT_EQ(Campo("nfs", "nfestornadaestorno", "auto = 2").toString(),
              QStringLiteral("NF de Estorno - Ref. NF: 123 Serie: 001 Chave acesso: %1").arg(kChave));
    EXPECT_EQ(Campo("nfs", "totfat || '/' || somafat || '/' || totnfis", "auto = 2").toString(), "-40/S/-25");
    // With no invoice found for the key, the reversal's own totfat of 9 is ignored and it does not
    // count towards invoicing.
    EXPECT_EQ(Campo("nfs", "totfat || '/' || somafat", "auto = 3").toString(), "0/N");
    EXPECT_EQ(Campo("nfs_itens", "somafat || '/' || quantida::float8 || '/' || totitem", "auto = 2").toString(),
              "S/-10/-25");
    EXPECT_EQ(Campo("nfs_itens", "nfestornadaestorno", "auto = 1").toString(), "NF Estornada");
    // two records with the key the reversal refers to: the read fails as a whole
    Nota(4);
    Sql(QStringLiteral("INSERT INTO cadnotnfe (autonotdad, chaveacesso) VALUES (4, '%1')").arg(kChave));
    // The query is run directly because its failure is the expected result.
    QSqlQuery q(db->VariavelADODBConnection());
    EXPECT_FALSE(q.exec("SELECT * FROM nfs"));
}

TEST_F(VisoesNFTeste, CodigoDeInstalacao56NegaEntradaDeDevolucao)
{
    // Nature 1202 is marked as a return in SetUp. The line gets the same cfop, since Nota would
    // otherwise keep its default.
    Nota(1, {{"tiponf", "E"}, {"codnat", 1202}}, {{"cfop", "1202"}});
    EXPECT_EQ(Campo("nfs", "totnfis", "auto = 1").toDouble(), 25);
    EXPECT_EQ(Campo("nfs_itens", "totitem", "auto = 1").toDouble(), 25);
    // the code is frozen in the view: a new code needs the view made again
    Sql("UPDATE cadpar SET empresa = 56");
    EXPECT_EQ(Campo("nfs", "totnfis", "auto = 1").toDouble(), 25);
    // With both views dropped, the reads below can only see newly made ones.
    Sql("DROP VIEW nfs_itens; DROP VIEW nfs");
    // the views' texts are the ones this library hands the installer
    RegistraCommercial(ctx->ctx);
    InstaladorObjetos::CriaObjetosBanco(*db);
    EXPECT_EQ(Campo("nfs", "totnfis || '/' || totfat", "auto = 1").toString(), "-25/-25");
    // Quantity and total turn negative while the unit price keeps its sign, so -10 x 2.5 still
    // gives -25.
    EXPECT_EQ(Campo("nfs_itens", "totitem || '/' || quantida::float8 || '/' || prunit", "auto = 1").toString(),
              "-25/-10/2.5");
    // The code stands in the view's text as a constant on both sides of the comparison, which is
    // why changing cadpar alone had no effect above.
    EXPECT_TRUE(Valor("SELECT pg_get_viewdef('nfs'::regclass)").toString().contains("56 = 56"));
}

TEST_F(VisoesNFTeste, RecebimentoDeDevolucao)
{
    // The two invoices differ in seller and in totfat, so each receipt below shows which invoice
    // it was matched to.
    Nota(1, {{"totfat", 40}, {"vendedor", 2}});
    Nota(2, {{"totfat", 0}, {"vendedor", 3}, {"dataemis", "2024-03-06"}});
    Sql("INSERT INTO cadnfe (auto, nrnfe, serie, codforn, idempresa, natopera, dtnfe, dtentr, vlrtotal, "
        "totretiradofinanc, frete, seguro, outradesadic, totalmercad) VALUES "
        "(7, 700, '1', 20, 1, 1202, '2024-04-01', '2024-04-03', 30, 4, 9, 3, 6, 30), "
        "(8, 800, '1', 20, 1, 1202, '2024-04-01', '2024-04-03', 10, 0, 0, 0, 0, 10)");
    Sql("INSERT INTO cadnfei (auto, autocadnfe, codpro, quantida, precuno, cfopitem, nrdev, seriedev) VALUES "
        "(71, 7, 'P1', 2, 5, 1202, 1, '1'), (72, 7, 'P1', 1, 5, 1202, NULL, NULL), (73, 7, 'P2', 3, 5, 1202, 1, '1'), "
        "(81, 8, 'P1', 2, 5, 1202, 2, '1')");
    // Invoiced value is the receipt's total less totretiradofinanc, 30 - 4 = 26, shown negative,
    // and the seller is the one of invoice 1. Filters on receipts name tiponf too, because auto
    // comes from two tables and may repeat between them.
    EXPECT_EQ(Campo("nfs",
                    "tiponf || '/' || situacao || '/' || totnfis || '/' || totfat || '/' || somafat || '/' || "
                    "codven || '/' || vendedor || '/' || data::date || '/' || cli_f_j",
                    "auto = 7 AND tiponf = 'rec. mat.'")
                  .toString(),
              "Rec. Mat./Normal/-30/-26/S/2/VEN2/2024-04-01/F");
    // the invoice whose goods came back did not count as invoiced
    EXPECT_EQ(Campo("nfs", "totfat || '/' || somafat || '/' || codven", "auto = 8 AND tiponf = 'Rec. Mat.'").toString(),
              "0/N/3");
    // freight, insurance and other expenses in thirds
    EXPECT_EQ(
        Valor("SELECT string_agg(quantida::float8 || ':' || vlrfrete || ':' || vlrseguro || ':' || vlroutras || ':' "
              "|| total, ' ' ORDER BY autoitem) FROM nfs_itens WHERE auto = 7 AND tiponf = 'Rec. Mat.'")
            .toString(),
        "-2:-3:-1:-2:-16 -1:-3:-1:-2:-11 -3:-3:-1:-2:-21");
    Sql("UPDATE cadpar SET nfdevdtentradarelfat = 1");
    // The date changes from dtnfe to dtentr at once: this setting is read with each query, unlike
    // the installation code, which needs the views made again.
    EXPECT_EQ(Campo("nfs", "data::date::text", "auto = 7 AND tiponf = 'Rec. Mat.'").toString(), "2024-04-03");
}

TEST_F(VisoesNFTeste, LinhasDeImpostoTotaisArredondadosETextosCortados)
{
    Sql("INSERT INTO cadpro (codigo, precus) VALUES ('IPI', 0), ('ICMSST', 0)");
    // The order's auto (91) and number (9) differ, so the test can tell that the view follows the
    // first and shows the second.
    Sql("INSERT INTO cadpedven (auto, nrped, obsrepro) VALUES (91, 9, repeat('x', 40))");
    // A line with product code IPI is a tax line: its total is 3 + 2 = 5, leaving out both the
    // goods value of 25 and the freight of 7, and its profit is 0.
    Nota(1, {}, {{"codpro", "IPI"}, {"totipi", 3}, {"vlrstitem", 2}, {"vlrfrete", 7}});
    Insere("cadnotitem",
           {{"autocadnotdad", 1},
            {"codpro", "P1"},
            {"quantida", 1},
            {"prunit", 0.125},
            {"tiponf", "P"},
            {"pedvenauto", 91},
            {"precusto", 0.05},
            {"vlrfrete", 1}});
    Insere("cadnotitem", {{"autocadnotdad", 1}, {"codpro", "P2"}, {"quantida", QVariant()}, {"prunit", 2}});
    EXPECT_EQ(Campo("nfs_itens", "total || '/' || lucro", "codpro = 'IPI'").toString(), "5/0");
    // 1 x 0.125 is rounded to 0.13 before the freight of 1 is added, giving 1.13; less the cost of
    // 0.05 the profit is 1.08. The order's note of 40 characters is cut to 30.
    EXPECT_EQ(Campo("nfs_itens",
                    "totitem || '/' || total || '/' || round(lucro::numeric, 2) || '/' || pedvenda || '/' || "
                    "char_length(infitempedvenda)",
                    "codpro = 'P1'")
                  .toString(),
              "0.13/1.13/1.08/9/30");
    // A null quantity leaves the total null instead of turning it into 0.
    EXPECT_TRUE(Campo("nfs_itens", "totitem", "codpro = 'P2'").isNull());
    // A lone slash proves that both fields are empty texts on a line without an order, since one
    // null would have made the whole result null.
    EXPECT_EQ(Campo("nfs_itens", "pedvenda || '/' || infitempedvenda", "codpro = 'IPI'").toString(), "/");
}

TEST_F(VisoesNFTeste, NotaSemClienteAindaListadaEVendedoresRepetidosFalham)
{
    Nota(1, {{"codcli", 999}});
    // The unregistered customer leaves the name null, but cli_f_j still falls back to J.
    EXPECT_EQ(Campo("nfs", "coalesce(cliente_fornecedor, 'nulo') || '/' || cli_f_j", "auto = 1").toString(), "nulo/J");
    Sql("INSERT INTO cadcomissaoven (tipo, autoref, codven, seqven) VALUES ('NF', 1, 2, 2), ('NF', 1, 3, 3)");
    // The sellers come from the rows with seqven 2 and 3 whose autoref is the invoice's auto. The
    // text joins 2, VEN2, 3 and VEN3 without separators.
    EXPECT_EQ(Campo("nfs", "vend2cod || vend2des || vend3cod || vend3des", "auto = 1").toString(), "2VEN23VEN3");
    // This is a second row for position 2 of the same invoice, so the view can no longer pick one
    // seller.
    Sql("INSERT INTO cadcomissaoven (tipo, autoref, codven, seqven) VALUES ('NF', 1, 1, 2)");
    QSqlQuery q(db->VariavelADODBConnection());
    EXPECT_FALSE(q.exec("SELECT * FROM nfs_itens"));
}

} // namespace
