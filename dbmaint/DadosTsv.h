#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// The catalogue data files of this library (dados/*.tsv and passos/*.tsv, compiled in under
// :/dbmaint/): one row a line, fields separated by tabs, "#" lines and empty lines skipped.
class DadosTsv {
public:
    // Registers this library's resources (once); every reader of :/dbmaint/ calls it first.
    static void CarregaRecursos();

    // The text of one file of a folder ("menus.tsv" of dados); empty when it is not compiled in.
    static QString Texto(const QString& nome, const QString& pasta = QStringLiteral("dados"));
    // The .tsv files of a folder, by name.
    static QStringList Arquivos(const QString& pasta);

    // Calls linha(line number, fields) for each row of a text, in order; a line with another
    // number of fields goes to erros (line: message) instead.
    static void Percorre(const QString& texto, int campos, QStringList* erros,
                         const std::function<void(int, const QStringList&)>& linha);
    // The rows of a text, as Percorre finds them.
    static QVector<QStringList> Linhas(const QString& texto, int campos, QStringList* erros);
    // Adds "line: message" to erros when there is a list.
    static void Erro(QStringList* erros, int linha, const QString& mensagem);
};
