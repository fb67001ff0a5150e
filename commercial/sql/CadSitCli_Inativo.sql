-- 1 when customer situation p_codsitcli marks the customer as inactive; 0 for an empty flag or
-- a code that does not exist.
CREATE FUNCTION CadSitCli_Inativo(p_codsitcli integer) RETURNS smallint
LANGUAGE sql STABLE
RETURN coalesce((SELECT CASE WHEN s.inativo <> 0 THEN 1 ELSE 0 END FROM cadsitcli s WHERE s.codigo = p_codsitcli LIMIT 1), 0);
