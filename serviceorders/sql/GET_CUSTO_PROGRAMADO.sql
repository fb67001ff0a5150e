-- Planned cost per piece of the order's finished product: operations, outside services and the
-- material the shop supplies, over the root quantity, to 3 decimals. A root quantity of 0 gives
-- 0; an order without a root position gives null.
CREATE FUNCTION GET_CUSTO_PROGRAMADO(p_nrserv integer) RETURNS double precision
LANGUAGE plpgsql STABLE AS $$
DECLARE
    raiz double precision;
    operacoes double precision;
    material double precision;
    servicos double precision;
BEGIN
    -- with several roots the first by key
    SELECT p.quant INTO raiz FROM cadpos p
    WHERE p.nrserv = p_nrserv AND coalesce(p.pai, 0) = 0 ORDER BY p.auto LIMIT 1;
    IF raiz IS NULL OR raiz <= 0 THEN
        RETURN round(raiz::double precision, 3);
    END IF;
    SELECT coalesce(sum(p.quant * s.tempo * s.custo / 60), 0) INTO operacoes
    FROM cadseq s
    JOIN cadpos p ON p.auto = s.posicao
    WHERE p.nrserv = p_nrserv AND EXISTS (SELECT 1 FROM cadposto t WHERE t.codigo = s.posto);
    SELECT coalesce(sum(p.quant * i.quant * i.valor), 0) INTO material
    FROM cadositem i
    JOIN cadpos p ON p.auto = i.autopos
    WHERE p.nrserv = p_nrserv AND p.mpforcliente = 0;
    SELECT coalesce(sum(s.vlrunit * p.quant), 0) INTO servicos
    FROM cadseq s
    JOIN cadpos p ON p.auto = s.posicao
    WHERE p.nrserv = p_nrserv AND EXISTS (SELECT 1 FROM cadtrat c WHERE c.codigo = s.codtrat);
    RETURN round(((operacoes + servicos + material) / raiz)::double precision, 3);
END
$$;
