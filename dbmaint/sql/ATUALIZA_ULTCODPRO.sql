-- Moves the product-code counter up to a code saved by hand; a code that is not a number, or is
-- 0, or is not above the counter, changes nothing.
CREATE FUNCTION ATUALIZA_ULTCODPRO(p_n text) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    atual numeric;
    novo numeric;
BEGIN
    IF castfloat(p_n) <> 0 THEN
        --trava registro
        PERFORM vk_trava_parametros('cadpar');
        SELECT coalesce(ultcodpro, 0) INTO atual FROM cadpar LIMIT 1;
        novo := replace(btrim(p_n), ',', '.')::numeric;
        IF novo > atual THEN
            UPDATE cadpar SET ultcodpro = novo;
        END IF;
    END IF;
    RETURN 0;
END
$$;
