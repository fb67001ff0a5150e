-- Open opportunities of a seller. The user takes no part in the count.
CREATE FUNCTION CRM_INDICADOR_OPORTUNIDADES(responsavel integer, usuario integer) RETURNS integer
LANGUAGE sql STABLE AS $$
SELECT count(*)::integer FROM cadopor o
 WHERE o.responsavel = CRM_INDICADOR_OPORTUNIDADES.responsavel
   AND EXISTS (SELECT 1 FROM cadstatusopor s WHERE s.codigo = o.status AND s.tipo = 1)
$$;
