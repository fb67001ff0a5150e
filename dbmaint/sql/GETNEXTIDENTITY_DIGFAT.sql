CREATE FUNCTION GETNEXTIDENTITY_DIGFAT() RETURNS double precision
LANGUAGE plpgsql AS $$
DECLARE
    v double precision;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, id_digfat) SELECT '1', coalesce(max(nrfat), 0) FROM cadpedfat;
    END IF;
    SELECT id_digfat INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        UPDATE cadpar SET id_digfat = (SELECT coalesce(max(nrfat), 0) FROM cadpedfat);
    END IF;
    UPDATE cadpar SET id_digfat = id_digfat + 1;
    SELECT id_digfat INTO v FROM cadpar LIMIT 1;
    RETURN v;
END
$$;
