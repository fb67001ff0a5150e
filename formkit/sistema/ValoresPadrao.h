#pragma once

class ClsCadastro;
class DBFunc;

// A new record leaves columns the form does not show empty; those that refuse an empty value
// and have a default get the default's value, as a row added without them would.
void PreencheValoresPadrao(ClsCadastro& cadastro, DBFunc& db);
