// The keys-and-indexes script and its catalogue, against a real PostgreSQL server.
#include "core/base/ArquivoIni.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "dbmaint/BancoDados.h"
#include "dbmaint/CatalogoChaves.h"
#include "dbmaint/tests/SuitePassos.h"
#include "testkit/SuiteBanco.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlQuery>

#include <map>

namespace {

using Tipo = PassoChave::Tipo;

// The number after this prefix is what the tests compare, so the whole label text has to match to
// the last space. ProgramaInicializaBanco.cpp holds the same literal and parses the number behind
// it, so the two change together.
const QString kTitulo = QStringLiteral("Verificando Chaves Primárias e Estrangeiras / Índices - ");
const QString kErro = QStringLiteral("Erro na criação dos relacionamentos, entre em contato com a Yem Informática!");

// Every text the status label is given.
class ProgressoGravado : public ProgressoMemoria {
public:
    void DefineTexto(const QString& texto) override
    {
        // Kept before the base class gets it, empty texts included: the tests read the final
        // clearing of the label as an entry of its own.
        textos << texto;
        ProgressoMemoria::DefineTexto(texto);
    }
    QStringList textos;
};

// First column of the first row as text. A refused statement, a result without rows and an SQL
// NULL come back as the same empty string.
QString Valor(DBFunc& d, const QString& sql)
{
    QSqlQuery q(d.VariavelADODBConnection());
    if (!q.exec(sql) || !q.next())
        return QString();
    return q.value(0).toString();
}

// The names and definitions of every key and index of the schema, for a before/after comparison.
QStringList Retrato(DBFunc& d)
{
    QSqlQuery q(d.VariavelADODBConnection());
    // A primary key gives two lines, its constraint and the index behind it. No object ids are
    // listed, so a key dropped and made again with the same name and definition compares equal,
    // while a renamed one does not. The sort makes the comparison independent of the order in
    // which the server stores them.
    q.exec("SELECT conrelid::regclass::text || ' ' || conname || ' ' || pg_get_constraintdef(oid) FROM pg_constraint "
           "WHERE connamespace = 'public'::regnamespace AND contype IN ('p', 'f') "
           "UNION ALL SELECT pg_get_indexdef(indexrelid) FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid "
           "WHERE c.relnamespace = 'public'::regnamespace ORDER BY 1");
    QStringList r;
    while (q.next())
        r << q.value(0).toString();
    return r;
}

// Whether the server holds what a catalogue step asks for, looked up in its own words.
bool Existe(DBFunc& d, const PassoChave& p)
{
    // The name goes to to_regclass as a literal, which folds it to lower case as an unquoted
    // identifier and gives NULL for a table that does not exist. The count is then 0 instead of an
    // error.
    const QString tabela = d.LiteralTexto(p.Tabela);
    switch (p.tipo) {
    case Tipo::ChavePrimaria:
        // Only the table is asked about, not the columns or the constraint's name: a table has at
        // most one primary key, so the count is 0 or 1.
        return Valor(d,
                     "SELECT count(*) FROM pg_constraint WHERE contype = 'p' AND conrelid = to_regclass(" + tabela
                         + ")")
            == "1";
    case Tipo::ChaveEstrangeira:
    // An exclusion step names the foreign key it removes, so it shares the query, and true means
    // here that the key is still present.
    case Tipo::ExclusaoChaveEstrangeira:
        // unnest over both arrays pairs the referencing and referenced columns by position, so
        // Programa must point at Auto itself and not merely occur in the same key. The
        // constraint's name plays no part.
        return Valor(d,
                     "SELECT count(*) FROM pg_constraint r, unnest(r.conkey, r.confkey) k(c, cr) "
                     "WHERE r.contype = 'f' AND r.conrelid = to_regclass("
                         + tabela + ") AND r.confrelid = to_regclass(" + d.LiteralTexto(p.TabelaRef)
                         + ") AND k.c = (SELECT attnum FROM pg_attribute WHERE attrelid = "
                           "r.conrelid AND attname = lower("
                         + d.LiteralTexto(p.Colunas)
                         + ")) AND k.cr = (SELECT attnum "
                           "FROM pg_attribute WHERE attrelid = r.confrelid AND attname = lower("
                         + d.LiteralTexto(p.ColunaRef) + "))")
            != "0";
    case Tipo::Indice: {
        QStringList colunas;
        // Leaves bare lower-case names, as the server stores them: "Posto ASC,Funcionario ASC"
        // gives 'posto' and 'funcionario', and "AutoPed ,TipoMov" gives 'autoped' and 'tipomov'.
        // The sort direction is therefore not compared.
        for (const QString& c : p.Colunas.split(','))
            colunas << d.LiteralTexto(c.trimmed().section(' ', 0, 0).toLower());
        // Key columns must match in number and order; the ordinality keeps the order of indkey,
        // which counts from 0. Included columns are only counted, by commas: "INCLUDE
        // (AutoNotDad)" has none, so 0 + 1 = 1 column beyond the key ones. A primary key's own
        // index does not count, nor does a unique index stand in for a plain one.
        return Valor(d,
                     "SELECT count(*) FROM pg_index i WHERE i.indrelid = to_regclass(" + tabela
                         + ") AND NOT i.indisprimary "
                           "AND i.indisunique = "
                         + (p.Unico ? "true" : "false") + " AND i.indnatts = i.indnkeyatts + "
                         + QString::number(p.Include.isEmpty() ? 0 : p.Include.count(',') + 1)
                         + " AND ARRAY(SELECT a.attname::text FROM "
                           "unnest(i.indkey[0 : i.indnkeyatts - 1]) WITH ORDINALITY k(att, n) JOIN pg_attribute a ON "
                           "a.attrelid = i.indrelid AND a.attnum = k.att ORDER BY k.n) = ARRAY["
                         + colunas.join(',') + "]::text[]")
            != "0";
    }
    case Tipo::Nenhum: break;
    }
    // A step without action has nothing to look up, so it counts as fulfilled.
    return true;
}

TEST(CatalogoChaves, ConfereComAListaDosPassos)
{
    // Naming the resource does not touch it yet; only the open below does, which is why the
    // catalogue can be loaded in between.
    QFile f(":/dbmaint/dados/chaves.tsv");
    CatalogoChaves::Instancia(); // loads the resources
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QStringList erros;
    const auto passos = CatalogoChaves::LeArquivo(QString::fromUtf8(f.readAll()), &erros);
    EXPECT_TRUE(erros.isEmpty()) << qPrintable(erros.join("\n"));

    // every step 0..kUltimaChave exactly once
    std::map<int, int> vezes;
    std::map<Tipo, int> porTipo;
    QList<int> vazios, auxiliares, unicos, comInclude;
    for (const auto& p : passos) {
        ++vezes[p.Passo];
        ++porTipo[p.tipo];
        if (p.tipo == Tipo::Nenhum)
            vazios << p.Passo;
        if (p.Auxiliar)
            auxiliares << p.Passo;
        if (p.Unico)
            unicos << p.Passo;
        if (!p.Include.isEmpty())
            comInclude << p.Passo;
    }
    // The size together with the loop below rules out steps outside the range as well as gaps and
    // repeats. The counts agree with it: 302 + 260 + 1 + 295 = 858 steps with an action and 45
    // without make 903, so the last step is 902.
    EXPECT_EQ(passos.size(), BancoDados::kUltimaChave + 1);
    for (int i = 0; i <= BancoDados::kUltimaChave; ++i)
        EXPECT_EQ(vezes[i], 1) << i;
    EXPECT_EQ(porTipo[Tipo::ChavePrimaria], 302);
    EXPECT_EQ(porTipo[Tipo::ChaveEstrangeira], 260);
    EXPECT_EQ(porTipo[Tipo::ExclusaoChaveEstrangeira], 1);
    EXPECT_EQ(porTipo[Tipo::Indice], 295);
    // These lists are filled in file order and compared in order, so a listed step moved out of
    // sequence in the catalogue fails here too.
    EXPECT_EQ(vazios, (QList<int>{20,  21,  45,  50,  80,  102, 103, 107, 120, 121, 125, 136, 185, 195, 199,
                                  206, 209, 210, 227, 243, 245, 259, 284, 301, 303, 306, 360, 382, 383, 384,
                                  478, 482, 483, 560, 561, 594, 614, 648, 664, 669, 726, 737, 746, 841, 848}));
    EXPECT_EQ(auxiliares, (QList<int>{782, 783, 784, 785, 786}));
    EXPECT_EQ(unicos, (QList<int>{188, 330}));
    EXPECT_EQ(comInclude, (QList<int>{789, 790}));

    // entries whose text the statements take as written
    const auto& c = CatalogoChaves::Instancia();
    // The expected texts keep the catalogue's own spacing and sort words, such as the blank before
    // the comma in "AutoPed ,TipoMov": reading the file must not tidy them.
    struct Caso {
        int passo;
        Tipo tipo;
        const char *tabela, *colunas, *ref, *colunaRef;
    };
    // clang-format off
    const Caso casos[] = {
        {0, Tipo::ChavePrimaria, "CadFor", "Codigo", "", ""},
        {65, Tipo::ChavePrimaria, "CadNSU", "IDNSU, IdEmpresa", "", ""},
        {163, Tipo::ChavePrimaria, "CadFunPos", "Posto ASC,Funcionario ASC", "", ""},
        {188, Tipo::Indice, "CadMenus", "Objeto ASC,Aplicativo ASC", "", ""},
        {368, Tipo::Indice, "CadMovEst", "AutoPed ,TipoMov", "", ""},
        {702, Tipo::ChaveEstrangeira, "CadSolRNC", "Programa", "CadSeq", "Auto"},
        {773, Tipo::ExclusaoChaveEstrangeira, "CadSolRNC", "Programa", "CadSeq", "Auto"},
        {789, Tipo::Indice, "CadNotNFe", "StatusInterno, SolicCanc", "", ""},
        {873, Tipo::ChaveEstrangeira, "CadOrdSev", "Situacao", "CadSitCadOS", "Descricao"},
        {902, Tipo::Indice, "CadOrcTezItem", "Desenho", "", ""},
    };
    // clang-format on
    for (const auto& k : casos) {
        SCOPED_TRACE(k.passo);
        const PassoChave& p = c.Passo(k.passo);
        EXPECT_EQ(p.tipo, k.tipo);
        EXPECT_EQ(p.Tabela, k.tabela);
        EXPECT_EQ(p.Colunas, k.colunas);
        EXPECT_EQ(p.TabelaRef, k.ref);
        EXPECT_EQ(p.ColunaRef, k.colunaRef);
    }
    EXPECT_EQ(c.Passo(789).Include, "INCLUDE (AutoNotDad)");
}

// A database upgraded from empty, as a new installation gets it.
class ChavesBancoNovo : public SuiteBancoNovo {
protected:
    void SetUp() override
    {
        SuiteBancoNovo::SetUp();
        ctx->ctx.progresso = &progresso;
    }
    ProgressoGravado progresso;
};

TEST_F(ChavesBancoNovo, RecebeCadaChaveDoCatalogoUmaVez)
{
    // The keys need their tables, so the schema comes first. A box here ends the test, as the
    // later checks would only report its consequences.
    banco->AtualizaEstrutura();
    ASSERT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    DBFunc& p = *banco->Principal();
    DBFunc& a = *banco->Auxiliar();

    // Drops what the schema upgrade wrote on the label, so that the first text below belongs to
    // the keys script.
    progresso.textos.clear();
    QElapsedTimer t;
    t.start();
    banco->AtualizaChaves();
    std::printf("[ medida    ] chaves do banco novo: %lld ms\n", static_cast<long long>(t.elapsed()));
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(p.DBSeek("CadPar", "UltChavePriEst", "").toInt(), BancoDados::kUltimaChave);
    ASSERT_FALSE(progresso.textos.isEmpty());
    EXPECT_EQ(progresso.textos.first(), kTitulo + QString::number(BancoDados::kUltimaChave));
    // The clearing of the label is the last text, so the countdown's end sits one place before it.
    // With 903 steps, 45 of them without action, 858 operations count down from 902 and the last
    // number shown is 902 - 858 = 44, not 0.
    EXPECT_EQ(progresso.textos.last(), QString());
    // one countdown per key operation; the steps without action do not count
    EXPECT_EQ(progresso.textos.value(progresso.textos.size() - 2),
              kTitulo + QString::number(BancoDados::kUltimaChave - (BancoDados::kUltimaChave + 1 - 45)));

    // each step's key or index, in its database; the foreign key of step 702 was dropped at 773
    std::map<std::pair<Tipo, bool>, int> achados;
    QStringList faltando;
    for (const PassoChave& s : CatalogoChaves::Instancia().Passos()) {
        if (s.tipo == Tipo::Nenhum)
            continue;
        // Step 702 makes the foreign key that step 773 drops, so after a whole run neither step
        // finds it.
        const bool esperado = s.Passo != 702 && s.tipo != Tipo::ExclusaoChaveEstrangeira;
        // A step is counted when the server agrees with what is expected, absence included. That
        // is why the foreign keys below still add up to 260 although the one of step 702 is gone.
        if (Existe(s.Auxiliar ? a : p, s) == esperado)
            ++achados[{s.tipo, s.Auxiliar}];
        else
            faltando << QString::number(s.Passo);
        // the auxiliary tables are not in the main database
        if (s.Auxiliar) {
            EXPECT_FALSE(p.TabelaExiste(s.Tabela)) << s.Passo;
        }
    }
    EXPECT_TRUE(faltando.isEmpty()) << qPrintable(faltando.join(","));
    // The two databases together give the catalogue's totals: 299 + 3 = 302 primary keys and 293 +
    // 2 = 295 indexes. The five auxiliary ones are steps 782 to 786.
    EXPECT_EQ((achados[{Tipo::ChavePrimaria, false}]), 299);
    EXPECT_EQ((achados[{Tipo::ChavePrimaria, true}]), 3);
    EXPECT_EQ((achados[{Tipo::ChaveEstrangeira, false}]), 260);
    EXPECT_EQ((achados[{Tipo::ExclusaoChaveEstrangeira, false}]), 1);
    EXPECT_EQ((achados[{Tipo::Indice, false}]), 293);
    EXPECT_EQ((achados[{Tipo::Indice, true}]), 2);
    // names by the script's rule (a long one cut as every index name)
    EXPECT_EQ(Valor(p, "SELECT conname FROM pg_constraint WHERE conrelid = 'cadnsu'::regclass AND contype = 'p'"),
              "pk_cadnsu_idnsu_idempresa");
    EXPECT_EQ(Valor(p,
                    "SELECT conname FROM pg_constraint WHERE conrelid = 'cadcontratofechequipmedcont'::regclass "
                    "AND contype = 'f' AND pg_get_constraintdef(oid) LIKE '%idcadcontratofechequipmed%'"),
              DBFunc::LimitaNomeObjeto("FK_CadContratoFechEquipMedCont_IdCadContratoFechEquipMed").toLower());

    // at the last step: the label shows 0 and is cleared, nothing else happens
    const QStringList antes = Retrato(p) + Retrato(a);
    progresso.textos.clear();
    banco->AtualizaChaves();
    EXPECT_EQ(progresso.textos, (QStringList{kTitulo + "0", QString()}));

    // from the first step again: every step finds its key, nothing changes
    ASSERT_TRUE(p.ExecutaComando("UPDATE CadPar SET UltChavePriEst = 0"));
    // The foreign key of step 702 is absent at this point, so this run makes it anew and step 773
    // drops it again. Only the state at the end is compared.
    banco->AtualizaChaves();
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(Retrato(p) + Retrato(a), antes);
    EXPECT_EQ(p.DBSeek("CadPar", "UltChavePriEst", "").toInt(), BancoDados::kUltimaChave);
}

// The rest start from the run's template database, which a start-up has keyed.
class ChavesModelo : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        banco = std::make_unique<BancoDados>(ctx->ctx);
        banco->DefineConexoes(AbreOutro(), AbreAuxiliar());
        ctx->ctx.progresso = &progresso;
        EsqueceParametros();
    }
    void TearDown() override
    {
        banco.reset();
        // Destroying the BancoDados ends the connections handed to it, so the context must point
        // at the fixture's own connection again before the base class tears down.
        ctx->ctx.DBPrincipal = db.get();
        SuiteBancoAtualizado::TearDown();
    }
    std::unique_ptr<BancoDados> banco;
    // The value is the last step done: after Contador(599) the script goes on with step 600. It is
    // written on the fixture's connection, while the script reads it on another one.
    void Contador(int valor) { Sql(QStringLiteral("UPDATE CadPar SET UltChavePriEst = %1").arg(valor)); }
    int Contador() { return db->DBSeek("CadPar", "UltChavePriEst", "").toInt(); }
    // Looks in the main database only, so it does not suit the auxiliary steps 782 to 786.
    bool Tem(int passo) { return Existe(*db, CatalogoChaves::Instancia().Passo(passo)); }
    QString NomeIndice(int passo)
    {
        const PassoChave& p = CatalogoChaves::Instancia().Passo(passo);
        // The name must be the one the index really has, because most tests drop it without IF
        // EXISTS and the server refuses an unknown name.
        return DBFunc::NomeIndice(p.Tabela.toUpper(), DBFunc::NormalizaColunasIndice(p.Colunas), false);
    }
    ProgressoGravado progresso;
};

TEST_F(ChavesModelo, ContadorNoFimNadaRoda)
{
    ASSERT_EQ(Contador(), BancoDados::kUltimaChave);
    // The missing index is the probe: if any run below reached step 600, it would be back.
    Sql("DROP INDEX IF EXISTS " + NomeIndice(600));
    // The second value lies past the last step. The label then shows 902 - 950 = -48, nothing
    // runs, and the counter is not pulled back to 902.
    for (int contador : {BancoDados::kUltimaChave, 950}) {
        SCOPED_TRACE(contador);
        Contador(contador);
        progresso.textos.clear();
        banco->AtualizaChaves();
        EXPECT_EQ(progresso.textos,
                  (QStringList{kTitulo + QString::number(BancoDados::kUltimaChave - contador), QString()}));
        EXPECT_FALSE(Tem(600));
        EXPECT_EQ(Contador(), contador);
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
    // The counterpart that gives the probe its meaning: with the counter just before step 600 the
    // index does return.
    Contador(599);
    banco->AtualizaChaves();
    EXPECT_TRUE(Tem(600));
}

TEST_F(ChavesModelo, ContadorNoMeioRetomaDali)
{
    // step 499 was done before the counter, 600 after it
    Sql("DROP INDEX " + NomeIndice(499));
    Sql("DROP INDEX " + NomeIndice(600));
    Sql("DROP INDEX " + NomeIndice(901));
    Sql("DROP INDEX " + NomeIndice(BancoDados::kUltimaChave));
    // Of the four indexes dropped, only the one of step 499 lies behind the counter, so it alone
    // stays missing. The label starts at 902 - 500 = 402.
    Contador(500);
    banco->AtualizaChaves();
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(progresso.textos.value(0), kTitulo + QString::number(BancoDados::kUltimaChave - 500));
    EXPECT_FALSE(Tem(499));
    EXPECT_TRUE(Tem(600));
    EXPECT_TRUE(Tem(901));
    EXPECT_TRUE(Tem(BancoDados::kUltimaChave));
    EXPECT_EQ(Contador(), BancoDados::kUltimaChave);
    // One step earlier than the missing index, so this run restores it as well.
    Contador(498);
    banco->AtualizaChaves();
    EXPECT_TRUE(Tem(499));
}

TEST_F(ChavesModelo, ChavePrimariaDeOutroNomeFica)
{
    Sql("ALTER TABLE CadCam DROP CONSTRAINT pk_cadcam_auto");
    Sql("ALTER TABLE CadCam ADD CONSTRAINT minha_chave PRIMARY KEY (Auto)");
    // Step 22 is the primary key of CadCam, so it is the first one run.
    Contador(21);
    banco->AtualizaChaves();
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_EQ(
        Valor(
            *db,
            "SELECT string_agg(conname, ',') FROM pg_constraint WHERE conrelid = 'cadcam'::regclass AND contype = 'p'"),
        "minha_chave");
    EXPECT_EQ(Contador(), BancoDados::kUltimaChave);
    // Back to the usual name: PassoRecusadoParaOScript drops this key as pk_cadcam_auto.
    Sql("ALTER TABLE CadCam DROP CONSTRAINT minha_chave");
    Sql("ALTER TABLE CadCam ADD CONSTRAINT pk_cadcam_auto PRIMARY KEY (Auto)");
}

TEST_F(ChavesModelo, EstrangeiraDeOutroNomeParaNaExclusao)
{
    // step 702 finds the key under its other name; step 773 drops by the script's name, which the
    // server does not know
    ASSERT_FALSE(Tem(773));
    Sql("ALTER TABLE CadSolRNC ADD CONSTRAINT minha_estrangeira FOREIGN KEY (Programa) REFERENCES CadSeq (Auto)");
    Contador(701);
    banco->AtualizaChaves();
    // The first box carries the refused statement's constraint name, the second the general
    // message. An ASSERT, because both are read by index below.
    ASSERT_EQ(ctx->dialogos.caixas.size(), 2) << qPrintable(ctx->dialogos.Textos().join("\n"));
    EXPECT_TRUE(ctx->dialogos.caixas[0].texto.contains("fk_cadsolrnc_programa", Qt::CaseInsensitive))
        << qPrintable(ctx->dialogos.caixas[0].texto);
    EXPECT_EQ(ctx->dialogos.caixas[1].texto, kErro);
    EXPECT_EQ(ctx->dialogos.caixas[1].icone, Dialogos::Icone::Informacao);
    // Step 773 failed, so the counter rests on the step before it, and the next start would try
    // the exclusion again.
    EXPECT_EQ(Contador(), 772);
    EXPECT_EQ(Valor(*db,
                    "SELECT string_agg(conname, ',') FROM pg_constraint WHERE conrelid = 'cadsolrnc'::regclass "
                    "AND pg_get_constraintdef(oid) LIKE 'FOREIGN KEY (programa)%'"),
              "minha_estrangeira");
    EXPECT_EQ(progresso.Texto(), QString());
    // Takes the foreign key away and sets the counter to the end, as the template had them.
    Sql("ALTER TABLE CadSolRNC DROP CONSTRAINT minha_estrangeira");
    Contador(BancoDados::kUltimaChave);
}

// A step the server refuses stops the script at the last step done; once the data is mended,
// the next start does that step again and goes on.
TEST_F(ChavesModelo, PassoRecusadoParaOScript)
{
    struct Caso {
        int passo;
        const char* prepara; // takes the key away and puts in the rows that block it
        const char* conserta;
    };
    // clang-format off
    const Caso casos[] = {
        {330, "DROP INDEX ix_cadnumchassi_numchassi_asc; INSERT INTO CadNumChassi (NumChassi) VALUES ('X1'), ('X1')",
         "DELETE FROM CadNumChassi WHERE NumChassi = 'X1'"},
        {22, "ALTER TABLE CadCam DROP CONSTRAINT pk_cadcam_auto; INSERT INTO CadCam (Auto) VALUES (-5), (-5)",
         "DELETE FROM CadCam WHERE Auto = -5"},
        {238, "ALTER TABLE CadApoQua DROP CONSTRAINT fk_cadapoqua_responsavel; INSERT INTO CadApoQua (Responsavel) VALUES (-77)",
         "DELETE FROM CadApoQua WHERE Responsavel = -77"},
    };
    // clang-format on
    for (const auto& c : casos) {
        SCOPED_TRACE(c.passo);
        // Each statement is sent on its own, so "; " may separate statements in prepara but must
        // not occur inside one.
        for (const QString& s : QString::fromLatin1(c.prepara).split("; "))
            Sql(s);
        // Two steps back, so that the step before the refused one runs and its number is seen to
        // be stored: for 330 the counter goes from 328 to 329. For 22 it goes from 20 to 21
        // although step 21 has no action, so empty steps move the counter too.
        Contador(c.passo - 2);
        ctx->dialogos.Limpa();
        banco->AtualizaChaves();
        ASSERT_EQ(ctx->dialogos.caixas.size(), 2) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_EQ(ctx->dialogos.caixas[1].texto, kErro);
        EXPECT_FALSE(Tem(c.passo));
        EXPECT_EQ(Contador(), c.passo - 1);

        Sql(c.conserta);
        ctx->dialogos.Limpa();
        // Goes on from the refused step to the end, which also puts the key back before the next
        // case.
        banco->AtualizaChaves();
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
        EXPECT_TRUE(Tem(c.passo));
        EXPECT_EQ(Contador(), BancoDados::kUltimaChave);
    }
}

TEST_F(ChavesModelo, InicializacaoSegueDepoisDaFalha)
{
    Sql("DROP INDEX ix_cadnumchassi_numchassi_asc");
    Sql("INSERT INTO CadNumChassi (NumChassi) VALUES ('X1'), ('X1')");
    // Step 330, the unique index on NumChassi, comes next and meets the two equal rows.
    Contador(329);
    QDir().mkpath(ctx->ctx.Caminho("Util"));
    const QString ini = ctx->ctx.Caminho("Util/Config.ini");
    const auto c = Banco().Conexao();
    // Points the start-up at the suite's own database, since InicializaBanco opens its connections
    // from this file instead of receiving them through DefineConexoes.
    const QMap<QString, QString> chaves{{"TipoBanco", "0"},        {"Servidor", Banco().Servidor()},
                                        {"Banco", Banco().Nome()}, {"Usuario", c.usuario},
                                        {"Senha", c.senha},        {"TimeOut", "30"}};
    for (auto it = chaves.begin(); it != chaves.end(); ++it)
        ASSERT_TRUE(ArquivoIni::GravaValor(ini, "Conexao", it.key(), it.value()));
    // The two hooks count their calls: 1 each shows that the start-up went on past the failed
    // script.
    int menus = 0, relacionamentos = 0;
    {
        BancoDados inicio(ctx->ctx);
        inicio.AtualizaMenus = [&] { ++menus; };
        inicio.CarregaRelacionamentos = [&] { ++relacionamentos; };
        EXPECT_TRUE(inicio.InicializaBanco());
        EXPECT_EQ(inicio.Principal()->DBSeek("CadPar", "UltChavePriEst", "").toInt(), 329);
    }
    // Set only after the block has destroyed the start-up object and its connections.
    ctx->ctx.DBPrincipal = db.get();
    EXPECT_EQ(ctx->dialogos.Textos().value(ctx->dialogos.caixas.size() - 1), kErro);
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(relacionamentos, 1);
}

TEST(ChavesArquivo, BancoDeArquivoNadaFaz)
{
    testkit::ContextoTeste ctx;
    ProgressoGravado progresso;
    ctx.ctx.progresso = &progresso;
    BancoDados banco(ctx.ctx);
    auto arquivo = std::make_unique<DBFunc>(&ctx.ctx);
    arquivo->TipoBanco = 1; // not even connected: the counter is not read
    banco.DefineConexoes(std::move(arquivo), nullptr);
    // With no connection and no auxiliary database, the empty label and the absence of boxes show
    // that the call returns before it starts the countdown.
    banco.AtualizaChavesBanco();
    EXPECT_TRUE(progresso.textos.isEmpty());
    EXPECT_TRUE(ctx.dialogos.caixas.isEmpty());
}

} // namespace
