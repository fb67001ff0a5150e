CREATE FUNCTION NovoCodPedCot() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, ultpedcot) SELECT '1', max(nrped) FROM cadpedcotacao;
    END IF;
    SELECT ultpedcot INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        SELECT coalesce(max(nrped), 0) INTO v FROM cadpedcotacao;
    END IF;
    v := v + 1;
    UPDATE cadpar SET ultpedcot = v;
    RETURN v;
END
$$;
