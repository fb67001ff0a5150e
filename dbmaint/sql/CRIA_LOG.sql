-- The header of a change-log entry written by server code; 1 and its code, or 0 after an error.
CREATE FUNCTION CRIA_LOG(p_id_usu integer, p_tela text, p_ref text, p_aplicativo integer,
                         p_nomeusu text DEFAULT '', OUT retorno integer, OUT codalt integer)
LANGUAGE plpgsql AS $$
DECLARE
    agora timestamp := localtimestamp(3);
    hoje timestamp := date_trunc('day', localtimestamp(3));
    nome citext;
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    BEGIN
        SELECT u.usunom INTO nome FROM cadusu u WHERE u.id_usu = p_id_usu LIMIT 1;
        IF coalesce(p_nomeusu, '') <> '' THEN
            nome := left(p_nomeusu, 255);
        END IF;
        INSERT INTO cadalt (usuario, tela, ref, data, hora, aplicativo, nomeusu)
        VALUES (coalesce(p_id_usu, 0), left(p_tela, 255), left(p_ref, 255), hoje,
                -- the time of day on the date the client's time-only values carry
                timestamp '1899-12-30' + (agora - hoje), p_aplicativo, coalesce(nome, 'YEM'))
        RETURNING cadalt.codigo INTO codalt;
        retorno := 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        retorno := 0;
        codalt := NULL;
    END;
END
$$;
