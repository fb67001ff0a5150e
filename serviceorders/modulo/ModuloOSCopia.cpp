// Copies and moves of positions. A copy is a few set-based statements over the map of copied
// positions, so an order of thousands of positions copies in one pass: every column the table
// holds is copied (read from the catalogue) except the key and those a copy resets. While the
// rows are written, a column that the copy resets anyway carries the source row's key, which
// gives the map from source to copy in the insert's RETURNING: Posicao for positions, Programa for
// material lines; sequences are written in the order of their source keys within a position and
// step number, which gives theirs.
#include "core/base/ContextoSistema.h"
#include "core/base/ErroSistema.h"
#include "core/base/ModuloGeral.h"
#include "core/base/Relogio.h"
#include "core/base/RuntimeVB.h"
#include "core/dados/DBFunc.h"
#include "core/dados/GuardaTransacao.h"
#include "core/dados/Recordset.h"
#include "core/dados/vbscript/ObjetoRecordsetVB.h"
#include "formkit/TextoDigitado.h"
#include "formkit/script/GanchoScript.h"
#include "formkit/script/ObjetosScript.h"
#include "formkit/script/clsScript.h"
#include "serviceorders/ServicosOS.h"
#include "serviceorders/modulo/ApoioModuloOS.h"
#include "serviceorders/modulo/ModuloOS.h"
#include "serviceorders/modulo/ModuloOSCopia.h"

#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <optional>

namespace ModuloOS {

using namespace Apoio;

namespace {

QString ArrayInteiros(const QVector<qint32>& v)
{
    QStringList t;
    t.reserve(v.size());
    for (qint32 i : v)
        t << QString::number(i);
    return QLatin1Char('{') + t.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Null entries keep the copied value.
QString ArrayReais(const QVector<QVariant>& v)
{
    QStringList t;
    t.reserve(v.size());
    for (const QVariant& x : v)
        t << (x.isNull() ? QStringLiteral("NULL") : QString::number(x.toDouble(), 'g', 17));
    return QLatin1Char('{') + t.join(QLatin1Char(',')) + QLatin1Char('}');
}

QVector<qint32> Origens(const MapaPosicoes& mapa)
{
    QVector<qint32> v;
    v.reserve(mapa.size());
    for (const PosicaoCopiada& p : mapa)
        v << p.Origem;
    return v;
}

QVector<qint32> Copias(const MapaPosicoes& mapa)
{
    QVector<qint32> v;
    v.reserve(mapa.size());
    for (const PosicaoCopiada& p : mapa)
        v << p.Copia;
    return v;
}

// One source position to copy: its parent among the sources and the quantities of the copy
// (Null keeps the copied value).
struct Fonte {
    qint32 Auto = 0;
    qint32 Pai = 0;
    qint32 Posicao = 0;
    QVariant Quant;
    QVariant QtdUnit;
};

// What the copy of a whole order (CopiaPosicoesOS) takes from the positions' insert: the copies
// the quantity refresh walks (NaArvore), and the source positions' material lines, keyed before
// the positions are written so that a copy's AutoOSItem goes in with its row: each source line
// (Linhas), the copy of its position (Copias) and the key of its copy (Novas), in the order of the
// sources and, within one, of the lines' keys, the order in which their insert drew them before.
struct CopiaDaOS {
    QVector<qint32> NaArvore;
    QVector<qint32> Linhas, Copias, Novas;
    // the source positions' sequences keyed the same way, in the order their insert took them
    // (the source's path, step number, key): each source sequence, the copy of its position and
    // the key of its copy
    QVector<qint32> Passos, PassosCopias, PassosNovos;
};

QString ArrayInteirosOuNulos(const QVector<qint32>& v)
{
    QStringList t;
    t.reserve(v.size());
    for (qint32 i : v)
        t << (i ? QString::number(i) : QStringLiteral("NULL"));
    return QLatin1Char('{') + t.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Inserts the copies of the positions into the order, each written once: its key is drawn
// before the insert (in the order of the sources), so Posicao and Pai go in with the row (a source
// parent mapped to its copy; Pai of the first taken as given when PaiPrimeiro >= 0). With Os (the
// copy of a whole order) the copies under a copied top get the quantities the quantity refresh
// (PPOSICAO_ATUALIZA_QUANTIDADE) gives them, the unit quantity times the parent's, so it finds
// them written; the keys, the walk and the material lines' keys come in one read, the dimensions
// are copied in the positions' statement (after the positions, as the statement's last step),
// and a copy whose source names one of its own lines in AutoOSItem names that line's copy.
// Answers the map in the order of the sources.
MapaPosicoes InserePosicoes(ContextoSistema& ctx, const QVector<Fonte>& fontes, qint32 NrServ, qint32 PaiPrimeiro,
                            bool LimpaAcabada, CopiaDaOS* Os = nullptr)
{
    DBFunc& db = Banco(ctx);
    // a copy in the walk whose quantity comes out null is written null, as the refresh writes it
    const QString quant = QStringLiteral("CASE WHEN m.nula THEN NULL ELSE coalesce(m.quant, s.quant) END");
    QHash<QString, QString> troca{
        {QStringLiteral("posicao"), QStringLiteral("m.novo")},
        {QStringLiteral("pai"), QStringLiteral("m.pai")},
        {QStringLiteral("quant"), quant},
        {QStringLiteral("qtdunit"), QStringLiteral("coalesce(m.qtdunit, s.qtdunit)")},
        {QStringLiteral("nrserv"), QStringLiteral("v.nrserv")},
        {QStringLiteral("mpagru"), QStringLiteral("NULL")},
        {QStringLiteral("hierarquia"), QStringLiteral("NULL")},
        {QStringLiteral("concluido"), QStringLiteral("0")},
        {QStringLiteral("rnc"), QStringLiteral("0")},
        {QStringLiteral("comrnc"), QStringLiteral("0")},
        {QStringLiteral("comsolrnc"), QStringLiteral("0")},
        {QStringLiteral("comrncposicao"), QStringLiteral("NULL")},
        {QStringLiteral("comsolrncposicao"), QStringLiteral("NULL")},
        {QStringLiteral("criadopor"), QStringLiteral("v.usuario")},
        {QStringLiteral("impressaem"), QStringLiteral("NULL")},
    };
    if (LimpaAcabada)
        troca.insert(QStringLiteral("acabada"), QStringLiteral("NULL"));
    const int n = fontes.size();
    QHash<qint32, int> indice; // source key -> its place among the sources
    for (int i = 0; i < n; ++i)
        indice.insert(fontes[i].Auto, i);
    QVector<qint32> autos(n), novos(n), pais(n), itens(n, 0);
    QVector<QVariant> quants(n), unitarias(n);
    QStringList nulas(n, QStringLiteral("f"));
    for (int i = 0; i < n; ++i) {
        const Fonte& f = fontes[i];
        autos[i] = f.Auto;
        quants[i] = f.Quant;
        unitarias[i] = f.QtdUnit;
    }
    // a copy without a parent among the copies (the first one's given as PaiPrimeiro)
    auto semPai = [&](int i) {
        return i == 0 && PaiPrimeiro >= 0 ? PaiPrimeiro == 0 : !indice.contains(fontes[i].Pai);
    };
    const QString chave = QStringLiteral("SELECT nextval(pg_get_serial_sequence('cadpos', 'auto'))::int"
                                         " FROM generate_series(1, ?)");
    QVector<QVector<QVariant>> lidas; // with Os: kind (1 key, 2 walk, 3 line), the key or line, the key drawn, the
                                      // quantity, the source's place, whether it is the source's AutoOSItem
    if (!Os) {
        const auto chaves = db.ConsultaArray(chave, {n}).ValorOuLanca();
        if (n > 0 && (chaves.isEmpty() || chaves[0].size() != n))
            throw ErroSistema(0, QStringLiteral("As chaves das posições copiadas não foram reservadas."),
                              QStringLiteral("ModuloOS.CopiaPosicoes"));
        for (int i = 0; i < n; ++i)
            novos[i] = chaves[0][i].toInt();
    } else {
        // the refresh walks down from a top (no parent), the unit quantity times the parent's
        // quantity in numeric(18,6) at every level, through the source's own tree; the keys of
        // the positions and of the material lines are drawn in the order the inserts took them
        QVector<qint32> topos;
        QVector<QVariant> unitariasTopo;
        for (int i = 0; i < n; ++i)
            if (semPai(i)) {
                topos << autos[i];
                unitariasTopo << unitarias[i];
            }
        lidas =
            db.ConsultaArray(
                  QStringLiteral(
                      // the lists through a one-row table: the plan does not depend on their
                      // lengths, so it is kept (planned for the lists' values it was made again at
                      // every copy, and took longer than the run)
                      "WITH RECURSIVE x AS MATERIALIZED (SELECT ?::int[] AS topos, ?::float8[] AS unitarias,"
                      " ?::int[] AS origens),"
                      " a AS ("
                      // every source read by its key: the statistics of a table holding a few
                      // orders led the planner to read the whole of it for the tops and the lines
                      " SELECT s.auto, coalesce(t.qtdunit, s.qtdunit)::numeric(18,6) AS q"
                      " FROM x CROSS JOIN LATERAL unnest(x.topos, x.unitarias) AS t(origem, qtdunit)"
                      " CROSS JOIN LATERAL (SELECT s.auto, s.qtdunit FROM cadpos s WHERE s.auto = t.origem OFFSET 0) s"
                      " UNION ALL"
                      " SELECT c.auto, (c.qtdunit::numeric(18,6) * a.q)::numeric(18,6)"
                      " FROM a CROSS JOIN x JOIN cadpos c ON c.pai = a.auto WHERE c.auto = ANY(x.origens))"
                      " SELECT 1, m.ordem, nextval(pg_get_serial_sequence('cadpos', 'auto'))::int,"
                      "  NULL::double precision, NULL::bigint, NULL::bool"
                      " FROM (SELECT m.ordem FROM x CROSS JOIN LATERAL unnest(x.origens) WITH ORDINALITY AS m(origem, "
                      "ordem)"
                      "  ORDER BY m.ordem OFFSET 0) m"
                      " UNION ALL SELECT 2, auto, NULL, q::double precision, NULL, NULL FROM a"
                      " UNION ALL SELECT 3, l.auto, nextval(pg_get_serial_sequence('cadositem', 'auto'))::int,"
                      "  NULL, l.ordem, l.principal"
                      " FROM (SELECT m.ordem, i.auto, i.auto = p.autoositem AS principal"
                      "  FROM x CROSS JOIN LATERAL unnest(x.origens) WITH ORDINALITY AS m(origem, ordem)"
                      "  CROSS JOIN LATERAL (SELECT p.autoositem FROM cadpos p WHERE p.auto = m.origem OFFSET 0) p"
                      "  CROSS JOIN LATERAL (SELECT i.auto FROM cadositem i WHERE i.autopos = m.origem OFFSET 0) i"
                      "  ORDER BY m.ordem, i.auto OFFSET 0) l"),
                  {ArrayInteiros(topos), ArrayReais(unitariasTopo), ArrayInteiros(autos)})
                .ValorOuLanca();
        int chaves = 0;
        if (!lidas.isEmpty())
            for (int k = 0; k < lidas[0].size(); ++k)
                if (lidas[0][k].toInt() == 1) {
                    const int g = lidas[1][k].toInt() - 1;
                    if (g >= 0 && g < n) {
                        novos[g] = lidas[2][k].toInt();
                        ++chaves;
                    }
                }
        if (chaves != n)
            throw ErroSistema(0, QStringLiteral("As chaves das posições copiadas não foram reservadas."),
                              QStringLiteral("ModuloOS.CopiaPosicoes"));
    }
    for (int i = 0; i < n; ++i) {
        const auto p = indice.constFind(fontes[i].Pai);
        pais[i] = i == 0 && PaiPrimeiro >= 0 ? PaiPrimeiro : (p == indice.cend() ? 0 : novos[*p]);
    }
    if (Os && !lidas.isEmpty())
        for (int k = 0; k < lidas[0].size(); ++k) {
            const int tipo = lidas[0][k].toInt();
            if (tipo == 2) {
                const auto p = indice.constFind(lidas[1][k].toInt());
                if (p == indice.cend())
                    continue;
                quants[*p] = lidas[3][k];
                if (lidas[3][k].isNull())
                    nulas[*p] = QStringLiteral("t");
                Os->NaArvore << novos[*p];
            } else if (tipo == 3) {
                const int i = lidas[4][k].toInt() - 1;
                if (i < 0 || i >= n)
                    continue;
                const qint32 nova = lidas[2][k].toInt();
                Os->Linhas << lidas[1][k].toInt();
                Os->Copias << novos[i];
                Os->Novas << nova;
                if (lidas[5][k].toBool())
                    itens[i] = nova;
            }
        }
    // a copy names the copy of its source's own line; any other AutoOSItem is copied as it is
    if (Os)
        troca.insert(QStringLiteral("autoositem"), QStringLiteral("coalesce(m.item, s.autoositem)"));
    const QString insert = InsertCopia(ctx, QStringLiteral("cadpos"), troca);
    const QString colunas = insert.mid(0, insert.indexOf(QStringLiteral(") SELECT ")));
    const QString valores = insert.mid(insert.indexOf(QStringLiteral(") SELECT ")) + 9);
    const QString origens = ArrayInteiros(autos), copias = ArrayInteiros(novos);
    // the order and the user are bound: one text for every copy, prepared once
    QString sql = QStringLiteral("WITH v AS (SELECT ?::int AS nrserv, ?::citext AS usuario)");
    QVariantList valoresSql{NrServ, ctx.NomeUsuario};
    if (Os) {
        // the dimensions: a step of the same statement, run after the positions are written
        sql += QStringLiteral(", d AS (")
            + InsertCopia(ctx, QStringLiteral("cadposdim"), {{QStringLiteral("autopos"), QStringLiteral("m.copia")}})
            + QStringLiteral(" FROM cadposdim s JOIN unnest(?::int[], ?::int[]) WITH ORDINALITY"
                             " AS m(origem, copia, ordem) ON m.origem = s.autopos"
                             " ORDER BY m.ordem, s.item, s.auto)");
        valoresSql << origens << copias;
    }
    const QString posicoes = colunas + QStringLiteral(", \"auto\") OVERRIDING SYSTEM VALUE SELECT ") + valores
        + QStringLiteral(", m.novo FROM v,"
                         " unnest(?::int[], ?::int[], ?::int[], ?::float8[], ?::float8[], ?::bool[], ?::int[])"
                         " WITH ORDINALITY AS m(origem, novo, pai, quant, qtdunit, nula, item, ordem)"
                         // each source by its key (a plan kept for any size would read them all)
                         " CROSS JOIN LATERAL (SELECT * FROM cadpos s WHERE s.auto = m.origem OFFSET 0) s"
                         " ORDER BY m.ordem");
    valoresSql << origens << copias << ArrayInteiros(pais) << ArrayReais(quants) << ArrayReais(unitarias)
               << QString(QLatin1Char('{') + nulas.join(QLatin1Char(',')) + QLatin1Char('}'))
               << ArrayInteirosOuNulos(itens);
    if (!Os) {
        db.ExecutaInstrucao(sql + QLatin1Char(' ') + posicoes, valoresSql).ValorOuLanca();
    } else {
        // the positions and the dimensions as the statement's steps, run after its read: the keys
        // of the source positions' sequences, drawn in the order their insert takes them (the
        // source's path, step number, key)
        valoresSql << origens;
        const auto passos =
            db.ConsultaArray(
                  sql + QStringLiteral(", posicoes AS (") + posicoes
                      + QStringLiteral(
                          ") SELECT q.auto, nextval(pg_get_serial_sequence('cadseq', 'auto'))::int, q.ordem"
                          " FROM (SELECT m.ordem, s.auto FROM unnest(?::int[]) WITH ORDINALITY AS m(origem, ordem)"
                          "  CROSS JOIN LATERAL (SELECT p.hierarquia FROM cadpos p WHERE p.auto = m.origem"
                          "   OFFSET 0) p"
                          "  CROSS JOIN LATERAL (SELECT s.auto, s.sequencia FROM cadseq s"
                          "   WHERE s.posicao = m.origem OFFSET 0) s"
                          "  ORDER BY p.hierarquia, s.sequencia, s.auto OFFSET 0) q"),
                  valoresSql)
                .ValorOuLanca();
        if (!passos.isEmpty())
            for (int k = 0; k < passos[0].size(); ++k) {
                const int i = passos[2][k].toInt() - 1;
                if (i < 0 || i >= n)
                    continue;
                Os->Passos << passos[0][k].toInt();
                Os->PassosNovos << passos[1][k].toInt();
                Os->PassosCopias << novos[i];
            }
    }

    MapaPosicoes mapa;
    for (int i = 0; i < n; ++i)
        mapa.append({fontes[i].Auto, novos[i], fontes[i].Posicao});
    return mapa;
}

void CopiaDimensoes(ContextoSistema& ctx, const MapaPosicoes& mapa)
{
    if (mapa.isEmpty())
        return;
    Banco(ctx)
        .ExecutaInstrucao(
            InsertCopia(ctx, QStringLiteral("cadposdim"), {{QStringLiteral("autopos"), QStringLiteral("m.copia")}})
                + QStringLiteral(" FROM cadposdim s JOIN unnest(?::int[], ?::int[]) WITH ORDINALITY"
                                 " AS m(origem, copia, ordem) ON m.origem = s.autopos"
                                 " ORDER BY m.ordem, s.item, s.auto"),
            {ArrayInteiros(Origens(mapa)), ArrayInteiros(Copias(mapa))})
        .ValorOuLanca();
}

// The material lines of the copied positions, each written once: a line bound to a sequence of
// its own position goes to that sequence's copy (SeqAntigas/SeqNovas, the map of the copied
// sequences), any other line to none; ProgramaAntigo keeps the source line's sequence. A copy's
// AutoOSItem names the copy of its source's line: the copies of a position's lines are written in
// the order of the source keys, so the n-th new line of a copy is the copy of the n-th line of its
// source.
void CopiaItens(ContextoSistema& ctx, const MapaPosicoes& mapa, const QVector<qint32>& SeqAntigas = {},
                const QVector<qint32>& SeqNovas = {})
{
    if (mapa.isEmpty())
        return;
    const QString origens = ArrayInteiros(Origens(mapa)), copias = ArrayInteiros(Copias(mapa));
    Banco(ctx)
        .ExecutaInstrucao(
            QStringLiteral(
                "WITH q AS MATERIALIZED (SELECT DISTINCT ON (x.antiga, n.posicao) x.antiga, x.nova, n.posicao"
                " FROM unnest(?::int[], ?::int[]) AS x(antiga, nova) JOIN cadseq n ON n.auto = x.nova"
                " ORDER BY x.antiga, n.posicao, x.nova),"
                " novas AS (")
                + InsertCopia(ctx, QStringLiteral("cadositem"),
                              {{QStringLiteral("programaantigo"), QStringLiteral("s.programa")},
                               {QStringLiteral("programa"), QStringLiteral("q.nova")},
                               {QStringLiteral("quantbaixada"), QStringLiteral("0")},
                               {QStringLiteral("autopos"), QStringLiteral("m.copia")}})
                + QStringLiteral(
                    // the source lines through the position's index, whatever the statistics say
                    " FROM unnest(?::int[], ?::int[]) WITH ORDINALITY AS m(origem, copia, ordem)"
                    " CROSS JOIN LATERAL (SELECT * FROM cadositem s WHERE s.autopos = m.origem OFFSET 0) s"
                    " LEFT JOIN q ON q.antiga = s.programa AND q.posicao = m.copia"
                    " ORDER BY m.ordem, s.auto RETURNING auto, autopos)"
                    " UPDATE cadpos c SET autoositem = n.auto"
                    " FROM (SELECT auto, autopos, row_number() OVER (PARTITION BY autopos ORDER BY auto) AS k"
                    "       FROM novas) n"
                    " JOIN unnest(?::int[], ?::int[]) AS m(origem, copia) ON m.copia = n.autopos"
                    " JOIN cadpos o ON o.auto = m.origem"
                    " JOIN (SELECT auto, autopos,"
                    "        row_number() OVER (PARTITION BY autopos ORDER BY auto) AS k"
                    "       FROM cadositem WHERE autopos = ANY(?::int[])) s"
                    "   ON s.autopos = m.origem AND s.k = n.k AND s.auto = o.autoositem"
                    " WHERE c.auto = m.copia"),
            {ArrayInteiros(SeqAntigas), ArrayInteiros(SeqNovas), origens, copias, origens, copias, origens})
        .ValorOuLanca();
}

// An InsertCopia text that also writes the key ("auto"), given as the select's last column.
QString ComChave(const QString& insert)
{
    const int fim = insert.indexOf(QStringLiteral(") SELECT "));
    return insert.left(fim) + QStringLiteral(", \"auto\") OVERRIDING SYSTEM VALUE SELECT ") + insert.mid(fim + 9);
}

// The status a copied sequence starts with, worked out in its insert from the source row (s, with
// s.primeiro: no step of its position comes before it), the copy of its position (c, with c.aberta:
// it has an open child) and its workstation (t): the rule of RetornaStatusSequencia over
// a copy, which starts unconcluded, unbooked and without executions, so only these decide: whether
// a step comes before it in the position (the copy holds every step of the source's position),
// whether its position has an open child, and, on a workstation that releases ahead, the released
// quantity the row carries.
QString StatusDaCopia(ContextoSistema& ctx, bool PorQuantidade)
{
    const QString padrao = !PorQuantidade && Ligado(ctx, QStringLiteral("StatusLBPadrao")) ? QStringLiteral("'LB'")
                                                                                           : QStringLiteral("'BL'");
    return QStringLiteral("CASE WHEN s.primeiro THEN CASE WHEN c.aberta THEN %1 ELSE 'LB' END"
                          " WHEN coalesce(t.antex, 0) <> 0 AND coalesce(s.qtdliberada, 0) > 0 THEN 'LB'"
                          " ELSE %1 END")
        .arg(padrao);
}

// Hook 1499 for each copied sequence, with the source sequences positioned on the one copied.
void Script1499(ContextoSistema& ctx, qint32 NrServDestino, qint32 NrServOrigem,
                const QVector<QPair<qint32, qint32>>& copiadas)
{
    clsScript script(&ctx);
    if (copiadas.isEmpty() || script.getScript(1499).trimmed().isEmpty())
        return;
    QVector<qint32> origens;
    for (const auto& [origem, copia] : copiadas)
        origens << origem;
    RecordsetPtr rst = Banco(ctx)
                           .ConsultaRecordset(QStringLiteral("SELECT * FROM cadseq WHERE auto = ANY(?::int[])"
                                                             " ORDER BY posicao, sequencia, auto"),
                                              {ArrayInteiros(origens)})
                           .ValorOuLanca();
    for (const auto& [origem, copia] : copiadas) {
        for (rst->MoveFirst(); !rst->Eof() && rst->Value(QStringLiteral("auto")).toInt() != origem;)
            rst->MoveNext();
        ExecutaGancho(ctx, nullptr, 1499,
                      {{"Col", std::make_shared<ColecaoVB>(QVariantList{NrServDestino, NrServOrigem, copia, origem})},
                       {"RstOri", std::make_shared<ObjetoRecordsetVB>(rst)}});
    }
}

// The sequences of the copied positions, reset as a copy starts unbooked, with their status. The
// copies of the positions in NaArvore (those the quantity refresh walks) are written with the time
// and released quantity the refresh gives a sequence that nothing was booked on yet: the time for
// the copy's quantity, and, on the first step of a position without children, its whole quantity
// (whole pieces for a unit counted in whole numbers), else nothing. The copies of one position
// and step number are written in the order of the source keys, so the n-th copy of a position and
// step is the copy of its n-th source row: the map from source to copy comes back in Antigas and
// Novas.
// The insert of the sequences' copies, up to its order: with Chaveadas each copy takes the key
// drawn for its source (k: the sources and their keys, bound after m), and only sources with a
// drawn key are copied.
QString InsertSequencias(ContextoSistema& ctx, qint32 NrServDestino, bool Chaveadas)
{
    const QString insert = InsertCopia(
        ctx, QStringLiteral("cadseq"),
        {{QStringLiteral("data"), QStringLiteral("v.data")},
         {QStringLiteral("apont2"), QStringLiteral("''")},
         {QStringLiteral("concluido"), QStringLiteral("0")},
         {QStringLiteral("autoagru"), QStringLiteral("NULL")},
         {QStringLiteral("status"), StatusDaCopia(ctx, UsaQtdAponOS(ctx, NrServDestino))},
         {QStringLiteral("nrserv"), QStringLiteral("v.nrserv")},
         {QStringLiteral("qtdapontada"), QStringLiteral("0")},
         {QStringLiteral("posicao"), QStringLiteral("m.copia")},
         {QStringLiteral("tempo"),
          QStringLiteral("CASE WHEN m.arvore THEN round((CASE WHEN c.quant = 0 THEN s.tempounitario"
                         " ELSE s.tempopreparo / c.quant + s.tempounitario END)::double precision, 3)"
                         " ELSE s.tempo END")},
         {QStringLiteral("qtdliberada"),
          QStringLiteral("CASE WHEN m.arvore THEN coalesce(CASE WHEN u.inteiro THEN floor(greatest(d.q, 0))"
                         " ELSE greatest(d.q, 0) END, 0)::double precision ELSE s.qtdliberada END")}});
    // Every row is read by its key or through the position's index, whatever the statistics say:
    // the plan is kept for the session, and one made while the tables were small read the whole
    // of CadPos three times for every copy. The children are looked up in scalar subqueries,
    // which are never turned into a hash of the table.
    return (Chaveadas ? ComChave(insert) + QStringLiteral(", k.novo") : insert)
        // with Chaveadas each position brings its sequences and their drawn keys and places, as
        // array texts read once a position
        + (Chaveadas ? QStringLiteral(" FROM v, unnest(?::int[], ?::int[], ?::bool[], ?::text[], ?::text[], ?::text[])"
                                      " AS m(origem, copia, arvore, passos, novos, ordens)"
                                      " CROSS JOIN LATERAL (SELECT m.passos::int[] AS passos, m.novos::int[] AS novos,"
                                      "  m.ordens::int[] AS ordens OFFSET 0) g")
                     : QStringLiteral(" FROM v, unnest(?::int[], ?::int[], ?::bool[]) AS m(origem, copia, arvore)"))
        + QStringLiteral(" CROSS JOIN LATERAL (SELECT p.hierarquia FROM cadpos p WHERE p.auto = m.origem OFFSET 0) p"
                         " CROSS JOIN LATERAL (SELECT c.quant, c.unidade,"
                         "   (SELECT 1 FROM cadpos f WHERE f.pai = c.auto AND coalesce(f.concluido, 0) = 0 LIMIT 1)"
                         "   IS NOT NULL AS aberta,"
                         "   (SELECT 1 FROM cadpos f WHERE f.pai = c.auto LIMIT 1) IS NOT NULL AS filhos"
                         "  FROM cadpos c WHERE c.auto = m.copia OFFSET 0) c"
                         // a first step: no step of its position has a lower number (none is lower
                         // than a step without one)
                         " CROSS JOIN LATERAL (SELECT s.*,"
                         "   NOT coalesce(s.sequencia > min(s.sequencia) OVER (), false) AS primeiro"
                         "  FROM cadseq s WHERE s.posicao = m.origem OFFSET 0) s")
        // the drawn key looked up among its position's own sequences, not joined with the whole
        // list: such a join was planned again at every call, for the list's length, and a look-up
        // in the whole list grew with the square of the order's size
        + (Chaveadas
               ? QStringLiteral(" JOIN LATERAL (SELECT array_position(g.passos, s.auto) AS j) y ON y.j IS NOT NULL"
                                " CROSS JOIN LATERAL (SELECT g.novos[y.j] AS novo, g.ordens[y.j] AS ordem) k")
               : QString())
        + QStringLiteral(" LEFT JOIN cadposto t ON t.codigo = s.posto"
                         " CROSS JOIN LATERAL (SELECT (SELECT u.inteiro = 1 FROM cadunidade u"
                         "   WHERE u.unidade = c.unidade LIMIT 1) AS inteiro) u"
                         " CROSS JOIN LATERAL (SELECT CASE WHEN NOT m.arvore THEN NULL WHEN s.primeiro AND NOT c.filhos"
                         "   THEN c.quant::numeric(18,6) ELSE 0::numeric(18,6) END AS q) d");
}

// The m of InsertSequencias: the copied positions, and whether the quantity refresh walks each.
QVariantList PosicoesDasSequencias(const MapaPosicoes& mapa, const QVector<qint32>& NaArvore)
{
    const QSet<qint32> naArvore(NaArvore.cbegin(), NaArvore.cend());
    QStringList arvore;
    for (const PosicaoCopiada& p : mapa)
        arvore << (naArvore.contains(p.Copia) ? QStringLiteral("t") : QStringLiteral("f"));
    return {ArrayInteiros(Origens(mapa)), ArrayInteiros(Copias(mapa)),
            QString(QLatin1Char('{') + arvore.join(QLatin1Char(',')) + QLatin1Char('}'))};
}

// The sequences of the copied positions, reset as a copy starts unbooked, with their status. The
// copies of the positions in NaArvore (those the quantity refresh walks) are written with the time
// and released quantity the refresh gives a sequence that nothing was booked on yet: the time for
// the copy's quantity, and, on the first step of a position without children, its whole quantity
// (whole pieces for a unit counted in whole numbers), else nothing. The copies of one position
// and step number are written in the order of the source keys, so the n-th copy of a position and
// step is the copy of its n-th source row: the map from source to copy comes back in Antigas and
// Novas.
void CopiaSequencias(ContextoSistema& ctx, const MapaPosicoes& mapa, qint32 NrServDestino,
                     const QVector<qint32>& NaArvore, QVector<qint32>& Antigas, QVector<qint32>& Novas)
{
    if (mapa.isEmpty())
        return;
    DBFunc& db = Banco(ctx);
    const QString origens = ArrayInteiros(Origens(mapa)), copias = ArrayInteiros(Copias(mapa));
    const auto r =
        db.ConsultaArray(
              QStringLiteral("WITH v AS (SELECT ?::timestamp AS data, ?::int AS nrserv), novas AS (")
                  + InsertSequencias(ctx, NrServDestino, false)
                  + QStringLiteral(" ORDER BY p.hierarquia, s.sequencia, s.auto RETURNING auto, posicao, sequencia)"
                                   " SELECT n.auto, o.auto FROM"
                                   " (SELECT auto, posicao, sequencia,"
                                   "   row_number() OVER (PARTITION BY posicao, sequencia ORDER BY auto) AS k"
                                   "  FROM novas) n"
                                   " JOIN (SELECT s.auto, m.copia, s.sequencia,"
                                   "   row_number() OVER (PARTITION BY s.posicao, s.sequencia ORDER BY s.auto) AS k"
                                   "  FROM unnest(?::int[], ?::int[]) AS m(origem, copia)"
                                   "  CROSS JOIN LATERAL (SELECT s.auto, s.posicao, s.sequencia FROM cadseq s"
                                   "   WHERE s.posicao = m.origem OFFSET 0) s) o"
                                   " ON o.copia = n.posicao AND o.sequencia IS NOT DISTINCT FROM n.sequencia"
                                   " AND o.k = n.k"
                                   " ORDER BY n.auto"),
              QVariantList{QDateTime(ctx.relogio->Hoje(), QTime(0, 0)), NrServDestino}
                  + PosicoesDasSequencias(mapa, NaArvore) + QVariantList{origens, copias})
            .ValorOuLanca();
    if (r.isEmpty())
        return;
    for (int i = 0; i < r[0].size(); ++i) {
        Novas << r[0][i].toInt();
        Antigas << r[1][i].toInt();
    }
}

// A whole order's copy (CopiaDaOS): the sequences and the material lines, both keyed beforehand,
// in one statement. Each line goes into the copy of its position with its drawn key, bound to the
// copy of its sequence as CopiaItens binds it (the copies' AutoOSItem went in with the positions);
// the sequences are written as CopiaSequencias writes them, each with its drawn key, as the
// statement's last step.
void CopiaSequenciasEItensChaveados(ContextoSistema& ctx, const MapaPosicoes& mapa, qint32 NrServDestino,
                                    const CopiaDaOS& Os)
{
    if (mapa.isEmpty())
        return;
    // the drawn sequences grouped by the copied position, in the map's order, each with its
    // place in the drawing (the order of the insert): per position three array texts
    QHash<qint32, int> lugar; // copy -> its place in the map
    for (int i = 0; i < mapa.size(); ++i)
        lugar.insert(mapa[i].Copia, i);
    QVector<QVector<int>> porPosicao(mapa.size());
    for (int g = 0; g < Os.Passos.size(); ++g) {
        const auto i = lugar.constFind(Os.PassosCopias[g]);
        if (i != lugar.cend())
            porPosicao[*i] << g;
    }
    QStringList passos, novos, ordens;
    for (const QVector<int>& grupo : porPosicao) {
        QVector<qint32> p, nv, o;
        for (int g : grupo) {
            p << Os.Passos[g];
            nv << Os.PassosNovos[g];
            o << g + 1;
        }
        passos << ArrayInteiros(p);
        novos << ArrayInteiros(nv);
        ordens << ArrayInteiros(o);
    }
    // an array of array texts, each quoted
    auto textos = [](const QStringList& t) -> QString {
        return QStringLiteral("{\"") + t.join(QStringLiteral("\",\"")) + QStringLiteral("\"}");
    };
    // each line's copied position's sequences and their keys
    QStringList passosLinhas, novosLinhas;
    for (qint32 copia : Os.Copias) {
        const int i = lugar.value(copia, -1);
        passosLinhas << (i < 0 ? QStringLiteral("{}") : passos[i]);
        novosLinhas << (i < 0 ? QStringLiteral("{}") : novos[i]);
    }
    const QVariantList sequencias = QVariantList{QDateTime(ctx.relogio->Hoje(), QTime(0, 0)), NrServDestino}
        + PosicoesDasSequencias(mapa, Os.NaArvore) + QVariantList{textos(passos), textos(novos), textos(ordens)};
    const QString v = QStringLiteral("WITH v AS (SELECT ?::timestamp AS data, ?::int AS nrserv)");
    if (Os.Linhas.isEmpty()) {
        Banco(ctx)
            .ExecutaInstrucao(v + QLatin1Char(' ') + InsertSequencias(ctx, NrServDestino, true)
                                  + QStringLiteral(" ORDER BY k.ordem"),
                              sequencias)
            .ValorOuLanca();
        return;
    }
    Banco(ctx)
        .ExecutaInstrucao(
            v + QStringLiteral(", passos AS (") + InsertSequencias(ctx, NrServDestino, true)
                + QStringLiteral(" ORDER BY k.ordem) ")
                + ComChave(InsertCopia(ctx, QStringLiteral("cadositem"),
                                       {{QStringLiteral("programaantigo"), QStringLiteral("s.programa")},
                                        {QStringLiteral("programa"), QStringLiteral("q.nova")},
                                        {QStringLiteral("quantbaixada"), QStringLiteral("0")},
                                        {QStringLiteral("autopos"), QStringLiteral("m.copia")}}))
                + QStringLiteral(
                    // each source line by its key; its sequence's copy among the copies of its
                    // position's sequences (none when it names a sequence of another position)
                    ", m.novo FROM unnest(?::int[], ?::int[], ?::int[], ?::text[], ?::text[]) WITH ORDINALITY"
                    " AS m(linha, copia, novo, passos, novos, ordem)"
                    " CROSS JOIN LATERAL (SELECT * FROM cadositem s WHERE s.auto = m.linha OFFSET 0) s"
                    " CROSS JOIN LATERAL (SELECT (m.novos::int[])[array_position(m.passos::int[], s.programa)] AS "
                    "nova) q"
                    " ORDER BY m.ordem"),
            sequencias
                + QVariantList{ArrayInteiros(Os.Linhas), ArrayInteiros(Os.Copias), ArrayInteiros(Os.Novas),
                               textos(passosLinhas), textos(novosLinhas)})
        .ValorOuLanca();
}

// The tables a copy writes, their columns read at once for its inserts.
const QStringList kTabelasCopiadas{QStringLiteral("cadpos"), QStringLiteral("cadposdim"), QStringLiteral("cadseq"),
                                   QStringLiteral("cadositem")};

// The sequences, then the material lines bound to their copies, then hook 1499 on each copied
// sequence; the copy's columns read at once (Colunas) end before the hook.
void CopiaSequenciasEItens(ContextoSistema& ctx, const MapaPosicoes& mapa, qint32 NrServOrigem, qint32 NrServDestino,
                           const CopiaDaOS* Os, std::optional<ColunasDaCopia>& Colunas)
{
    QVector<qint32> antigas, novas;
    if (Os) {
        CopiaSequenciasEItensChaveados(ctx, mapa, NrServDestino, *Os);
        antigas = Os->Passos;
        novas = Os->PassosNovos;
    } else {
        CopiaSequencias(ctx, mapa, NrServDestino, {}, antigas, novas);
        CopiaItens(ctx, mapa, antigas, novas);
    }
    Colunas.reset();
    QVector<QPair<qint32, qint32>> copiadas;
    copiadas.reserve(novas.size());
    for (int i = 0; i < novas.size(); ++i)
        copiadas.append({antigas[i], novas[i]});
    Script1499(ctx, NrServDestino, NrServOrigem, copiadas);
}

// Hook 1500; answers whether a script may have run (its source read before or after the run was
// not empty: the hooks' cache can be reloaded in between).
bool Script1500(ContextoSistema& ctx, const QVariantList& col)
{
    return ExecutaGancho(ctx, nullptr, 1500, {{"Col", std::make_shared<ColecaoVB>(col)}}).temScript;
}

void RecalculaTempos(ContextoSistema& ctx, qint32 NrServ)
{
    RecalculaTempoSequenciasOS(ctx, NrServ);
    QGuiApplication::restoreOverrideCursor();
}

// The branch of a position: its own path and every path of its order that begins with it.
const QString kRamo = QStringLiteral(" FROM cadpos WHERE nrserv = ? AND (auto = ? OR (coalesce(?, '') <> ''"
                                     " AND left(hierarquia, length(?)) = ?::citext))");

} // namespace

bool CopiaPosicoesOS(ContextoSistema& ctx, qint32 NrServOrigem, qint32 NrServDestino, qint32& Quantidade,
                     bool SomenteTopo)
{
    return CopiaPosicoesOS(ctx, NrServOrigem, NrServDestino, Quantidade, SomenteTopo, nullptr);
}

bool CopiaPosicoesOS(ContextoSistema& ctx, qint32 NrServOrigem, qint32 NrServDestino, qint32& Quantidade,
                     bool SomenteTopo, bool* TemposFinais)
{
    if (TemposFinais)
        *TemposFinais = false;
    DBFunc& db = Banco(ctx);
    const auto pos = db.ConsultaArray(QStringLiteral("SELECT auto, coalesce(pai, 0), quant, coalesce(posicao, 0)"
                                                     " FROM cadpos WHERE nrserv = ?%1 ORDER BY hierarquia, auto")
                                          .arg(SomenteTopo ? QStringLiteral(" AND coalesce(pai, 0) = 0") : QString()),
                                      {NrServOrigem})
                         .ValorOuLanca();
    if (pos.isEmpty() || pos[0].isEmpty())
        return true;

    QVector<Fonte> fontes;
    fontes.reserve(pos[0].size());
    double referencia = 1; // the old quantity of the top position read last
    for (int i = 0; i < pos[0].size(); ++i) {
        Fonte f;
        f.Auto = pos[0][i].toInt();
        f.Pai = pos[1][i].toInt();
        f.Posicao = pos[3][i].toInt();
        if (f.Pai == 0) {
            const qint32 antiga = pos[2][i].isNull() ? 0 : RuntimeVB::CLng(pos[2][i]);
            while (Quantidade <= 0) {
                const auto t = ctx.dialogos->InputBox(QStringLiteral("Digite a nova Quantidade para esta O.S."),
                                                      QStringLiteral("Quantidade de Peças"), QString::number(antiga));
                if (!t)
                    return false; // cancelled before anything was written
                bool ok = false;
                // asked again for what is no number as the number boxes read one ("1.5", never 15)
                const double v = TextoDigitado::Numero(*t).value_or(0);
                ok = v > 0;
                if (ok)
                    Quantidade = RuntimeVB::CLng(v);
            }
            referencia = qMax<double>(antiga, 1);
            f.Quant = f.QtdUnit = static_cast<double>(Quantidade);
        } else {
            f.Quant = Quantidade * pos[2][i].toDouble() / referencia;
        }
        fontes << f;
    }
    CopiaDaOS os;
    std::optional<ColunasDaCopia> colunas(std::in_place, ctx, kTabelasCopiadas);
    const MapaPosicoes mapa = InserePosicoes(ctx, fontes, NrServDestino, -1, false, &os);
    CopiaSequenciasEItens(ctx, mapa, NrServOrigem, NrServDestino, &os, colunas);

    MontaHierarquiaPosicao(ctx, NrServDestino);
    // the first top as numbered now, its quantities refreshed in the same statement (none: nothing)
    Executa(ctx,
            QStringLiteral("SELECT PPOSICAO_ATUALIZA_QUANTIDADE(t.auto) FROM (SELECT auto FROM cadpos WHERE nrserv = ?"
                           " AND coalesce(pai, 0) = 0 ORDER BY hierarquia, auto LIMIT 1) t"),
            {NrServDestino});
    RecalculaTempos(ctx, NrServDestino);
    CopiaAgrupamentosOS(ctx, NrServOrigem, mapa);
    // the groups touch only the grouping key, so without a hook the times stand as recomputed
    const bool gancho = Script1500(ctx, {NrServDestino, NrServOrigem});
    if (TemposFinais)
        *TemposFinais = !gancho;
    return true;
}

void CopiaRamoPosicao(ContextoSistema& ctx, qint32 Posicao, qint32 Pai, qint32 NrServDestino, double Quantidade,
                      bool SomentePosicao)
{
    DBFunc& db = Banco(ctx);
    const auto fonte = db.ConsultaArray(QStringLiteral("SELECT nrserv, hierarquia FROM cadpos WHERE auto = ?"),
                                        {Posicao})
                           .ValorOuLanca();
    if (fonte.isEmpty() || fonte[0].isEmpty())
        return;
    const QVariant origem = fonte[0][0], hierarquia = fonte[1][0];
    const auto pos = SomentePosicao
        ? db.ConsultaArray(QStringLiteral("SELECT auto, coalesce(pai, 0), quant, coalesce(posicao, 0), qtdunit"
                                          " FROM cadpos WHERE auto = ?"),
                           {Posicao})
              .ValorOuLanca()
        : db.ConsultaArray(QStringLiteral("SELECT auto, coalesce(pai, 0), quant, coalesce(posicao, 0), qtdunit") + kRamo
                               + QStringLiteral(" ORDER BY hierarquia, auto"),
                           {origem, Posicao, hierarquia, hierarquia, hierarquia})
              .ValorOuLanca();
    if (pos.isEmpty() || pos[0].isEmpty())
        return;

    QVector<Fonte> fontes;
    QHash<qint32, double> quantCopia; // source key -> the quantity its copy gets
    for (int i = 0; i < pos[0].size(); ++i) {
        Fonte f;
        f.Auto = pos[0][i].toInt();
        f.Pai = pos[1][i].toInt();
        f.Posicao = pos[3][i].toInt();
        if (Quantidade > 0) {
            const qint32 paiCopia = i == 0 ? Pai : (quantCopia.contains(f.Pai) ? -1 : 0);
            double q = Quantidade;
            if (paiCopia != 0) {
                const double quantPai = i == 0
                    ? db.ConsultaValor(QStringLiteral("SELECT coalesce(quant, 0) FROM cadpos WHERE auto = ?"), {Pai})
                          .ValorOuLanca()
                          .toDouble()
                    : quantCopia.value(f.Pai);
                q = quantPai * pos[4][i].toDouble();
            } else {
                f.QtdUnit = Quantidade;
            }
            f.Quant = q;
            quantCopia.insert(f.Auto, q);
        }
        fontes << f;
    }
    std::optional<ColunasDaCopia> colunas(std::in_place, ctx, kTabelasCopiadas);
    const MapaPosicoes mapa = InserePosicoes(ctx, fontes, NrServDestino, Pai, true);
    if (!mapa.isEmpty())
        AtualizaQuantidadePosicao(ctx, mapa.first().Copia);
    CopiaDimensoes(ctx, mapa);
    CopiaSequenciasEItens(ctx, mapa, origem.toInt(), NrServDestino, nullptr, colunas);

    MontaHierarquiaPosicao(ctx, NrServDestino);
    NumeraAcabadas(ctx, NrServDestino);
    RecalculaTempos(ctx, NrServDestino);
    Script1500(ctx, {NrServDestino});
}

void MovePosSeq(ContextoSistema& ctx, qint32 Posicao, qint32 NovoPai, qint32 NrServDestino)
{
    if ((NovoPai == 0 && NrServDestino == 0) || Posicao == NovoPai)
        return;
    DBFunc& db = Banco(ctx);
    try {
        const auto pos = db.ConsultaArray(QStringLiteral("SELECT nrserv, coalesce(pai, 0), hierarquia FROM cadpos"
                                                         " WHERE auto = ?"),
                                          {Posicao})
                             .ValorOuLanca();
        if (pos.isEmpty() || pos[0].isEmpty())
            return;
        const qint32 origem = pos[0][0].toInt();
        const qint32 destino = NrServDestino ? NrServDestino : origem;
        const QVariant hierarquia = pos[2][0];
        auto quantDe = [&db](qint32 pai) {
            return pai == 0
                ? 0.0
                : db.ConsultaValor(QStringLiteral("SELECT coalesce(quant, 0) FROM cadpos WHERE auto = ?"), {pai})
                      .ValorOuLanca()
                      .toDouble();
        };
        const bool apontada =
            db.ConsultaValor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM cadexe e JOIN cadseq s ON s.auto = e.programa"
                                            " WHERE s.posicao = ?)"),
                             {Posicao})
                .ValorOuLanca()
                .toBool();
        if (apontada && quantDe(NovoPai) != quantDe(pos[1][0].toInt())) {
            Mensagem(ctx, QStringLiteral("Não é possivel mover uma posição com apontamento e quantidades diferentes."),
                     Dialogos::Icone::Informacao);
            return;
        }

        GuardaTransacao trans(db);
        if (destino == origem) {
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadpos SET pai = ? WHERE auto = ?"), {NovoPai, Posicao})
                .ValorOuLanca();
        } else {
            // the branch, by its paths as they stand before the move
            const QString ramo = QStringLiteral("SELECT auto") + kRamo;
            const QVariantList chaves{origem, Posicao, hierarquia, hierarquia, hierarquia};
            db.ExecutaInstrucao(QStringLiteral("UPDATE cadseq SET nrserv = ? WHERE posicao IN (") + ramo
                                    + QLatin1Char(')'),
                                QVariantList{destino} + chaves)
                .ValorOuLanca();
            db.ExecutaInstrucao(
                  QStringLiteral("UPDATE cadpos SET nrserv = ?, pai = CASE WHEN auto = ? THEN ? ELSE pai END"
                                 " WHERE auto IN (")
                      + ramo + QLatin1Char(')'),
                  QVariantList{destino, Posicao, NovoPai} + chaves)
                .ValorOuLanca();
        }
        MontaHierarquiaPosicao(ctx, destino);
        AtualizaQuantidadePosicao(ctx, NovoPai ? NovoPai : Posicao);
        NumeraAcabadas(ctx, destino);
        trans.Confirma();
    } catch (...) {
        TrataErro(db.Contexto(), std::current_exception(), QStringLiteral("ModuloOS.MovePosSeq"), &db);
        if (db.TransacaoAtiva())
            db.RollBackTrans();
    }
}

void CalculaQuantChapa(ContextoSistema& ctx, qint32 Posicao, bool Mostra)
{
    DBFunc& db = Banco(ctx);
    const auto r =
        db.ConsultaArray(
              QStringLiteral("SELECT p.chapaw, p.chapah, p.largura, p.comprimento, coalesce(p.quant, 0),"
                             " p.hierarquia, p.nrserv"
                             " FROM cadpos p JOIN cadpro m ON m.codigo = p.mp"
                             " WHERE p.auto = ? AND m.tipoproduto = 1 AND coalesce(m.formato, 0) = 0"
                             " AND upper(trim(m.unidade)) IN ('PC', 'PÇ', 'PCS', 'PÇS', 'UN', 'UNI')"
                             " AND p.chapaw >= 1 AND p.chapah >= 1 AND p.largura >= 1 AND p.comprimento >= 1"),
              {Posicao})
            .ValorOuLanca();
    if (r.isEmpty() || r[0].isEmpty())
        return;
    auto* aproveitamento = ctx.Servicos().Procura<AproveitamentoChapa>();
    if (!aproveitamento) {
        LogSistema(db.Contexto(),
                   AproveitamentoChapa::Funcao() + QStringLiteral(" não está disponível nesta instalação: a posição ")
                       + QString::number(Posicao) + QStringLiteral(" ficou com a quantidade de chapas que tinha."));
        return;
    }
    const double w = r[0][0].toDouble(), h = r[1][0].toDouble();
    const double largura = qMax(w, h), altura = qMin(w, h);
    const double pl = r[2][0].toDouble(), pc = r[3][0].toDouble();
    const int primeira = aproveitamento->CalculaAproveitamento(largura, altura, pl, pc);
    const int segunda = aproveitamento->CalculaAproveitamento(largura, altura, pc, pl);
    int pecas = primeira > segunda ? primeira : segunda;
    if (pecas <= 0) {
        pecas = 1;
        if (Mostra)
            Mensagem(ctx,
                     QStringLiteral("A posição ") + r[5][0].toString() + QStringLiteral(" da O.S. ")
                         + r[6][0].toString()
                         + QStringLiteral(" está com dimensões de chapa inferior em relação as peças.\r\n"
                                          "É necessário alterar estes valores para corrigir o aproveitamento."),
                     Dialogos::Icone::Informacao);
    }
    const QString chapas = RuntimeVB::Format(r[4][0].toDouble() / pecas, QStringLiteral("0.0"));
    db.ExecutaInstrucao(QStringLiteral("UPDATE cadpos SET quantchapa = ? WHERE auto = ?"),
                        {RuntimeVB::CDbl(chapas), Posicao})
        .ValorOuLanca();
}

void CopiaItensPosicao(ContextoSistema& ctx, qint32 PosicaoOrigem, qint32 PosicaoDestino)
{
    CopiaItens(ctx, {{PosicaoOrigem, PosicaoDestino, PosicaoOrigem}});
}

void CopiaDimensoesPosicao(ContextoSistema& ctx, qint32 PosicaoOrigem, qint32 PosicaoDestino)
{
    CopiaDimensoes(ctx, {{PosicaoOrigem, PosicaoDestino, PosicaoOrigem}});
}

QVector<qint32> AgrupamentosDaOS(ContextoSistema& ctx, qint32 NrServ)
{
    const auto r = Banco(ctx)
                       .ConsultaArray(QStringLiteral("SELECT DISTINCT autoagru FROM cadseq WHERE nrserv = ?"
                                                     " AND coalesce(autoagru, 0) <> 0 ORDER BY 1"),
                                      {NrServ})
                       .ValorOuLanca();
    QVector<qint32> v;
    if (!r.isEmpty())
        for (const QVariant& x : r[0])
            v << x.toInt();
    return v;
}

bool AgrupamentoDeUmaOS(ContextoSistema& ctx, qint32 AutoAgru)
{
    return Banco(ctx)
        .ConsultaValor(QStringLiteral("SELECT count(DISTINCT nrserv) <= 1 FROM cadseq WHERE autoagru = ?"), {AutoAgru})
        .ValorOuLanca()
        .toBool();
}

qint32 RetornaSequenciaCopiada(ContextoSistema& ctx, qint32 Programa, const MapaPosicoes& Mapa)
{
    DBFunc& db = Banco(ctx);
    const auto s = db.ConsultaArray(QStringLiteral("SELECT posicao, sequencia FROM cadseq WHERE auto = ?"), {Programa})
                       .ValorOuLanca();
    if (s.isEmpty() || s[0].isEmpty())
        return 0;
    const qint32 posicao = s[0][0].toInt();
    for (const PosicaoCopiada& p : Mapa)
        if (p.Origem == posicao)
            return db
                .ConsultaValor(QStringLiteral("SELECT auto FROM cadseq WHERE posicao = ? AND sequencia = ?"
                                              " ORDER BY auto LIMIT 1"),
                               {p.Copia, s[1][0]})
                .ValorOuLanca()
                .toInt();
    return 0;
}

void CopiaAgrupamentosOS(ContextoSistema& ctx, qint32 NrServOrigem, const MapaPosicoes& Mapa)
{
    if (Mapa.isEmpty())
        return;
    DBFunc& db = Banco(ctx);
    for (qint32 chave : AgrupamentosDaOS(ctx, NrServOrigem)) {
        if (!AgrupamentoDeUmaOS(ctx, chave))
            continue;
        const QVariant posto = db.ConsultaValor(QStringLiteral("SELECT posto FROM cadseq WHERE autoagru = ?"
                                                               " ORDER BY auto LIMIT 1"),
                                                {chave})
                                   .ValorOuLanca();
        const qint32 tipo = RetornaTipoGrupoPosto(ctx, posto.toString());
        if (tipo != 9 && tipo != 15)
            continue;
        const qint32 nova = RetornaSequenciaCopiada(ctx, chave, Mapa);
        if (!nova)
            continue;
        db.ExecutaInstrucao(
              QStringLiteral("UPDATE cadseq n SET autoagru = ?"
                             " FROM cadseq s JOIN unnest(?::int[], ?::int[]) AS m(origem, copia)"
                             "   ON m.origem = s.posicao"
                             " WHERE s.autoagru = ? AND n.posicao = m.copia AND n.sequencia = s.sequencia"),
              {nova, ArrayInteiros(Origens(Mapa)), ArrayInteiros(Copias(Mapa)), chave})
            .ValorOuLanca();
    }
}

} // namespace ModuloOS
