#include "commercial/NumeracaoPedido.h"

#include "core/dados/DBFunc.h"
#include "core/servicos/ModuloGeralRotinas.h"
#include "formkit/cadastro/ClsCadastro.h"

qint32 ProximoNrPed(DBFunc& db)
{
    // The lock the order form's own numbering takes too.
    ClsCadastro::TravaNumeracao(db, QStringLiteral("cadped"));
    return static_cast<qint32>(RetornaNumero(
        db.ConsultaValor(QStringLiteral("SELECT coalesce(max(nrped), 0) + 1 FROM cadped"), {}, false).ValorOuLanca()));
}
