#pragma once

class ContextoSistema;

// The commercial subsystem's registration: its server objects (resources :/commercial/sql/),
// seed rows and forms. Safe to call more than once.
void RegistraCommercial(ContextoSistema& ctx);
