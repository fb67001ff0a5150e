#pragma once
// The plastics sheet's tests: a real server, a real program folder, the sheet form opened through
// the form test fixture.
#include "SuiteSheets.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "core/base/ContextoSistema.h"
#include "core/dados/Parametros.h"
#include "formkit/RegistroFormkit.h"
#include "masterdata/RegistroMasterdata.h"
#include "sheets/RegistroSheets.h"
#include "sheets/ficha/FrmOrcPlastico.h"
#include "testkit/TelaTeste.h"

#include <QDir>
#include <QSettings>

class Plastico : public SuiteSheets {
protected:
    void SetUp() override
    {
        SuiteSheets::SetUp();
        Esvazia("cadalt, cadaltdad, cadscript, cadfichadim, cadstatusorc");
        Sql("INSERT INTO CadEmp (Codigo, EmpFan) VALUES (1, 'MATRIZ'), (2, 'FILIAL') ON CONFLICT (Codigo) DO NOTHING");
        Sql("INSERT INTO cadcli (codicli, nomecli, iscliente) VALUES (10, 'EMBALA', 1)");
        Sql("INSERT INTO cadgrumaq (codigo, descricao) VALUES (1, 'EXTRUSAO') ON CONFLICT DO NOTHING");
        Sql("DELETE FROM cadposto WHERE codigo IN ('EXT', 'COR');"
            " INSERT INTO cadposto (codigo, descricao, tipo, rendmaq) VALUES ('EXT', 'EXTRUSORA', 1, 5),"
            " ('COR', 'CORTE', 1, 10)");
        Sql("INSERT INTO cadpro (codigo, descricao, tipoproduto) VALUES ('PEBD', 'POLIETILENO', 1)");
        semente->ParametrosTez({{"TipoMargem", 0},
                                {"CadProAca", 0},
                                {"OrcComissao", 0},
                                {"ind01", 1.5},
                                {"ind02", 2},
                                {"ind03", 0},
                                {"ind04", 3},
                                {"ind05", 4},
                                {"ind06", 5}});
        ctx->ctx.NomeUsuario = "JOANA";
        ctx->ctx.LoginFabricante = true;
        ctx->ctx.TipoProducaoAtiva = 1;
        ctx->ctx.CasasDecimais = 2;
        ConfiguracaoUsuario::Abre("VadrenkII")->remove("Orcamento");
        QDir().mkpath(QDir(ctx->ctx.PastaApp).filePath("Util"));
    }
    void Ficha(int nr, const char* desenho = "SACO-1")
    {
        Sql(QStringLiteral("INSERT INTO cadficha (nrorc, cliente, desenho, denominacao, quant, data, frete, tipo,"
                           " empresa) VALUES (%1, 10, '%2', 'SACO %1', 100, '2026-03-04', '0', 0, 1)")
                .arg(nr)
                .arg(QLatin1String(desenho)));
    }
    void Linha(int nr, const char* tipo, const char* par1, double par6, double par7)
    {
        Sql(QStringLiteral("INSERT INTO caditemorc (nrorc, tipo, par1, par6, par7) VALUES (%1, '%2', '%3', %4, %5)")
                .arg(nr)
                .arg(QLatin1String(tipo), QLatin1String(par1))
                .arg(par6)
                .arg(par7));
    }
    testkit::TelaTeste Abre()
    {
        return testkit::TelaTeste::Abre(*ctx, "FrmOrcPlastico", {RegistraFormkit, RegistraMasterdata, RegistraSheets});
    }
    static FrmOrcPlastico& F(testkit::TelaTeste& t) { return t.Form<FrmOrcPlastico>(); }
    QString CodOrc() const { return QDir(ctx->ctx.PastaApp).filePath("Util/CodOrc.VII"); }
    void ProximoNumero(int n) { Sql(QStringLiteral("UPDATE cadpartez SET ultficha = %1").arg(n - 1)); }
};
