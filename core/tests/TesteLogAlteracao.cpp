// The change-log writer and its window.
#include "core/servicos/ModuloGeralLogAlteracao.h"
#include "core/telas/FrmVisLogAlt.h"
#include "testkit/SuiteBanco.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace {

class LogAlteracao : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DELETE FROM CadAltDad");
        Sql("DELETE FROM CadAlt");
        ctx->ctx.IdUsuario = 7;
        ctx->ctx.NomeUsuario = "MARIA";
    }
    QVector<QStringList> Linhas(qint32 codAlt)
    {
        QVector<QStringList> r;
        RecordsetPtr rs = db->CarregaRecordset(
            QStringLiteral("SELECT Campo, ValAnt, ValPos FROM CadAltDad WHERE CodAlt = %1 ORDER BY Campo").arg(codAlt));
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QStringList l;
            for (int i = 0; i < 3; ++i)
                l << (rs->Value(i).isNull() ? QStringLiteral("<null>") : rs->Value(i).toString());
            r << l;
        }
        return r;
    }
};

TEST_F(LogAlteracao, CabecalhoComUsuarioDataEHoraDoServidor)
{
    const qint32 cod = GravaLogAlteracao(ctx->ctx, "FrmPos - Sequencia", "123");
    ASSERT_GT(cod, 0);
    RecordsetPtr rs = db->CarregaRecordset(QStringLiteral("SELECT * FROM CadAlt WHERE Codigo = %1").arg(cod));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value("Ref").toString(), "123");
    EXPECT_EQ(rs->Value("Tela").toString(), "FrmPos - Sequencia");
    EXPECT_EQ(rs->Value("Usuario").toInt(), 7);
    EXPECT_EQ(rs->Value("NomeUsu").toString(), "MARIA");
    EXPECT_EQ(rs->Value("Aplicativo").toInt(), 1);
    const QDateTime servidor = db->DataHora();
    EXPECT_EQ(rs->Value("Data").toDateTime(), QDateTime(servidor.date(), QTime(0, 0)));
    EXPECT_LE(qAbs(rs->Value("Hora").toDateTime().time().secsTo(servidor.time())), 5);
    EXPECT_EQ(GravaLogAlteracao(ctx->ctx, "FrmPos", "124"), cod + 1);
}

TEST_F(LogAlteracao, SoValoresDiferentesGravamDetalhe)
{
    const qint32 cod = GravaLogAlteracao(ctx->ctx, "FrmCli", "1");
    const QString longo = QString(300, 'x');
    GravaLogAlteracaoCampo(ctx->ctx, "igual", "igual", cod, "a_iguais");
    GravaLogAlteracaoCampo(ctx->ctx, QVariant(), "", cod, "b_nulo_vazio");
    GravaLogAlteracaoCampo(ctx->ctx, 5, "5", cod, "c_numero_texto");
    GravaLogAlteracaoCampo(ctx->ctx, 2.5, "2,5", cod, "d_decimal_texto");
    GravaLogAlteracaoCampo(ctx->ctx, QVariant(), "novo", cod, "e_de_nulo");
    GravaLogAlteracaoCampo(ctx->ctx, "velho", QVariant(), cod, "f_para_nulo");
    GravaLogAlteracaoCampo(ctx->ctx, "", longo, cod, "g_longo");
    GravaLogAlteracaoCampo(ctx->ctx, "O'Brien", "Abc", cod, "h_aspas");
    GravaLogAlteracaoCampo(ctx->ctx, "abc", "ABC", cod, "i_caixa");
    EXPECT_EQ(db->Count(), 0) << "nothing stays staged";

    // clang-format off
    const QVector<QStringList> esperado = {
        {"e_de_nulo", "<null>", "novo"},
        {"f_para_nulo", "velho", "<null>"},
        {"g_longo", "<null>", QString(255, 'x')},
        {"h_aspas", "O`Brien", "Abc"},
        {"i_caixa", "abc", "ABC"},
    };
    // clang-format on
    EXPECT_EQ(Linhas(cod), esperado);
}

TEST_F(LogAlteracao, DentroDaTransacaoDesfeitaNadaFica)
{
    db->BenginTrans();
    const qint32 cod = GravaLogAlteracao(ctx->ctx, "FrmCli", "1");
    GravaLogAlteracaoCampo(ctx->ctx, "a", "b", cod, "Campo");
    db->RollBackTrans();
    EXPECT_EQ(db->RecordCount("CadAlt"), 0);
    EXPECT_EQ(db->RecordCount("CadAltDad"), 0);
}

TEST_F(LogAlteracao, CabecalhoQueFalhaDevolveZeroEReporta)
{
    Sql("ALTER TABLE CadAlt ADD CONSTRAINT teste_recusa CHECK (Tela <> 'Recusada')");
    db->BenginTrans(); // inside a transaction the insert raises to the writer
    EXPECT_EQ(GravaLogAlteracao(ctx->ctx, "Recusada", "1"), 0);
    // The report is given no data-access object: the caller's own handler ends the transaction.
    EXPECT_TRUE(db->TransacaoAtiva());
    db->RollBackTrans();
    Sql("ALTER TABLE CadAlt DROP CONSTRAINT teste_recusa");
    EXPECT_FALSE(ctx->dialogos.caixas.isEmpty());
    EXPECT_TRUE(ctx->Arquivo("Util/Erro.txt").contains("Erro:"));
}

// The log is written in the middle of a caller's save: what the caller staged is still staged
// afterwards, whether the log rows went in or were refused.
TEST_F(LogAlteracao, GravarOLogNaoEsvaziaOsCamposDoChamador)
{
    Sql("CREATE TABLE tb_salva (Id integer PRIMARY KEY, Nome citext)");
    Sql("ALTER TABLE CadAlt ADD CONSTRAINT teste_recusa CHECK (Tela <> 'Recusada')");
    struct Caso {
        const char* nome;
        std::function<void()> log;
    };
    // clang-format off
    const Caso casos[] = {
        {"cabeçalho", [this] { EXPECT_GT(GravaLogAlteracao(ctx->ctx, "FrmCli", "1"), 0); }},
        {"detalhe", [this] { GravaLogAlteracaoCampo(ctx->ctx, "a", "b", GravaLogAlteracao(ctx->ctx, "FrmCli", "1"), "Nome"); }},
        {"cabeçalho recusado", [this] { EXPECT_EQ(GravaLogAlteracao(ctx->ctx, "Recusada", "1"), 0); }},
    };
    // clang-format on
    int id = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db->RemoveAll();
        db->Add("Id", ++id);
        db->Add("Nome", "Ana");
        c.log();
        EXPECT_EQ(db->Count(), 2);
        db->Insert("tb_salva");
        EXPECT_EQ(db->DBSeek("tb_salva", "Nome", QStringLiteral("Id = %1").arg(id)).toString(), "Ana");
        ctx->dialogos.Limpa();
    }
    Sql("ALTER TABLE CadAlt DROP CONSTRAINT teste_recusa");
}

TEST_F(LogAlteracao, JanelaFiltraPorTelaRegistroEExclusoes)
{
    Sql("INSERT INTO CadUsu (Id_Usu, UsuNom) OVERRIDING SYSTEM VALUE VALUES (9001, 'JOAO') ON CONFLICT DO NOTHING");
    ctx->ctx.IdUsuario = 9001;
    const qint32 a = GravaLogAlteracao(ctx->ctx, "FrmCli", "10");
    GravaLogAlteracaoCampo(ctx->ctx, "x", "y", a, "NomeCli");
    ctx->relogio.Avanca(1000);
    const qint32 b = GravaLogAlteracao(ctx->ctx, "FrmCli", "11");
    GravaLogAlteracaoCampo(ctx->ctx, "11", "Exclusão", b, "Codigo");
    ctx->ctx.IdUsuario = 0;
    const qint32 c = GravaLogAlteracao(ctx->ctx, "FrmCli", "10' OR '1'='1");
    GravaLogAlteracaoCampo(ctx->ctx, "1", "2", c, "Fone");
    const qint32 d = GravaLogAlteracao(ctx->ctx, "FrmFor", "10");
    GravaLogAlteracaoCampo(ctx->ctx, "1", "2", d, "Fone");

    FrmVisLogAlt janela(ctx->ctx);
    EXPECT_EQ(janela.windowTitle(), "Log de Alterações");
    QTableView* grade = janela.findChild<QTableView*>("TDBGrid1");
    ASSERT_TRUE(grade);
    auto colunas = [&](int coluna) {
        QStringList r;
        for (int i = 0; i < grade->model()->rowCount(); ++i)
            r << grade->model()->index(i, coluna).data().toString();
        return r;
    };

    janela.Filtra("FrmCli", "10", false);
    ASSERT_EQ(grade->model()->columnCount(), 8);
    EXPECT_EQ(grade->model()->headerData(0, Qt::Horizontal).toString().toLower(), "usuario");
    EXPECT_EQ(colunas(3), QStringList{"NomeCli"});
    EXPECT_EQ(colunas(0), QStringList{"JOAO"});

    janela.Filtra("FrmCli", "", false);
    EXPECT_EQ(colunas(3).size(), 3) << "the whole screen's log";
    EXPECT_TRUE(colunas(0).contains("YEM")) << "a row without a known user";

    janela.Filtra("FrmCli", "", true);
    EXPECT_EQ(colunas(3), QStringList{"Codigo"}) << "'exclusão' finds the engine's 'Exclusão' rows";
    EXPECT_EQ(colunas(7), QStringList{"Exclusão"});

    janela.Filtra("FrmCli", "10' OR '1'='1", false);
    EXPECT_EQ(colunas(3), QStringList{}) << "a reference with quotes is a value, not SQL";
    janela.Filtra("frmcli", "10` OR `1`=`1", false);
    EXPECT_EQ(colunas(3), QStringList{"Fone"}) << "stored with back quotes, screen found without regard to case";
}

TEST_F(LogAlteracao, LoteGravaOQueAsChamadasUmaAUmaGravam)
{
    const QString longo = QString(300, 'y');
    const qint32 cod = GravaLogAlteracao(ctx->ctx, "FrmCadMP", " A'1 ");
    GravaLogAlteracaoCampo(ctx->ctx, 1.5, "1,5", cod, "Avista");
    GravaLogAlteracaoCampo(ctx->ctx, 2.25, "3,5", cod, "Precus");
    GravaLogAlteracaoCampo(ctx->ctx, QVariant(), longo, cod, "Obs");
    GravaLogAlteracaoCampo(ctx->ctx, "it's", "", cod, "Nome");
    GravaLogAlteracaoLote(
        *db, "FrmCadMP",
        {{" A'1 ", {{"Avista", 1.5, "1,5"}, {"Precus", 2.25, "3,5"}, {"Obs", QVariant(), longo}, {"Nome", "it's", ""}}},
         {"B", {{"Avista", 1, 1}}}});
    ASSERT_EQ(db->RecordCount("CadAlt"), 3);
    auto cabecalho = [&](qint32 codigo) {
        RecordsetPtr rs = db->CarregaRecordset(
            QStringLiteral("SELECT Ref, Tela, Usuario, NomeUsu, Aplicativo, Data, CAST(Hora AS date) AS DiaHora "
                           "FROM CadAlt WHERE Codigo = %1")
                .arg(codigo));
        QStringList l;
        for (int i = 0; i < rs->FieldCount(); ++i)
            l << (rs->Value(i).isNull() ? QStringLiteral("<null>") : rs->Value(i).toString());
        return l;
    };
    const qint32 lote = db->RecordMax("CadAlt", "Codigo") - 1;
    EXPECT_EQ(cabecalho(lote), cabecalho(cod));
    EXPECT_EQ(Linhas(lote), Linhas(cod));
    EXPECT_EQ(Linhas(lote).size(), 3);
    EXPECT_EQ(cabecalho(lote + 1).first(), "B");
    EXPECT_TRUE(Linhas(lote + 1).isEmpty());
}

TEST_F(LogAlteracao, EscFechaAJanela)
{
    auto* janela = new FrmVisLogAlt(ctx->ctx);
    QPointer<FrmVisLogAlt> guarda(janela);
    janela->show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(janela, &esc);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guarda.isNull());
}

} // namespace
