/*
 * Gives access to per-user values, either one at a time through Le and Grava or through a store
 * the caller keeps open; both end in Abre, which settles the file name.
 */
#include "core/base/ConfiguracaoUsuario.h"

#include <QSettings>

namespace {
const QString kOrganizacao = QStringLiteral("VadrenkII");

QString Chave(const QString& secao, const QString& chave)
{
    // Callers using Abre directly must form the same "section/key" names to reach these entries.
    return secao + QLatin1Char('/') + chave;
}
} // namespace

std::unique_ptr<QSettings> ConfiguracaoUsuario::Abre(const QString& aplicativo)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kOrganizacao,
                                       aplicativo.toLower());
}

QVariant ConfiguracaoUsuario::Le(const QString& aplicativo, const QString& secao, const QString& chave,
                                 const QVariant& padrao)
{
    return Abre(aplicativo)->value(Chave(secao, chave), padrao);
}

void ConfiguracaoUsuario::Grava(const QString& aplicativo, const QString& secao, const QString& chave,
                                const QVariant& valor)
{
    // The temporary store is destroyed at the end of this statement, which writes the change out.
    Abre(aplicativo)->setValue(Chave(secao, chave), valor);
}
