-- Quantity of the order released for invoicing: the invoicing links of its root positions plus
-- what was invoiced on the order itself; 0 for an unknown order.
CREATE FUNCTION TOTAL_LIBERADO_OS_TORNAVO(p_nrserv integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT (coalesce((SELECT sum(f.quant)
                      FROM cadfattez f JOIN cadpos p ON p.auto = f.autopos
                      WHERE p.nrserv = p_nrserv AND p.pai = 0), 0)
            + coalesce((SELECT o.quantfat FROM cados o WHERE o.nrserv = p_nrserv), 0))::double precision
$$;
