-- The next number not yet used as a title number: numbers already in cadconapa are skipped.
CREATE FUNCTION GETNEXTIDENTITY_CADAPA() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, id_cadapa) VALUES ('1', 0);
    END IF;
    SELECT coalesce(id_cadapa, 0) INTO v FROM cadpar LIMIT 1;
    LOOP
        v := v + 1;
        EXIT WHEN NOT EXISTS (SELECT 1 FROM cadconapa WHERE nrped = v);
    END LOOP;
    UPDATE cadpar SET id_cadapa = v;
    RETURN v;
END
$$;
