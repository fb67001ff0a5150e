-- Material still to be consumed by open service orders due in [INICIO, FIM); a null bound
-- leaves its side open, an order without a due date never counts.
CREATE FUNCTION GET_COMPROMETIDO_TORNAVO_PERIODO(p_produto text, p_inicio timestamp, p_fim timestamp) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_produto::citext = coalesce((SELECT t.mppadrao FROM cadpartez t LIMIT 1), '') THEN 0
                ELSE coalesce((SELECT sum(i.quant * p.quant - coalesce(i.quantbaixada, 0))
                               FROM cadositem i JOIN cadpos p ON p.auto = i.autopos JOIN cados o ON o.nrserv = p.nrserv
                               WHERE i.codigo = p_produto::citext AND o.situacao IN (0, 1)
                                 AND o.dtentr IS NOT NULL AND (p_inicio IS NULL OR o.dtentr >= p_inicio)
                                 AND (p_fim IS NULL OR o.dtentr < p_fim)), 0)
           END::double precision
$$;
