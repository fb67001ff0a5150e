#pragma once
#include <QString>

class ContextoSistema;

// Settings of the installation that are not the users' (built-in passwords' replacements and the
// like), in Util/Instalacao.ini under the program folder, readable only by its owner. Values read
// here are never logged or shown.
class ConfiguracaoInstalacao {
public:
    static QString Arquivo(const ContextoSistema& ctx);
    static QString Le(const ContextoSistema& ctx, const QString& chave, const QString& padrao);
    static bool Grava(const ContextoSistema& ctx, const QString& chave, const QString& valor);
};
