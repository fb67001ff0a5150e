#pragma once
#include <QString>

class ErroSistema;

// A foreign-key or not-null refusal of the server, or a value past its column (refused by the
// data-access object before it was sent, or by the server's length check or range), as a sentence
// a clerk can act on, naming what is missing or the limit; empty for any other error. The
// server's own text goes to the error file only.
QString MensagemRestricao(const ErroSistema& erro);
