CREATE FUNCTION GETNEXTIDENTITY_PEDVEN() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, id_pedven) SELECT '1', coalesce(max(nrped), 0) FROM cadpedven;
    END IF;
    SELECT id_pedven INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        UPDATE cadpar SET id_pedven = (SELECT coalesce(max(nrped), 0) FROM cadpedven);
    END IF;
    UPDATE cadpar SET id_pedven = id_pedven + 1;
    SELECT id_pedven INTO v FROM cadpar LIMIT 1;
    RETURN v;
END
$$;
