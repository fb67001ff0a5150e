-- The name of the customer behind a customer-relationship reference; empty when there is none.
-- The arguments are read by position: the tables read here have columns of the same names.
CREATE FUNCTION GET_CLIENTE_REFERENTE(tiporef integer, referente integer) RETURNS citext
LANGUAGE sql STABLE AS $$
SELECT coalesce((SELECT c.nomecli FROM cadcli c
                  WHERE c.codicli = (SELECT CASE $1
                      WHEN 1 THEN $2
                      WHEN 7 THEN (SELECT o.cliente FROM cadopor o WHERE o.auto = $2)
                      WHEN 8 THEN (SELECT o.codcli FROM cadorc o WHERE o.nrped = $2 LIMIT 1)
                      WHEN 11 THEN (SELECT f.cliente FROM cadprojetoorc p JOIN cadficha f ON f.nrorc = p.nrorc
                                     WHERE p.id_projeto = $2 AND f.cliente IS NOT NULL LIMIT 1)
                  END)
                  LIMIT 1), '')::citext
$$;
