#pragma once

class ContextoSistema;

// The workstations register and its operation dialog.
void RegistraPostos(ContextoSistema& ctx);
