-- One changed field of a change-log entry; equal values (ignoring case) write nothing.
CREATE FUNCTION ADDLOG(p_codalt integer, p_campo text, p_valant text, p_valpos text,
                       p_msg text DEFAULT NULL, p_refmsg text DEFAULT NULL)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    antes citext := left(coalesce(p_valant, ''), 255);
    depois citext := left(p_valpos, 255);
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    BEGIN
        IF antes <> depois THEN
            INSERT INTO cadaltdad (codalt, campo, valant, valpos, msg, refmsg)
            VALUES (p_codalt, left(p_campo, 255), antes, depois, left(p_msg, 255), left(p_refmsg, 255));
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
