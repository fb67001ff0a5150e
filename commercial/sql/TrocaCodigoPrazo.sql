-- Replaces payment-term code p_codprazo by p_novocodigo wherever it is used and deletes the old
-- term. The codes come as text for an integer key and convert as the old server did. p_usuario
-- is accepted and not used. 1 done, 0 failed.
CREATE FUNCTION TrocaCodigoPrazo(p_codprazo text, p_novocodigo text, p_usuario text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    antigo integer;
    novo integer;
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    BEGIN
        antigo := vk_inteiro(p_codprazo);
        novo := vk_inteiro(p_novocodigo);
        UPDATE cadnotdad x SET codpgto = novo WHERE x.codpgto = antigo;
        UPDATE cadcontrato x SET codpra = novo WHERE x.codpra = antigo;
        UPDATE cadpedven x SET prazo = novo WHERE x.prazo = antigo;
        UPDATE cadnfe x SET condpgto = novo WHERE x.condpgto = antigo;
        UPDATE cadpedcom x SET prazo = novo WHERE x.prazo = antigo;
        UPDATE cadordsev x SET prazo = novo WHERE x.prazo = antigo;
        UPDATE cadfor x SET prazo = novo WHERE x.prazo = antigo;
        UPDATE cadass x SET codpgto = novo WHERE x.codpgto = antigo;
        UPDATE cadficha x SET codprazo = novo WHERE x.codprazo = antigo;
        -- a text column: the codes compare as texts there
        UPDATE cadped x SET conpag = p_novocodigo WHERE x.conpag = p_codprazo::citext;
        DELETE FROM cadpra x WHERE x.codprazo = antigo;
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
