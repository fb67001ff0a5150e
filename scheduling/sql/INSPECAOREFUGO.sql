-- Records the inspection of a waiting reject request: the rejected pieces' material goes from the
-- inspection location (default kind 8) to the reject location (kind 7), the approved pieces'
-- back to the request's approved-return location and they are booked as one finished execution,
-- which may complete the sequence and releases the next one. Answers 1, or 0 with the reason.
-- A refusal by the stock check undoes every move of the call. The request row is locked first,
-- so one request is never inspected twice.
CREATE FUNCTION INSPECAOREFUGO(p_id_solrefugo integer, p_inspecionadopor integer, p_qtdrejeitada double precision,
                               p_qtdaprovada double precision, p_defeito integer, p_motivo integer, p_causa text,
                               OUT retorno integer, OUT mensagem text)
LANGUAGE plpgsql AS $$
DECLARE
    sol record;
    item record;
    ultima record;
    local_inspecao integer;
    local_refugo integer;
    valida record;
    agora timestamp := getdate();
    estado text;
    msg text;
    contexto text;
    pilha text;
BEGIN
    retorno := 0;
    mensagem := '';
    IF coalesce(p_defeito, 0) = 0 OR coalesce(p_motivo, 0) = 0 OR btrim(coalesce(p_causa, '')) = '' THEN
        mensagem := 'Os Campos Defeito,Motivo e Causa devem ser preenchidos.';
        RETURN;
    END IF;
    IF coalesce(p_qtdrejeitada, 0) < 0 OR coalesce(p_qtdaprovada, 0) < 0 THEN
        mensagem := 'Não é possivel usar valores negativos';
        RETURN;
    END IF;
    IF coalesce(p_qtdrejeitada, 0) = 0 AND coalesce(p_qtdaprovada, 0) = 0 THEN
        mensagem := 'É necessário informar uma quantidade para refugo ou para peças aprovadas';
        RETURN;
    END IF;
    SELECT r.id_solrefugo, r.situacao, r.qtd, r.criadopor, r.programa, r.idlocalaprovada,
           s.posicao, s.sequencia, s.posto, p.quant AS quant_pos, o.empresa
    INTO sol
    FROM cadsolrefugo r
    LEFT JOIN cadseq s ON s.auto = r.programa
    LEFT JOIN cadpos p ON p.auto = s.posicao
    LEFT JOIN cados o ON o.nrserv = p.nrserv
    WHERE r.id_solrefugo = p_id_solrefugo
    FOR UPDATE OF r;
    IF NOT FOUND THEN
        mensagem := 'Solicitação de refugo não encontrada.';
        RETURN;
    END IF;
    IF coalesce(sol.situacao, 0) <> 0 THEN
        mensagem := 'Não é permitido alterar uma solicitação que ja esteja atendida.';
        RETURN;
    END IF;
    IF coalesce(p_qtdrejeitada, 0) + coalesce(p_qtdaprovada, 0) <> coalesce(sol.qtd, 0) THEN
        mensagem := 'Verifique as quantidades refugadas e aprovadas, a soma não igual a quantidade solicitada.';
        RETURN;
    END IF;
    SELECT d.idlocaldestino INTO local_inspecao
    FROM cadlocestdefault d WHERE d.idempresa = sol.empresa AND d.tipo = 8 ORDER BY d.auto LIMIT 1;
    SELECT d.idlocaldestino INTO local_refugo
    FROM cadlocestdefault d WHERE d.idempresa = sol.empresa AND d.tipo = 7 ORDER BY d.auto LIMIT 1;
    IF local_inspecao IS NULL OR local_refugo IS NULL THEN
        mensagem := 'Não foram encontrados os locais de estoque padrão de inspeção (tipo 8) e de refugo (tipo 7) '
            || 'da empresa da Ordem de Serviço.';
        RETURN;
    END IF;

    BEGIN
        SELECT i.auto, i.codigo, coalesce(i.quant, 0) AS q INTO item
        FROM cadositem i WHERE i.autopos = sol.posicao AND i.tipoproduto = '1' ORDER BY i.auto LIMIT 1;

        IF coalesce(p_qtdrejeitada, 0) > 0 THEN
            SELECT * INTO valida
            FROM VALIDABAIXAESTOQUE(item.codigo, sol.empresa, local_inspecao, NULL, p_qtdrejeitada * item.q);
            IF valida.retorno = 0 THEN
                mensagem := valida.mensagem;
                RAISE EXCEPTION USING ERRCODE = 'VK001';
            END IF;
            PERFORM vk_transfere_refugo(item.auto, p_qtdrejeitada * item.q, local_inspecao, local_refugo);
        END IF;

        IF coalesce(p_qtdaprovada, 0) > 0 THEN
            SELECT * INTO valida
            FROM VALIDABAIXAESTOQUE(item.codigo, sol.empresa, local_inspecao, NULL, p_qtdaprovada * item.q);
            IF valida.retorno = 0 THEN
                mensagem := valida.mensagem;
                RAISE EXCEPTION USING ERRCODE = 'VK001';
            END IF;
            PERFORM vk_transfere_refugo(item.auto, p_qtdaprovada * item.q, local_inspecao, sol.idlocalaprovada);

            SELECT e.programa, e.posto, e.funcionario, e.data, e.empresa, e.pausado, e.impresso, e.autopostoval,
                   e.custohora
            INTO ultima
            FROM cadexe e WHERE e.programa = sol.programa AND e.funcionario = sol.criadopor
            ORDER BY e.auto DESC LIMIT 1;
            IF FOUND THEN
                INSERT INTO cadexe (programa, posto, funcionario, data, empresa, pausado, impresso, autopostoval,
                                    custohora, inicio, fim, executando, quant, obs)
                VALUES (ultima.programa, ultima.posto, ultima.funcionario, ultima.data, ultima.empresa,
                        ultima.pausado, ultima.impresso, ultima.autopostoval, ultima.custohora, agora, agora, 0,
                        trunc(p_qtdaprovada), 'Aprovado na inspeção');
            ELSE
                INSERT INTO cadexe (programa, posto, funcionario, data, empresa, pausado, impresso, inicio, fim,
                                    executando, quant, obs)
                VALUES (sol.programa, sol.posto, sol.criadopor, date_trunc('day', agora), sol.empresa, 0, 0, agora,
                        agora, 0, trunc(p_qtdaprovada), 'Aprovado na inspeção');
            END IF;
            UPDATE cadseq s
            SET status = 'EX',
                apont2 = CASE WHEN EXISTS (SELECT 1 FROM cadexe e WHERE e.programa = s.auto AND e.executando = 1)
                              THEN 'O' ELSE 'X' END,
                concluido = CASE WHEN coalesce(sol.quant_pos, 0)
                                      <= coalesce((SELECT sum(e.quant) FROM cadexe e
                                                   WHERE e.programa = s.auto AND e.executando = 0), 0)
                                 THEN 1 ELSE 0 END
            WHERE s.auto = sol.programa;
            UPDATE cadseq SET status = 'LB'
            WHERE auto = (SELECT n.auto FROM cadseq n WHERE n.posicao = sol.posicao AND n.sequencia > sol.sequencia
                          ORDER BY n.sequencia, n.auto LIMIT 1);
        END IF;

        UPDATE cadsolrefugo
        SET situacao = 1, defeito = p_defeito, motivo = p_motivo, causa = p_causa, inspecionadopor = p_inspecionadopor,
            inspecionadoem = agora, qtdaprovada = coalesce(p_qtdaprovada, 0), qtdrejeitada = coalesce(p_qtdrejeitada, 0)
        WHERE id_solrefugo = p_id_solrefugo;
        retorno := 1;
    EXCEPTION
        WHEN SQLSTATE 'VK001' THEN
            -- the stock check refused: every move of the call is undone
            retorno := 0;
        WHEN OTHERS THEN
            GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, msg = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
            GET DIAGNOSTICS pilha = PG_CONTEXT;
            retorno := 0;
            PERFORM vk_erro_procedimento(estado, msg, contexto, pilha);
    END;
END
$$;
