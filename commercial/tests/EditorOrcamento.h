/*
 * Sets up the rows and the user name that quote editor tests start from, and reaches the form's
 * tabs and lookups by name. SetUp runs the base first because it works on the base's database and
 * context; TearDown runs it last because the context is still needed to find the settings.
 */
#pragma once
#include "SuiteOrcamento.h"

#include "commercial/orcamentos/FrmCadOrcTez.h"
#include "core/base/ConfiguracaoUsuario.h"
#include "formkit/lookup/CtrlText.h"

#include <QSettings>
#include <QTabWidget>

// The quote editor's tests: a responsible employee and a salesman, the customers open to quotes,
// and the user's quote settings removed afterwards.
class EditorOrcamento : public SuiteOrcamento {
protected:
    void SetUp() override
    {
        SuiteOrcamento::SetUp();
        // Clears codes 1 and 2 so the inserts below cannot collide; 1 is created again, 2 stays
        // absent.
        Sql("DELETE FROM cadfuntez WHERE codigo IN (1, 2); DELETE FROM cadven WHERE codigo IN (1, 2)");
        Sql("INSERT INTO cadfuntez (codigo, descricao, inativo) VALUES (1, 'JOAO', 0)");
        Sql("INSERT INTO cadven (codigo, descricao, tipo, inativo) VALUES (1, 'VENDEDOR', 'V', 0)");
        Sql("INSERT INTO cadstatusorc (idcadstatusorc, des, tipo, ordempipeline) VALUES (11, 'Espera 2', 7, 9)");
        Sql("UPDATE cadcli SET iscliente = 1, ocultarnotornavo = 0");
        ctx->ctx.NomeUsuario = QStringLiteral("ANA");
    }
    static void Aba(FrmCadOrcTez& form, const char* nome)
    {
        form.Abas()->setCurrentWidget(form.Pagina(QLatin1String(nome)));
    }
    void TearDown() override
    {
        // These settings are kept outside the database, so without the removal they would carry
        // over into later tests.
        ConfiguracaoUsuario::Abre(ctx->ctx.TituloPrograma)->remove(QStringLiteral("Orcamento"));
        ConfiguracaoUsuario::Abre(QStringLiteral("VadrenkII"))->remove(QStringLiteral("Orcamento/Validade"));
        SuiteOrcamento::TearDown();
    }
    static void Codigo(FrmCadOrcTez& form, const char* lookup, const QString& codigo)
    {
        form.CtrlLookup(QLatin1String(lookup))->setCodigo(codigo);
    }
};
