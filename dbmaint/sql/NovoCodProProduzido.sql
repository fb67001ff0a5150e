-- The number only, without the prefix; seeded from the numeric tails of the codes "Pro…".
CREATE FUNCTION NovoCodProProduzido() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
    existe boolean;
    maior numeric;
BEGIN
    --trava registro
    existe := vk_trava_parametros('cadpar');
    SELECT trunc(max(replace(substr(codigo, 4), ',', '.')::numeric)) INTO maior
      FROM cadpro
     WHERE codigo LIKE 'Pro%'
       AND replace(substr(codigo, 4), ',', '.') ~ '^[[:space:]]*[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)[[:space:]]*$';
    IF NOT existe THEN
        INSERT INTO cadpar (ultimo, ultcodproproduzido) VALUES ('1', maior);
    END IF;
    SELECT ultcodproproduzido INTO v FROM cadpar LIMIT 1;
    IF v IS NULL THEN
        v := coalesce(maior, 0);
    END IF;
    v := v + 1;
    UPDATE cadpar SET ultcodproproduzido = v;
    RETURN v;
END
$$;
