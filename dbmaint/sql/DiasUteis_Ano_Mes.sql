-- Monday-to-Friday days of a month (holidays not considered).
CREATE FUNCTION DiasUteis_Ano_Mes(p_ano text, p_mes text) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
    dia integer;
    texto text;
    n integer := 0;
BEGIN
    FOR dia IN 1..31 LOOP
        texto := p_ano || '/' || p_mes || '/' || dia::text;
        IF isdate(texto) = 1 AND datepart('weekday', texto) NOT IN (7, 1) THEN
            n := n + 1;
        END IF;
    END LOOP;
    RETURN n;
END
$$;
