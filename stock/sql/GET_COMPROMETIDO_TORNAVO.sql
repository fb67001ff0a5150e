-- Material still to be consumed by open service orders (never the default raw material).
CREATE FUNCTION GET_COMPROMETIDO_TORNAVO(p_produto text) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_produto::citext = coalesce((SELECT t.mppadrao FROM cadpartez t LIMIT 1), '') THEN 0
                ELSE coalesce((SELECT sum(i.quant * p.quant - coalesce(i.quantbaixada, 0))
                               FROM cadositem i JOIN cadpos p ON p.auto = i.autopos JOIN cados o ON o.nrserv = p.nrserv
                               WHERE i.codigo = p_produto::citext AND o.situacao IN (0, 1)), 0)
           END::double precision
$$;
