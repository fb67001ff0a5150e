CREATE FUNCTION GETNEXTIDENTITY_OS3() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, id_os3) SELECT '1', coalesce(max(nrficha), 0) FROM cadordsev;
    END IF;
    SELECT id_os3 INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        UPDATE cadpar SET id_os3 = (SELECT coalesce(max(nrficha), 0) FROM cadordsev);
    END IF;
    UPDATE cadpar SET id_os3 = id_os3 + 1;
    SELECT id_os3 INTO v FROM cadpar LIMIT 1;
    RETURN v;
END
$$;
