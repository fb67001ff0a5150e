#pragma once

class ContextoSistema;

// The service-order subsystem's start-up registration. Safe to call more than once.
void RegistraServiceorders(ContextoSistema& ctx);
