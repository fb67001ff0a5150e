-- Quantity a sequence may still produce now: what its predecessor delivered (for a first
-- sequence, the position's quantity, or the complete sets its child positions delivered) less
-- what the sequence did; never negative, whole pieces for a whole-piece unit.
CREATE FUNCTION GET_QTD_LIBERADA_PROGRAMA(p_programa integer) RETURNS numeric(18,6)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_posicao integer;
    v_sequencia integer;
    tipo integer;
    anterior integer;
    tipo_anterior integer;
    feito numeric(18,6);
    disponivel numeric(18,6);
    liberado numeric(18,6);
    q1 numeric(18,6);
    qc numeric(18,6);
    e numeric(18,6);
    candidato numeric(18,6);
    filho record;
    tem_filhos boolean := false;
BEGIN
    SELECT s.posicao, s.sequencia, g.tipo INTO v_posicao, v_sequencia, tipo
    FROM cadseq s
    LEFT JOIN cadposto t ON t.codigo = s.posto
    LEFT JOIN cadgrumaq g ON g.codigo = t.tipo
    WHERE s.auto = p_programa;

    -- done by this sequence
    IF tipo = 3 THEN
        SELECT coalesce(sum(i.quant), 0) INTO feito
        FROM cadsolservitem i JOIN cadsolserv d ON d.codigo = i.codsol
        WHERE i.programa = p_programa AND d.envio = 1;
    ELSE
        SELECT coalesce(sum(x.quant), 0) INTO feito
        FROM cadexe x
        WHERE x.programa = p_programa AND (tipo = 2 OR x.executando = 0);
        feito := feito
            + coalesce((SELECT sum(CASE r.situacao WHEN 1 THEN r.qtdrejeitada WHEN 0 THEN r.qtd END)
                        FROM cadsolrefugo r WHERE r.programa = p_programa AND r.situacao IN (0, 1)), 0);
    END IF;

    SELECT s.auto, g.tipo INTO anterior, tipo_anterior
    FROM cadseq s
    LEFT JOIN cadposto t ON t.codigo = s.posto
    LEFT JOIN cadgrumaq g ON g.codigo = t.tipo
    WHERE s.posicao = v_posicao AND s.sequencia < v_sequencia
    ORDER BY s.sequencia DESC, s.auto
    LIMIT 1;

    IF anterior IS NULL THEN
        SELECT p.quant INTO q1 FROM cadpos p WHERE p.auto = v_posicao;
        disponivel := 999999999;
        FOR filho IN SELECT c.auto, c.quant FROM cadpos c WHERE c.pai = v_posicao ORDER BY c.auto LOOP
            tem_filhos := true;
            qc := filho.quant;
            -- everything booked on the child's last sequence, running executions included
            SELECT coalesce(sum(x.quant), 0) INTO e
            FROM cadexe x
            WHERE x.programa = (SELECT s.auto FROM cadseq s WHERE s.posicao = filho.auto AND s.sequencia IS NOT NULL
                                ORDER BY s.sequencia DESC, s.auto LIMIT 1);
            IF q1 > 0 AND qc > 0 THEN
                candidato := e / (qc / q1);
                disponivel := least(disponivel, candidato);
            ELSE
                disponivel := 0;
            END IF;
        END LOOP;
        IF NOT tem_filhos THEN
            disponivel := q1;
        END IF;
    ELSIF tipo_anterior = 3 THEN
        SELECT -coalesce(sum(CASE WHEN d.envio = 0 AND i.qrlfat = 0 THEN i.quant
                                  WHEN d.envio = 1 AND i.quant < 0 THEN -i.quant
                                  ELSE 0 END), 0) INTO disponivel
        FROM cadsolservitem i JOIN cadsolserv d ON d.codigo = i.codsol
        WHERE i.programa = anterior;
    ELSE
        SELECT coalesce(sum(x.quant), 0) INTO disponivel
        FROM cadexe x
        WHERE x.programa = anterior AND x.executando = 0;
    END IF;

    liberado := disponivel - feito;
    IF liberado < 0 THEN
        liberado := 0;
    END IF;
    IF EXISTS (SELECT 1 FROM cadpos p JOIN cadunidade u ON u.unidade = p.unidade
               WHERE p.auto = v_posicao AND u.inteiro = 1) THEN
        liberado := floor(liberado);
    END IF;
    RETURN coalesce(liberado, 0);
END
$$;
