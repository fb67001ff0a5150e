-- Rebuilds CadProgCargaSeq: each load program on a workstation of a machine group that is neither
-- shipping nor outside service is cut along the working intervals it touches (CadCaleAgrupado,
-- bounds included): from its start to the first interval's end, every interval in between whole,
-- and from the last interval's start to its end. A program touching one interval or none is kept
-- as it is. Numbering restarts at 1; the table lock makes a second rebuild wait for the first.
CREATE FUNCTION SEPARAPROGCARGA() RETURNS void
LANGUAGE plpgsql AS $$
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
    ), tocados AS (
        SELECT p.auto, a.inicio, a.fim,
               row_number() OVER (PARTITION BY p.auto ORDER BY a.inicio, a.auto) AS k,
               count(*) OVER (PARTITION BY p.auto) AS n
        FROM programas p
        JOIN cadcaleagrupado a ON a.posto = p.posto
         AND ((p.inicio >= a.inicio AND p.inicio <= a.fim)
              OR (p.inicio < a.inicio AND p.fim > a.fim)
              OR (p.fim >= a.inicio AND p.fim <= a.fim))
    ), pecas AS (
        SELECT p.descricao, p.inicio AS ordem, p.auto, t.k,
               CASE WHEN t.k = 1 THEN p.inicio ELSE t.inicio END AS inicio,
               CASE WHEN t.k = t.n THEN p.fim ELSE t.fim END AS fim, p.seqauto
        FROM programas p JOIN tocados t ON t.auto = p.auto AND t.n >= 2
        UNION ALL
        SELECT p.descricao, p.inicio, p.auto, 1, p.inicio, p.fim, p.seqauto
        FROM programas p
        WHERE NOT EXISTS (SELECT 1 FROM tocados t WHERE t.auto = p.auto AND t.n >= 2)
    )
    SELECT x.seqauto, x.inicio, x.fim FROM pecas x ORDER BY x.descricao, x.ordem, x.auto, x.k;
END
$$;
