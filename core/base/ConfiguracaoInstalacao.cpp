/*
 * Keeps installation settings in one section of an INI file, leaving parsing and saving to
 * ArquivoIni and adding the folder, the file and its permissions around each write.
 */
#include "core/base/ConfiguracaoInstalacao.h"

#include "core/base/ArquivoIni.h"
#include "core/base/ContextoSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kSecao = QStringLiteral("Instalacao");
}

QString ConfiguracaoInstalacao::Arquivo(const ContextoSistema& ctx)
{
    return ctx.Caminho(QStringLiteral("Util/Instalacao.ini"));
}

QString ConfiguracaoInstalacao::Le(const ContextoSistema& ctx, const QString& chave, const QString& padrao)
{
    const QString arq = Arquivo(ctx);
    if (!QFileInfo::exists(arq))
        return padrao;
    // Values of up to 4095 characters come back whole, instead of the 254 of the default buffer.
    return ArquivoIni::LeValor(arq, kSecao, chave, padrao, 4096);
}

bool ConfiguracaoInstalacao::Grava(const ContextoSistema& ctx, const QString& chave, const QString& valor)
{
    const QString arq = Arquivo(ctx);
    // Opening a file does not create its folder, so this must come first.
    QDir().mkpath(QFileInfo(arq).absolutePath());
    if (!QFileInfo::exists(arq)) {
        // created closed to others, so it is never readable by them even for a moment
        QFile f(arq);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
            return false;
        f.close();
    }
    // A file that already existed may have a wider mode, so it is closed before the value goes in;
    // the save replaces the file, hence the second call.
    QFile::setPermissions(arq, QFile::ReadOwner | QFile::WriteOwner);
    const bool ok = ArquivoIni::GravaValor(arq, kSecao, chave, valor);
    QFile::setPermissions(arq, QFile::ReadOwner | QFile::WriteOwner);
    return ok;
}
