-- Open sales-order demand (ordinary form) of lines due in [INICIO, FIM): the promised date, else
-- the delivery date; a line without either never counts.
CREATE FUNCTION GET_COMPROMETIDO_VENDA_PERIODO(p_produto text, p_inicio timestamp, p_fim timestamp)
RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT sum(v.quant - coalesce(v.quantfat, 0)) FROM cadpedven v
                     WHERE v.produto = p_produto::citext AND v.fat = 0 AND v.quant <> coalesce(v.quantfat, 0)
                       AND coalesce(v.dtentrpro, v.dataentr) IS NOT NULL
                       AND (p_inicio IS NULL OR coalesce(v.dtentrpro, v.dataentr) >= p_inicio)
                       AND (p_fim IS NULL OR coalesce(v.dtentrpro, v.dataentr) < p_fim)), 0)::double precision
$$;
