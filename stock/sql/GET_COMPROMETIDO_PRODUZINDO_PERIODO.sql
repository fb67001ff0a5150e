-- Quantity in production for open internal orders of types that produce service orders, due in
-- [INICIO, FIM) by the line's date, else the order's; a line without either never counts.
CREATE FUNCTION GET_COMPROMETIDO_PRODUZINDO_PERIODO(p_produto text, p_inicio timestamp, p_fim timestamp)
RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT sum(i.qtdos - i.qtdfat - i.qtdlib)
                     FROM cadpeditem i JOIN cadped p ON p.nrped = i.nrped JOIN cadtipomov t ON t.auto = p.tipomov
                     WHERE i.codpro = p_produto::citext AND i.situacao = 0 AND p.situacao = 0 AND t.semos = 0
                       AND coalesce(i.dataentr, p.praent) IS NOT NULL
                       AND (p_inicio IS NULL OR coalesce(i.dataentr, p.praent) >= p_inicio)
                       AND (p_fim IS NULL OR coalesce(i.dataentr, p.praent) < p_fim)), 0)::double precision
$$;
