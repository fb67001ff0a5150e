#pragma once
#include "core/base/Dialogos.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

class ContextoSistema;
class DBFunc;

// What the order module's files share: the context's main data-access object and the settings,
// read when used; every routine of the module that reaches them takes the context first.
namespace ModuloOS::Apoio {

// The context's main data-access object; error 91 while there is none.
DBFunc& Banco(ContextoSistema& ctx);
// A CadParTez setting read as on/off (not empty and not 0), with its default.
bool Ligado(ContextoSistema& ctx, const QString& parametro, const QString& padrao = QStringLiteral("0"));
// The first value of a query with bound values; Null after a failure (already reported).
QVariant Valor(ContextoSistema& ctx, const QString& sql, const QVariantList& valores = {});
// One statement with bound values; false after a failure (already reported, or raised inside
// the caller's transaction).
bool Executa(ContextoSistema& ctx, const QString& sql, const QVariantList& valores = {});
// A message box titled with the program's title.
void Mensagem(ContextoSistema& ctx, const QString& texto, Dialogos::Icone icone);
// The columns of a table that a copy of its rows writes: all but the key and the computed ones.
QStringList ColunasCopiadas(ContextoSistema& ctx, const QString& tabela);
// While one lives (on the stack of a copy that runs no hook before its last insert), the
// ColunasCopiadas of its tables on that context come from its one read of the catalogue.
class ColunasDaCopia {
public:
    ColunasDaCopia(ContextoSistema& ctx, const QStringList& tabelas);
    ~ColunasDaCopia();
    ColunasDaCopia(const ColunasDaCopia&) = delete;
    ColunasDaCopia& operator=(const ColunasDaCopia&) = delete;

private:
    friend QStringList ColunasCopiadas(ContextoSistema& ctx, const QString& tabela);
    ContextoSistema* m_ctx;
    QHash<QString, QStringList> m_colunas;
    ColunasDaCopia* m_anterior;
};
// "INSERT INTO t (c1, c2) SELECT e1, e2": each column from the source alias "s", unless troca gives
// its expression (keyed by the lower-case name).
QString InsertCopia(ContextoSistema& ctx, const QString& tabela, const QHash<QString, QString>& troca);

} // namespace ModuloOS::Apoio
