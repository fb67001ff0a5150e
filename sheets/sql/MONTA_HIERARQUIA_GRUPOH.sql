-- Renumbers the dotted paths of the whole group tree: top-level groups 1, 2, 3 by id, children
-- their parent's path, "." and their rank among their siblings by id, every part padded to the
-- digits of the largest family. The walk goes down the parent links, so a group moved under a
-- later group gets its new parent's path, never the one the parent is about to lose. A group
-- without a parent row (or with a null parent) keeps its path and its sub-tree is numbered
-- below it; groups on a cycle keep theirs. Only paths that change are written.
CREATE FUNCTION MONTA_HIERARQUIA_GRUPOH() RETURNS void
LANGUAGE plpgsql
-- no JIT: on freshly written rows the planner guesses so high that compiling costs more than running
SET jit = off AS $$
DECLARE
    largura integer;
    anterior text := coalesce(current_setting('tornavo.grupoh_interno', true), '');
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    BEGIN
        PERFORM vk_grupoh_trava();
        SELECT coalesce(length(max(n)::text), 1) INTO largura
        FROM (SELECT count(*) AS n FROM cadgruh g WHERE g.pai IS NOT NULL GROUP BY g.pai) familias;
        PERFORM set_config('tornavo.grupoh_interno', '1', true);
        WITH RECURSIVE
        irmaos AS (
            SELECT g.id_gru, g.pai, row_number() OVER (PARTITION BY g.pai ORDER BY g.id_gru) AS n
            FROM cadgruh g WHERE g.pai IS NOT NULL
        ),
        inicio AS (
            SELECT i.id_gru, lpad(i.n::text, largura, '0') AS caminho, false AS mantem FROM irmaos i WHERE i.pai = 0
            UNION ALL
            SELECT g.id_gru, g.hierarquia::text, true FROM cadgruh g
            WHERE g.pai IS NULL OR (g.pai <> 0 AND NOT EXISTS (SELECT 1 FROM cadgruh p WHERE p.id_gru = g.pai))
        ),
        arvore(id_gru, caminho, mantem) AS (
            SELECT id_gru, caminho, mantem FROM inicio
            UNION ALL
            SELECT i.id_gru, a.caminho || '.' || lpad(i.n::text, largura, '0'), false
            FROM arvore a JOIN irmaos i ON i.pai = a.id_gru
            WHERE a.caminho IS NOT NULL
        )
        UPDATE cadgruh g SET hierarquia = a.caminho
        FROM arvore a
        WHERE g.id_gru = a.id_gru AND NOT a.mantem AND g.hierarquia::text IS DISTINCT FROM a.caminho;
        PERFORM set_config('tornavo.grupoh_interno', anterior, true);
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
    END;
END
$$;
