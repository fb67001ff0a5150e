#include "sheets/ficha/ArquivoDesenho.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

const QString ArquivoDesenho::kRecusado =
    QStringLiteral("Este arquivo não pode ser aberto: ele está fora da pasta de desenhos ou é um programa.");

namespace {

bool Dentro(const QString& caminho, const QString& base)
{
    return caminho.startsWith(base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/'));
}

// What the desktop would run instead of showing.
bool Executavel(const QFileInfo& f)
{
    static const QStringList kExtensoes{
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("csh"),     QStringLiteral("py"),  QStringLiteral("pl"),   QStringLiteral("rb"),
        QStringLiteral("exe"),     QStringLiteral("bat"), QStringLiteral("cmd"),  QStringLiteral("com"),
        QStringLiteral("js"),      QStringLiteral("vbs"), QStringLiteral("jar"),  QStringLiteral("appimage"),
        QStringLiteral("run"),     QStringLiteral("bin"), QStringLiteral("msi"),  QStringLiteral("ps1")};
    return f.isExecutable() || kExtensoes.contains(f.suffix().toLower());
}

} // namespace

ArquivoDesenho ArquivoDesenho::Resolve(const QString& pasta, const QString& caminho)
{
    ArquivoDesenho r;
    QString relativo = caminho;
    relativo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relativo.startsWith(QLatin1Char('/')))
        relativo.remove(0, 1);
    const QString base = QDir::cleanPath(QDir(pasta).absolutePath());
    const QString completo = QDir::cleanPath(base + QLatin1Char('/') + relativo);
    if (relativo.trimmed().isEmpty())
        return r;
    if (!Dentro(completo, base)) {
        r.situacao = Recusado;
        return r;
    }
    const QFileInfo f(completo);
    if (!f.exists() || !f.isFile())
        return r;
    // Links are followed before the comparison, so none leads out of the folder.
    const QString canonico = f.canonicalFilePath();
    const QString baseCanonica = QFileInfo(base).canonicalFilePath();
    if (canonico.isEmpty() || baseCanonica.isEmpty() || !Dentro(canonico, baseCanonica)
        || Executavel(QFileInfo(canonico))) {
        r.situacao = Recusado;
        return r;
    }
    r.situacao = Encontrado;
    r.caminho = canonico;
    return r;
}
