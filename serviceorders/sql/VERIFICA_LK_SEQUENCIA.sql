-- The default material links of a new sequence, for firms with more than one stock location: an
-- outside service without links takes the pair of material held by third parties (kind 4), the
-- first sequence of a position without links the pair of material in process (kind 1); one link
-- per eligible material line of the position. Any other sequence gets none.
CREATE FUNCTION VERIFICA_LK_SEQUENCIA(p_programa integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    movimenta integer;
    padrao citext;
    v_empresa integer;
    v_posicao integer;
    v_sequencia integer;
    v_tipo integer;
    v_tipo_par integer;
    origem integer;
    destino integer;
BEGIN
    SELECT coalesce(t.movimentamp, 0), coalesce(t.mppadrao, '') INTO movimenta, padrao FROM cadpartez t LIMIT 1;
    IF NOT FOUND THEN
        movimenta := 0;
        padrao := '';
    END IF;

    SELECT o.empresa, s.posicao, s.sequencia, g.tipo INTO v_empresa, v_posicao, v_sequencia, v_tipo
    FROM cadseq s
    LEFT JOIN cadpos p ON p.auto = s.posicao
    LEFT JOIN cados o ON o.nrserv = p.nrserv
    LEFT JOIN cadposto t ON t.codigo = s.posto
    LEFT JOIN cadgrumaq g ON g.codigo = t.tipo
    WHERE s.auto = p_programa;

    IF (SELECT count(*) FROM cadlocest l WHERE l.idempresa = v_empresa) < 2 THEN
        RETURN;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM cadositem i JOIN cadpos p ON p.auto = i.autopos
                   WHERE i.autopos = v_posicao AND p.mpforcliente = 0
                     AND (movimenta <> 0 OR i.tipoproduto <> '1') AND i.codigo <> padrao) THEN
        RETURN;
    END IF;

    IF v_tipo = 3 THEN
        IF EXISTS (SELECT 1 FROM cadseqlk k WHERE k.autoseq = p_programa) THEN
            RETURN;
        END IF;
        v_tipo_par := 4;
    ELSIF NOT EXISTS (SELECT 1 FROM cadseq s WHERE s.posicao = v_posicao AND s.sequencia < v_sequencia) THEN
        IF EXISTS (SELECT 1 FROM cadseqlk k JOIN cadseq s ON s.auto = k.autoseq WHERE s.posicao = v_posicao) THEN
            RETURN;
        END IF;
        v_tipo_par := 1;
    ELSE
        RETURN;
    END IF;

    SELECT d.idlocalorigem, d.idlocaldestino INTO origem, destino
    FROM cadlocestdefault d
    WHERE d.idempresa = v_empresa AND d.tipo = v_tipo_par
    ORDER BY d.auto
    LIMIT 1;
    -- a plain comparison: without a default pair both are null and the links go in empty
    IF origem = destino THEN
        RETURN;
    END IF;
    INSERT INTO cadseqlk (autoositem, autoseq, idlocalorigem, idlocaldestino)
    SELECT i.auto, p_programa, origem, destino
    FROM cadositem i
    WHERE i.autopos = v_posicao AND (movimenta <> 0 OR i.tipoproduto <> '1') AND i.codigo <> padrao
    ORDER BY i.auto;
END
$$;
