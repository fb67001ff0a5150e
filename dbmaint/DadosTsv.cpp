/*
 * Reads tab-separated texts out of the compiled-in resources and cuts them into rows. Texto and
 * Arquivos register the resources before they touch a path, Percorre does the parsing, and Linhas
 * collects what Percorre hands to its callback. A file that cannot be opened gives an empty text,
 * hence no rows and no error.
 */
#include "dbmaint/DadosTsv.h"

#include <QDir>
#include <QFile>

void DadosTsv::CarregaRecursos()
{
    // Registering the library's resources twice is harmless: Qt keeps one copy.
    static const bool feito = [] {
        Q_INIT_RESOURCE(dbmaint_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

QString DadosTsv::Texto(const QString& nome, const QString& pasta)
{
    CarregaRecursos();
    QFile f(QStringLiteral(":/dbmaint/") + pasta + QLatin1Char('/') + nome);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList DadosTsv::Arquivos(const QString& pasta)
{
    CarregaRecursos();
    return QDir(QStringLiteral(":/dbmaint/") + pasta).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
}

void DadosTsv::Erro(QStringList* erros, int linha, const QString& mensagem)
{
    if (erros)
        *erros << QStringLiteral("%1: %2").arg(linha).arg(mensagem);
}

void DadosTsv::Percorre(const QString& texto, int campos, QStringList* erros,
                        const std::function<void(int, const QStringList&)>& linha)
{
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        QString l = linhas.at(i);
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const QStringList c = l.split(QLatin1Char('\t'));
        // Empty fields count: two tabs in a row enclose one. The number reported is i + 1 over the
        // whole text, skipped lines included, so it is the line an editor shows.
        if (c.size() != campos) {
            Erro(erros, i + 1, QStringLiteral("%1 campos").arg(c.size()));
            continue;
        }
        linha(i + 1, c);
    }
}

QVector<QStringList> DadosTsv::Linhas(const QString& texto, int campos, QStringList* erros)
{
    QVector<QStringList> r;
    Percorre(texto, campos, erros, [&r](int, const QStringList& c) { r.append(c); });
    return r;
}
