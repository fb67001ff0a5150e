-- Books the whole remaining quantity of each listed sequence as one finished execution ("Apontado
-- via Tornavo"), in key order, with start = end = the moment of the call, and answers the
-- distinct positions of the sequences booked. Keys that are no sequence, sequences on a missing
-- workstation or machine group, shipping and outside-service steps and sequences with nothing
-- left are skipped. It opens no transaction: the priorities screen calls it inside its own.
CREATE FUNCTION pApontaTelaPrioridades(p_programas text) RETURNS TABLE (posicao integer)
LANGUAGE plpgsql
-- a few set statements over many rows: compiling them (JIT) costs more than it saves
SET jit = off
AS $$
DECLARE
    agora timestamp := getdate();
    hoje timestamp := date_trunc('day', agora);
BEGIN
    RETURN QUERY
    WITH coletadas AS (
        SELECT s.auto, s.posicao AS pos, o.responsavel, o.empresa, s.posto,
               p.quant - GET_QTD_APONTADA_PROGRAMA(s.auto) AS restante
        -- split as SPLITTER_INT splits, in one pass
        FROM (SELECT DISTINCT CASE WHEN btrim(x) = '' THEN 0 ELSE btrim(x)::integer END AS id
              FROM unnest(string_to_array(coalesce(p_programas, ''), ',')) x) l
        JOIN cadseq s ON s.auto = l.id
        JOIN cadposto t ON t.codigo = s.posto
        JOIN cadgrumaq g ON g.codigo = t.tipo
        JOIN cadpos p ON p.auto = s.posicao
        JOIN cados o ON o.nrserv = p.nrserv
        WHERE coalesce(g.tipo, 0) NOT IN (2, 3)
    ), inseridas AS (
        INSERT INTO cadexe (programa, posto, funcionario, data, inicio, fim, executando, empresa, quant,
                            finalizadopor, obs)
        -- the integer columns take the whole part, as the old server wrote them
        SELECT c.auto, c.posto, c.responsavel, hoje, agora, agora, 0, c.empresa, trunc(c.restante), c.responsavel,
               'Apontado via Tornavo'
        FROM coletadas c
        WHERE c.restante > 0
        ORDER BY c.auto
        RETURNING cadexe.programa
    )
    SELECT DISTINCT c.pos FROM coletadas c JOIN inseridas i ON i.programa = c.auto ORDER BY 1;
END
$$;
