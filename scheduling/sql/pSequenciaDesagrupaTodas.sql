-- Ungroups every listed sequence. Refuses, writing nothing, a list holding a running or paused
-- execution, or (with BloqAgruApontado) a sequence of a group that has any execution. One
-- statement clears the groups, so the call is all or nothing. A list item that is no integer
-- fails as SPLITTER_INT makes it fail.
CREATE FUNCTION pSequenciaDesagrupaTodas(p_lista text, OUT retorno integer, OUT mensagem text)
LANGUAGE plpgsql
-- a few set statements over many rows: compiling them (JIT) costs more than it saves
SET jit = off
AS $$
DECLARE
    ids integer[];
    bloqueia integer;
BEGIN
    retorno := 0;
    mensagem := '';
    SELECT p.bloqagruapontado INTO bloqueia FROM cadpartez p LIMIT 1;
    -- split as SPLITTER_INT splits (an empty item is 0, an item that is no integer fails), in one
    -- pass: its item-by-item walk grows with the square of a long list's length
    ids := ARRAY(SELECT DISTINCT s.auto
                 FROM unnest(string_to_array(coalesce(p_lista, ''), ',')) x
                 JOIN cadseq s ON s.auto = CASE WHEN btrim(x) = '' THEN 0 ELSE btrim(x)::integer END);

    IF EXISTS (SELECT 1 FROM unnest(ids) i (id) JOIN cadexe e ON e.programa = i.id
               WHERE e.executando = 1 OR e.pausado = 1) THEN
        mensagem := 'Não é possivel desagrupar sequências que estão pausados ou sendo apontados, finalize o apontamento.';
        RETURN;
    END IF;
    IF coalesce(bloqueia, 0) = 1
       AND EXISTS (SELECT 1 FROM cadseq g JOIN cadexe e ON e.programa = g.auto
                   WHERE g.autoagru IN (SELECT s.autoagru FROM unnest(ids) i (id) JOIN cadseq s ON s.auto = i.id)) THEN
        mensagem := 'Não é permitido remover sequências de um agrupamento já apontado.';
        RETURN;
    END IF;

    UPDATE cadseq s SET autoagru = NULL FROM unnest(ids) i (id) WHERE s.auto = i.id AND s.autoagru IS NOT NULL;
    retorno := 1;
END
$$;
