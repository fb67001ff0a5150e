#include "stock/SementesStock.h"

#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/PostgresNativo.h"

namespace {

// One statement, so its table lock lasts until the rows are in: two start-ups at once cannot
// number two locations alike or insert a kind twice.
void Executa(DBFunc& db, const QString& onde, const QString& sql)
{
    QSqlDatabase conexao = db.VariavelADODBConnection();
    QString erro, estado;
    if (!ExecutaScriptPostgres(conexao, sql, &erro, &estado))
        throw ErroSistema(ErroSistema::E_FAIL, erro, QStringLiteral("CriaObjetosBanco - ") + onde, estado);
}

} // namespace

namespace SementesStock {

void LocalPorEmpresa(DBFunc& db)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    Executa(db, QStringLiteral("CadLocEst"), QStringLiteral(R"(DO $$
DECLARE
    empresa integer;
BEGIN
    LOCK TABLE cadlocest IN SHARE ROW EXCLUSIVE MODE;
    FOR empresa IN SELECT e.codigo FROM cademp e
                   WHERE NOT EXISTS (SELECT 1 FROM cadlocest l WHERE l.idempresa = e.codigo) ORDER BY e.codigo LOOP
        INSERT INTO cadlocest (idlocal, descricao, idempresa)
        SELECT coalesce(max(l.idlocal), 0) + 1, 'Local', empresa FROM cadlocest l;
    END LOOP;
END
$$)"));
}

void TiposLocalEstoque(DBFunc& db)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    Executa(db, QStringLiteral("CadLocEstTipo"), QStringLiteral(R"(DO $$
BEGIN
    LOCK TABLE cadlocesttipo IN SHARE ROW EXCLUSIVE MODE;
    INSERT INTO cadlocesttipo (codigo, descricao, entrada, saida)
    SELECT t.codigo, t.descricao, t.entrada, t.saida
    FROM (VALUES (1, 'Tornavo - Material em Processo', 1, 1),
                 (2, 'Tornavo - Baixa de Material', 0, 1),
                 (3, 'Tornavo - Entrada do Produto Acabado', 1, 0),
                 (4, 'Tornavo - Material em Terceiros', 1, 1),
                 (5, 'QuarlenII - Baixa Material Controle de Assistência', 0, 1),
                 (6, 'Tornavo - Entrada do Semi-Acabado', 1, 0),
                 (7, 'Tornavo - Entrada de Refugo', 1, 0),
                 (8, 'Tornavo - Entrada na Inspeção', 1, 0),
                 (9, 'QuarlenII - Baixa Material Dig. Fat.', 0, 1),
                 (10, 'QuarlenII - Baixa Material Dig. Fat. NF Remessa', 1, 1),
                 (11, 'QuarlenII - Baixa Requisição Material Tornavo - OS RNC', 1, 1),
                 (12, 'QuarlenII - Saldo na Tela de Venda', 0, 1)) AS t (codigo, descricao, entrada, saida)
    WHERE NOT EXISTS (SELECT 1 FROM cadlocesttipo x WHERE x.codigo = t.codigo)
    ORDER BY t.codigo;
END
$$)"));
}

} // namespace SementesStock
