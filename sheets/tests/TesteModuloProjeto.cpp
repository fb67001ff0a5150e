// The sheets' routines that other subsystems reach through the service registry: the next
// revision of a drawing, asked directly and from the drawing-revision register.
#include "SuiteSheets.h"
#include "core/base/ContextoSistema.h"
#include "formkit/lookup/CtrlText.h"
#include "masterdata/RegistroMasterdata.h"
#include "masterdata/auxiliares/FrmCadDesRev.h"
#include "sheets/ModuloProjeto.h"
#include "sheets/RegistroSheets.h"
#include "testkit/TelaTeste.h"

using testkit::TelaTeste;

namespace {

class ModuloProjetoRevisao : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Sql("INSERT INTO CadCli (CodiCli, NomeCli, isCliente) VALUES (501, 'METAL FORTE', 1)");
        Sql("INSERT INTO CadDesRev (Cliente, Desenho, Revisao, CriadaPor, Descritivo) VALUES "
            "(501, 'D-100', '3', 'ANA', 'primeira'), (501, 'D-200', '1.5', 'ANA', 'meia')");
    }
};

TEST_F(ModuloProjetoRevisao, PegaRevisaoNova)
{
    EXPECT_EQ(ModuloProjeto::PegaRevisaoNova(*db, 501, "D-100"), "4");
    EXPECT_EQ(ModuloProjeto::PegaRevisaoNova(*db, 501, "D-999"), "");
    EXPECT_TRUE(ctx->dialogos.Textos().isEmpty());
    // A greatest revision that is no whole number fails on the server: reported, empty text.
    EXPECT_EQ(ModuloProjeto::PegaRevisaoNova(*db, 501, "D-200"), "");
    const QStringList textos = ctx->dialogos.Textos();
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos.front().startsWith("Erro: ")) << qPrintable(textos.front());
    EXPECT_TRUE(textos.front().endsWith("PegaRevisaoNova")) << qPrintable(textos.front());
}

// With the sheets registered, the register's revision box gets the next revision on its focus.
TEST_F(ModuloProjetoRevisao, RegistroDeRevisoesPropoeAProxima)
{
    auto tela = TelaTeste::Abre(*ctx, "FrmCadDesRev", {RegistraMasterdata, RegistraSheets});
    tela.Mostra();
    tela.Clica("CmdAdicionar");
    tela.Form<FrmCadDesRev>().CtrlLookup("CtrlCli")->setCodigo("501");
    tela.Digita("Text_1", "D-100");
    tela.Controle("Text_6").setFocus();
    tela.Controle("Text_2").setFocus();
    EXPECT_EQ(tela.Texto("Text_2"), "4");
    EXPECT_EQ(tela.Mensagens(), QStringList{});
}

} // namespace
