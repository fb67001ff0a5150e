#pragma once
#include <QString>

class ContextoSistema;

// The online manual and the support portal's addresses (settings of the installation,
// Util/Instalacao.ini) and the opening of a screen's manual page in the desktop's browser.
namespace ModuloAjuda {

// The manual's base address, a folder address ending in "/".
QString EnderecoManual(const ContextoSistema& ctx);
// The portal's login address; it ends with the name of the parameter that receives the login.
QString EnderecoPortal(const ContextoSistema& ctx);
// The manual page of a screen ("FrmCadCli" -> <base>FrmCadCli.html); the start page without a
// name.
QString EnderecoAjuda(const ContextoSistema& ctx, const QString& tela);
// Opens it in the desktop's browser; a failure goes to the error report.
void AbreAjuda(ContextoSistema& ctx, const QString& tela);

} // namespace ModuloAjuda
