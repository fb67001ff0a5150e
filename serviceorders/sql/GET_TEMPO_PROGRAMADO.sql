-- Planned operation minutes per piece of the finished product: every sequence of the order's
-- positions except outside services, over the root quantity; not rounded.
CREATE FUNCTION GET_TEMPO_PROGRAMADO(p_nrserv integer) RETURNS double precision
LANGUAGE plpgsql STABLE AS $$
DECLARE
    raiz double precision;
    tempo double precision;
BEGIN
    SELECT p.quant INTO raiz FROM cadpos p
    WHERE p.nrserv = p_nrserv AND coalesce(p.pai, 0) = 0 ORDER BY p.auto LIMIT 1;
    IF raiz IS NULL OR raiz <= 0 THEN
        RETURN raiz;
    END IF;
    SELECT coalesce(sum(p.quant * s.tempo), 0) INTO tempo
    FROM cadseq s
    JOIN cadpos p ON p.auto = s.posicao
    JOIN cadposto t ON t.codigo = s.posto
    JOIN cadgrumaq g ON g.codigo = t.tipo
    WHERE p.nrserv = p_nrserv AND g.tipo <> 3;
    RETURN tempo / raiz;
END
$$;
