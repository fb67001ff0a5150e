-- Books a reject request of p_qtd pieces of a sequence and moves their material from its stock
-- location into the company's inspection location (default kind 8). Answers 1 with the new
-- request's key, or 0 with the reason. The sequence row is locked before the limit is read, so
-- two stations booking the last pieces of one sequence cannot both pass it.
CREATE FUNCTION APONTAREFUGO(p_funcionario integer, p_programa integer, p_qtd double precision,
                             p_defeito integer, p_motivo integer, p_causa text,
                             OUT retorno integer, OUT mensagem text, OUT id_solrefugo integer)
LANGUAGE plpgsql AS $$
DECLARE
    seq record;
    anterior record;
    link record;
    local_inspecao integer;
    qa double precision;
    qp double precision;
    quant_estoque double precision;
    valida record;
    estado text;
    msg text;
    contexto text;
    pilha text;
BEGIN
    retorno := 0;
    mensagem := '';
    id_solrefugo := NULL;
    IF coalesce(p_qtd, 0) < 1 THEN
        mensagem := 'Não é permitido apontar Quantidade menor que 1.';
        RETURN;
    END IF;
    SELECT s.auto, s.posicao, s.sequencia, g.tipo AS tipo_grupo, p.quant AS quant_pos, o.nrserv, o.situacao,
           o.empresa
    INTO seq
    FROM cadseq s
    LEFT JOIN cadposto t ON t.codigo = s.posto
    LEFT JOIN cadgrumaq g ON g.codigo = t.tipo
    LEFT JOIN cadpos p ON p.auto = s.posicao
    LEFT JOIN cados o ON o.nrserv = p.nrserv
    WHERE s.auto = p_programa;
    IF NOT FOUND OR coalesce(seq.tipo_grupo, 0) IN (2, 3) THEN
        mensagem := 'Não é permitido apontar refugo para Serviços ou Expedição.';
        RETURN;
    END IF;
    IF seq.situacao IS DISTINCT FROM 1 THEN
        mensagem := 'Só é possivel apontar refugo de Ordens de Serviço que estão em produção.';
        RETURN;
    END IF;
    IF coalesce(p_defeito, 0) = 0 OR coalesce(p_motivo, 0) = 0 OR btrim(coalesce(p_causa, '')) = '' THEN
        mensagem := 'Os campos defeito,motivo e causa são obrigatórios.';
        RETURN;
    END IF;
    SELECT d.idlocaldestino INTO local_inspecao
    FROM cadlocestdefault d WHERE d.idempresa = seq.empresa AND d.tipo = 8 ORDER BY d.auto LIMIT 1;
    IF local_inspecao IS NULL THEN
        mensagem := 'Não foi encontrado o local de estoque padrão de inspeção (tipo 8) da empresa da Ordem de Serviço.';
        RETURN;
    END IF;

    BEGIN
        -- a second booking of the same sequence waits here until the first one is committed
        PERFORM 1 FROM cadseq s WHERE s.auto = p_programa FOR UPDATE;
        qa := vk_qtd_apontada_refugo(p_programa);

        SELECT s.auto, g.tipo AS tipo_grupo INTO anterior
        FROM cadseq s
        JOIN cadposto t ON t.codigo = s.posto
        JOIN cadgrumaq g ON g.codigo = t.tipo
        WHERE s.posicao = seq.posicao AND s.sequencia < seq.sequencia
        ORDER BY s.sequencia DESC, s.auto DESC
        LIMIT 1;
        IF NOT FOUND THEN
            qp := coalesce(seq.quant_pos, 0);
        ELSIF coalesce(anterior.tipo_grupo, 0) <> 3 THEN
            qp := coalesce((SELECT sum(e.quant) FROM cadexe e WHERE e.programa = anterior.auto AND e.executando = 0), 0);
        ELSE
            qp := -coalesce((SELECT sum(i.quant) FROM cadsolservitem i JOIN cadsolserv d ON d.codigo = i.codsol
                             WHERE i.programa = anterior.auto AND d.envio = 0 AND i.qrlfat = 0), 0);
        END IF;
        IF qa + p_qtd > qp THEN
            mensagem := 'Quantidade de refugo superior a quantidade máxima possivel' || E'\r\n'
                || 'quantidade programada: ' || vk_texto_float(qp) || E'\r\n'
                || 'quantidade apontada: ' || vk_texto_float(qa) || E'\r\n'
                || 'quantidade restante: ' || vk_texto_float(qp - qa);
            RETURN;
        END IF;

        -- the sequence's own link to a raw material, else the nearest earlier step's
        SELECT l.autoositem, i.codigo, i.quant, l.idlocalorigem AS origem, l.idlocaldestino AS aprovada INTO link
        FROM cadseqlk l JOIN cadositem i ON i.auto = l.autoositem
        WHERE l.autoseq = p_programa AND i.tipoproduto = '1' AND l.idlocalorigem IS NOT NULL
        ORDER BY l.auto
        LIMIT 1;
        IF NOT FOUND THEN
            SELECT l.autoositem, i.codigo, i.quant,
                   CASE WHEN g.tipo = 3 THEN l.idlocalorigem ELSE l.idlocaldestino END AS origem,
                   CASE WHEN g.tipo = 3 THEN l.idlocalorigem ELSE l.idlocaldestino END AS aprovada
            INTO link
            FROM cadseq s
            JOIN cadposto t ON t.codigo = s.posto
            JOIN cadgrumaq g ON g.codigo = t.tipo
            JOIN cadseqlk l ON l.autoseq = s.auto
            JOIN cadositem i ON i.auto = l.autoositem
            WHERE s.posicao = seq.posicao AND s.sequencia < seq.sequencia AND i.tipoproduto = '1'
              AND (CASE WHEN g.tipo = 3 THEN l.idlocalorigem ELSE l.idlocaldestino END) IS NOT NULL
            ORDER BY s.sequencia DESC, s.auto DESC, l.auto
            LIMIT 1;
        END IF;
        IF link.origem IS NULL THEN
            mensagem := 'Não foi encontrado nenhum local para fazer a movimentação.';
            RETURN;
        END IF;
        quant_estoque := coalesce(link.quant, 0) * p_qtd;
        SELECT * INTO valida FROM VALIDABAIXAESTOQUE(link.codigo, seq.empresa, link.origem, NULL, quant_estoque);
        IF valida.retorno = 0 THEN
            mensagem := valida.mensagem;
            RETURN;
        END IF;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, msg = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        RAISE EXCEPTION USING ERRCODE = estado,
            MESSAGE = msg || ' Err. Num.: ' || (CASE WHEN estado ~ '^[0-9]{5}$' THEN estado ELSE '50000' END)
                || ' Err. Linha.: ' || coalesce(substring(contexto FROM 'line ([0-9]+)'), '');
    END;

    BEGIN
        INSERT INTO cadsolrefugo (criadopor, programa, qtd, defeito, motivo, causa, idlocalaprovada)
        VALUES (p_funcionario, p_programa, p_qtd, p_defeito, p_motivo, p_causa, link.aprovada)
        RETURNING cadsolrefugo.id_solrefugo INTO id_solrefugo;
        PERFORM vk_transfere_refugo(link.autoositem, quant_estoque, link.origem, local_inspecao);
        retorno := 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, msg = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        id_solrefugo := NULL;
        retorno := 0;
        PERFORM vk_erro_procedimento(estado, msg, contexto, pilha);
    END;
END
$$;
