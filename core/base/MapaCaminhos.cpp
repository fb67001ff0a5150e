#include "core/base/MapaCaminhos.h"

#include "core/base/ConfiguracaoInstalacao.h"

#include <QStringList>

const QString MapaCaminhos::kChave = QStringLiteral("MapaCaminhos");

namespace {

// "\" for every separator, none at the end (a drive root keeps its own: "C:\" gives "C:").
QString Normaliza(QString caminho)
{
    caminho.replace(QLatin1Char('/'), QLatin1Char('\\'));
    caminho = caminho.trimmed();
    while (caminho.endsWith(QLatin1Char('\\')))
        caminho.chop(1);
    return caminho;
}

} // namespace

QString MapaCaminhos::Local(const ContextoSistema& ctx, const QString& caminhoWindows)
{
    return Local(ConfiguracaoInstalacao::Le(ctx, kChave, QString()), caminhoWindows);
}

QString MapaCaminhos::Local(const QString& mapa, const QString& caminhoWindows)
{
    const QString caminho = Normaliza(caminhoWindows);
    if (caminho.isEmpty())
        return QString();
    QString melhorPrefixo, melhorPasta;
    for (const QString& entrada : mapa.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = entrada.indexOf(QLatin1Char('='));
        if (igual <= 0)
            continue;
        const QString prefixo = Normaliza(entrada.left(igual));
        QString pasta = entrada.mid(igual + 1).trimmed();
        if (prefixo.isEmpty() || pasta.isEmpty() || prefixo.size() <= melhorPrefixo.size())
            continue;
        const bool casa = caminho.compare(prefixo, Qt::CaseInsensitive) == 0
            || (caminho.startsWith(prefixo, Qt::CaseInsensitive) && caminho.at(prefixo.size()) == QLatin1Char('\\'));
        if (casa) {
            melhorPrefixo = prefixo;
            melhorPasta = pasta;
        }
    }
    if (melhorPrefixo.isEmpty())
        return QString();
    QString local = melhorPasta;
    while (local.size() > 1 && local.endsWith(QLatin1Char('/')))
        local.chop(1);
    for (const QString& parte : caminho.mid(melhorPrefixo.size()).split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
        if (parte == QLatin1String(".."))
            return QString();
        if (parte == QLatin1String("."))
            continue;
        local += (local.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + parte;
    }
    return local;
}
