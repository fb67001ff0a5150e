-- Executed operation minutes per piece of the finished product: the finished executions on
-- workstations that are not outside services (open ones up to now), over the root quantity, to
-- 3 decimals.
CREATE FUNCTION GET_TEMPO_EXECUTADO(p_nrserv integer) RETURNS double precision
LANGUAGE plpgsql STABLE AS $$
DECLARE
    raiz double precision;
    tempo double precision;
BEGIN
    SELECT p.quant INTO raiz FROM cadpos p
    WHERE p.nrserv = p_nrserv AND coalesce(p.pai, 0) = 0 ORDER BY p.auto LIMIT 1;
    IF raiz IS NULL OR raiz <= 0 THEN
        RETURN round(raiz::double precision, 3);
    END IF;
    SELECT coalesce(sum(datediff('s', e.inicio, coalesce(e.fim, getdate())) / 60.0), 0) INTO tempo
    FROM cadexe e
    JOIN cadseq s ON s.auto = e.programa
    JOIN cadposto t ON t.codigo = e.posto
    JOIN cadgrumaq g ON g.codigo = t.tipo
    WHERE s.nrserv = p_nrserv AND e.executando = 0 AND g.tipo <> 3;
    RETURN round((tempo / raiz)::double precision, 3);
END
$$;
