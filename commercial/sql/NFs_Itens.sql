-- Issued invoice lines and the lines of the receipts of returned goods, one row each, with cost
-- and margin figures. The installation code is written into the view when it is created, as in
-- NFs.
DO $criacao$
DECLARE
    v_empresa integer;
    v_texto text;
BEGIN
    SELECT coalesce((SELECT p.empresa FROM cadpar p LIMIT 1), 0) INTO v_empresa;
    v_texto := $visao$
CREATE VIEW nfs_itens AS
SELECT n.auto,
       emp.empfan,
       (CASE WHEN n.tiponf = 'S' THEN 'Saída' ELSE 'Entrada' END)::citext AS tiponf,
       n.nrnotaf,
       n.serie,
       (CASE WHEN coalesce(n.cancelada, 0) <> 0 AND nfe.statusinterno = 4 AND nfe.codret = 302 THEN 'Denegada'
             WHEN coalesce(n.cancelada, 0) <> 0 AND coalesce(n.inutilizada, 0) = 0 THEN 'Cancelada'
             WHEN coalesce(n.cancelada, 0) <> 0 THEN 'Inutilizada'
             ELSE 'Normal' END)::citext AS situacao,
       left(CASE WHEN est.chaveacessoref IS NOT NULL THEN 'NF Estornada'
                 WHEN coalesce(n.nfeestorno, 0) <> 0 THEN
                     'NF de Estorno - Ref. NF: ' || vk_inteiro(substr(n.chaveacessoref, 26, 9))::text
                     || ' Serie: ' || substr(n.chaveacessoref, 23, 3) || ' Chave acesso: ' || n.chaveacessoref
                 ELSE 'Não' END, 255)::citext AS nfestornadaestorno,
       n.dataemis AS data,
       extract(day FROM n.dataemis)::integer AS dia,
       extract(month FROM n.dataemis)::integer AS mes,
       extract(year FROM n.dataemis)::integer AS ano,
       nat.natliscal,
       nat.descricao AS desnat,
       (CASE WHEN coalesce(n.nfeestorno, 0) <> 0 THEN CASE WHEN s.totfat_ref > 0 THEN 'S' ELSE 'N' END
             WHEN nat.somafat = 0 THEN 'N' ELSE 'S' END)::citext AS somafat,
       n.clifo,
       n.codcli AS codclifor,
       CASE WHEN n.clifo = 'C' THEN cli.nomecli ELSE forn.descricao END AS cliente_fornecedor,
       CASE WHEN n.clifo = 'C' THEN cli.fantasia ELSE forn.fantasia END AS cliente_fornecedor_fantasia,
       CASE WHEN n.clifo = 'C' THEN cli.cidacli ELSE forn.cidade END AS cidade,
       CASE WHEN n.clifo = 'C' THEN cli.estacli ELSE forn.estado END AS estado,
       left(CASE WHEN n.clifo = 'C' THEN cli.telecli1 ELSE forn.telef1 END, 255)::citext AS telefone,
       coalesce(tcli.descricao, '') AS tipocli,
       (CASE coalesce(CASE WHEN n.clifo = 'C' THEN cli.tipocliforfat ELSE forn.tipocliforfat END, 0)
             WHEN 1 THEN 'REVENDA' WHEN 2 THEN 'INDUSTRIA' ELSE 'CONSUMIDOR Final' END)::citext AS tipocliforfat,
       coalesce(reg.descricao, '') AS regiaocli,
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
       n.dataentsai,
       n.dataentrega,
       (CASE WHEN n.tipoagendamento IS NULL THEN '' WHEN n.tipoagendamento = 0 THEN 'Não Necessita'
             WHEN n.tipoagendamento = 1 THEN 'Solicitado' ELSE 'Não Solicitado' END)::citext AS tipoagendamento,
       n.dataagendamento,
       i.codpro,
       p.ref AS refpro,
       left(i.descri, 255)::citext AS descri,
       p.unidade,
       coalesce(i.complementonfe, '') AS complitem,
       coalesce(i.pedido, '') AS pedidoitem,
       (CASE WHEN i.tiponf = 'P' THEN (SELECT pv.nrped FROM cadpedven pv WHERE pv.auto = i.pedvenauto)::text
             ELSE '' END)::citext AS pedvenda,
       (CASE WHEN i.tiponf = 'P' THEN left((SELECT pv.obsrepro FROM cadpedven pv WHERE pv.auto = i.pedvenauto), 30)
             ELSE '' END)::citext AS infitempedvenda,
       (CASE WHEN i.tiponf IN ('SP', 'S') THEN
                 (SELECT pi.nrped FROM cadpeditem pi WHERE pi.auto = vk_inteiro(i.nrord))::text
             ELSE '' END)::citext AS pedtornavo,
       (CASE WHEN i.autoos3 IS NOT NULL THEN (SELECT o.nrserv FROM cadpedsev o WHERE o.auto = i.autoos3)::text
             ELSE '' END)::citext AS nros3,
       gru.descricao AS desgruh,
       gru.caminhocompleto AS descomplgruh,
       tpro.descricao AS tipopro,
       cf.descricao AS ncm,
       i.lote,
       i.quantida * s.sinal + 0 AS quantida,
       i.prunit,
       coalesce(i.vlrdescto, 0) * s.sinal + 0 AS vlrdescto,
       v.totitem * s.sinal + 0 AS totitem,
       v.precusto,
       i.quantida * v.precusto * s.sinal + 0 AS totitemcusto,
       v.precustomedio,
       i.quantida * v.precustomedio * s.sinal + 0 AS totitemcustomedio,
       i.tipoimpostonfe AS cst,
       (coalesce(i.baseicmsitem, 0) + coalesce(i.basereditem, 0)) * s.sinal + 0 AS baseicms,
       (coalesce(i.vlricmsitem, 0) + coalesce(i.vlrreditem, 0) + coalesce(i.vcredicmssn, 0)) * s.sinal + 0 AS vlricms,
       coalesce(i.basestitem, 0) * s.sinal + 0 AS basestitem,
       coalesce(i.vlrstitem, 0) * s.sinal + 0 AS vlrstitem,
       coalesce(i.percicmsitem, 0) + coalesce(i.pcredsn, 0) AS percicmsitem,
       i.cstipi::text::citext AS cstipi,
       coalesce(i.baseipiitem, 0) * s.sinal + 0 AS baseipiitem,
       coalesce(i.totipi, 0) * s.sinal + 0 AS totipi,
       i.peripi AS peripi,
       coalesce(i.baseissitem, 0) * s.sinal + 0 AS baseissitem,
       coalesce(i.vlrissitem, 0) * s.sinal + 0 AS vlrissitem,
       coalesce(i.vlrfrete, 0) * s.sinal + 0 AS vlrfrete,
       coalesce(i.vlrseguro, 0) * s.sinal + 0 AS vlrseguro,
       coalesce(i.vlroutras, 0) * s.sinal + 0 AS vlroutras,
       v.total * s.sinal + 0 AS total,
       CASE WHEN v.so_imposto THEN 0 ELSE (v.total - v.precusto * i.quantida) * s.sinal + 0 END AS lucro,
       i.cstpiscofins::text::citext AS cstpiscofins,
       coalesce(i.basepis, 0) * s.sinal + 0 AS basepis,
       coalesce(i.vlrpis, 0) * s.sinal + 0 AS vlrpis,
       coalesce(i.basecofins, 0) * s.sinal + 0 AS basecofins,
       coalesce(i.vlrcofins, 0) * s.sinal + 0 AS vlrcofins,
       v.mc,
       v.totitem / 100 * v.mc AS lucromc,
       i.xped,
       i.nitemped,
       i.auto AS autoitem,
       p.medida,
       p.marca,
       p.codkavu,
       proc.descricao AS processo
  FROM cadnotitem i
  JOIN cadnotdad n ON n.auto = i.autocadnotdad
  JOIN cadpro p ON p.codigo = i.codpro
  LEFT JOIN cadcli cli ON cli.codicli = n.codcli
  LEFT JOIN cadfor forn ON forn.codigo = n.codcli
  LEFT JOIN cadnatope nat ON nat.natureza::citext = i.cfop
  LEFT JOIN cadven ven ON ven.codigo = n.vendedor
  LEFT JOIN cadpra pra ON pra.codprazo = n.codpgto
  LEFT JOIN cadtrans tra ON tra.transcodigo = n.codtrans
  LEFT JOIN cademp emp ON emp.codigo = n.idempresa
  LEFT JOIN cadnotnfe nfe ON nfe.autonotdad = n.auto
  LEFT JOIN cadtipocli tcli ON tcli.idtipocli = cli.codtipocli
  LEFT JOIN cadregiaocli reg ON reg.idregiaocli = cli.codregiaocli
  LEFT JOIN cadgruh gru ON gru.id_gru = p.grupoh
  LEFT JOIN cadclafis cf ON cf.codigo = i.classif
  LEFT JOIN cadtipopro tpro ON tpro.codigo = p.tipoproduto
  LEFT JOIN cadprocesso proc ON proc.codigo = p.codprocesso
  LEFT JOIN cadproemp pe ON pe.codigo = i.codpro AND pe.idempresa = n.idempresa
  LEFT JOIN LATERAL (SELECT DISTINCT r.chaveacessoref FROM cadnotdad r
                      WHERE coalesce(r.nfeestorno, 0) <> 0 AND r.chaveacessoref = coalesce(nfe.chaveacesso, '')) est
         ON true
  CROSS JOIN LATERAL (
      SELECT CASE WHEN coalesce(n.nfeestorno, 0) <> 0 THEN
                      coalesce((SELECT coalesce(d.totfat, 0) FROM cadnotnfe e JOIN cadnotdad d ON d.auto = e.autonotdad
                                 WHERE e.chaveacesso = n.chaveacessoref), 0)
             END::double precision AS totfat_ref,
             CASE WHEN n.tiponf IS DISTINCT FROM 'S'
                       AND (coalesce(n.nfeestorno, 0) <> 0 OR ({empresa} = 56 AND coalesce(nat.devolucao, 0) <> 0))
                  THEN -1 ELSE 1 END AS sinal) s
  CROSS JOIN LATERAL (
      SELECT t.totitem, t.precusto, t.precustomedio, t.so_imposto, t.mc,
             CASE WHEN t.so_imposto THEN coalesce(i.totipi, 0) + coalesce(i.vlrstitem, 0)
                  ELSE t.totitem + coalesce(i.vlrstitem, 0) + coalesce(i.totipi, 0) + coalesce(i.importacaovii, 0)
                       - coalesce(i.vlricmsdesonerado, 0) + coalesce(i.vlrpisst, 0) + coalesce(i.vlrcofinsst, 0)
                       + coalesce(i.vlrfrete, 0) + coalesce(i.vlrseguro, 0) + coalesce(i.vlroutras, 0) END AS total
        FROM (SELECT (round(i.prunit::numeric * i.quantida, 2))::double precision - coalesce(i.vlrdescto, 0) AS totitem,
                     coalesce(i.precusto, p.precus) AS precusto,
                     coalesce(i.custorealpro, pe.custoreal_emp, 0) AS precustomedio,
                     i.codpro IN ('ICMSST', 'ICMS', 'IPI') AS so_imposto,
                     coalesce(i.mc, 0) + coalesce(i.mcextra, 0) AS mc) t) v
UNION ALL
SELECT e.auto,
       emp.empfan,
       'Rec. Mat.'::citext,
       e.nrnfe,
       e.serie,
       'Normal'::citext,
       'Não'::citext,
       dt.data,
       extract(day FROM dt.data)::integer,
       extract(month FROM dt.data)::integer,
       extract(year FROM dt.data)::integer,
       nat.natliscal,
       nat.descricao,
       (CASE WHEN nat.somafat = 0 THEN 'N' ELSE 'S' END)::citext,
       'F'::citext,
       e.codforn,
       forn.descricao,
       forn.fantasia,
       forn.cidade,
       forn.estado,
       forn.telef1,
       ''::citext,
       ''::citext,
       ''::citext,
       dv.vendedor,
       coalesce((SELECT vd.descricao FROM cadven vd WHERE vd.codigo = dv.vendedor), ''),
       NULL::integer,
       NULL::citext,
       NULL::integer,
       NULL::citext,
       pra.desprazo,
       ''::citext,
       ''::citext,
       0::double precision,
       coalesce(e.especie, ''),
       NULL::timestamp(3),
       NULL::timestamp(3),
       NULL::citext,
       NULL::timestamp(3),
       l.codpro,
       p.ref,
       l.descri,
       l.inimed,
       ''::citext,
       ''::citext,
       ''::citext,
       ''::citext,
       ''::citext,
       ''::citext,
       gru.descricao,
       gru.caminhocompleto,
       tpro.descricao,
       cf.descricao,
       l.lote,
       0 - l.quantida,
       l.precuno,
       0 - l.desto,
       0 - (l.quantida * l.precuno - coalesce(l.desto, 0)),
       p.precus,
       0 - (l.quantida * p.precus),
       coalesce(pe.custoreal_emp, 0),
       0 - (l.quantida * coalesce(pe.custoreal_emp, 0)),
       l.sittribut::text::citext,
       0 - l.baseicms,
       0 - l.vlricms,
       0 - l.basest,
       0 - l.vlrst,
       l.icms,
       l.cstipi::text::citext,
       0 - l.baseipi,
       0 - l.vlripi,
       l.peripi,
       0::double precision,
       0::double precision,
       0 - r.frete,
       0 - r.seguro,
       0 - r.outras,
       0 - r.total,
       0 - (r.total - l.quantida * p.precus),
       l.cstpiscofins::text::citext,
       0 - l.basepis,
       0 - l.vlrpis,
       0 - l.basecofins,
       0 - l.vlrcofins,
       0::double precision,
       0::double precision,
       ''::citext,
       ''::citext,
       l.auto,
       p.medida,
       p.marca,
       p.codkavu,
       proc.descricao
  FROM cadnfei l
  JOIN cadnfe e ON e.auto = l.autocadnfe
  JOIN cademp emp ON emp.codigo = e.idempresa
  JOIN cadnatope nat ON nat.natureza = l.cfopitem
  JOIN cadfor forn ON forn.codigo = e.codforn
  LEFT JOIN cadpra pra ON pra.codprazo = e.condpgto
  LEFT JOIN cadpro p ON p.codigo = l.codpro
  LEFT JOIN cadgruh gru ON gru.id_gru = p.grupoh
  LEFT JOIN cadclafis cf ON cf.codigo = p.clasfiscal
  LEFT JOIN cadtipopro tpro ON tpro.codigo = p.tipoproduto
  LEFT JOIN cadprocesso proc ON proc.codigo = p.codprocesso
  LEFT JOIN cadproemp pe ON pe.codigo = l.codpro AND pe.idempresa = e.idempresa
  CROSS JOIN LATERAL (SELECT CASE WHEN coalesce((SELECT pr.nfdevdtentradarelfat FROM cadpar pr), 0) = 0
                                  THEN e.dtnfe ELSE e.dtentr END AS data) dt
  LEFT JOIN LATERAL (SELECT d.vendedor FROM cadnotdad d
                      WHERE d.idempresa = e.idempresa AND d.nrnotaf = l.nrdev AND d.serie = l.seriedev
                      ORDER BY d.dataemis DESC LIMIT 1) dv ON true
  -- freight, insurance and other expenses shared equally by the receipt's lines
  CROSS JOIN LATERAL (SELECT f.frete, f.seguro, f.outras,
                             l.precuno * l.quantida - coalesce(l.desto, 0) + coalesce(l.vlrst, 0)
                             + coalesce(l.vlripi, 0) + coalesce(f.frete, 0) + coalesce(f.seguro, 0)
                             + coalesce(f.outras, 0) AS total
                        FROM (SELECT e.frete / c.linhas AS frete, e.seguro / c.linhas AS seguro,
                                     e.outradesadic / c.linhas AS outras
                                FROM (SELECT count(*) AS linhas FROM cadnfei x WHERE x.autocadnfe = e.auto) c) f) r
 WHERE EXISTS (SELECT 1 FROM cadnfei x WHERE x.autocadnfe = e.auto AND x.nrdev IS NOT NULL)
$visao$;
    EXECUTE replace(v_texto, '{empresa}', v_empresa::text);
END
$criacao$;
