CREATE FUNCTION NovoCodPed_Grupo() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, ultcodped_grupo) SELECT '1', max(codped_grupo) FROM cadpedven;
    END IF;
    SELECT ultcodped_grupo INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        SELECT coalesce(max(codped_grupo), 0) INTO v FROM cadpedven;
    END IF;
    v := v + 1;
    UPDATE cadpar SET ultcodped_grupo = v;
    RETURN v;
END
$$;
