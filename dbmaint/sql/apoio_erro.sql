-- The error path of the server procedures. A procedure runs inside the caller's statement: when
-- the client has a transaction open (BenginTrans sets tornavo.transacao_cliente) or another
-- server routine called it (pilha holds more than its own frame), the error goes back to that
-- caller with its number and line; otherwise the procedure's work has already been undone by
-- its exception block and the error is kept in TB_ERRO.
CREATE OR REPLACE FUNCTION vk_erro_procedimento(estado text, mensagem text, contexto text, pilha text)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    numero integer := CASE WHEN estado ~ '^[0-9]{5}$' THEN estado::integer ELSE 50000 END;
    rotina text := substring(contexto FROM 'function ([^(]+)\(');
    linha integer := substring(contexto FROM 'line ([0-9]+)')::integer;
BEGIN
    IF current_setting('tornavo.transacao_cliente', true) = '1'
       OR array_length(regexp_split_to_array(btrim(pilha, E'\n'), E'\n'), 1) > 1 THEN
        RAISE EXCEPTION USING ERRCODE = estado,
            MESSAGE = mensagem || ' Err. Num.: ' || numero::text || ' Err. Linha.: ' || coalesce(linha::text, '');
    END IF;
    INSERT INTO tb_erro (errornumber, errorseverity, errorstate, errorprocedure, errorline, errormessage, data)
    VALUES (numero, 16, 1, left(rotina, 255), linha, mensagem, localtimestamp(3));
END
$$;
