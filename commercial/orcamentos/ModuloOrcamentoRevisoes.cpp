// Revisions and duplicates of a quote: the header and every line copied on the server, values as
// they are stored.
#include "commercial/orcamentos/ModuloOrcamento.h"
#include "core/base/Ampulheta.h"
#include "core/base/ContextoSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/servicos/ModuloGeralRotinas.h"

#include <QHash>
#include <QStringList>

namespace ModuloOrcamento {

namespace {

// The columns of a table but its key, in their order; the names come from the catalogue.
QStringList ColunasCopiadas(DBFunc& db, const char* tabela)
{
    QStringList colunas;
    // Reading the catalogue means a column added to the table is copied without a change here. The
    // filters drop system columns (attnum up to 0), dropped columns that the catalogue still
    // lists, and generated columns, which PostgreSQL does not let an INSERT fill.
    for (const QVector<QVariant>& l :
         db.ConsultaLinhas(QStringLiteral("SELECT attname::text FROM pg_attribute WHERE attrelid = ?::regclass"
                                          " AND attnum > 0 AND NOT attisdropped AND attgenerated = ''"
                                          " AND attname <> 'auto' ORDER BY attnum"),
                           {QLatin1String(tabela)}))
        colunas << RuntimeVB::TextoDe(l[0]);
    return colunas;
}

// "INSERT INTO t (cols) SELECT <each column, or its replacement> FROM t WHERE <onde>".
QString CopiaLinhas(DBFunc& db, const char* tabela, const QHash<QString, QString>& trocas, const QString& onde)
{
    const QStringList colunas = ColunasCopiadas(db, tabela);
    QStringList nomes, valores;
    // Names and values grow in the same pass, so each value stays opposite its column. A
    // replacement goes in as raw SQL: with situacao mapped to 3, the name list has "situacao" and
    // the SELECT has 3. A replacement for a column the table does not have is ignored.
    for (const QString& c : colunas) {
        nomes << QLatin1Char('"') + c + QLatin1Char('"');
        valores << trocas.value(c, QLatin1Char('"') + c + QLatin1Char('"'));
    }
    // The four-text form of arg fills all the markers in one pass, so a percent sign inside a
    // column name or expression is not taken for another marker.
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4")
        .arg(QLatin1String(tabela), nomes.join(QLatin1Char(',')), valores.join(QLatin1Char(',')), onde);
}

qint32 Num32(const QVariant& v)
{
    return static_cast<qint32>(RetornaNumero(v));
}

} // namespace

// Copies the header, then its lines, and returns the new key, or 0 if the quote does not exist. It
// opens no transaction: GeraRevisaoOrcTez and DuplicaOrcamento hold one around it, and errors are
// thrown so that a header without lines is not kept. Without Duplicar the copy keeps the quote
// number, revision and atual flag of its source, which GeraRevisaoOrcTez then adjusts.
qint32 CopiaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez, bool Duplicar, qint32 Situacao)
{
    DBFunc& db = ctx.BancoPrincipal();
    // Checked first because INSERT ... SELECT over no row succeeds without returning a key, and
    // the lines would then be copied with no valid header key.
    if (!RetornaNumero(
            db.ConsultaValor(QStringLiteral("SELECT count(*) FROM cadorctez WHERE auto = ?"), {AutoOrcTez}, false)
                .ValorOuLanca()))
        return 0;
    QHash<QString, QString> trocas{{QStringLiteral("criadoem"), QStringLiteral("getdate()")},
                                   {QStringLiteral("criadopor"), QStringLiteral("?::citext")}};
    QVariantList valores{ctx.NomeUsuario};
    // Situacao 0 means no change: the copy keeps the status of the source.
    if (Situacao != 0)
        trocas.insert(QStringLiteral("situacao"), QString::number(Situacao));
    // A duplicate starts a quote of its own: new number, revision 0, no revision note, today's
    // date and marked as current. These go in as SQL text, not bound values, so the user name
    // remains the one placeholder ahead of the WHERE key.
    if (Duplicar) {
        trocas.insert(QStringLiteral("revisao"), QStringLiteral("0"));
        trocas.insert(QStringLiteral("obsrevisao"), QStringLiteral("NULL"));
        trocas.insert(QStringLiteral("dataemissao"), QStringLiteral("current_date"));
        trocas.insert(QStringLiteral("atual"), QStringLiteral("1"));
        trocas.insert(QStringLiteral("orcamento"), QString::number(ProximoNumeroOrcamento(db)));
    }
    // The value list follows the column order, so the one bound value goes where criadopor is.
    valores << AutoOrcTez;
    const qint32 novo = Num32(db.ConsultaValor(CopiaLinhas(db, "cadorctez", trocas, QStringLiteral("auto = ?"))
                                                   + QStringLiteral(" RETURNING auto"),
                                               valores, false)
                                  .ValorOuLanca());
    // The header must exist first, because its new key is written into autoorctez of each copied
    // line.
    CopiaItensOrcamento(ctx, AutoOrcTez, novo, Duplicar);
    return novo;
}

// A revision copies the quantities as they stand, while a duplicate reopens each line in full. A
// line of 10 with 2 open, 7 approved and 1 lost is duplicated as 10 open and 0 approved, lost and
// cancelled, with no reason recorded.
void CopiaItensOrcamento(ContextoSistema& ctx, qint32 AutoOrigem, qint32 AutoNovo, bool Duplicar)
{
    DBFunc& db = ctx.BancoPrincipal();
    QHash<QString, QString> trocas{{QStringLiteral("autoorctez"), QString::number(AutoNovo)}};
    if (Duplicar) {
        trocas.insert(QStringLiteral("qtdemaberto"), QStringLiteral("qtd"));
        for (const char* c : {"qtdaprovada", "qtdperdida", "qtdcancelada"})
            trocas.insert(QLatin1String(c), QStringLiteral("0"));
        trocas.insert(QStringLiteral("idmotivo"), QStringLiteral("NULL"));
    }
    // The lines keep their order: the new keys are given as the rows are read.
    db.ExecutaInstrucao(CopiaLinhas(db, "cadorctezitem", trocas, QStringLiteral("autoorctez = ?"))
                            + QStringLiteral(" ORDER BY item, auto"),
                        {AutoOrigem}, false)
        .ValorOuLanca();
}

// Makes the copy the current revision of the quote number. Orcamento is used for the lock, the
// atual flag and the numbering, so it must be the number of the quote AutoOrcTez. The steps depend
// on their order: lock, clear the current mark, copy, then number the copy.
qint32 GeraRevisaoOrcTez(ContextoSistema& ctx, qint32 AutoOrcTez, qint32 Orcamento, const QString& ObsRevisao,
                         qint32 Situacao)
{
    DBFunc& db = ctx.BancoPrincipal();
    Ampulheta ampulheta;
    try {
        GuardaTransacao transacao(db);
        // One revision of a quote number at a time: a second one waits and numbers after it.
        db.ExecutaInstrucao(QStringLiteral("SELECT pg_advisory_xact_lock('cadorctezitem'::regclass::oid::integer, ?)"),
                            {Orcamento}, false)
            .ValorOuLanca();
        // Cleared before the copy, so the copied header also arrives with atual 0 and no two
        // revisions are marked current while this runs.
        db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctez SET atual = 0 WHERE orcamento = ? AND atual = 1"),
                            {Orcamento}, false)
            .ValorOuLanca();
        const qint32 novo = CopiaOrcamento(ctx, AutoOrcTez, false, Situacao);
        // The copy still has its source's revision when max is read, which does no harm: copying
        // revision 1 of a quote with revisions 0, 1 and 2 gives a maximum of 2, so the copy
        // becomes 3.
        if (novo != 0)
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadorctez SET atual = 1, revisao = (SELECT max(revisao) + 1"
                                               " FROM cadorctez WHERE orcamento = ?), obsrevisao = ?,"
                                               " criadoem = getdate(), criadopor = ? WHERE auto = ?"),
                                {Orcamento, ObsRevisao, ctx.NomeUsuario, novo}, false)
                .ValorOuLanca();
        if (!transacao.Confirma())
            return 0;
        return novo;
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("GeraRevisaoOrcTez"), &db);
        return 0;
    }
}

qint32 DuplicaOrcamento(ContextoSistema& ctx, qint32 AutoOrcTez)
{
    DBFunc& db = ctx.BancoPrincipal();
    // The status is looked up before the transaction opens; if it comes back as 0, CopiaOrcamento
    // leaves the source's status on the duplicate.
    const qint32 situacao = RetornaStatusOrcamento(ctx, StatusDesenvolvimento);
    Ampulheta ampulheta;
    try {
        GuardaTransacao transacao(db);
        const qint32 novo = CopiaOrcamento(ctx, AutoOrcTez, true, situacao);
        if (!transacao.Confirma())
            return 0;
        return novo;
    } catch (...) {
        TrataErro(ctx, std::current_exception(), QStringLiteral("DuplicaOrcamento"), &db);
        return 0;
    }
}

} // namespace ModuloOrcamento
