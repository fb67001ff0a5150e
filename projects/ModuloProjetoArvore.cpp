/*
 * Keeps a project's tree consistent and walks it, leaving the heavy work to the server.
 * Renumbering and final quantities are each one call to a server function, while the sub-tree and
 * root lookups read the rows themselves. SubArvore relies on the stored paths, so MontaHierarquia
 * has to run first after a change of shape; PegaItemRaiz and SemFilhos follow the parent ids and
 * work without paths.
 */
#include "projects/ModuloProjetoArvore.h"

#include "core/base/ContextoSistema.h"
#include "core/dados/DBFunc.h"

#include <QSet>
#include <QStringList>

namespace ModuloProjeto {

void MontaHierarquia(ContextoSistema& ctx, qint32 IdProjeto, bool PorDesenho)
{
    ctx.BancoPrincipal()
        .ConsultaValor(QStringLiteral("SELECT MONTA_HIERARQUIA_PROJETO(CAST(? AS integer), CAST(? AS integer))::text"),
                       {IdProjeto, PorDesenho ? 1 : 0}, false)
        .ValorOuLanca();
}

void PropagaQuantidades(ContextoSistema& ctx, qint32 IdProjeto)
{
    // CalculaTotal runs this before it sums, because the sums read the stored final quantities.
    ctx.BancoPrincipal()
        .ConsultaValor(QStringLiteral("SELECT PPROJETO_ATUALIZA_QUANTIDADE(CAST(? AS integer))::text"), {IdProjeto},
                       false)
        .ValorOuLanca();
}

QVector<qint32> SubArvore(ContextoSistema& ctx, qint32 IdProOrc)
{
    DBFunc& db = ctx.BancoPrincipal();
    // Results are indexed column first, then row: item[1][0] is the path of the only row.
    const QVector<QVector<QVariant>> item =
        db.ConsultaArray(QStringLiteral("SELECT id_projeto, hierarquia::text FROM cadprojetoorc WHERE id_proorc = ?"),
                         {IdProOrc}, false)
            .ValorOuLanca();
    if (item.size() < 2 || item[0].isEmpty())
        return {};
    // A NULL path also reads as empty here. Equal part widths keep siblings apart: "01" is no
    // prefix of "10", as an unpadded "1" would be.
    const QString caminho = item[1][0].toString();
    if (caminho.isEmpty())
        return {IdProOrc};
    // The prefix is a bound value: a range on the plain-text path (which the project's path index
    // serves) narrowed by starts_with, never a LIKE pattern built from the path.
    const QVector<QVector<QVariant>> linhas =
        db.ConsultaArray(QStringLiteral("SELECT id_proorc FROM cadprojetoorc WHERE id_projeto = ?"
                                        " AND hierarquia::text COLLATE \"C\" >= ?"
                                        " AND hierarquia::text COLLATE \"C\" < ? || chr(1114111)"
                                        " AND starts_with(hierarquia::text, ?)"
                                        " ORDER BY hierarquia::text COLLATE \"C\", id_proorc"),
                         {item[0][0], caminho, caminho, caminho}, false)
            .ValorOuLanca();
    QVector<qint32> r;
    if (!linhas.isEmpty())
        for (const QVariant& v : linhas[0])
            r.append(v.toInt());
    return r;
}

qint32 PegaItemRaiz(ContextoSistema& ctx, qint32 IdProOrc)
{
    DBFunc& db = ctx.BancoPrincipal();
    // With parents 5 -> 7 -> 5, starting at 5, the walk meets 5 again and returns 5 instead of
    // running forever.
    QSet<qint32> vistos;
    qint32 item = IdProOrc;
    while (!vistos.contains(item)) {
        vistos.insert(item);
        const QVariant pai =
            db.ConsultaValor(QStringLiteral("SELECT coalesce(pai, 0) FROM cadprojetoorc WHERE id_proorc = ?"), {item},
                             false)
                .ValorOuLanca();
        // A NULL parent already came back as 0, so no value here means no such row.
        if (!pai.isValid() || pai.isNull())
            return item == IdProOrc ? 0 : item;
        if (pai.toInt() == 0)
            return item;
        item = pai.toInt();
    }
    return item;
}

bool SemFilhos(ContextoSistema& ctx, qint32 IdProOrc)
{
    // An id that does not exist also gives true.
    return !ctx.BancoPrincipal()
                .ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadprojetoorc WHERE pai = ?)"), {IdProOrc},
                               false)
                .ValorOuLanca()
                .toBool();
}

QString ListaIds(const QVector<qint32>& Ids)
{
    QStringList partes;
    partes.reserve(Ids.size());
    for (const qint32 id : Ids)
        partes.append(QString::number(id));
    return partes.join(QLatin1Char(','));
}

} // namespace ModuloProjeto
