-- A number stored as text, with a decimal comma or point; 0 for anything that is not a number.
CREATE FUNCTION CASTFLOAT(p_vlr text) RETURNS double precision
LANGUAGE sql IMMUTABLE
RETURN CASE WHEN replace(p_vlr, ',', '.') ~ '^[[:space:]]*[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?[[:space:]]*$'
            THEN replace(p_vlr, ',', '.')::double precision
            ELSE 0 END;
