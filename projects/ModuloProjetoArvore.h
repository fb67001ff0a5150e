#pragma once
#include <QString>
#include <QVector>

class ContextoSistema;

// The shape of a project's tree on the server: its dotted paths, its final quantities and the
// walks over a sub-tree. Beside the sheet services of sheets/ModuloProjeto.h, in the same
// namespace; everything runs on the context's main data-access object with bound values, and an
// error reaches the caller (inside a transaction it aborts it, as DBFunc raises there).
namespace ModuloProjeto {

// Renumbers the project's paths ("01", "02.05", every part padded to the digits of the largest
// family) and every item's product: by insertion, or by the sheets' drawing (PorDesenho).
void MontaHierarquia(ContextoSistema& ctx, qint32 IdProjeto, bool PorDesenho);
// Every final quantity of the project: a product's is its Quant, a component's its Quant times
// the parent's final quantity (1 when the parent is missing).
void PropagaQuantidades(ContextoSistema& ctx, qint32 IdProjeto);

// The item and every item below it, in path order: the items of its project whose path begins
// with its own. Just the item when its path is empty (the paths not built yet); empty when the
// item does not exist.
QVector<qint32> SubArvore(ContextoSistema& ctx, qint32 IdProOrc);
// The product above the item (Pai followed up to 0); the item itself for a product, 0 when it
// does not exist. A loop in the parents stops at the first item met twice.
qint32 PegaItemRaiz(ContextoSistema& ctx, qint32 IdProOrc);
// Whether no item has this one as its parent.
bool SemFilhos(ContextoSistema& ctx, qint32 IdProOrc);

// The ids joined with commas, as the server's list functions take them ("12,7,30").
QString ListaIds(const QVector<qint32>& Ids);

} // namespace ModuloProjeto
