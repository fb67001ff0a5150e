// The change-log procedures and the utility functions on the server.
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Calls the routines installed on the server through SQL and checks their results and the rows
// they write. For the change log, cria_log writes a header in cadalt and returns its code, and
// addlog uses that code to store a changed field in cadaltdad. inf_log turns a screen and a
// reference into text for the reader, and pegacodalt looks for an item deleted today. Errors
// inside addlog go to tb_erro or to the caller, depending on who called it.
class ProcedimentosServidorTeste : public testkit::SuiteBancoAtualizado {
protected:
    // Returns the first column of the first row. A failed query or an empty result marks the test
    // as failed but does not stop it, since the ASSERT macros cannot be used in a function that
    // returns a value. It also serves to call a routine for its effect alone.
    QVariant Valor(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql) && q.next()) << qPrintable(sql) << qPrintable(q.lastError().text());
        return q.value(0);
    }
    int Conta(const QString& tabela) { return Valor("SELECT count(*) FROM " + tabela).toInt(); }
};

TEST_F(ProcedimentosServidorTeste, FuncoesUtilitarias)
{
    // formatatempo takes minutes and picks the unit before it rounds: 59.99 is below 60 and stays
    // in minutes as "60,0m", and 1439 is below 1440 and gives 1439 / 60 = 23.98, "24,0h". Negative
    // values stay in minutes.
    const struct {
        // formata_zero pads the text of the number, so the sign counts as a character: -5 in 3
        // places is "0-5", and a longer number is not cut. get_tempo splits seconds: 3725 = 3600 +
        // 2 * 60 + 5, "01:02:05", and hours may pass 99.
        const char* expressao;
        // Compared as text, so separators and zeros count. splitter_int ignores an empty item at
        // the end but reads one in the middle as 0, while splitstring keeps the empty item at the
        // end. diasuteis_ano_mes counts Monday to Friday: February 2024 has four full weeks and
        // one more Thursday, 21.
        const char* esperado;
        // clang-format off
    } casos[] = {
        {"formatatempo(45)", "45,0m"},      {"formatatempo(59.99)", "60,0m"}, {"formatatempo(60)", "1,0h"},
        {"formatatempo(90)", "1,5h"},       {"formatatempo(1439)", "24,0h"},  {"formatatempo(1440)", "1,0d"},
        {"formatatempo(2880)", "2,0d"},     {"formatatempo(-5)", "-5,0m"},    {"coalesce(formatatempo(NULL), 'nulo')", "nulo"},
        {"formata_zero(7, 3)", "007"},      {"formata_zero(1234, 2)", "1234"}, {"formata_zero(-5, 3)", "0-5"},
        {"formata_zero()", "00"},           {"get_tempo(3725)", "01:02:05"},  {"get_tempo(360000)", "100:00:00"},
        {"get_tempo(-3661)", "-1:01:01"},   {"get_tempo(59)", "00:00:59"},    {"get_tempo(0)", "00:00:00"},
        {"castfloat('12,5')", "12.5"},      {"castfloat('3.25')", "3.25"},    {"castfloat('abc')", "0"},
        {"castfloat('')", "0"},             {"castfloat('.')", "0"},          {"castfloat('-')", "0"},
        {"castfloat(NULL)", "0"},
        {"(SELECT string_agg(id::text, '|') FROM splitter_int('3,5,8'))", "3|5|8"},
        {"(SELECT string_agg(id::text, '|') FROM splitter_int('3,5,'))", "3|5"},
        {"(SELECT string_agg(id::text, '|') FROM splitter_int('3,,8'))", "3|0|8"},
        {"(SELECT count(*) FROM splitter_int(''))", "0"},
        {"(SELECT string_agg('[' || id || ']', '') FROM splitter_char('a, b,,c'))", "[a][ b][][c]"},
        {"(SELECT string_agg('[' || name || ']', '') FROM splitstring('a;b;;c', ';'))", "[a][b][][c]"},
        {"(SELECT string_agg('[' || name || ']', '') FROM splitstring('abc', ';'))", "[abc]"},
        {"(SELECT string_agg('[' || name || ']', '') FROM splitstring('ab;', ';'))", "[ab][]"},
        {"diasuteis_ano_mes('2024', '02')", "21"}, {"diasuteis_ano_mes('2023', '02')", "20"},
        {"diasuteis_ano_mes('2024', '04')", "22"},
    };
    // clang-format on
    for (const auto& c : casos)
        EXPECT_EQ(Valor(QStringLiteral("SELECT (%1)::text").arg(QLatin1String(c.expressao))).toString(),
                  QString::fromUtf8(c.esperado))
            << c.expressao;
    // a list item that is not a whole number is an error
    QSqlQuery q(db->VariavelADODBConnection());
    EXPECT_FALSE(q.exec("SELECT * FROM splitter_int('3,x')"));
}

TEST_F(ProcedimentosServidorTeste, PExecutarRodaNaTransacaoDoChamador)
{
    // pexecutar must neither commit nor use another connection, or the rollback below would not
    // undo its update.
    db->BenginTrans();
    ASSERT_TRUE(db->CarregaRecordset("SELECT pexecutar('UPDATE cadpar SET tipoped = 3')"));
    db->RollBackTrans();
    // This relies on the value not being 3 beforehand.
    EXPECT_NE(Valor("SELECT coalesce(tipoped, 0) FROM cadpar").toInt(), 3);
    // With no transaction open the statement commits by itself, and the value stays.
    Valor("SELECT pexecutar('UPDATE cadpar SET tipoped = 3')::text");
    EXPECT_EQ(Valor("SELECT tipoped FROM cadpar").toInt(), 3);
}

TEST_F(ProcedimentosServidorTeste, CabecalhoDoLogComNomeDoUsuarioOuYEM)
{
    // User 999 must not exist, so that the first case has no name to find.
    Sql("DELETE FROM cadusu WHERE id_usu IN (7, 999); INSERT INTO cadusu (id_usu, usunom) VALUES (7, 'ANA')");
    // The name comes from the fifth argument when given, else from cadusu, else it is "YEM". A
    // number without a user is still stored as it came, 999, and NULL is stored as 0.
    const struct {
        const char* chamada;
        int usuario;
        const char* nome;
        // clang-format off
    } casos[] = {
        {"cria_log(999, 'FrmCadPro', '12', 0)", 999, "YEM"},
        {"cria_log(7, 'FrmCadPro', '12', 0)", 7, "ANA"},
        {"cria_log(7, 'FrmCadPro', '12', 0, 'JOSE')", 7, "JOSE"},
        {"cria_log(NULL, 'FrmCadPro', '12', 0)", 0, "YEM"},
    };
    // clang-format on
    for (const auto& c : casos) {
        QSqlQuery q(db->VariavelADODBConnection());
        // codalt is the key of the header just written and the only link from the call to its row
        // in cadalt.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT retorno, codalt FROM %1").arg(QLatin1String(c.chamada))) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        const int codigo = q.value(1).toInt();
        // Day and time are kept apart: data holds the day at midnight, and hora the time of day on
        // the fixed date 1899-12-30. The time may differ from the server clock by less than 5
        // seconds, which leaves room for the two queries.
        QSqlQuery h(db->VariavelADODBConnection());
        ASSERT_TRUE(
            h.exec(QStringLiteral(
                       "SELECT usuario, nomeusu, tela, ref, aplicativo, data = date_trunc('day', localtimestamp), "
                       "hora::date = date '1899-12-30', abs(extract(epoch FROM hora::time - localtimestamp::time)) < 5 "
                       "FROM cadalt WHERE codigo = %1")
                       .arg(codigo))
            && h.next())
            << c.chamada;
        EXPECT_EQ(h.value(0).toInt(), c.usuario) << c.chamada;
        EXPECT_EQ(h.value(1).toString(), QLatin1String(c.nome)) << c.chamada;
        EXPECT_EQ(h.value(2).toString(), "FrmCadPro");
        // The fourth argument of cria_log.
        EXPECT_EQ(h.value(4).toInt(), 0);
        EXPECT_TRUE(h.value(5).toBool());
        EXPECT_TRUE(h.value(6).toBool());
        EXPECT_TRUE(h.value(7).toBool());
    }
}

TEST_F(ProcedimentosServidorTeste, DetalheDoLogSoQuandoOValorMudou)
{
    const int codalt = Valor("SELECT codalt FROM cria_log(1, 'FrmCadCli', '5', 0)").toInt();
    // Equal texts write no row, and 'abc' against 'ABC' counts as equal. NULL is not symmetric:
    // from NULL to '5' is recorded, from '5' to NULL is not.
    const struct {
        const char* antes;
        const char* depois;
        int linhas;
    } casos[] = {{"'a'", "'a'", 0}, {"'abc'", "'ABC'", 0}, {"NULL", "'5'", 1}, {"'5'", "NULL", 0}, {"'1'", "'2'", 1}};
    for (const auto& c : casos) {
        // Emptied for each case, so the count belongs to a single call.
        Sql("DELETE FROM cadaltdad");
        // The result is 1 in the cases that write no row too: it reports that the call went
        // through, not that something was stored.
        EXPECT_EQ(Valor(QStringLiteral("SELECT addlog(%1, 'Campo', %2, %3, 'ITEM ALTERADO')")
                            .arg(codalt)
                            .arg(c.antes, c.depois))
                      .toInt(),
                  1);
        EXPECT_EQ(Conta("cadaltdad"), c.linhas) << c.antes << " " << c.depois;
    }
    // Reads the row left by the last case, '1' to '2', so that case has to stay last and has to
    // write a row.
    EXPECT_EQ(Valor("SELECT '[' || valant || ']' || msg FROM cadaltdad").toString(), "[1]ITEM ALTERADO");
    Sql("DELETE FROM cadaltdad");
    Valor(QStringLiteral("SELECT addlog(%1, 'Campo', NULL, '5')").arg(codalt));
    // Joining NULL to a text gives NULL, so "[]" proves that the missing old value was stored as
    // an empty text.
    EXPECT_EQ(Valor("SELECT '[' || valant || ']' FROM cadaltdad").toString(), "[]");
}

TEST_F(ProcedimentosServidorTeste, ErroNoProcedimentoVaiParaTB_ERROOuParaOChamador)
{
    // a detail that the table refuses
    Sql("CREATE FUNCTION recusa_detalhe() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "RAISE EXCEPTION 'detalhe recusado' USING ERRCODE = '23514'; END $$");
    // Fires before the insert into cadaltdad, so addlog fails on its own statement with a known
    // code and message.
    Sql("CREATE TRIGGER trg_recusa BEFORE INSERT ON cadaltdad FOR EACH ROW EXECUTE FUNCTION recusa_detalhe()");
    Sql("DELETE FROM tb_erro; DELETE FROM cadaltdad");

    // no transaction open: the work is undone, the error kept in TB_ERRO, the result is 0
    EXPECT_EQ(Valor("SELECT addlog(1, 'Campo', 'a', 'b')").toInt(), 0);
    EXPECT_EQ(Conta("cadaltdad"), 0);
    // The insert was undone but the error row was not, so the row is written after the failed work
    // has been rolled back.
    ASSERT_EQ(Conta("tb_erro"), 1);
    QSqlQuery e(db->VariavelADODBConnection());
    ASSERT_TRUE(e.exec("SELECT errornumber, errorseverity, errorprocedure, errorline, errormessage, "
                       "data > localtimestamp - interval '1 minute' FROM tb_erro")
                && e.next());
    // The SQLSTATE of the exception, kept as a number.
    EXPECT_EQ(e.value(0).toInt(), 23514);
    EXPECT_EQ(e.value(1).toInt(), 16);
    // Names the routine that raised the error, here the trigger function, and not addlog, which
    // was called.
    EXPECT_EQ(e.value(2).toString(), "recusa_detalhe");
    EXPECT_GT(e.value(3).toInt(), 0);
    EXPECT_EQ(e.value(4).toString(), "detalhe recusado");
    EXPECT_TRUE(e.value(5).toBool());

    // inside the client's transaction: raised to the caller with number and line
    db->BenginTrans();
    // CarregaRecordset reports a server error by throwing, so the line after it is reached only
    // when no error came.
    try {
        db->CarregaRecordset("SELECT addlog(1, 'Campo', 'a', 'b')");
        ADD_FAILURE() << "o erro não chegou ao chamador";
    } catch (const ErroSistema& erro) {
        // The text stops before the line number, which would change with any edit of the routine.
        EXPECT_TRUE(erro.Descricao.contains("detalhe recusado Err. Num.: 23514 Err. Linha.: "))
            << qPrintable(erro.Descricao);
        EXPECT_EQ(erro.EstadoSql, "23514");
    }
    // After an error PostgreSQL refuses further commands in the transaction, so the rollback has
    // to come before the next statement.
    db->RollBackTrans();

    // called by another server routine: raised to it as well
    Sql("CREATE FUNCTION chama_addlog() RETURNS integer LANGUAGE plpgsql AS $$ BEGIN "
        "RETURN addlog(1, 'Campo', 'a', 'b'); END $$");
    // No client transaction is open here; being called from another routine is enough for the
    // error to be raised.
    QSqlQuery q(db->VariavelADODBConnection());
    EXPECT_FALSE(q.exec("SELECT chama_addlog()"));
    EXPECT_TRUE(q.lastError().databaseText().contains("Err. Num.: 23514")) << qPrintable(q.lastError().databaseText());
    // Still the single row of the first call: the two errors that were raised to a caller left
    // none.
    EXPECT_EQ(Conta("tb_erro"), 1);
    Sql("DROP TRIGGER trg_recusa ON cadaltdad");
}

TEST_F(ProcedimentosServidorTeste, TextoDoLog)
{
    // Registers number 78 and leaves 77 without a row, for the found and the deleted payable
    // below.
    Sql("DELETE FROM cadconapa; INSERT INTO cadconapa (auto, nrped, serie, par) OVERRIDING SYSTEM VALUE VALUES (78, 5, "
        "'A', '1')");
    // Position 9 has a hierarchy to show; 10 has no row, and its reference comes back unchanged.
    Sql("DELETE FROM cadpos; INSERT INTO cadpos (auto, hierarquia) OVERRIDING SYSTEM VALUE VALUES (9, '1.2')");
    const struct {
        // Matched without regard to case. An unknown screen is its own title.
        const char* tela;
        // 1 asks for the text of the reference, 0 for the title of the screen, for which ref plays
        // no part.
        int retRef;
        // Some screens expect a number here; text such as 'abc' must come back as it is and not
        // fail in a conversion.
        const char* ref;
        const char* esperado;
        // clang-format off
    } casos[] = {
        {"FRMCADCLI", 1, "123", "Cod.: 123"},
        {"FRMCADCLI", 0, "123", "Cad. Cliente"},
        {"FrmCadCli", 0, "123", "Cad. Cliente"},
        {"FRMDESCONHECIDA", 0, "1", "FRMDESCONHECIDA"},
        {"FRMDESCONHECIDA", 1, "1", "1"},
        {"FRMMODIFICARAPAGAR", 1, "77", "Registro excluído - Ref.: 77"},
        {"FRMMODIFICARAPAGAR", 1, "78", "Nr.: 5 - Serie: A - Parc.: 1"},
        {"FRMMODIFICARAPAGAR", 1, "abc", "abc"},
        {"FRMPEDORC", 1, "12", "Ped.: 12"},
        {"FRMPEDORC", 1, "ab", "ab"},
        {"FRMOPCOES", 1, "x", "x"},
        {"FRMOPCOES", 0, "x", "Tela de Opções"},
        {"FRMOS", 1, "33", "Nr.: 33"},
        {"FRMPOS - SEQUENCIA", 1, "4", "Programa: 4"},
        {"FRMPOS - POSICAO", 1, "9", "Posição: 1.2"},
        {"FRMPOS - POSICAO", 1, "10", "10"},
        {"FRMRECMAT2", 1, "5", "5"},
    };
    // clang-format on
    for (const auto& c : casos) {
        QSqlQuery q(db->VariavelADODBConnection());
        // The values are bound in the order screen, flag, reference. The texts are read as UTF-8
        // because the expected ones have accents.
        q.prepare("SELECT inf_log(?, ?, ?)");
        q.addBindValue(QString::fromUtf8(c.tela));
        q.addBindValue(c.retRef);
        q.addBindValue(QString::fromUtf8(c.ref));
        ASSERT_TRUE(q.exec() && q.next()) << qPrintable(q.lastError().text());
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(c.esperado)) << c.tela << " " << c.ref;
    }
}

TEST_F(ProcedimentosServidorTeste, ExclusaoDeItemRegistradaHoje)
{
    // Both tables are emptied so that no earlier deletion can match.
    Sql("DELETE FROM cadaltdad; DELETE FROM cadalt");
    const int hoje = Valor("SELECT codalt FROM cria_log(1, 'FrmPedProd', '10', 0)").toInt();
    // The new value is an empty text and not NULL, because a change to NULL writes no detail row.
    Valor(QStringLiteral("SELECT addlog(%1, 'Item', '3', '', 'ITEM EXCLUIDO', '3')").arg(hoje));
    // Written today like the other one; the UPDATE below moves its header back a day.
    const int ontem = Valor("SELECT codalt FROM cria_log(1, 'FrmPedProd', '11', 0)").toInt();
    Valor(QStringLiteral("SELECT addlog(%1, 'Item', '4', '', 'ITEM EXCLUIDO', '4')").arg(ontem));
    Sql(QStringLiteral("UPDATE cadalt SET data = data - interval '1 day' WHERE codigo = %1").arg(ontem));
    EXPECT_EQ(Valor("SELECT pegacodalt('10', '3')").toInt(), 1);
    // Item 4 was deleted, but under reference 11, so reference and item have to belong to the same
    // header.
    EXPECT_EQ(Valor("SELECT pegacodalt('10', '4')").toInt(), 0);
    // Reference and item match here, and the day alone makes the result 0.
    EXPECT_EQ(Valor("SELECT pegacodalt('11', '4')").toInt(), 0);
}

} // namespace
