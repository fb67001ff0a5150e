// The engine against the statement-by-statement reference on generated orders and calendars,
// in the plain and the time mode, with and without start days, the orders in the batch screen's
// order: every planned date and every minimum start must be the same.
#include "ApoioProgramacao.h"
#include "ReferenciaAgruSeq.h"
#include "scheduling/ModuloAgruSeq.h"
#include "testkit/GeradorProgramacao.h"

#include <QHash>

namespace {

// Keeps the state both planners start from in two copy tables and compares their results as text
// snapshots of the database. The test must create tb_copia_seq and tb_copia_os before the first
// Restaura.
class ProgramacaoDiferencial : public SuiteProgramacao {
protected:
    // Keys carry a prefix, 'S' for a sequence and 'O' for an order, so that sequence 5 and order 5
    // do not overwrite each other. A null date becomes "-", which makes "not planned" a value that
    // can be compared.
    QHash<QString, QString> Retrato()
    {
        QHash<QString, QString> r;
        QSqlQuery q(db->VariavelADODBConnection());
        EXPECT_TRUE(
            q.exec(QStringLiteral("SELECT 'S' || auto, coalesce(to_char(data, 'YYYY-MM-DD HH24:MI:SS.MS'), '-')"
                                  " FROM cadseq UNION ALL SELECT 'O' || nrserv,"
                                  " coalesce(to_char(datainiciominimo, 'YYYY-MM-DD HH24:MI:SS.MS'), '-') FROM cados")));
        while (q.next())
            r.insert(q.value(0).toString(), q.value(1).toString());
        return r;
    }
    // IS DISTINCT FROM also treats null against a date as a change, so dates that were null go
    // back to null, and rows that still match the copy are not written.
    void Restaura()
    {
        f->Sql(QStringLiteral("UPDATE cadseq s SET data = b.data FROM tb_copia_seq b WHERE b.auto = s.auto"
                              " AND s.data IS DISTINCT FROM b.data"));
        f->Sql(QStringLiteral("UPDATE cados o SET datainiciominimo = b.datainiciominimo FROM tb_copia_os b"
                              " WHERE b.nrserv = o.nrserv AND o.datainiciominimo IS DISTINCT FROM b.datainiciominimo"));
    }
};

TEST_F(ProgramacaoDiferencial, MotorIgualAReferencia)
{
    GeradorProgramacao::Opcoes opcoes;
    // A fixed seed generates the same orders on every run, so a difference can be reproduced.
    opcoes.semente = 17;
    opcoes.ordens = 200;
    opcoes.ordensFundo = 30;
    const auto gerado = GeradorProgramacao::Gera(
        opcoes, [this](const QString& sql, const QVariantList& valores) { f->Sql(sql, valores); });
    ASSERT_GT(gerado.lote.size(), 150u);
    // Copied after generation and before any planning, so each mode starts from the same dates.
    f->Sql(QStringLiteral("CREATE TABLE tb_copia_seq AS SELECT auto, data FROM cadseq"));
    f->Sql(QStringLiteral("CREATE TABLE tb_copia_os AS SELECT nrserv, datainiciominimo FROM cados"));
    std::vector<ModuloAgruSeq::OrdemLote> lote;
    for (const auto& [nr, entrega] : gerado.lote)
        lote.push_back({nr, entrega.startOfDay()});

    struct Modo {
        int tempo;
        int diasInicio;
        int diasTT;
    };
    for (const Modo m : {Modo{0, 0, 3}, Modo{0, 5, 0}, Modo{1, 0, 2}, Modo{1, 5, 0}}) {
        Parametros({{"agruseqportempo", m.tempo},
                    {"reprogramarsequenciadiasinicio", m.diasInicio},
                    {"diasleadtimett", m.diasTT}});
        Restaura();
        const auto antes = Retrato();
        ModuloAgruSeq(ctx->ctx).ReprogramaLote(lote, true);
        const auto motor = Retrato();
        // Without this the reference would start from the engine's results, and a minimum start
        // already stored is not worked out again, so a wrong one would pass as equal.
        Restaura();
        // the workstations' calendars and flags read once a run (the same dates, far fewer queries)
        ReferenciaAgruSeq referencia(*db, true);
        // Same orders, same sequence and same forced flag as the batch above.
        for (const auto& o : lote)
            referencia.ReprogramaSequenciasOS(o.NrServ, o.DtEntr, true);
        const auto esperado = Retrato();

        int mudadas = 0, diferentes = 0;
        for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
            if (antes.value(it.key()) != it.value())
                ++mudadas;
            // Every difference is counted but only the first ten are printed; the check after the
            // loop reports the total. A key the engine's snapshot lacks reads as an empty text,
            // which differs even from "-".
            if (motor.value(it.key()) != it.value() && ++diferentes <= 10)
                ADD_FAILURE() << "modo " << m.tempo << "/" << m.diasInicio << "/" << m.diasTT << " "
                              << qPrintable(it.key()) << ": motor " << qPrintable(motor.value(it.key()))
                              << ", referência " << qPrintable(it.value());
        }
        EXPECT_EQ(diferentes, 0);
        // Two planners that both did nothing would agree perfectly; this makes such a run fail.
        EXPECT_GT(mudadas, gerado.sequenciasAbertas / 2) << "the run planned most open sequences";
        EXPECT_TRUE(ctx->dialogos.caixas.isEmpty()) << qPrintable(ctx->dialogos.Textos().join('\n'));
    }
}

} // namespace
