#pragma once
#include <QString>
#include <QStringList>

// The program folder: "--pasta DIR" on the command line, else $VADRENKII_PASTA, else the
// executable's folder when it is writable, else ~/.local/share/VadrenkII.
QString DeterminaPastaPrograma(const QStringList& argumentos);
