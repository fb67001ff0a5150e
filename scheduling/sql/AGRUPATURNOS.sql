-- Rebuilds CadCaleAgrupado: each shift of CadCale2 (Programado 0, on a workstation of a machine
-- group that is neither shipping nor outside service) gives its two working pieces around the
-- break, and a workstation's pieces that meet or overlap are merged into one continuous interval
-- (a piece lying inside another is absorbed, so no hour counts twice). Numbering restarts at 1.
-- The table lock makes a second rebuild wait for the first, so the rows are never doubled.
CREATE FUNCTION AGRUPATURNOS() RETURNS void
LANGUAGE plpgsql
-- a few set statements over many rows: compiling them (JIT) costs more than it saves
SET jit = off
AS $$
BEGIN
    LOCK TABLE cadcaleagrupado IN ACCESS EXCLUSIVE MODE;
    TRUNCATE cadcaleagrupado RESTART IDENTITY;
    INSERT INTO cadcaleagrupado (posto, inicio, fim)
    WITH pecas AS (
        SELECT c.posto, t.descricao, x.inicio, x.fim
        FROM cadcale2 c
        JOIN cadposto t ON t.codigo = c.posto
        JOIN cadgrumaq g ON g.codigo = t.tipo
        CROSS JOIN LATERAL (VALUES (c.inicio, c.iniciointervalo), (c.fimintervalo, c.fim)) x (inicio, fim)
        WHERE c.programado = 0 AND coalesce(g.tipo, 0) NOT IN (2, 3)
          AND x.inicio IS NOT NULL AND x.fim IS NOT NULL
    ), marcadas AS (
        -- a piece opens a new interval when it starts after every earlier piece has ended
        SELECT p.*,
               CASE WHEN p.inicio <= max(p.fim) OVER (PARTITION BY p.posto ORDER BY p.inicio, p.fim
                                                      ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)
                    THEN 0 ELSE 1 END AS novo
        FROM pecas p
    ), ilhas AS (
        SELECT m.*, sum(m.novo) OVER (PARTITION BY m.posto ORDER BY m.inicio, m.fim) AS ilha
        FROM marcadas m
    )
    SELECT i.posto, min(i.inicio), max(i.fim)
    FROM ilhas i
    GROUP BY i.posto, i.descricao, i.ilha
    ORDER BY i.descricao, i.posto, min(i.inicio);
END
$$;
