-- The next all-digit product code, as text; the counter seeds from the largest such code.
CREATE FUNCTION NOVOCODPRO() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
    v numeric;
    maior numeric;
BEGIN
    --trava registro
    IF NOT vk_trava_parametros('cadpar') THEN
        SELECT codigo::text::numeric INTO maior FROM cadpro
         WHERE codigo ~ '^[[:space:]]*[+-]?[0-9]+[[:space:]]*$'
         ORDER BY codigo::text::numeric DESC LIMIT 1;
        INSERT INTO cadpar (ultimo, ultcodpro) VALUES ('1', maior);
    END IF;
    SELECT ultcodpro INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        SELECT codigo::text::numeric INTO v FROM cadpro
         WHERE codigo ~ '^[[:space:]]*[+-]?[0-9]+[[:space:]]*$'
         ORDER BY codigo::text::numeric DESC LIMIT 1;
    END IF;
    v := coalesce(v, 0) + 1;
    UPDATE cadpar SET ultcodpro = v;
    RETURN v::text;
END
$$;
