-- How far the subtree under a path goes, in characters: the longest path of the order that begins
-- with the given one, less its length; 0 when none matches or the path is null.
CREATE FUNCTION PEGA_FILHOS_POSICAO(p_nrserv integer, p_hierarquia text) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT coalesce(max(len(p.hierarquia) - len(p_hierarquia)), 0)::integer
    FROM cadpos p
    WHERE p.nrserv = p_nrserv AND starts_with(lower(p.hierarquia::text), lower(p_hierarquia))
$$;
