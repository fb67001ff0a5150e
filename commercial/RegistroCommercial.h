#pragma once

class ContextoSistema;

// The one registration of the commercial subsystem: its server-object texts (resources), seed
// rows and forms. Safe to call more than once.
void RegistraCommercial(ContextoSistema& ctx);
