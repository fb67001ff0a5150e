#include "sheets/formulas/SementesFormulas.h"

#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"

#include <QFile>

namespace SementesFormulas {

void InsereFormulasPadrao(DBFunc& db)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    QFile f(QStringLiteral(":/sheets/sql/SEMENTE_TB_FORMULA.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("Texto das fórmulas padrão não encontrado"),
                          QStringLiteral("CriaObjetosBanco - tb_formula"));
    const auto r = db.ExecutaInstrucao(QString::fromUtf8(f.readAll()), {}, false);
    if (!r)
        throw ErroSistema(r.Erro().Numero, r.Erro().Descricao, QStringLiteral("CriaObjetosBanco - tb_formula"),
                          r.Erro().EstadoSql);
}

} // namespace SementesFormulas
