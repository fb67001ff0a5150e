// The own-unit row that both product registers keep in CadProUn, on the real server.
#include "core/dados/DBFunc.h"
#include "masterdata/produtos/UnidadeProduto.h"
#include "testkit/SuiteBanco.h"

#include <QSqlQuery>

namespace {

class UnidadeProduto : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Sql("DELETE FROM CadProUn; DELETE FROM CadUnidade");
        Sql("INSERT INTO CadUnidade (Unidade, Descricao) VALUES ('kg', 'Quilo'), ('PC', 'Peça')");
    }
    QString Linhas()
    {
        QSqlQuery q(db->VariavelADODBConnection());
        q.exec("SELECT coalesce(string_agg(concat_ws('|', CodPro, Unidade, Descricao, FatorConversao, Tolerancia), "
               "',' ORDER BY IdProUn), '') FROM CadProUn");
        return q.next() ? q.value(0).toString() : QStringLiteral("?");
    }
};

TEST_F(UnidadeProduto, UmaLinhaPorUnidadeDoProduto)
{
    struct Caso {
        const char *codigo, *unidade, *linhas;
    };
    // clang-format off
    const Caso casos[] = {
        {"mp'1", "kg", "mp`1|KG|QUILO|1|0"},                    // the unit in capitals, the quote as stored
        {"mp'1", "KG", "mp`1|KG|QUILO|1|0"},                    // found again as stored: nothing added
        {"MP`1", "Kg", "mp`1|KG|QUILO|1|0"},
        {"mp'1", "PC", "mp`1|KG|QUILO|1|0,mp`1|PC|PEÇA|1|0"},  // another unit: the old row stays
        {"",     "PC", "mp`1|KG|QUILO|1|0,mp`1|PC|PEÇA|1|0"},  // no code, no unit: nothing
        {"501",  "",   "mp`1|KG|QUILO|1|0,mp`1|PC|PEÇA|1|0"},
    };
    // clang-format on
    for (const Caso& c : casos) {
        unidadeproduto::GaranteUnidadePropria(*db, c.codigo, c.unidade);
        EXPECT_EQ(Linhas(), QString::fromUtf8(c.linhas)) << c.codigo << " " << c.unidade;
    }
    EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join("\n"));
}

} // namespace
