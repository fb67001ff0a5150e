-- The operation minutes of one unit of a sheet's product: Par6 of its PT lines (setup and lot
-- size do not enter). A sheet row is not needed.
CREATE FUNCTION GET_TEMPO_FICHA(p_nrorc integer) RETURNS double precision
LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$
BEGIN
    RETURN (SELECT coalesce(sum(i.par6), 0) FROM caditemorc i WHERE i.nrorc = p_nrorc AND i.tipo = 'PT');
END
$$;
