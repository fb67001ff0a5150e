#pragma once

class ContextoSistema;

// The finished products, their default operations per group and the material composition.
void RegistraProdutosAcabados(ContextoSistema& ctx);
