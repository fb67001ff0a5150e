#pragma once

class ContextoSistema;

// The stock subsystem's start-up registration: its server objects' texts, its seed rows.
// Safe to call more than once.
void RegistraStock(ContextoSistema& ctx);
