#include "core/dados/GestaoAusente.h"

#include "core/dados/DBFunc.h"

namespace GestaoAusente {

bool Ausente(DBFunc& db)
{
    const QString tabela = QLatin1String(kTabela), coluna = QLatin1String(kColuna);
    if (!db.TabelaExiste(tabela) || !db.CampoExiste(tabela, coluna))
        return false;
    const QVariant v =
        db.ConsultaValor(QStringLiteral("SELECT max(%1) FROM %2").arg(coluna, tabela), {}, false).Valor();
    return v.isValid() && !v.isNull() && v.toInt() == 1;
}

void Marca(DBFunc& db)
{
    const QString tabela = QLatin1String(kTabela), coluna = QLatin1String(kColuna);
    if (!db.TabelaExiste(tabela)) {
        // The catalogue's counter starts at 0: its entries run after the keys script.
        db.ExecutaInstrucao(
              QStringLiteral("CREATE TABLE %1 (Ultimo integer NOT NULL, %2 smallint NOT NULL DEFAULT 0)").arg(tabela, coluna),
              {}, false)
            .ValorOuLanca();
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO %1 (Ultimo, %2) VALUES (0, 1)").arg(tabela, coluna), {}, false)
            .ValorOuLanca();
        return;
    }
    if (!db.CampoExiste(tabela, coluna))
        db.ExecutaInstrucao(
              QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 smallint NOT NULL DEFAULT 0").arg(tabela, coluna), {}, false)
            .ValorOuLanca();
    if (db.ExecutaInstrucao(QStringLiteral("UPDATE %1 SET %2 = 1").arg(tabela, coluna), {}, false).ValorOuLanca() == 0)
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO %1 (Ultimo, %2) VALUES (0, 1)").arg(tabela, coluna), {}, false)
            .ValorOuLanca();
}

} // namespace GestaoAusente
