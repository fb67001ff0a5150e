CREATE FUNCTION FORMATA_ZERO(p_vlr integer DEFAULT 0, p_nr_casas integer DEFAULT 2) RETURNS citext
LANGUAGE sql IMMUTABLE
RETURN repeat('0', greatest(p_nr_casas - length(p_vlr::text), 0)) || p_vlr::text;
