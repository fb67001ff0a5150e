-- The payments of payment term p_codprazo: the cash or down payment, then each instalment with
-- its days. A term that does not exist gives no row.
CREATE FUNCTION CadPra_Dias(p_codprazo integer)
RETURNS TABLE (codprazo integer, dias integer, perc double precision, qtdtot integer, parc citext)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    p record;
    d double precision;
    n integer;
BEGIN
    SELECT x.* INTO p FROM cadpra x WHERE x.codprazo = p_codprazo;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    d := coalesce(p.data1, 0);
    n := trunc(p.quantpar);
    codprazo := p_codprazo;
    qtdtot := n;
    IF d <> 0 THEN
        dias := 0;
        perc := d;
        parc := CASE WHEN d = 100 THEN 'Avista' ELSE 'Ent.' END;
        RETURN NEXT;
    END IF;
    perc := 100 - d;
    FOR c IN 1..coalesce(n, 0) LOOP
        dias := CASE c WHEN 1 THEN trunc(p.data2) WHEN 2 THEN p.dia2 WHEN 3 THEN p.dia3 WHEN 4 THEN p.dia4
                       WHEN 5 THEN p.dia5 WHEN 6 THEN p.dia6 ELSE dias + p.diasparc END;
        parc := c::text;
        RETURN NEXT;
    END LOOP;
END
$$;
