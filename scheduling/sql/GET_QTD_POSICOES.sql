-- How many positions of the order hang directly under the given one.
CREATE FUNCTION GET_QTD_POSICOES(p_nrserv integer, p_posicao integer) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT count(*)::integer FROM cadpos p WHERE p.nrserv = p_nrserv AND p.pai = p_posicao
$$;
