-- Gives an internal-order line of this system back the quantity q of a cancelled invoice on the
-- production road: the invoice's CadFatTez rows go, the service order's last expedition step is
-- reopened (when it has one), the line is released again (never above its quantity) and its
-- order reopened.
CREATE OR REPLACE FUNCTION vk_cancela_nf_pedido_interno(p_item integer, p_quant double precision, p_nf integer)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_os integer;
    v_pedido integer;
    v_seq integer;
    v_pos integer;
    v_quant_pos double precision;
    v_exe integer;
    v_tipo integer;
BEGIN
    -- the line first: its invoiced quantity is summed over the other invoicings below
    SELECT i.nrserv, i.nrped INTO v_os, v_pedido FROM cadpeditem i WHERE i.auto = p_item FOR UPDATE;
    DELETE FROM cadfattez f WHERE f.nf = p_nf AND f.autopeditem = p_item;

    SELECT s.auto, p.auto, p.quant INTO v_seq, v_pos, v_quant_pos
      FROM cadseq s
      JOIN cadpos p ON p.auto = s.posicao
      JOIN cadposto t ON t.codigo = s.posto
      JOIN cadgrumaq g ON g.codigo = t.tipo
     WHERE p.nrserv = v_os AND p.pai = 0 AND g.tipo = 2
     ORDER BY s.sequencia DESC NULLS LAST, s.auto DESC
     LIMIT 1;
    IF FOUND THEN
        SELECT max(e.auto) INTO v_exe FROM cadexe e WHERE e.programa = v_seq;
        v_tipo := CASE WHEN p_quant = v_quant_pos THEN 0 ELSE 2 END;
        UPDATE cados o SET lbfat = 1, situacao = 1, quantfat = p_quant, qrlfat = 0 WHERE o.nrserv = v_os;
        UPDATE cadpos p SET concluido = 0 WHERE p.auto = v_pos;
        UPDATE cadseq s SET concluido = 0, apont2 = 'O' WHERE s.auto = v_seq;
        UPDATE cadexe e SET executando = 1 WHERE e.auto = v_exe;
        IF v_exe IS NULL OR NOT EXISTS (SELECT 1 FROM cadexp x WHERE x.autoexe = v_exe) THEN
            INSERT INTO cadexp (tipo, autoexe, autoseq, autopos, quant) VALUES (v_tipo, v_exe, v_seq, v_pos, p_quant);
        END IF;
    END IF;

    UPDATE cadpeditem i SET qtdlib = coalesce(i.qtdlib, 0) + p_quant, situacao = 0 WHERE i.auto = p_item;
    UPDATE cadped p SET situacao = 0 WHERE p.nrped = v_pedido;
    UPDATE cadpeditem i SET qtdlib = i.quant WHERE i.auto = p_item AND i.qtdlib > i.quant;
    UPDATE cadpeditem i
       SET qtdfat = coalesce((SELECT sum(f.quant) FROM cadfattez f WHERE f.autopeditem = p_item), 0)
     WHERE i.auto = p_item;
END
$$;

-- Recomputes a sales-order line from the invoices other than p_nota that are not cancelled: its
-- own "P" lines and the "P" grouping rows of their lines.
CREATE OR REPLACE FUNCTION vk_cancela_nf_pedido_venda(p_pedven integer, p_nota integer, p_instalacao integer)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_fat double precision;
BEGIN
    -- the line first, so that the sums see the other confirmations once they commit
    PERFORM 1 FROM cadpedven v WHERE v.auto = p_pedven FOR UPDATE;
    v_fat := coalesce((SELECT sum(i.quantida) FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad
                        WHERE i.tiponf = 'P' AND i.pedvenauto = p_pedven AND d.auto <> p_nota AND d.cancelada = 0), 0)
           + coalesce((SELECT sum(a.qtd) FROM cadagruitemnf a
                         JOIN cadnotitem i ON i.auto = a.auto
                         JOIN cadnotdad d ON d.auto = i.autocadnotdad
                        WHERE a.tipo = 'CADNOTITEM' AND a.tiponf_item = 'P' AND a.autopedven = p_pedven
                          AND d.auto <> p_nota AND d.cancelada = 0), 0);
    UPDATE cadpedven v SET quantfat = v_fat, fat = CASE WHEN v_fat >= coalesce(v.quant, 0) THEN 1 ELSE 0 END
     WHERE v.auto = p_pedven;
    -- a real update, so that the kit commitment trigger recomputes the components
    UPDATE cadkitven k SET produto = k.produto, quant = k.quant, tipo = k.tipo WHERE k.tipo = 'PV' AND k.nrmov = p_pedven;
    IF p_instalacao IN (50, 83) THEN
        -- one status marks a fresh line: several make the statement fail
        UPDATE cadpedven v SET codstatus = (SELECT s.auto FROM cadstatuspedven s WHERE s.sitlanc <> 0), qtdconf = 0
         WHERE v.auto = p_pedven;
    END IF;
END
$$;

-- Cancels an issued invoice (p_estorno 'N') or reverses its bookings leaving it valid ('S'):
-- stock moves and receivables (cancellation only), the quantities booked on its lines' sources
-- and the production road. 1, or 0 after an error.
CREATE FUNCTION CANCELA_NF(p_auto integer, p_usu text, p_estorno text DEFAULT 'N')
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v_usu citext := left(p_usu, 255);
    v_estorno boolean := upper(coalesce(p_estorno, 'N')) = 'S';
    v_numero double precision;
    v_nf_num integer;
    v_nf_texto text;
    v_empresa integer;
    v_serie citext;
    v_cancelada integer;
    v_instalacao integer;
    v_tornavo integer;
    l record;
    g record;
    m record;
    v_tipo citext;
    v_q double precision;
    v_cabecalho integer;
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    BEGIN
        -- one cancellation of an invoice at a time; a second one finds it done
        SELECT d.nrnotaf, coalesce(d.idempresa, 0), d.serie, d.cancelada
          INTO v_numero, v_empresa, v_serie, v_cancelada
          FROM cadnotdad d WHERE d.auto = p_auto FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Nota fiscal (registro %) não encontrada.', p_auto;
        END IF;
        IF NOT v_estorno AND v_cancelada = 1 THEN
            RAISE EXCEPTION 'Nota fiscal % já cancelada.', vk_texto_float(v_numero);
        END IF;
        IF v_estorno AND EXISTS (SELECT 1 FROM cadnotitem i WHERE i.autocadnotdad = p_auto
                                    AND i.tiponf LIKE '%-ESTORNO') THEN
            RAISE EXCEPTION 'Nota fiscal % já estornada.', vk_texto_float(v_numero);
        END IF;
        -- the invoice number as the confirmation wrote it on the stock moves and CadFatTez
        v_nf_num := trunc(v_numero)::integer;
        v_nf_texto := trunc(v_numero)::bigint::text;
        SELECT p.empresa, coalesce(p.tornavo, 0) INTO v_instalacao, v_tornavo FROM cadpar p LIMIT 1;
        v_tornavo := coalesce(v_tornavo, 0);

        IF NOT v_estorno THEN
            UPDATE cadnotdad d SET cancelada = 1, dtcanc = localtimestamp(3), usucanc = v_usu WHERE d.auto = p_auto;
            UPDATE cadsoliccannf s SET cancelada = 1 WHERE s.autonotdad = p_auto;
            DELETE FROM cadconrec r
             WHERE r.nrped = v_numero AND r.serie = v_serie AND (v_empresa = 0 OR r.idempresa = v_empresa);
        END IF;
        -- "set and not 2": no code (NULL) leaves them, 0 detaches
        IF v_instalacao IS NOT NULL AND v_instalacao <> 2 THEN
            UPDATE cadpedvenconf c SET idcadpedfat = NULL, idcadfat = NULL, idcadnotdad = NULL WHERE c.idcadnotdad = p_auto;
        END IF;

        FOR l IN SELECT i.auto, i.tiponf, i.quantida, coalesce(vk_inteiro(i.nrord), 0) AS nrord,
                        coalesce(i.pedvenauto, 0) AS pedvenauto, coalesce(i.autosolicserv, 0) AS autosolicserv,
                        coalesce(i.autoosout, 0) AS autoosout, coalesce(i.autoos3, 0) AS autoos3,
                        coalesce(i.autocadpedcom, 0) AS autocadpedcom
                   FROM cadnotitem i WHERE i.autocadnotdad = p_auto ORDER BY i.auto
        LOOP
            v_tipo := l.tiponf;
            v_q := l.quantida;
            -- 1. the stock moves of the line and of its kit rows (a transfer pair is two moves)
            IF NOT v_estorno THEN
                FOR m IN SELECT e.codigo FROM cadmovest e
                          WHERE (e.autoped = l.auto AND e.tipomov = 'NF' AND e.nrnf = v_nf_texto)
                             OR (e.tipomov = 'KT' AND e.nrnf = v_nf_texto
                                 AND e.autoped IN (SELECT k.auto FROM cadkitven k WHERE k.nrmov = l.auto AND k.tipo = 'NF'))
                          ORDER BY e.codigo
                LOOP
                    PERFORM estoque_delete_movest(m.codigo, v_usu);
                END LOOP;
            END IF;
            -- 2, 3. the production road of the line itself
            IF v_tipo IN ('S', 'SP') AND v_tornavo <> 0 AND l.nrord <> 0 THEN
                PERFORM vk_cancela_nf_pedido_interno(l.nrord, v_q, v_nf_num);
            END IF;
            IF v_tipo = 'SPT' AND v_tornavo <> 0 AND l.nrord <> 0 THEN
                UPDATE cadsolservitem s SET nrnotaf = NULL WHERE s.auto = l.nrord;
            END IF;
            -- 4. internal-order lines grouped under an "S" line
            IF v_tipo = 'S' THEN
                FOR g IN SELECT a.nrord, a.qtd FROM cadagruitemnf a
                          WHERE a.tipo = 'CADNOTITEM' AND a.auto = l.auto AND a.nrord IS NOT NULL
                            AND a.tiponf_item IN ('S', 'SP')
                          ORDER BY a.id
                LOOP
                    PERFORM vk_cancela_nf_pedido_interno(g.nrord, g.qtd, v_nf_num);
                END LOOP;
            END IF;
            -- 5, 6. sales-order lines
            IF v_tipo = 'P' AND l.pedvenauto <> 0 AND v_instalacao IS NOT NULL AND v_instalacao <> 2 THEN
                PERFORM vk_cancela_nf_pedido_venda(l.pedvenauto, p_auto, v_instalacao);
            END IF;
            IF v_tipo = 'M' THEN
                FOR g IN SELECT DISTINCT a.autopedven FROM cadagruitemnf a
                          WHERE a.tipo = 'CADNOTITEM' AND a.auto = l.auto AND a.tiponf_item = 'P' AND a.autopedven IS NOT NULL
                          ORDER BY a.autopedven
                LOOP
                    PERFORM vk_cancela_nf_pedido_venda(g.autopedven, p_auto, v_instalacao);
                END LOOP;
            END IF;
            -- 7 to 10. recomputed from the other invoices not cancelled, the source row locked first
            IF v_tipo = 'SS' AND l.autosolicserv <> 0 THEN
                SELECT s.idcadsolicserv INTO v_cabecalho FROM cadsolicservitem s
                 WHERE s.idcadsolicservitem = l.autosolicserv FOR UPDATE;
                UPDATE cadsolicservitem s
                   SET qtdfat = coalesce((SELECT sum(i.quantida) FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad
                                           WHERE i.tiponf = 'SS' AND i.autosolicserv = l.autosolicserv
                                             AND d.auto <> p_auto AND d.cancelada = 0), 0)
                 WHERE s.idcadsolicservitem = l.autosolicserv;
                UPDATE cadsolicserv s SET fat = 0 WHERE s.idcadsolicserv = v_cabecalho;
            END IF;
            IF v_tipo IN ('OUT', 'S') AND l.autoosout <> 0 THEN
                PERFORM 1 FROM cadasstecpro o WHERE o.id = l.autoosout FOR UPDATE;
                UPDATE cadasstecpro o
                   SET qtdfat = coalesce((SELECT sum(i.quantida) FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad
                                           WHERE i.tiponf = v_tipo AND i.autoosout = l.autoosout
                                             AND d.auto <> p_auto AND d.cancelada = 0), 0)
                 WHERE o.id = l.autoosout;
            END IF;
            IF v_tipo = 'OS3' AND l.autoos3 <> 0 THEN
                PERFORM 1 FROM cadpedsev s WHERE s.auto = l.autoos3 FOR UPDATE;
                UPDATE cadpedsev s
                   SET qtdfat = coalesce((SELECT sum(i.quantida) FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad
                                           WHERE i.tiponf = 'OS3' AND i.autoos3 = l.autoos3
                                             AND d.auto <> p_auto AND d.cancelada = 0), 0)
                 WHERE s.auto = l.autoos3;
            END IF;
            -- 11, 12. subtracted
            IF v_tipo = 'S' AND l.autoos3 <> 0 THEN
                UPDATE cadpedsev s SET qtdfat = coalesce(s.qtdfat, 0) - v_q WHERE s.auto = l.autoos3;
            END IF;
            IF v_tipo = 'PEDCOM' AND l.autocadpedcom <> 0 THEN
                UPDATE cadcom c SET quantfat = coalesce(c.quantfat, 0) - v_q WHERE c.auto = l.autocadpedcom;
                UPDATE cadpedcom p SET recebeu = 0
                 WHERE p.nrped IN (SELECT c.nrped FROM cadcom c WHERE c.auto = l.autocadpedcom);
            END IF;
            -- 13. service and sales-order lines grouped under an "S" line
            IF v_tipo = 'S' THEN
                UPDATE cadpedsev s SET qtdfat = 0
                 WHERE s.auto IN (SELECT a.autoos3 FROM cadagruitemnf a WHERE a.tipo = 'CADNOTITEM' AND a.auto = l.auto);
                UPDATE cadpedven v SET quantfat = 0, fat = 0, nrfat = NULL
                 WHERE v.auto IN (SELECT a.autopedven FROM cadagruitemnf a
                                   WHERE a.tipo = 'CADNOTITEM' AND a.auto = l.auto AND coalesce(a.tiponf_item, '') = '');
            END IF;
            -- 14. received-invoice line, not below 0
            IF v_tipo = 'C' AND l.pedvenauto <> 0 THEN
                UPDATE cadnfei r SET quantfat = greatest(coalesce(r.quantfat, 0) - v_q::numeric(18, 6), 0)
                 WHERE r.auto = l.pedvenauto;
                UPDATE cadnfe e SET fat = 0 WHERE e.auto IN (SELECT r.autocadnfe FROM cadnfei r WHERE r.auto = l.pedvenauto);
            END IF;
        END LOOP;

        IF v_estorno THEN
            UPDATE cadnotitem i SET tiponf = i.tiponf || '-ESTORNO' WHERE i.autocadnotdad = p_auto;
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
