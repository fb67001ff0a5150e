#pragma once

class ContextoSistema;

// The core's tools that stand on the form foundations: the SQL console, the small shared
// dialogs, the support portal and the online help, the contacts windows and the users register.
void RegistraFerramentasSistema(ContextoSistema& ctx);
