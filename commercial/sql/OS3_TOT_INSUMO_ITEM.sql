-- The supply cost of service-order line p_auto: cost times quantity of a supply part, else 0; null when the line does not exist.
CREATE FUNCTION OS3_TOT_INSUMO_ITEM(p_auto double precision DEFAULT 0) RETURNS double precision
LANGUAGE sql STABLE
RETURN (SELECT CASE WHEN s.tipo = 'P' AND coalesce(s.insumo, 0) <> 0 THEN s.precus * s.quant::double precision ELSE 0 END FROM cadpedsev s WHERE s.auto = p_auto);
