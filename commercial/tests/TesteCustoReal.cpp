// The real cost of a product's stock: newest purchases first, the rest at the historical cost.
#include "BaseImpostos.h"

#include "commercial/RegistroCommercial.h"

#include <QFile>

namespace {

// Operations 1101 (adds to the totals) and 1102 (does not); company 1 and 2.
const char* const kDadosCusto = R"(
DELETE FROM cadnfei; DELETE FROM cadnfe; DELETE FROM cadproemp WHERE codigo LIKE 'R_';
DELETE FROM cadpro WHERE codigo LIKE 'R_';
INSERT INTO cademp (codigo) VALUES (1), (2) ON CONFLICT DO NOTHING;
INSERT INTO cadnatope (natureza, somafat) VALUES (1101, 1), (1102, 0) ON CONFLICT (natureza) DO UPDATE SET somafat = excluded.somafat;
INSERT INTO cadpro (codigo) VALUES ('R1'), ('R2'), ('R3'), ('R4'), ('R5'), ('R6');
INSERT INTO cadproemp (codigo, idempresa, custoreal_emp_hist) VALUES ('R1', 1, 9), ('R2', 1, 2), ('R3', 1, 7), ('R4', 1, 1),
  ('R5', 1, 1) ON CONFLICT (codigo, idempresa) DO UPDATE SET custoreal_emp_hist = EXCLUDED.custoreal_emp_hist;
INSERT INTO cadnfe (auto, idempresa, natopera, dtentr, naoatua) VALUES
  (1, 1, 1101, '2024-05-10', 0), (2, 1, 1101, '2024-04-10', 0), (3, 1, 1101, '2024-03-01', 0),
  (4, 1, 1101, '2024-05-20', 1), (5, 1, 1102, '2024-05-15', 0), (6, 1, 1101, NULL, 0), (7, 2, 1101, '2024-06-01', 0),
  (8, 1, 1101, '2024-04-10', 0), (9, 1, 1101, '2014-02-02', 0), (10, 1, 1101, '2014-02-03', 0), (11, NULL, 1101, '2024-07-01', 0);
INSERT INTO cadnfei (autocadnfe, codpro, quantida, custoreal, custocontabil, cfopitem) VALUES
  (1, 'R1', 6, 2, 2.5, NULL), (2, 'R1', 8, 3, 3.5, NULL),
  (3, 'R2', 4, 5, 5, NULL),
  (4, 'R4', 5, 8, 6, NULL), (5, 'R4', 3, 4, 4, NULL), (5, 'R4', 2, 4, 4, 1101), (1, 'R4', 5, 1.5, 1.5, NULL),
  (2, 'R5', 1, 3, 3, NULL), (8, 'R5', 1, 6, 6, NULL), (6, 'R5', 5, 9, 9, NULL), (11, 'R5', 5, 50, 50, NULL),
  (7, 'R6', 2, 10, 10, NULL), (9, 'R3', 1, 100, 100, NULL), (10, 'R3', 1, 4, 4, NULL);
)";

class CustoRealTeste : public pedidos::SuitePedidos {
protected:
    void SetUp() override
    {
        SuitePedidos::SetUp();
        Sql(QString::fromUtf8(kDadosCusto));
    }
    double Custo(const QString& produto, int empresa, double saldo, int contabil = 0)
    {
        return Valor(QStringLiteral("SELECT retorna_custo_real('%1', %2, %3, %4)")
                         .arg(produto)
                         .arg(empresa)
                         .arg(saldo)
                         .arg(contabil))
            .toDouble();
    }
    // The function created again under installation code codigo, as a new installation does.
    void RecriaCom(int codigo)
    {
        RegistraCommercial(ctx->ctx);
        QFile f(QStringLiteral(":/commercial/sql/RETORNA_CUSTO_REAL.sql"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        Sql(QStringLiteral("DROP FUNCTION retorna_custo_real; UPDATE cadpar SET empresa = %1").arg(codigo));
        Sql(QString::fromUtf8(f.readAll()));
    }
};

TEST_F(CustoRealTeste, Casos)
{
    struct Caso {
        const char* produto;
        int empresa;
        double saldo;
        int contabil;
        double esperado;
    };
    // clang-format off
    const Caso casos[] = {
        {"R1", 1, 10, 0, 2.4},   // 6 x 2.00 + 4 x 3.00
        {"R2", 1, 10, 0, 3.2},   // 4 x 5.00 + 6 x 2.00 of history
        {"R1", 1, 0, 0, 2},      // no stock is one unit, at the newest line
        {"R1", 1, -3, 0, 2},
        {"R1", 1, 14, 0, 36.0 / 14},
        {"R1", 1, 20, 0, (12 + 24 + 6 * 9.0) / 20},
        {"R1", 1, 10, 1, (6 * 2.5 + 4 * 3.5) / 10},  // the accounting cost
        {"R3", 1, 4, 0, (100 + 4 + 2 * 7.0) / 4},    // no cut-off date for this installation
        // NaoAtua out; an operation without SomaFat counts through the line's own operation only
        {"R4", 1, 10, 0, (2 * 4 + 5 * 1.5 + 3 * 1.0) / 10},
        {"R4", 1, 15, 1, (5 * 6 + 2 * 4 + 5 * 1.5 + 3 * 1.0) / 15},  // the accounting cost takes every invoice
        {"R5", 1, 1, 0, 6},      // same entry date: the higher invoice first; an empty date comes last
        {"R5", 1, 3, 0, (6 + 3 + 9) / 3.0},
        {"R6", 0, 4, 0, (2 * 10) / 4.0},  // every company; no per-company row: the rest at 0
        {"R6", 1, 4, 0, 0},
        {"R9", 1, 4, 0, 0},      // no product at all
    };
    // clang-format on
    for (const Caso& c : casos)
        EXPECT_NEAR(Custo(c.produto, c.empresa, c.saldo, c.contabil), c.esperado, 1e-9)
            << c.produto << " " << c.empresa << " " << c.saldo << " " << c.contabil;
    EXPECT_EQ(Linhas("SELECT * FROM retorna_custo_real('R2', 1, 10, 0)"), QStringList{"3.2"});
}

// Code 92 uses the entries from 2014-02-03 on, fixed when the function is created.
TEST_F(CustoRealTeste, DataDeCorteDaInstalacao)
{
    RecriaCom(92);
    EXPECT_NEAR(Custo("R3", 1, 4, 0), (4 + 3 * 7.0) / 4, 1e-9);
    // changing the code does not change a function already created
    Sql("UPDATE cadpar SET empresa = 0");
    EXPECT_NEAR(Custo("R3", 1, 4, 0), (4 + 3 * 7.0) / 4, 1e-9);
    RecriaCom(0);
    EXPECT_NEAR(Custo("R3", 1, 4, 0), (100 + 4 + 2 * 7.0) / 4, 1e-9);
}

} // namespace
