-- Groups every listed sequence: each workstation of the list ends up with one group, joining the
-- largest group already held by its listed sequences, else keyed by its smallest listed
-- sequence. Refuses, writing nothing, a list holding a running or paused execution, a concluded
-- sequence, or (with OSQtdApon) orders of both booking modes. One statement writes the groups,
-- so the call is all or nothing. A list item that is no integer fails as SPLITTER_INT makes it fail.
CREATE FUNCTION pSequenciaAgrupaTodas(p_lista text, OUT retorno integer, OUT mensagem text)
LANGUAGE plpgsql
-- a few set statements over many rows: compiling them (JIT) costs more than it saves
SET jit = off
-- the listed sequences are read and written by their keys: a hash or merge join on the key would
-- read the whole table, however short the list
SET enable_hashjoin = off
SET enable_mergejoin = off
AS $$
DECLARE
    todos integer[];
    autos integer[];
    chaves integer[];
    concluida boolean;
    modos bigint;
    qtd_apon integer;
BEGIN
    retorno := 0;
    mensagem := '';
    -- one read of the listed sequences gives the groups and what the checks need. The list is
    -- split as SPLITTER_INT splits (an empty item is 0, an item that is no integer fails), in one
    -- pass: its item-by-item walk grows with the square of a long list's length; each key is then
    -- read once, by key. Each workstation (folded once per row and compared byte by byte:
    -- partitions as the case-insensitive column compares) joins the largest group its listed
    -- sequences hold, else the group of its smallest listed sequence; only the sequences whose
    -- group changes are kept for the write. A null booking mode counts as a value of its own.
    WITH ids AS (
        SELECT DISTINCT CASE WHEN btrim(x) = '' THEN 0 ELSE btrim(x)::integer END AS auto
        FROM unnest(string_to_array(coalesce(p_lista, ''), ',')) x
    ), lista AS (
        SELECT s.auto, s.posto, s.autoagru, s.concluido, s.nrserv
        FROM ids k
        JOIN cadseq s ON s.auto = k.auto
    ), grupos AS (
        SELECT l.auto, l.autoagru, l.concluido, l.nrserv,
               coalesce(max(l.autoagru) OVER w, min(l.auto) OVER w) AS chave
        FROM lista l WINDOW w AS (PARTITION BY lower(l.posto::text) COLLATE "C")
    )
    SELECT array_agg(g.auto),
           array_agg(g.auto ORDER BY g.auto) FILTER (WHERE g.autoagru IS DISTINCT FROM g.chave),
           array_agg(g.chave ORDER BY g.auto) FILTER (WHERE g.autoagru IS DISTINCT FROM g.chave),
           coalesce(bool_or(g.concluido = 1), false),
           (SELECT count(DISTINCT coalesce(o.usaqtdapon::text, 'nulo'))
            FROM cados o WHERE o.nrserv IN (SELECT g2.nrserv FROM grupos g2))
    INTO todos, autos, chaves, concluida, modos
    FROM grupos g;

    IF EXISTS (SELECT 1 FROM cadexe e
               WHERE e.programa = ANY (todos) AND (e.executando = 1 OR e.pausado = 1)) THEN
        mensagem := 'Não é possivel agrupar sequências que estão pausados ou sendo apontados, finalize o apontamento.';
        RETURN;
    END IF;
    IF concluida THEN
        mensagem := 'Não é possivel agrupar sequências que estão concluidas.';
        RETURN;
    END IF;
    SELECT p.osqtdapon INTO qtd_apon FROM cadpartez p LIMIT 1;
    IF coalesce(qtd_apon, 0) = 1 AND modos = 2 THEN
        mensagem := 'Não é possivel agrupar sequências de ordens de serviço que ira apontar quantidade com as que não iram apontar quantidade.';
        RETURN;
    END IF;

    UPDATE cadseq s SET autoagru = u.chave
    FROM unnest(autos, chaves) u (auto, chave)
    WHERE s.auto = u.auto AND s.autoagru IS DISTINCT FROM u.chave;
    retorno := 1;
END
$$;
