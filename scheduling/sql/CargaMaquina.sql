-- The load of each active workstation over whole days from p_inicio to p_fim (one company, or
-- all when p_empresa is null; a workstation without company is never listed): the hours of its
-- working intervals (C) and of its load pieces (L) that overlap the period, whole lengths, each
-- at most the period's whole hours H, L at most C. Rows of (Codigo, Descricao, CargaAlocada = L,
-- Disponivel = C - L, Horas = H - C) by description. Run AGRUPATURNOS and SEPARAPROGCARGA first.
-- Lengths are DATEDIFF's minutes (minute boundaries crossed), written out so they stay inline, on
-- the float seconds (exact at these sizes) rather than numeric ones.
CREATE FUNCTION CargaMaquina(p_inicio timestamp, p_fim timestamp, p_empresa integer DEFAULT NULL)
RETURNS TABLE (codigo citext, descricao citext, cargaalocada numeric, disponivel numeric, horas numeric)
LANGUAGE plpgsql STABLE
-- a few set statements over many rows: compiling them (JIT) costs more than it saves
SET jit = off
AS $$
DECLARE
    de timestamp := date_trunc('day', p_inicio);
    ate timestamp := date_trunc('day', p_fim) + interval '1 day';
    h numeric := datediff('hh', de, ate);
BEGIN
    RETURN QUERY
    WITH postos AS (
        SELECT t.codigo, t.descricao, row_number() OVER () AS id
        FROM cadposto t
        JOIN cadgrumaq g ON g.codigo = t.tipo
        WHERE t.inativo = 0 AND coalesce(g.tipo, 0) NOT IN (2, 3)
          AND t.empresa IS NOT NULL AND (p_empresa IS NULL OR t.empresa = p_empresa)
    ), grafias AS (
        -- each spelling of a code among the intervals and programs matched once to its
        -- workstation (codes are unique regardless of case), so the rows are grouped and joined
        -- on the spelling byte for byte
        SELECT x.grafia, t.id
        FROM (SELECT a.posto::text AS grafia FROM cadcaleagrupado a UNION SELECT p.posto::text FROM cadprogcarga p) x
        JOIN postos t ON t.codigo = x.grafia::citext
    ), capacidade_grafia AS (
        SELECT a.posto::text AS grafia, sum(floor(date_part('epoch', a.fim) / 60) - floor(date_part('epoch', a.inicio) / 60)) AS minutos
        FROM cadcaleagrupado a
        WHERE (a.inicio BETWEEN de AND ate) OR (a.fim BETWEEN de AND ate) OR (a.inicio < de AND a.fim > ate)
        GROUP BY a.posto::text
    ), capacidade AS (
        -- the minutes are whole numbers, so summing the spellings' sums gives the same figure
        SELECT g.id, sum(c.minutos)::numeric / 60.0 AS c
        FROM capacidade_grafia c
        JOIN grafias g ON g.grafia = c.grafia
        GROUP BY g.id
    ), programas AS (
        -- each load program's workstation once, as a number: a piece counts once for each
        -- workstation its load program is on
        SELECT DISTINCT p.seqauto, g.id FROM cadprogcarga p JOIN grafias g ON g.grafia = p.posto::text
    ), carga AS (
        SELECT x.id, sum(floor(date_part('epoch', s.fim) / 60) - floor(date_part('epoch', s.inicio) / 60))::numeric / 60.0 AS l
        FROM cadprogcargaseq s
        JOIN programas x ON x.seqauto = s.programa
        WHERE (s.inicio BETWEEN de AND ate) OR (s.fim BETWEEN de AND ate) OR (s.inicio < de AND s.fim > ate)
        GROUP BY x.id
    ), limites AS (
        SELECT t.codigo, t.descricao, least(coalesce(c.c, 0), h) AS c, least(coalesce(l.l, 0), h) AS l
        FROM postos t
        LEFT JOIN capacidade c ON c.id = t.id
        LEFT JOIN carga l ON l.id = t.id
    )
    SELECT x.codigo, x.descricao, least(x.l, x.c), x.c - least(x.l, x.c), h - x.c
    FROM limites x
    ORDER BY x.descricao, x.codigo;
END
$$;
