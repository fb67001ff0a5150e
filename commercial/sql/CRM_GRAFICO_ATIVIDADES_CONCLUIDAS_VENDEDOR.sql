-- Concluded activities per month of conclusion and seller, over the last 6 months.
-- The window starts 6 months before now; the span runs over whole months from the first to
-- the last counted record in it. With more than 3 sellers the 3 with most records keep their rows
-- and the others are summed per month as "Outros". Ordered by month, then by the seller's name.
CREATE FUNCTION CRM_GRAFICO_ATIVIDADES_CONCLUIDAS_VENDEDOR() RETURNS TABLE (mes citext, qtd integer, vendedor citext)
LANGUAGE sql STABLE AS $$
WITH registros AS (
         SELECT x.data, x.vendedor
           FROM (SELECT a.dataconclusao AS data, a.responsavel AS vendedor FROM cadatividade a WHERE a.statusatividade = 2) x
          WHERE x.data IS NOT NULL),
     vendedores AS (
         SELECT v.vendedor FROM (SELECT DISTINCT a.responsavel FROM cadatividade a) v (vendedor) WHERE v.vendedor IS NOT NULL),
     extremos AS (
         SELECT date_trunc('month', min(r.data)) AS inicio, date_trunc('month', max(r.data)) AS fim
           FROM registros r WHERE r.data >= localtimestamp - interval '6 months'),
     meses AS (
         SELECT generate_series(x.inicio, x.fim, interval '1 month') AS mes
           FROM extremos x WHERE x.inicio IS NOT NULL),
     grade AS (
         SELECT m.mes, v.vendedor,
                (SELECT count(*) FROM registros r
                  WHERE r.vendedor = v.vendedor AND date_trunc('month', r.data) = m.mes)::integer AS qtd
           FROM meses m CROSS JOIN vendedores v),
     ordem AS (
         SELECT g.vendedor, row_number() OVER (ORDER BY sum(g.qtd) DESC, g.vendedor) AS posicao,
                count(*) OVER () AS quantos
           FROM grade g GROUP BY g.vendedor),
     linhas AS (
         SELECT g.mes, CASE WHEN o.quantos > 3 AND o.posicao > 3 THEN NULL ELSE g.vendedor END AS vendedor,
                sum(g.qtd)::integer AS qtd
           FROM grade g JOIN ordem o ON o.vendedor = g.vendedor
          GROUP BY 1, 2)
SELECT (FORMATA_ZERO(extract(month FROM l.mes)::integer, 2) || '/'
        || FORMATA_ZERO(extract(year FROM l.mes)::integer, 4))::citext,
       l.qtd, nome.descricao
  FROM linhas l
 CROSS JOIN LATERAL (SELECT CASE WHEN l.vendedor IS NULL THEN 'Outros'::citext
                                 ELSE (SELECT v.descricao FROM cadven v WHERE v.codigo = l.vendedor LIMIT 1) END
                            AS descricao) nome
 ORDER BY l.mes, nome.descricao
$$;
