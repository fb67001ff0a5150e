-- A customer's open amount for the credit check: the unbilled value of the open internal-order
-- lines, the unpaid receivables and the open sales-order lines valued at their net unit price.
-- Kit rows add nothing: their value is already in the line's price.
CREATE FUNCTION GET_CLIENTE_VALOR_EM_ABERTO(p_cliente integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
SELECT (
    coalesce((SELECT sum((coalesce(i.quant, 0) - coalesce(i.qtdfat, 0))
                         * round(i.valor::numeric - i.valor::numeric / 100
                                 * (CASE WHEN coalesce(i."desc", 0) <> 0 THEN i."desc"
                                         ELSE coalesce(o."desc", 0) END)::numeric, 2))
                FROM cadped o
                JOIN cadpeditem i ON i.nrped = o.nrped
                JOIN cadtipomov t ON t.auto = o.tipomov
               WHERE o.codcli = p_cliente AND o.situacao = 0 AND i.situacao = 0 AND t.faturamento = 1), 0)
    + coalesce((SELECT sum(r.valor::numeric) FROM cadconrec r
                 WHERE r.pago = 0 AND r.cliente = p_cliente AND r.nrped IS NOT NULL
                   AND EXISTS (SELECT 1 FROM cadcli c WHERE c.codicli = r.cliente)), 0)
    + coalesce((SELECT sum((coalesce(v.quant, 0) - coalesce(v.quantfat, 0))
                           * round(v.unit::numeric - v.unit::numeric / 100 * coalesce(v.desconto, 0)::numeric, 2))
                  FROM cadpedven v
                 WHERE v.cliente = p_cliente AND coalesce(v.fat, 0) = 0
                   AND coalesce(v.quant, 0) <> coalesce(v.quantfat, 0)), 0)
)::double precision
$$;
