-- Moves the first-outside-service mark to the position's lowest outside-service sequence; with
-- none left the old mark stays.
CREATE FUNCTION pPrimeiroServico(p_posicao integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    primeiro integer;
BEGIN
    SELECT s.auto INTO primeiro
    FROM cadseq s
    JOIN cadposto t ON t.codigo = s.posto
    JOIN cadgrumaq g ON g.codigo = t.tipo
    WHERE s.posicao = p_posicao AND g.tipo = 3
    ORDER BY s.sequencia, s.auto
    LIMIT 1;
    IF primeiro IS NULL THEN
        RETURN;
    END IF;
    UPDATE cadseq SET priserv = 0 WHERE posicao = p_posicao AND auto <> primeiro AND priserv = 1;
    UPDATE cadseq SET priserv = 1 WHERE auto = primeiro AND priserv = 0;
END
$$;
