CREATE FUNCTION NovoCodFicha() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpartez') THEN
        INSERT INTO cadpartez (ultficha) SELECT max(nrorc) FROM cadficha;
    END IF;
    SELECT ultficha INTO v FROM cadpartez LIMIT 1;
    IF v IS NULL THEN
        SELECT coalesce(max(nrorc), 0) INTO v FROM cadficha;
    END IF;
    v := v + 1;
    UPDATE cadpartez SET ultficha = v;
    RETURN v;
END
$$;
