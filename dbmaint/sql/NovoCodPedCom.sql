CREATE FUNCTION NovoCodPedCom() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, ultpedcom) SELECT '1', max(nrped) FROM cadpedcom;
    END IF;
    SELECT ultpedcom INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        SELECT coalesce(max(nrped), 0) INTO v FROM cadpedcom;
    END IF;
    v := v + 1;
    UPDATE cadpar SET ultpedcom = v;
    RETURN v;
END
$$;
