-- Material still to be consumed by the open service orders of one company.
CREATE FUNCTION GET_COMPROMETIDO_TORNAVO_EMPRESA(p_produto text, p_empresa integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_produto::citext = coalesce((SELECT t.mppadrao FROM cadpartez t LIMIT 1), '') THEN 0
                ELSE coalesce((SELECT sum(i.quant * p.quant - coalesce(i.quantbaixada, 0))
                               FROM cadositem i JOIN cadpos p ON p.auto = i.autopos JOIN cados o ON o.nrserv = p.nrserv
                               WHERE i.codigo = p_produto::citext AND o.situacao IN (0, 1) AND o.empresa = p_empresa), 0)
           END::double precision
$$;
