-- The purchase need of one outsourced sequence of a position: the position's pieces times the
-- sequence's quantity of its service product, less what purchase orders already took, proposed
-- to the sequence's supplier or else the product's. The sequence is locked first, so two
-- refreshes of one sequence queue; when nothing is left to buy its open needs go.
CREATE FUNCTION pAtualizaNecComPrograma(p_programa integer, p_usuario varchar(255)) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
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
    PERFORM 1 FROM cadseq s WHERE s.auto = p_programa FOR UPDATE;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    SELECT coalesce(sum(n.qtd), 0) INTO v_pedido FROM cadneccom n
    WHERE n.programa = p_programa AND n.idpedcom IS NOT NULL AND n.bloqueado = 0;

    SELECT p.quant::numeric * s.qtd::numeric, pr.codigo, coalesce(s.codfor, pr.fornec), o.cliente, o.empresa, o.nrserv,
           t.descricao || ' - ' || coalesce(nullif(s.trabalho, ''), '0') || ' OS: ' || o.nrserv::text || ' Des: '
           || p.bruta
    INTO v_total, v_produto, v_fornecedor, v_cliente, v_empresa, v_nrserv, v_obs
    FROM cadseq s
    JOIN cadpos p ON p.auto = s.posicao
    JOIN cados o ON o.nrserv = p.nrserv
    JOIN cadtrat t ON t.codigo = s.codtrat
    JOIN cadpro pr ON pr.codigo = s.codproserv
    WHERE s.auto = p_programa;

    v_falta := v_total - v_pedido;
    IF v_falta IS NULL THEN
        RETURN;
    END IF;
    DELETE FROM cadneccom n WHERE n.programa = p_programa AND n.idpedcom IS NULL AND n.bloqueado = 0;
    IF v_falta > 0 THEN
        INSERT INTO cadneccom (usuario, data, dataliberacao, codpro, qtd, codcli, dataprev, obs, liberado, usuliberado,
                               codfornec, nros, idempresa, programa)
        VALUES (p_usuario, v_hoje, v_hoje, v_produto, v_falta, v_cliente, v_hoje, left(v_obs, 255), 1, p_usuario,
                v_fornecedor, v_nrserv::text, v_empresa, p_programa);
    END IF;
END;
$$;
