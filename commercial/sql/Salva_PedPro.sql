-- Saves sales order p_wnrped from the lines p_usu staged (FRMPEDPROD / ITEMPRODUCAO): new lines
-- are inserted, changed ones updated, removed ones deleted with their kits, and every change goes
-- to the change log. p_dtentrpro is accepted and not stored. 1 saved, 0 failed.
CREATE FUNCTION Salva_PedPro(p_wnrped double precision, p_comissao double precision, p_usu text,
                             p_cliente integer, p_natope integer, p_prazo integer, p_banco text,
                             p_dataentr timestamp, p_dtentrpro timestamp, p_horaentrega timestamp,
                             p_obs text, p_obs2 text, p_pedcli text, p_nrorc text, p_codtrans integer,
                             p_vendedor integer, p_data timestamp, p_resp text, p_foneresp text,
                             p_nrnotmat text, p_idempresa integer, p_clirevenda integer,
                             p_vlrfrete double precision, p_vlroutras double precision,
                             p_pesofrete double precision, p_volume double precision, p_tpfret integer,
                             p_tipocliforfat integer, p_pedinternetconf integer, p_perdescto double precision,
                             p_percprazo double precision, p_idcadstatusped integer,
                             p_auto_local integer DEFAULT NULL, p_qtdpessoas integer DEFAULT 0,
                             p_codtrans2 integer DEFAULT NULL, p_apenasfattotal integer DEFAULT 0,
                             p_apenasfatdtentrega integer DEFAULT 0, p_tpfret2 integer DEFAULT 0)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    usu citext := p_usu;
    v_nrped integer := trunc(p_wnrped)::integer;
    agora timestamp := localtimestamp(3);
    hoje timestamp := date_trunc('day', localtimestamp(3));
    codigo_instalacao integer;
    margem double precision;
    pedido_novo boolean;
    v_auto_local integer;
    v_id_usu integer;
    v_codalt integer;
    referencia text := vk_texto_float(p_wnrped);
    v_pedinternetconf smallint := CASE WHEN p_pedinternetconf <> 0 THEN 1 WHEN p_pedinternetconf = 0 THEN 0 END;
    v_apenasfattotal smallint := CASE WHEN p_apenasfattotal <> 0 THEN 1 WHEN p_apenasfattotal = 0 THEN 0 END;
    v_apenasfatdtentrega smallint := CASE WHEN p_apenasfatdtentrega <> 0 THEN 1 WHEN p_apenasfatdtentrega = 0 THEN 0 END;
    cabecalho_logado boolean := false;
    w record;
    v cadpedven%ROWTYPE;
    v_dtentrpro timestamp;
    v_comissao double precision;
    v_horaentr timestamp;
    v_linha integer;
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    BEGIN
        SELECT p.margemoperacional, coalesce(p.empresa, 0) INTO margem, codigo_instalacao FROM cadpar p LIMIT 1;
        codigo_instalacao := coalesce(codigo_instalacao, 0);

        -- saves of sales orders wait for each other until commit (this also serialises Auto_Local)
        UPDATE cadpar SET salvaped = salvaped;

        pedido_novo := NOT EXISTS (SELECT 1 FROM cadpedven x WHERE x.nrped = p_wnrped);

        SELECT max(x.auto_local) INTO v_auto_local FROM cadpedven x WHERE x.nrped = p_wnrped;
        IF codigo_instalacao IN (88, 115) AND p_dataentr = hoje THEN
            IF pedido_novo OR coalesce(v_auto_local, 0) = 0 THEN
                SELECT coalesce(max(x.auto_local), 0) + 1 INTO v_auto_local FROM cadpedven x WHERE x.dataentr = p_dataentr;
            END IF;
        ELSIF pedido_novo THEN
            v_auto_local := p_auto_local;
        END IF;

        SELECT u.id_usu INTO v_id_usu FROM cadusu u
         WHERE u.inativo = 0 AND u.usunom = CASE WHEN usu LIKE 'WEB-%' THEN 'WEB' ELSE p_usu END
         ORDER BY u.id_usu LIMIT 1;
        SELECT l.codalt INTO v_codalt FROM cria_log(v_id_usu, 'FrmPedProd', referencia, 0, p_usu) l;

        -- the general discount applies to the price left after the line discount
        IF coalesce(p_perdescto, 0) <> 0 THEN
            UPDATE cadtemp t
               SET num03 = CASE WHEN coalesce(t.num03, 0) = 0 THEN p_perdescto
                                ELSE t.num03 + (t.num02 - t.num02 * t.num03 / 100) * p_perdescto / 100 * 100 / t.num02 END
             WHERE t.par1 = usu AND t.par2 = 'FRMPEDPROD' AND t.par3 = 'ITEMPRODUCAO';
        END IF;

        -- lines removed in the screen go with their kits
        FOR v IN SELECT x.* FROM cadpedven x
                  WHERE x.nrped = p_wnrped
                    AND NOT EXISTS (SELECT 1 FROM cadtemp t WHERE t.par1 = usu AND t.par2 = 'FRMPEDPROD'
                                       AND t.par3 = 'ITEMPRODUCAO' AND t.autocontrole = x.auto)
                  ORDER BY x.auto LOOP
            DELETE FROM cadkitven k WHERE k.tipo = 'PV' AND k.nrmov = v.auto;
            DELETE FROM cadpedven x WHERE x.auto = v.auto;
            PERFORM addlog(v_codalt, 'PRODUTO', coalesce(vk_texto_float(v.quant::double precision), ''), '',
                           'ITEM EXCLUIDO', v.produto);
        END LOOP;

        -- the order of the work rows is not given by the screen: by Auto, so new lines get theirs in it
        FOR w IN SELECT t.* FROM cadtemp t
                  WHERE t.par1 = usu AND t.par2 = 'FRMPEDPROD' AND t.par3 = 'ITEMPRODUCAO'
                  ORDER BY t.auto LOOP
            v_dtentrpro := w.data01;
            IF codigo_instalacao = 67 AND v_dtentrpro IS NULL THEN
                v_dtentrpro := p_dataentr;
            END IF;
            v_comissao := CASE WHEN coalesce(w.num07, 0) = 0 THEN p_comissao ELSE w.num07 END;
            v_horaentr := CASE WHEN btrim(w.texto18) = '' THEN timestamp '1900-01-01' ELSE vk_converte_data(w.texto18) END;

            SELECT x.* INTO v FROM cadpedven x WHERE x.auto = w.autocontrole;
            IF NOT FOUND THEN
                INSERT INTO cadpedven (nrped, produto, descricao, quant, unit, desconto, perctaxafinanc, quantfat,
                       dtentrpro, fat, motivoaltdtentr, codstatus, obsrepro, comissao, baixado, usuariobaixado,
                       databaixado, motivobaixado, mc, impressaoproducao, item, mcextra, qtdcomprometido,
                       qtdsolicitado, percicms, percipi, tipomoeda, vlrvendamoeda, cotacao, lote, vlricms, vlrst,
                       vlripi, xped, nitemped, vlrpiscofins, horaentr, autocadpedven_vinc, aponquault, autocadnfei,
                       linha, comissaopro,
                       cliente, natope, prazo, banco, dataentr, horaentrega, obs, obs2, pedcli, nrorc, codtrans,
                       vendedor, data, resp, foneresp, nrnotmat, idempresa, clirevenda, vlrfrete, vlroutras,
                       pesofrete, volume, tpfret, tipocliforfat, pedinternetconf, auto_local, margemoperacional,
                       percprazo, idcadstatusped, qtdpessoas, codtrans2, tpfret2, apenasfattotal,
                       apenasfatdtentrega, desctotal, usuario, ultalteracaousuario, ultalteracaodata)
                VALUES (v_nrped, w.texto01, w.texto02, w.num01, w.num02, w.num03, w.num04, w.num05,
                       v_dtentrpro, CASE WHEN w.num06 <> 0 THEN 1 WHEN w.num06 = 0 THEN 0 END, w.texto04,
                       vk_inteiro(w.texto06), w.texto07, v_comissao, w.bool01, w.texto10, w.data02, w.texto09, w.num16,
                       w.bool02, trunc(w.num18), w.num19, w.num21, w.num22, w.num25, w.num24, w.texto14, w.num26,
                       w.num27, w.texto15, w.num12, w.num13, w.num10, w.texto16, w.texto17, w.num11, v_horaentr,
                       trunc(w.num28), w.bool03, w.num29, vk_texto_float(w.num08), w.num30,
                       p_cliente, p_natope, p_prazo, p_banco, p_dataentr, p_horaentrega, p_obs, p_obs2, p_pedcli,
                       p_nrorc, p_codtrans, p_vendedor, p_data, p_resp, p_foneresp, p_nrnotmat, p_idempresa,
                       p_clirevenda, p_vlrfrete, p_vlroutras, p_pesofrete, p_volume, p_tpfret, p_tipocliforfat,
                       coalesce(v_pedinternetconf, 0), v_auto_local, margem, p_percprazo, p_idcadstatusped,
                       p_qtdpessoas, p_codtrans2, p_tpfret2, v_apenasfattotal, v_apenasfatdtentrega, 0,
                       left(p_usu, 255), left(p_usu, 255), agora)
                RETURNING cadpedven.auto INTO v_linha;
                IF NOT pedido_novo THEN
                    PERFORM addlog(v_codalt, 'PRODUTO', '', coalesce(w.texto01, ''), 'ITEM INSERIDO', w.texto01);
                END IF;
            ELSE
                v_linha := v.auto;
                -- old and new as the old server's texts of the work row's types; equal texts log nothing
                PERFORM addlog(v_codalt, c.campo, coalesce(c.antes, ''), coalesce(c.depois, ''), 'ITEM ALTERADO', w.texto01)
                   FROM unnest(
                        ARRAY['PRODUTO', 'DESCRICAO', 'QUANT', 'UNIT', 'DESCONTO', 'PERCTAXAFINANC', 'QUANTFAT',
                              'DTENTRPRO', 'FAT', 'MOTIVOALTDTENTR', 'CODSTATUS', 'OBSREPRO', 'COMISSAO', 'BAIXADO',
                              'USUARIOBAIXADO', 'DATABAIXADO', 'MOTIVOBAIXADO', 'MC', 'MCExtra', 'QtdComprometido',
                              'QtdSolicitado', 'PercICMS', 'PercIPI', 'TipoMoeda', 'VlrVendaMoeda', 'Cotacao', 'Lote',
                              'VlrICMS', 'VlrST', 'VlrIPI', 'xPed', 'nItemPed', 'VlrPISCOFINS', 'HoraEntr',
                              'AutoCadPedVen_Vinc', 'AponQuaUlt', 'AutoCadNFei', 'Linha', 'ComissaoPro'],
                        ARRAY[v.produto, v.descricao, vk_texto_float(v.quant::double precision), vk_texto_float(v.unit),
                              vk_texto_float(v.desconto), vk_texto_float(v.perctaxafinanc), vk_texto_float(v.quantfat::double precision),
                              to_char(v.dtentrpro, 'YYYY-MM-DD HH24:MI:SS.MS'), vk_texto_float(v.fat), v.motivoaltdtentr,
                              v.codstatus::text, v.obsrepro, vk_texto_float(v.comissao), v.baixado::text,
                              v.usuariobaixado, to_char(v.databaixado, 'YYYY-MM-DD HH24:MI:SS.MS'), v.motivobaixado,
                              vk_texto_float(v.mc), vk_texto_float(v.mcextra), vk_texto_float(v.qtdcomprometido),
                              vk_texto_float(v.qtdsolicitado), vk_texto_float(v.percicms), vk_texto_float(v.percipi),
                              v.tipomoeda, vk_texto_float(v.vlrvendamoeda), vk_texto_float(v.cotacao), v.lote,
                              vk_texto_float(v.vlricms), vk_texto_float(v.vlrst), vk_texto_float(v.vlripi), v.xped,
                              v.nitemped, vk_texto_float(v.vlrpiscofins), to_char(v.horaentr, 'YYYY-MM-DD HH24:MI:SS.MS'),
                              vk_texto_float(v.autocadpedven_vinc), v.aponquault::text, v.autocadnfei::text, v.linha,
                              vk_texto_float(v.comissaopro)]::text[],
                        ARRAY[w.texto01, w.texto02, vk_texto_float(w.num01), vk_texto_float(w.num02),
                              vk_texto_float(w.num03), vk_texto_float(w.num04), vk_texto_float(w.num05),
                              to_char(v_dtentrpro, 'YYYY-MM-DD HH24:MI:SS.MS'), vk_texto_float(w.num06), w.texto04, w.texto06, w.texto07,
                              vk_texto_float(v_comissao), w.bool01::text, w.texto10, to_char(w.data02, 'YYYY-MM-DD HH24:MI:SS.MS'),
                              w.texto09, vk_texto_float(w.num16), vk_texto_float(w.num19), vk_texto_float(w.num21),
                              vk_texto_float(w.num22), vk_texto_float(w.num25), vk_texto_float(w.num24), w.texto14,
                              vk_texto_float(w.num26), vk_texto_float(w.num27), w.texto15, vk_texto_float(w.num12),
                              vk_texto_float(w.num13), vk_texto_float(w.num10), w.texto16, w.texto17,
                              vk_texto_float(w.num11), to_char(v_horaentr, 'YYYY-MM-DD HH24:MI:SS.MS'), vk_texto_float(w.num28),
                              w.bool03::text, w.num29::text, vk_texto_float(w.num08), vk_texto_float(w.num30)]::text[])
                        AS c(campo, antes, depois)
                  WHERE coalesce(c.antes, '')::citext <> coalesce(c.depois, '')::citext;

                -- the order's header is the same on every line: compared on the first one only
                IF NOT cabecalho_logado THEN
                    cabecalho_logado := true;
                    PERFORM addlog(v_codalt, c.campo, coalesce(c.antes, ''), coalesce(c.depois, ''), 'CAMPO ALTERADO', '')
                       FROM unnest(
                            ARRAY['CLIENTE', 'NATOPE', 'PRAZO', 'BANCO', 'DATAENTR', 'HORAENTREGA', 'OBS', 'OBS2',
                                  'PEDCLI', 'NRORC', 'CODTRANS', 'VENDEDOR', 'DATA', 'RESP', 'FONERESP', 'NRNOTMAT',
                                  'IDEMPRESA', 'CLIREVENDA', 'VLRFRETE', 'VLROUTRAS', 'PESOFRETE', 'VOLUME', 'TPFRETE',
                                  'TIPOCLIFORFAT', 'PEDINTERNETCONF', 'AUTO_LOCAL', 'MargemOperacional', 'PERCPRAZO',
                                  'IDCADSTATUSPED', 'QtdPessoas', 'CodTrans2', 'TpFret2', 'ApenasFatTotal',
                                  'ApenasFatDtEntrega'],
                            ARRAY[v.cliente::text, v.natope::text, v.prazo::text, v.banco,
                                  to_char(v.dataentr, 'YYYY-MM-DD HH24:MI:SS.MS'),
                                  to_char(v.horaentrega, 'YYYY-MM-DD HH24:MI:SS.MS'), v.obs, v.obs2, v.pedcli, v.nrorc,
                                  vk_texto_float(v.codtrans), v.vendedor::text, to_char(v.data, 'YYYY-MM-DD HH24:MI:SS.MS'), v.resp,
                                  v.foneresp, v.nrnotmat, v.idempresa::text, v.clirevenda::text,
                                  vk_texto_float(v.vlrfrete), vk_texto_float(v.vlroutras), vk_texto_float(v.pesofrete),
                                  vk_texto_float(v.volume), v.tpfret::text, v.tipocliforfat::text,
                                  v.pedinternetconf::text, v.auto_local::text, vk_texto_float(v.margemoperacional),
                                  vk_texto_float(v.percprazo), v.idcadstatusped::text, v.qtdpessoas::text,
                                  v.codtrans2::text, v.tpfret2::text, v.apenasfattotal::text,
                                  v.apenasfatdtentrega::text]::text[],
                            ARRAY[p_cliente::text, p_natope::text, p_prazo::text, p_banco, to_char(p_dataentr, 'YYYY-MM-DD HH24:MI:SS.MS'),
                                  to_char(p_horaentrega, 'YYYY-MM-DD HH24:MI:SS.MS'), p_obs, p_obs2, p_pedcli, p_nrorc, vk_texto_float(p_codtrans),
                                  p_vendedor::text, to_char(p_data, 'YYYY-MM-DD HH24:MI:SS.MS'), p_resp, p_foneresp, p_nrnotmat,
                                  p_idempresa::text, p_clirevenda::text, vk_texto_float(p_vlrfrete),
                                  vk_texto_float(p_vlroutras), vk_texto_float(p_pesofrete), vk_texto_float(p_volume),
                                  p_tpfret::text, p_tipocliforfat::text,
                                  coalesce(v_pedinternetconf, v.pedinternetconf)::text, v_auto_local::text,
                                  vk_texto_float(margem), vk_texto_float(p_percprazo), p_idcadstatusped::text,
                                  p_qtdpessoas::text, p_codtrans2::text, p_tpfret2::text, v_apenasfattotal::text,
                                  v_apenasfatdtentrega::text]::text[])
                            AS c(campo, antes, depois)
                      WHERE coalesce(c.antes, '')::citext <> coalesce(c.depois, '')::citext;
                END IF;

                UPDATE cadpedven x
                   SET produto = w.texto01, descricao = w.texto02, quant = w.num01, unit = w.num02,
                       desconto = w.num03, perctaxafinanc = w.num04, quantfat = w.num05,
                       dtentrpro = v_dtentrpro, fat = CASE WHEN w.num06 <> 0 THEN 1 WHEN w.num06 = 0 THEN 0 END,
                       motivoaltdtentr = w.texto04, codstatus = vk_inteiro(w.texto06), obsrepro = w.texto07,
                       comissao = v_comissao, baixado = w.bool01, usuariobaixado = w.texto10,
                       databaixado = w.data02, motivobaixado = w.texto09, mc = w.num16, impressaoproducao = w.bool02,
                       item = trunc(w.num18), mcextra = w.num19, qtdcomprometido = w.num21, qtdsolicitado = w.num22,
                       percicms = w.num25, percipi = w.num24, tipomoeda = w.texto14, vlrvendamoeda = w.num26,
                       cotacao = w.num27, lote = w.texto15, vlricms = w.num12, vlrst = w.num13, vlripi = w.num10,
                       xped = w.texto16, nitemped = w.texto17, vlrpiscofins = w.num11,
                       horaentr = v_horaentr, autocadpedven_vinc = trunc(w.num28), aponquault = w.bool03,
                       autocadnfei = w.num29, linha = vk_texto_float(w.num08), comissaopro = w.num30,
                       cliente = p_cliente, natope = p_natope, prazo = p_prazo, banco = p_banco, dataentr = p_dataentr,
                       horaentrega = p_horaentrega, obs = p_obs, obs2 = p_obs2, pedcli = p_pedcli,
                       nrorc = p_nrorc, codtrans = p_codtrans, vendedor = p_vendedor, data = p_data, resp = p_resp,
                       foneresp = p_foneresp, nrnotmat = p_nrnotmat, idempresa = p_idempresa,
                       clirevenda = p_clirevenda, vlrfrete = p_vlrfrete, vlroutras = p_vlroutras,
                       pesofrete = p_pesofrete, volume = p_volume, tpfret = p_tpfret, tipocliforfat = p_tipocliforfat,
                       pedinternetconf = coalesce(v_pedinternetconf, x.pedinternetconf),
                       auto_local = v_auto_local, margemoperacional = margem, percprazo = p_percprazo,
                       idcadstatusped = p_idcadstatusped, qtdpessoas = p_qtdpessoas, codtrans2 = p_codtrans2,
                       tpfret2 = p_tpfret2, apenasfattotal = v_apenasfattotal,
                       apenasfatdtentrega = v_apenasfatdtentrega, desctotal = 0,
                       usuario = left(p_usu, 255), ultalteracaousuario = left(p_usu, 255), ultalteracaodata = agora
                 WHERE x.auto = v_linha;

                IF codigo_instalacao = 50 AND v.quant::double precision IS DISTINCT FROM w.num01 THEN
                    UPDATE cadpedven x
                       SET codstatus = (SELECT s.auto FROM cadstatuspedven s WHERE coalesce(s.sitlanc, 0) <> 0
                                         ORDER BY s.auto LIMIT 1)
                     WHERE x.auto = v_linha;
                END IF;
            END IF;

            IF codigo_instalacao = 43 THEN
                UPDATE cadnumchassi n SET autopedven = v_linha, inftemp = 0
                 WHERE n.autopedven = w.auto AND coalesce(n.inftemp, 0) <> 0;
            END IF;

            -- the kit structure may have changed since the last save
            DELETE FROM cadkitven k WHERE k.tipo = 'PV' AND k.nrmov = v_linha;
            UPDATE cadkitven k SET tipo = 'PV', nrmov = v_linha WHERE k.tipo = 'TEMPPROD' AND k.nrmov = w.auto;
        END LOOP;

        IF p_pedinternetconf IS NOT NULL
           OR EXISTS (SELECT 1 FROM cadpedven x WHERE x.nrped = p_wnrped AND coalesce(x.pedinternet, 0) <> 0) THEN
            UPDATE cadpedven x SET pedinternet = 1, ultalteracaodata = agora WHERE x.nrped = p_wnrped;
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
