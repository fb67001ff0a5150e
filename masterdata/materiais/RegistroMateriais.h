#pragma once

class ContextoSistema;

// The raw-material register (menu "Matéria Prima", Ctrl+M).
void RegistraMateriais(ContextoSistema& ctx);
