-- Entries minus exits of a product over the locations that count towards stock; moves at a
-- location that does not exist (0, null, deleted) are left out; 0 when none.
CREATE FUNCTION get_Produto_Saldo_Liquido(p_codigo text) RETURNS numeric(18,6)
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END), 0)::numeric(18,6)
    FROM cadmovest m JOIN cadlocest l ON l.idlocal = m.idlocal
    WHERE m.produto = p_codigo::citext AND l.naocontaestoque = 0
$$;
