#pragma once

class ContextoSistema;

// The customers register.
void RegistraClientes(ContextoSistema& ctx);
