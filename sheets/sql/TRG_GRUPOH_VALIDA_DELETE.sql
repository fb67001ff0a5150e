-- Deleted groups that products still use, directly or through any group below them, are
-- refused and nothing is deleted. "Below" follows the parent links (rows of this statement
-- included) and the paths: a group whose path starts with a deleted group's path and a "."
-- counts too, but an empty or missing path selects nothing. Sub-groups without products do
-- not stop the delete and are not deleted with their parent. The schema steps drop only the
-- trigger, so the function is replaced.
CREATE OR REPLACE FUNCTION trg_grupoh_valida_delete_f() RETURNS trigger
LANGUAGE plpgsql
-- no JIT: on freshly written rows the planner guesses so high that compiling costs more than running
SET jit = off AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM vk_excluidos) THEN
        RETURN NULL;
    END IF;
    IF EXISTS (
        WITH RECURSIVE
        todos AS MATERIALIZED (
            SELECT g.id_gru, g.pai, g.hierarquia::text AS caminho FROM cadgruh g
            UNION ALL
            SELECT e.id_gru, e.pai, e.hierarquia::text FROM vk_excluidos e
        ),
        ramo(id_gru) AS (
            SELECT e.id_gru FROM vk_excluidos e
            UNION
            SELECT t.id_gru FROM ramo r JOIN todos t ON t.pai = r.id_gru
        ),
        -- the tops of the deleted branches, for the paths
        topos AS (
            SELECT e.hierarquia::text AS caminho FROM vk_excluidos e
            WHERE coalesce(e.hierarquia::text, '') <> ''
              AND NOT EXISTS (SELECT 1 FROM vk_excluidos p WHERE p.id_gru = e.pai AND p.id_gru <> e.id_gru)
        ),
        abaixo AS (
            SELECT r.id_gru FROM ramo r
            UNION
            SELECT t.id_gru FROM todos t JOIN topos c
              ON t.caminho = c.caminho OR starts_with(t.caminho, c.caminho || '.')
        )
        SELECT 1 FROM cadpro p JOIN abaixo a ON a.id_gru = p.grupoh
    ) THEN
        RAISE EXCEPTION 'Ação cancelada, existem produtos que utilizam esse(s) grupo(s).';
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER TRG_GRUPOH_VALIDA_DELETE AFTER DELETE ON cadgruh
REFERENCING OLD TABLE AS vk_excluidos
FOR EACH STATEMENT EXECUTE FUNCTION trg_grupoh_valida_delete_f();
