// The subsystem's registration before its window exists: no form of its own, so the projects
// menu stays disabled, and a second registration changes nothing.
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "projects/InterfacesProjects.h"
#include "projects/RegistroProjects.h"

#include <gtest/gtest.h>

TEST(RegistroProjects, SemJanelaNenhumFormularioNemInterface)
{
    ContextoSistema ctx;
    RegistroFormularios formularios;
    ctx.Formularios = &formularios;
    RegistraProjects(ctx);
    RegistraProjects(ctx);
    EXPECT_FALSE(formularios.Registrado(QStringLiteral("FrmProjeto")));
    EXPECT_TRUE(formularios.Nomes().isEmpty());
    EXPECT_TRUE(ctx.Servicos().Implementadas().empty());
    EXPECT_TRUE(InterfacesProjects().empty());
}
