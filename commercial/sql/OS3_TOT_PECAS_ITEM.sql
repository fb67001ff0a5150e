-- The parts price of service-order line p_auto: price times quantity of a part that is not a supply, else 0; null when the line does not exist.
CREATE FUNCTION OS3_TOT_PECAS_ITEM(p_auto double precision DEFAULT 0) RETURNS double precision
LANGUAGE sql STABLE
RETURN (SELECT CASE WHEN s.tipo = 'P' AND coalesce(s.insumo, 0) = 0 THEN s.prunit * s.quant::double precision ELSE 0 END FROM cadpedsev s WHERE s.auto = p_auto);
