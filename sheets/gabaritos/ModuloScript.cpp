#include "sheets/gabaritos/ModuloScript.h"

#include "core/base/ErroSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "masterdata/auxiliares/TipoStatusOrc.h"
#include "sheets/gabaritos/SementesGabaritos.h"

#include <QStringList>

namespace {

void Executa(DBFunc& db, const QString& onde, const QString& sql)
{
    GuardaTransacao unidade(db);
    const auto r = db.ExecutaInstrucao(sql, {}, false);
    if (!r)
        throw ErroSistema(r.Erro().Numero, r.Erro().Descricao, QStringLiteral("CriaObjetosBanco - ") + onde,
                          r.Erro().EstadoSql);
    if (!unidade.Confirma())
        throw ErroSistema(ErroSistema::E_FAIL, QStringLiteral("A gravação foi recusada"),
                          QStringLiteral("CriaObjetosBanco - ") + onde);
}

// The import-model system fields of one type; "Posicao" belongs to the position import only.
void CamposSistema(DBFunc& db, int tipo)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    const QString linhas = tipo == 0 ? QStringLiteral(
        "('Item', 1, NULL, NULL), ('Desenho', 1, 'CadFicha', 'Desenho'), ('Descricao', 1, 'CadFicha', 'Denominacao'), "
        "('Quantidade', 1, 'CadFicha', 'Quant'), ('CodigoItemComprado', 0, 'CadItemOrc', 'Par1'), "
        "('QuantidadeItemComprado', 0, 'CadItemOrc', 'Par3'), ('Espessura', 0, NULL, NULL), "
        "('Largura', 0, NULL, NULL), ('Comprimento', 0, NULL, NULL), ('Dimensoes', 0, NULL, NULL), "
        "('Roteiro', 0, NULL, NULL)")
                                     : QStringLiteral(
        "('Item', 1, NULL, NULL), ('Desenho', 1, 'CadPos', 'Bruta'), ('Descricao', 1, 'CadPos', 'Descricao'), "
        "('Quantidade', 1, 'CadPos', 'QtdUnit'), ('CodigoItemComprado', 0, 'CadOSItem', 'Codigo'), "
        "('QuantidadeItemComprado', 0, 'CadOSItem', 'Quant'), ('Espessura', 0, NULL, NULL), "
        "('Largura', 0, NULL, NULL), ('Comprimento', 0, NULL, NULL), ('Dimensoes', 0, NULL, NULL), "
        "('Posicao', 0, 'CadPos', 'Acabada'), ('Roteiro', 0, NULL, NULL)");
    Executa(db, QStringLiteral("CadProjModSis"),
            QStringLiteral("LOCK TABLE cadprojmodsis IN SHARE ROW EXCLUSIVE MODE;\n"
                           "INSERT INTO cadprojmodsis (tipo, camposis, obrigatorio, tabela, campo) "
                           "SELECT %1, t.camposis, t.obrigatorio, t.tabela, t.campo "
                           "FROM (VALUES %2) AS t (camposis, obrigatorio, tabela, campo) "
                           "WHERE NOT EXISTS (SELECT 1 FROM cadprojmodsis x WHERE x.tipo = %1 "
                           "AND x.camposis = t.camposis)")
                .arg(tipo)
                .arg(linhas));
}

} // namespace

namespace ModuloScript {

void InsereCamposSistemaFicha(DBFunc& db) { CamposSistema(db, 0); }
void InsereCamposSistemaPosicao(DBFunc& db) { CamposSistema(db, 1); }
void InsereScript36(DBFunc& db) { SementesGabaritos::InsereScripts(db, {36}); }
void InsereScript44(DBFunc& db) { SementesGabaritos::InsereScripts(db, {44}); }
void InsereScript1000(DBFunc& db) { SementesGabaritos::InsereScripts(db, {1000}); }
void InsereScriptsLigacao(DBFunc& db) { SementesGabaritos::InsereScripts(db, {80, 81, 82, 2080, 2081, 2082}); }

void InsereStatusOrc(DBFunc& db)
{
    if (db.TipoBanco == kBancoArquivo)
        return;
    // One status per type, named as the register lists the type (the texts are this program's own).
    QStringList tipos;
    for (int t : TipoStatusOrc::Todos())
        tipos << QStringLiteral("(%1, '%2')").arg(t).arg(TipoStatusOrc::Texto(t));
    // The projects' old situation codes (0 to 4) become status ids once per database: a project
    // added later without a status also has situacao 0, and moving the codes again would raise
    // every migrated status by 10. The mark of that move lives in a table of this program.
    Executa(db, QStringLiteral("CadStatusOrc"), QStringLiteral(R"(DO $$
BEGIN
    LOCK TABLE cadstatusorc, cadprojeto IN SHARE ROW EXCLUSIVE MODE;
    INSERT INTO cadstatusorc (tipo, des, cor)
    SELECT t.tipo, t.des, '16777215'
    FROM (VALUES )") + tipos.join(QStringLiteral(", ")) + QStringLiteral(R"()
         AS t (tipo, des)
    WHERE NOT EXISTS (SELECT 1 FROM cadstatusorc x WHERE x.tipo = t.tipo)
    ORDER BY t.tipo;
    CREATE TABLE IF NOT EXISTS vk_sementes (semente varchar(60) NOT NULL PRIMARY KEY);
    IF NOT EXISTS (SELECT 1 FROM vk_sementes WHERE semente = 'situacao_projetos') THEN
        IF EXISTS (SELECT 1 FROM cadprojeto WHERE situacao = 0) THEN
            UPDATE cadprojeto SET situacao = situacao + 10;
            UPDATE cadprojeto p SET situacao = m.id
            FROM (VALUES (10, 1), (11, 6), (12, 4), (13, 5), (14, 7)) AS v (antigo, tipo)
                 CROSS JOIN LATERAL (SELECT min(s.idcadstatusorc) AS id FROM cadstatusorc s WHERE s.tipo = v.tipo) m
            WHERE p.situacao = v.antigo AND m.id IS NOT NULL;
        END IF;
        INSERT INTO vk_sementes (semente) VALUES ('situacao_projetos');
    END IF;
END
$$)"));
}

} // namespace ModuloScript
