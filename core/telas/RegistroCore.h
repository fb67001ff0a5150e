#pragma once

class ContextoSistema;

// What the application core brings to the program: its forms and commands in the context's form
// registry. Safe to call more than once.
void RegistraCore(ContextoSistema& ctx);
