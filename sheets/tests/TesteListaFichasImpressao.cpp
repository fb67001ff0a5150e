// The sheet list printed through the real report launcher: the viewer's PDF read back with
// pdftotext holds exactly the sheets the list shows, with the user in the footer.
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/RuntimeVB.h"
#include "formkit/RegistroFormkit.h"
#include "masterdata/RegistroMasterdata.h"
#include "formkit/relatorios/FrmViewer.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmFiltroOrc.h"
#include "sheets/ficha/ModeloLinhas.h"
#include "testkit/SuiteBanco.h"
#include "testkit/TelaTeste.h"

#include <QComboBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

using testkit::TelaTeste;

namespace {

// Runs the external pdftotext program and returns what it writes to standard output, which the
// final "-" argument selects. With -layout, the columns of a printed row stay on one text line, as
// the row pattern in the test needs. If the program cannot start, the result is empty and the text
// checks fail.
QString TextoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ImpressaoListaFichas : public testkit::SuiteBancoAtualizado {
protected:
    void SetUp() override
    {
        SuiteBancoAtualizado::SetUp();
        Esvazia("cadprojetoorc, cadprojeto, caditemorc, cadficha, cadpro, cadcli");
        // The sheets below take customer 10 + g % 2, so even numbers such as 6 belong to METAL
        // FORTE and odd ones such as 5 to ACO BOM.
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (10, 'METAL FORTE', 1), (11, 'ACO BOM', 1)");
        Sql("INSERT INTO cadpro (codigo, descricao, inativo) VALUES ('P-1', 'ATIVO', 0), ('P-2', 'PARADO', 1)");
        // Sheets 1 to 6; 2 and 4 with an active product, 5 with an inactive one, 6 in two projects.
        Sql("INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, data, valorneg, codpro) SELECT g,"
            " 10 + g % 2, 'DES-' || g, 'PECA ' || g, '2026-03-04', g * 100.5,"
            " CASE WHEN g IN (2, 4, 6) THEN 'P-1' WHEN g = 5 THEN 'P-2' END FROM generate_series(1, 6) g");
        // Sheet 6 gets two project links, which is what makes it appear twice in the list.
        Sql("INSERT INTO cadprojeto (id_projeto) VALUES (1), (2);"
            " INSERT INTO cadprojetoorc (id_proorc, id_projeto, nrorc, pai, hierarquia) VALUES"
            " (1, 1, 6, 0, '1'), (2, 2, 6, 0, '2')");
        ctx->ctx.NomeUsuario = "JOANA";
        ctx->ctx.LoginFabricante = true;
        // Stored list settings are cleared before the one value is written; in the reverse order
        // the removal could take that value away too.
        ConfiguracaoUsuario::Abre("VadrenkII")->remove("ListarFicha");
        ConfiguracaoUsuario::Grava("VadrenkII", "ListarFicha", "TrazerUltimoDia", 0);
    }
};

TEST_F(ImpressaoListaFichas, OPdfTemAsFichasListadas)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("lista.pdf");
    int vistas = 0;
    // Registered before any print click, because the count and the exported PDF are read right
    // after the click.
    auto vigia = TelaTeste::QuandoAbrir(*ctx, "FrmViewer", [&](TelaTeste& viewer) {
        ++vistas;
        auto* v = dynamic_cast<FrmViewer*>(&viewer.Form());
        // A failed ASSERT leaves only this lambda; the test body carries on.
        ASSERT_NE(v, nullptr);
        EXPECT_TRUE(v->ExportaPdf(pdf));
        viewer.Form().close();
    });
    auto t = TelaTeste::Abre(*ctx, "FrmFiltroOrc",
                             {RegistraFormkit, RegistraMasterdata, RegistraSheets});
    t.Clica("CmdImprimir_1");
    EXPECT_EQ(vistas, 0) << "nothing before the first filtering";
    t.Clica("ChkCadPro");
    // Together with the product check box, this choice leaves sheets 2, 4 and 6: 1 and 3 have no
    // product, and the product of 5 is inactive.
    t.Controle<QComboBox>("CbProInativo").setCurrentIndex(1);
    t.Clica("CmdFiltrar");
    auto* lista = t.Form<FrmFiltroOrc>().Lista();
    QStringList listadas;
    for (int i = 0; i < lista->rowCount(); ++i)
        listadas << RuntimeVB::TextoDe(lista->Valor(i, "NrOrc"));
    EXPECT_EQ(listadas, (QStringList{"6", "6", "4", "2"}));
    t.Clica("CmdImprimir_1");
    ASSERT_EQ(vistas, 1);
    EXPECT_EQ(t.Mensagens(), QStringList{});
    EXPECT_TRUE(t.Form().isEnabled());
    const QString texto = TextoPdf(pdf);
    // Each sheet printed once, newest first; nothing else.
    QStringList impressas;
    // MultilineOption lets ^ match at each line start, so only lines with number, customer and
    // drawing in sequence count as sheets.
    static const QRegularExpression linha(QStringLiteral("^\\s*(\\d+)\\s+(METAL FORTE|ACO BOM)\\s+(DES-\\d+)"),
                                          QRegularExpression::MultilineOption);
    for (auto m = linha.globalMatch(texto); m.hasNext();) {
        const auto r = m.next();
        impressas << r.captured(1) + ":" + r.captured(3);
    }
    EXPECT_EQ(impressas, (QStringList{"6:DES-6", "4:DES-4", "2:DES-2"})) << texto.toStdString();
    // Sheet 6 has the value 6 * 100.5, printed as 603,00. The total is 3 although the list has
    // four rows, since sheet 6 counts once.
    for (const char* trecho : {"Fichas técnicas", "PECA 6", "603,00", "JOANA", "Fichas: 3"})
        EXPECT_TRUE(texto.simplified().contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
}

} // namespace
