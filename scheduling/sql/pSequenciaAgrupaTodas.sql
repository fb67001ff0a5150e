-- Groups every listed sequence: each workstation of the list ends up with one group, joining the
-- largest group already held by its listed sequences, else keyed by its smallest listed
-- sequence. Refuses, writing nothing, a list holding a running or paused execution, a concluded
-- sequence, or (with OSQtdApon) orders of both booking modes. One statement writes the groups,
-- so the call is all or nothing. A list item that is no integer fails as SPLITTER_INT makes it fail.
CREATE FUNCTION pSequenciaAgrupaTodas(p_lista text, OUT retorno integer, OUT mensagem text)
LANGUAGE plpgsql
-- a few set statements over many rows: compiling them (JIT) costs more than it saves
SET jit = off
AS $$
DECLARE
    ids integer[];
    qtd_apon integer;
BEGIN
    retorno := 0;
    mensagem := '';
    -- split as SPLITTER_INT splits (an empty item is 0, an item that is no integer fails), in one
    -- pass: its item-by-item walk grows with the square of a long list's length
    ids := ARRAY(SELECT DISTINCT s.auto
                 FROM unnest(string_to_array(coalesce(p_lista, ''), ',')) x
                 JOIN cadseq s ON s.auto = CASE WHEN btrim(x) = '' THEN 0 ELSE btrim(x)::integer END);

    IF EXISTS (SELECT 1 FROM unnest(ids) i (id) JOIN cadexe e ON e.programa = i.id
               WHERE e.executando = 1 OR e.pausado = 1) THEN
        mensagem := 'Não é possivel agrupar sequências que estão pausados ou sendo apontados, finalize o apontamento.';
        RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM unnest(ids) i (id) JOIN cadseq s ON s.auto = i.id WHERE s.concluido = 1) THEN
        mensagem := 'Não é possivel agrupar sequências que estão concluidas.';
        RETURN;
    END IF;
    SELECT p.osqtdapon INTO qtd_apon FROM cadpartez p LIMIT 1;
    -- a null booking mode counts as a value of its own
    IF coalesce(qtd_apon, 0) = 1
       AND (SELECT count(DISTINCT coalesce(o.usaqtdapon::text, 'nulo'))
            FROM unnest(ids) i (id) JOIN cadseq s ON s.auto = i.id JOIN cados o ON o.nrserv = s.nrserv) = 2 THEN
        mensagem := 'Não é possivel agrupar sequências de ordens de serviço que ira apontar quantidade com as que não iram apontar quantidade.';
        RETURN;
    END IF;

    WITH lista AS (
        SELECT x.auto, x.posto, x.autoagru FROM unnest(ids) i (id) JOIN cadseq x ON x.auto = i.id
    ), grupos AS (
        -- the workstation folded once per row: partitions as the case-insensitive column compares
        SELECT l.auto, coalesce(max(l.autoagru) OVER w, min(l.auto) OVER w) AS chave
        FROM lista l WINDOW w AS (PARTITION BY lower(l.posto::text))
    )
    UPDATE cadseq s SET autoagru = g.chave
    FROM grupos g
    WHERE s.auto = g.auto AND s.autoagru IS DISTINCT FROM g.chave;
    retorno := 1;
END
$$;
