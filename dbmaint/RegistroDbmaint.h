#pragma once

class ContextoSistema;

// What the database maintenance brings to the program: its catalogues and server-object texts as
// resources. The start-up wires the rest (installer, delete guard, verify command) when it builds
// BancoDados. Safe to call more than once.
void RegistraDbmaint(ContextoSistema& ctx);
