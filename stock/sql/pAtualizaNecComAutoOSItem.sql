-- The purchase need of one material line of a position: what is still to buy, the position's
-- pieces times the line's quantity (one piece a piece for a raw material unless MovimentaMP)
-- less what purchase orders already took, replaces the line's open needs. The line is locked
-- first, so two refreshes of one line queue and the second sees the first's need. When nothing
-- is left to buy the open needs go too, so purchasing is never asked for an old remainder.
CREATE FUNCTION pAtualizaNecComAutoOSItem(p_autoositem integer, p_usuario varchar(255)) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_movimenta_mp integer;
    v_hoje timestamp := current_date;
    v_pedido numeric;
    v_total numeric;
    v_produto citext;
    v_fornecedor integer;
    v_cliente integer;
    v_empresa integer;
    v_nrserv integer;
    v_obs text;
    v_falta numeric;
BEGIN
    PERFORM 1 FROM cadositem i WHERE i.auto = p_autoositem FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    SELECT t.movimentamp INTO v_movimenta_mp FROM cadpartez t LIMIT 1;
    v_movimenta_mp := coalesce(v_movimenta_mp, 0);
    SELECT coalesce(sum(n.qtd), 0) INTO v_pedido FROM cadneccom n
    WHERE n.autoositem = p_autoositem AND n.idpedcom IS NOT NULL AND n.bloqueado = 0;

    SELECT p.quant::numeric * CASE WHEN v_movimenta_mp = 1 THEN i.quant::numeric
                                   WHEN i.tipoproduto = '1' THEN 1
                                   ELSE i.quant::numeric END,
           pr.codigo, pr.fornec, o.cliente, o.empresa, o.nrserv,
           CASE WHEN pr.tipoproduto = 1
                THEN trunc(p.quant)::bigint::text || ' PC - ' || pr.descabrev || ' '
                     || CASE WHEN pr.formato IN (1, 3, 4) THEN vk_texto_float(p.comprimento)
                             ELSE vk_texto_float(p.espessura) || 'x' || vk_texto_float(p.largura) || 'x'
                                  || vk_texto_float(p.comprimento) END
                     || ' - '
                ELSE '' END
           || 'OS: ' || o.nrserv::text || ' Des: ' || p.bruta
    INTO v_total, v_produto, v_fornecedor, v_cliente, v_empresa, v_nrserv, v_obs
    FROM cadositem i
    JOIN cadpos p ON p.auto = i.autopos
    JOIN cados o ON o.nrserv = p.nrserv
    JOIN cadpro pr ON pr.codigo = i.codigo
    WHERE i.auto = p_autoositem;

    v_falta := v_total - v_pedido;
    IF v_falta IS NULL THEN
        RETURN;
    END IF;
    DELETE FROM cadneccom n WHERE n.autoositem = p_autoositem AND n.idpedcom IS NULL AND n.bloqueado = 0;
    IF v_falta > 0 THEN
        INSERT INTO cadneccom (usuario, data, dataliberacao, codpro, qtd, codcli, dataprev, obs, liberado, usuliberado,
                               codfornec, nros, idempresa, autoositem)
        VALUES (p_usuario, v_hoje, v_hoje, v_produto, v_falta, v_cliente, v_hoje, left(v_obs, 255), 1, p_usuario,
                v_fornecedor, v_nrserv::text, v_empresa, p_autoositem);
        UPDATE cadositem SET qtdsolicitado = v_falta WHERE auto = p_autoositem;
    END IF;
END;
$$;
