-- Copies a product's structure (a root item and its sub-tree) over every component that uses the
-- same sheet in the other real projects: each component loses its descendants and receives a
-- copy of the product's, quantities scaled by the component's final quantity, and its project
-- is renumbered. 1 when done; 0 after an error (procedures' error path) and for an item that is
-- no root, which changes nothing.
-- Every project involved is locked first, in ascending id, so a renumbering or another copy on
-- one of them waits its turn instead of meeting this one in a deadlock.
CREATE FUNCTION SINCRONIZA_PROORC(p_id_proorcpai integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    classe constant integer := 'cadprojetoorc'::regclass::oid::integer;
    fonte record;
    alvo record;
    linha record;
    travados integer[] := '{}';
    novos_projetos integer[];
    -- the work list: the source sub-tree by path, with the id each row takes in the target
    antigos integer[];
    pais integer[];
    fichas integer[];
    caminhos text[];
    quants integer[];
    itens_pt integer[];
    novos integer[];
    i integer;
    k integer;
    novo_pai integer;
    novo_id integer;
    final_pai integer;
    caminho_alvo text;
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    BEGIN
        SELECT o.id_proorc, o.id_projeto, o.nrorc, o.pai INTO fonte
        FROM cadprojetoorc o WHERE o.id_proorc = p_id_proorcpai;
        IF NOT FOUND OR fonte.pai IS DISTINCT FROM 0 THEN
            RETURN 0;
        END IF;

        -- lock the source's project and the targets' until no new project turns up
        LOOP
            SELECT array_agg(p ORDER BY p) INTO novos_projetos FROM (
                SELECT fonte.id_projeto AS p
                UNION
                SELECT o.id_projeto FROM cadprojetoorc o
                WHERE o.nrorc = fonte.nrorc AND o.pai <> 0 AND o.id_projeto > 0
                  AND o.id_projeto <> fonte.id_projeto) t
            WHERE p <> ALL (travados);
            EXIT WHEN novos_projetos IS NULL;
            FOREACH k IN ARRAY novos_projetos LOOP
                PERFORM pg_advisory_xact_lock(classe, k);
            END LOOP;
            travados := travados || novos_projetos;
        END LOOP;

        SELECT o.hierarquia::text AS caminho INTO linha FROM cadprojetoorc o WHERE o.id_proorc = fonte.id_proorc;
        SELECT array_agg(o.id_proorc ORDER BY o.hierarquia::text COLLATE "C", o.id_proorc),
               array_agg(o.pai ORDER BY o.hierarquia::text COLLATE "C", o.id_proorc),
               array_agg(o.nrorc ORDER BY o.hierarquia::text COLLATE "C", o.id_proorc),
               array_agg(o.hierarquia::text ORDER BY o.hierarquia::text COLLATE "C", o.id_proorc),
               array_agg(o.quant ORDER BY o.hierarquia::text COLLATE "C", o.id_proorc),
               array_agg(o.autoitempt ORDER BY o.hierarquia::text COLLATE "C", o.id_proorc)
          INTO antigos, pais, fichas, caminhos, quants, itens_pt
        FROM cadprojetoorc o
        WHERE o.id_proorc = fonte.id_proorc
           OR (o.id_projeto = fonte.id_projeto
               AND o.hierarquia::text COLLATE "C" >= linha.caminho
               AND o.hierarquia::text COLLATE "C" < linha.caminho || chr(1114111)
               AND starts_with(o.hierarquia::text, linha.caminho));

        FOR alvo IN
            SELECT o.id_proorc, o.id_projeto FROM cadprojetoorc o
            WHERE o.nrorc = fonte.nrorc AND o.pai <> 0 AND o.id_projeto > 0 AND o.id_projeto <> fonte.id_projeto
            ORDER BY o.id_projeto, o.id_proorc
        LOOP
            -- read at its turn: renumbering the project for an earlier target may have widened it
            SELECT o.hierarquia::text INTO caminho_alvo FROM cadprojetoorc o WHERE o.id_proorc = alvo.id_proorc;
            CONTINUE WHEN NOT FOUND;
            DELETE FROM cadprojetoorc o
            WHERE o.id_projeto = alvo.id_projeto
              AND o.hierarquia::text COLLATE "C" >= caminho_alvo || '.'
              AND o.hierarquia::text COLLATE "C" < caminho_alvo || '.' || chr(1114111)
              AND starts_with(o.hierarquia::text, caminho_alvo || '.');
            novos := array_fill(NULL::integer, ARRAY[cardinality(antigos)]);
            FOR i IN 1 .. cardinality(antigos) LOOP
                IF antigos[i] = fonte.id_proorc THEN
                    novos[i] := alvo.id_proorc;
                    CONTINUE;
                END IF;
                k := array_position(antigos, pais[i]);
                novo_pai := CASE WHEN k IS NOT NULL THEN novos[k] END;
                SELECT o.quantfinal INTO final_pai FROM cadprojetoorc o WHERE o.id_proorc = novo_pai;
                INSERT INTO cadprojetoorc (id_projeto, nrorc, pai, hierarquia, quant, quantfinal, autoitempt)
                VALUES (alvo.id_projeto, fichas[i], novo_pai, caminhos[i], quants[i], final_pai * quants[i], itens_pt[i])
                RETURNING id_proorc INTO novo_id;
                novos[i] := novo_id;
            END LOOP;
            PERFORM MONTA_HIERARQUIA_PROJETO(alvo.id_projeto, 0);
        END LOOP;
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
