#pragma once

class ContextoSistema;

// The regional-settings gate of the start-up: unless the user's setting PermitirOutras allows
// other settings, the program's locale must give day-month-year short dates and "," as the
// decimal symbol. False, after the message naming what was found, when the program must end.
bool VerificaConfiguracaoRegional(ContextoSistema& ctx);
