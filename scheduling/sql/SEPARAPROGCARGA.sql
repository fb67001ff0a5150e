-- Rebuilds CadProgCargaSeq: each load program on a workstation of a machine group that is neither
-- shipping nor outside service is cut along the working intervals it touches (CadCaleAgrupado,
-- bounds included): from its start to the first interval's end, every interval in between whole,
-- and from the last interval's start to its end. A program touching one interval or none is kept
-- as it is. Numbering restarts at 1; the table lock makes a second rebuild wait for the first.
CREATE FUNCTION SEPARAPROGCARGA() RETURNS void
LANGUAGE plpgsql
-- a few set statements over many rows: compiling them (JIT) costs more than it saves
SET jit = off
AS $$
BEGIN
    LOCK TABLE cadprogcargaseq IN ACCESS EXCLUSIVE MODE;
    TRUNCATE cadprogcargaseq RESTART IDENTITY;
    INSERT INTO cadprogcargaseq (programa, inicio, fim)
    WITH programas AS (
        SELECT p.auto, p.seqauto, p.posto, p.inicio, p.fim, t.descricao
        FROM cadprogcarga p
        JOIN cadposto t ON t.codigo = p.posto
        JOIN cadgrumaq g ON g.codigo = t.tipo
        WHERE coalesce(g.tipo, 0) NOT IN (2, 3)
    ), dias AS MATERIALIZED (
        -- the days each working interval covers: a program can only touch an interval on a day
        -- they share, so they are matched by workstation and day, not every pair compared
        SELECT a.auto, lower(a.posto::text) || '|' || d.dia::date::text AS chave
        FROM cadcaleagrupado a
        CROSS JOIN LATERAL generate_series(date_trunc('day', a.inicio), date_trunc('day', a.fim), interval '1 day') d (dia)
    ), dias_programa AS MATERIALIZED (
        SELECT p.auto, lower(p.posto::text) || '|' || pd.dia::date::text AS chave
        FROM programas p
        CROSS JOIN LATERAL generate_series(date_trunc('day', least(p.inicio, p.fim)),
                                           date_trunc('day', greatest(p.inicio, p.fim)), interval '1 day') pd (dia)
    ), casados AS MATERIALIZED (
        -- one key, workstation and day together, matched first and by itself: the day lists'
        -- sizes are unknown to the planner, which would otherwise pair every program and interval
        SELECT DISTINCT dp.auto, d.auto AS intervalo
        FROM dias_programa dp JOIN dias d ON d.chave = dp.chave
    ), pares AS (
        SELECT p.auto, a.auto AS intervalo, a.inicio, a.fim
        FROM casados c
        JOIN programas p ON p.auto = c.auto
        JOIN cadcaleagrupado a ON a.auto = c.intervalo
        WHERE (p.inicio >= a.inicio AND p.inicio <= a.fim)
           OR (p.inicio < a.inicio AND p.fim > a.fim)
           OR (p.fim >= a.inicio AND p.fim <= a.fim)
    ), tocados AS (
        SELECT x.auto, x.inicio, x.fim,
               row_number() OVER (PARTITION BY x.auto ORDER BY x.inicio, x.intervalo) AS k,
               count(*) OVER (PARTITION BY x.auto) AS n
        FROM pares x
    ), pecas AS (
        -- one piece per touched interval when there are two or more, else the program's own span
        SELECT p.descricao, p.inicio AS ordem, p.auto, coalesce(t.k, 1) AS k,
               CASE WHEN coalesce(t.n, 0) >= 2 AND t.k > 1 THEN t.inicio ELSE p.inicio END AS inicio,
               CASE WHEN coalesce(t.n, 0) >= 2 AND t.k < t.n THEN t.fim ELSE p.fim END AS fim, p.seqauto
        FROM programas p LEFT JOIN tocados t ON t.auto = p.auto
    )
    SELECT x.seqauto, x.inicio, x.fim FROM pecas x ORDER BY x.descricao, x.ordem, x.auto, x.k;
END
$$;
