-- The key of the position's i-th step, counting distinct step values (equal steps: lowest key);
-- null when i is below 1 or the position has fewer steps.
CREATE FUNCTION PEGA_AUTO_SEQUENCIA(p_i integer, p_posicao integer) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT (SELECT s.auto FROM cadseq s WHERE s.posicao = p_posicao AND s.sequencia = d.sequencia
            ORDER BY s.auto LIMIT 1)
    FROM (SELECT DISTINCT s.sequencia FROM cadseq s WHERE s.posicao = p_posicao AND s.sequencia IS NOT NULL
          ORDER BY s.sequencia OFFSET greatest(p_i - 1, 0) LIMIT 1) d
    WHERE p_i >= 1
$$;
