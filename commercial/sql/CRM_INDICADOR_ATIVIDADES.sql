-- Open activities of a seller whose kind exists. The user takes no part in the count.
CREATE FUNCTION CRM_INDICADOR_ATIVIDADES(responsavel integer, usuario integer) RETURNS integer
LANGUAGE sql STABLE AS $$
SELECT count(*)::integer FROM cadatividade a
 WHERE a.statusatividade = 1 AND a.responsavel = CRM_INDICADOR_ATIVIDADES.responsavel
   AND EXISTS (SELECT 1 FROM cadtipoatividade t WHERE t.codigo = a.tipoatividade)
$$;
