-- Changed groups (description, shown flag or parent, compared by value, case included): a
-- missing parent, or a parent inside the group's own sub-tree, is refused; a move renumbers
-- the paths at once, so branch filters by path follow it; then the composed descriptions of
-- each changed group's sub-tree and the descriptions of their products are rebuilt, once per
-- statement however many rows it changed. The routines' own updates of the tree do not fire
-- this again. The schema steps drop only the trigger, so the function is replaced.
CREATE OR REPLACE FUNCTION trg_grupoh_valida_update_f() RETURNS trigger
LANGUAGE plpgsql
-- no JIT: on freshly written rows the planner guesses so high that compiling costs more than running
SET jit = off AS $$
DECLARE
    mudados integer[];
    movidos integer[];
BEGIN
    IF current_setting('tornavo.grupoh_interno', true) = '1' THEN
        RETURN NULL;
    END IF;
    -- a row whose key changed has no old row to pair with: it counts as moved
    SELECT array_agg(n.id_gru),
           array_agg(n.id_gru) FILTER (WHERE a.id_gru IS NULL OR n.pai IS DISTINCT FROM a.pai)
    INTO mudados, movidos
    FROM vk_novos n LEFT JOIN vk_antigos a ON a.id_gru = n.id_gru
    WHERE a.id_gru IS NULL
       OR n.descricao::text IS DISTINCT FROM a.descricao::text
       OR n.mostradescricao IS DISTINCT FROM a.mostradescricao
       OR n.pai IS DISTINCT FROM a.pai;
    IF mudados IS NULL THEN
        RETURN NULL;
    END IF;
    IF movidos IS NOT NULL THEN
        IF EXISTS (SELECT 1 FROM cadgruh n
                   WHERE n.id_gru = ANY (movidos) AND n.pai <> 0
                     AND NOT EXISTS (SELECT 1 FROM cadgruh g WHERE g.id_gru = n.pai)) THEN
            RAISE EXCEPTION 'Ação cancelada, grupo pai não encontrado.';
        END IF;
        IF EXISTS (WITH RECURSIVE acima(origem, id_gru) AS (
                       SELECT n.id_gru, n.pai FROM cadgruh n
                       WHERE n.id_gru = ANY (movidos) AND n.pai IS NOT NULL AND n.pai <> 0
                       UNION
                       SELECT a.origem, g.pai FROM acima a JOIN cadgruh g ON g.id_gru = a.id_gru
                       WHERE g.pai IS NOT NULL AND g.pai <> 0)
                   SELECT 1 FROM acima WHERE origem = id_gru) THEN
            RAISE EXCEPTION 'Ação cancelada, um grupo não pode ficar abaixo de um dos seus subgrupos.';
        END IF;
        PERFORM MONTA_HIERARQUIA_GRUPOH();
    END IF;
    PERFORM vk_grupoh_recompoe(mudados, true);
    RETURN NULL;
END
$$;
CREATE TRIGGER TRG_GRUPOH_VALIDA_UPDATE AFTER UPDATE ON cadgruh
REFERENCING OLD TABLE AS vk_antigos NEW TABLE AS vk_novos
FOR EACH STATEMENT EXECUTE FUNCTION trg_grupoh_valida_update_f();
