-- Books one stock move and keeps the product's running balances and total balance current.
-- Parameters in the order positional callers rely on; R is the result (1 booked, 0 failed).
CREATE FUNCTION ESTOQUE(p_produto text, p_nrnf text, p_serie text, p_quant double precision,
                        p_entrada integer, p_autoped integer, p_tipomov text, p_valor double precision,
                        p_cliente integer, p_fornec integer, p_vendakit integer, p_qtdlance double precision,
                        p_manual integer, p_idlocal integer, p_datamov timestamp, p_obs text, p_lote text,
                        p_dtfab timestamp, p_dtvalidade timestamp, p_empresa integer, p_usu text,
                        p_autocc integer, p_autocc2 integer, p_lote_ref text, p_local_estoque text,
                        OUT r integer, p_conferente integer DEFAULT NULL,
                        p_prodnaoconferido integer DEFAULT 0, p_transferencia integer DEFAULT 0)
LANGUAGE plpgsql AS $$
DECLARE
    fornecedor integer := p_fornec;
    ipi double precision := 0;
    unid citext := '';
    fator_unid double precision;
    localest integer := p_idlocal;
    movido numeric;
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    r := 0;
    BEGIN
        -- a null would leave every later balance null
        IF p_produto IS NULL OR p_quant IS NULL THEN
            RAISE EXCEPTION USING ERRCODE = '23502',
                MESSAGE = 'ESTOQUE: o produto e a quantidade do movimento são obrigatórios.';
        END IF;
        PERFORM vk_trava_produtos(ARRAY[p_produto], true);

        SELECT coalesce(p.fornec, 0), coalesce(p.aliqipi, 0), p.unidade INTO fornecedor, ipi, unid
        FROM cadpro p WHERE p.codigo = p_produto::citext LIMIT 1;
        IF NOT FOUND THEN
            fornecedor := 0;
            ipi := 0;
            unid := '';
        END IF;
        IF p_fornec <> 0 OR p_fornec IS NULL THEN
            fornecedor := p_fornec;
        END IF;

        IF p_idlocal = 0 THEN
            SELECT min(l.idlocal) INTO localest FROM cadlocest l
            WHERE l.idempresa = p_empresa
              AND CASE WHEN p_entrada = 0 THEN l.saidalocest ELSE l.entradalocest END <> 0;
            IF localest IS NULL THEN
                SELECT min(l.idlocal) INTO localest FROM cadlocest l WHERE l.idempresa = p_empresa;
            END IF;
            localest := coalesce(localest, 0);
        END IF;

        SELECT u.fator INTO fator_unid FROM cadunidade u WHERE u.unidade = unid ORDER BY u.idunidade LIMIT 1;
        fator_unid := coalesce(fator_unid, 1);

        -- the move is added to the product's kept balance below, not dropped from it
        PERFORM set_config('tornavo.saldo_proprio', '1', true);
        INSERT INTO cadmovest (produto, nrnf, serie, fornec, data, peripi, unit, quant, entrada, loja, autoped,
                               tipomov, codcli, saldo, saldoemp, vendakit, qtdlance, regdata, regmanual, obs,
                               loteest, usuario, unidade, fator, idempresa, idlocal, dtfab, dtvalidade, autocc,
                               autocc2, loteest_ref, local_estoque, conferente, prodnaoconferido, transferencia)
        VALUES (p_produto, p_nrnf, p_serie, fornecedor, p_datamov, vk_texto_float(ipi), p_valor, p_quant,
                p_entrada, 0, p_autoped, p_tipomov, p_cliente, p_quant, p_quant, p_vendakit, p_qtdlance,
                date_trunc('day', localtimestamp(3)), p_manual, p_obs, p_lote, p_usu, unid, fator_unid, p_empresa,
                localest, p_dtfab, p_dtvalidade, p_autocc, p_autocc2, p_lote_ref, p_local_estoque, p_conferente,
                p_prodnaoconferido, p_transferencia)
        RETURNING CASE WHEN entrada <> 0 THEN quant ELSE -quant END INTO movido;
        PERFORM set_config('tornavo.saldo_proprio', '', true);

        PERFORM ESTOQUE_RECALCULASALDOMOVEST(p_produto, p_datamov);
        PERFORM vk_saldo_soma_acrescenta(p_produto, movido);
        PERFORM ESTOQUE_SALDOESTOQUE(p_produto);
        r := 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        r := 0;
    END;
END
$$;
