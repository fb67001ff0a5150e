#pragma once
#include <QString>

// INI files read and written with the rules of the Windows private-profile routines that the
// connection file and the installation settings were made for: sections and keys without regard
// to case, values trimmed, a pair of surrounding quotes removed, ";" comments only at the start of
// a line, the first of repeated keys wins, and values cut to the caller's buffer. (A general INI
// library folds indented lines into the previous value and cuts values at an inline ";", which
// would break passwords and paths written by the old program.)
//
// A file is read once and its sections and keys kept while it stays the same file, unchanged
// (inode, size and times), so reading many keys of a large file costs one read.
class ArquivoIni {
public:
    // The value, or padrao when the file, section or key is missing; at most tamanhoBuffer - 1
    // characters, as the old routine's buffer held.
    static QString LeValor(const QString& arquivo, const QString& secao, const QString& chave,
                           const QString& padrao = QString(), int tamanhoBuffer = 255);
    // As LeValor; false, with the reason in erro, when the file exists but cannot be read.
    static bool Le(const QString& arquivo, const QString& secao, const QString& chave, const QString& padrao,
                   int tamanhoBuffer, QString* valor, QString* erro);
    // The names of the sections, in file order.
    static QStringList Secoes(const QString& arquivo);
    // Writes one key (creating the file and the section when missing); false when the file
    // cannot be written. The file keeps its other lines, its encoding and its mode; a new file is
    // readable by its owner only.
    static bool GravaValor(const QString& arquivo, const QString& secao, const QString& chave, const QString& valor);
};
