-- Open quotes of a seller (status types 1 to 3). The user takes no part in the count.
CREATE FUNCTION CRM_INDICADOR_ORCAMENTOS(responsavel integer, usuario integer) RETURNS integer
LANGUAGE sql STABLE AS $$
SELECT count(*)::integer FROM cadorc o
 WHERE o.vendedor = CRM_INDICADOR_ORCAMENTOS.responsavel
   AND EXISTS (SELECT 1 FROM cadstatusorc s WHERE s.idcadstatusorc = o.idcadstatusorc AND s.tipo IN (1, 2, 3))
$$;
