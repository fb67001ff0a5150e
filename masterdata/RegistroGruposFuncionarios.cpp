#include "masterdata/RegistroGruposFuncionarios.h"

#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "masterdata/funcionarios/FrmCadVend.h"
#include "masterdata/producao/FrmCadGrupo.h"

void RegistraGruposFuncionarios(ContextoSistema& ctx)
{
    if (!ctx.Formularios)
        return;
    auto registra = [&](const QString& nome, RegistroFormularios::Fabrica fabrica) {
        if (!ctx.Formularios->Registrado(nome))
            ctx.Formularios->Registra(nome, std::move(fabrica));
    };
    registra(QStringLiteral("FrmCadGrupo"), [](ContextoSistema& c) -> QWidget* { return new FrmCadGrupo(c); });
    registra(QStringLiteral("FrmCadVend"), [](ContextoSistema& c) -> QWidget* { return new FrmCadVend(c); });
}
