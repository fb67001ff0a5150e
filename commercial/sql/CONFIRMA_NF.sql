-- Books one internal-order line of this system on the production road, for an invoice that
-- confirms q of it: the service order leaves the release for invoicing, CadFatTez records the
-- invoicing, the line gives its released quantity up and the order closes when no line is open.
-- Variant 'SP' also closes the line when nothing of it is in service orders.
CREATE OR REPLACE FUNCTION vk_confirma_nf_pedido_interno(p_item integer, p_quant double precision,
                                                         p_variante text, p_nf integer, p_hoje timestamp)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_os integer;
    v_pedido integer;
    v_topo integer;
    v_execucao integer;
BEGIN
    -- the line and its order first: the "no line left open" test below must see the other
    -- confirmations of the same order once they commit
    SELECT i.nrserv, i.nrped INTO v_os, v_pedido FROM cadpeditem i WHERE i.auto = p_item FOR UPDATE;
    PERFORM 1 FROM cadped p WHERE p.nrped = v_pedido FOR UPDATE;

    UPDATE cados o SET lbfat = 0, quantfat = 0, qrlfat = 1 WHERE o.nrserv = v_os;
    SELECT p.auto INTO v_topo FROM cadpos p WHERE p.nrserv = v_os AND p.pai = 0 ORDER BY p.auto LIMIT 1;
    SELECT e.auto INTO v_execucao
      FROM cadexe e
      JOIN cadseq s ON s.auto = e.programa
      JOIN cadposto t ON t.codigo = e.posto
      JOIN cadgrumaq g ON g.codigo = t.tipo
     WHERE s.posicao = v_topo AND e.executando = 1 AND g.tipo = 2
     ORDER BY e.inicio DESC NULLS LAST, e.auto DESC
     LIMIT 1;
    INSERT INTO cadfattez (autopos, nf, data, quant, autopeditem, autoexe)
    VALUES (v_topo, p_nf, p_hoje, p_quant, p_item, v_execucao);

    UPDATE cadpeditem i SET qtdlib = 0 WHERE i.auto = p_item;
    IF p_variante = 'SP' THEN
        UPDATE cadpeditem i SET situacao = 1 WHERE i.auto = p_item AND coalesce(i.qtdos, 0) = 0;
    END IF;
    UPDATE cadpeditem i
       SET qtdfat = coalesce((SELECT sum(f.quant) FROM cadfattez f WHERE f.autopeditem = p_item), 0)
     WHERE i.auto = p_item;
    UPDATE cadped p SET situacao = 1
     WHERE p.nrped = v_pedido AND coalesce(p.situacao, 0) NOT IN (1, 2)
       AND EXISTS (SELECT 1 FROM cadpeditem i WHERE i.nrped = v_pedido)
       AND NOT EXISTS (SELECT 1 FROM cadpeditem i WHERE i.nrped = v_pedido AND coalesce(i.situacao, 0) = 0);
END
$$;

-- Confirms a staged invoice (CadNotDadT / CadNotItemT of billing document p_nrnotaf) as the
-- issued invoice number p_wvalortext0: header and lines, what the billing document held, the
-- bookings on each line's source document, the stock moves and the production road. The key of
-- the issued header, or 0 after an error.
CREATE FUNCTION CONFIRMA_NF(p_nrnotaf double precision, p_wvalortext0 double precision, p_usu text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v_usu citext := left(p_usu, 255);
    v_hoje timestamp := date_trunc('day', localtimestamp(3));
    -- the invoice number as the stock moves and CadFatTez carry it: its integer digits
    v_nf_num integer := trunc(p_wvalortext0)::integer;
    v_nf_texto text := trunc(p_wvalortext0)::bigint::text;
    v_par_variosvend integer;
    v_par_estkitfat integer;
    v_par_tornavo integer;
    v_cab_nfce integer;
    v_cab_tiponfserv citext;
    v_cab_tiponf citext;
    v_cab_codcli integer;
    v_cab_serie citext;
    v_cab_empresa integer;
    v_cab_codnat integer;
    v_eletronica boolean;
    v_modelo text;
    h integer;
    k integer;
    l record;
    g record;
    kit record;
    q double precision;
    v_tipo citext;
    v integer;
    v_fonte integer;
    v_cabecalho integer;
    ordem integer;
    v_natureza integer;
    v_saida boolean;
    v_loc1 integer;
    v_loc2 integer;
    v_movs integer[];
    m integer[];
    v_ped_texto text;
    v_ped_fat double precision;
    v_ped_quant double precision;
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    BEGIN
        -- staged kit rows are keyed by the user's name; these names are the kinds of real ones
        IF upper(coalesce(v_usu, '')) IN ('NF', 'PV', 'TEMPPROD') THEN
            RAISE EXCEPTION 'O nome de usuário "%" não pode confirmar notas fiscais.', v_usu;
        END IF;
        -- one confirmation of a billing document at a time; a second one finds it confirmed
        PERFORM 1 FROM cadfat f WHERE f.nrfat = p_nrnotaf FOR UPDATE;
        IF EXISTS (SELECT 1 FROM cadfat f WHERE f.nrfat = p_nrnotaf AND f.impresso = 1) THEN
            RAISE EXCEPTION 'Faturamento % já confirmado.', vk_texto_float(p_nrnotaf);
        END IF;
        SELECT coalesce(t.nfce, 0), coalesce(t.tiponfserv, ''), t.tiponf, vk_inteiro(t.codcli),
               coalesce(t.serie, ''), coalesce(t.idempresa, 0), vk_inteiro(t.codnat)
          INTO v_cab_nfce, v_cab_tiponfserv, v_cab_tiponf, v_cab_codcli, v_cab_serie, v_cab_empresa, v_cab_codnat
          FROM cadnotdadt t WHERE t.nrnotaf = p_nrnotaf
           FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Nota fiscal % não encontrada na digitação.', vk_texto_float(p_nrnotaf);
        END IF;
        SELECT coalesce(p.variosvend, 0), coalesce(p.estkitfat, 0), coalesce(p.tornavo, 0)
          INTO v_par_variosvend, v_par_estkitfat, v_par_tornavo
          FROM cadpar p LIMIT 1;
        v_par_variosvend := coalesce(v_par_variosvend, 0);
        v_par_estkitfat := coalesce(v_par_estkitfat, 0);
        v_par_tornavo := coalesce(v_par_tornavo, 0);

        -- the model code
        IF v_cab_empresa = 0 THEN
            v_eletronica := EXISTS (SELECT 1 FROM cademp e WHERE coalesce(e.habilitarnfe, 0) <> 0);
        ELSIF v_cab_serie <> '' THEN
            v_eletronica := EXISTS (SELECT 1 FROM cademp e WHERE e.codigo = v_cab_empresa AND coalesce(e.habilitarnfe, 0) <> 0
                                     AND (e.serienfe = v_cab_serie OR e.serienfce = v_cab_serie));
        ELSE
            v_eletronica := EXISTS (SELECT 1 FROM cademp e WHERE e.codigo = v_cab_empresa AND coalesce(e.habilitarnfe, 0) <> 0);
        END IF;
        IF v_eletronica THEN
            v_modelo := CASE WHEN v_cab_nfce <> 0 THEN '65' ELSE '55' END;
        ELSIF EXISTS (SELECT 1 FROM cadnotitemt i WHERE i.nrnotaf = p_nrnotaf AND i.codpro = 'SERV')
              AND NOT EXISTS (SELECT 1 FROM cadnotitemt i WHERE i.nrnotaf = p_nrnotaf
                                 AND (i.codpro IS NULL OR i.codpro <> 'SERV')) THEN
            v_modelo := CASE WHEN v_cab_tiponfserv = 'Mod. 21' THEN '21' ELSE '1S' END;
        ELSE
            v_modelo := '01';
        END IF;

        -- the issued header: messages 2 to 5 of the staged header land in 3, 5, 2 and 4
        INSERT INTO cadnotdad (
            serie, codcli, dataemis, dataentsai, nrcaixa, pesob, pesol, numero, frete, outras, seguro,
            codtrans, codpgto, percprazo, codnat, vendedor, comissao, obs, descnota, baseicmsubst,
            vlricmsubst, baseicm, vlricm, totipi, totmerc, totnfis, totvii, totfat, totfatpro, baseipi,
            baseredicms, vlrirrf, baseiss, vlriss, aliqiss, totservico, vlrretencaoiss, vlrretinss,
            retencaoissfinanc, retencaoinssfinanc, aliquotasubst, aliquota, vlrpiscofins, vlrretpis,
            vlrretcofins, vlrpis, vlrcofins, vlrcsll, vlrcsllnovo, perpis, percofins, percsll, basepiscofins,
            tpfret, tpfret2, vlrtroco, especie, marca, placa, ufplaca, antt, men1, men6, baseicmscomipi,
            basestcomipi, baseicmsignipibasest, baseicmscomfrete, baseicmscomoutras, baseicmscomipidofrete,
            natvalordiferido, natimpexp, natignorarcadest, autoconrec_nfviafin, obsnatureza, ufexport,
            mumexport, locdespachoexport, ipicomfrete, nature, localservico, tiponf, devolucao, clifo, contec,
            tipopgto, idempresa, clirevenda, chaveacessoref, codestcomplementonfe, datacomplementonfe,
            cnpjcomplementonfe, seriecomplementonfe, nrnotafcomplementonfe, modelocomplementonfe,
            cadnotdadauto, retornarrecmat, nattransf, nfeestorno, nfcomplementarvlr, codtrans2,
            usuariodigitou, computernameconfnf, vlrpar01, dtvenc01, vlrpar02, dtvenc02, vlrpar03, dtvenc03,
            vlrpar04, dtvenc04, vlrpar05, dtvenc05, vlrpar06, dtvenc06, vlrpar07, dtvenc07, vlrpar08,
            dtvenc08, vlrpar09, dtvenc09, vlrpar10, dtvenc10, vlrpar11, dtvenc11, vlrpar12, dtvenc12,
            vlrpar13, dtvenc13, vlrpar14, dtvenc14, vlrpar15, dtvenc15, vlrpar16, dtvenc16, vlrpar17,
            dtvenc17, vlrpar18, dtvenc18, vlrpar19, dtvenc19, vlrpar20, dtvenc20, vlrpar21, dtvenc21,
            vlrpar22, dtvenc22, vlrpar23, dtvenc23, vlrpar24, dtvenc24, numdaparcadiantamento, tiponfserv,
            vtottrib, indpresenca, partilhaicms, untrib, cepentrega, endentrega, numentrega, complentrega,
            bairroentrega, cidadeentrega, ufentrega, cpfcnpjentrega, ieentrega, foneentrega, nomeentrega,
            nrnotaf, men2, men3, men4, men5, pedcli, modulonf, totpis, totcofins, vlrsepnotitem)
        SELECT
               t.serie, vk_inteiro(t.codcli), t.dataemis, t.dataentsai, t.nrcaixa, t.pesob, t.pesol, t.numero,
               t.frete, t.outras, t.seguro, vk_inteiro(t.codtrans), vk_inteiro(t.codpgto), t.percprazo,
               vk_inteiro(t.codnat), vk_inteiro(t.vendedor::text), t.comissao, t.obs, t.descnota,
               t.baseicmsubst, t.vlricmsubst, t.baseicm, t.vlricm, t.totipi, t.totmerc, t.totnfis, t.totvii,
               t.totfat, t.totfatpro, t.baseipi, t.baseredicms, t.vlrirrf, t.baseiss, t.vlriss, t.aliqiss,
               t.totservico, t.vlrretencaoiss, t.vlrretinss, t.retencaoissfinanc, t.retencaoinssfinanc,
               t.aliquotasubst, t.aliquota, t.vlrpiscofins, t.vlrretpis, t.vlrretcofins, t.vlrpis,
               t.vlrcofins, t.vlrcsll, t.vlrcsllnovo, t.perpis, t.percofins, t.percsll, t.basepiscofins,
               t.tpfret, t.tpfret2, t.vlrtroco, t.especie, t.marca, t.placa, t.ufplaca, t.antt, t.men1,
               t.men6, t.baseicmscomipi, t.basestcomipi, t.baseicmsignipibasest, t.baseicmscomfrete,
               t.baseicmscomoutras, t.baseicmscomipidofrete, t.natvalordiferido, t.natimpexp,
               t.natignorarcadest, t.autoconrec_nfviafin, t.obsnatureza, t.ufexport, t.mumexport,
               t.locdespachoexport, t.ipicomfrete, vk_inteiro(t.nature), t.localservico, t.tiponf,
               t.devolucao, t.clifo, t.contec, vk_inteiro(t.tipopgto::text), t.idempresa, t.clirevenda,
               t.chaveacessoref, t.codestcomplementonfe, t.datacomplementonfe, t.cnpjcomplementonfe,
               t.seriecomplementonfe, t.nrnotafcomplementonfe, t.modelocomplementonfe, t.cadnotdadauto,
               t.retornarrecmat, t.nattransf, t.nfeestorno, t.nfcomplementarvlr, t.codtrans2,
               t.usuariodigitou, t.computernameconfnf, t.vlrpar01, t.dtvenc01, t.vlrpar02, t.dtvenc02,
               t.vlrpar03, t.dtvenc03, t.vlrpar04, t.dtvenc04, t.vlrpar05, t.dtvenc05, t.vlrpar06, t.dtvenc06,
               t.vlrpar07, t.dtvenc07, t.vlrpar08, t.dtvenc08, t.vlrpar09, t.dtvenc09, t.vlrpar10, t.dtvenc10,
               t.vlrpar11, t.dtvenc11, t.vlrpar12, t.dtvenc12, t.vlrpar13, t.dtvenc13, t.vlrpar14, t.dtvenc14,
               t.vlrpar15, t.dtvenc15, t.vlrpar16, t.dtvenc16, t.vlrpar17, t.dtvenc17, t.vlrpar18, t.dtvenc18,
               t.vlrpar19, t.dtvenc19, t.vlrpar20, t.dtvenc20, t.vlrpar21, t.dtvenc21, t.vlrpar22, t.dtvenc22,
               t.vlrpar23, t.dtvenc23, t.vlrpar24, t.dtvenc24, t.numdaparcadiantamento, t.tiponfserv,
               t.vtottrib, t.indpresenca, t.partilhaicms, t.untrib, t.cepentrega, t.endentrega, t.numentrega,
               t.complentrega, t.bairroentrega, t.cidadeentrega, t.ufentrega, t.cpfcnpjentrega, t.ieentrega,
               t.foneentrega, t.nomeentrega,
               p_wvalortext0, t.men4, t.men2, t.men5, t.men3, coalesce(t.pedcli, '0'), v_modelo,
               (SELECT sum(coalesce(i.vlrpis, 0)) FROM cadnotitemt i WHERE i.nrnotaf = p_nrnotaf),
               (SELECT sum(coalesce(i.vlrcofins, 0)) FROM cadnotitemt i WHERE i.nrnotaf = p_nrnotaf),
               1
          FROM cadnotdadt t WHERE t.nrnotaf = p_nrnotaf
        RETURNING auto INTO h;

        IF v_par_variosvend <> 0 THEN
            INSERT INTO cadcomissaoven (tipo, autoref, perc, codven, seqven)
            SELECT 'NF', h, c.perc, c.codven, c.seqven
              FROM cadcomissaoven c WHERE c.tipo = 'CadFat' AND c.autoref = p_nrnotaf
             ORDER BY c.idcadcomissaoven;
        END IF;
        INSERT INTO cadparcnf (parc, dtvcto, valor, tipo, autoref, tipopgto, nfce_tpag, nfce_cnpj, nfce_tband,
                               nfce_codautcartao)
        SELECT c.parc, c.dtvcto, c.valor, 'NF', h, c.tipopgto, c.nfce_tpag, c.nfce_cnpj, c.nfce_tband, c.nfce_codautcartao
          FROM cadparcnf c WHERE c.tipo = 'CadFat' AND c.autoref = p_nrnotaf
         ORDER BY c.idcadparcnf;

        FOR l IN SELECT t.autocadnotitemt, t.quantida, t.tiponf, t.codpro, t.prunit, t.lote, t.cfop, t.pedfatauto,
                        coalesce(vk_inteiro(t.pedvenauto::text), -1) AS pedvenauto,
                        coalesce(t.autopedorc, -1) AS autopedorc, coalesce(t.autosolicserv, -1) AS autosolicserv,
                        coalesce(t.autoassist, -1) AS autoassist, coalesce(t.autoosout, -1) AS autoosout,
                        t.autoosout IS NOT NULL AS tem_osout, coalesce(t.autoos3, 0) AS autoos3,
                        coalesce(t.autocadpedcom, -1) AS autocadpedcom, coalesce(vk_inteiro(t.nrord), 0) AS nrord,
                        coalesce(t.codlocest, 0) AS codlocest, coalesce(t.codlocest2, 0) AS codlocest2
                   FROM cadnotitemt t WHERE t.nrnotaf = p_nrnotaf
                  ORDER BY t.item, t.autocadnotitemt
        LOOP
            q := l.quantida;
            v_tipo := l.tiponf;

            -- 1. the issued line
            INSERT INTO cadnotitem (
                serie, pedido, item, codpro, quantida, prunit, descto, classif, sittribut, unimed, tiponf,
                pedvenauto, autopedorc, autosolicserv, autoassist, autoosout, autoos3, nrord, nrord2, lote,
                xped, nitemped, posicao, cfop, percomissao, st, nrnfe, valproretorno, codservnfem, mc,
                mcextra, margemoperacional, ndraw, exp_nre, exp_chnfe, exp_qexport, tipoimpostonfe,
                baseicmsitem, vlricmsitem, percicmsitem, vbcufdest, picmsufdest, picmsinter, vicmsufdest,
                vicmsufremet, pfcpufdest, vfcpufdest, pcredsn, vcredicmssn, percreditem, basereditem,
                vlrreditem, percreditemst, percadistitem, percstitem, basestitem, vlrstitem, cstipi, peripi,
                totipi, baseipiitem, enquadramentoipi, csittribserv, baseissitem, percissitem, vlrissitem,
                cstpiscofins, vlrpis, vlrcofins, basepis, basecofins, perpis, percofins, vlrfrete, vlrseguro,
                vlroutras, vlrdescto, importacaovbc, importacaovdespadu, importacaovii, importacaoviof,
                vlricmsdesonerado, motivodesoneracao, basepisst, basecofinsst, vlrpisst, vlrcofinsst,
                complementonfe, vtottrib, idcadequipamento, idcadcontrato, codlocest, codlocest2, numfci,
                uninf, unitnf, quantnf, percdiferimento, autocadpedcom, vbcfcp, pfcp, vfcp, vbcfcpst, pfcpst,
                vfcpst, vbcfcpstret, pfcpstret, vfcpstret, cean_nf, ceantrib_nf, percmercdev_ipi, totipi_dev,
                nrnotaf, descri, idempresa, precusto, preavista, autocadnotdad, custorealpro)
            SELECT
                   t.serie, t.pedido, t.item, t.codpro, t.quantida, t.prunit, t.descto, t.classif,
                   vk_inteiro(t.sittribut::text), t.unimed, t.tiponf, vk_inteiro(t.pedvenauto::text),
                   t.autopedorc, t.autosolicserv, t.autoassist, t.autoosout, t.autoos3, t.nrord, t.nrord2,
                   t.lote, t.xped, t.nitemped, t.posicao, t.cfop, t.percomissao, t.st, t.nrnfe,
                   t.valproretorno, t.codservnfem, t.mc, t.mcextra, t.margemoperacional, t.ndraw, t.exp_nre,
                   t.exp_chnfe, t.exp_qexport, t.tipoimpostonfe, t.baseicmsitem, t.vlricmsitem,
                   t.percicmsitem, t.vbcufdest, t.picmsufdest, t.picmsinter, t.vicmsufdest, t.vicmsufremet,
                   t.pfcpufdest, t.vfcpufdest, t.pcredsn, t.vcredicmssn, t.percreditem, t.basereditem,
                   t.vlrreditem, t.percreditemst, t.percadistitem, t.percstitem, t.basestitem, t.vlrstitem,
                   t.cstipi, t.peripi, t.totipi, t.baseipiitem, t.enquadramentoipi, t.csittribserv,
                   t.baseissitem, t.percissitem, t.vlrissitem, t.cstpiscofins, t.vlrpis, t.vlrcofins,
                   t.basepis, t.basecofins, t.perpis, t.percofins, t.vlrfrete, t.vlrseguro, t.vlroutras,
                   t.vlrdescto, t.importacaovbc, t.importacaovdespadu, t.importacaovii, t.importacaoviof,
                   t.vlricmsdesonerado, t.motivodesoneracao, t.basepisst, t.basecofinsst, t.vlrpisst,
                   t.vlrcofinsst, t.complementonfe, t.vtottrib, t.idcadequipamento, t.idcadcontrato,
                   t.codlocest, t.codlocest2, t.numfci, t.uninf, t.unitnf, t.quantnf, t.percdiferimento,
                   t.autocadpedcom, t.vbcfcp, t.pfcp, t.vfcp, t.vbcfcpst, t.pfcpst, t.vfcpst, t.vbcfcpstret,
                   t.pfcpstret, t.vfcpstret, t.cean_nf, t.ceantrib_nf, t.percmercdev_ipi, t.totipi_dev,
                   p_wvalortext0, t.descricao, v_cab_empresa,
                   (SELECT p.precus FROM cadpro p WHERE p.codigo = t.codpro),
                   (SELECT p.avista FROM cadpro p WHERE p.codigo = t.codpro),
                   h,
                   (SELECT e.custoreal_emp FROM cadproemp e WHERE e.codigo = t.codpro AND e.idempresa = v_cab_empresa)
              FROM cadnotitemt t WHERE t.autocadnotitemt = l.autocadnotitemt
            RETURNING auto INTO k;

            -- 2. what the billing line held now belongs to the issued line
            UPDATE cadagruitemnf a SET tipo = 'CADNOTITEM', auto = k WHERE a.tipo = 'CADPEDFAT' AND a.auto = l.pedfatauto;
            UPDATE caddi d SET autocadnotitem = k, temp = 0 WHERE d.autocadnotitem = l.pedfatauto AND d.temp <> 0;
            UPDATE cadkitven c SET nrmov = k, tipo = 'NF' WHERE c.nrmov = l.pedfatauto AND c.tipo = v_usu;

            -- 3. the source document. A test over other rows (sums, "no line left open") first
            -- locks the source row and its header, so that it sees the other confirmations of
            -- the same document once they commit.
            IF v_tipo = 'C' THEN
                v_fonte := l.pedvenauto;
                PERFORM 1 FROM cadnfei r WHERE r.auto = v_fonte FOR UPDATE;
                SELECT r.autocadnfe INTO v_cabecalho FROM cadnfei r WHERE r.auto = v_fonte;
                PERFORM 1 FROM cadnfe e WHERE e.auto = v_cabecalho FOR UPDATE;
                UPDATE cadnfei r
                   SET quantfat = coalesce((SELECT sum(i.quantida::numeric(18, 6))
                                              FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad
                                             WHERE i.tiponf = 'C' AND i.pedvenauto = v_fonte AND d.cancelada = 0), 0)
                 WHERE r.auto = v_fonte;
                IF v_cabecalho IS NOT NULL AND NOT EXISTS (
                       SELECT 1 FROM cadnfei r
                        WHERE r.autocadnfe = v_cabecalho
                          AND coalesce(r.quantida, 0)::numeric(18, 6)
                              <> coalesce((SELECT sum(i.quantida::numeric(18, 6))
                                             FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad
                                            WHERE i.tiponf = 'C' AND i.pedvenauto = r.auto AND d.cancelada = 0), 0)) THEN
                    UPDATE cadnfe e SET fat = 1 WHERE e.auto = v_cabecalho;
                END IF;
            END IF;
            IF v_tipo = 'O' THEN
                v_fonte := l.autopedorc;
                SELECT o.nrped INTO v_cabecalho FROM cadpedorc o WHERE o.auto = v_fonte FOR UPDATE;
                PERFORM 1 FROM cadorc o WHERE o.nrped = v_cabecalho FOR UPDATE;
                UPDATE cadpedorc o
                   SET quantfat = coalesce(o.quantfat, 0) + q,
                       fat = CASE WHEN coalesce(o.quantfat, 0) + q >= coalesce(o.quant, 0) THEN 1 ELSE o.fat END
                 WHERE o.auto = v_fonte;
                IF EXISTS (SELECT 1 FROM cadstatusorc s WHERE s.fechado <> 0)
                   AND NOT EXISTS (SELECT 1 FROM cadpedorc o WHERE o.nrped = v_cabecalho AND o.fat = 0) THEN
                    -- one status is flagged closed: several make the statement fail
                    UPDATE cadorc o SET idcadstatusorc = (SELECT s.idcadstatusorc FROM cadstatusorc s WHERE s.fechado <> 0)
                     WHERE o.nrped = v_cabecalho;
                END IF;
            END IF;
            IF v_tipo = 'PEDCOM' THEN
                v_fonte := l.autocadpedcom;
                SELECT c.nrped INTO v_cabecalho FROM cadcom c WHERE c.auto = v_fonte FOR UPDATE;
                PERFORM 1 FROM cadpedcom p WHERE p.nrped = v_cabecalho FOR UPDATE;
                UPDATE cadcom c SET quantfat = coalesce(c.quantfat, 0) + q WHERE c.auto = v_fonte;
                IF NOT EXISTS (SELECT 1 FROM cadcom c WHERE c.nrped = v_cabecalho
                                  AND coalesce(c.quant, 0) > coalesce(c.quantfat, 0)) THEN
                    UPDATE cadpedcom p SET recebeu = 1 WHERE p.nrped = v_cabecalho;
                END IF;
            END IF;
            IF v_tipo = 'SS' THEN
                v_fonte := l.autosolicserv;
                SELECT s.idcadsolicserv INTO v_cabecalho FROM cadsolicservitem s WHERE s.idcadsolicservitem = v_fonte FOR UPDATE;
                PERFORM 1 FROM cadsolicserv s WHERE s.idcadsolicserv = v_cabecalho FOR UPDATE;
                UPDATE cadsolicservitem s SET qtdfat = coalesce(s.qtdfat, 0) + q WHERE s.idcadsolicservitem = v_fonte;
                IF NOT EXISTS (SELECT 1 FROM cadsolicservitem s WHERE s.idcadsolicserv = v_cabecalho
                                  AND coalesce(s.qtd, 0) <> coalesce(s.qtdfat, 0)) THEN
                    UPDATE cadsolicserv s SET fat = 1 WHERE s.idcadsolicserv = v_cabecalho;
                END IF;
            END IF;
            IF v_tipo = 'AS' THEN
                UPDATE cadsolicassist a SET quantfat = coalesce(a.quantfat, 0) + q WHERE a.idcadassist = l.autoassist;
                UPDATE cadsolicassist a SET situacao = 'FATURADA' WHERE a.idcadassist = l.autoassist AND a.quant = a.quantfat;
            END IF;
            IF v_tipo = 'OUT' OR (v_tipo = 'S' AND l.tem_osout) THEN
                UPDATE cadasstecpro o SET qtdfat = coalesce(o.qtdfat, 0) + q WHERE o.id = l.autoosout;
            END IF;
            IF v_tipo = 'CO' THEN
                UPDATE cadcontratofech c SET autocadnotdad = h WHERE c.id = l.pedvenauto;
            END IF;
            IF v_tipo = 'M' THEN
                FOR g IN SELECT a.qtd, a.autopedven FROM cadagruitemnf a
                          WHERE a.tipo = 'CADNOTITEM' AND a.auto = k AND a.tiponf_item = 'P' AND a.autopedven IS NOT NULL
                          ORDER BY a.id
                LOOP
                    PERFORM fat_atualizapedven(g.qtd, p_wvalortext0, g.autopedven);
                    UPDATE cadnumchassi c SET autocadnotdad = h WHERE c.autopedven = g.autopedven;
                END LOOP;
            END IF;
            IF v_tipo IN ('OS3', 'S') THEN
                UPDATE cadpedsev s SET qtdfat = coalesce(s.qtdfat, 0) + q WHERE s.auto = l.autoos3;
                UPDATE cadpedsev s SET qtdfat = coalesce(s.qtdfat, 0) + q
                 WHERE s.auto IN (SELECT a.autoos3 FROM cadagruitemnf a WHERE a.tipo = 'CADNOTITEM' AND a.auto = k);
                UPDATE cadpedven p SET quantfat = p.quant, fat = 1, nrfat = p_wvalortext0
                 WHERE p.auto IN (SELECT a.autopedven FROM cadagruitemnf a
                                   WHERE a.tipo = 'CADNOTITEM' AND a.auto = k AND coalesce(a.tiponf_item, '') = '');
                IF v_par_tornavo <> 0 THEN
                    FOR g IN SELECT a.nrord, a.qtd, upper(a.tiponf_item) AS variante FROM cadagruitemnf a
                              WHERE a.tipo = 'CADNOTITEM' AND a.auto = k AND a.nrord IS NOT NULL
                                AND a.tiponf_item IN ('S', 'SP')
                              ORDER BY a.id
                    LOOP
                        PERFORM vk_confirma_nf_pedido_interno(g.nrord, g.qtd, g.variante, v_nf_num, v_hoje);
                    END LOOP;
                END IF;
            END IF;
            IF v_tipo = 'P' AND EXISTS (SELECT 1 FROM cadpedven p WHERE p.auto = l.pedvenauto) THEN
                v := l.pedvenauto;
                PERFORM fat_atualizapedven(q, p_wvalortext0, v);
                UPDATE cadnumchassi c SET autocadnotdad = h WHERE c.autopedven = v;
                SELECT p.nrped::text, coalesce(p.quantfat, 0), coalesce(p.quant, 0) INTO v_ped_texto, v_ped_fat, v_ped_quant
                  FROM cadpedven p WHERE p.auto = v;
                IF v_ped_fat >= v_ped_quant THEN
                    DELETE FROM cadmovest e WHERE e.autoped = v AND e.tipomov = 'PV';
                    DELETE FROM cadmovest e
                     WHERE e.nrnf = v_ped_texto AND e.serie = 'PV' AND e.tipomov = 'KT'
                       AND e.produto IN (SELECT c.produto FROM cadkitven c WHERE c.nrmov = k AND c.tipo = 'NF');
                ELSE
                    UPDATE cadmovest e SET quant = v_ped_quant - v_ped_fat WHERE e.autoped = v AND e.tipomov = 'PV';
                    FOR kit IN SELECT c.produto, c.quant FROM cadkitven c WHERE c.nrmov = k AND c.tipo = 'NF' ORDER BY c.auto LOOP
                        UPDATE cadmovest e SET quant = (v_ped_quant - v_ped_fat) * kit.quant
                         WHERE e.nrnf = v_ped_texto AND e.serie = 'PV' AND e.tipomov = 'KT' AND e.produto = kit.produto;
                    END LOOP;
                END IF;
            END IF;

            -- 4. the stock, when the line's operation nature moves it
            v_natureza := coalesce(vk_inteiro(l.cfop), v_cab_codnat);
            IF EXISTS (SELECT 1 FROM cadnatope n WHERE n.natureza = v_natureza AND n.naobaixarest = 0) THEN
                v_saida := v_cab_tiponf IS NOT DISTINCT FROM 'S';
                v_loc1 := l.codlocest;
                v_loc2 := l.codlocest2;
                -- {entry flag, location, transfer flag} of each move, in order
                IF v_saida THEN
                    v_movs := CASE WHEN v_loc2 <> 0 THEN ARRAY[[0, v_loc1, 1], [1, v_loc2, 1]] ELSE ARRAY[[0, v_loc1, 0]] END;
                ELSE
                    v_movs := CASE WHEN v_loc1 <> 0 THEN ARRAY[[1, v_loc2, 1], [0, v_loc1, 1]] ELSE ARRAY[[1, v_loc2, 0]] END;
                END IF;
                FOREACH m SLICE 1 IN ARRAY v_movs LOOP
                    PERFORM estoque(l.codpro, v_nf_texto, v_cab_serie, q, m[1], k, 'NF', l.prunit, v_cab_codcli, 0, 0, 0, 0,
                                    m[2], v_hoje, '', l.lote, NULL, NULL, v_cab_empresa, v_usu, NULL, NULL, NULL, NULL,
                                    NULL, 0, m[3]);
                END LOOP;
                IF v_saida AND v_par_estkitfat = 0 THEN
                    v_movs := CASE WHEN v_loc2 <> 0 THEN ARRAY[[0, v_loc1, 1], [1, v_loc2, 1]] ELSE ARRAY[[0, v_loc1, 0]] END;
                    FOR kit IN SELECT c.auto, c.produto, c.quant, c.valor FROM cadkitven c
                                WHERE c.nrmov = k AND c.tipo = 'NF' ORDER BY c.auto LOOP
                        FOREACH m SLICE 1 IN ARRAY v_movs LOOP
                            PERFORM estoque(kit.produto, v_nf_texto, v_cab_serie, q * kit.quant, m[1], kit.auto, 'KT',
                                            coalesce(kit.valor, 0), v_cab_codcli, 0, 1, 0, 0, m[2], v_hoje, '', '', NULL,
                                            NULL, v_cab_empresa, v_usu, NULL, NULL, NULL, NULL, NULL, 0, m[3]);
                        END LOOP;
                    END LOOP;
                END IF;
            END IF;

            -- 5. the production road
            IF v_par_tornavo <> 0 AND l.nrord <> 0 THEN
                IF v_tipo IN ('S', 'SP') THEN
                    PERFORM vk_confirma_nf_pedido_interno(l.nrord, q, upper(v_tipo), v_nf_num, v_hoje);
                ELSIF v_tipo = 'SPT' THEN
                    UPDATE cadsolservitem s SET nrnotaf = v_nf_num WHERE s.auto = l.nrord;
                ELSIF v_tipo = 'SPTM' THEN
                    UPDATE cadsolservitem s SET fat = 1 WHERE s.auto = l.nrord;
                END IF;
            END IF;
        END LOOP;

        UPDATE cadpedvenconf c SET idcadnotdad = h WHERE c.idcadfat = p_nrnotaf;
        UPDATE cadfat f SET impresso = 1 WHERE f.nrfat = p_nrnotaf;
        UPDATE cadpedfat f SET sit = 1 WHERE f.nrfat = p_nrnotaf;
        UPDATE cadc111 c SET autocadnotdad = h, temp = 0 WHERE c.autocadnotdad = p_nrnotaf AND c.temp <> 0 AND c.tipo = 'S';
        UPDATE cadc112 c SET autocadnotdad = h, temp = 0 WHERE c.autocadnotdad = p_nrnotaf AND c.temp <> 0 AND c.tipo = 'S';
        RETURN h;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
