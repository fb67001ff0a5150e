// The shared seed rows: what they write, the parameter caches they refresh, and a refused row.
#include "core/dados/Parametros.h"
#include "testkit/SuiteBanco.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

// Reads back through the database what the seed calls wrote, so the assertions rest on stored rows
// and not on what the helper says it did.
class SementesTeste : public testkit::SuiteBancoAtualizado {
protected:
    // The field may be an SQL expression as well as a column name. A NULL comes back as an empty
    // text, so a test for NULL has to count rows instead.
    QString Valor(const QString& tabela, const QString& campo, const QString& filtro)
    {
        return db->DBSeek(tabela, campo, filtro).toString();
    }
};

TEST_F(SementesTeste, GrupoComDireitosEUsuario)
{
    semente->Esvazia({"CadNivel", "CadUsu", "CadGruNivel"});
    semente->Empresa(41, "FORJA");
    // Called without a number, it returns the Id of the new row. The apostrophe in the name checks
    // that the text reaches the database intact.
    const int livre = semente->Grupo("Sem empresa D'Ávila");
    // A right may be a bare name, a Direito with its flags, or a name with its Aplicativo. The
    // bare form is the usual one.
    semente->Grupo(42, "Produção", 41, {"MnCli", testkit::Direito("mnMat").Inserir().SomenteEmpresa(), {"MnServ", 0}});
    semente->Usuario(9, "Ana", "x", 42);
    semente->Usuario(10, "Bia", "y", std::nullopt, true);

    EXPECT_EQ(Valor("CadGruNivel", "Descricao", "Id = " + QString::number(livre)), "Sem empresa D'Ávila");
    EXPECT_EQ(Valor("CadGruNivel", "IdEmpresa", "Id = 42"), "41");
    EXPECT_EQ(Valor("CadGruNivel", "Aplicativo", "Id = 42"), "1");
    EXPECT_EQ(Valor("CadEmp", "EmpFan", "Codigo = 41"), "FORJA");
    EXPECT_EQ(db->RecordCount("CadNivel", "Grupo = 42"), 3);
    // One digit per column, in the order written: Inserir 1, Alterar 0, Apagar 0, SomenteEmp 1,
    // Aplicativo 1.
    EXPECT_EQ(Valor("CadNivel", "Inserir || '' || Alterar || Apagar || SomenteEmp || Aplicativo", "Objeto = 'mnMat'"),
              "10011");
    EXPECT_EQ(Valor("CadNivel", "Aplicativo", "Objeto = 'MnServ'"), "0");
    EXPECT_EQ(Valor("CadUsu", "Id_GruTez", "Id_Usu = 9"), "42");
    EXPECT_EQ(db->RecordCount("CadUsu", "Id_Usu = 10 AND Id_GruTez IS NULL"), 1);
    EXPECT_EQ(Valor("CadUsu", "Inativo", "Id_Usu = 10"), "1");
}

TEST_F(SementesTeste, ParametrosNaLinhaUnicaLidosDeNovo)
{
    semente->Esvazia({"CadParTez"});
    // Reading before the write matters: if this read left a cached value, the next one would still
    // give 2 unless the seed refreshed it.
    EXPECT_EQ(LeParametroTez(ctx->ctx, "CasasDecOrc", "2").toInt(), 2);
    // No row yet: inserted; then the same row changed, and each read sees the value written.
    semente->ParametrosTez({{"CasasDecOrc", 4}, {"Refugo", 1}});
    EXPECT_EQ(LeParametroTez(ctx->ctx, "CasasDecOrc", "2").toInt(), 4);
    semente->ParametrosTez({{"CasasDecOrc", 3}});
    EXPECT_EQ(LeParametroTez(ctx->ctx, "CasasDecOrc", "2").toInt(), 3);
    // Refugo was not named in the second call and keeps its 1, so an update touches just the
    // fields given.
    EXPECT_EQ(LeParametroTez(ctx->ctx, "Refugo", "0").toInt(), 1);
    EXPECT_EQ(db->RecordCount("CadParTez"), 1);
    semente->Parametros({{"CasasDecSai", 5}});
    EXPECT_EQ(LeParametro(ctx->ctx, "CasasDecSai", "2").toInt(), 5);
    EXPECT_EQ(db->RecordCount("CadPar"), 1);
}

TEST_F(SementesTeste, LinhaRecusadaDizOndeEPorque)
{
    semente->Empresa(43);
    try {
        semente->Empresa(43, "DE NOVO");
        ADD_FAILURE() << "a repeated company was accepted";
    } catch (const testkit::FalhaSemente& e) {
        // The message carries the statement, the values bound to it and the database's own reason.
        EXPECT_THAT(e.what(), HasSubstr("INSERT INTO CadEmp"));
        EXPECT_THAT(e.what(), HasSubstr("[43, DE NOVO]"));
        EXPECT_THAT(e.what(), HasSubstr("duplicate key"));
    }
    EXPECT_THROW(semente->ParametrosTez({{"NaoExiste", 1}}), testkit::FalhaSemente);
}

} // namespace
