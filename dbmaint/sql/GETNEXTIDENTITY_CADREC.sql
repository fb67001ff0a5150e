-- The next number not yet used as a title number: numbers already in cadconrec are skipped.
CREATE FUNCTION GETNEXTIDENTITY_CADREC() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, id_cadrec) VALUES ('1', 0);
    END IF;
    SELECT coalesce(id_cadrec, 0) INTO v FROM cadpar LIMIT 1;
    LOOP
        v := v + 1;
        EXIT WHEN NOT EXISTS (SELECT 1 FROM cadconrec WHERE nrped = v);
    END LOOP;
    UPDATE cadpar SET id_cadrec = v;
    RETURN v;
END
$$;
