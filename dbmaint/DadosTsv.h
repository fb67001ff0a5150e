#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

// The catalogue data files of this library (dados/*.tsv, compiled in under :/dbmaint/dados/):
// one row a line, fields separated by tabs, "#" lines and empty lines skipped.
class DadosTsv {
public:
    // The text of one file ("menus.tsv"); empty when it is not compiled in.
    static QString Texto(const QString& nome);
    // The rows of a text; a line with another number of fields goes to erros (line: message).
    static QVector<QStringList> Linhas(const QString& texto, int campos, QStringList* erros);
};
