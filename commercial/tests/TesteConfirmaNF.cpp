// Invoice confirmation on the server: CONFIRMA_NF and Fat_AtualizaPedVen.
#include "NotaFiscalTeste.h"

#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "testkit/Concorrente.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

class ConfirmaNFTeste : public NotaFiscalTeste {};

TEST_F(ConfirmaNFTeste, ModeloDaNota)
{
    Sql("UPDATE cademp SET habilitarnfe = 1 WHERE codigo = 1");
    const struct {
        const char* nome;
        QVariant empresa;
        const char* serie;
        int nfce;
        const char* formaServico;
        QStringList produtos;
        const char* esperado;
        // clang-format off
    } casos[] = {
        {"série da NF-e", 1, "1", 0, "", {"P1"}, "55"},
        {"série da NFC-e, consumidor", 1, "2", 1, "", {"P1"}, "65"},
        {"série de nenhuma das duas", 1, "9", 0, "", {"P1"}, "01"},
        {"série de nenhuma, só serviço Mod. 21", 1, "9", 0, "Mod. 21", {"SERV", "SERV"}, "21"},
        {"série de nenhuma, só serviço", 1, "9", 0, "Mod. 1", {"SERV"}, "1S"},
        {"serviço e produto", 1, "9", 0, "Mod. 21", {"SERV", "P1"}, "01"},
        {"empresa sem série", 1, "", 0, "", {"P1"}, "55"},
        {"empresa sem NF-e", 2, "3", 0, "", {"P1"}, "01"},
        {"sem empresa: alguma empresa emite", QVariant(), "5", 0, "", {}, "55"},
        {"sem linhas", 2, "3", 0, "", {}, "01"},
    };
    // clang-format on
    double nrFat = 100;
    for (const auto& c : casos) {
        ++nrFat;
        NotaEmDigitacao(
            nrFat, {{"idempresa", c.empresa}, {"serie", c.serie}, {"nfce", c.nfce}, {"tiponfserv", c.formaServico}});
        for (const QString& p : c.produtos)
            LinhaEmDigitacao(nrFat, {{"codpro", p}});
        ASSERT_GT(Confirma(nrFat, nrFat + 1000), 0) << c.nome;
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT modulonf FROM cadnotdad WHERE nrnotaf = %1").arg(nrFat + 1000)).toString(),
            QLatin1String(c.esperado))
            << c.nome;
    }
}

// Every copied column of the staged header and line filled with a value of its own: the issued
// row carries each one (converted where the issued column is an integer), the messages move.
TEST_F(ConfirmaNFTeste, CabecalhoELinhaCopiadosColunaAColuna)
{
    // the registers that the copied codes point to
    Sql("INSERT INTO cadven (codigo) SELECT g FROM generate_series(4, 400) g");
    Sql("INSERT INTO cadnatope (natureza) SELECT g FROM generate_series(6000, 6400) g");
    Sql("INSERT INTO cadpra (codprazo) SELECT g FROM generate_series(3, 400) g");
    Sql("INSERT INTO cadtrans (transcodigo) SELECT g FROM generate_series(3, 400) g");
    Sql("INSERT INTO cadtipopgto (codigo) SELECT g FROM generate_series(3, 400) g");
    Sql("INSERT INTO cadproemp (codigo, idempresa, custoreal_emp) VALUES ('P2', 1, 8.5) ON CONFLICT (codigo, "
        "idempresa) DO UPDATE SET custoreal_emp = EXCLUDED.custoreal_emp");
    const QStringList fixas{"nrnotaf", "men2", "men3", "men4", "men5", "pedcli", "idempresa", "tiponf"};
    auto colunas = [&](const QString& origem, const QString& destino) {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(
            QStringLiteral(
                "SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                "JOIN pg_attribute b ON b.attrelid = '%2'::regclass AND b.attname = a.attname AND NOT b.attisdropped "
                "WHERE a.attrelid = '%1'::regclass AND a.attnum > 0 AND NOT a.attisdropped AND a.attidentity = '' "
                "ORDER BY a.attnum")
                .arg(origem, destino)));
        QList<QPair<QString, QString>> r;
        while (q.next())
            r << qMakePair(q.value(0).toString(), q.value(1).toString());
        return r;
    };
    // a distinct value per column, valid for both tables' types and their registers
    auto valores = [&](const QList<QPair<QString, QString>>& cols, QVariantMap& campos) {
        int n = 0;
        for (const auto& [nome, tipo] : cols) {
            ++n;
            if (fixas.contains(nome) || campos.contains(nome))
                continue;
            if (nome == "vendedor")
                campos[nome] = 300.0;
            else if (nome == "codnat" || nome == "nature")
                campos[nome] = QString::number(6000 + n);
            else if (nome == "codpgto" || nome == "codtrans" || nome == "tipopgto")
                campos[nome] = QString::number(n);
            else if (nome == "codcli")
                campos[nome] = "10";
            else if (tipo == "smallint")
                campos[nome] = 1;
            else if (tipo.startsWith("timestamp"))
                campos[nome] = QDateTime(QDate(2020, 1, 1).addDays(n), QTime(0, 0));
            else if (tipo == "integer" || tipo.startsWith("numeric(18,0)"))
                campos[nome] = n;
            else if (tipo == "double precision" || tipo.startsWith("numeric"))
                campos[nome] = n + 0.25;
            else if (tipo == "uuid" || tipo == "bytea")
                continue;
            else
                campos[nome] = QStringLiteral("v%1").arg(n);
        }
    };
    Sql("UPDATE cadpar SET variosvend = 0");
    QVariantMap cab{{"men2", "m2"}, {"men3", "m3"}, {"men4", "m4"}, {"men5", "m5"}, {"tiponf", "S"}};
    const auto colunasCab = colunas("cadnotdadt", "cadnotdad");
    ASSERT_GE(colunasCab.size(), 167);
    valores(colunasCab, cab);
    NotaEmDigitacao(50, cab);
    QVariantMap lin{{"codpro", "P2"},
                    {"tiponf", "X"},
                    {"sittribut", 41.0},
                    {"pedvenauto", 77.0},
                    {"nrord", "0"},
                    {"descricao", "descrição da linha"},
                    {"cfop", QString::number(kNaturezaSemEstoque)},
                    {"codlocest", 0},
                    {"codlocest2", 0},
                    {"vlrpis", 1.25},
                    {"vlrcofins", 2.5},
                    {"autoos3", 0}};
    const auto colunasLin = colunas("cadnotitemt", "cadnotitem");
    ASSERT_GE(colunasLin.size(), 112);
    valores(colunasLin, lin);
    lin.remove("autocadnotitemt");
    lin.remove("pedfatauto");
    lin.remove("item");
    LinhaEmDigitacao(50, lin);
    const int h = Confirma(50, 9001);
    ASSERT_GT(h, 0) << qPrintable(Valor("SELECT string_agg(errormessage, '; ') FROM tb_erro").toString());

    // the header: every column of both tables except those the confirmation sets itself
    // columns of both tables that the confirmation sets itself, or leaves to their defaults
    const QStringList proprias{"auto",    "nrnotaf",   "men2",     "men3",      "men4",
                               "men5",    "modulonf",  "totpis",   "totcofins", "vlrsepnotitem",
                               "pedcli",  "cancelada", "codredes", "codrep",    "descto",
                               "vlrdupl", "despacho",  "notaes",   "idnsu",     "nrnotaretinss"};
    QStringList diferentes;
    int comparadas = 0;
    for (const auto& [nome, tipo] : colunasCab) {
        if (proprias.contains(nome))
            continue;
        ++comparadas;
        if (!Valor(QStringLiteral("SELECT d.%1::text IS NOT DISTINCT FROM t.%1::text FROM cadnotdad d, cadnotdadt t "
                                  "WHERE d.auto = %2 AND t.nrnotaf = 50")
                       .arg(nome)
                       .arg(h))
                 .toBool())
            diferentes << nome;
    }
    EXPECT_TRUE(diferentes.isEmpty()) << qPrintable(diferentes.join(", "));
    EXPECT_EQ(comparadas, 167);
    QSqlQuery q(db->VariavelADODBConnection());
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT nrnotaf, men2, men3, men4, men5, pedcli, vlrsepnotitem, totpis, totcofins, "
                              "cancelada FROM cadnotdad WHERE auto = %1")
                   .arg(h))
        && q.next());
    EXPECT_EQ(q.value(0).toDouble(), 9001);
    EXPECT_EQ(q.value(1).toString(), "m4");
    EXPECT_EQ(q.value(2).toString(), "m2");
    EXPECT_EQ(q.value(3).toString(), "m5");
    EXPECT_EQ(q.value(4).toString(), "m3");
    EXPECT_EQ(q.value(5).toString(), "0");
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(7).toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(q.value(8).toDouble(), 2.5);
    EXPECT_EQ(q.value(9).toInt(), 0);

    // the line
    const QStringList propriasLin{"auto",           "nrnotaf",       "idempresa",      "precusto",
                                  "autocadnotdad",  "pedfatauto",    "totitem",        "codcli",
                                  "seriedev",       "datadev",       "nrdev",          "adibaseicmsitem",
                                  "adivlricmsitem", "aditotipi",     "adibaseipiitem", "adibasereditem",
                                  "adivlrreditem",  "adibasestitem", "adivlrstitem"};
    diferentes.clear();
    comparadas = 0;
    for (const auto& [nome, tipo] : colunasLin) {
        if (propriasLin.contains(nome))
            continue;
        ++comparadas;
        if (!Valor(QStringLiteral("SELECT i.%1::text IS NOT DISTINCT FROM t.%1::text FROM cadnotitem i, cadnotitemt t "
                                  "WHERE i.autocadnotdad = %2 AND t.nrnotaf = 50")
                       .arg(nome)
                       .arg(h))
                 .toBool())
            diferentes << nome;
    }
    EXPECT_TRUE(diferentes.isEmpty()) << qPrintable(diferentes.join(", "));
    EXPECT_EQ(comparadas, 112);
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT nrnotaf, descri, idempresa, precusto, preavista, custorealpro, sittribut, "
                              "pedvenauto FROM cadnotitem WHERE autocadnotdad = %1")
                   .arg(h))
        && q.next());
    EXPECT_EQ(q.value(0).toDouble(), 9001);
    EXPECT_EQ(q.value(1).toString(), QString::fromUtf8("descrição da linha"));
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 3);
    EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 8.5);
    EXPECT_EQ(q.value(6).toInt(), 41);
    EXPECT_EQ(q.value(7).toInt(), 77);
}

// Staged texts and floats into integer columns: a blank text is 0, fractions are cut.
TEST_F(ConfirmaNFTeste, ConversaoDosCodigosParaInteiro)
{
    const struct {
        QVariant codcli;
        QVariant vendedor;
        QVariant sittribut;
        int cliente;
        QVariant vendedorEmitido;
        int situacao;
        // clang-format off
    } casos[] = {
        {" 11 ", 2.9, 40.7, 11, 2, 40},
        {"", QVariant(), 0.2, 0, QVariant(), 0},
        {"10", 1.0, -3.8, 10, 1, -3},
    };
    // clang-format on
    double nrFat = 10;
    for (const auto& c : casos) {
        ++nrFat;
        NotaEmDigitacao(nrFat, {{"codcli", c.codcli}, {"vendedor", c.vendedor}});
        LinhaEmDigitacao(nrFat, {{"sittribut", c.sittribut}});
        const int h = Confirma(nrFat, nrFat);
        ASSERT_GT(h, 0);
        QSqlQuery q(db->VariavelADODBConnection());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT d.codcli, d.vendedor, i.sittribut FROM cadnotdad d "
                                          "JOIN cadnotitem i ON i.autocadnotdad = d.auto WHERE d.auto = %1")
                               .arg(h))
                    && q.next());
        EXPECT_EQ(q.value(0).toInt(), c.cliente);
        EXPECT_EQ(q.value(1).isNull(), c.vendedorEmitido.isNull());
        EXPECT_EQ(q.value(1).toInt(), c.vendedorEmitido.toInt());
        EXPECT_EQ(q.value(2).toInt(), c.situacao);
    }
}

TEST_F(ConfirmaNFTeste, NotaSemLinhasTemTotaisNulos)
{
    NotaEmDigitacao(20);
    const int h = Confirma(20, 20);
    ASSERT_GT(h, 0);
    EXPECT_TRUE(
        Valor(QStringLiteral("SELECT totpis IS NULL AND totcofins IS NULL FROM cadnotdad WHERE auto = %1").arg(h))
            .toBool());
    EXPECT_EQ(Valor("SELECT impresso FROM cadfat WHERE nrfat = 20").toInt(), 1);
}

// Shares, instalments, grouping rows, import declarations, kit rows, fiscal-register rows and
// checking records of the billing document go over to the invoice.
TEST_F(ConfirmaNFTeste, OQueOFaturamentoTinhaPassaParaANota)
{
    Sql("UPDATE cadpar SET variosvend = 1");
    // billing lines and issued lines numbered apart
    Sql("SELECT setval(pg_get_serial_sequence('cadpedfat', 'auto'), 50)");
    NotaEmDigitacao(30);
    const int b = LinhaEmDigitacao(30, {{"codpro", "P1"}});
    Sql("INSERT INTO cadcomissaoven (tipo, autoref, perc, codven, seqven) VALUES ('CadFat', 30, 2.5, 1, 1), "
        "('CadFat', 30, 1.5, 2, 2), ('CadFat', 31, 9, 3, 1)");
    Sql("INSERT INTO cadparcnf (parc, dtvcto, valor, tipo, autoref, tipopgto, nfce_tpag) VALUES "
        "(1, '2024-05-01', 60, 'CadFat', 30, 1, '01'), (2, '2024-06-01', 40, 'CadFat', 30, 1, '01')");
    Sql(QStringLiteral("INSERT INTO cadagruitemnf (tipo, auto, qtd) VALUES ('CADPEDFAT', %1, 1), ('CADPEDFAT', %2, 1)")
            .arg(b)
            .arg(b + 100));
    Sql(QStringLiteral("INSERT INTO caddi (autocadnotitem, temp) VALUES (%1, 1), (%1, 0)").arg(b));
    Sql(QStringLiteral("INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (%1, 'ana', 'K1', 2), "
                       "(%1, 'OUTRO', 'K2', 1)")
            .arg(b));
    Sql("INSERT INTO cadc111 (autocadnotdad, temp, tipo) VALUES (30, 1, 'S'), (30, 0, 'S'), (30, 1, 'E')");
    Sql("INSERT INTO cadc112 (autocadnotdad, temp, tipo) VALUES (30, 1, 'S')");
    Sql("INSERT INTO cadpedvenconf (idcadfat) VALUES (30), (31)");
    const int h = Confirma(30, 3000);
    ASSERT_GT(h, 0);
    const int k = Valor(QStringLiteral("SELECT auto FROM cadnotitem WHERE autocadnotdad = %1").arg(h)).toInt();
    const struct {
        QString sql;
        QString esperado;
        // clang-format off
    } casos[] = {
        {QStringLiteral("SELECT string_agg(perc || '/' || codven || '/' || seqven, ' ' ORDER BY seqven) FROM cadcomissaoven "
                        "WHERE tipo = 'NF' AND autoref = %1").arg(h), "2.5/1/1 1.5/2/2"},
        {"SELECT count(*)::text FROM cadcomissaoven WHERE tipo = 'CadFat'", "3"},
        {QStringLiteral("SELECT string_agg(parc || '/' || dtvcto::date || '/' || valor || '/' || nfce_tpag, ' ' ORDER BY parc) "
                        "FROM cadparcnf WHERE tipo = 'NF' AND autoref = %1").arg(h), "1/2024-05-01/60/01 2/2024-06-01/40/01"},
        {QStringLiteral("SELECT string_agg(tipo || '/' || (auto = %1), ' ' ORDER BY id) FROM cadagruitemnf").arg(k),
         "CADNOTITEM/true CADPEDFAT/false"},
        {QStringLiteral("SELECT string_agg(x, ' ' ORDER BY x) FROM (SELECT (autocadnotitem = %1) || '/' || temp AS x "
                        "FROM caddi) d").arg(k), "false/0 true/0"},
        {QStringLiteral("SELECT string_agg(tipo || '/' || nrmov, ' ' ORDER BY auto) FROM cadkitven"),
         QStringLiteral("NF/%1 OUTRO/%2").arg(k).arg(b)},
        {QStringLiteral("SELECT string_agg(x, ' ' ORDER BY x) FROM (SELECT (autocadnotdad = %1) || '/' || temp || '/' || tipo "
                        "AS x FROM cadc111) c").arg(h), "false/0/S false/1/E true/0/S"},
        {QStringLiteral("SELECT string_agg((autocadnotdad = %1) || '/' || temp, ' ') FROM cadc112").arg(h), "true/0"},
        {QStringLiteral("SELECT string_agg(idcadfat || '/' || coalesce((idcadnotdad = %1)::text, '-'), ' ' ORDER BY idcadfat) "
                        "FROM cadpedvenconf").arg(h), "30/true 31/-"},
        {"SELECT string_agg(sit::text, ' ') FROM cadpedfat WHERE nrfat = 30", "1"},
        {"SELECT impresso::text FROM cadfat WHERE nrfat = 30", "1"},
    };
    // clang-format on
    for (const auto& c : casos)
        EXPECT_EQ(Valor(c.sql).toString(), c.esperado) << qPrintable(c.sql);

    // without several salespeople the shares stay behind
    Sql("UPDATE cadpar SET variosvend = 0");
    NotaEmDigitacao(31);
    const int h2 = Confirma(31, 3100);
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT count(*) FROM cadcomissaoven WHERE tipo = 'NF' AND autoref = %1").arg(h2)).toInt(),
        0);
}

TEST_F(ConfirmaNFTeste, RecusasComMensagem)
{
    NotaEmDigitacao(40);
    const struct {
        double nrFat;
        const char* usuario;
        const char* mensagem;
        // clang-format off
    } casos[] = {
        {41, "ANA", "Nota fiscal 41 não encontrada na digitação."},
        {40, "nf", "O nome de usuário \"nf\" não pode confirmar notas fiscais."},
        {40, "PV", "O nome de usuário \"PV\" não pode confirmar notas fiscais."},
        {40, "TempProd", "O nome de usuário \"TempProd\" não pode confirmar notas fiscais."},
    };
    // clang-format on
    for (const auto& c : casos) {
        Sql("DELETE FROM tb_erro");
        EXPECT_EQ(Confirma(c.nrFat, 1, QString::fromUtf8(c.usuario)), 0) << c.mensagem;
        EXPECT_EQ(Valor("SELECT string_agg(errormessage, ';') FROM tb_erro").toString(), QString::fromUtf8(c.mensagem));
    }
    EXPECT_EQ(Valor("SELECT count(*) FROM cadnotdad").toInt(), 0);
    // confirmed once; the second call finds it confirmed and issues nothing
    EXPECT_GT(Confirma(40, 400), 0);
    Sql("DELETE FROM tb_erro");
    EXPECT_EQ(Confirma(40, 401), 0);
    EXPECT_EQ(Valor("SELECT string_agg(errormessage, ';') FROM tb_erro").toString(),
              QString::fromUtf8("Faturamento 40 já confirmado."));
    EXPECT_EQ(Valor("SELECT count(*) FROM cadnotdad").toInt(), 1);
}

} // namespace
