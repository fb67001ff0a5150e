// The stock moves of a concluded service order: what enters and leaves under each setting, the
// hooks' answers, the locations chosen, the refresh of the issued quantities, and a booking that
// keeps failing or loses its connection.
#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Parametros.h"
#include "formkit/RegistroFormkit.h"
#include "formkit/cadastro/ClsCadastro.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/RegistroServiceorders.h"
#include "serviceorders/telas/FrmOS.h"
#include "stock/ModuloQuarlen.h"
#include "stock/RegistroStock.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QComboBox>

#include <QSqlError>
#include <QSqlQuery>
#include <QWidget>
#include <functional>

namespace {

using testkit::DialogosFake;

// The dialog fake with something done when a box comes (another workstation acting meanwhile).
class DialogosComAcao : public DialogosFake {
public:
    Resposta MsgBoxPadrao(const QString& texto, Botoes botoes, Icone icone, const QString& titulo,
                          Resposta padrao) override
    {
        if (aoMostrar)
            aoMostrar(texto);
        return DialogosFake::MsgBoxPadrao(texto, botoes, icone, titulo, padrao);
    }
    std::function<void(const QString&)> aoMostrar;
};

class EstoqueOSConcluidaTeste : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        ctx->ctx.NomeUsuario = QStringLiteral("ana");
        Prepara();
    }
    // The fixture's rows afresh (each case of a table starts from them).
    void Prepara()
    {
        ctx->dialogos.caixas.clear();
        Sql("DROP TRIGGER IF EXISTS trg_teste_falha ON cadmovest");
        Esvazia("cadmovest, tb_erro, cadositem, cadseq, cadpos, cados, cadpeditem, cadped, cadtipomov, "
                "cadlocestdefault, cadproemp, cadscript");
        Sql("DELETE FROM cadlocest");
        Sql("DELETE FROM cadposto");
        Sql("DELETE FROM cadgrumaq");
        Sql("DELETE FROM cadpro");
        Sql("DELETE FROM cademp");
        Sql("DELETE FROM cadpartez");
        Sql("INSERT INTO cadpartez (naomovestosconcluir, movestagreauto, movimentamp) VALUES (0, 1, 0)");
        Sql("UPDATE cadpar SET naoestoque = 0, custorealnovo = 0, travarestneg = 0, esttodasempresas = 0, "
            "baixaloteest = 0");
        Sql("INSERT INTO cademp (codigo, empfan, padrao) VALUES (1, 'Matriz', 1), (2, 'Filial', 0)");
        // 1 takes entries, 2 gives exits, 7 and 40000 are plain locations of the company
        Sql("INSERT INTO cadlocest (idlocal, idempresa, descricao, entradalocest, saidalocest) VALUES "
            "(1, 1, 'Acabados', 1, 0), (2, 1, 'Materiais', 0, 1), (7, 1, 'Pátio', 0, 0), "
            "(40000, 1, 'Depósito externo', 0, 0)");
        Sql("INSERT INTO cadcli (codicli) SELECT 5 WHERE NOT EXISTS (SELECT 1 FROM cadcli WHERE codicli = 5)");
        Sql("INSERT INTO cadfor (codigo) SELECT f FROM (VALUES (7), (8)) v (f) "
            "WHERE NOT EXISTS (SELECT 1 FROM cadfor WHERE codigo = f)");
        Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto, cliente, fornec, avista, ref) VALUES "
            "('PA', 'Painel', 0, 5, 7, 90, NULL), ('SA', 'Suporte soldado', 11, NULL, NULL, 4, NULL), "
            "('CH', 'Chapa', 1, NULL, NULL, 10, NULL), ('AG', 'Parafuso', 2, NULL, NULL, 2.5, NULL), "
            "('AG2', 'Arruela', 2, NULL, NULL, 0.5, NULL), ('REV', 'Painel de revenda', 0, 5, 8, 0, 'REF-1')");
        Sql("INSERT INTO cadtipomov (auto, descricao, servico) VALUES (1, 'Venda', 0), (2, 'Serviço', 1)");
        Sql("INSERT INTO cadped (nrped, tipomov) VALUES (1, 1)");
        Sql("INSERT INTO cados (nrserv, cliente, empresa, interno, ossemmov) VALUES (123, 5, 1, 'REF-1', 0)");
        Sql("INSERT INTO cadpeditem (auto, nrped, nrserv, codpro, qtdos, valor) VALUES (1, 1, 123, 'PA', 10, 50)");
        // root of 10 pieces; a semi-finished child of 5 with its materials; a child of materials
        // the customer supplies
        Sql("INSERT INTO cadpos (auto, posicao, nrserv, pai, quant, codpro, nrorc, mpforcliente) VALUES "
            "(1, 1, 123, 0, 10, 'PA', 70, 0), (2, 2, 123, 1, 5, 'SA', 77, 0), (3, 3, 123, 1, 1, 'SA', 78, 1)");
        Sql("INSERT INTO cadositem (auto, autopos, codigo, quant, tipoproduto) VALUES "
            "(10, 2, 'AG', 2, '2'), (11, 2, 'CH', 1, '1'), (12, 2, 'AG2', 4, '2'), (13, 3, 'AG', 1, '2')");
        Sql("INSERT INTO cadgrumaq (codigo, descricao, tipo) VALUES (1, 'Terceiros', 3), (2, 'Corte', 1)");
        Sql("INSERT INTO cadposto (codigo, descricao, tipo) VALUES ('EXT', 'Zincagem', 1), ('CRT', 'Corte', 2)");
        // two outside-service steps on the semi-finished position, one on the shop's own machine,
        // and one on the customer's position
        Sql("INSERT INTO cadseq (auto, posicao, nrserv, sequencia, posto) VALUES (20, 2, 123, 10, 'CRT'), "
            "(21, 2, 123, 20, 'EXT'), (22, 2, 123, 30, 'EXT'), (23, 3, 123, 10, 'EXT')");
        EsqueceParametros();
    }
    void TearDown() override
    {
        Sql("DROP TRIGGER IF EXISTS trg_teste_falha ON cadmovest");
        SuiteBancoAtualizado::TearDown();
    }
    QString Texto(const QString& sql)
    {
        QSqlQuery q(db->VariavelADODBConnection());
        if (!q.exec(sql) || !q.next())
            return QStringLiteral("<erro: %1>").arg(q.lastError().text());
        return q.value(0).toString();
    }
    // Every move as "product:kind:series:document:AutoPed:in|out:quantity:unit:location:company:batch",
    // in booking order.
    QString Movimentos()
    {
        return Texto("SELECT coalesce(string_agg(concat_ws(':', produto, tipomov, serie, nrnf, autoped, "
                     "CASE WHEN entrada <> 0 THEN 'e' ELSE 's' END, quant::float8, unit::float8, idlocal, idempresa, "
                     "coalesce(loteest, '')), ' | ' ORDER BY codigo), '') FROM cadmovest");
    }
    QString Baixado()
    {
        return Texto("SELECT string_agg(concat_ws(':', auto, coalesce(quantbaixada::text, '-'), "
                     "coalesce(round(valorbaixado::numeric, 6)::float8::text, '-')), ' ' ORDER BY auto) FROM cadositem");
    }
    void Script(qint32 id, const QString& fonte) { ASSERT_TRUE(clsScript(&ctx->ctx).SalvaScript(id, fonte)); }
};

TEST_F(EstoqueOSConcluidaTeste, OQueEntraESaiEmCadaConfiguracao)
{
    // the product enters at the first entry location, materials leave the first exit location;
    // an outside-service step of the semi-finished position leaves stock once each
    const QString produto10 = "PA:OS:Tez:123:123:e:10:50:1:1:";
    const QString materiais10 = "AG:TEZ:Tez:123:10:s:10:2.5:2:1: | AG2:TEZ:Tez:123:12:s:20:0.5:2:1: | "
                                "SA:TEZ:TezS:123:21:s:5:4:2:1: | SA:TEZ:TezS:123:22:s:5:4:2:1:";
    const struct {
        const char* nome;
        const char* antes;
        QString movimentos;
        const char* baixado; // issued quantity and value of lines 10 to 13
    } casos[] = {
        {"tudo ligado", "", produto10 + " | " + materiais10, "10:10:25 11:0:0 12:20:10 13:0:0"},
        {"sem baixa automática", "UPDATE cadpartez SET movestagreauto = 0", produto10, "10:-:0 11:-:0 12:-:0 13:-:0"},
        {"conclusão que não movimenta", "UPDATE cadpartez SET naomovestosconcluir = 1", "",
         "10:-:0 11:-:0 12:-:0 13:-:0"},
        {"O.S. sem linha de pedido", "DELETE FROM cadpeditem", "", "10:-:0 11:-:0 12:-:0 13:-:0"},
        {"O.S. sem movimento do acabado", "UPDATE cados SET ossemmov = 1", materiais10,
         "10:10:25 11:0:0 12:20:10 13:0:0"},
        {"pedido de serviço", "UPDATE cadped SET tipomov = 2", materiais10, "10:10:25 11:0:0 12:20:10 13:0:0"},
        {"metade da quantidade", "UPDATE cadpeditem SET qtdos = 5",
         "PA:OS:Tez:123:123:e:5:50:1:1: | AG:TEZ:Tez:123:10:s:5:2.5:2:1: | AG2:TEZ:Tez:123:12:s:10:0.5:2:1: | "
         "SA:TEZ:TezS:123:21:s:2.5:4:2:1: | SA:TEZ:TezS:123:22:s:2.5:4:2:1:",
         "10:5:12.5 11:0:0 12:10:5 13:0:0"},
        {"matéria-prima também", "UPDATE cadpartez SET movimentamp = 1",
         produto10 + " | AG:TEZ:Tez:123:10:s:10:2.5:2:1: | CH:TEZ:Tez:123:11:s:5:10:2:1: | "
                     "AG2:TEZ:Tez:123:12:s:20:0.5:2:1: | SA:TEZ:TezS:123:21:s:5:4:2:1: | "
                     "SA:TEZ:TezS:123:22:s:5:4:2:1:",
         "10:10:25 11:5:50 12:20:10 13:0:0"},
        // 7 pieces of an order whose root has 9, a line of 3 per piece of 5: 7 x 15 / 9
        {"quantidade fracionária",
         "UPDATE cadpeditem SET qtdos = 7; UPDATE cadpos SET quant = 9 WHERE auto = 1; "
         "UPDATE cadositem SET quant = 3 WHERE auto = 10; DELETE FROM cadositem WHERE auto = 12; "
         "DELETE FROM cadseq",
         "PA:OS:Tez:123:123:e:7:50:1:1: | AG:TEZ:Tez:123:10:s:11.66667:2.5:2:1:", "10:11.66667:29.166675 11:0:0 13:0:0"},
        {"custo real da empresa",
         "UPDATE cadpar SET custorealnovo = 1; UPDATE cadpartez SET movimentamp = 1; "
         "UPDATE cadproemp SET custoreal_emp = CASE codigo WHEN 'AG' THEN 3 WHEN 'CH' THEN 11 ELSE 9 END; "
         "DELETE FROM cadproemp WHERE codigo = 'AG2' AND idempresa = 1",
         produto10 + " | AG:TEZ:Tez:123:10:s:10:3:2:1: | CH:TEZ:Tez:123:11:s:5:11:2:1: | "
                     "SA:TEZ:TezS:123:21:s:5:4:2:1: | SA:TEZ:TezS:123:22:s:5:4:2:1:",
         "10:10:30 11:5:55 12:0:0 13:0:0"},
        {"valor agregado de outra coluna",
         "UPDATE cadpartez SET campovaloragregado = 'CustoReal'; UPDATE cadpro SET custoreal = avista * 2",
         produto10 + " | AG:TEZ:Tez:123:10:s:10:5:2:1: | AG2:TEZ:Tez:123:12:s:20:1:2:1: | "
                     "SA:TEZ:TezS:123:21:s:5:8:2:1: | SA:TEZ:TezS:123:22:s:5:8:2:1:",
         "10:10:50 11:0:0 12:20:20 13:0:0"},
        {"locais da própria O.S., acima de 32767",
         "UPDATE cados SET id_localdestinoacabado = 40000, id_localbaixamaterial = 40000",
         "PA:OS:Tez:123:123:e:10:50:40000:1: | AG:TEZ:Tez:123:10:s:10:2.5:40000:1: | "
         "AG2:TEZ:Tez:123:12:s:20:0.5:40000:1: | SA:TEZ:TezS:123:21:s:5:4:40000:1: | "
         "SA:TEZ:TezS:123:22:s:5:4:40000:1:",
         "10:10:25 11:0:0 12:20:10 13:0:0"},
        // nothing is booked, yet the issued quantities follow the moves already there
        {"estoque desligado",
         "UPDATE cadpar SET naoestoque = 1; INSERT INTO cadmovest (produto, nrnf, serie, tipomov, autoped, entrada, "
         "quant, unit, idempresa, idlocal) VALUES ('AG', '99', 'Tez', 'TEZ', 10, 0, 3, 2, 1, 2)",
         "AG:TEZ:Tez:99:10:s:3:2:2:1:", "10:3:6 11:0:0 12:0:0 13:0:0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara();
        if (*c.antes)
            Sql(QString::fromUtf8(c.antes));
        EsqueceParametros();
        ModuloQuarlen::MovimentaEstoqueOSConcluida(ctx->ctx, 123);
        EXPECT_EQ(Movimentos(), c.movimentos);
        EXPECT_EQ(Baixado(), QString::fromUtf8(c.baixado));
        EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    }
}

TEST_F(EstoqueOSConcluidaTeste, LocaisQuandoAOSNaoDiz)
{
    const struct {
        const char* nome;
        const char* antes;
        const char* locais; // where the product enters and the materials leave
    } casos[] = {
        {"locais padrão da empresa",
         "INSERT INTO cadlocestdefault (auto, idempresa, tipo, idlocalorigem, idlocaldestino) VALUES "
         "(1, 1, 2, 7, NULL), (2, 1, 3, NULL, 40000), (3, 1, 6, NULL, 7), (4, 2, 2, 1, NULL)",
         "40000 7"},
        {"semiacabado entra pelo padrão do semiacabado",
         "UPDATE cadpeditem SET codpro = 'SA'; UPDATE cadpro SET cliente = 5 WHERE codigo = 'SA'; "
         "INSERT INTO cadlocestdefault (auto, idempresa, tipo, idlocalorigem, idlocaldestino) VALUES "
         "(2, 1, 3, NULL, 40000), (3, 1, 6, NULL, 7)",
         "7 2"},
        {"padrão do semiacabado vazio", "UPDATE cadpeditem SET codpro = 'SA'; "
                                        "INSERT INTO cadlocestdefault (auto, idempresa, tipo, idlocalorigem, "
                                        "idlocaldestino) VALUES (2, 1, 3, NULL, 40000), (3, 1, 6, NULL, 0)",
         "40000 2"},
        {"sem padrão nem local de entrada ou saída", "UPDATE cadlocest SET entradalocest = 0, saidalocest = 0", "1 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Prepara();
        Sql("DELETE FROM cadseq; DELETE FROM cadositem WHERE auto <> 10");
        Sql(QString::fromUtf8(c.antes));
        ModuloQuarlen::MovimentaEstoqueOSConcluida(ctx->ctx, 123);
        EXPECT_EQ(Texto("SELECT string_agg(idlocal::text, ' ' ORDER BY codigo) FROM cadmovest"),
                  QString::fromUtf8(c.locais));
    }
    EXPECT_EQ(ModuloQuarlen::LocalBaixaMaterial(ctx->ctx, 999), 0);
}

// A company registered after the installation has no stock location: the conclusion gives it one,
// as the installation gives every company, and its moves go there; another company keeps its own.
TEST_F(EstoqueOSConcluidaTeste, EmpresaSemLocalRecebeOLocalDaInstalacao)
{
    Sql("INSERT INTO cademp (codigo, empfan, padrao) VALUES (3, 'Nova', 0)");
    Sql("UPDATE cados SET empresa = 3");
    Sql("DELETE FROM cadseq; DELETE FROM cadositem WHERE auto <> 10");
    ModuloQuarlen::MovimentaEstoqueOSConcluida(ctx->ctx, 123);
    // every company without one gets its location, numbered after the highest
    EXPECT_EQ(Texto("SELECT string_agg(idempresa || ':' || descricao || ':' || idlocal, ' ' ORDER BY idlocal)"
                    " FROM cadlocest WHERE idlocal > 40000"),
              "2:Local:40001 3:Local:40002");
    EXPECT_EQ(Movimentos(), "PA:OS:Tez:123:123:e:10:50:40002:3: | AG:TEZ:Tez:123:10:s:10:2.5:40002:3:");
    EXPECT_EQ(Texto("SELECT count(*) FROM cadlocest WHERE idempresa = 1"), "4");
}

TEST_F(EstoqueOSConcluidaTeste, RespostasDosScripts)
{
    // the product's batch, expiry date and unit value; 0.1 comes back as 0.1
    Script(50985, "If r.Campo = \"PA\" And r.Descricao = \"123\" And r.Name = \"10\" And v.Rotulo = \"123\" "
                  "And v.Largura = 50 Then\n r.Text = \"L-\" & r.Descricao\n v.Nome = \"31/12/2025\"\n"
                  " v.Largura = 0.1\nEnd If\n");
    // line 10 moves every later line to location 7, line 12 is skipped, batch and value per line
    Script(50990, "If RstAgre(\"Auto\") = 10 Then r.Text = \"7\"\n"
                  "If RstAgre(\"Auto\") = 12 Then r.Name = \"não baixar\"\n"
                  "Lote.Text = \"E\" & Lote.Descricao & \"-\" & r.Campo & \"-\" & RstAgre(\"Tot\")\n"
                  "If r.Descricao = \"CH\" Then Lote.Campo = \"12,5\"\n");
    Sql("UPDATE cadpartez SET movimentamp = 1");
    EsqueceParametros();
    ModuloQuarlen::MovimentaEstoqueOSConcluida(ctx->ctx, 123);
    EXPECT_EQ(Movimentos(), "PA:OS:Tez:123:123:e:10:0.1:1:1:L-123 | AG:TEZ:Tez:123:10:s:10:2.5:7:1:E1-77-10 | "
                            "CH:TEZ:Tez:123:11:s:5:12.5:7:1:E1-77-5 | SA:TEZ:TezS:123:21:s:5:4:7:1: | "
                            "SA:TEZ:TezS:123:22:s:5:4:7:1:");
    EXPECT_EQ(Texto("SELECT concat_ws(':', dtvalidade::date, unit::text) FROM cadmovest WHERE tipomov = 'OS'"),
              "2025-12-31:0.1");
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
    // the moves' other columns
    EXPECT_EQ(Texto("SELECT string_agg(DISTINCT concat_ws(':', usuario, data::date = current_date, vendakit, regmanual, "
                    "qtdlance::float8), ' ') FROM cadmovest"),
              "ana:t:0:0:0");

    // a location that is not a number reaches the caller, naming the hook
    Prepara();
    Script(50985, "' nada\n");
    Script(50990, "r.Text = \"pátio\"\n");
    try {
        ModuloQuarlen::MovimentaEstoqueOSConcluida(ctx->ctx, 123);
        ADD_FAILURE() << "sem erro";
    } catch (const ErroSistema& e) {
        EXPECT_EQ(e.Numero, 13);
        EXPECT_TRUE(e.Descricao.contains("50990")) << qPrintable(e.Descricao);
        EXPECT_TRUE(e.Descricao.contains("pátio")) << qPrintable(e.Descricao);
    }
    EXPECT_EQ(Movimentos(), "PA:OS:Tez:123:123:e:10:50:1:1:");
}

TEST_F(EstoqueOSConcluidaTeste, QuantidadeBaixadaDasLinhas)
{
    // exits of 10 at 2.50 and an entry of 3 count; the series of the outside service, a transfer
    // and the product's entry do not; the text is compared without case
    Sql("INSERT INTO cadmovest (produto, nrnf, serie, tipomov, autoped, entrada, quant, unit, idempresa, idlocal, "
        "transferencia) VALUES ('AG', '1', 'TEZ', 'tez', 10, 0, 10, 2.5, 1, 2, 0), "
        "('AG', '1', 'Tez', 'TEZ', 10, 1, 3, 2.5, 1, 2, 0), ('AG', '1', 'TezS', 'TEZ', 10, 0, 100, 1, 1, 2, 0), "
        "('AG', '1', 'Tez', 'TEZ', 10, 0, 100, 1, 1, 2, 1), ('AG', '1', 'Tez', 'OS', 10, 0, 100, 1, 1, 2, 0), "
        "('AG2', '1', 'Tez', 'TEZ', 12, 0, 4, 0.5, 1, 2, 0)");
    Sql("INSERT INTO cados (nrserv, cliente, empresa) VALUES (124, 5, 1)");
    Sql("INSERT INTO cadpos (auto, posicao, nrserv, pai, quant) VALUES (9, 1, 124, 0, 1)");
    Sql("INSERT INTO cadositem (auto, autopos, codigo, quant) VALUES (14, 9, 'AG', 1)");
    Sql("INSERT INTO cadmovest (produto, nrnf, serie, tipomov, autoped, entrada, quant, unit, idempresa, idlocal) "
        "VALUES ('AG', '2', 'Tez', 'TEZ', 14, 0, 1, 1, 1, 2)");
    const struct {
        const char* chamada;
        const char* baixado;
    } casos[] = {
        {"pAtualizaQtdVlrBaixadoOSItem(AutoOSItem => 10)", "10:7:17.5 11:-:- 12:-:- 13:-:- 14:-:-"},
        {"pAtualizaQtdVlrBaixadoOSItem(123)", "10:7:17.5 11:0:0 12:4:2 13:0:0 14:-:-"},
        {"pAtualizaQtdVlrBaixadoOSItem(124, 10)", "10:-:- 11:-:- 12:-:- 13:-:- 14:-:-"},
        {"pAtualizaQtdVlrBaixadoOSItem()", "10:7:17.5 11:0:0 12:4:2 13:0:0 14:1:1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chamada);
        Sql("UPDATE cadositem SET quantbaixada = NULL, valorbaixado = NULL");
        Sql(QStringLiteral("SELECT %1").arg(QLatin1String(c.chamada)));
        EXPECT_EQ(Baixado(), QString::fromUtf8(c.baixado));
    }
}

TEST_F(EstoqueOSConcluidaTeste, QuatroFalhasUmAvisoEOProximoMovimento)
{
    ctx->relogio.Define(QDateTime(QDate(2024, 5, 31), QTime(14, 5, 9)));
    // the parafuso's bookings fail inside ESTOQUE, which records the error and answers 0
    Sql("CREATE FUNCTION pg_temp.falha_teste() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.produto = 'AG' THEN RAISE EXCEPTION 'falha de teste'; END IF; RETURN NEW; END $$");
    Sql("CREATE TRIGGER trg_teste_falha BEFORE INSERT ON cadmovest FOR EACH ROW EXECUTE FUNCTION "
        "pg_temp.falha_teste()");
    ModuloQuarlen::MovimentaEstoqueOSConcluida(ctx->ctx, 123);
    EXPECT_EQ(ctx->dialogos.Textos(),
              QStringList{"Ocorreu algum erro na movimentação do estoque, favor entre em contato com a Yem!"});
    EXPECT_EQ(Texto("SELECT count(*) FROM tb_erro"), "4");
    EXPECT_EQ(ctx->Arquivo("Util/Erro_Estoque.txt"),
              QString(139, '-') + "\r\nESTOQUE_SP - 31/05/2024 - 14:05:09  AG, 123, Tez, 10\r\n");
    EXPECT_EQ(Movimentos(), "PA:OS:Tez:123:123:e:10:50:1:1: | AG2:TEZ:Tez:123:12:s:20:0.5:2:1: | "
                            "SA:TEZ:TezS:123:21:s:5:4:2:1: | SA:TEZ:TezS:123:22:s:5:4:2:1:");
}

// A booking whose connection is lost mid-call: tried again once the connection is back, and only
// when the move is not there, so it is never booked twice.
TEST_F(EstoqueOSConcluidaTeste, ConexaoPerdidaNaoDuplica)
{
    DialogosComAcao dialogos;
    ctx->ctx.dialogos = &dialogos;
    // the first booking takes its own connection down before it commits (a sequence counts the
    // calls, as it keeps its value when the transaction is lost)
    Sql("DROP SEQUENCE IF EXISTS teste_queda");
    Sql("CREATE SEQUENCE teste_queda");
    Sql("CREATE OR REPLACE FUNCTION teste_derruba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF nextval('teste_queda') = 1 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
        "PERFORM pg_sleep(1); END IF; RETURN NEW; END $$");
    const auto outro = AbreOutro();
    ModuloQuarlen::MovimentoEstoque m;
    m.Produto = "AG";
    m.NrNf = "123";
    m.Serie = "Tez";
    m.Quant = 2;
    m.AutoPed = 10;
    m.TipoMov = "TEZ";
    m.IdLocal = 2;
    m.Empresa = 1;

    const struct {
        const char* nome;
        bool jaGravado; // the lost answer was of a booking that committed
        const char* movimentos;
    } casos[] = {
        {"não gravou: grava na segunda tentativa", false, "AG:TEZ:Tez:123:10:s:2:0:2:1:"},
        {"gravou e perdeu a resposta: não grava de novo", true, "AG:TEZ:Tez:123:10:s:2:0:2:1:"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Sql("DELETE FROM cadmovest");
        dialogos.caixas.clear();
        int vezes = 0;
        dialogos.aoMostrar = [&](const QString& texto) {
            if (texto.startsWith("Erro: ") && c.jaGravado && vezes++ == 0) {
                ASSERT_TRUE(outro->ExecutaComando(
                    "INSERT INTO cadmovest (produto, nrnf, serie, tipomov, autoped, entrada, quant, unit, idempresa, "
                    "idlocal) VALUES ('AG', '123', 'Tez', 'TEZ', 10, 0, 2, 0, 1, 2)",
                    false));
            }
        };
        Sql("SELECT setval('teste_queda', 1, false)");
        Sql("CREATE TRIGGER trg_teste_falha BEFORE INSERT ON cadmovest FOR EACH ROW EXECUTE FUNCTION "
            "teste_derruba()");
        const QString pid = Texto("SELECT pg_backend_pid()");
        ModuloQuarlen::MovimentaEstoque(ctx->ctx, m);
        EXPECT_EQ(Movimentos(), QString::fromUtf8(c.movimentos));
        EXPECT_NE(Texto("SELECT pg_backend_pid()"), pid);
        const QStringList textos = dialogos.Textos();
        EXPECT_EQ(textos.size(), 1) << qPrintable(textos.join("\n"));
        EXPECT_TRUE(!textos.isEmpty() && textos.first().startsWith("Erro: ")) << qPrintable(textos.join("\n"));
        Sql("DROP TRIGGER trg_teste_falha ON cadmovest");
    }
    ctx->ctx.dialogos = &ctx->dialogos;
}

// The clerk concludes the order in its editor: the stock moves are booked before the order's own
// conclusion.
TEST_F(EstoqueOSConcluidaTeste, ConclusaoPeloEditorDaOS)
{
    Sql("DELETE FROM cadfuntez WHERE codigo = 5");
    Sql("INSERT INTO cadfuntez (codigo, descricao) VALUES (5, 'JOAO')");
    Sql("UPDATE cados SET situacao = 1, responsavel = 5, ordem = 'PED-1', data = current_date - 20, dtentr = current_date + 30");
    Sql("UPDATE cadpartez SET concluios = 1");
    Sql("UPDATE cadcli SET nomecli = 'CLIENTE A', iscliente = 1, ocultarnotornavo = 0 WHERE codicli = 5");
    EsqueceParametros();
    ctx->ctx.IntegradoQuarlenII = true;
    ctx->ctx.GrupoUsuario = semente->Grupo("Planejamento", {testkit::Direito("MnServ"), testkit::Direito("MnPos")});
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmOS", {RegistraFormkit, RegistraServiceorders, RegistraStock});
    tela.Form<FrmOS>().Cadastro().setCodigo("123");
    ASSERT_EQ(tela.Texto("Text_0"), "123");
    tela.Mensagens();
    tela.Digita("Text_11", "concluída");
    QApplication::processEvents();
    auto& situacao = tela.Controle<QComboBox>("DbSit");
    situacao.setCurrentIndex(3);
    Q_EMIT situacao.activated(3);
    tela.Clica("CmdAdicionar");
    QApplication::processEvents();
    EXPECT_EQ(tela.Mensagens(), QStringList());
    EXPECT_EQ(Texto("SELECT situacao FROM cados WHERE nrserv = 123"), "3");
    EXPECT_EQ(Movimentos(), "PA:OS:Tez:123:123:e:10:50:1:1: | AG:TEZ:Tez:123:10:s:10:2.5:2:1: | "
                            "AG2:TEZ:Tez:123:12:s:20:0.5:2:1: | SA:TEZ:TezS:123:21:s:5:4:2:1: | "
                            "SA:TEZ:TezS:123:22:s:5:4:2:1:");
}

// A conclusion whose booking fails half-way (a hook that leaves a location that is no number, a
// move refused by the server after the product entered) books nothing and leaves the order in
// its old situation, so saving it again concludes it once the cause is gone.
TEST_F(EstoqueOSConcluidaTeste, ConclusaoDesfeitaQuandoOEstoqueFalha)
{
    struct Caso {
        const char* nome;
        std::function<void()> falha;
        const char* motivo; // a piece of the message
    };
    const Caso casos[] = {
        {"script 50990", [this] { Script(50990, "r.Text = \"pátio\"\n"); }, "pátio"},
        {"gatilho",
         [this] {
             Sql("CREATE FUNCTION pg_temp.falha_teste() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "IF NEW.produto = 'AG' THEN RAISE EXCEPTION 'falha de teste'; END IF; RETURN NEW; END $$");
             Sql("CREATE TRIGGER trg_teste_falha BEFORE INSERT ON cadmovest FOR EACH ROW EXECUTE FUNCTION "
                 "pg_temp.falha_teste()");
         },
         "AG"},
    };
    for (const Caso& c : casos) {
        Prepara();
        Sql("DELETE FROM cadfuntez WHERE codigo = 5");
        Sql("INSERT INTO cadfuntez (codigo, descricao) VALUES (5, 'JOAO')");
        Sql("UPDATE cados SET situacao = 1, responsavel = 5, ordem = 'PED-1', data = current_date - 20, "
            "dtentr = current_date + 30");
        Sql("UPDATE cadpartez SET concluios = 1");
        Sql("UPDATE cadcli SET nomecli = 'CLIENTE A', iscliente = 1, ocultarnotornavo = 0 WHERE codicli = 5");
        Sql("DELETE FROM cadaltdad");
        Sql("DELETE FROM cadalt");
        EsqueceParametros();
        Script(50990, "' nada\n"); // the cache of scripts outlives the rows
        c.falha();
        ctx->ctx.IntegradoQuarlenII = true;
        ctx->ctx.GrupoUsuario =
            semente->Grupo("Planejamento", {testkit::Direito("MnServ"), testkit::Direito("MnPos")});
        auto tela = testkit::TelaTeste::Abre(*ctx, "FrmOS", {RegistraFormkit, RegistraServiceorders, RegistraStock});
        tela.Form<FrmOS>().Cadastro().setCodigo("123");
        ASSERT_EQ(tela.Texto("Text_0"), "123") << c.nome;
        tela.Mensagens();
        auto& situacao = tela.Controle<QComboBox>("DbSit");
        auto conclui = [&] {
            tela.Digita("Text_11", "concluída");
            QApplication::processEvents();
            situacao.setCurrentIndex(3);
            Q_EMIT situacao.activated(3);
            tela.Clica("CmdAdicionar");
            QApplication::processEvents();
        };
        conclui();
        const QStringList mensagens = tela.Mensagens();
        ASSERT_FALSE(mensagens.isEmpty()) << c.nome;
        EXPECT_TRUE(mensagens.last().startsWith("A O.S. 123 não foi concluída: a movimentação do estoque falhou"))
            << c.nome << ": " << qPrintable(mensagens.join(" / "));
        EXPECT_TRUE(mensagens.last().contains(c.motivo)) << c.nome << ": " << qPrintable(mensagens.last());
        EXPECT_TRUE(mensagens.last().endsWith("a O.S. voltou para \"Em Produção\".")) << qPrintable(mensagens.last());
        EXPECT_EQ(Texto("SELECT situacao FROM cados WHERE nrserv = 123"), "1") << c.nome;
        EXPECT_EQ(Movimentos(), "") << c.nome << ": nothing booked, the product's entry neither";
        EXPECT_EQ(Texto("SELECT count(*) FROM cadseq WHERE concluido = 1"), "0") << c.nome;
        EXPECT_EQ(Texto("SELECT count(*) FROM cadpos WHERE concluido = 1"), "0") << c.nome;
        EXPECT_EQ(situacao.currentIndex(), 1) << c.nome << ": the screen shows what is stored";
        // the log tells the conclusion and its undoing
        EXPECT_EQ(Texto("SELECT string_agg(concat(d.valant, '>', d.valpos), ' ' ORDER BY a.codigo) "
                        "FROM cadalt a JOIN cadaltdad d ON d.codalt = a.codigo WHERE d.campo ILIKE 'situacao'"),
                  "1>3 3>1")
            << c.nome;

        // the cause gone, the same save concludes with every move
        Sql("DROP TRIGGER IF EXISTS trg_teste_falha ON cadmovest");
        Script(50990, "' nada\n");
        conclui();
        EXPECT_EQ(tela.Mensagens(), QStringList()) << c.nome;
        EXPECT_EQ(Texto("SELECT situacao FROM cados WHERE nrserv = 123"), "3") << c.nome;
        EXPECT_EQ(Movimentos(), "PA:OS:Tez:123:123:e:10:50:1:1: | AG:TEZ:Tez:123:10:s:10:2.5:2:1: | "
                                "AG2:TEZ:Tez:123:12:s:20:0.5:2:1: | SA:TEZ:TezS:123:21:s:5:4:2:1: | "
                                "SA:TEZ:TezS:123:22:s:5:4:2:1:")
            << c.nome;
    }
}

// The mass change concludes order by order: an order whose booking fails keeps its situation and
// no move, and the run ends there.
TEST_F(EstoqueOSConcluidaTeste, ConclusaoEmMassaDesfeitaQuandoOEstoqueFalha)
{
    Sql("UPDATE cados SET situacao = 1");
    Sql("UPDATE cadpartez SET concluios = 1");
    EsqueceParametros();
    Script(50990, "r.Text = \"pátio\"\n");
    ctx->ctx.IntegradoQuarlenII = true;
    ctx->ctx.GrupoUsuario = semente->Grupo("Copias", {testkit::Direito("MnCopiaOS")});
    auto tela = testkit::TelaTeste::Abre(*ctx, "FrmAltPed", {RegistraFormkit, RegistraServiceorders, RegistraStock});
    tela.Clica("CmdVis");
    auto& situacao = tela.Controle<QComboBox>("DbSit");
    situacao.setCurrentIndex(situacao.findText("Concluida"));
    tela.Responde("Deseja realmente alterar a situacao dessas o.s.?", Dialogos::Resposta::Sim);
    tela.Clica("CmdAltSit");
    const QStringList mensagens = tela.Mensagens();
    EXPECT_TRUE(mensagens.join("|").contains("pátio")) << qPrintable(mensagens.join("|"));
    EXPECT_EQ(mensagens.last(), "Nenhuma O.S. foi Alterada.");
    EXPECT_EQ(Texto("SELECT situacao FROM cados WHERE nrserv = 123"), "1");
    EXPECT_EQ(Movimentos(), "");
    EXPECT_EQ(Texto("SELECT count(*) FROM cadseq WHERE concluido = 1"), "0");
    Script(50990, "' nada\n");
}

TEST(TiraVirgula, NumeroComoTextoSql)
{
    testkit::ContextoTeste ctx;
    EXPECT_EQ(ModuloQuarlen::TiraVirgula(12.5), "12.5");
    EXPECT_EQ(ModuloQuarlen::TiraVirgula(-0.25), "-0.25");
    EXPECT_EQ(ModuloQuarlen::TiraVirgula(1234567.5), "1234567.5");
    EXPECT_EQ(ModuloQuarlen::TiraVirgula(7), "7");
}

} // namespace
