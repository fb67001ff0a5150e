-- Percentage done of a position: by time (p_portempo 1) over its sequences that are neither
-- shipping nor outside services, else by booked pieces over all its sequences. Not capped.
CREATE FUNCTION GET_POSICAO_PERCENTUAL(p_posicao integer, p_portempo integer) RETURNS double precision
LANGUAGE plpgsql STABLE AS $$
DECLARE
    programado double precision;
    executado double precision;
BEGIN
    IF p_portempo = 1 THEN
        SELECT coalesce(sum(p.quant * s.tempo), 0) INTO programado
        FROM cadseq s
        JOIN cadpos p ON p.auto = s.posicao
        JOIN cadposto t ON t.codigo = s.posto
        JOIN cadgrumaq g ON g.codigo = t.tipo
        WHERE s.posicao = p_posicao AND g.tipo NOT IN (2, 3);
        -- running executions count up to now
        SELECT coalesce(sum(datediff('s', e.inicio, coalesce(e.fim, getdate())) / 60.0), 0) INTO executado
        FROM cadexe e
        JOIN cadseq s ON s.auto = e.programa
        JOIN cadposto t ON t.codigo = s.posto
        JOIN cadgrumaq g ON g.codigo = t.tipo
        WHERE s.posicao = p_posicao AND g.tipo NOT IN (2, 3);
    ELSE
        SELECT coalesce((SELECT count(*) FROM cadseq s WHERE s.posicao = p_posicao) * p.quant, 0) INTO programado
        FROM cadpos p WHERE p.auto = p_posicao;
        programado := coalesce(programado, 0);
        SELECT coalesce(sum(e.quant), 0) INTO executado
        FROM cadexe e JOIN cadseq s ON s.auto = e.programa
        WHERE s.posicao = p_posicao AND e.executando = 0;
    END IF;
    IF programado = 0 THEN
        programado := executado;
    END IF;
    IF programado = 0 THEN
        programado := 1;
    END IF;
    RETURN executado * 100 / programado;
END
$$;
