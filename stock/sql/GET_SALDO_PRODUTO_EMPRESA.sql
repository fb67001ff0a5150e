-- Entries minus exits of a product in one company, each quantity first rounded to five decimals
-- (half away from zero) and summed exactly; 0 when none.
CREATE FUNCTION GET_SALDO_PRODUTO_EMPRESA(p_codigo text, p_empresa integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(CASE WHEN m.entrada <> 0 THEN round(m.quant, 5) ELSE -round(m.quant, 5) END), 0)::double precision
    FROM cadmovest m WHERE m.produto = p_codigo::citext AND m.idempresa = p_empresa
$$;
