#pragma once
#include <QString>

class ErroSistema;

// A foreign-key or not-null refusal of the server as a sentence a clerk can act on, naming what
// is missing; empty for any other error. The server's own text goes to the error file only.
QString MensagemRestricao(const ErroSistema& erro);
