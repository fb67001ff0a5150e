-- 1 when no sequence of the position comes before the given step (the step need not exist).
CREATE FUNCTION GET_PRIMEIRA_OPERACAO(p_posicao integer, p_sequencia integer) RETURNS smallint
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM cadseq s WHERE s.posicao = p_posicao AND s.sequencia < p_sequencia)
                THEN 0 ELSE 1 END::smallint
$$;
