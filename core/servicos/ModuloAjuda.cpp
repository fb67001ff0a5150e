/*
 * Builds the addresses of the online manual and of the portal from the installation's settings,
 * and opens manual pages. AbreAjuda gets its address from EnderecoAjuda, which filters the
 * screen's name and appends it to the base from EnderecoManual; nothing is kept here between
 * calls.
 */
#include "core/servicos/ModuloAjuda.h"

#include "core/base/AberturaDesktop.h"
#include "core/base/ConfiguracaoInstalacao.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"

#include <QDesktopServices>
#include <QUrl>

namespace ModuloAjuda {

QString EnderecoManual(const ContextoSistema& ctx)
{
    QString base = ConfiguracaoInstalacao::Le(ctx, QStringLiteral("EnderecoManual"),
                                              QStringLiteral("https://ajuda.tornavo.com.br/manual/"));
    // Without the slash a page name would run into the last folder: ".../manualFrmCadCli.html".
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}

QString EnderecoPortal(const ContextoSistema& ctx)
{
    return ConfiguracaoInstalacao::Le(ctx, QStringLiteral("EnderecoCentral"),
                                      QStringLiteral("https://central.tornavo.com.br/login?acesso="));
}

QString EnderecoAjuda(const ContextoSistema& ctx, const QString& tela)
{
    // Only a form's name goes into the address, never a path or a query of its own.
    QString nome;
    for (QChar c : tela)
        if (c.isLetterOrNumber() || c == QLatin1Char('_'))
            nome += c;
    // "Frm/Cad?x" has become "FrmCadx" here; a name left with no character leads to the start
    // page.
    return nome.isEmpty() ? EnderecoManual(ctx) : EnderecoManual(ctx) + nome + QStringLiteral(".html");
}

void AbreAjuda(ContextoSistema& ctx, const QString& tela)
{
    try {
        const QUrl url(EnderecoAjuda(ctx, tela));
        // A registered AberturaDesktop replaces Qt's opening; false from either one becomes an
        // exception, so the catch below reports both alike.
        AberturaDesktop* desktop = ctx.Servicos().Procura<AberturaDesktop>();
        const bool aberto = desktop ? desktop->Abre(url) : QDesktopServices::openUrl(url);
        if (!aberto)
            throw ErroSistema(ErroSistema::E_FAIL,
                              QStringLiteral("Não foi possível abrir o navegador com ") + url.toString());
    } catch (...) {
        TrataErro(ctx, QString(), nullptr);
    }
}

} // namespace ModuloAjuda
