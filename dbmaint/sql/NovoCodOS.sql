CREATE FUNCTION NovoCodOS() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpartez') THEN
        INSERT INTO cadpartez (ultos) SELECT max(nrserv) FROM cados;
    END IF;
    SELECT ultos INTO v FROM cadpartez LIMIT 1;
    IF v IS NULL THEN
        SELECT coalesce(max(nrserv), 0) INTO v FROM cados;
    END IF;
    v := v + 1;
    UPDATE cadpartez SET ultos = v;
    RETURN v;
END
$$;
