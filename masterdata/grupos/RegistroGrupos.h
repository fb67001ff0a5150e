#pragma once

class ContextoSistema;

// The product-group tree editor (menu item "&Grupo") and the mass value update by group.
void RegistraGrupos(ContextoSistema& ctx);
