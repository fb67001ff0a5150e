#pragma once

class ContextoSistema;

// The form foundations' start-up registration. Safe to call more than once.
void RegistraFormkit(ContextoSistema& ctx);
