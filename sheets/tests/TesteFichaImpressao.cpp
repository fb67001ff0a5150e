// The technical sheet printed from its editor ("Imprimir") through the real report launcher: the
// viewer's PDF read back with pdftotext holds the sheet's header, its lines by kind with each
// kind's cost and the panel's totals, and only that sheet.
#include "core/base/ConfiguracaoUsuario.h"
#include "formkit/RegistroFormkit.h"
#include "masterdata/RegistroMasterdata.h"
#include "formkit/relatorios/FrmViewer.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmFicha.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using testkit::TelaTeste;

namespace {

QString TextoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ImpressaoFicha : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Esvazia("cadprojetoorc, cadprojeto, caditemorc, cadficha, cadpro, cadcli, cadscript");
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (10, 'METAL FORTE', 1), (11, 'ACO BOM', 1)");
        Sql("INSERT INTO cadpro (codigo, descricao) VALUES ('CH-3', 'CHAPA 3MM'), ('PAR-8', 'PARAFUSO M8')");
        Sql("DELETE FROM cadposto WHERE codigo = 'LASER-T'");
        Sql("INSERT INTO cadposto (codigo, descricao) VALUES ('LASER-T', 'CORTE LASER')");
        Sql("INSERT INTO cadficha (nrorc, cliente, desenho, revisao, denominacao, quant, data, valorneg, frete)"
            " VALUES (7, 10, 'DES-77', 'B', 'SUPORTE LATERAL', 5, '2026-03-04', 321.5, '0'),"
            " (8, 11, 'DES-88', '', 'OUTRA PECA', 1, '2026-03-05', 99, '0')");
        Sql("INSERT INTO caditemorc (nrorc, tipo, par1, par3, par6, par7) VALUES"
            " (7, 'PT', 'LASER-T', NULL, 12, 40), (7, 'MP', 'CH-3', 2.5, NULL, 60.25),"
            " (7, 'AG', 'PAR-8', 4, NULL, 3.75), (8, 'PT', 'LASER-T', NULL, 1, 555)");
        ctx->ctx.NomeUsuario = "JOANA";
        ctx->ctx.LoginFabricante = true;
        ConfiguracaoUsuario::Abre("VadrenkII")->remove("Orcamento");
    }
};

TEST_F(ImpressaoFicha, OPdfTemCabecalhoLinhasPorTipoETotais)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("ficha.pdf");
    int vistas = 0;
    bool modal = false;
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmViewer", [&](TelaTeste& viewer) {
        ++vistas;
        modal = viewer.Form().isModal() || QApplication::activeModalWidget() == &viewer.Form();
        auto* v = dynamic_cast<FrmViewer*>(&viewer.Form());
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->ExportaPdf(pdf));
        viewer.Form().close();
    });
    FrmFicha::DefineNrInicio(ctx->ctx, 7);
    auto t = TelaTeste::Abre(*ctx, "FrmFicha", {RegistraFormkit, RegistraMasterdata, RegistraSheets});
    ASSERT_EQ(t.Texto("LblNr"), "000007");
    t.Clica("CmdImprimir");
    ASSERT_EQ(vistas, 1);
    EXPECT_TRUE(modal) << "previewed in a modal viewer";
    EXPECT_EQ(t.Mensagens(), QStringList{});
    if (!TelaTeste::PastaCaptura().isEmpty())
        QFile::copy(pdf, TelaTeste::PastaCaptura() + QStringLiteral("/RelFicha.pdf"));
    const QString texto = TextoDoPdf(pdf).simplified();
    for (const char* trecho : {"Ficha técnica", "Número: 000007", "METAL FORTE", "DES-77", "SUPORTE LATERAL",
                               "04/03/2026", "Operações", "CORTE LASER", "Matérias primas", "CHAPA 3MM", "60,25",
                               "Agregados", "PARAFUSO M8", "3,75", "Custo Geral: 104,00", "Valor Negociado: 321,50"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
    for (const char* fora : {"ACO BOM", "OUTRA PECA", "555", "Insumos", "Serviços de terceiros"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(fora))) << fora << "\n" << texto.toStdString();

    // The customer's own material costs nothing in the panel, and so on paper; a sheet without
    // lines prints its header and a zero total.
    Sql("UPDATE cadficha SET mpcli = -1 WHERE nrorc = 7");
    Sql("DELETE FROM caditemorc WHERE nrorc = 8");
    t.Form<FrmFicha>().LocalizaOrc(7);
    t.Clica("CmdImprimir");
    ASSERT_EQ(vistas, 2);
    EXPECT_TRUE(TextoDoPdf(pdf).simplified().contains("Custo Geral: 43,75"));
    t.Form<FrmFicha>().LocalizaOrc(8);
    t.Clica("CmdImprimir");
    ASSERT_EQ(vistas, 3);
    const QString vazia = TextoDoPdf(pdf).simplified();
    EXPECT_TRUE(vazia.contains("Número: 000008")) << vazia.toStdString();
    EXPECT_TRUE(vazia.contains("Custo Geral: 0,00")) << vazia.toStdString();
    EXPECT_FALSE(vazia.contains("Operações")) << vazia.toStdString();
    EXPECT_EQ(t.Mensagens(), QStringList{});
}

} // namespace
