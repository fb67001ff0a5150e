-- The municipalities and districts; a district (no CodEstadual) names the municipality of its
-- CodCidade, which has one row: a second one fails the query.
CREATE VIEW VW_CIDADE AS
SELECT m.auto, m.nomecidade, m.siglauf, m.despais,
       CASE WHEN coalesce(m.codestadual, '') = ''
            THEN (SELECT x.nomecidade FROM cadmunnfe x WHERE x.codcidade = m.codcidade AND coalesce(x.codestadual, '') <> '')
            ELSE ''::citext END AS distrito
  FROM cadmunnfe m;
