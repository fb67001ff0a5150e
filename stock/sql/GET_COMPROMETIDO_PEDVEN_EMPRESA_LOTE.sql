-- Sales-order demand of one batch of a product in one company: open lines and their kit
-- components, ordinary form.
CREATE FUNCTION GET_COMPROMETIDO_PEDVEN_EMPRESA_LOTE(p_produto text, p_empresa integer, p_lote text)
RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT (coalesce((SELECT sum(v.quant - coalesce(v.quantfat, 0)) FROM cadpedven v
                      WHERE v.produto = p_produto::citext AND v.idempresa = p_empresa
                        AND coalesce(v.lote, '') = p_lote::citext AND v.fat = 0
                        AND v.quant <> coalesce(v.quantfat, 0)), 0)
          + coalesce((SELECT sum((v.quant - coalesce(v.quantfat, 0)) * coalesce(k.quant, 0))
                      FROM cadkitven k JOIN cadpedven v ON v.auto = k.nrmov
                      WHERE k.produto = p_produto::citext AND k.tipo = 'PV' AND v.idempresa = p_empresa
                        AND coalesce(v.lote, '') = p_lote::citext AND v.fat = 0
                        AND v.quant <> coalesce(v.quantfat, 0)), 0))::double precision
$$;
