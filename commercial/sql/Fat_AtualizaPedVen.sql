-- Books an invoiced quantity on a sales-order line: invoiced quantity and flag, the kit rows
-- rewritten so that the commitment trigger recomputes, the invoice number and date once the
-- line is complete and, for some installations, the invoiced status. 1, or 0 after an error.
CREATE FUNCTION Fat_AtualizaPedVen(p_quantfat double precision, p_nrnota double precision,
                                   p_autopedven double precision)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    instalacao integer;
    hoje timestamp := date_trunc('day', localtimestamp(3));
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    BEGIN
        SELECT coalesce(p.empresa, 0) INTO instalacao FROM cadpar p LIMIT 1;
        instalacao := coalesce(instalacao, 0);
        IF instalacao <> 88 THEN
            UPDATE cadpedven v
               SET quantfat = coalesce(v.quantfat, 0) + p_quantfat,
                   fat = CASE WHEN coalesce(v.quantfat, 0) + p_quantfat >= coalesce(v.quant, 0) THEN 1 ELSE 0 END
             WHERE v.auto = p_autopedven;
            -- a real update, so that the kit commitment trigger recomputes the components
            UPDATE cadkitven k SET produto = k.produto, quant = k.quant, tipo = k.tipo
             WHERE k.tipo = 'PV' AND k.nrmov = p_autopedven;
        END IF;
        UPDATE cadpedven v SET nrfat = p_nrnota, datafat = hoje
         WHERE v.auto = p_autopedven AND coalesce(v.quantfat, 0) >= coalesce(v.quant, 0);
        IF instalacao IN (2, 50, 70, 80, 81, 82, 83, 92, 106)
           AND EXISTS (SELECT 1 FROM cadstatuspedven s WHERE coalesce(s.sitfat, 0) <> 0) THEN
            -- one status carries the flag: several make the statement fail
            UPDATE cadpedven v
               SET codstatus = (SELECT s.auto FROM cadstatuspedven s WHERE coalesce(s.sitfat, 0) <> 0)
             WHERE v.auto = p_autopedven AND coalesce(v.quantfat, 0) >= coalesce(v.quant, 0);
        END IF;
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
