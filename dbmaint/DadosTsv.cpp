#include "dbmaint/DadosTsv.h"

#include <QFile>

static void CarregaRecursosDados()
{
    // Registering the library's resources twice is harmless: Qt keeps one copy.
    static const bool feito = [] {
        Q_INIT_RESOURCE(dbmaint_dados);
        return true;
    }();
    Q_UNUSED(feito);
}

QString DadosTsv::Texto(const QString& nome)
{
    CarregaRecursosDados();
    QFile f(QStringLiteral(":/dbmaint/dados/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QVector<QStringList> DadosTsv::Linhas(const QString& texto, int campos, QStringList* erros)
{
    QVector<QStringList> r;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (int i = 0; i < linhas.size(); ++i) {
        QString l = linhas.at(i);
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        const QStringList c = l.split(QLatin1Char('\t'));
        if (c.size() != campos) {
            if (erros)
                *erros << QStringLiteral("%1: %2 campos").arg(i + 1).arg(c.size());
            continue;
        }
        r.append(c);
    }
    return r;
}
