-- Ungroups every listed sequence. Refuses, writing nothing, a list holding a running or paused
-- execution, or (with BloqAgruApontado) a sequence of a group that has any execution. One
-- statement clears the groups, so the call is all or nothing. A list item that is no integer
-- fails as SPLITTER_INT does.
CREATE FUNCTION pSequenciaDesagrupaTodas(p_lista text, OUT retorno integer, OUT mensagem text)
LANGUAGE plpgsql AS $$
DECLARE
    ids integer[];
    bloqueia integer;
BEGIN
    retorno := 0;
    mensagem := '';
    SELECT p.bloqagruapontado INTO bloqueia FROM cadpartez p LIMIT 1;
    ids := ARRAY(SELECT s.auto FROM cadseq s
                 WHERE s.auto IN (SELECT l.id FROM SPLITTER_INT(coalesce(p_lista, '')) l));

    IF EXISTS (SELECT 1 FROM cadexe e WHERE e.programa = ANY (ids) AND (e.executando = 1 OR e.pausado = 1)) THEN
        mensagem := 'Não é possivel desagrupar sequências que estão pausados ou sendo apontados, finalize o apontamento.';
        RETURN;
    END IF;
    IF coalesce(bloqueia, 0) = 1
       AND EXISTS (SELECT 1 FROM cadseq g JOIN cadexe e ON e.programa = g.auto
                   WHERE g.autoagru IN (SELECT s.autoagru FROM cadseq s WHERE s.auto = ANY (ids))) THEN
        mensagem := 'Não é permitido remover sequências de um agrupamento já apontado.';
        RETURN;
    END IF;

    UPDATE cadseq SET autoagru = NULL WHERE auto = ANY (ids) AND autoagru IS NOT NULL;
    retorno := 1;
END
$$;
