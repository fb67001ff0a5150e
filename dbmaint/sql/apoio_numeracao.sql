-- Locks every row of a single-row parameter table for the caller's transaction (the counters
-- live there). An empty table has no row to lock: the first callers queue on an advisory lock
-- of the table, so only one of them inserts the row. False when the caller must insert it.
-- A CadPar row made so carries the step counter Ultimo (not null) at 1, which is what the
-- upgrade reads when CadPar has no row.
CREATE OR REPLACE FUNCTION vk_trava_parametros(tabela regclass) RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
    n integer;
BEGIN
    EXECUTE format('SELECT count(*) FROM (SELECT 1 FROM %s FOR UPDATE) t', tabela) INTO n;
    IF n > 0 THEN
        RETURN true;
    END IF;
    PERFORM pg_advisory_xact_lock(tabela::oid::integer, 0);
    EXECUTE format('SELECT count(*) FROM (SELECT 1 FROM %s FOR UPDATE) t', tabela) INTO n;
    RETURN n > 0;
END
$$;
