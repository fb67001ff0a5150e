-- Open sales-order demand (ordinary form) and internal order lines to invoice, each due in
-- [INICIO, FIM); a line without a due date never counts.
CREATE FUNCTION GET_COMPROMETIDO_PEDVEN_PERIODO(p_produto text, p_inicio timestamp, p_fim timestamp)
RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT (GET_COMPROMETIDO_VENDA_PERIODO(p_produto, p_inicio, p_fim)
          + coalesce((SELECT sum(i.quant - i.qtdfat - i.qtdlib)
                      FROM cadpeditem i JOIN cadped p ON p.nrped = i.nrped JOIN cadtipomov t ON t.auto = p.tipomov
                      WHERE i.codpro = p_produto::citext AND i.situacao = 0 AND p.situacao = 0 AND t.faturamento = 1
                        AND coalesce(i.dataentr, p.praent) IS NOT NULL
                        AND (p_inicio IS NULL OR coalesce(i.dataentr, p.praent) >= p_inicio)
                        AND (p_fim IS NULL OR coalesce(i.dataentr, p.praent) < p_fim)), 0))::double precision
$$;
