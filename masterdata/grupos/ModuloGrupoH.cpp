#include "masterdata/grupos/ModuloGrupoH.h"

#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"
#include "core/dados/Recordset.h"
#include "core/dados/TiposDados.h"

#include <QHash>

namespace {

// The prefixes of a path: before each ".", from the left, and finally the whole path.
QStringList Prefixos(const QString& caminho)
{
    QStringList r;
    for (int i = caminho.indexOf(QLatin1Char('.')); i >= 0; i = caminho.indexOf(QLatin1Char('.'), i + 1))
        r << caminho.left(i);
    r << caminho;
    return r;
}

// The rows of the levels of a path, by path (the first row of each when paths repeat).
QHash<QString, QVector<QVariant>> Niveis(DBFunc& db, const QString& tabela, const QStringList& prefixos,
                                         const QString& colunas)
{
    QStringList marcas;
    QVariantList valores;
    for (const QString& p : prefixos) {
        marcas << QStringLiteral("?");
        valores << p;
    }
    const QString sql = QStringLiteral("SELECT DISTINCT ON (hierarquia::text) hierarquia::text, %1 FROM %2 "
                                       "WHERE hierarquia IN (%3) ORDER BY hierarquia::text, id_gru")
                            .arg(colunas, db.NomeSql(tabela), marcas.join(QLatin1Char(',')));
    QHash<QString, QVector<QVariant>> r;
    const auto rs = db.ConsultaRecordset(sql, valores);
    if (!rs)
        return r;
    for (const auto& linha : rs.Valor()->Linhas())
        r.insert(linha.at(0).toString(), linha);
    return r;
}

QString Caminho(DBFunc& db, const QString& tabela, qint32 id, bool* achou)
{
    const auto v = db.ConsultaValor(
        QStringLiteral("SELECT coalesce(hierarquia::text, '') FROM %1 WHERE id_gru = ?").arg(db.NomeSql(tabela)), {id});
    *achou = v && v.Valor().isValid();
    return *achou ? v.Valor().toString() : QString();
}

} // namespace

namespace ModuloGrupoH {

QString AtualizaDescricaoCompleta(const ContextoSistema& ctx, qint32 ID_Gru)
{
    return AtualizaDescricaoCompleta(ctx.BancoPrincipal(), ID_Gru);
}

QString AtualizaDescricaoCompleta(DBFunc& db, qint32 ID_Gru)
{
    bool achou = false;
    const QString caminho = Caminho(db, QStringLiteral("CadGruH"), ID_Gru, &achou);
    // an empty path would match another group's empty path, never this group's levels
    if (!achou || caminho.isEmpty())
        return QString();
    const QStringList prefixos = Prefixos(caminho);
    const auto niveis = Niveis(db, QStringLiteral("CadGruH"), prefixos, QStringLiteral("descricao, mostradescricao"));
    // an empty text, not Null, as the server's composition stores it
    QString texto = QStringLiteral("");
    for (const QString& p : prefixos) {
        const auto it = niveis.constFind(p);
        if (it == niveis.cend() || it->at(2).toInt() == 0 || it->at(1).isNull())
            continue;
        if (!texto.isEmpty())
            texto += QLatin1Char(' ');
        texto += it->at(1).toString();
    }
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadgruh SET ds_completa = ? WHERE id_gru = ?"), {texto, ID_Gru});
    return texto;
}

QString DescricaoCompleta(DBFunc& db, qint32 ID_Gru)
{
    if (db.TipoBanco == kBancoArquivo || ID_Gru <= 0)
        return QString();
    const auto r = db.ConsultaValor(QStringLiteral("SELECT coalesce(PEGA_DESCRICAO_COMPLETA_GRUPOH(?, 0), '')"),
                                    {ID_Gru});
    return r.Ok() ? r.Valor().toString() : QString();
}

QString MontaDescricaoHierarquia(const ContextoSistema& ctx, const QString& Tabela, qint32 ID_Gru)
{
    return MontaDescricaoHierarquia(ctx.BancoPrincipal(), Tabela, ID_Gru);
}

QString MontaDescricaoHierarquia(DBFunc& db, const QString& Tabela, qint32 ID_Gru)
{
    bool achou = false;
    const QString caminho = Caminho(db, Tabela, ID_Gru, &achou);
    if (!achou || caminho.isEmpty())
        return QString();
    const QStringList prefixos = Prefixos(caminho);
    const auto niveis = Niveis(db, Tabela, prefixos, QStringLiteral("descricao"));
    QString texto;
    for (const QString& p : prefixos) {
        const auto it = niveis.constFind(p);
        if (it == niveis.cend())
            continue;
        if (!texto.isEmpty())
            texto += QStringLiteral(" \\ ");
        texto += it->at(1).toString().trimmed();
    }
    return texto;
}

QString DescricaoGravada(const QString& Descricao)
{
    QString s = Descricao;
    s.replace(QLatin1Char('\''), QLatin1Char('`'));
    return s.trimmed().toUpper();
}

bool ExisteNoNivel(DBFunc& db, qint32 Pai, const QString& Descricao)
{
    return db.RecordCount(QStringLiteral("cadgruh"),
                          QStringLiteral("pai = %1 and descricao = %2")
                              .arg(db.LiteralInteiro(Pai), db.LiteralTexto(DescricaoGravada(Descricao))))
        > 0;
}

bool GrupoDoSistema(qint32 ID_Gru)
{
    return ID_Gru >= 1 && ID_Gru <= 4;
}

namespace {
// The group and every group below it through the parent links (a cycle ends the walk).
const char* const kRamo = "WITH RECURSIVE ramo(id_gru) AS (SELECT ?::integer UNION "
                          "SELECT g.id_gru FROM cadgruh g JOIN ramo r ON g.pai = r.id_gru) ";
} // namespace

bool RamoTemProdutos(DBFunc& db, qint32 ID_Gru)
{
    const auto v = db.ConsultaValor(QLatin1String(kRamo)
                                        + QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadpro p JOIN ramo r "
                                                         "ON r.id_gru = p.grupoh)::integer"),
                                    {ID_Gru});
    // a failed read (shown) keeps the group
    return !v || v.Valor().toInt() != 0;
}

bool TemSubgrupos(DBFunc& db, qint32 ID_Gru)
{
    return db.RecordExists(QStringLiteral("cadgruh"), QStringLiteral("pai = ") + db.LiteralInteiro(ID_Gru));
}

qint32 InsereGrupo(DBFunc& db, qint32 Pai, const QString& Descricao, bool MostraDescricao)
{
    db.RemoveAll();
    db.Add(QStringLiteral("Descricao"), DescricaoGravada(Descricao));
    db.Add(QStringLiteral("MostraDescricao"), MostraDescricao ? 1 : 0);
    db.Add(QStringLiteral("Pai"), Pai);
    bool ok = false;
    const qint32 id = db.Insert(QStringLiteral("CadGruH"), QStringLiteral("ID_Gru")).toInt(&ok);
    return ok ? id : 0;
}

bool AlteraGrupo(DBFunc& db, qint32 ID_Gru, const QString& Descricao, bool MostraDescricao)
{
    db.RemoveAll();
    db.Add(QStringLiteral("Descricao"), DescricaoGravada(Descricao));
    db.Add(QStringLiteral("MostraDescricao"), MostraDescricao ? 1 : 0);
    return db.Update(QStringLiteral("CadGruH"), QStringLiteral("id_gru = ") + db.LiteralInteiro(ID_Gru));
}

bool ExcluiGrupo(DBFunc& db, qint32 ID_Gru, bool ComSubgrupos)
{
    if (!ComSubgrupos)
        return static_cast<bool>(db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadgruh WHERE id_gru = ?"), {ID_Gru}));
    return static_cast<bool>(db.ExecutaInstrucao(
        QLatin1String(kRamo) + QStringLiteral("DELETE FROM cadgruh WHERE id_gru IN (SELECT id_gru FROM ramo)"),
        {ID_Gru}));
}

} // namespace ModuloGrupoH
