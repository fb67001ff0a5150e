-- Rebuilds CadProgCargaSeq: each load program on a workstation of a machine group that is neither
-- shipping nor outside service is cut along the working intervals it touches (CadCaleAgrupado,
-- bounds included): from its start to the first interval's end, every interval in between whole,
-- and from the last interval's start to its end. A program touching one interval or none is kept
-- as it is. Numbering restarts at 1, by workstation description, program start, program and
-- piece. Only the rows that differ from the stored ones are written (a row whose number, program,
-- start and end are already there stays), so a rebuild over unchanged programs and intervals
-- writes nothing; the identity ends where a restart and the whole insert would leave it. The
-- table lock makes a second rebuild wait for the first.
CREATE FUNCTION SEPARAPROGCARGA() RETURNS void
LANGUAGE plpgsql
-- a few set statements over many rows: compiling them (JIT) costs more than it saves, and their
-- sorts and hashes fit in memory
SET jit = off
SET work_mem = '64MB'
AS $$
DECLARE
    total bigint;
BEGIN
    LOCK TABLE cadprogcargaseq IN ACCESS EXCLUSIVE MODE;
    DROP TABLE IF EXISTS vk_progcargaseq_novo;
    CREATE TEMP TABLE vk_progcargaseq_novo ON COMMIT DROP AS
    WITH postos AS (
        -- a number per workstation (the matching key) and its place in the description order
        -- (the sort key): neither folds the case-insensitive texts at each comparison
        SELECT t.codigo, row_number() OVER (ORDER BY t.codigo) AS id, dense_rank() OVER (ORDER BY t.descricao) AS ordem
        FROM cadposto t
        JOIN cadgrumaq g ON g.codigo = t.tipo
        WHERE coalesce(g.tipo, 0) NOT IN (2, 3)
    ), programas AS MATERIALIZED (
        SELECT p.auto, p.seqauto, t.id AS posto, t.ordem, p.inicio, p.fim
        FROM cadprogcarga p
        JOIN postos t ON t.codigo = p.posto
    ), intervalos AS MATERIALIZED (
        -- an interval of a workstation no listed program is on can touch none
        SELECT a.auto, t.id AS posto, a.inicio, a.fim
        FROM cadcaleagrupado a
        JOIN postos t ON t.codigo = a.posto
    ), dias AS MATERIALIZED (
        -- the days each working interval covers: a program can only touch an interval on a day
        -- they share, so they are matched by workstation and day, not every pair compared
        SELECT a.auto, a.posto, a.inicio, a.fim, date_trunc('day', a.inicio) AS primeiro, d.dia
        FROM intervalos a
        CROSS JOIN LATERAL generate_series(date_trunc('day', a.inicio), date_trunc('day', a.fim), interval '1 day') d (dia)
    ), dias_programa AS MATERIALIZED (
        SELECT p.auto, p.posto, p.inicio, p.fim, date_trunc('day', least(p.inicio, p.fim)) AS primeiro, pd.dia
        FROM programas p
        CROSS JOIN LATERAL generate_series(date_trunc('day', least(p.inicio, p.fim)),
                                           date_trunc('day', greatest(p.inicio, p.fim)), interval '1 day') pd (dia)
    ), pares AS (
        -- workstation and day matched by themselves (the day lists' sizes are unknown to the
        -- planner, which would otherwise pair every program and interval); a pair sharing several
        -- days is taken on the first of them only
        SELECT dp.auto, d.auto AS intervalo, d.inicio, d.fim
        FROM dias_programa dp
        JOIN dias d ON d.posto = dp.posto AND d.dia = dp.dia
        WHERE dp.dia = greatest(dp.primeiro, d.primeiro)
          AND ((dp.inicio >= d.inicio AND dp.inicio <= d.fim)
               OR (dp.inicio < d.inicio AND dp.fim > d.fim)
               OR (dp.fim >= d.inicio AND dp.fim <= d.fim))
    ), tocados AS (
        SELECT x.auto, x.inicio, x.fim,
               row_number() OVER (PARTITION BY x.auto ORDER BY x.inicio, x.intervalo) AS k,
               count(*) OVER (PARTITION BY x.auto) AS n
        FROM pares x
    ), pecas AS (
        -- one piece per touched interval when there are two or more, else the program's own span
        SELECT p.ordem, p.inicio AS comeco, p.auto, coalesce(t.k, 1) AS k,
               CASE WHEN coalesce(t.n, 0) >= 2 AND t.k > 1 THEN t.inicio ELSE p.inicio END AS inicio,
               CASE WHEN coalesce(t.n, 0) >= 2 AND t.k < t.n THEN t.fim ELSE p.fim END AS fim, p.seqauto
        FROM programas p LEFT JOIN tocados t ON t.auto = p.auto
    )
    SELECT row_number() OVER (ORDER BY x.ordem, x.comeco, x.auto, x.k) AS auto, x.seqauto AS programa, x.inicio,
           x.fim
    FROM pecas x;

    DELETE FROM cadprogcargaseq c
    WHERE NOT EXISTS (SELECT 1 FROM vk_progcargaseq_novo n
                      WHERE n.auto = c.auto AND n.programa IS NOT DISTINCT FROM c.programa
                        AND n.inicio IS NOT DISTINCT FROM c.inicio AND n.fim IS NOT DISTINCT FROM c.fim);
    SELECT count(*) INTO total FROM vk_progcargaseq_novo;
    -- the rows kept are the new ones with their numbers: when all are kept there is nothing to add
    IF (SELECT count(*) FROM cadprogcargaseq) < total THEN
        INSERT INTO cadprogcargaseq (auto, programa, inicio, fim) OVERRIDING SYSTEM VALUE
        SELECT n.auto, n.programa, n.inicio, n.fim
        FROM vk_progcargaseq_novo n
        WHERE NOT EXISTS (SELECT 1 FROM cadprogcargaseq c WHERE c.auto = n.auto)
        ORDER BY n.auto;
    END IF;
    PERFORM setval(pg_get_serial_sequence('cadprogcargaseq', 'auto'), greatest(total, 1), total > 0);
    DROP TABLE vk_progcargaseq_novo;
END
$$;
