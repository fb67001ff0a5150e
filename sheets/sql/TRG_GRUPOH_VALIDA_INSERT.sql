-- New groups: a parent that does not exist is refused (groups of the same statement count),
-- then every path of the tree is renumbered and the new groups get their composed
-- descriptions. The statement already waited for the tree's lock (trg_grupoh_trava), so two
-- workstations adding groups at once are numbered one after the other. The schema steps drop
-- only the trigger, so the function is replaced.
CREATE OR REPLACE FUNCTION trg_grupoh_valida_insert_f() RETURNS trigger
LANGUAGE plpgsql
-- no JIT: on freshly written rows the planner guesses so high that compiling costs more than running
SET jit = off AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM vk_novos) THEN
        RETURN NULL;
    END IF;
    IF EXISTS (SELECT 1 FROM vk_novos n
               WHERE n.pai <> 0 AND NOT EXISTS (SELECT 1 FROM cadgruh g WHERE g.id_gru = n.pai)) THEN
        RAISE EXCEPTION 'Ação cancelada, grupo pai não encontrado.';
    END IF;
    PERFORM MONTA_HIERARQUIA_GRUPOH();
    PERFORM vk_grupoh_recompoe(ARRAY(SELECT n.id_gru FROM vk_novos n), false);
    RETURN NULL;
END
$$;
CREATE TRIGGER TRG_GRUPOH_VALIDA_INSERT AFTER INSERT ON cadgruh
REFERENCING NEW TABLE AS vk_novos
FOR EACH STATEMENT EXECUTE FUNCTION trg_grupoh_valida_insert_f();
