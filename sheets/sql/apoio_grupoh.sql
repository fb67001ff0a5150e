-- The composed descriptions of the group sub-trees under the given groups (the whole tree when
-- null), top-down through the parent links, and with p_produtos the descriptions of their
-- products: ds_Completa, a blank and the short description (finished and semi-finished products
-- only while HabilitarGrupoDesProdAcab is 1). Rows already right are not written, and the
-- update trigger of the tree ignores this routine's own update. A product without a short
-- description keeps its description.
CREATE OR REPLACE FUNCTION vk_grupoh_recompoe(p_raizes integer[], p_produtos boolean) RETURNS void
LANGUAGE plpgsql
-- no JIT: on freshly written rows the planner guesses so high that compiling costs more than running
SET jit = off AS $$
DECLARE
    acabados boolean := false;
    anterior text := coalesce(current_setting('tornavo.grupoh_interno', true), '');
BEGIN
    IF p_produtos THEN
        SELECT coalesce(p.habilitargrupodesprodacab, 0) <> 0 INTO acabados FROM cadpar p LIMIT 1;
        acabados := coalesce(acabados, false);
    END IF;
    PERFORM set_config('tornavo.grupoh_interno', '1', true);
    WITH RECURSIVE
    raiz AS (
        SELECT g.id_gru FROM cadgruh g
        WHERE CASE WHEN p_raizes IS NULL
                   THEN g.pai IS NULL OR g.pai = 0 OR NOT EXISTS (SELECT 1 FROM cadgruh p WHERE p.id_gru = g.pai)
                   ELSE g.id_gru = ANY (p_raizes) END
    ),
    sub(id_gru, ds, cc) AS (
        SELECT r.id_gru, PEGA_DESCRICAO_COMPLETA_GRUPOH(r.id_gru, 0)::text, PEGA_DESCRICAO_COMPLETA_GRUPOH(r.id_gru, 1)::text
        FROM raiz r
        UNION ALL
        SELECT f.id_gru,
               CASE WHEN coalesce(f.mostradescricao, 0) = 0 OR f.descricao IS NULL THEN s.ds
                    WHEN s.ds = '' THEN f.descricao::text ELSE s.ds || ' ' || f.descricao::text END,
               CASE WHEN f.descricao IS NULL THEN s.cc
                    WHEN s.cc = '' THEN f.descricao::text ELSE s.cc || ' ' || f.descricao::text END
        FROM sub s JOIN cadgruh f ON f.pai = s.id_gru
    ) CYCLE id_gru SET ciclo USING trilha,
    calculo AS (
        SELECT DISTINCT ON (s.id_gru) s.id_gru, left(s.ds, 255) AS ds, left(s.cc, 255) AS cc
        FROM sub s WHERE NOT s.ciclo ORDER BY s.id_gru
    ),
    grupos AS (
        UPDATE cadgruh g SET ds_completa = c.ds, caminhocompleto = c.cc
        FROM calculo c
        WHERE g.id_gru = c.id_gru
          AND (g.ds_completa::text IS DISTINCT FROM c.ds OR g.caminhocompleto::text IS DISTINCT FROM c.cc)
        RETURNING g.id_gru
    )
    UPDATE cadpro p
    SET descricao = left(CASE WHEN c.ds = '' THEN p.descabrev::text ELSE c.ds || ' ' || p.descabrev::text END, 255)
    FROM calculo c
    WHERE p_produtos AND p.grupoh = c.id_gru AND p.descabrev IS NOT NULL
      AND (acabados OR p.tipoproduto NOT IN (3, 11))
      AND p.descricao::text IS DISTINCT FROM
          left(CASE WHEN c.ds = '' THEN p.descabrev::text ELSE c.ds || ' ' || p.descabrev::text END, 255);
    PERFORM set_config('tornavo.grupoh_interno', anterior, true);
END
$$;
-- Every writer of the group tree queues here before it touches a row: the renumbering reads
-- the whole tree, and two writers that each held rows the other needed would deadlock.
CREATE OR REPLACE FUNCTION vk_grupoh_trava() RETURNS void
LANGUAGE sql AS $$
SELECT pg_advisory_xact_lock('cadgruh'::regclass::oid::integer, 0);
$$;
CREATE OR REPLACE FUNCTION trg_grupoh_trava_f() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM vk_grupoh_trava();
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS trg_grupoh_trava ON cadgruh;
CREATE TRIGGER trg_grupoh_trava BEFORE INSERT OR UPDATE OR DELETE ON cadgruh
FOR EACH STATEMENT EXECUTE FUNCTION trg_grupoh_trava_f();
