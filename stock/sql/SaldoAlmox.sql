-- Entries minus exits of a product at one location, all companies; 0 when none.
CREATE FUNCTION SaldoAlmox(p_codpro text, p_idlocal integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT coalesce(sum(CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END), 0)::double precision
    FROM cadmovest m WHERE m.produto = p_codpro::citext AND m.idlocal = p_idlocal
$$;
