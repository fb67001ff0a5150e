-- Incoming supply of a product: open purchase-order lines and open internal order lines.
CREATE FUNCTION GET_COMPROMETIDO_PEDCOM(p_produto text) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT (coalesce((SELECT sum(c.quant - coalesce(c.quantfat, 0))
                      FROM cadcom c JOIN cadpedcom pc ON pc.nrped = c.nrped
                      WHERE c.produto = p_produto::citext AND pc.recebeu = 0 AND pc.tipo = 0
                        AND c.quant <> coalesce(c.quantfat, 0)), 0)
          + coalesce((SELECT sum(i.quant - i.qtdfat - i.qtdlib)
                      FROM cadpeditem i JOIN cadped p ON p.nrped = i.nrped JOIN cadtipomov t ON t.auto = p.tipomov
                      WHERE i.codpro = p_produto::citext AND i.situacao = 0 AND p.situacao = 0), 0))::double precision
$$;
