#include "sheets/ModuloProjeto.h"

#include "core/base/ModuloGeral.h"
#include "core/dados/DBFunc.h"

namespace ModuloProjeto {

QString PegaRevisaoNova(DBFunc& db, qint32 Cliente, const QString& Desenho)
{
    try {
        return db
            .ConsultaValor(QStringLiteral("select get_Revisao_Nova(CAST(? AS integer), ?) as Revisao"),
                           {Cliente, Desenho}, false)
            .ValorOuLanca()
            .toString();
    } catch (...) {
        TrataErro(std::current_exception(), QStringLiteral("PegaRevisaoNova"));
        return QString();
    }
}

} // namespace ModuloProjeto
