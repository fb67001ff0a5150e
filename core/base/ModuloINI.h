#pragma once
#include <QString>

// The two INI routines of the old module, for the callers and scripts that use them by name.

// Writes one key (creating section and file when missing); failures are silent.
void GravaIni(const QString& Secao, const QString& Chave, const QString& Valor, const QString& Arquivo);
// Reads one key; the default when it is missing. At most 127 characters, as the old routine's
// 128-character buffer held.
QString LeIni(const QString& Secao, const QString& Chave, const QString& Padrao, const QString& Arquivo);
