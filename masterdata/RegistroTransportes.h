#pragma once

class ContextoSistema;

// The carriers and suppliers registers (FrmTrans, FrmCadFor).
void RegistraTransportesFornecedores(ContextoSistema& ctx);
