-- Pieces booked on the sequence by finished executions; 0 when none.
CREATE FUNCTION GET_QTD_APONTADA_PROGRAMA(p_programa integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(e.quant), 0)::double precision
    FROM cadexe e
    WHERE e.programa = p_programa AND e.executando = 0 AND e.fim IS NOT NULL
$$;
