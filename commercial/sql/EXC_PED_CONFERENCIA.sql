-- Undoes checking p_idconf: the counted quantities come off the lines and its rows go.
CREATE FUNCTION EXC_PED_CONFERENCIA(p_idconf integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    BEGIN
        UPDATE cadpedven v SET qtdconf = coalesce(v.qtdconf, 0) - c.qtd
          FROM (SELECT x.autopedven, sum(x.qtdconf) AS qtd FROM cadpedvenconf x WHERE x.idconf = p_idconf
                 GROUP BY x.autopedven) c
         WHERE v.auto = c.autopedven;
        DELETE FROM cadpedvenconf c WHERE c.idconf = p_idconf;
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
