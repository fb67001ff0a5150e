-- Renumbers the paths of a project's tree: every counter padded to the digits of the largest
-- family (roots included). The walk goes by parent, then by id or by the sheet's drawing, and
-- each item reads its parent's path as stored at that moment, so a parent that sorts after its
-- child is renumbered after it. With the drawing order an item without a sheet row is skipped;
-- an item whose parent has no path keeps its own. Then every item takes the root of the
-- sub-tree it lies in as its product.
-- The project is locked first, so two workstations renumbering it queue instead of meeting in
-- a deadlock; an error follows the procedures' error path.
CREATE FUNCTION MONTA_HIERARQUIA_PROJETO(p_id_projeto integer, p_ordemdescricao integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    por_desenho boolean := coalesce(p_ordemdescricao, 0) <> 0;
    largura integer;
    raiz integer := 0;
    contador integer := 0;
    prefixo text;
    caminho_pai text;
    r record;
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    BEGIN
        PERFORM pg_advisory_xact_lock('cadprojetoorc'::regclass::oid::integer, p_id_projeto);
        SELECT coalesce(length(max(n)::text), 1) INTO largura
        FROM (SELECT count(*) AS n FROM cadprojetoorc o
              WHERE o.id_projeto = p_id_projeto AND o.pai IS NOT NULL GROUP BY o.pai) familias;

        FOR r IN
            SELECT o.id_proorc, o.pai
            FROM cadprojetoorc o LEFT JOIN cadficha f ON f.nrorc = o.nrorc
            WHERE o.id_projeto = p_id_projeto AND (NOT por_desenho OR f.nrorc IS NOT NULL)
            ORDER BY o.pai NULLS FIRST, CASE WHEN por_desenho THEN f.desenho END NULLS FIRST, o.id_proorc
        LOOP
            IF r.pai = 0 THEN
                raiz := raiz + 1;
                UPDATE cadprojetoorc SET hierarquia = FORMATA_ZERO(raiz, largura) WHERE id_proorc = r.id_proorc;
            ELSE
                SELECT o.hierarquia::text INTO caminho_pai FROM cadprojetoorc o WHERE o.id_proorc = r.pai;
                IF caminho_pai IS NOT NULL THEN
                    IF caminho_pai COLLATE "C" = prefixo THEN
                        contador := contador + 1;
                    ELSE
                        prefixo := caminho_pai;
                        contador := 1;
                    END IF;
                    UPDATE cadprojetoorc SET hierarquia = prefixo || '.' || FORMATA_ZERO(contador, largura)::text
                    WHERE id_proorc = r.id_proorc;
                END IF;
            END IF;
        END LOOP;

        FOR r IN
            SELECT o.id_proorc, o.hierarquia::text AS caminho FROM cadprojetoorc o
            WHERE o.id_projeto = p_id_projeto AND o.pai = 0 AND o.hierarquia IS NOT NULL
            ORDER BY o.id_proorc
        LOOP
            UPDATE cadprojetoorc o SET id_proorcproduto = r.id_proorc
            WHERE o.id_projeto = p_id_projeto
              AND o.hierarquia::text COLLATE "C" >= r.caminho
              AND o.hierarquia::text COLLATE "C" < r.caminho || chr(1114111)
              AND starts_with(o.hierarquia::text, r.caminho);
        END LOOP;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
    END;
END
$$;
