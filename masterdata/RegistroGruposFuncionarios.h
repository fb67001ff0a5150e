#pragma once

class ContextoSistema;

// The machine groups and the employees.
void RegistraGruposFuncionarios(ContextoSistema& ctx);
