-- Quantity a sequence may still produce now: what its predecessor delivered (for a first
-- sequence, the position's quantity, or the complete sets its child positions delivered) less
-- what the sequence did; never negative, whole pieces for a whole-piece unit. Its statements keep
-- one plan each for the session: planning the child positions' loop for each call's position
-- cost more than running it.
CREATE FUNCTION GET_QTD_LIBERADA_PROGRAMA(p_programa integer) RETURNS numeric(18,6)
LANGUAGE plpgsql STABLE
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    v_posicao integer;
    tipo integer;
    q1 numeric(18,6);
    inteiro boolean;
    anterior integer;
    tipo_anterior integer;
    feito numeric(18,6);
    disponivel numeric(18,6);
    liberado numeric(18,6);
    candidato numeric(18,6);
    filho record;
    tem_filhos boolean := false;
BEGIN
    -- the sequence, its kind, its position and the predecessor (greatest step below this one;
    -- equal steps by lowest key)
    SELECT s.posicao, g.tipo, p.quant, u.inteiro = 1, a.auto, a.tipo
    INTO v_posicao, tipo, q1, inteiro, anterior, tipo_anterior
    FROM cadseq s
    LEFT JOIN cadposto t ON t.codigo = s.posto
    LEFT JOIN cadgrumaq g ON g.codigo = t.tipo
    LEFT JOIN cadpos p ON p.auto = s.posicao
    LEFT JOIN cadunidade u ON u.unidade = p.unidade
    LEFT JOIN LATERAL (SELECT s2.auto, g2.tipo
                       FROM cadseq s2
                       LEFT JOIN cadposto t2 ON t2.codigo = s2.posto
                       LEFT JOIN cadgrumaq g2 ON g2.codigo = t2.tipo
                       WHERE s2.posicao = s.posicao AND s2.sequencia < s.sequencia
                       ORDER BY s2.sequencia DESC, s2.auto
                       LIMIT 1) a ON true
    WHERE s.auto = p_programa;

    -- done by this sequence
    IF tipo = 3 THEN
        SELECT coalesce(sum(i.quant), 0) INTO feito
        FROM cadsolservitem i JOIN cadsolserv d ON d.codigo = i.codsol
        WHERE i.programa = p_programa AND d.envio = 1;
    ELSE
        -- shipping counts the running executions too
        SELECT coalesce((SELECT sum(x.quant) FROM cadexe x
                         WHERE x.programa = p_programa AND (tipo = 2 OR x.executando = 0)), 0)
             + coalesce((SELECT sum(CASE r.situacao WHEN 1 THEN r.qtdrejeitada WHEN 0 THEN r.qtd END)
                         FROM cadsolrefugo r WHERE r.programa = p_programa AND r.situacao IN (0, 1)), 0)
        INTO feito;
    END IF;

    IF anterior IS NULL THEN
        disponivel := 999999999;
        -- complete sets delivered by each child's last sequence, running executions included
        FOR filho IN
            SELECT c.quant::numeric(18,6) AS qc,
                   coalesce((SELECT sum(x.quant) FROM cadexe x
                             WHERE x.programa = (SELECT u.auto FROM cadseq u
                                                 WHERE u.posicao = c.auto AND u.sequencia IS NOT NULL
                                                 ORDER BY u.sequencia DESC, u.auto LIMIT 1)), 0)::numeric(18,6) AS e
            FROM cadpos c WHERE c.pai = v_posicao ORDER BY c.auto
        LOOP
            tem_filhos := true;
            IF q1 > 0 AND filho.qc > 0 THEN
                candidato := filho.e / (filho.qc / q1);
                disponivel := least(disponivel, candidato);
            ELSE
                disponivel := 0;
            END IF;
        END LOOP;
        IF NOT tem_filhos THEN
            disponivel := q1;
        END IF;
    ELSIF tipo_anterior = 3 THEN
        -- returns not invoiced, less negative shipments, negated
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
    IF inteiro THEN
        liberado := floor(liberado);
    END IF;
    RETURN coalesce(liberado, 0);
END
$$;
