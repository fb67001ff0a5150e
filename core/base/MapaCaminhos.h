#pragma once
#include <QString>

class ContextoSistema;

// Windows paths kept in data (the folders where Windows peers read and write files) and the local
// folders that stand for them here: the installation's prefix map, setting MapaCaminhos of
// Util/Instalacao.ini, entries "Windows prefix=local folder" separated by ";", e.g.
// "\\servidor\cam=/srv/cam;C:\WOL=/mnt/wol". A prefix matches at a folder boundary, without
// regard to case, "\" and "/" alike; the longest one wins. The Windows path itself is never
// changed: only the file it names is reached through the map.
class MapaCaminhos {
public:
    static const QString kChave;
    // The local path of a Windows path, empty when no prefix maps it or when a part of the rest
    // is ".." (the result never leaves the mapped folder).
    static QString Local(const ContextoSistema& ctx, const QString& caminhoWindows);
    static QString Local(const QString& mapa, const QString& caminhoWindows);
};
