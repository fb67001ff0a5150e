#pragma once

class ContextoSistema;

// The shifts register and the workstation calendars.
void RegistraTurnosCalendarios(ContextoSistema& ctx);
