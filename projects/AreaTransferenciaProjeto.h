#pragma once

class ContextoSistema;

// Each user's clipboard of project sub-trees, kept in CadProjetoOrc itself: the copy area is
// project -(user id), a pending cut one marker row in project -(user id) - 1000 whose Pai holds
// the cut item. Clipboard rows point to the same sheets as the items they came from. The two
// ranges stay apart only below user id 1000: from there on a user's copy area would be another
// user's cut marker, so those users have no clipboard (Indisponivel, refused with the message).
// Every routine is one transaction (or joins the caller's, when one is open); an error reaches
// the caller with nothing changed. The paths of the item's project must be current (the caller
// rebuilds them first).
namespace ModuloProjeto {

// "Área de transferência de projetos indisponível para este usuário."
bool AreaTransferenciaDisponivel(ContextoSistema& ctx);

// Copies the item and everything below it (in path order) into the project under Pai (0: as a
// product), each row under the new id of its old parent; the new top item's id, 0 when the item
// does not exist.
qint32 CopiaSubArvore(ContextoSistema& ctx, qint32 IdProOrc, qint32 IdProjetoDestino, qint32 Pai);

// Deletes the user's copy area.
void LimpaAreaTransferencia(ContextoSistema& ctx);
// The item's sub-tree into the copy area, any pending cut forgotten. False when refused.
bool CopiaItem(ContextoSistema& ctx, qint32 IdProOrc);
// As CopiaItem, with the cut marker: nothing is removed until the paste.
bool RecortaItem(ContextoSistema& ctx, qint32 IdProOrc);
// Pastes the copy area under the item Pai of the project; the new top item's id, or 0 when the
// copy area is empty, the cut item is Pai itself or (with its message) Pai lies below the cut
// item. After a copy the clipboard stays for another paste; after a cut the cut sub-tree is
// deleted from its project and the clipboard emptied, all in the paste's one transaction.
qint32 ColaItem(ContextoSistema& ctx, qint32 IdProjeto, qint32 Pai);

} // namespace ModuloProjeto
