-- The plain mean of the position percentages of the order; null for an order without positions.
CREATE FUNCTION GET_OS_PERCENTUAL(p_nrserv integer, p_portempo integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT sum(get_posicao_percentual(p.auto, p_portempo))
           / CASE WHEN count(*) = 0 THEN 1 ELSE count(*) * 100 END::double precision * 100
    FROM cadpos p
    WHERE p.nrserv = p_nrserv
$$;
