#pragma once

class ContextoSistema;

// The forms of the application core that stand on the form library: the group rights editor,
// the options form and the maker-only parameters form.
void RegistraSistema(ContextoSistema& ctx);
