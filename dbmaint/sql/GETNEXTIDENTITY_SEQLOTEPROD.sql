-- The next production lot: one more than the counter (or than the largest whole-number lot of
-- the stock moves), skipping lots already used. Installation 81 writes month and year before it.
CREATE FUNCTION GETNEXTIDENTITY_SEQLOTEPROD() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v numeric;
    v_empresa integer;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        INSERT INTO cadpar (ultimo, seqloteprod) VALUES ('1', NULL);
    END IF;
    LOOP
        SELECT seqloteprod::text::numeric INTO v
          FROM cadpar
         WHERE coalesce(seqloteprod, '') <> ''
           AND seqloteprod::text ~ '^[[:space:]]*[+-]?[0-9]+[[:space:]]*$'
         LIMIT 1;
        IF v IS NULL THEN
            SELECT coalesce(max(loteest::text::numeric), 0) INTO v
              FROM cadmovest
             WHERE loteest ~ '^[[:space:]]*[+-]?[0-9]+[[:space:]]*$';
        END IF;
        v := v + 1;
        UPDATE cadpar SET seqloteprod = v::text;
        EXIT WHEN NOT EXISTS (SELECT 1 FROM cadmovest WHERE loteest = v::text);
    END LOOP;
    SELECT p.empresa INTO v_empresa FROM cadpar p LIMIT 1;
    IF v_empresa = 81 THEN
        RETURN to_char(getdate(), 'MM') || to_char(getdate(), 'YYYY') || v::text;
    END IF;
    RETURN v::text;
END
$$;
