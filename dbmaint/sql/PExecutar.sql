-- Runs a statement text in the caller's connection and transaction.
CREATE FUNCTION PExecutar(p_consulta text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE p_consulta;
END
$$;
