-- The parts cost of service order p_nros: the sum of its lines' values; null without lines.
-- PL/pgSQL so that the line function, created after this one, is looked up when it runs.
CREATE FUNCTION OS3_TOT_PECAS_CUSTO(p_nros double precision DEFAULT 0) RETURNS double precision
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN (SELECT sum(os3_tot_pecas_custo_item(s.auto)) FROM cadpedsev s WHERE s.nrserv = p_nros);
END
$$;
