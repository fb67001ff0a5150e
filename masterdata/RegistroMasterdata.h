#pragma once

class ContextoSistema;

// The master-data registers' start-up registration: their forms and menu items. Safe to call
// more than once.
void RegistraMasterdata(ContextoSistema& ctx);
