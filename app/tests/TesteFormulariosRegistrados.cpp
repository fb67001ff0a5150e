// The forms each subsystem registers, one table per subsystem: after the program's registration
// every form it holds came from exactly one subsystem's table, every form the menus of a finished
// module name is there, and running the registration again changes nothing.
#include "core/base/ContextoSistema.h"
#include "core/base/RegistroFormularios.h"
#include "core/telas/MenuPrincipal.h"
#include "registro/RegistroSubsistemas.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The form names the main window's menus open ("A|B": the installation chooses one of them), with
// the module that brings each.
QList<QPair<QString, QString>> FormulariosDosMenus()
{
    int n = 0;
    const MenuPrincipal::Item* itens = MenuPrincipal::Itens(&n);
    QList<QPair<QString, QString>> r;
    for (int i = 0; i < n; ++i)
        if (itens[i].formulario)
            for (const QString& f : QString::fromLatin1(itens[i].formulario).split(QLatin1Char('|')))
                r.append({f, QString::fromUtf8(itens[i].modulo ? itens[i].modulo : "")});
    return r;
}

// The modules whose every screen is built: each form their menu items name must be registered.
const QStringList kModulosCompletos = {
    QStringLiteral("Serviços de Formulários"), QStringLiteral("Cadastros"),  QStringLiteral("Fichas Técnicas"),
    QStringLiteral("Ordens de Serviço"),       QStringLiteral("Programação e Produção"),
    QStringLiteral("Comercial"),               QStringLiteral("Administração"),
};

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
    int nosMenus = 0;
    for (const auto& [nome, modulo] : FormulariosDosMenus()) {
        nosMenus += registro.Registrado(nome) ? 1 : 0;
        if (kModulosCompletos.contains(modulo))
            EXPECT_TRUE(registro.Registrado(nome)) << qPrintable(nome) << " (" << qPrintable(modulo) << ")";
    }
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
