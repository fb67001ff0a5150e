-- Rebuilds CadCaleAgrupado: each shift of CadCale2 (Programado 0, on a workstation of a machine
-- group that is neither shipping nor outside service) gives its two working pieces around the
-- break, and a workstation's pieces that meet or overlap are merged into one continuous interval
-- (a piece lying inside another is absorbed, so no hour counts twice). Numbering restarts at 1,
-- by workstation description and code, then start.
-- Only the rows that differ from the stored ones are written: a row whose number, workstation
-- (spelled alike), start and end are already there stays as it is, so a rebuild over unchanged
-- shifts writes nothing, and the identity ends where a restart and the whole insert would leave
-- it. The table lock makes a second rebuild wait for the first, so the rows are never doubled.
CREATE FUNCTION AGRUPATURNOS() RETURNS void
LANGUAGE plpgsql
-- a few set statements over many rows: compiling them (JIT) costs more than it saves, and their
-- sorts fit in memory
SET jit = off
SET work_mem = '64MB'
AS $$
DECLARE
    total bigint;
BEGIN
    LOCK TABLE cadcaleagrupado IN ACCESS EXCLUSIVE MODE;
    DROP TABLE IF EXISTS vk_caleagrupado_novo;
    CREATE TEMP TABLE vk_caleagrupado_novo ON COMMIT DROP AS
    WITH postos AS (
        -- each workstation's place in the (description, code) order, as a number: the pieces
        -- are partitioned and sorted on it instead of folding the case-insensitive texts at
        -- every comparison
        SELECT t.codigo, dense_rank() OVER (ORDER BY t.descricao, t.codigo) AS ordem
        FROM cadposto t
        JOIN cadgrumaq g ON g.codigo = t.tipo
        WHERE coalesce(g.tipo, 0) NOT IN (2, 3)
    ), grafias AS (
        -- each spelling of a code among the shifts matched once to its workstation (codes are
        -- unique regardless of case), so the shifts are joined on the spelling byte for byte
        SELECT x.grafia, t.ordem
        FROM (SELECT DISTINCT c.posto::text AS grafia FROM cadcale2 c WHERE c.programado = 0) x
        JOIN postos t ON t.codigo = x.grafia::citext
    ), pecas AS (
        SELECT t.ordem, x.inicio, x.fim
        FROM cadcale2 c
        JOIN grafias t ON t.grafia = c.posto::text
        CROSS JOIN LATERAL (VALUES (c.inicio, c.iniciointervalo), (c.fimintervalo, c.fim)) x (inicio, fim)
        WHERE c.programado = 0 AND x.inicio IS NOT NULL AND x.fim IS NOT NULL
    ), marcadas AS (
        -- a piece opens a new interval when it starts after every earlier piece of its
        -- workstation has ended
        SELECT p.*,
               CASE WHEN p.inicio <= max(p.fim) OVER (PARTITION BY p.ordem ORDER BY p.inicio, p.fim
                                                      ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)
                    THEN 0 ELSE 1 END AS novo
        FROM pecas p
    ), ilhas AS (
        -- the intervals numbered across the workstations in their order: a workstation's first
        -- piece always opens one
        SELECT m.ordem, m.inicio, m.fim, sum(m.novo) OVER (ORDER BY m.ordem, m.inicio, m.fim) AS ilha
        FROM marcadas m
    ), intervalos AS (
        SELECT i.ilha, min(i.ordem) AS ordem, min(i.inicio) AS inicio, max(i.fim) AS fim
        FROM ilhas i
        GROUP BY i.ilha
    )
    SELECT row_number() OVER (ORDER BY x.ilha) AS auto, t.codigo AS posto, x.inicio, x.fim
    FROM intervalos x
    JOIN postos t ON t.ordem = x.ordem;

    IF EXISTS (SELECT 1 FROM cadcaleagrupado) THEN
        DELETE FROM cadcaleagrupado c
        WHERE NOT EXISTS (SELECT 1 FROM vk_caleagrupado_novo n
                          WHERE n.auto = c.auto AND n.posto::text COLLATE "C" = c.posto::text COLLATE "C"
                            AND n.inicio = c.inicio AND n.fim = c.fim);
    END IF;
    SELECT count(*) INTO total FROM vk_caleagrupado_novo;
    -- the rows kept are the new ones with their numbers: when all are kept there is nothing to add
    IF NOT EXISTS (SELECT 1 FROM cadcaleagrupado) THEN
        INSERT INTO cadcaleagrupado (auto, posto, inicio, fim) OVERRIDING SYSTEM VALUE
        SELECT n.auto, n.posto, n.inicio, n.fim
        FROM vk_caleagrupado_novo n
        ORDER BY n.auto;
    ELSIF (SELECT count(*) FROM cadcaleagrupado) < total THEN
        INSERT INTO cadcaleagrupado (auto, posto, inicio, fim) OVERRIDING SYSTEM VALUE
        SELECT n.auto, n.posto, n.inicio, n.fim
        FROM vk_caleagrupado_novo n
        WHERE NOT EXISTS (SELECT 1 FROM cadcaleagrupado c WHERE c.auto = n.auto)
        ORDER BY n.auto;
    END IF;
    PERFORM setval(pg_get_serial_sequence('cadcaleagrupado', 'auto'), greatest(total, 1), total > 0);
    DROP TABLE vk_caleagrupado_novo;
END
$$;
