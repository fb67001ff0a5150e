-- Issued invoices and the receipts of returned goods, one row each, report-ready. The
-- installation code is read once here and written into the view: code 56 also negates entry
-- invoices under a return nature; a new code needs the view dropped and created again.
DO $criacao$
DECLARE
    v_empresa integer;
    v_texto text;
BEGIN
    SELECT coalesce((SELECT p.empresa FROM cadpar p LIMIT 1), 0) INTO v_empresa;
    v_texto := $visao$
CREATE VIEW nfs AS
SELECT n.auto,
       emp.empfan,
       (CASE WHEN n.tiponf = 'S' THEN 'Saída' ELSE 'Entrada' END)::citext AS tiponf,
       n.nrnotaf,
       n.serie,
       (CASE WHEN coalesce(n.cancelada, 0) <> 0 AND nfe.statusinterno = 4 AND nfe.codret = 302 THEN 'Denegada'
             WHEN coalesce(n.cancelada, 0) <> 0 AND coalesce(n.inutilizada, 0) = 0 THEN 'Cancelada'
             WHEN coalesce(n.cancelada, 0) <> 0 THEN 'Inutilizada'
             ELSE 'Normal' END)::citext AS situacao,
       n.dataemis AS data,
       extract(day FROM n.dataemis)::integer AS dia,
       extract(month FROM n.dataemis)::integer AS mes,
       extract(year FROM n.dataemis)::integer AS ano,
       nat.natliscal,
       nat.descricao AS desnat,
       n.clifo,
       n.codcli AS codclifor,
       CASE WHEN n.clifo = 'C' THEN cli.nomecli ELSE forn.descricao END AS cliente_fornecedor,
       CASE WHEN n.clifo = 'C' THEN cli.fantasia ELSE forn.fantasia END AS cliente_fornecedor_fantasia,
       CASE WHEN n.clifo = 'C' THEN cli.cidacli ELSE forn.cidade END AS cidade,
       CASE WHEN n.clifo = 'C' THEN cli.estacli ELSE forn.estado END AS estado,
       n.vendedor AS codven,
       ven.descricao AS vendedor,
       (SELECT c.codven FROM cadcomissaoven c WHERE c.tipo = 'NF' AND c.autoref = n.auto AND c.seqven = 2) AS vend2cod,
       (SELECT v.descricao FROM cadcomissaoven c JOIN cadven v ON v.codigo = c.codven
         WHERE c.tipo = 'NF' AND c.autoref = n.auto AND c.seqven = 2) AS vend2des,
       (SELECT c.codven FROM cadcomissaoven c WHERE c.tipo = 'NF' AND c.autoref = n.auto AND c.seqven = 3) AS vend3cod,
       (SELECT v.descricao FROM cadcomissaoven c JOIN cadven v ON v.codigo = c.codven
         WHERE c.tipo = 'NF' AND c.autoref = n.auto AND c.seqven = 3) AS vend3des,
       pra.desprazo AS prazo,
       tra.transnome,
       (CASE n.tpfret WHEN 1 THEN 'Emitente (CIF)' WHEN 2 THEN 'Destinatário (FOB)' WHEN 3 THEN 'Terceiros'
             WHEN 4 THEN 'Sem Frete' WHEN 5 THEN 'Transp. Próprio Emit.' ELSE 'Transp. Próprio Dest.' END)::citext
           AS tipofrete,
       coalesce(n.nrcaixa, 0) AS nrcaixa,
       n.especie,
       CASE WHEN s.negativa THEN 0 - coalesce(n.pesob, 0) ELSE coalesce(n.pesob, 0) END AS pesob,
       CASE WHEN s.negativa THEN 0 - coalesce(n.pesol, 0) ELSE coalesce(n.pesol, 0) END AS pesol,
       CASE WHEN s.negativa THEN 0 - coalesce(n.baseicm, 0) ELSE coalesce(n.baseicm, 0) END AS baseicm,
       CASE WHEN s.negativa THEN 0 - (coalesce(n.vlricm, 0) + li.credsn) ELSE coalesce(n.vlricm, 0) + li.credsn END
           AS vlricm,
       CASE WHEN s.negativa THEN 0 - coalesce(n.baseicmsubst, 0) ELSE coalesce(n.baseicmsubst, 0) END AS baseicmsubst,
       CASE WHEN s.negativa THEN 0 - coalesce(n.vlricmsubst, 0) ELSE coalesce(n.vlricmsubst, 0) END AS vlricmsubst,
       CASE WHEN s.negativa THEN 0 - coalesce(n.baseipi, 0) ELSE coalesce(n.baseipi, 0) END AS baseipi,
       CASE WHEN s.negativa THEN 0 - coalesce(n.totipi, 0) ELSE coalesce(n.totipi, 0) END AS totipi,
       CASE WHEN s.negativa THEN 0 - coalesce(n.baseiss, 0) ELSE coalesce(n.baseiss, 0) END AS baseiss,
       CASE WHEN s.negativa THEN 0 - coalesce(n.vlriss, 0) ELSE coalesce(n.vlriss, 0) END AS vlriss,
       CASE WHEN s.negativa THEN 0 - li.pis ELSE li.pis END AS vlrpis,
       CASE WHEN s.negativa THEN 0 - li.cofins ELSE li.cofins END AS vlrcofins,
       CASE WHEN s.negativa THEN 0 - coalesce(n.frete, 0) ELSE coalesce(n.frete, 0) END AS frete,
       CASE WHEN s.negativa THEN 0 - coalesce(n.seguro, 0) ELSE coalesce(n.seguro, 0) END AS seguro,
       CASE WHEN s.negativa THEN 0 - coalesce(n.outras, 0) ELSE coalesce(n.outras, 0) END AS outras,
       CASE WHEN s.negativa THEN 0 - li.desconto ELSE li.desconto END AS totdesconto,
       CASE WHEN s.negativa THEN 0 - (coalesce(n.totmerc, 0) + coalesce(n.totservico, 0))
            ELSE coalesce(n.totmerc, 0) + coalesce(n.totservico, 0) END AS totmercserv,
       CASE WHEN s.negativa THEN 0 - coalesce(n.totnfis, 0) ELSE coalesce(n.totnfis, 0) END AS totnfis,
       CASE WHEN s.negativa THEN 0 - s.totfat ELSE s.totfat END AS totfat,
       CASE WHEN s.negativa THEN 0 - li.custo ELSE li.custo END AS totcusto,
       CASE WHEN s.negativa THEN 0 - li.customedio ELSE li.customedio END AS totcustomedio,
       left(coalesce(n.obs, ''), 255)::citext AS obs,
       left(coalesce(nfe.chaveacesso, n.chaveacessoimportadaoutrosistema, ''), 255)::citext AS chaveacesso,
       left(CASE WHEN est.chaveacessoref IS NOT NULL THEN 'NF Estornada'
                 WHEN coalesce(n.nfeestorno, 0) <> 0 THEN
                     'NF de Estorno - Ref. NF: ' || vk_inteiro(substr(n.chaveacessoref, 26, 9))::text
                     || ' Serie: ' || substr(n.chaveacessoref, 23, 3) || ' Chave acesso: ' || n.chaveacessoref
                 ELSE 'Não' END, 255)::citext AS nfestornadaestorno,
       coalesce(n.usuariodigitou, '') AS usuariodigitou,
       coalesce(tcli.descricao, '') AS tipocli,
       (CASE coalesce(CASE WHEN n.clifo = 'C' THEN cli.tipocliforfat ELSE forn.tipocliforfat END, 0)
             WHEN 1 THEN 'REVENDA' WHEN 2 THEN 'INDUSTRIA' ELSE 'CONSUMIDOR Final' END)::citext AS tipocliforfat,
       coalesce(reg.descricao, '') AS regiaocli,
       (CASE WHEN s.totfat > 0 THEN 'S' ELSE 'N' END)::citext AS somafat,
       n.dataentsai,
       n.dataentrega,
       (CASE WHEN n.tipoagendamento IS NULL THEN '' WHEN n.tipoagendamento = 0 THEN 'Não Necessita'
             WHEN n.tipoagendamento = 1 THEN 'Solicitado' ELSE 'Não Solicitado' END)::citext AS tipoagendamento,
       n.dataagendamento,
       CASE WHEN coalesce(n.totfat, 0) > 0 AND li.divisor_mc <> 0 THEN 100 * li.soma_mc / li.divisor_mc END AS mc_media,
       coalesce(n.computernameconfnf, '') AS computernameconfnf,
       coalesce((SELECT r.nomecli FROM cadcli r WHERE r.codicli = coalesce(n.clirevenda, 0) LIMIT 1), '') AS clirevenda,
       (CASE WHEN n.clifo = 'C' THEN CASE WHEN cli.fisjur = 0 THEN 'F' ELSE 'J' END
             WHEN char_length(replace(replace(forn.cgccpf, '.', ''), '-', '')) = 11 THEN 'F' ELSE 'J' END)::citext
           AS cli_f_j,
       (SELECT c.nrnfe FROM cadnfe c WHERE c.auto = n.autocadnfeconhecimento LIMIT 1) AS nrconhecimento,
       n.vlrconhecimento
  FROM cadnotdad n
  LEFT JOIN cadcli cli ON cli.codicli = n.codcli
  LEFT JOIN cadfor forn ON forn.codigo = n.codcli
  LEFT JOIN cadnatope nat ON nat.natureza = n.codnat
  LEFT JOIN cadven ven ON ven.codigo = n.vendedor
  LEFT JOIN cadpra pra ON pra.codprazo = n.codpgto
  LEFT JOIN cadtrans tra ON tra.transcodigo = n.codtrans
  LEFT JOIN cademp emp ON emp.codigo = n.idempresa
  LEFT JOIN cadnotnfe nfe ON nfe.autonotdad = n.auto
  LEFT JOIN cadtipocli tcli ON tcli.idtipocli = cli.codtipocli
  LEFT JOIN cadregiaocli reg ON reg.idregiaocli = cli.codregiaocli
  LEFT JOIN LATERAL (SELECT DISTINCT r.chaveacessoref FROM cadnotdad r
                      WHERE coalesce(r.nfeestorno, 0) <> 0 AND r.chaveacessoref = coalesce(nfe.chaveacesso, '')) est
         ON true
  CROSS JOIN LATERAL (
      SELECT sum(coalesce(i.vcredicmssn, 0)) AS credsn,
             sum(coalesce(i.vlrpis, 0) + coalesce(i.vlrpisst, 0)) AS pis,
             sum(coalesce(i.vlrcofins, 0) + coalesce(i.vlrcofinsst, 0)) AS cofins,
             sum(coalesce(i.vlrdescto, 0)) AS desconto,
             sum(coalesce(i.precusto, p.precus) * i.quantida) AS custo,
             sum(CASE WHEN pe.codigo IS NOT NULL THEN coalesce(i.custorealpro, pe.custoreal_emp, 0) * i.quantida END)
                 AS customedio,
             sum(i.mc / 100 * coalesce(i.quantida, 0) * coalesce(i.prunit, 0)) AS soma_mc,
             sum(coalesce(i.quantida, 0) * coalesce(i.prunit, 0)) AS divisor_mc
        FROM cadnotitem i
        LEFT JOIN cadpro p ON p.codigo = i.codpro
        LEFT JOIN cadproemp pe ON pe.codigo = i.codpro AND pe.idempresa = n.idempresa
       WHERE i.autocadnotdad = n.auto) li
  CROSS JOIN LATERAL (
      SELECT CASE WHEN coalesce(n.nfeestorno, 0) <> 0 THEN
                      coalesce((SELECT coalesce(d.totfat, 0) FROM cadnotnfe e JOIN cadnotdad d ON d.auto = e.autonotdad
                                 WHERE e.chaveacesso = n.chaveacessoref), 0)
                  ELSE coalesce(n.totfat, 0) END::double precision AS totfat,
             n.tiponf IS DISTINCT FROM 'S'
             AND (coalesce(n.nfeestorno, 0) <> 0 OR ({empresa} = 56 AND coalesce(nat.devolucao, 0) <> 0)) AS negativa) s
UNION ALL
SELECT e.auto,
       emp.empfan,
       'Rec. Mat.'::citext,
       e.nrnfe,
       e.serie,
       'Normal'::citext,
       dt.data,
       extract(day FROM dt.data)::integer,
       extract(month FROM dt.data)::integer,
       extract(year FROM dt.data)::integer,
       nat.natliscal,
       nat.descricao,
       'F'::citext,
       e.codforn,
       forn.descricao,
       forn.fantasia,
       forn.cidade,
       forn.estado,
       dv.vendedor,
       coalesce((SELECT v.descricao FROM cadven v WHERE v.codigo = dv.vendedor), ''),
       NULL::integer,
       NULL::citext,
       NULL::integer,
       NULL::citext,
       pra.desprazo,
       ''::citext,
       ''::citext,
       NULL::double precision,
       coalesce(e.especie, ''),
       0::double precision,
       0::double precision,
       0 - e.baseicms,
       0 - e.vlricms,
       0 - e.basecicms,
       0 - e.vlricmssub,
       0 - e.baseipi,
       0 - e.vlripi,
       0 - e.baseiss,
       0 - e.vlriss,
       0 - e.vlrtotpis,
       0 - e.vlrtotcofins,
       0 - e.frete,
       0 - e.seguro,
       0 - e.outradesadic,
       0 - e.descto,
       0 - e.totalmercad,
       0 - e.vlrtotal,
       CASE WHEN dv.totfat > 0 THEN 0 - (e.vlrtotal - coalesce(e.totretiradofinanc, 0)) ELSE 0 END,
       0 - li.custo,
       0 - li.customedio,
       btrim(coalesce(e.obsnat, '') || ' ' || coalesce(e.obs, ''))::citext,
       e.chaveacesso,
       'Não'::citext,
       ''::citext,
       ''::citext,
       ''::citext,
       ''::citext,
       (CASE WHEN dv.auto IS NULL THEN NULL WHEN dv.totfat > 0 THEN 'S' ELSE 'N' END)::citext,
       NULL::timestamp(3),
       NULL::timestamp(3),
       NULL::citext,
       NULL::timestamp(3),
       NULL::double precision,
       ''::citext,
       ''::citext,
       (CASE WHEN char_length(replace(replace(forn.cgccpf, '.', ''), '-', '')) = 11 THEN 'F' ELSE 'J' END)::citext,
       NULL::double precision,
       NULL::double precision
  FROM cadnfe e
  JOIN cademp emp ON emp.codigo = e.idempresa
  JOIN cadnatope nat ON nat.natureza = e.natopera
  JOIN cadfor forn ON forn.codigo = e.codforn
  LEFT JOIN cadpra pra ON pra.codprazo = e.condpgto
  CROSS JOIN LATERAL (SELECT CASE WHEN coalesce((SELECT p.nfdevdtentradarelfat FROM cadpar p), 0) = 0
                                  THEN e.dtnfe ELSE e.dtentr END AS data) dt
  LEFT JOIN LATERAL (SELECT l.nrdev, l.seriedev FROM cadnfei l WHERE l.autocadnfe = e.auto ORDER BY l.auto LIMIT 1) pl
         ON true
  LEFT JOIN LATERAL (SELECT d.auto, d.vendedor, coalesce(d.totfat, 0) AS totfat FROM cadnotdad d
                      WHERE d.idempresa = e.idempresa AND d.nrnotaf = pl.nrdev AND d.serie = pl.seriedev
                      ORDER BY d.dataemis DESC LIMIT 1) dv ON true
  CROSS JOIN LATERAL (
      SELECT sum(l.quantida * p.precus) AS custo,
             sum(CASE WHEN pe.codigo IS NOT NULL THEN l.quantida * coalesce(pe.custoreal_emp, 0) END) AS customedio
        FROM cadnfei l
        LEFT JOIN cadpro p ON p.codigo = l.codpro
        LEFT JOIN cadproemp pe ON pe.codigo = l.codpro AND pe.idempresa = e.idempresa
       WHERE l.autocadnfe = e.auto) li
 WHERE EXISTS (SELECT 1 FROM cadnfei l WHERE l.autocadnfe = e.auto AND l.nrdev IS NOT NULL)
$visao$;
    EXECUTE replace(v_texto, '{empresa}', v_empresa::text);
END
$criacao$;
