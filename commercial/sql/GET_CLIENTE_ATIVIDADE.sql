-- The customer of an activity: a call's addressee, else the customer its reference leads to
-- (a referenced activity gives the customer it holds now).
CREATE FUNCTION GET_CLIENTE_ATIVIDADE(auto integer) RETURNS integer
LANGUAGE sql STABLE AS $$
SELECT CASE WHEN a.tipoatividade = 3 AND a.destinatario IS NOT NULL THEN a.destinatario
            ELSE CASE WHEN a.tiporef = 1 THEN a.referente
                      WHEN a.tiporef BETWEEN 2 AND 6 THEN (SELECT r.cliente FROM cadatividade r WHERE r.auto = a.referente)
                      WHEN a.tiporef = 7 THEN (SELECT o.cliente FROM cadopor o WHERE o.auto = a.referente)
                      WHEN a.tiporef = 8 THEN (SELECT o.codcli FROM cadorc o WHERE o.nrped = a.referente LIMIT 1)
                      WHEN a.tiporef = 11 THEN
                          (SELECT f.cliente FROM cadprojetoorc p JOIN cadficha f ON f.nrorc = p.nrorc
                            WHERE p.id_projeto = a.referente AND f.cliente IS NOT NULL LIMIT 1)
                 END
       END
  FROM cadatividade a WHERE a.auto = GET_CLIENTE_ATIVIDADE.auto
$$;
