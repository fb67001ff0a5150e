// The report subsystem's seed rows, run as the installer runs them: the built-in query lists and
// the modes of the BI e-mail schedule.
#include "core/base/RuntimeVB.h"
#include "dbmaint/InstaladorObjetos.h"
#include "reports/RegistroReports.h"
#include "reports/SementesRelatorios.h"
#include "testkit/SuiteBanco.h"

#include <gtest/gtest.h>

namespace {

// Runs seed routines against emptied tables, so every row a test counts comes from the seeds or
// from the test itself.
class SementesDosRelatorios : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        // Must come before any Semente call: the routines are looked up among those the subsystem
        // registers here.
        RegistraReports(ctx->ctx);
        Sql("DELETE FROM tb_lista");
        Sql("DELETE FROM cadbiagendamodo");
    }
    // The installer's routine of an entry, as registered by the subsystem.
    void Semente(int entrada)
    {
        // An entry without a routine fails here with its number, before the empty function could
        // be called. ASSERT only works in a function returning void, which is why the helper
        // returns nothing.
        const InstaladorObjetos::Rotina r = InstaladorObjetos::RotinaDaSemente(ctx->ctx, entrada);
        ASSERT_TRUE(r) << entrada;
        r(*db);
    }
    // Every value is compared as text, counts included, so one helper serves all queries. A
    // failing query throws instead of passing for an empty value.
    QString Texto(const QString& sql) { return RuntimeVB::TextoDe(db->ConsultaValor(sql).ValorOuLanca()); }
    // Puts the whole table in one text; the fixed order by id makes two readings comparable, so a
    // changed name, flag or row shows up.
    QString Listas()
    {
        return Texto("SELECT string_agg(id_lista || ':' || ds_lista || ':' || aplicativo, '|' ORDER BY id_lista) "
                     "FROM tb_lista");
    }
};

TEST_F(SementesDosRelatorios, ListasDaInstalacaoUmaVezCadaComOSeuProduto)
{
    Semente(159);
    EXPECT_EQ(Texto("SELECT count(*) FROM tb_lista"), "65");
    // 65 rows between 1 and 87 mean that 22 numbers are unused; nine of them are checked next.
    EXPECT_EQ(Texto("SELECT min(id_lista) || '-' || max(id_lista) FROM tb_lista"), "1-87");
    // the gaps stay gaps
    EXPECT_EQ(Texto("SELECT count(*) FROM tb_lista WHERE id_lista IN (12, 25, 28, 30, 35, 41, 42, 44, 52)"), "0");
    EXPECT_EQ(Texto("SELECT ds_lista || ':' || aplicativo FROM tb_lista WHERE id_lista = 36"),
              "Tornavo Imprimir Posições:1");
    EXPECT_EQ(Texto("SELECT ds_lista || ':' || aplicativo FROM tb_lista WHERE id_lista = 82"), "DashBoard:0");
    EXPECT_EQ(Texto("SELECT ds_lista || ':' || aplicativo FROM tb_lista WHERE id_lista = 1"),
              "QuarlenII Indicadores O.S. OutSourcing:0");
    // the program's own lists, and only they, carry the product flag 1
    EXPECT_EQ(Texto("SELECT count(*) FROM tb_lista WHERE (aplicativo = 1) <> (ds_lista LIKE 'Tornavo%')"), "0");
    // The check above counts rows where flag and name disagree. With 32 lists flagged 1, the other
    // 33 must not begin with Tornavo.
    EXPECT_EQ(Texto("SELECT count(*) FROM tb_lista WHERE aplicativo = 1"), "32");

    // A second run changes nothing.
    const QString antes = Listas();
    Semente(159);
    EXPECT_EQ(Listas(), antes);
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

TEST_F(SementesDosRelatorios, NomeEditadoVoltaComOProdutoOutrasListasFicam)
{
    Semente(159);
    // Both the name and the flag differ from the seed here, and both come back.
    Sql("UPDATE tb_lista SET ds_lista = 'Minha lista', aplicativo = 0 WHERE id_lista = 36");
    Sql("UPDATE tb_lista SET aplicativo = 0 WHERE id_lista = 4"); // same name, other flag
    Sql("DELETE FROM tb_lista WHERE id_lista = 87");
    // This id is not among the seeds, so the second run must leave the row alone, even with flag
    // 1.
    Sql("INSERT INTO tb_lista (id_lista, ds_lista, aplicativo) VALUES (200, 'Lista do cliente', 1)");
    Semente(159);
    EXPECT_EQ(Texto("SELECT ds_lista || ':' || aplicativo FROM tb_lista WHERE id_lista = 36"),
              "Tornavo Imprimir Posições:1");
    // The flag stays 0: it is rewritten only together with a name that differs, and this name was
    // untouched.
    EXPECT_EQ(Texto("SELECT ds_lista || ':' || aplicativo FROM tb_lista WHERE id_lista = 4"),
              "Tornavo Cadastro de Clientes:0");
    EXPECT_EQ(Texto("SELECT ds_lista || ':' || aplicativo FROM tb_lista WHERE id_lista = 87"), "Tornavo Orçamentos:1");
    EXPECT_EQ(Texto("SELECT ds_lista || ':' || aplicativo FROM tb_lista WHERE id_lista = 200"), "Lista do cliente:1");

    // One row: inserted (true), then present (false) whatever its name; a quote staged as "`".
    EXPECT_TRUE(SementesRelatorios::InsereLista(*db, 300, "Lista d'Ana", 1));
    // The stored name has the replaced quote, yet the same call finds the row by its id and adds
    // nothing.
    EXPECT_FALSE(SementesRelatorios::InsereLista(*db, 300, "Lista d'Ana", 1));
    EXPECT_EQ(Texto("SELECT ds_lista FROM tb_lista WHERE id_lista = 300"), "Lista d`Ana");
    // False means that no row was inserted, not that nothing changed: the name and the flag are
    // both replaced.
    EXPECT_FALSE(SementesRelatorios::InsereLista(*db, 300, "Outra", 0));
    EXPECT_EQ(Texto("SELECT ds_lista || ':' || aplicativo FROM tb_lista WHERE id_lista = 300"), "Outra:0");
}

TEST_F(SementesDosRelatorios, ModosDaAgendaBISemMudarOTextoExistente)
{
    Semente(172);
    EXPECT_EQ(Texto("SELECT string_agg(codigo || ':' || descricao, '|' ORDER BY codigo) FROM cadbiagendamodo"),
              "0:E-mail por Consulta|1:Notificação - Itens para entrega por fornecedor");
    // One text is edited and the other row deleted, so the next run must add code 0 and keep the
    // edited text of code 1. The lists above behave differently, as an edited name is restored
    // there.
    Sql("UPDATE cadbiagendamodo SET descricao = 'Aviso aos fornecedores' WHERE codigo = 1");
    Sql("DELETE FROM cadbiagendamodo WHERE codigo = 0");
    Semente(172);
    EXPECT_EQ(Texto("SELECT string_agg(codigo || ':' || descricao, '|' ORDER BY codigo) FROM cadbiagendamodo"),
              "0:E-mail por Consulta|1:Aviso aos fornecedores");

    // A database not yet upgraded to the table: nothing, and no message.
    Sql("ALTER TABLE cadbiagendamodo RENAME TO cadbiagendamodo_fora");
    EXPECT_NO_THROW(Semente(172));
    // The table gets its name back for the tests that follow. The check above is an EXPECT, which
    // lets the test go on to this line even if the routine throws.
    Sql("ALTER TABLE cadbiagendamodo_fora RENAME TO cadbiagendamodo");
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty());
}

} // namespace
