#pragma once

class ContextoSistema;

// The product-group tree editor (menu item "&Grupo").
void RegistraGrupos(ContextoSistema& ctx);
