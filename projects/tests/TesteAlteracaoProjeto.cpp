// The guards and small writes of a project change: the approved-project restriction (the status
// the box holds and the one stored), quantities as a clerk types them, and the quantity write
// with its stamp and final quantities in one transaction.
#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "projects/AlteracaoProjeto.h"
#include "testkit/ContextoTeste.h"
#include "testkit/SuiteBanco.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

class AlteracaoProjetoTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DROP TRIGGER IF EXISTS trg_recusa_projeto ON cadprojeto");
        Esvazia("cadprojetoorc, cadprojeto, cadstatusorc, tb_erro");
        Sql("INSERT INTO cadstatusorc (idcadstatusorc, des, tipo, ordempipeline) VALUES"
            " (1, 'Desenv.', 1, 1), (4, 'Aprovado', 4, 2)");
        Sql("INSERT INTO cadprojeto (id_projeto, descricao, situacao, dtultalt) OVERRIDING SYSTEM VALUE VALUES"
            " (7, 'Estrutura', 1, '2020-01-01'), (8, 'Aprovado', 4, '2020-01-01')");
        Sql("INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, quant, quantfinal) OVERRIDING SYSTEM VALUE"
            " VALUES (1, 7, 1, 0, 2, 2), (2, 7, 1, 1, 3, 6), (3, 7, 1, 2, 4, 24)");
    }
    QString LeTexto(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(q.exec(sql) && q.next()) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
        return q.value(0).toString();
    }
    QString Quantidades()
    {
        return LeTexto("SELECT string_agg(id_proorc || ':' || quant || '/' || quantfinal, ' ' ORDER BY id_proorc)"
                       " FROM cadprojetoorc");
    }
};

TEST_F(AlteracaoProjetoTeste, ProjetoAprovadoSoComARestricao)
{
    const struct {
        bool restrito;
        qint32 caixa, gravado;
        bool pode;
    } casos[] = {
        {false, 4, 8, true}, // without the restriction an approved project may be changed
        {true, 1, 0, true},  {true, 4, 0, false}, {true, 4, 7, false},
        {true, 1, 8, false}, // the box was switched away from the approved status: the stored one holds
        {true, 1, 7, true},  {true, 0, 0, true},  {true, 99, 0, true}, // no status, an unknown one
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.restrito << " " << c.caixa << " " << c.gravado);
        ctx->ctx.BloqueiaAltProjAprov = c.restrito;
        ctx->dialogos.Limpa();
        EXPECT_EQ(ModuloProjeto::PodeAlterarProjeto(ctx->ctx, c.caixa, c.gravado), c.pode);
        EXPECT_EQ(ctx->dialogos.Textos(),
                  c.pode ? QStringList{} : QStringList{"Você não tem permissão para alterar um projeto aprovado."});
    }
}

TEST_F(AlteracaoProjetoTeste, QuantidadeComoOBalconistaDigita)
{
    using Q = ModuloProjeto::QuantidadeDigitada;
    const struct {
        const char* texto;
        Q::Estado estado;
        qint32 quant;
    } casos[] = {
        {"3", Q::Valida, 3},        {" 12 ", Q::Valida, 12},     {"2,7", Q::Valida, 2},
        {"1.000", Q::Valida, 1000}, {"0,5", Q::Ignorada, 0},     {"0", Q::Ignorada, 0},
        {"-2", Q::Ignorada, 0},     {"abc", Q::Invalida, 0},     {"", Q::Invalida, 0},
        {"3x", Q::Invalida, 0},     {"99999999999", Q::Invalida, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const Q q = ModuloProjeto::LeQuantidade(ctx->ctx, QString::fromUtf8(c.texto));
        EXPECT_EQ(q.estado, c.estado);
        EXPECT_EQ(q.Quant, c.quant);
        EXPECT_EQ(q.Mensagem.isEmpty(), c.estado != Q::Invalida) << qPrintable(q.Mensagem);
    }
    EXPECT_EQ(ModuloProjeto::LeQuantidade(ctx->ctx, "abc").Mensagem, "Quantidade inválida!!");
}

TEST_F(AlteracaoProjetoTeste, GravaQuantidadeCarimbaEPropaga)
{
    EXPECT_TRUE(ModuloProjeto::GravaQuantidade(ctx->ctx, 2, 5));
    EXPECT_EQ(Quantidades(), "1:2/2 2:5/10 3:4/40");
    EXPECT_EQ(LeTexto("SELECT (dtultalt > '2020-01-01')::text FROM cadprojeto WHERE id_projeto = 7"), "true");
    EXPECT_EQ(LeTexto("SELECT dtultalt::date::text FROM cadprojeto WHERE id_projeto = 8"), "2020-01-01");
    EXPECT_FALSE(db->TransacaoAtiva());

    // an item another workstation removed meanwhile: nothing written
    Sql("UPDATE cadprojeto SET dtultalt = '2020-01-01'");
    EXPECT_FALSE(ModuloProjeto::GravaQuantidade(ctx->ctx, 99, 5));
    EXPECT_EQ(LeTexto("SELECT count(*) FROM cadprojeto WHERE dtultalt > '2020-01-01'"), "0");
    EXPECT_FALSE(db->TransacaoAtiva());

    // a failure half-way (the stamp refused): the quantity is not kept either
    Sql("CREATE OR REPLACE FUNCTION recusa_projeto() RETURNS trigger LANGUAGE plpgsql AS"
        " $$ BEGIN RAISE EXCEPTION 'recusado'; END $$;"
        " CREATE TRIGGER trg_recusa_projeto BEFORE UPDATE ON cadprojeto FOR EACH ROW EXECUTE FUNCTION recusa_projeto()");
    EXPECT_ANY_THROW(ModuloProjeto::GravaQuantidade(ctx->ctx, 1, 9));
    EXPECT_FALSE(db->TransacaoAtiva());
    EXPECT_EQ(Quantidades(), "1:2/2 2:5/10 3:4/40");
    Sql("DROP TRIGGER trg_recusa_projeto ON cadprojeto");

    // inside the caller's transaction it joins it: the caller's rollback takes it back
    db->BenginTrans();
    EXPECT_TRUE(ModuloProjeto::GravaQuantidade(ctx->ctx, 1, 9));
    EXPECT_TRUE(db->TransacaoAtiva());
    db->RollBackTrans();
    EXPECT_EQ(Quantidades(), "1:2/2 2:5/10 3:4/40");
}

} // namespace
