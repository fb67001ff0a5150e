-- Replaces customer code p_codcliente by p_novocodigo in every table that refers to it. Type 0
-- moves the customer's own registers too and deletes the old customer; any other type leaves it
-- and notes the move on the new customer. The new customer is the caller's to create first.
-- 1 done, 0 failed.
CREATE FUNCTION TrocaCodigoCliente(p_tipo integer, p_codcliente integer, p_novocodigo integer, p_usuario text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    BEGIN
        -- each statement checks its keys: the references move before the old customer goes
        UPDATE cadmovest x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadpedven x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadconrec x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadrecexc x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadordsev x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadcre x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadequip x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadnfe x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadnotdad x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente AND x.clifo = 'C';
        UPDATE cadorc x SET codcli = p_novocodigo,
               cliente = (SELECT c.nomecli FROM cadcli c WHERE c.codicli = p_novocodigo)
         WHERE x.codcli = p_codcliente;
        UPDATE cadpro x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadprocli x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadstap x SET codigo = p_novocodigo WHERE x.codigo = p_codcliente;
        UPDATE cadtpcli x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadsoliccannf x SET clifor = p_novocodigo WHERE x.clifor = p_codcliente AND x.tipo = 'C';
        UPDATE cadneccom x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadppm x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadficha x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadped x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadass x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadasstec x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadatividade x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadatividade x SET referente = p_novocodigo WHERE x.referente = p_codcliente AND x.tiporef = 1;
        UPDATE cadcontrato x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE caddesenho x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadequipamento x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadfat x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadnotdadt x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente::text AND x.clifo = 'C';
        UPDATE cadopor x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cados x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadsitos x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
        UPDATE cadsolicassist x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
        UPDATE cadveicli x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;

        IF p_tipo = 0 THEN
            UPDATE cadverbas x SET cliente = p_novocodigo WHERE x.cliente = p_codcliente;
            UPDATE cadesp x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
            UPDATE cadclicon x SET codcli = p_novocodigo WHERE x.codcli = p_codcliente;
            DELETE FROM cadcli x WHERE x.codicli = p_codcliente;
        ELSE
            UPDATE cadcli x
               SET obssistema = left('MOV. REC DO CLI: ' || p_codcliente::text || ' - ' || p_usuario || ' - '
                                     || vk_texto_data(localtimestamp(3)) || '    ' || coalesce(x.obssistema, ''), 255)
             WHERE x.codicli = p_novocodigo;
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
