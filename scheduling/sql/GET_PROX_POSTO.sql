-- "<code> - <description>" of the workstation of the position's first sequence; null without one.
CREATE FUNCTION GET_PROX_POSTO(p_posicao integer) RETURNS citext
LANGUAGE sql STABLE AS $$
    SELECT (p.codigo || ' - ' || p.descricao)::citext
    FROM cadposto p
    WHERE p.codigo = (SELECT s.posto FROM cadseq s WHERE s.posicao = p_posicao AND s.sequencia IS NOT NULL
                      ORDER BY s.sequencia, s.auto LIMIT 1)
$$;
