-- Deletes one stock move, logging it in CadDel under the user's name, and recomputes the
-- balances of its product from the move's date. R 1, or 0 after an error.
CREATE FUNCTION ESTOQUE_DELETE_MOVEST(p_codigo integer, p_usu text, OUT r integer)
LANGUAGE plpgsql AS $$
DECLARE
    mov_produto citext := '';
    mov_data timestamp;
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    r := 0;
    BEGIN
        SELECT m.produto, m.data INTO mov_produto, mov_data FROM cadmovest m WHERE m.codigo = p_codigo;
        IF FOUND THEN
            PERFORM vk_trava_produtos(ARRAY[mov_produto::text], true);
        ELSE
            -- no move: '' and null, which recompute every product over the whole history
            mov_produto := '';
        END IF;
        INSERT INTO caddel (par1, par2, par3, par4, par5, tipo, par6, data)
        SELECT m.produto,
               m.nrnf || '-' || m.serie || ' Fornec: ' || m.fornec::text,
               vk_texto_data(m.data) || '-Dt. Exc.: ' || vk_texto_data(date_trunc('day', localtimestamp(3))),
               (CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END)::text,
               m.tipomov || '-' || m.autoped::text,
               'ExcMovEst', p_usu, date_trunc('day', localtimestamp(3))
        FROM cadmovest m WHERE m.codigo = p_codigo;
        DELETE FROM cadmovest m WHERE m.codigo = p_codigo;

        PERFORM ESTOQUE_RECALCULASALDOMOVEST(mov_produto, mov_data);
        PERFORM ESTOQUE_SALDOESTOQUE(mov_produto);
        r := 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        r := 0;
    END;
END
$$;
