#pragma once

class ContextoSistema;

// The company data, the small commercial registers, outside services and the shop-floor reason
// registers: their forms by name. The observation and work-text pickers are opened by their
// callers with the type or workstation they need (FrmCadObs::Escolhe, FrmCadTrabalho::Escolhe).
void RegistraCadastrosAuxiliares(ContextoSistema& ctx);
