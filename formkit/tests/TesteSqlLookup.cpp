/*
 * Checks how SqlLookup cuts a select statement into items, source, condition, order and limit, and
 * how it writes new SQL from those parts. One table of lookups feeds two tests: the first compares
 * the split parts as plain text, the second rebuilds each statement and runs it on the database.
 * The tests between them use small literals to pin down TOP, quoted keywords, finding a field's
 * expression and naming order columns from outside a derived table. A row added to the table
 * therefore has to split as stated and also name tables and columns that exist in the schema.
 */
#include "formkit/lookup/SqlLookup.h"
#include "testkit/SuiteBanco.h"

#include <gtest/gtest.h>

namespace {

// clang-format off
// Every lookup SQL the screens give their lookups, with the parts it must split into. Values of
// the screens (codes, types) are filled in as the screens do.
struct CasoSql {
    // Keywords come in mixed case ("SELECT", "Select", "From", "Order By"), so the rows also
    // require the split to ignore case.
    const char* sql;
    // Number of top-level select items. "cadPro.CODIGO, cadPro.DESCRICAO, isnull(cadpro.venda,0)as
    // Valor" counts 3, because the comma inside the parentheses separates nothing.
    int itens;
    // Text between FROM and the next top-level clause, with its joins and letter case kept. A
    // nolock hint is dropped: "cademp with(nolock) order by codigo" gives "cademp".
    const char* origem;
    // Condition without the WHERE word, or "" when the lookup has none. In the row with a nested
    // select, the inner "where g.id_gru=1" does not start a new condition; the text runs on
    // through "|| '%' and ..." up to the outer order by.
    const char* condicao;
    // Order columns without ORDER BY, or "" when there are none. Outer blanks are trimmed, so
    // "Pai,Descricao " is expected as "Pai,Descricao".
    const char* ordem;
};
const CasoSql kLookups[] = {
    {"SELECT CadPro.Codigo,CadPro.DESCRICAO FROM CadPro INNER JOIN CadGruH ON CadPro.GrupoH = CadGruH.ID_Gru Order by CadPro.descricao",
     2, "CadPro INNER JOIN CadGruH ON CadPro.GrupoH = CadGruH.ID_Gru", "", "CadPro.descricao"},
    {"Select ID_Gru,Pai,Hierarquia,mostradescricao,descricao From CadGruH Order by Pai,Descricao ",
     5, "CadGruH", "", "Pai,Descricao"},
    {"Select Codigo,empfan as Nome from cademp with(nolock) order by codigo", 2, "cademp", "", "codigo"},
    {"Select codicli as Codigo,nomecli as Nome, CPF as CNPJ, cidacli as Cidade, estacli as UF From CadCli With(NoLock) Where (CadCli.isCliente<>0 or CadCli.isClienteOportunidade<>0 ) And Cadcli.OcultarNoTornavo=0 order by nome",
     5, "CadCli", "(CadCli.isCliente<>0 or CadCli.isClienteOportunidade<>0 ) And Cadcli.OcultarNoTornavo=0", "nome"},
    {"SELECT Codigo, CadPro.DESCRICAO, coeficiente,avista FROM CadPro INNER JOIN CadGruH ON CadPro.GrupoH = CadGruH.ID_Gru WHERE CadPro.TipoProduto in(1,2,4)",
     4, "CadPro INNER JOIN CadGruH ON CadPro.GrupoH = CadGruH.ID_Gru", "CadPro.TipoProduto in(1,2,4)", ""},
    {"SELECT CadOpeProAca.Ordem, CadPosto.Codigo, CadPosto.Descricao,CadOpeProAca.GrupoH FROM (CadPosto INNER JOIN CadOpeProAca ON CadPosto.Codigo = CadOpeProAca.Posto) INNER JOIN CadGruH ON CadOpeProAca.GRUPOH = CadGruH.ID_Gru WHERE 1=1 ",
     4, "(CadPosto INNER JOIN CadOpeProAca ON CadPosto.Codigo = CadOpeProAca.Posto) INNER JOIN CadGruH ON CadOpeProAca.GRUPOH = CadGruH.ID_Gru", "1=1", ""},
    {"SELECT CadFunPos.Auto, CadPosto.Codigo, CadPosto.Descricao FROM CadFunPos INNER JOIN CadPosto ON CadFunPos.Posto = CadPosto.Codigo where CadFunPos.Funcionario=1 order by CadPosto.Codigo",
     3, "CadFunPos INNER JOIN CadPosto ON CadFunPos.Posto = CadPosto.Codigo", "CadFunPos.Funcionario=1", "CadPosto.Codigo"},
    {"SELECT CadGrupoMaqAtraso.Auto,CadDescAtraso.Descricao FROM CadDescAtraso INNER JOIN CadGrupoMaqAtraso ON CadDescAtraso.Auto=CadGrupoMaqAtraso.AutoDescAtraso WHERE CadGrupoMaqAtraso.AutoGrupoMaq=1",
     2, "CadDescAtraso INNER JOIN CadGrupoMaqAtraso ON CadDescAtraso.Auto=CadGrupoMaqAtraso.AutoDescAtraso", "CadGrupoMaqAtraso.AutoGrupoMaq=1", ""},
    {"SELECT CadPro.DESCRICAO, CadKit.Quant,CadKit.auto FROM CadKit INNER JOIN CadPro ON CadKit.ProdutoBase = CadPro.CODIGO WHERE CadKit.Produto='X1'",
     3, "CadKit INNER JOIN CadPro ON CadKit.ProdutoBase = CadPro.CODIGO", "CadKit.Produto='X1'", ""},
    {"Select Auto,Descricao,case when ismaquina = 0 then 'Funcionario' else 'Maquina' end as Tipo from CadAponParada order by Descricao",
     3, "CadAponParada", "", "Descricao"},
    {"Select CadPosto.Codigo,CadPosto.Descricao,CadPosto.Custo,cadgrumaq.descricao as Grupo from CadPosto left join cadgrumaq on cadposto.tipo = cadgrumaq.codigo ",
     4, "CadPosto left join cadgrumaq on cadposto.tipo = cadgrumaq.codigo", "", ""},
    {"Select cadpro.codigo,cadpro.Ref,cadpro.descricao,cadcli.nomecli from CadPro left join cadcli on cadpro.cliente=cadcli.codicli where cadpro.tipoproduto in(3,11) order by cadpro.descricao,cadpro.ref",
     4, "CadPro left join cadcli on cadpro.cliente=cadcli.codicli", "cadpro.tipoproduto in(3,11)", "cadpro.descricao,cadpro.ref"},
    {"select cadPro.CODIGO, cadPro.DESCRICAO, isnull(cadpro.venda,0)as Valor from CadPro inner join cadgruh on cadpro.grupoh=cadgruh.id_gru where cadgruh.hierarquia like(select g.hierarquia from cadgruh as g where g.id_gru=1) || '%' and cadpro.tipoproduto in(1,2) order by cadpro.descricao",
     3, "CadPro inner join cadgruh on cadpro.grupoh=cadgruh.id_gru", "cadgruh.hierarquia like(select g.hierarquia from cadgruh as g where g.id_gru=1) || '%' and cadpro.tipoproduto in(1,2)", "cadpro.descricao"},
    {"select CadDesRev.Auto as Id,CadCli.NOMECLI as Cliente,caddesrev.Desenho,caddesrev.Revisao,caddesrev.CriadaEm,caddesrev.Descritivo from caddesrev left join cadcli on caddesrev.cliente = cadcli.codicli order by cliente,desenho,revisao",
     6, "caddesrev left join cadcli on caddesrev.cliente = cadcli.codicli", "", "cliente,desenho,revisao"},
    {"select cadposto.Codigo,cadposto.Descricao ,cadgrumaq.descricao as Grupo from CadPosto inner join cadgrumaq on cadposto.tipo=cadgrumaq.codigo order by cadposto.descricao",
     3, "CadPosto inner join cadgrumaq on cadposto.tipo=cadgrumaq.codigo", "", "cadposto.descricao"},
    {"Select codigo as [ID], descricao from CadPosto where descricao like 'A%' order by descricao", 2, "CadPosto", "descricao like 'A%'", "descricao"},
    {"Select Cadposto.codigo,cadposto.descricao from cadpostotur inner join cadposto on cadpostotur.posto = cadposto.codigo where cadpostotur.turno = 1 order by cadpostotur.posto",
     2, "cadpostotur inner join cadposto on cadpostotur.posto = cadposto.codigo", "cadpostotur.turno = 1", "cadpostotur.posto"},
    {"Select Codigo,Descricao,ID from CadFunTez Where Inativo = 0 order by Descricao", 3, "CadFunTez", "Inativo = 0", "Descricao"},
    {"Select Auto, Observacao from CadObs where Tipo = 'O'", 2, "CadObs", "Tipo = 'O'", ""},
    {"Select Auto,Descricao,Tempo,Posto From CadPostoOpe Where Posto = 'P1' order by Descricao", 4, "CadPostoOpe", "Posto = 'P1'", "Descricao"},
    {"Select codigo,Descricao,textoclassificacao from CadClaFis order by descricao", 3, "CadClaFis", "", "descricao"},
    {"Select auto, nomecidade, siglaUF from cadmunnfe order by Nomecidade", 3, "cadmunnfe", "", "Nomecidade"},
    {"Select TransCodigo, TransNome from cadtrans order by TransNome", 2, "cadtrans", "", "TransNome"},
    {"Select Turno,Descricao from CadTur2 order by Descricao", 2, "CadTur2", "", "Descricao"},
    {"Select Unidade,Descricao From CadUnidade Order By Descricao", 2, "CadUnidade", "", "Descricao"},
    {"Select CodPrazo,DesPrazo from CadPra order by DesPrazo", 2, "CadPra", "", "DesPrazo"},
    {"Select codigo,descricao from cadtipopro where codigo in(1,2,4)", 2, "cadtipopro", "codigo in(1,2,4)", ""},
    {"Select codigo,descricao,custo From CadPosto order by descricao", 3, "CadPosto", "", "descricao"},
    {"select codigo,descricao from tb_formula where tabelafk = 'cadpro' order by descricao", 2, "tb_formula", "tabelafk = 'cadpro'", "descricao"},
    {"Select Auto,Descricao from CadAponParada where ismaquina=1 order by Descricao", 2, "CadAponParada", "ismaquina=1", "Descricao"},
    {"Select codigo,descricao from CadRefMotivo order by descricao", 2, "CadRefMotivo", "", "descricao"},
    {"Select Codigo,Descricao from CadPosto where inativo=0 order by Descricao", 2, "CadPosto", "inativo=0", "Descricao"},
};
// clang-format on

} // namespace

// Each lookup splits at its top level only: commas of function calls, the nested select and the
// keywords inside quoted texts stay inside their part.
TEST(SqlLookup, DivideCadaConsultaDasTelasEmPartes)
{
    for (const CasoSql& c : kLookups) {
        // Adds the statement to each failure message; without it, a failure inside the loop would
        // not tell which row broke.
        SCOPED_TRACE(c.sql);
        const SqlLookup q = SqlLookup::Divide(QString::fromUtf8(c.sql));
        // A failed ASSERT leaves the whole test, so rows after an invalid one are not checked. The
        // EXPECT lines below let the remaining parts and rows go on.
        ASSERT_TRUE(q.Valida());
        EXPECT_EQ(q.Itens().size(), c.itens);
        EXPECT_EQ(q.Origem(), QString::fromUtf8(c.origem));
        EXPECT_EQ(q.Condicao(), QString::fromUtf8(c.condicao));
        EXPECT_EQ(q.Ordem(), QString::fromUtf8(c.ordem));
        // No row uses TOP, and -1 is how a lookup without a limit reports that.
        EXPECT_EQ(q.Limite(), -1);
    }
}

// Follows one statement from split to rebuilt text: TOP 5 leaves the select list and returns as
// LIMIT 5 after the order, [ID] loses its brackets, isnull becomes coalesce and the nolock hint
// disappears. Clause keywords come out in capitals while names and aliases keep their case.
TEST(SqlLookup, TopViraLimiteDepoisDaOrdemETraducoesDoServidorAntigo)
{
    const SqlLookup q = SqlLookup::Divide(QStringLiteral(
        "select TOP 5 id as [ID], isnull(descricao,'') as d from CadProEstado with (nolock) order by d"));
    EXPECT_EQ(q.Limite(), 5);
    EXPECT_EQ(q.Texto(),
              QStringLiteral("SELECT id as ID, coalesce(descricao,'') as d FROM CadProEstado ORDER BY d LIMIT 5"));
    // The arguments change this one text: the condition becomes the WHERE the lookup lacked, the
    // empty second argument leaves ORDER BY d in place, and the limit 1 takes the place of the 5
    // from TOP.
    EXPECT_EQ(q.Texto(QStringLiteral("d LIKE ?"), QString(), 1),
              QStringLiteral(
                  "SELECT id as ID, coalesce(descricao,'') as d FROM CadProEstado WHERE d LIKE ? ORDER BY d LIMIT 1"));
    // A quoted "where" or "order by" is text, not a keyword.
    const SqlLookup t = SqlLookup::Divide(
        QStringLiteral("Select a, 'x where y order by z' as b from T where c = 'order by' "));
    // The quoted "where y order by z" stands before FROM, so a plain keyword search would cut the
    // statement inside the select list and miss this source.
    EXPECT_EQ(t.Origem(), QStringLiteral("T"));
    EXPECT_EQ(t.Condicao(), QStringLiteral("c = 'order by'"));
    EXPECT_TRUE(t.Ordem().isEmpty());
    // A statement that is not a select still returns an object, so callers have to ask Valida()
    // before using the parts.
    EXPECT_FALSE(SqlLookup::Divide(QStringLiteral("update x set a = 1")).Valida());
}

// clang-format off
TEST(SqlLookup, ExpressaoDoCampoPelaRegraAntiga)
{
    // A field is found by its alias (with or without "as"), by its bare column name or by its
    // qualified name, and the answer is the expression without the alias. "cadgrumaq.descricao
    // Grupo" asked for "Grupo" gives CADGRUMAQ.DESCRICAO. An unknown name gives an empty string,
    // as "Nome" does in the last row.
    struct { const char* sql; const char* nome; const char* expressao; } casos[] = {
        {"Select codicli as Codigo, nomecli as Nome from CadCli", "Codigo", "CODICLI"},
        {"Select CadCli.codicli, CadCli.nomecli from CadCli", "codicli", "CADCLI.CODICLI"},
        {"Select CadCli.codicli, CadCli.nomecli from CadCli", "CadCli.codicli", "CADCLI.CODICLI"},
        {"Select a, isnull(b, 0) as Valor from T", "Valor", "COALESCE(B, 0)"},
        {"Select Auto,Descricao,case when x = 0 then 'F' else 'M' end as Tipo from T", "Tipo",
         "CASE WHEN X = 0 THEN 'F' ELSE 'M' END"},
        {"Select cadposto.Codigo, cadgrumaq.descricao Grupo from CadPosto", "Grupo", "CADGRUMAQ.DESCRICAO"},
        {"Select codicli as Codigo from CadCli", "Nome", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        // The comparison is case sensitive, so the capitals in the expected text are part of what
        // is checked, as is isnull turning into COALESCE.
        EXPECT_EQ(SqlLookup::Divide(QString::fromUtf8(c.sql)).ExpressaoCampo(QString::fromUtf8(c.nome)),
                  QString::fromUtf8(c.expressao));
    }
}
// clang-format on

TEST(SqlLookup, OrdemNaTabelaDerivadaPelosNomesQueAConsultaDevolve)
{
    // Outside the derived table only its output names exist, so "CadPro.descricao" loses its table
    // prefix and is reached through the alias vk_l, in lower case and quoted. The direction
    // survives as DESC.
    EXPECT_EQ(SqlLookup::Divide(
                  QStringLiteral("SELECT CadPro.Codigo, CadPro.DESCRICAO FROM CadPro Order by CadPro.descricao desc"))
                  .OrdemDerivada(),
              QStringLiteral("vk_l.\"descricao\" DESC"));
    // Each key is translated on its own and their sequence is kept. "nome" matches the alias Nome
    // despite the different case.
    EXPECT_EQ(SqlLookup::Divide(QStringLiteral("Select Codigo,empfan as Nome from cademp order by nome, codigo"))
                  .OrdemDerivada(),
              QStringLiteral("vk_l.\"nome\", vk_l.\"codigo\""));
    // An order by a column outside the select list stays inside the derived table.
    EXPECT_TRUE(
        SqlLookup::Divide(QStringLiteral("Select Codigo from CadPosto order by Descricao")).OrdemDerivada().isEmpty());
}

// Every lookup, rebuilt from its parts and wrapped as a derived table with a bound condition, is
// accepted by the server over the real schema.
class SqlLookupServidor : public testkit::SuiteBancoAtualizado {};

TEST_F(SqlLookupServidor, CadaConsultaRemontadaRodaNoServidor)
{
    for (const CasoSql& c : kLookups) {
        SCOPED_TRACE(c.sql);
        const SqlLookup q = SqlLookup::Divide(QString::fromUtf8(c.sql));
        // The condition below needs a column visible outside the derived table, so it uses the
        // output name of the first item: for "codicli as Codigo" that is the alias, not codicli.
        const QString primeiro = SqlLookup::NomeSaida(q.Itens().first());
        ASSERT_FALSE(primeiro.isEmpty());
        // Empty in two cases: the lookup has no order, or it orders by something it does not
        // select, such as cadpostotur.posto in the row that returns only the code and description
        // of cadposto.
        QString ordem = q.OrdemDerivada();
        // Derivada's flag is true exactly when no outer order could be written, which leaves the
        // order inside the derived table. The cast lets one LIKE serve first columns of any type,
        // numeric codes included. WHERE, ORDER BY and LIMIT have to be appended in this sequence
        // to form valid SQL.
        const QString sql = q.Derivada(QString(), ordem.isEmpty()) + QStringLiteral(" WHERE CAST(")
            + SqlLookup::ColunaDerivada(primeiro) + QStringLiteral(" AS text) LIKE ?")
            + (ordem.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + ordem) + QStringLiteral(" LIMIT 1");
        // The single value binds to the only "?" in the statement. Ok() is all that is asked, so
        // the test does not depend on rows being found. The built SQL is printed on failure
        // because the trace shows only the original lookup.
        EXPECT_TRUE(db->ConsultaRecordset(sql, {QStringLiteral("x%")}, false).Ok()) << sql.toStdString();
        // Also runs the lookup rebuilt without the derived table; no condition is added, so there
        // is nothing to bind.
        EXPECT_TRUE(db->ConsultaRecordset(q.Texto(QString(), QString(), 1), {}, false).Ok());
    }
}
