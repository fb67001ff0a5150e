-- The service price of service-order line p_auto: price times quantity of a service line, 0 for a part; null when the line does not exist.
CREATE FUNCTION OS3_TOT_SERVICO_ITEM(p_auto double precision DEFAULT 0) RETURNS double precision
LANGUAGE sql STABLE
RETURN (SELECT CASE WHEN s.tipo = 'S' THEN s.prunit * s.quant::double precision ELSE 0 END FROM cadpedsev s WHERE s.auto = p_auto);
