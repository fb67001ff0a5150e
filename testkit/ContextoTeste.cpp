#include "testkit/ContextoTeste.h"

#include <QFile>

namespace testkit {

QString ContextoTeste::Arquivo(const QString& relativo) const
{
    QFile f(ctx.Caminho(relativo));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace testkit
