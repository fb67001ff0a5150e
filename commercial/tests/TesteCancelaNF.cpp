// Invoice cancellation and billing-document removal on the server.
#include "NotaFiscalTeste.h"

#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "testkit/Concorrente.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

namespace {

using testkit::Concorrente;
using testkit::EsperaTravar;

// The stock procedure that deletes one move; installed only while the stock subsystem's own is
// missing.
const char* const kExcluiMovimentoSubstituto =
    "CREATE FUNCTION estoque_delete_movest(p_codigo integer, p_usu text) RETURNS integer LANGUAGE sql AS $$ "
    "DELETE FROM cadmovest WHERE codigo = p_codigo; SELECT 1; $$";

// Each test starts from the same source rows with fixed keys. The usual course is to take a
// snapshot with Fontes, confirm an invoice that bills those sources, cancel it and compare with
// the snapshot.
class CancelaNFTeste : public NotaFiscalTeste {
protected:
    void SetUp() override
    {
        NotaFiscalTeste::SetUp();
        // Looked up before each test because a plain CREATE FUNCTION fails when the function is
        // already there, be it the real one or the substitute from an earlier test.
        if (Valor("SELECT count(*) FROM pg_proc WHERE proname = 'estoque_delete_movest'").toInt() == 0)
            Sql(QString::fromLatin1(kExcluiMovimentoSubstituto));
        Sql("INSERT INTO cadnfe (auto, fat) VALUES (1, 0)");
        Sql("INSERT INTO cadnfei (auto, autocadnfe, quantida, quantfat) VALUES (11, 1, 5, 0)");
        Sql("INSERT INTO cadpedcom (nrped, recebeu) VALUES (6, 0)");
        // One of the 3 units is already billed. The staged invoice bills the other 2, so
        // cancelling has to return to 1; simply clearing the field would lose the earlier billing.
        // Row 82 of cadpedsev starts at 1 for the same purpose.
        Sql("INSERT INTO cadcom (auto, nrped, quant, quantfat) VALUES (31, 6, 3, 1)");
        Sql("INSERT INTO cadsolicserv (idcadsolicserv, fat) VALUES (7, 0)");
        Sql("INSERT INTO cadsolicservitem (idcadsolicservitem, idcadsolicserv, qtd, qtdfat) VALUES (41, 7, 2, 0)");
        Sql("INSERT INTO cadasstecpro (id, qtdfat) VALUES (61, 0), (62, 0)");
        Sql("INSERT INTO cadpedsev (auto, qtdfat) VALUES (81, 0), (82, 1), (83, 0)");
        Sql("INSERT INTO cadpedven (auto, nrped, produto, quant, quantfat, fat) VALUES (91, 9, 'P1', 10, 0, 0), "
            "(92, 9, 'P1', 2, 0, 0)");
        Sql("INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (91, 'PV', 'K1', 2)");
    }
    // Mode "N" cancels and "S" reverses without cancelling. The function answers 1 when done and 0
    // when it refuses or fails, with the reason in tb_erro; -1 means that the call itself did not
    // run. On another connection it joins that connection's transaction.
    int Cancela(int nota, const QString& modo = QStringLiteral("N"), DBFunc* conexao = nullptr)
    {
        QSqlQuery q((conexao ? conexao : db.get())->VariavelADODBConnection());
        q.prepare("SELECT cancela_nf(?, 'ANA', ?)");
        q.addBindValue(nota);
        q.addBindValue(modo);
        const bool ok = q.exec() && q.next();
        EXPECT_TRUE(ok) << qPrintable(q.lastError().text());
        return ok ? q.value(0).toInt() : -1;
    }
    // What the confirmation booked on the sources and the cancellation takes back.
    QString Fontes()
    {
        // Snapshot of the sources as one text. NULL and 0 quantities read alike, and the float8
        // casts drop trailing zeros, so a quantity returned to zero equals one that was not billed
        // yet. Stock moves are compared by number, not by content.
        return Valor(
                   "SELECT concat_ws(' | ', "
                   "(SELECT string_agg(auto || ':' || coalesce(quantfat, 0)::float8, ' ' ORDER BY auto) FROM cadnfei), "
                   "(SELECT string_agg(fat::text, ' ') FROM cadnfe), "
                   "(SELECT string_agg(auto || ':' || coalesce(quantfat, 0)::float8, ' ' ORDER BY auto) FROM cadcom), "
                   "(SELECT string_agg(recebeu::text, ' ') FROM cadpedcom), "
                   "(SELECT string_agg(coalesce(qtdfat, 0)::float8::text, ' ') FROM cadsolicservitem), "
                   "(SELECT string_agg(fat::text, ' ') FROM cadsolicserv), "
                   "(SELECT string_agg(id || ':' || coalesce(qtdfat, 0)::float8, ' ' ORDER BY id) FROM cadasstecpro), "
                   "(SELECT string_agg(auto || ':' || coalesce(qtdfat, 0)::float8, ' ' ORDER BY auto) FROM cadpedsev), "
                   "(SELECT string_agg(auto || ':' || coalesce(quantfat, 0)::float8 || '/' || fat, ' ' ORDER BY auto) "
                   "FROM cadpedven), "
                   "(SELECT count(*) || ' movimentos' FROM cadmovest))")
            .toString();
    }
    // One line of each kind that the cancellation takes back.
    int NotaComTodosOsTipos(double nrFat, double numero)
    {
        // The staged invoice defaults to a nature that moves no stock. This one does, so there are
        // moves for the cancellation to delete.
        NotaEmDigitacao(nrFat, {{"codnat", QString::number(kNaturezaComEstoque)}});
        LinhaEmDigitacao(nrFat,
                         {{"tiponf", "C"}, {"pedvenauto", 11}, {"quantida", 2}, {"codlocest", 3}, {"codlocest2", 4}});
        LinhaEmDigitacao(nrFat, {{"tiponf", "PEDCOM"}, {"autocadpedcom", 31}, {"quantida", 2}});
        LinhaEmDigitacao(nrFat, {{"tiponf", "SS"}, {"autosolicserv", 41}, {"quantida", 2}});
        LinhaEmDigitacao(nrFat, {{"tiponf", "OUT"}, {"autoosout", 61}, {"quantida", 1}});
        // One line with two sources: it bills on cadasstecpro 62 and on cadpedsev 82, and both
        // have to be taken back.
        LinhaEmDigitacao(nrFat, {{"tiponf", "S"}, {"autoosout", 62}, {"autoos3", 82}, {"quantida", 3}});
        LinhaEmDigitacao(nrFat, {{"tiponf", "OS3"}, {"autoos3", 81}, {"quantida", 4}});
        const int bp = LinhaEmDigitacao(nrFat, {{"tiponf", "P"}, {"pedvenauto", 91}, {"quantida", 4}});
        // The kit row hangs on the key of the billing line, which is what LinhaEmDigitacao
        // returns. Its tipo is 'ANA', the same text as the user that Confirma passes by default.
        Sql(QStringLiteral("INSERT INTO cadkitven (nrmov, tipo, produto, quant) VALUES (%1, 'ANA', 'K1', 2)").arg(bp));
        const int bm = LinhaEmDigitacao(nrFat, {{"tiponf", "M"}, {"quantida", 2}});
        Sql(QStringLiteral("INSERT INTO cadagruitemnf (tipo, auto, tiponf_item, autopedven, qtd) VALUES "
                           "('CADPEDFAT', %1, 'P', 92, 2)")
                .arg(bm));
        const int h = Confirma(nrFat, numero);
        // EXPECT, not ASSERT: the ASSERT macros return without a value and cannot be used in a
        // method that returns int. Callers check the key where they depend on it.
        EXPECT_GT(h, 0) << qPrintable(Valor("SELECT string_agg(errormessage, ';') FROM tb_erro").toString());
        return h;
    }
};

TEST_F(CancelaNFTeste, CancelarDevolveOQueAConfirmacaoLancou)
{
    Sql("UPDATE cadpar SET empresa = 0");
    const QString antes = Fontes();
    const int h = NotaComTodosOsTipos(100, 1000);
    // Guards the comparison further down: if the confirmation had booked nothing, the snapshots
    // would match without any work by the cancellation.
    ASSERT_NE(Fontes(), antes);
    // Besides the invoice's own receivable, each of the other three differs from it in one field:
    // company, series or number. They must survive, which shows that all three fields are matched.
    Sql("INSERT INTO cadconrec (nrped, serie, idempresa) VALUES (1000, '1', 1), (1000, '1', 2), (1000, '2', 1), (999, "
        "'1', 1)");
    Sql(QStringLiteral("INSERT INTO cadsoliccannf (autonotdad, cancelada) VALUES (%1, 0)").arg(h));
    Sql(QStringLiteral("INSERT INTO cadpedvenconf (idcadnotdad, idcadfat, idcadpedfat) VALUES (%1, 100, 5)").arg(h));
    ASSERT_EQ(Cancela(h), 1) << qPrintable(Valor("SELECT string_agg(errormessage, ';') FROM tb_erro").toString());
    EXPECT_EQ(Fontes(), antes);
    EXPECT_EQ(Valor(QStringLiteral(
                        "SELECT cancelada || '/' || usucanc || '/' || (dtcanc > localtimestamp - interval '1 minute') "
                        "FROM cadnotdad WHERE auto = %1")
                        .arg(h))
                  .toString(),
              "1/ANA/true");
    EXPECT_EQ(Valor("SELECT cancelada FROM cadsoliccannf").toInt(), 1);
    EXPECT_EQ(
        Valor("SELECT string_agg(nrped || '/' || serie || '/' || idempresa, ' ' ORDER BY nrped, serie, idempresa) "
              "FROM cadconrec")
            .toString(),
        "999/1/1 1000/1/2 1000/2/1");
    // The record itself stays and its links are cleared. The sum is 0 when all three are empty,
    // since the values set above are positive.
    EXPECT_EQ(
        Valor("SELECT coalesce(idcadnotdad, 0) + coalesce(idcadfat, 0) + coalesce(idcadpedfat, 0) FROM cadpedvenconf")
            .toInt(),
        0);
    // cancelled once: the second call is refused and takes nothing back again
    Sql("DELETE FROM tb_erro");
    // Equal snapshots after this call show that the refusal comes before any quantity is touched;
    // a second take-back would lower cadcom 31 below its initial 1.
    EXPECT_EQ(Cancela(h), 0);
    EXPECT_EQ(Valor("SELECT errormessage FROM tb_erro").toString(),
              QString::fromUtf8("Nota fiscal 1000 já cancelada."));
    EXPECT_EQ(Fontes(), antes);
}

// In mode "S" the quantities return to the sources, but the stock moves, the receivable and the
// header's cancelada = 0 remain. The second reversal is still refused, so that refusal cannot rest
// on the cancelada flag.
TEST_F(CancelaNFTeste, EstornoDevolveAsQuantidadesSemApagarMovimentos)
{
    Sql("UPDATE cadpar SET empresa = 0");
    const int h = NotaComTodosOsTipos(110, 1100);
    const QString movimentos = Valor("SELECT count(*) FROM cadmovest").toString();
    Sql("INSERT INTO cadconrec (nrped, serie, idempresa) VALUES (1100, '1', 1)");
    ASSERT_EQ(Cancela(h, "S"), 1);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadmovest").toString(), movimentos);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadconrec").toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT cancelada FROM cadnotdad WHERE auto = %1").arg(h)).toInt(), 0);
    // The reversed lines are kept and marked by a suffix on their type, here for each of the eight
    // kinds that the invoice holds.
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT string_agg(tiponf, ' ' ORDER BY auto) FROM cadnotitem WHERE autocadnotdad = %1")
                  .arg(h))
            .toString(),
        "C-ESTORNO PEDCOM-ESTORNO SS-ESTORNO OUT-ESTORNO S-ESTORNO OS3-ESTORNO P-ESTORNO M-ESTORNO");
    EXPECT_EQ(
        Valor("SELECT string_agg(auto || ':' || quantfat::float8 || '/' || fat, ' ' ORDER BY auto) FROM cadpedven")
            .toString(),
        "91:0/0 92:0/0");
    Sql("DELETE FROM tb_erro");
    EXPECT_EQ(Cancela(h, "S"), 0);
    EXPECT_EQ(Valor("SELECT errormessage FROM tb_erro").toString(),
              QString::fromUtf8("Nota fiscal 1100 já estornada."));
}

// The installation code: NULL and 2 leave "P" lines and checking records alone, 0 and 21 do not;
// "M" is recomputed under all four. Cancelling the second of two partial invoices keeps the first.
TEST_F(CancelaNFTeste, CodigoDeInstalacaoESegundaNotaParcial)
{
    const struct {
        QVariant codigo;
        bool recalcula;
    } casos[] = {{QVariant(), false}, {2, false}, {0, true}, {21, true}};
    // Raised before each use, so the rounds take 121 and 122, then 123 and 124, up to 128, with
    // invoice numbers ten times as high. Billing documents are not deleted between rounds, so
    // their numbers must not repeat.
    double nrFat = 120;
    for (const auto& c : casos) {
        // Puts the sales lines back to unbilled and removes the invoices of the previous round,
        // lines before the headers they point to.
        Sql("UPDATE cadpedven SET quantfat = 0, fat = 0, nrfat = NULL; DELETE FROM cadpedvenconf; "
            "DELETE FROM cadagruitemnf; DELETE FROM cadnotitem; DELETE FROM cadnotdad");
        Sql(QStringLiteral("UPDATE cadpar SET empresa = %1").arg(c.codigo.isNull() ? "NULL" : c.codigo.toString()));
        NotaEmDigitacao(++nrFat);
        LinhaEmDigitacao(nrFat, {{"tiponf", "P"}, {"pedvenauto", 91}, {"quantida", 4}});
        const int primeira = Confirma(nrFat, nrFat * 10);
        NotaEmDigitacao(++nrFat);
        LinhaEmDigitacao(nrFat, {{"tiponf", "P"}, {"pedvenauto", 91}, {"quantida", 6}});
        const int bm = LinhaEmDigitacao(nrFat, {{"tiponf", "M"}, {"quantida", 2}});
        Sql(QStringLiteral("INSERT INTO cadagruitemnf (tipo, auto, tiponf_item, autopedven, qtd) VALUES "
                           "('CADPEDFAT', %1, 'P', 92, 2)")
                .arg(bm));
        const int segunda = Confirma(nrFat, nrFat * 10);
        ASSERT_GT(primeira, 0);
        ASSERT_GT(segunda, 0);
        Sql(QStringLiteral("INSERT INTO cadpedvenconf (idcadnotdad) VALUES (%1)").arg(segunda));
        ASSERT_EQ(Cancela(segunda), 1);
        EXPECT_EQ(
            Valor("SELECT string_agg(auto || ':' || quantfat::float8 || '/' || fat, ' ' ORDER BY auto) FROM cadpedven")
                .toString(),
            c.recalcula ? "91:4/0 92:0/0" : "91:10/1 92:0/0")
            << c.codigo.toString().toStdString();
        // count() of a column skips NULLs, so 0 means that the record lost its link to the invoice
        // and 1 that it was left alone.
        EXPECT_EQ(Valor("SELECT count(idcadnotdad) FROM cadpedvenconf").toInt(), c.recalcula ? 0 : 1);
    }
}

TEST_F(CancelaNFTeste, NotaRecebidaNaoFicaNegativaESemSerieNaoApagaReceber)
{
    Sql("UPDATE cadnfei SET quantfat = 0");
    NotaEmDigitacao(130, {{"serie", QVariant()}});
    LinhaEmDigitacao(130, {{"tiponf", "C"}, {"pedvenauto", 11}, {"quantida", 3}});
    const int h = Confirma(130, 1300);
    // Lowered by hand after 3 units were confirmed. Taking 3 from 1 would give -2; the result
    // stops at 0.
    Sql("UPDATE cadnfei SET quantfat = 1");
    // The invoice has no series either, yet this receivable is kept: in SQL two NULLs do not
    // compare as equal, so it does not match.
    Sql("INSERT INTO cadconrec (nrped, serie, idempresa) VALUES (1300, NULL, 1)");
    ASSERT_EQ(Cancela(h), 1);
    EXPECT_EQ(Valor("SELECT quantfat::float8 FROM cadnfei").toDouble(), 0);
    EXPECT_EQ(Valor("SELECT count(*) FROM cadconrec").toInt(), 1);
    Sql("DELETE FROM tb_erro");
    // An unknown key is an ordinary refusal: result 0 and a message with the key, no SQL error.
    EXPECT_EQ(Cancela(987654), 0);
    EXPECT_EQ(Valor("SELECT errormessage FROM tb_erro").toString(),
              QString::fromUtf8("Nota fiscal (registro 987654) não encontrada."));
}

TEST_F(CancelaNFTeste, RemocaoDoFaturamento)
{
    // Document 141 is the control: each table below also gets a row of its own for it, and those
    // rows must come out unchanged.
    Sql("INSERT INTO cadfat (nrfat, impresso) VALUES (140, 0), (141, 0)");
    Sql("INSERT INTO cadpedfat (auto, nrfat, sit) OVERRIDING SYSTEM VALUE VALUES (501, 140, 0), (502, 140, 0), (503, "
        "141, 0)");
    // The third row has the key of a billing line of document 140 but belongs to another table. It
    // has to stay, so the deletion must look at tipo as well as at the key.
    Sql("INSERT INTO cadagruitemnf (tipo, auto) VALUES ('CADPEDFAT', 501), ('CADPEDFAT', 503), ('CADNOTITEM', 502)");
    Sql("INSERT INTO cadpedvenconf (idcadfat, idcadnotdad) VALUES (140, 7), (141, 8)");
    Sql("INSERT INTO cadconrec (nrped, autocadfatadiantamento) VALUES (1, 140), (2, 141)");
    EXPECT_EQ(Valor("SELECT sp_exclui_nf_cadfat_cadpedfat(140)").toInt(), 1);
    // The document and its billing lines are marked, excluido = 1 and sit = 1, and not deleted.
    // Their grouping rows are deleted, while checking records and receivables stay and lose their
    // links.
    EXPECT_EQ(Valor("SELECT string_agg(nrfat || ':' || excluido, ' ' ORDER BY nrfat) FROM cadfat").toString(),
              "140:1 141:0");
    EXPECT_EQ(Valor("SELECT string_agg(auto || ':' || sit, ' ' ORDER BY auto) FROM cadpedfat").toString(),
              "501:1 502:1 503:0");
    EXPECT_EQ(Valor("SELECT string_agg(tipo || ':' || auto, ' ' ORDER BY auto) FROM cadagruitemnf").toString(),
              "CADNOTITEM:502 CADPEDFAT:503");
    EXPECT_EQ(Valor("SELECT string_agg(coalesce(idcadfat::text, '-') || '/' || coalesce(idcadnotdad::text, '-'), ' ' "
                    "ORDER BY idcadnotdad NULLS FIRST) FROM cadpedvenconf")
                  .toString(),
              "-/- 141/8");
    EXPECT_EQ(
        Valor("SELECT string_agg(nrped || ':' || coalesce(autocadfatadiantamento::text, '-'), ' ' ORDER BY nrped) "
              "FROM cadconrec")
            .toString(),
        "1:- 2:141");
}

TEST_F(CancelaNFTeste, ErroAoApagarMovimentoNaoDeixaNada)
{
    Sql("UPDATE cadpar SET empresa = 0");
    const int h = NotaComTodosOsTipos(150, 1500);
    const QString depois = Fontes();
    // Refuses to delete the move of the PEDCOM line and the moves of type KT and lets the others
    // go, so the cancellation fails after it may have deleted some moves already.
    Sql("CREATE FUNCTION recusa_exclusao() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF OLD.autoped = (SELECT max(auto) FROM cadnotitem WHERE tiponf = 'PEDCOM') OR OLD.tipomov = 'KT' THEN "
        "RAISE EXCEPTION 'exclusão recusada' USING ERRCODE = '23514'; END IF; RETURN OLD; END $$");
    Sql("CREATE TRIGGER trg_recusa_exclusao BEFORE DELETE ON cadmovest FOR EACH ROW EXECUTE FUNCTION "
        "recusa_exclusao()");
    EXPECT_EQ(Cancela(h), 0);
    // The sources read as they did after the confirmation, not as before it: nothing of the failed
    // cancellation remains, although the function returned 0 and raised no error.
    EXPECT_EQ(Fontes(), depois);
    EXPECT_EQ(Valor(QStringLiteral("SELECT cancelada FROM cadnotdad WHERE auto = %1").arg(h)).toInt(), 0);
    db->BenginTrans();
    // Called through DBFunc inside an open transaction, the same failure arrives as an
    // ErroSistema. After the rollback the invoice is still confirmed in full. The mode is left out
    // here, which the function allows.
    EXPECT_THROW(db->CarregaRecordset(QStringLiteral("SELECT cancela_nf(%1, 'ANA')").arg(h)), ErroSistema);
    db->RollBackTrans();
    EXPECT_EQ(Fontes(), depois);
    // Dropped at the end because a trigger outlives the rows that are emptied between tests; the
    // next cancellation would run into it.
    Sql("DROP TRIGGER trg_recusa_exclusao ON cadmovest; DROP FUNCTION recusa_exclusao()");
}

TEST_F(CancelaNFTeste, MesmaNotaCanceladaEmDuasEstacoes)
{
    Sql("UPDATE cadpar SET empresa = 0");
    const QString antes = Fontes();
    const int h = NotaComTodosOsTipos(160, 1600);
    db->BenginTrans();
    // Done but not committed, so the second station cannot yet know the outcome and has to wait.
    ASSERT_EQ(Cancela(h), 1);
    Concorrente outro([this, h] {
        auto d = AbreOutro();
        return QVariant(Cancela(h, QStringLiteral("N"), d.get()));
    });
    EsperaTravar(*db, outro);
    EXPECT_FALSE(outro.Pronto());
    db->CommitTrans();
    // Once the first commits, the waiting call sees the cancelled invoice and refuses. Had it
    // decided on what it read before the wait, the quantities would be taken back twice.
    EXPECT_EQ(outro.Espera().toInt(), 0);
    EXPECT_EQ(Fontes(), antes);
}

// Production reversal: CadFatTez rows of this invoice, the last expedition step reopened, the
// expedition row only when the execution has none, QtdLib capped, QtdFat recomputed.
TEST_F(CancelaNFTeste, ReversaoDaProducao)
{
    Sql("UPDATE cadpar SET tornavo = 1, empresa = 0");
    Sql("INSERT INTO cadgrumaq (codigo, tipo) VALUES (1, 1), (2, 2)");
    Sql("INSERT INTO cadposto (codigo, tipo) VALUES ('CORTE', 1), ('EXPED', 2)");
    Sql("INSERT INTO cadped (nrped, auto, situacao) VALUES (1, 1, 0)");
    Sql("INSERT INTO cados (nrserv, lbfat, quantfat, qrlfat, situacao) VALUES (500, 1, 5, 0, 3), (501, 1, 2, 0, 3)");
    Sql("INSERT INTO cadpos (auto, nrserv, pai, quant, concluido) OVERRIDING SYSTEM VALUE VALUES "
        "(600, 500, 0, 5, 1), (602, 501, 0, 2, 1)");
    // Position 600 has two EXPED steps, 10 and 20, followed by a CORTE step. The one to reopen is
    // 701, the last of EXPED and not the last of all. Position 602 has no EXPED step, the case
    // where nothing is reopened.
    Sql("INSERT INTO cadseq (auto, posicao, posto, sequencia, concluido) OVERRIDING SYSTEM VALUE VALUES "
        "(700, 600, 'EXPED', 10, 1), (701, 600, 'EXPED', 20, 1), (702, 600, 'CORTE', 30, 1), (703, 602, 'CORTE', 10, "
        "1)");
    // Two executions of the same step; the later one, 801, is the one expected to run again.
    Sql("INSERT INTO cadexe (auto, programa, posto, executando) OVERRIDING SYSTEM VALUE VALUES "
        "(800, 701, 'EXPED', 0), (801, 701, 'EXPED', 0)");
    Sql("INSERT INTO cadpeditem (auto, nrped, nrserv, quant, qtdlib, qtdos, qtdfat, situacao) OVERRIDING SYSTEM VALUE "
        "VALUES "
        "(900, 1, 500, 5, 5, 0, 0, 0), (901, 1, 501, 2, 2, 0, 0, 0)");
    NotaEmDigitacao(170);
    LinhaEmDigitacao(170, {{"tiponf", "SP"}, {"nrord", "900"}, {"quantida", 5}});
    LinhaEmDigitacao(170, {{"tiponf", "SP"}, {"nrord", "901"}, {"quantida", 1}});
    const int h = Confirma(170, 1700);
    ASSERT_GT(h, 0);
    // another invoicing of the second line stays
    Sql("INSERT INTO cadfattez (nf, quant, autopeditem) VALUES (1800, 1, 901)");
    // Already at the full quantity of 2. Giving back the cancelled unit would make 3, so this row
    // tests the cap.
    Sql("UPDATE cadpeditem SET qtdlib = 2 WHERE auto = 901");
    ASSERT_EQ(Cancela(h), 1) << qPrintable(Valor("SELECT string_agg(errormessage, ';') FROM tb_erro").toString());
    EXPECT_EQ(Valor("SELECT string_agg(nf || ':' || autopeditem, ' ') FROM cadfattez").toString(), "1800:901");
    // Service order 500 has an expedition step, so its situacao goes back to 1. Order 501 has none
    // and stays at 3.
    EXPECT_EQ(
        Valor("SELECT string_agg(nrserv || ':' || lbfat || '/' || situacao || '/' || quantfat || '/' || qrlfat, ' ' "
              "ORDER BY nrserv) FROM cados")
            .toString(),
        "500:1/1/5/0 501:0/3/0/1");
    EXPECT_EQ(Valor("SELECT string_agg(auto || ':' || concluido, ' ' ORDER BY auto) FROM cadpos").toString(),
              "600:0 602:1");
    // Just step 701 is reopened, and it is marked 'O' in apont2. The earlier EXPED step and the
    // CORTE steps stay concluded.
    EXPECT_EQ(Valor("SELECT string_agg(auto || ':' || concluido || '/' || coalesce(apont2, '-'), ' ' ORDER BY auto) "
                    "FROM cadseq")
                  .toString(),
              "700:1/- 701:0/O 702:1/- 703:1/-");
    EXPECT_EQ(Valor("SELECT string_agg(auto || ':' || executando, ' ' ORDER BY auto) FROM cadexe").toString(),
              "800:0 801:1");
    // the whole position's quantity: kind 0
    EXPECT_EQ(Valor("SELECT string_agg(tipo || '/' || autoexe || '/' || autoseq || '/' || autopos || '/' || quant, ' "
                    "') FROM cadexp")
                  .toString(),
              "0/801/701/600/5");
    // no expedition sequence: only the quantities; QtdLib never above Quant
    EXPECT_EQ(Valor("SELECT string_agg(auto || ':' || qtdlib || '/' || qtdfat || '/' || situacao, ' ' ORDER BY auto) "
                    "FROM cadpeditem")
                  .toString(),
              "900:5/0/0 901:2/1/0");
    EXPECT_EQ(Valor("SELECT situacao FROM cadped").toInt(), 0);
}

} // namespace
