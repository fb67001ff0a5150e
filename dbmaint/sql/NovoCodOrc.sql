CREATE FUNCTION NovoCodOrc() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, ultnrorc) SELECT '1', max(nrped) FROM cadorc;
    END IF;
    SELECT ultnrorc INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        SELECT coalesce(max(nrped), 0) INTO v FROM cadorc;
    END IF;
    v := v + 1;
    UPDATE cadpar SET ultnrorc = v;
    RETURN v;
END
$$;
