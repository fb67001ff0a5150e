#include "dbmaint/RemocaoObjetos.h"

#include "core/dados/DBFunc.h"

bool RemoveObjetoBanco(DBFunc& db, TipoObjetoBanco tipo, const QString& nome)
{
    if (db.TipoBanco == kBancoArquivo)
        return true; // the file database holds no server objects
    const QString literal = db.LiteralTexto(nome.trimmed().toLower());
    QString bloco;
    switch (tipo) {
    case TipoObjetoBanco::Visao:
        bloco = QStringLiteral(
            "FOR r IN SELECT c.oid::regclass AS o FROM pg_class c WHERE c.relname = %1 AND c.relkind IN ('v','m') "
            "AND c.relnamespace = to_regnamespace(current_schema())::oid LOOP "
            "EXECUTE 'DROP VIEW IF EXISTS ' || r.o || ' CASCADE'; END LOOP;");
        break;
    case TipoObjetoBanco::Tabela:
        bloco = QStringLiteral(
            "FOR r IN SELECT c.oid::regclass AS o FROM pg_class c WHERE c.relname = %1 AND c.relkind IN ('r','p') "
            "AND c.relnamespace = to_regnamespace(current_schema())::oid LOOP "
            "EXECUTE 'DROP TABLE IF EXISTS ' || r.o; END LOOP;");
        break;
    case TipoObjetoBanco::Funcao:
    case TipoObjetoBanco::Procedimento:
        bloco = QStringLiteral(
            "FOR r IN SELECT p.oid::regprocedure AS o, p.prokind AS k FROM pg_proc p WHERE p.proname = %1 "
            "AND p.pronamespace = to_regnamespace(current_schema())::oid LOOP "
            "IF r.k = 'p' THEN EXECUTE 'DROP PROCEDURE IF EXISTS ' || r.o || ' CASCADE'; "
            "ELSE EXECUTE 'DROP FUNCTION IF EXISTS ' || r.o || ' CASCADE'; END IF; END LOOP;");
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
