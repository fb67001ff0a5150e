-- The reject procedures' stock transfer: one issue from the origin and one receipt into the
-- destination, each one ESTOQUE move of the service order's material line (series and movement
-- type "TEZ", marked as a transfer). ESTOQUE raises its errors again here, inside the caller.
CREATE OR REPLACE FUNCTION vk_transfere_refugo(p_autoositem integer, p_quant double precision,
                                               p_origem integer, p_destino integer)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    item record;
    entrada integer;
BEGIN
    SELECT i.auto, i.codigo, i.valor, o.nrserv, o.cliente, o.empresa, p.fornec
    INTO item
    FROM cadositem i
    JOIN cadpos ps ON ps.auto = i.autopos
    JOIN cados o ON o.nrserv = ps.nrserv
    LEFT JOIN LATERAL (SELECT pr.fornec FROM cadpro pr WHERE pr.codigo = i.codigo LIMIT 1) p ON true
    WHERE i.auto = p_autoositem;
    FOREACH entrada IN ARRAY ARRAY[0, 1] LOOP
        PERFORM ESTOQUE(p_produto => item.codigo, p_nrnf => item.nrserv::text, p_serie => 'TEZ',
                        p_quant => p_quant, p_entrada => entrada, p_autoped => item.auto, p_tipomov => 'TEZ',
                        p_valor => item.valor, p_cliente => item.cliente, p_fornec => item.fornec,
                        p_vendakit => 0, p_qtdlance => 0, p_manual => 0,
                        p_idlocal => CASE WHEN entrada = 0 THEN p_origem ELSE p_destino END,
                        p_datamov => date_trunc('day', getdate()), p_obs => '', p_lote => '',
                        p_dtfab => NULL, p_dtvalidade => NULL, p_empresa => item.empresa, p_usu => '',
                        p_autocc => NULL, p_autocc2 => NULL, p_lote_ref => NULL, p_local_estoque => NULL,
                        p_conferente => NULL, p_prodnaoconferido => 0, p_transferencia => 1);
    END LOOP;
END
$$;

-- The pieces booked on a sequence, as the reject limit counts them: finished executions, the
-- requests still waiting and the confirmed rejects of inspected ones.
CREATE OR REPLACE FUNCTION vk_qtd_apontada_refugo(p_programa integer) RETURNS double precision
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT sum(e.quant) FROM cadexe e WHERE e.programa = p_programa AND e.executando = 0), 0)
         + coalesce((SELECT sum(CASE WHEN r.situacao = 0 THEN r.qtd WHEN r.situacao = 1 THEN r.qtdrejeitada END)
                     FROM cadsolrefugo r WHERE r.programa = p_programa), 0)
$$;
