-- A duration in minutes as a short text: minutes, hours or days with one decimal and a comma.
CREATE FUNCTION FormataTempo(p_minutos double precision) RETURNS citext
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    r text;
BEGIN
    IF p_minutos < 60 THEN
        r := round(p_minutos::numeric, 1)::numeric(18,1)::text || 'm';
    ELSIF p_minutos < 1440 THEN
        r := round((p_minutos / 60.0)::numeric, 1)::numeric(18,1)::text || 'h';
    ELSE
        r := round((p_minutos / 1440.0)::numeric, 1)::numeric(18,1)::text || 'd';
    END IF;
    RETURN replace(r, '.', ',');
END
$$;
