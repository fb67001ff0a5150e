#pragma once
#include <QString>
#include <QtGlobal>

class ContextoSistema;
class DBFunc;

// The product-group tree (CadGruH) without widgets: the two text builders other subsystems
// call, and the reads and writes of the tree editor. Paths are renumbered by the server after
// every insert and move, so nothing here keeps a path across a write.
namespace ModuloGrupoH {

// The descriptions of the levels shown in descriptions on the group's path, top first, joined
// by one blank; stored in the group's ds_Completa. An unknown group, or one without a path,
// gives "" and writes nothing. The main data-access object, or db.
QString AtualizaDescricaoCompleta(const ContextoSistema& ctx, qint32 ID_Gru);
QString AtualizaDescricaoCompleta(DBFunc& db, qint32 ID_Gru);
// The same text read from the server's composition (PEGA_DESCRICAO_COMPLETA_GRUPOH), nothing
// written; "" for an unknown group or on the file database, which has no server functions.
QString DescricaoCompleta(DBFunc& db, qint32 ID_Gru);

// The trimmed descriptions of every level on the path of a group of any table shaped like
// CadGruH (ID_Gru, Hierarquia, Descricao), joined by " \ "; read afresh at every call.
QString MontaDescricaoHierarquia(const ContextoSistema& ctx, const QString& Tabela, qint32 ID_Gru);
QString MontaDescricaoHierarquia(DBFunc& db, const QString& Tabela, qint32 ID_Gru);

// ---- The tree editor's rules.

// A description as stored: every single quote a backtick, trimmed, in capitals.
QString DescricaoGravada(const QString& Descricao);
// Whether a group under Pai already has this description (quotes replaced, case ignored).
bool ExisteNoNivel(DBFunc& db, qint32 Pai, const QString& Descricao);
// Groups 1 to 4 belong to the system.
bool GrupoDoSistema(qint32 ID_Gru);
// Whether a product uses the group or any group below it (through the parent links).
bool RamoTemProdutos(DBFunc& db, qint32 ID_Gru);
bool TemSubgrupos(DBFunc& db, qint32 ID_Gru);

// A new group under Pai (0 at the top): its new ID_Gru, or 0 after the data-access object
// reported the failure (a parent deleted meanwhile is refused by the server).
qint32 InsereGrupo(DBFunc& db, qint32 Pai, const QString& Descricao, bool MostraDescricao);
bool AlteraGrupo(DBFunc& db, qint32 ID_Gru, const QString& Descricao, bool MostraDescricao);
// Deletes the group alone, or with ComSubgrupos the group and every group below it through
// the parent links (whatever their stored paths say). The server refuses a branch that
// products use; the failure is shown by the data-access object.
bool ExcluiGrupo(DBFunc& db, qint32 ID_Gru, bool ComSubgrupos);

} // namespace ModuloGrupoH
