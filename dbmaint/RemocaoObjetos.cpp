#include "dbmaint/RemocaoObjetos.h"

#include "core/base/ContextoSistema.h"
#include "core/base/Dialogos.h"
#include "core/dados/DBFunc.h"
#include "dbmaint/InstaladorObjetos.h"

#include <QSet>

namespace {

// What a drop would take with it, read from the server's dependency catalogue: the objects of
// the name (level 0) and, level by level, everything that depends on them (a view through its
// rule). One row per object, the deepest first, so dropping in this order never needs CASCADE.
const char* const kDependencias = R"SQL(
WITH RECURSIVE alvo(classid, objid) AS (%1),
dep(classid, objid, nivel) AS (
    SELECT classid, objid, 0 FROM alvo
    UNION ALL
    SELECT coalesce(r.classe, d.classid), coalesce(r.objeto, d.objid), dep.nivel + 1
      FROM dep
      JOIN pg_depend d ON d.refclassid = dep.classid AND d.refobjid = dep.objid AND d.deptype = 'n'
      LEFT JOIN LATERAL (SELECT 'pg_class'::regclass::oid AS classe, w.ev_class AS objeto FROM pg_rewrite w
                          WHERE d.classid = 'pg_rewrite'::regclass AND w.oid = d.objid) r ON true
     WHERE dep.nivel < 12 AND coalesce(r.objeto, d.objid) <> dep.objid
)
SELECT max(dep.nivel) AS nivel,
       CASE dep.classid
           WHEN 'pg_class'::regclass THEN (SELECT CASE c.relkind WHEN 'v' THEN 'V' WHEN 'm' THEN 'M' ELSE 'O' END
                                              FROM pg_class c WHERE c.oid = dep.objid)
           WHEN 'pg_proc'::regclass THEN (SELECT CASE p.prokind WHEN 'p' THEN 'P' ELSE 'F' END
                                             FROM pg_proc p WHERE p.oid = dep.objid)
           WHEN 'pg_trigger'::regclass THEN 'G' ELSE 'O' END AS tipo,
       CASE dep.classid
           WHEN 'pg_class'::regclass THEN (SELECT c.relname::text FROM pg_class c WHERE c.oid = dep.objid)
           WHEN 'pg_proc'::regclass THEN (SELECT p.proname::text FROM pg_proc p WHERE p.oid = dep.objid)
           WHEN 'pg_trigger'::regclass THEN (SELECT t.tgname::text FROM pg_trigger t WHERE t.oid = dep.objid)
       END AS nome,
       CASE dep.classid
           WHEN 'pg_class'::regclass THEN dep.objid::regclass::text
           WHEN 'pg_proc'::regclass THEN dep.objid::regprocedure::text
           WHEN 'pg_trigger'::regclass THEN (SELECT format('%I ON %s', t.tgname, t.tgrelid::regclass)
                                                FROM pg_trigger t WHERE t.oid = dep.objid)
       END AS alvo,
       pg_describe_object(dep.classid, dep.objid, 0) AS descricao
  FROM dep
 GROUP BY dep.classid, dep.objid
 ORDER BY 1 DESC
)SQL";

struct Dependente {
    int nivel = 0;
    QChar tipo;
    QString nome, alvo, descricao;
};

// The objects the installer creates, by kind letter and lower-case name.
const QSet<QString>& ObjetosDoSistema()
{
    static const QSet<QString> nomes = [] {
        QSet<QString> s;
        for (const InstaladorObjetos::Entrada& e : InstaladorObjetos::Entradas())
            for (const InstaladorObjetos::Objeto& o : e.objetos) {
                const QString nome = QString::fromLatin1(o.nome).toLower();
                switch (o.tipo) {
                case TipoObjetoBanco::Visao: s << QStringLiteral("V:") + nome << QStringLiteral("M:") + nome; break;
                case TipoObjetoBanco::Funcao:
                case TipoObjetoBanco::Procedimento:
                    s << QStringLiteral("F:") + nome << QStringLiteral("P:") + nome;
                    break;
                case TipoObjetoBanco::Gatilho: s << QStringLiteral("G:") + nome; break;
                case TipoObjetoBanco::Tabela: break;
                }
            }
        return s;
    }();
    return nomes;
}

QString Descreve(const Dependente& d)
{
    switch (d.tipo.toLatin1()) {
    case 'V': return QStringLiteral("a visão \"%1\"").arg(d.nome);
    case 'M': return QStringLiteral("a visão materializada \"%1\"").arg(d.nome);
    case 'F': return QStringLiteral("a função \"%1\"").arg(d.nome);
    case 'P': return QStringLiteral("o procedimento \"%1\"").arg(d.nome);
    case 'G': return QStringLiteral("o gatilho \"%1\"").arg(d.nome);
    default: return QStringLiteral("o objeto \"%1\"").arg(d.descricao);
    }
}

QString Comando(const Dependente& d)
{
    switch (d.tipo.toLatin1()) {
    case 'V': return QStringLiteral("DROP VIEW IF EXISTS ") + d.alvo;
    case 'M': return QStringLiteral("DROP MATERIALIZED VIEW IF EXISTS ") + d.alvo;
    case 'F': return QStringLiteral("DROP FUNCTION IF EXISTS ") + d.alvo;
    case 'P': return QStringLiteral("DROP PROCEDURE IF EXISTS ") + d.alvo;
    case 'G': return QStringLiteral("DROP TRIGGER IF EXISTS ") + d.alvo;
    default: return QString();
    }
}

// Drops the views, functions or procedures of the name without CASCADE: what depends on them
// and belongs to the system goes first (the installer creates it again after the upgrade); what
// depends on them and is someone else's keeps everything in place, and the message names it.
bool RemoveComDependentes(DBFunc& db, TipoObjetoBanco tipo, const QString& nome)
{
    // The name as a literal: one plain statement (the upgrade runs hundreds of these between
    // schema changes, which make a prepared one be prepared again every time).
    const QString alvos =
        (tipo == TipoObjetoBanco::Visao
             ? QStringLiteral("SELECT 'pg_class'::regclass::oid, c.oid FROM pg_class c WHERE c.relname = %1 "
                              "AND c.relkind IN ('v','m') AND c.relnamespace = "
                              "to_regnamespace(current_schema())::oid")
             : QStringLiteral("SELECT 'pg_proc'::regclass::oid, p.oid FROM pg_proc p WHERE p.proname = %1 "
                              "AND p.pronamespace = to_regnamespace(current_schema())::oid"))
            .arg(db.LiteralTexto(nome.trimmed().toLower()));
    // Most drops of the script find nothing (the installer creates the objects after it): a plain
    // look-up first spares the server planning the walk.
    const ResultadoBanco<RecordsetPtr> existe = db.ConsultaRecordset(QStringLiteral("SELECT EXISTS (%1)").arg(alvos));
    if (!existe)
        return false; // shown by the data-access object
    if (!existe.Valor()->Linhas().isEmpty() && !existe.Valor()->Linhas().first().value(0).toBool())
        return true;
    const ResultadoBanco<RecordsetPtr> r = db.ConsultaRecordset(QString::fromLatin1(kDependencias).arg(alvos));
    if (!r)
        return false; // shown by the data-access object
    QVector<Dependente> lista;
    for (const auto& l : r.Valor()->Linhas()) {
        Dependente d;
        d.nivel = l.at(0).toInt();
        const QString tipo = l.at(1).toString();
        d.tipo = tipo.isEmpty() ? QLatin1Char('O') : tipo.at(0);
        d.nome = l.at(2).toString();
        d.alvo = l.at(3).toString();
        d.descricao = l.at(4).toString();
        lista << d;
    }
    if (lista.isEmpty())
        return true;

    QStringList comandos;
    for (const Dependente& d : lista) {
        // another overload of the name goes with it
        const bool doSistema = d.nivel == 0 || d.nome.compare(nome.trimmed(), Qt::CaseInsensitive) == 0
            || ObjetosDoSistema().contains(QString(d.tipo) + QLatin1Char(':') + d.nome.toLower());
        if (!doSistema || Comando(d).isEmpty()) {
            ContextoSistema& ctx = db.Contexto();
            ctx.dialogos->Mensagem(
                QStringLiteral("Não foi possível remover %1 \"%2\" para atualizá-lo: %3 depende "
                               "dele e não pertence ao sistema.\r\nRemova ou altere esse objeto e "
                               "abra o sistema novamente.")
                    .arg(tipo == TipoObjetoBanco::Visao ? QStringLiteral("a visão") : QStringLiteral("a função"),
                         nome.trimmed(), Descreve(d)),
                Dialogos::Icone::Informacao, ctx.TituloPrograma);
            return false;
        }
        comandos << QStringLiteral("EXECUTE ") + db.LiteralTexto(Comando(d)) + QLatin1Char(';');
    }
    // one statement: the drops go together or not at all
    return db.ExecutaComando(
        QStringLiteral("DO $vk$ BEGIN ") + comandos.join(QLatin1Char(' ')) + QStringLiteral(" END $vk$"), true);
}

} // namespace

namespace {
// The lists alive, the newest first (one per data-access object as a rule).
ListaObjetosRemocao* g_listas = nullptr;
} // namespace

ListaObjetosRemocao::ListaObjetosRemocao(DBFunc& db) : m_db(db), m_anterior(g_listas)
{
    g_listas = this;
}

ListaObjetosRemocao::~ListaObjetosRemocao()
{
    ListaObjetosRemocao** p = &g_listas;
    while (*p && *p != this)
        p = &(*p)->m_anterior;
    if (*p)
        *p = m_anterior;
}

ListaObjetosRemocao* ListaObjetosRemocao::De(const DBFunc& db)
{
    for (ListaObjetosRemocao* l = g_listas; l; l = l->m_anterior)
        if (&l->m_db == &db)
            return l;
    return nullptr;
}

bool ListaObjetosRemocao::PodeExistir(TipoObjetoBanco tipo, const QString& nome)
{
    if (tipo == TipoObjetoBanco::Tabela)
        return true;
    if (!m_lida) {
        m_lida = true;
        m_nomes.clear();
        // the same names the drops look for: views and routines of the current schema by their
        // name, triggers by their lower-case name on any table
        const ResultadoBanco<RecordsetPtr> r = m_db.ConsultaRecordset(
            QStringLiteral("SELECT 'V:' || c.relname::text FROM pg_class c WHERE c.relkind IN ('v','m') AND "
                           "c.relnamespace = to_regnamespace(current_schema())::oid "
                           "UNION SELECT 'F:' || p.proname::text FROM pg_proc p WHERE "
                           "p.pronamespace = to_regnamespace(current_schema())::oid "
                           "UNION SELECT 'G:' || lower(t.tgname::text) FROM pg_trigger t WHERE NOT t.tgisinternal"),
            {}, false);
        m_valida = bool(r);
        if (r)
            for (const auto& l : r.Valor()->Linhas())
                m_nomes.insert(l.at(0).toString());
    }
    if (!m_valida)
        return true;
    const QString chave = nome.trimmed().toLower();
    switch (tipo) {
    case TipoObjetoBanco::Visao: return m_nomes.contains(QStringLiteral("V:") + chave);
    case TipoObjetoBanco::Funcao:
    case TipoObjetoBanco::Procedimento: return m_nomes.contains(QStringLiteral("F:") + chave);
    case TipoObjetoBanco::Gatilho: return m_nomes.contains(QStringLiteral("G:") + chave);
    case TipoObjetoBanco::Tabela: break;
    }
    return true;
}

bool RemoveObjetoBanco(DBFunc& db, TipoObjetoBanco tipo, const QString& nome)
{
    if (db.TipoBanco == kBancoArquivo)
        return true; // the file database holds no server objects
    if (ListaObjetosRemocao* lista = ListaObjetosRemocao::De(db)) {
        if (!lista->PodeExistir(tipo, nome))
            return true;
        lista->Esquece();
    }
    const QString literal = db.LiteralTexto(nome.trimmed().toLower());
    QString bloco;
    switch (tipo) {
    case TipoObjetoBanco::Visao:
    case TipoObjetoBanco::Funcao:
    case TipoObjetoBanco::Procedimento: return RemoveComDependentes(db, tipo, nome);
    case TipoObjetoBanco::Tabela:
        bloco = QStringLiteral(
            "FOR r IN SELECT c.oid::regclass AS o FROM pg_class c WHERE c.relname = %1 AND c.relkind IN ('r','p') "
            "AND c.relnamespace = to_regnamespace(current_schema())::oid LOOP "
            "EXECUTE 'DROP TABLE IF EXISTS ' || r.o; END LOOP;");
        break;
    case TipoObjetoBanco::Gatilho:
        bloco = QStringLiteral(
            "FOR r IN SELECT t.tgname AS n, t.tgrelid::regclass AS o FROM pg_trigger t WHERE lower(t.tgname) = %1 "
            "AND NOT t.tgisinternal LOOP "
            "EXECUTE format('DROP TRIGGER IF EXISTS %I ON %s', r.n, r.o); END LOOP;");
        break;
    }
    return db.ExecutaComando(
        QStringLiteral("DO $$ DECLARE r record; BEGIN ") + bloco.arg(literal) + QStringLiteral(" END $$"), true);
}
