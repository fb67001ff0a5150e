#include "testkit/ContextoTeste.h"

#include <QFile>

namespace testkit {

ContextoTeste::~ContextoTeste()
{
    EXPECT_TRUE(dialogos.ConfereRoteiro());
    ContextoSistema::Define(anterior == &ctx ? nullptr : anterior);
}

QString ContextoTeste::Arquivo(const QString& relativo) const
{
    QFile f(ctx.Caminho(relativo));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace testkit
