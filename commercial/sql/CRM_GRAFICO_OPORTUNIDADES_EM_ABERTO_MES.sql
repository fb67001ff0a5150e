-- Estimated revenue of the open opportunities per month of their expected closing and status.
-- One row per month of the span and status of the chart's types (0 when none); months where every
-- status is 0 are left out. Ordered by month, then by the status's place in the pipeline.
CREATE FUNCTION CRM_GRAFICO_OPORTUNIDADES_EM_ABERTO_MES() RETURNS TABLE (mes citext, status citext, receitaestimada double precision)
LANGUAGE sql STABLE AS $$
WITH estados AS (
         SELECT s.codigo AS codigo, s.descricao AS descricao, s.ordempipeline
           FROM cadstatusopor s WHERE s.tipo IN (1)),
     registros AS (
         SELECT x.data, x.status, x.valor
           FROM (SELECT o.dataestimadafechamento AS data, o.status, o.receitaestimada::numeric AS valor FROM cadopor o) x
          WHERE x.data IS NOT NULL AND x.status IN (SELECT e.codigo FROM estados e)),
     extremos AS (
         SELECT date_trunc('month', min(r.data)) AS inicio, date_trunc('month', max(r.data)) AS fim
           FROM registros r),
     meses AS (
         SELECT generate_series(x.inicio, x.fim, interval '1 month') AS mes
           FROM extremos x WHERE x.inicio IS NOT NULL),
     grade AS (
         SELECT m.mes, e.descricao, e.ordempipeline,
                coalesce((SELECT sum(r.valor) FROM registros r
                           WHERE r.status = e.codigo AND date_trunc('month', r.data) = m.mes), 0) AS valor
           FROM meses m CROSS JOIN estados e)
SELECT (FORMATA_ZERO(extract(month FROM g.mes)::integer, 2) || '/'
        || FORMATA_ZERO(extract(year FROM g.mes)::integer, 4))::citext,
       g.descricao::citext, g.valor::double precision
  FROM grade g
 WHERE EXISTS (SELECT 1 FROM grade h WHERE h.mes = g.mes AND h.valor <> 0)
 ORDER BY g.mes, g.ordempipeline
$$;
