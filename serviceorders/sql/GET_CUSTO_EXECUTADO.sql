-- Executed cost per piece of the finished product: the time of the finished executions at their
-- hour cost (open ones up to now), the material issued whoever supplies it and the outside
-- services booked, over the root quantity, to 3 decimals.
CREATE FUNCTION GET_CUSTO_EXECUTADO(p_nrserv integer) RETURNS double precision
LANGUAGE plpgsql STABLE AS $$
DECLARE
    raiz double precision;
    operacoes double precision;
    material double precision;
    servicos double precision;
BEGIN
    SELECT p.quant INTO raiz FROM cadpos p
    WHERE p.nrserv = p_nrserv AND coalesce(p.pai, 0) = 0 ORDER BY p.auto LIMIT 1;
    IF raiz IS NULL OR raiz <= 0 THEN
        RETURN round(raiz::double precision, 3);
    END IF;
    -- whole seconds, so the fraction of a minute counts
    SELECT coalesce(sum(coalesce(datediff('s', e.inicio, coalesce(e.fim, getdate())) / 60.0 * e.custohora / 60, 0)), 0)
    INTO operacoes
    FROM cadexe e
    JOIN cadseq s ON s.auto = e.programa
    WHERE s.nrserv = p_nrserv AND e.executando = 0;
    SELECT coalesce(sum(coalesce(i.valorbaixado, 0)), 0) INTO material
    FROM cadositem i
    JOIN cadpos p ON p.auto = i.autopos
    WHERE p.nrserv = p_nrserv;
    SELECT coalesce(sum(s.vlrunit * get_qtd_apontada_programa(s.auto)), 0) INTO servicos
    FROM cadseq s
    JOIN cadpos p ON p.auto = s.posicao
    WHERE p.nrserv = p_nrserv AND EXISTS (SELECT 1 FROM cadtrat c WHERE c.codigo = s.codtrat);
    RETURN round(((operacoes + servicos + material) / raiz)::double precision, 3);
END
$$;
