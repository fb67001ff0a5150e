#pragma once

class ContextoSistema;

// The one registration of the report engine. Safe to call more than once.
void RegistraReports(ContextoSistema& ctx);
