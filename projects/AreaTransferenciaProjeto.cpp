/*
 * Keeps each user's clipboard of project items as rows of cadprojetoorc itself, filed under
 * negative project numbers. Copy and cut both clone the item's sub-tree into the user's copy area;
 * a cut also leaves a marker row naming the original, which stays in its project until the paste.
 * Pasting clones the area into the target and, if the marker exists, removes the original and
 * empties both areas. Because this state lives in the database, all windows of one user share it.
 */
#include "projects/AreaTransferenciaProjeto.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "projects/ModuloProjetoArvore.h"

#include <QHash>
#include <optional>

namespace ModuloProjeto {

namespace {

void Avisa(ContextoSistema& ctx, const QString& texto)
{
    if (ctx.dialogos)
        ctx.dialogos->Mensagem(texto, Dialogos::Icone::Informacao, ctx.TituloPrograma);
}

qint32 ProjetoCopia(ContextoSistema& ctx)
{
    return -ctx.IdUsuario;
}

// User 7 copies into project -7 and marks cuts in -1007. With ids from 1 to 999 the copy areas
// span -1 to -999 and the markers -1001 to -1999, so they never meet.
qint32 ProjetoRecorte(ContextoSistema& ctx)
{
    return -ctx.IdUsuario - 1000;
}

// A unit of work of its own, or the caller's when one is open (a guard would commit it).
class Unidade {
public:
    // Units nest: CopiaSubArvore called from PreencheArea or ColaItem finds their transaction open
    // and joins it, leaving the commit to the outermost one.
    explicit Unidade(DBFunc& db)
    {
        if (!db.TransacaoAtiva())
            m_guarda.emplace(db);
    }
    bool Confirma() { return !m_guarda || m_guarda->Confirma(); }

private:
    std::optional<GuardaTransacao> m_guarda;
};

void Apaga(DBFunc& db, qint32 IdProjeto)
{
    db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadprojetoorc WHERE id_projeto = ?"), {IdProjeto}, false)
        .ValorOuLanca();
}

// Copy area filled from the item; with the cut marker when Recorte.
bool PreencheArea(ContextoSistema& ctx, qint32 IdProOrc, bool Recorte)
{
    if (!AreaTransferenciaDisponivel(ctx))
        return false;
    DBFunc& db = ctx.BancoPrincipal();
    Unidade unidade(db);
    // Both areas are emptied even for a plain copy; a marker left from an earlier cut would
    // otherwise make the next paste delete that old item.
    Apaga(db, ProjetoCopia(ctx));
    Apaga(db, ProjetoRecorte(ctx));
    if (CopiaSubArvore(ctx, IdProOrc, ProjetoCopia(ctx), 0) == 0)
        return false; // the item is gone: the clipboard stays empty (the guard rolls back)
    // In the marker row pai holds the id of the cut item, not a parent.
    if (Recorte)
        db.ExecutaInstrucao(QStringLiteral("INSERT INTO cadprojetoorc (id_projeto, pai) VALUES (?, ?)"),
                            {ProjetoRecorte(ctx), IdProOrc}, false)
            .ValorOuLanca();
    return unidade.Confirma();
}

} // namespace

// The limits keep the areas of different users apart: user 1001 would copy into -1001, which is
// where user 1's cut marker lives.
bool AreaTransferenciaDisponivel(ContextoSistema& ctx)
{
    if (ctx.IdUsuario > 0 && ctx.IdUsuario < 1000)
        return true;
    Avisa(ctx, QStringLiteral("Área de transferência de projetos indisponível para este usuário."));
    return false;
}

// Returns the id of the new top item, or 0 when there was nothing to copy or the commit failed.
qint32 CopiaSubArvore(ContextoSistema& ctx, qint32 IdProOrc, qint32 IdProjetoDestino, qint32 Pai)
{
    DBFunc& db = ctx.BancoPrincipal();
    const QVector<qint32> ids = SubArvore(ctx, IdProOrc);
    if (ids.isEmpty())
        return 0;
    // The ordinality keeps the rows in the order SubArvore listed them, which the loop below
    // relies on: the top first, and each parent before its children.
    const QVector<QVector<QVariant>> linhas =
        db.ConsultaLinhas(QStringLiteral("SELECT o.id_proorc, o.pai, o.nrorc, o.hierarquia, o.quant, o.quantfinal"
                                         " FROM unnest(string_to_array(?, ',')::integer[]) WITH ORDINALITY s(id, n)"
                                         " JOIN cadprojetoorc o ON o.id_proorc = s.id ORDER BY s.n"),
                          {ListaIds(ids)});
    if (linhas.isEmpty())
        return 0;
    Unidade unidade(db);
    QHash<qint32, qint32> novos; // old id -> new id
    qint32 topo = 0;
    for (const QVector<QVariant>& l : linhas) {
        const qint32 antigo = l.value(0).toInt();
        // Copying 10 and its child 11 under 50: row 10 takes 50 as parent and becomes, say, 90;
        // row 11 then finds 10 in the map and gets 90. A parent not in the map falls back to Pai.
        const qint32 pai = topo == 0 ? Pai : novos.value(l.value(1).toInt(), Pai);
        const qint32 novo = db.ConsultaValor(QStringLiteral("INSERT INTO cadprojetoorc (id_projeto, nrorc, pai,"
                                                            " hierarquia, quant, quantfinal) VALUES (?, ?, ?, ?, ?, ?)"
                                                            " RETURNING id_proorc"),
                                             {IdProjetoDestino, l.value(2), pai, l.value(3), l.value(4), l.value(5)},
                                             false)
                                .ValorOuLanca()
                                .toInt();
        novos.insert(antigo, novo);
        if (topo == 0)
            topo = novo;
    }
    return unidade.Confirma() ? topo : 0;
}

// Only the copy area is emptied. A cut marker may remain, but ColaItem then finds no top item and
// pastes nothing, and the next copy or cut clears it.
void LimpaAreaTransferencia(ContextoSistema& ctx)
{
    if (AreaTransferenciaDisponivel(ctx))
        Apaga(ctx.BancoPrincipal(), ProjetoCopia(ctx));
}

bool CopiaItem(ContextoSistema& ctx, qint32 IdProOrc)
{
    return PreencheArea(ctx, IdProOrc, false);
}

bool RecortaItem(ContextoSistema& ctx, qint32 IdProOrc)
{
    return PreencheArea(ctx, IdProOrc, true);
}

qint32 ColaItem(ContextoSistema& ctx, qint32 IdProjeto, qint32 Pai)
{
    if (!AreaTransferenciaDisponivel(ctx))
        return 0;
    DBFunc& db = ctx.BancoPrincipal();
    Unidade unidade(db);
    // The cut marker first, locked: a second window pasting the same cut waits here for the first
    // one's paste and then finds the marker and the copy area gone.
    const QVariant marca = db.ConsultaValor(QStringLiteral("SELECT pai FROM cadprojetoorc WHERE id_projeto = ?"
                                                           " ORDER BY id_proorc LIMIT 1 FOR UPDATE"),
                                            {ProjetoRecorte(ctx)}, false)
                               .ValorOuLanca();
    // The "C" collation compares hierarquia byte by byte, so the row picked as top does not depend
    // on the database's locale.
    const QVariant topoArea = db.ConsultaValor(QStringLiteral("SELECT id_proorc FROM cadprojetoorc WHERE id_projeto = ?"
                                                              " ORDER BY hierarquia::text COLLATE \"C\", id_proorc LIMIT 1"),
                                               {ProjetoCopia(ctx)}, false)
                                  .ValorOuLanca();
    if (topoArea.isNull() || !topoArea.isValid())
        return 0;
    const bool recorte = marca.isValid() && !marca.isNull();
    const qint32 recortado = recorte ? marca.toInt() : 0;
    // Pasting a cut item directly under itself ends quietly, with the clipboard kept; targets
    // deeper in its sub-tree get the message below.
    if (recorte && recortado == Pai)
        return 0;

    if (recorte) {
        // The cut sub-tree goes once the copy is in: a target below it would go with it.
        MontaHierarquia(ctx, IdProjeto, false);
        if (SubArvore(ctx, recortado).contains(Pai)) {
            Avisa(ctx, QStringLiteral("Não é possível colar um item abaixo dele mesmo."));
            return 0;
        }
    }
    // The source is the copy area, not the original, so changes made to the item after the copy or
    // cut are not pasted.
    const qint32 novo = CopiaSubArvore(ctx, topoArea.toInt(), IdProjeto, Pai);
    if (recorte) {
        MontaHierarquia(ctx, IdProjeto, false);
        // An empty list means the original has already gone; the pasted copy still stands.
        const QVector<qint32> cortados = SubArvore(ctx, recortado);
        if (!cortados.isEmpty())
            db.ExecutaInstrucao(QStringLiteral("DELETE FROM cadprojetoorc WHERE id_proorc IN"
                                               " (SELECT unnest(string_to_array(?, ',')::integer[]))"),
                                {ListaIds(cortados)}, false)
                .ValorOuLanca();
        // A cut can be pasted once, since marker and area go with it; a plain copy skips this and
        // can be pasted again.
        Apaga(db, ProjetoRecorte(ctx));
        Apaga(db, ProjetoCopia(ctx));
    }
    return unidade.Confirma() ? novo : 0;
}

} // namespace ModuloProjeto
