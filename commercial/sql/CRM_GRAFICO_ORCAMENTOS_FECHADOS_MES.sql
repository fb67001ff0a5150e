-- Value of the approved and rejected quotes per month of the quote and status.
-- One row per month of the span and status of the chart's types (0 when none); months where every
-- status is 0 are left out. Ordered by month, then by the status's place in the pipeline.
CREATE FUNCTION CRM_GRAFICO_ORCAMENTOS_FECHADOS_MES() RETURNS TABLE (mes citext, status citext, total double precision)
LANGUAGE sql STABLE AS $$
WITH estados AS (
         SELECT s.idcadstatusorc AS codigo, s.des AS descricao, s.ordempipeline
           FROM cadstatusorc s WHERE s.tipo IN (4, 5)),
     registros AS (
         SELECT x.data, x.status, x.valor
           FROM (SELECT o.data, o.idcadstatusorc AS status,
                 (SELECT sum(round(coalesce(i.quant, 0)::numeric * coalesce(i.unit, 0)::numeric
                                   - coalesce(i.quant, 0)::numeric * coalesce(i.unit, 0)::numeric / 100
                                     * coalesce(i.desconto, 0)::numeric, 2))
                    FROM cadpedorc i WHERE i.nrped = o.nrped) AS valor
            FROM cadorc o) x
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
