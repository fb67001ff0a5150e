-- ST base, ST value and ICMS that a resale of p_qtd_venda units passes on, averaged over the
-- newest purchases that make up the product's stock at the company. No handler: an error (a
-- purchase line of quantity 0) goes to the caller.
CREATE FUNCTION RETORNA_REPASSE_ST(p_codigo text, p_idempresa integer, p_qtd_venda double precision,
                                   OUT basest_final double precision, OUT vlrst_final double precision,
                                   OUT vlricms_final double precision)
LANGUAGE plpgsql AS $$
DECLARE
    codigo_pro citext := p_codigo;
    saldo double precision;
    retido boolean;
    acumulado double precision := 0;
    contada double precision;
    tot_base double precision := 0;
    tot_st double precision := 0;
    tot_icms double precision := 0;
    linha record;
BEGIN
    SELECT x.saldo INTO saldo FROM cadproemp x WHERE x.codigo = codigo_pro AND x.idempresa = p_idempresa LIMIT 1;
    SELECT coalesce(x.destacarrepassestretido, 0) <> 0 INTO retido FROM cadpar x LIMIT 1;
    retido := coalesce(retido, false);
    FOR linha IN
        SELECT coalesce(ni.quantida, 0)::double precision AS q,
               (coalesce(ni.basest, 0) + CASE WHEN retido THEN coalesce(ni.basestret, 0) ELSE 0 END) AS base,
               (coalesce(ni.vlrst, 0) + CASE WHEN retido THEN coalesce(ni.vlrstret, 0) ELSE 0 END) AS st,
               coalesce(ni.vlricms, 0) AS icms
          FROM cadnfei ni JOIN cadnfe ne ON ne.auto = ni.autocadnfe
         WHERE ni.codpro = codigo_pro AND ne.idempresa = p_idempresa
           AND EXISTS (SELECT 1 FROM cadnatope n
                        WHERE (n.natureza = ne.natopera OR n.natureza = ni.cfopitem) AND coalesce(n.somafat, 0) <> 0)
         ORDER BY ne.dtentr DESC, ne.auto DESC, ni.auto DESC
    LOOP
        acumulado := acumulado + linha.q;
        -- the purchase that reaches the stock counts only with what is still in it
        contada := CASE WHEN acumulado >= saldo THEN linha.q - (acumulado - saldo) ELSE linha.q END;
        tot_base := tot_base + linha.base / linha.q * contada;
        tot_st := tot_st + linha.st / linha.q * contada;
        tot_icms := tot_icms + linha.icms / linha.q * contada;
        EXIT WHEN acumulado >= saldo;
    END LOOP;
    IF saldo IS NULL THEN
        basest_final := NULL;
        vlrst_final := NULL;
        vlricms_final := NULL;
    ELSIF saldo = 0 THEN
        basest_final := 0;
        vlrst_final := 0;
        vlricms_final := 0;
    ELSE
        basest_final := tot_base / saldo * p_qtd_venda;
        vlrst_final := tot_st / saldo * p_qtd_venda;
        vlricms_final := tot_icms / saldo * p_qtd_venda;
    END IF;
END
$$;
