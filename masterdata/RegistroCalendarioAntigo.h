#pragma once

class ContextoSistema;

// The older shift calendar of the local file database (FrmCale2).
void RegistraCalendarioAntigo(ContextoSistema& ctx);
