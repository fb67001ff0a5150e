-- Pieces booked by the executions that are not running on the position's first sequence (lowest
-- step; equal steps by lowest key); 0 when none.
CREATE FUNCTION GET_QTD_APONTADA_PC(p_posicao integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(e.quant), 0)::double precision
    FROM cadexe e
    WHERE e.executando = 0
      AND e.programa = (SELECT s.auto FROM cadseq s WHERE s.posicao = p_posicao AND s.sequencia IS NOT NULL
                        ORDER BY s.sequencia, s.auto LIMIT 1)
$$;
