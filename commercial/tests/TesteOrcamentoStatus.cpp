// The quote status catalogue through its cache, and the four transitions with their lines and
// projects.
#include "SuiteOrcamento.h"

#include "commercial/orcamentos/ModuloOrcamento.h"
#include "commercial/orcamentos/ProjetosOrcamento.h"

#include <memory>

namespace {

namespace MO = ModuloOrcamento;

// Renders a line's quantities and a quote's header as short texts, so that one comparison per row
// checks all the columns involved.
class StatusOrcamento : public SuiteOrcamento {
protected:
    // The quantities of a line as "open/approved/lost/cancelled".
    QString Qtds(int linha)
    {
        // concat_ws drops NULLs, so a NULL quantity shortens the text and fails the comparison
        // instead of passing as zero.
        return Texto(QStringLiteral("SELECT concat_ws('/', qtdemaberto, qtdaprovada, qtdperdida, qtdcancelada)"
                                    " FROM cadorctezitem WHERE auto = %1")
                         .arg(linha));
    }
    // Status and which of the four dates are set, as "status:EnvCon" letters.
    QString Cabecalho(int orc)
    {
        // concat ignores the NULL of a CASE that does not apply, so only the letters that hold
        // appear. D and C need today's date in dataenvio and dataconclusao, while E and K only
        // need enviadoem and concluidoem to be filled. An older dataconclusao therefore shows no
        // C, which is how the cases see that it was kept.
        return Texto(QStringLiteral("SELECT situacao || ':' || concat(CASE WHEN dataenvio = current_date THEN 'D' END,"
                                    " CASE WHEN enviadoem IS NOT NULL THEN 'E' END,"
                                    " CASE WHEN dataconclusao = current_date THEN 'C' END,"
                                    " CASE WHEN concluidoem IS NOT NULL THEN 'K' END) FROM cadorctez WHERE auto = %1")
                         .arg(orc));
    }
};

// Records every project handed over, in order.
class ProjetosFalsos : public ProjetosOrcamento {
public:
    // Keys are kept as text so that a list can be compared directly with a QStringList.
    void MarcaProjetoEnviado(qint32 IdProjeto) override { enviados << QString::number(IdProjeto); }
    void AprovaProjeto(qint32 IdProjeto) override { aprovados << QString::number(IdProjeto); }
    // Never cleared, so the lists add up over several calls, and an operation that must not touch
    // projects is seen by an unchanged size.
    QStringList enviados, aprovados;
};

// Looks up a status by its type and a type by its status. Types 2, 0 and 3 have no status and give
// 0. Statuses 6 and 9 share type 6, and the one earlier in ordempipeline answers. The clock is
// moved only by the test, so the cache's age is exact.
TEST_F(StatusOrcamento, CatalogoECache)
{
    // clang-format off
    const int esperado[][2] = {{1, 1}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {2, 0}, {0, 0}, {3, 0}};
    // clang-format on
    for (const auto& e : esperado)
        EXPECT_EQ(MO::RetornaStatusOrcamento(ctx->ctx, e[0]), e[1]) << "tipo " << e[0];
    EXPECT_EQ(MO::RetornaTipoStatus(ctx->ctx, 9), 6);
    EXPECT_EQ(MO::RetornaTipoStatus(ctx->ctx, 99), 0);

    // A status added while the program runs: the cache answers for 60 seconds of the clock.
    Sql("INSERT INTO cadstatusorc (idcadstatusorc, des, tipo, ordempipeline) VALUES (10, 'Enviado 0', 6, 1)");
    // At exactly 60 seconds the old answer still stands; one more second makes it expire.
    ctx->relogio.Avanca(60000);
    EXPECT_EQ(MO::RetornaStatusOrcamento(ctx->ctx, 6), 6);
    ctx->relogio.Avanca(1000);
    // The new status 10 has pipeline order 1 and now comes ahead of 6.
    EXPECT_EQ(MO::RetornaStatusOrcamento(ctx->ctx, 6), 10);
    // Asked for, at once.
    Sql("UPDATE cadstatusorc SET ordempipeline = 9 WHERE idcadstatusorc = 10");
    // The lookup just before read the table afresh, so the changed order is not seen until the
    // reload is asked for with true.
    EXPECT_EQ(MO::RetornaStatusOrcamento(ctx->ctx, 6), 10);
    EXPECT_EQ(MO::RetornaStatusOrcamento(ctx->ctx, 6, true), 6);

    // Across midnight the 61 seconds still count.
    ctx->relogio.Define(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 30)));
    // The forced read starts the 60 seconds at 23:59:30, with status 10 still behind 6.
    MO::RetornaStatusOrcamento(ctx->ctx, 1, true);
    Sql("UPDATE cadstatusorc SET ordempipeline = 0 WHERE idcadstatusorc = 10");
    // Exactly 60 seconds later on the next day. An age taken from the time of day alone would come
    // out negative here and keep the cache far too long.
    ctx->relogio.Define(QDateTime(QDate(2024, 3, 6), QTime(0, 0, 30)));
    EXPECT_EQ(MO::RetornaStatusOrcamento(ctx->ctx, 6), 6);
    ctx->relogio.Avanca(1000);
    EXPECT_EQ(MO::RetornaStatusOrcamento(ctx->ctx, 6), 10);

    // Without a Desenvolvimento status every call reads again.
    Sql("UPDATE cadstatusorc SET tipo = 2 WHERE idcadstatusorc = 1");
    // Type 1 has lost its only status. The result is 0, and this reading does not count as a
    // filled cache.
    EXPECT_EQ(MO::RetornaStatusOrcamento(ctx->ctx, 1, true), 0);
    Sql("UPDATE cadstatusorc SET tipo = 1 WHERE idcadstatusorc = 1");
    // Neither forced nor helped by the clock, which has not moved: status 1 is found because the
    // table was read again.
    EXPECT_EQ(MO::RetornaStatusOrcamento(ctx->ctx, 1), 1);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

// Checks that each of the six required types has a status and that one message lists the names
// that are missing.
TEST_F(StatusOrcamento, StatusQueFaltam)
{
    // Deletions add up from case to case, so each list also holds the names missing before, in
    // alphabetical order. Type 6 goes missing only when both 6 and 9 are gone. A null lista means
    // that nothing is missing.
    struct Caso {
        const char* apaga;
        const char* lista;
    };
    // clang-format off
    const Caso casos[] = {
        {"",            nullptr},
        {"7",           "Em espera"},
        {"7, 4, 5",     "Aprovado, Em espera, Reprovado"},
        {"6, 9",        "Aprovado, Em espera, Enviado, Reprovado"},
        {"1, 8",        "Aprovado, Cancelado, Desenvolvimento, Em espera, Enviado, Reprovado"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        // Skipped for the empty text, because "IN ()" is not valid SQL in PostgreSQL.
        if (*c.apaga)
            Sql(QStringLiteral("DELETE FROM cadstatusorc WHERE idcadstatusorc IN (%1)").arg(c.apaga));
        // Takes the clock past the 60 seconds of the cache, so statuses read before the deletion
        // cannot answer.
        ctx->relogio.Avanca(61000);
        // Leaves only this case's message for the comparison below.
        ctx->dialogos.Limpa();
        EXPECT_EQ(MO::ValidaStatusCadastrados(ctx->ctx), c.lista == nullptr) << c.apaga;
        const QStringList esperado = c.lista
            ? QStringList{QStringLiteral("Cadastre o(s) seguinte(s) status do tipo %1 no cadastro de status de "
                                         "orçamento no QuarlenII")
                              .arg(QString::fromUtf8(c.lista))}
            : QStringList{};
        EXPECT_EQ(ctx->dialogos.Textos(), esperado) << c.apaga;
    }
}

// An operation moves just the open quantity. From 4 open and 2 lost, approval gives 0/4/2/0,
// rejection adds to the lost for 0/0/6/0 and cancelling gives 0/0/2/4. Sending moves none.
TEST_F(StatusOrcamento, Transicoes)
{
    struct Caso {
        const char* nome;
        int operacao; // 0 sent, 1 approve, 2 reject, 3 cancel
        // When false the status column stays as it was, as with "7:CK" for a quote in status 7,
        // but the conclusion dates and the quantities are still written. Sending does not use it.
        bool alteraSituacao;
        const char* orcamento;
        // "1:K" for a quote that already had a conclusion date: the old date is kept, so no C,
        // while the empty concluidoem is filled on its own.
        const char* cabecalho;
        const char* linhas[2]; // open/approved/lost/cancelled after, of lines "qtd=6 qtdemaberto=4 qtdperdida=2" and
                               // "qtd=3 qtdemaberto=0 qtdaprovada=3"
    };
    // clang-format off
    const Caso casos[] = {
        {"enviado",            0, false, "",                             "6:DE",  {"4/0/2/0", "0/3/0/0"}},
        {"aprovado, situação", 1, true,  "",                             "4:CK",  {"0/4/2/0", "0/3/0/0"}},
        {"aprovado, já feito", 1, true,  "situacao=4 dataconclusao='2020-01-02' concluidoem='2020-01-02'",
                                                                         "4:K",   {"0/4/2/0", "0/3/0/0"}},
        {"aprovado pela tela", 1, false, "situacao=7",                   "7:CK",  {"0/4/2/0", "0/3/0/0"}},
        {"data já posta",      1, false, "dataconclusao='2020-01-02'",   "1:K",   {"0/4/2/0", "0/3/0/0"}},
        {"reprovado",          2, true,  "",                             "5:CK",  {"0/0/6/0", "0/3/0/0"}},
        {"reprovado pela tela",2, false, "",                             "1:CK",  {"0/0/6/0", "0/3/0/0"}},
        {"cancelado",          3, true,  "",                             "8:CK",  {"0/0/2/4", "0/3/0/0"}},
    };
    // clang-format on
    for (const Caso& c : casos) {
        Esvazia("cadorctezitem, cadorctez", true);
        const int orc = Orcamento(QString::fromUtf8(c.orcamento));
        const int a = Linha(orc, "qtd=6 qtdemaberto=4 qtdperdida=2");
        // Nothing is open here, so no operation may change it: its 3 approved stay approved even
        // when the quote is rejected or cancelled.
        const int b = Linha(orc, "qtd=3 qtdemaberto=0 qtdaprovada=3");
        // A second quote that must come out untouched, which catches an update not limited to the
        // given key.
        const int outro = Orcamento();
        const int c1 = Linha(outro, "qtd=1 qtdemaberto=1");
        // Stays true for sending, whose outcome is judged by the header and the quantities alone.
        bool ok = true;
        switch (c.operacao) {
        case 0: MO::MarcaOrcamentoEnviado(ctx->ctx, orc); break;
        case 1: ok = MO::AprovaOrcamento(ctx->ctx, orc, c.alteraSituacao); break;
        case 2: ok = MO::ReprovaOrcamento(ctx->ctx, orc, c.alteraSituacao); break;
        default: ok = MO::CancelaOrcamento(ctx->ctx, orc, c.alteraSituacao); break;
        }
        EXPECT_TRUE(ok) << c.nome;
        EXPECT_EQ(Cabecalho(orc), c.cabecalho) << c.nome;
        EXPECT_EQ(Qtds(a), c.linhas[0]) << c.nome;
        EXPECT_EQ(Qtds(b), c.linhas[1]) << c.nome;
        EXPECT_EQ(Qtds(c1), "1/0/0/0") << c.nome;
        EXPECT_EQ(Cabecalho(outro), "1:") << c.nome;
        // The invariant holds on every line.
        EXPECT_EQ(Valor("SELECT count(*) FROM cadorctezitem WHERE qtdemaberto <> qtd - qtdaprovada - qtdperdida - "
                        "qtdcancelada")
                      .toInt(),
                  0)
            << c.nome;
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
}

// The lines may change only if the quote itself could be updated. Otherwise a quote still in
// development would have lines without open quantity.
TEST_F(StatusOrcamento, FalhaDoOrcamentoNaoMexeNasLinhas)
{
    const int orc = Orcamento();
    const int a = Linha(orc, "qtd=4 qtdemaberto=4");
    // The trigger refuses every update of a quote but none of a line, so lines updated despite the
    // failure would show up in the quantities.
    Sql("CREATE FUNCTION recusa_orc() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'recusado'; END $$;"
        " CREATE TRIGGER trg_recusa_orc BEFORE UPDATE ON cadorctez FOR EACH ROW EXECUTE FUNCTION recusa_orc()");
    EXPECT_FALSE(MO::AprovaOrcamento(ctx->ctx, orc, true));
    EXPECT_FALSE(MO::ReprovaOrcamento(ctx->ctx, orc, false));
    EXPECT_FALSE(MO::CancelaOrcamento(ctx->ctx, orc, true));
    // Gives no result to test; its failure is seen in the fourth message box.
    MO::MarcaOrcamentoEnviado(ctx->ctx, orc);
    Sql("DROP TRIGGER trg_recusa_orc ON cadorctez; DROP FUNCTION recusa_orc()");
    EXPECT_EQ(Qtds(a), "4/0/0/0");
    EXPECT_EQ(Cabecalho(orc), "1:");
    EXPECT_EQ(ctx->dialogos.caixas.size(), 4) << "each failure shown by the data-access object";
}

// Projects are handed over once each, in ascending order, skipping 0 and NULL. Sending takes those
// of open lines, so 5, 3, 5 becomes 3, 5, and the lost line's 7 and the approved line's 8 stay
// out.
TEST_F(StatusOrcamento, ProjetosDasLinhas)
{
    const int orc = Orcamento();
    // clang-format off
    for (const char* l : {"qtd=1 qtdemaberto=1 id_projeto=5", "qtd=2 qtdemaberto=2 id_projeto=3",
                          "qtd=1 qtdemaberto=1 id_projeto=5", "qtd=1 qtdemaberto=0 qtdperdida=1 id_projeto=7",
                          "qtd=1 qtdemaberto=0 qtdaprovada=1 id_projeto=8", "qtd=1 qtdemaberto=1 id_projeto=0",
                          "qtd=1 qtdemaberto=1"})
        Linha(orc, l);
    // clang-format on

    // Without the projects library: one log line names the projects left alone.
    ctx->ctx.NomeUsuario = QStringLiteral("ANA");
    MO::MarcaOrcamentoEnviado(ctx->ctx, orc);
    // The file is named after the user, which is why NomeUsuario is set before the call.
    const QString log = ctx->Arquivo("Log/Info-ANA.log");
    EXPECT_TRUE(log.contains("Projetos não marcados como enviados com o orçamento")) << qPrintable(log);
    EXPECT_TRUE(log.contains(": 3, 5\r\n")) << qPrintable(log);

    auto projetos = std::make_shared<ProjetosFalsos>();
    // The registry gets a shared pointer to the same object, so the test can go on reading its
    // lists.
    ctx->ctx.Servicos().Registra<ProjetosOrcamento>(projetos);
    MO::MarcaOrcamentoEnviado(ctx->ctx, orc);
    EXPECT_EQ(projetos->enviados, (QStringList{"3", "5"}));
    // Approval by the editor's save leaves the projects; by order generation approves them.
    EXPECT_TRUE(MO::AprovaOrcamento(ctx->ctx, orc, false));
    EXPECT_TRUE(projetos->aprovados.isEmpty());
    // The previous approval left nothing open, yet 3 and 5 are handed over: approval goes by the
    // approved quantity, which also brings in 8 from the line approved from the start.
    EXPECT_TRUE(MO::AprovaOrcamento(ctx->ctx, orc, true));
    EXPECT_EQ(projetos->aprovados, (QStringList{"3", "5", "8"}));
    EXPECT_TRUE(MO::ReprovaOrcamento(ctx->ctx, orc, true));
    // Rejection approves nothing, so the three from before remain.
    EXPECT_EQ(projetos->aprovados.size(), 3);
    // Takes the fake out of the registry, so nothing later finds it there.
    ctx->ctx.Servicos().Remove<ProjetosOrcamento>();
}

} // namespace
