-- The product's total balance from all its moves (every company and location), through the kept
-- sum when one holds (apoio_saldo_soma); R 1, or 0 after an error.
CREATE FUNCTION ESTOQUE_SALDOESTOQUE(p_codpro text, OUT r integer)
LANGUAGE plpgsql AS $$
DECLARE
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    r := 0;
    BEGIN
        PERFORM vk_trava_produtos(ARRAY[p_codpro], true);
        UPDATE cadpro p SET saldo = vk_saldo_soma(p_codpro) WHERE p.codigo = p_codpro::citext;
        r := 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        r := 0;
    END;
END
$$;
