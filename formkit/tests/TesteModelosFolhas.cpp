// The templates of the position sheets and their lists, run through the launcher on the test
// server with the formulas their screens hand over, read back from the PDFs.
#include "core/base/ContextoSistema.h"
#include "formkit/relatorios/ClsRelatorio_Vinculado.h"
#include "formkit/RegistroFormkit.h"
#include "testkit/SuiteBanco.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Fixture for the shipped sheet templates: SetUp plants orders, positions and materials whose
// differences the formulas must tell apart, Exporta runs one template to a PDF, and Texto returns
// that PDF's words as one string for substring checks.
class ModelosFolhas : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        RegistraFormkit(ctx->ctx);
        // OVERRIDING SYSTEM VALUE lets the insert name the key of an identity column itself. The
        // NOT EXISTS test keeps a schema that already has company 1 from failing on a duplicate
        // key; the orders below point at that company.
        Sql("INSERT INTO cademp (codigo) OVERRIDING SYSTEM VALUE SELECT 1 WHERE NOT EXISTS "
            "(SELECT 1 FROM cademp WHERE codigo = 1)");
        Sql("INSERT INTO cadcli (codicli, nomecli) VALUES (801, 'CLIENTE MODELO')");
        // 9101 released and unprinted, 9102 printed, 9103 in programming without positions, 9104
        // cancelled without positions
        Sql("INSERT INTO cados (nrserv, cliente, empresa, situacao, imprimida, interno, ordem) VALUES "
            "(9101, 801, 1, 1, 0, 'CONJ-A', 'PC-1'), (9102, 801, 1, 1, 1, 'CONJ-B', 'PC-2'), "
            "(9103, 801, 1, 0, 0, 'CONJ-C', 'PC-3'), (9104, 801, 1, 2, 0, 'CONJ-D', 'PC-4')");
        // Position 91012 is a child of 91011 through pai, so a formula naming the child alone must
        // not bring its parent along.
        Sql("INSERT INTO cadpos (auto, nrserv, pai, posicao, hierarquia, bruta, descricao, quant) "
            "OVERRIDING SYSTEM VALUE VALUES (91011, 9101, 0, 91011, '1', 'EIXO-7', 'EIXO', 2), "
            "(91012, 9101, 91011, 91012, '1.1', 'BUCHA-3', 'BUCHA', 4), "
            "(91021, 9102, 0, 91021, '1', 'TAMPA-1', 'TAMPA', 1)");
        Sql("INSERT INTO cadposdim (autopos, item, especificacao) VALUES (91011, 1, 'Diametro 25 h7')");
        Sql("INSERT INTO cadpro (codigo, descricao) VALUES ('BR-25', 'BARRA 1045 D25'), ('PAR-8', 'PARAFUSO M8')");
        // The quantity is per piece: 0.3 of a bar for each of the 2 pieces of position 91011 gives
        // the 0,600 expected from AgregadosOS.
        Sql("INSERT INTO cadositem (autopos, codigo, quant) VALUES (91011, 'BR-25', 0.3), (91021, 'PAR-8', 4)");
    }
    QString Exporta(ClsRelatorio_Vinculado& l, const QString& nome, const QString& formula)
    {
        const QString arquivo = m_dir.filePath(nome + QStringLiteral(".pdf"));
        // The first two flags are off, so neither the viewer nor the print prompt opens and the
        // run goes straight to the file.
        l.CarregaRelatorio(nome, formula, false, false, QString(), 1, true, QString(), true, 31, arquivo, true, true,
                           nullptr, 0, true);
        return arquivo;
    }
    std::string Texto(ClsRelatorio_Vinculado& l, const QString& nome, const QString& formula)
    {
        const QString pdf = Exporta(l, nome, formula);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The texts of
        // the boxes shown go into the failure message.
        EXPECT_TRUE(l.UltimaExecucaoOk())
            << nome.toStdString() << ": " << ctx->dialogos.Textos().join(QLatin1Char('\n')).toStdString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        // simplified() turns line breaks and column gaps into single blanks, so a searched phrase
        // may not depend on the layout.
        return QString::fromUtf8(p.readAllStandardOutput()).simplified().toStdString();
    }
    QTemporaryDir m_dir;
};

TEST_F(ModelosFolhas, CadaModeloSelecionaPelaSuaFormula)
{
    ClsRelatorio_Vinculado l(ctx->ctx);
    l.Parametro.Add(QStringLiteral("Operador"));
    std::string t = Texto(l, "OrdemServico", "{CadPos.Auto} in [91012,91021]");
    EXPECT_THAT(t, HasSubstr("BUCHA-3"));
    EXPECT_THAT(t, HasSubstr("TAMPA-1"));
    EXPECT_THAT(t, Not(HasSubstr("EIXO-7")));
    // The collections outlive a successful run, so the operator's name is taken out before the
    // templates that are run without it.
    l.Parametro.Clear();
    t = Texto(l, "Rel_Dimensionais", "{CadPos_1.Auto} in [91011]");
    EXPECT_THAT(t, HasSubstr("Diametro 25 h7"));
    EXPECT_THAT(t, Not(HasSubstr("BUCHA-3")));
    // Orders 9101 and 9102 are both released in company 1; only the printed flag separates them.
    t = Texto(l, "LisOSLibProd", "{CadOS.Situacao}=1 AND {CadOS.Imprimida}=False AND {CadOS.Empresa} in [1]");
    EXPECT_THAT(t, HasSubstr("9101"));
    EXPECT_THAT(t, Not(HasSubstr("9102")));
    // 9103 has no positions and situation 0. 9101 fails on its positions, 9104 on its situation 2.
    t = Texto(l, "ListaOSSemProg", "IsNull({CadPos.NrServ}) AND {CadOS.Situacao} in[0,1]");
    EXPECT_THAT(t, HasSubstr("9103"));
    EXPECT_THAT(t, Not(HasSubstr("9101")));
    EXPECT_THAT(t, Not(HasSubstr("9104")));
    // Both orders pass the first condition, but EI* matches only EIXO-7. The screw belongs to
    // TAMPA-1 and must stay out.
    t = Texto(l, "AgregadosOS", "{CadOS.NrServ} in [9101, 9102] AND {CadPos.Bruta} like \"EI*\"");
    EXPECT_THAT(t, HasSubstr("BARRA 1045 D25"));
    EXPECT_THAT(t, HasSubstr("0,600"));
    EXPECT_THAT(t, Not(HasSubstr("PARAFUSO")));
}

} // namespace
