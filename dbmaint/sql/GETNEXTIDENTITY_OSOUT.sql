CREATE FUNCTION GETNEXTIDENTITY_OSOUT() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, id_osout) SELECT '1', coalesce(max(id), 0) FROM cadasstec;
    END IF;
    SELECT id_osout INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        UPDATE cadpar SET id_osout = (SELECT coalesce(max(id), 0) FROM cadasstec);
    END IF;
    UPDATE cadpar SET id_osout = id_osout + 1;
    SELECT id_osout INTO v FROM cadpar LIMIT 1;
    RETURN v;
END
$$;
