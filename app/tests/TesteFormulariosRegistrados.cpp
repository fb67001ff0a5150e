// The forms each subsystem registers, one table per subsystem: after the program's registration
// every form the menus name that is there came from exactly one subsystem's table, and running the
// registration again changes nothing.
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/MenuPrincipal.h"
#include "registro/RegistroSubsistemas.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The form names the main window's menus open ("A|B": the installation chooses one of them).
QStringList FormulariosDosMenus()
{
    int n = 0;
    const MenuPrincipal::Item* itens = MenuPrincipal::Itens(&n);
    QStringList r;
    for (int i = 0; i < n; ++i)
        if (itens[i].formulario)
            r << QString::fromLatin1(itens[i].formulario).split(QLatin1Char('|'));
    r.removeDuplicates();
    return r;
}

QWidget* FormularioNenhum(ContextoSistema&)
{
    return nullptr;
}

} // namespace

TEST(FormulariosRegistrados, CadaFormularioDosMenusPorUmaSoTabela)
{
    ContextoSistema ctx;
    RegistraSubsistemas(ctx);
    RegistroFormularios& registro = *ctx.Formularios;
    const QStringList nomes = registro.Nomes();
    EXPECT_GT(nomes.size(), 60);
    EXPECT_EQ(registro.Repetidos(), QStringList{});
    for (const QString& nome : nomes)
        EXPECT_FALSE(registro.Subsistema(nome).isEmpty()) << qPrintable(nome) << " registrado fora de uma tabela";
    const QStringList menus = FormulariosDosMenus();
    int nosMenus = 0;
    for (const QString& nome : menus)
        nosMenus += registro.Registrado(nome) ? 1 : 0;
    EXPECT_GT(nosMenus, 40);

    // the registration run again (the cluster tool, the tests) registers the same forms
    RegistraSubsistemas(ctx);
    EXPECT_EQ(registro.Nomes(), nomes);
    EXPECT_EQ(registro.Repetidos(), QStringList{});
}

// The tables' own rule, which the check above relies on: a name a second subsystem's table gives
// stays with the first and is reported; the same table again and a test's stand-in are not.
TEST(FormulariosRegistrados, NomeDeDuasTabelasFicaComAPrimeiraEAparece)
{
    RegistroFormularios r;
    r.Registra(QStringLiteral("FrmSubstituto"), FormularioNenhum);
    r.RegistraTabela(QStringLiteral("sheets"), {{"FrmA", FormularioNenhum}, {"FrmSubstituto", FormularioNenhum}});
    r.RegistraTabela(QStringLiteral("sheets"), {{"FrmA", FormularioNenhum}});
    EXPECT_EQ(r.Repetidos(), QStringList{});
    EXPECT_EQ(r.Subsistema(QStringLiteral("FrmSubstituto")), QString());
    r.RegistraTabela(QStringLiteral("commercial"), {{"FrmB", FormularioNenhum}, {"FrmA", FormularioNenhum}});
    r.RegistraTabela(QStringLiteral("commercial"), {{"FrmA", FormularioNenhum}});
    EXPECT_EQ(r.Repetidos(), QStringList{QStringLiteral("FrmA: sheets, commercial")});
    EXPECT_EQ(r.Subsistema(QStringLiteral("FrmA")), QStringLiteral("sheets"));
    EXPECT_EQ(r.Subsistema(QStringLiteral("FrmB")), QStringLiteral("commercial"));
    EXPECT_EQ(r.Nomes(), (QStringList{"FrmA", "FrmB", "FrmSubstituto"}));
}
