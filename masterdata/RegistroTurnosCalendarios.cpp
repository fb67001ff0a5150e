#include "masterdata/RegistroTurnosCalendarios.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/FrmAltCal.h"
#include "masterdata/FrmCadTur2.h"
#include "masterdata/FrmPosCal.h"

void RegistraTurnosCalendarios(ContextoSistema& ctx)
{
    if (!ctx.Formularios)
        return;
    auto registra = [&](const QString& nome, RegistroFormularios::Fabrica fabrica) {
        if (!ctx.Formularios->Registrado(nome))
            ctx.Formularios->Registra(nome, std::move(fabrica));
    };
    registra(QStringLiteral("FrmCadTur2"), [](ContextoSistema& c) -> QWidget* { return new FrmCadTur2(c); });
    registra(QStringLiteral("FrmPosCal"), [](ContextoSistema& c) -> QWidget* { return new FrmPosCal(c); });
    registra(QStringLiteral("FrmAltCal"), [](ContextoSistema& c) -> QWidget* { return new FrmAltCal(c); });
}
