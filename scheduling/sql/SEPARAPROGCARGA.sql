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
-- sorts and hashes fit in memory; the row counts of the day lists are unknown to the planner,
-- which would sort both sides of every join to merge them where hashing one side is enough
SET jit = off
SET work_mem = '64MB'
SET enable_mergejoin = off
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
    ), grafias_programa AS (
        -- each spelling of a code among the programs matched once to its workstation (codes are
        -- unique regardless of case), so the programs are joined on the spelling byte for byte
        SELECT x.grafia, t.id, t.ordem
        FROM (SELECT DISTINCT p.posto::text AS grafia FROM cadprogcarga p) x
        JOIN postos t ON t.codigo = x.grafia::citext
    ), grafias_intervalo AS (
        SELECT x.grafia, t.id
        FROM (SELECT DISTINCT a.posto::text AS grafia FROM cadcaleagrupado a) x
        JOIN postos t ON t.codigo = x.grafia::citext
    ), programas AS MATERIALIZED (
        -- each program's place in the numbering (workstation description, start, program) as one
        -- number, and its first and last day
        SELECT p.auto, p.seqauto, t.id AS posto, p.inicio, p.fim,
               row_number() OVER (ORDER BY t.ordem, p.inicio, p.auto) AS lugar,
               date_trunc('day', least(p.inicio, p.fim)) AS primeiro, date_trunc('day', greatest(p.inicio, p.fim)) AS ultimo
        FROM cadprogcarga p
        JOIN grafias_programa t ON t.grafia = p.posto::text
    ), intervalos AS MATERIALIZED (
        -- an interval of a workstation no listed program is on can touch none; its place among
        -- the intervals by start (the order of a program's pieces) as one number
        SELECT a.auto, t.id AS posto, a.inicio, a.fim, row_number() OVER (ORDER BY a.inicio, a.auto) AS lugar,
               date_trunc('day', a.inicio) AS primeiro, date_trunc('day', a.fim) AS ultimo
        FROM cadcaleagrupado a
        JOIN grafias_intervalo t ON t.grafia = a.posto::text
    ), dias_programa AS (
        -- the days each program covers: a program can only touch an interval on a day they
        -- share, so they are matched by workstation and day, not every pair compared; a list of
        -- days is made only for a program spanning more than one
        SELECT p.auto, p.posto, p.inicio, p.fim, p.primeiro AS dia
        FROM programas p
        WHERE p.ultimo >= p.primeiro
        UNION ALL
        SELECT p.auto, p.posto, p.inicio, p.fim, d.dia
        FROM programas p
        CROSS JOIN LATERAL generate_series(p.primeiro + interval '1 day', p.ultimo, interval '1 day') d (dia)
        WHERE p.ultimo > p.primeiro
    ), dias_seguintes AS MATERIALIZED (
        -- the days after the first of the intervals spanning several (night shifts among them)
        SELECT a.lugar, a.posto, a.inicio, a.fim, d.dia
        FROM intervalos a
        CROSS JOIN LATERAL generate_series(a.primeiro + interval '1 day', a.ultimo, interval '1 day') d (dia)
        WHERE a.ultimo > a.primeiro
    ), pares AS (
        -- a pair sharing several days is taken on the first of them only: the interval's first
        -- day when it starts on one of the program's days, else the program's first day, which
        -- is then a later day of an interval spanning several
        SELECT dp.auto, a.lugar, a.inicio, a.fim
        FROM dias_programa dp
        JOIN intervalos a ON a.posto = dp.posto AND a.primeiro = dp.dia
        WHERE a.ultimo >= a.primeiro
          AND ((dp.inicio >= a.inicio AND dp.inicio <= a.fim)
               OR (dp.inicio < a.inicio AND dp.fim > a.fim)
               OR (dp.fim >= a.inicio AND dp.fim <= a.fim))
        UNION ALL
        SELECT p.auto, d.lugar, d.inicio, d.fim
        FROM dias_seguintes d
        JOIN programas p ON p.posto = d.posto AND p.primeiro = d.dia
        WHERE (p.inicio >= d.inicio AND p.inicio <= d.fim)
              OR (p.inicio < d.inicio AND p.fim > d.fim)
              OR (p.fim >= d.inicio AND p.fim <= d.fim)
    ), tocados AS (
        -- each program with the intervals it touches in their order, in the one sort that also
        -- gives the numbering
        SELECT p.seqauto, p.inicio AS comeco, p.fim AS termino, x.inicio, x.fim,
               lag(x.lugar) OVER w AS anterior, lead(x.lugar) OVER w AS seguinte,
               row_number() OVER (ORDER BY p.lugar, x.lugar) AS numero
        FROM programas p
        LEFT JOIN pares x ON x.auto = p.auto
        WINDOW w AS (PARTITION BY p.lugar ORDER BY x.lugar)
    )
    -- one piece per touched interval when there are two or more (from the program's start to
    -- the first one's end, the ones between whole, from the last one's start to the program's
    -- end), else the program's own span
    SELECT t.numero AS auto, t.seqauto AS programa,
           CASE WHEN t.anterior IS NOT NULL THEN t.inicio ELSE t.comeco END AS inicio,
           CASE WHEN t.seguinte IS NOT NULL THEN t.fim ELSE t.termino END AS fim
    FROM tocados t;

    IF EXISTS (SELECT 1 FROM cadprogcargaseq) THEN
        DELETE FROM cadprogcargaseq c
        WHERE NOT EXISTS (SELECT 1 FROM vk_progcargaseq_novo n
                          WHERE n.auto = c.auto AND n.programa IS NOT DISTINCT FROM c.programa
                            AND n.inicio IS NOT DISTINCT FROM c.inicio AND n.fim IS NOT DISTINCT FROM c.fim);
    END IF;
    SELECT count(*) INTO total FROM vk_progcargaseq_novo;
    -- the rows kept are the new ones with their numbers: when all are kept there is nothing to add
    IF NOT EXISTS (SELECT 1 FROM cadprogcargaseq) THEN
        INSERT INTO cadprogcargaseq (auto, programa, inicio, fim) OVERRIDING SYSTEM VALUE
        SELECT n.auto, n.programa, n.inicio, n.fim
        FROM vk_progcargaseq_novo n
        ORDER BY n.auto;
    ELSIF (SELECT count(*) FROM cadprogcargaseq) < total THEN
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
