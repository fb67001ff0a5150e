#pragma once

class ContextoSistema;

// Registers the scheduling subsystem at start-up: its server-object texts (resources
// :/scheduling/sql/) and what the installer runs after creating some of them. Safe to call more
// than once.
void RegistraScheduling(ContextoSistema& ctx);
