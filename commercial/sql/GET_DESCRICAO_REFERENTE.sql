-- The display text of a customer-relationship reference (type, key); empty when the type is not
-- known or the record is missing. A missing name, subject or topic empties the whole text.
-- The arguments are read by position: the tables read here have columns of the same names.
CREATE FUNCTION GET_DESCRICAO_REFERENTE(tiporef integer, referente integer) RETURNS citext
LANGUAGE sql STABLE AS $$
SELECT coalesce(CASE
    WHEN $1 = 1 THEN
        (SELECT 'Cliente ' || CASE WHEN coalesce(c.isclienteoportunidade, 0) <> 0 THEN 'Oportunidade ' ELSE '' END
                || '- ' || c.nomecli::text
           FROM cadcli c WHERE c.codicli = $2 LIMIT 1)
    WHEN $1 BETWEEN 2 AND 6 THEN
        (SELECT CASE $1 WHEN 2 THEN 'Tarefa - ' WHEN 3 THEN 'EMail - ' WHEN 4 THEN 'Telefonema - '
                             WHEN 5 THEN 'Compromisso - ' ELSE 'Visita - ' END || a.assunto::text
           FROM cadatividade a WHERE a.auto = $2)
    WHEN $1 = 7 THEN
        (SELECT 'Oportunidade - ' || o.topico::text FROM cadopor o WHERE o.auto = $2)
    WHEN $1 = 8 THEN
        (SELECT 'Orçamento - Nr: ' || $2::text || ' - ' || coalesce(o.obs::text, '')
           FROM cadorc o WHERE o.nrped = $2 LIMIT 1)
    WHEN $1 = 11 THEN
        (SELECT 'Projeto - Nr: ' || $2::text || ' - ' || coalesce(p.descricao::text, '')
           FROM cadprojeto p WHERE p.id_projeto = $2)
END, '')::citext
$$;
