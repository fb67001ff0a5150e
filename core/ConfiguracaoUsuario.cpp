/*
 * Reads and writes single values, each call opening its own short-lived QSettings on the store of
 * the application, whose destructor writes pending changes out.
 */
#include "core/ConfiguracaoUsuario.h"

#include <QSettings>

namespace {
const QString kOrganizacao = QStringLiteral("VadrenkII");

QString Chave(const QString& secao, const QString& chave)
{
    // QSettings takes the part before the slash as the group, so both routines must build the key
    // here to meet on the same entry.
    return secao + QLatin1Char('/') + chave;
}
} // namespace

QVariant ConfiguracaoUsuario::Le(const QString& aplicativo, const QString& secao, const QString& chave,
                                 const QVariant& padrao)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganizacao, aplicativo.toLower());
    return s.value(Chave(secao, chave), padrao);
}

void ConfiguracaoUsuario::Grava(const QString& aplicativo, const QString& secao, const QString& chave,
                                const QVariant& valor)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, kOrganizacao, aplicativo.toLower());
    s.setValue(Chave(secao, chave), valor);
}
