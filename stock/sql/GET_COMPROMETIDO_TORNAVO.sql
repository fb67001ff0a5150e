-- Material still to be consumed by open service orders (never the default raw material).
-- The lines are found by their lowered code compared byte for byte, which is what the
-- case-insensitive code's equality compares, through the index of the program's own catalogue on
-- that expression (never a scan that lowers every line: statistics taken before the lines of a
-- new product were written would choose one; with scans priced out the cost passes the compiler's
-- threshold, which would compile the statement at every call). The sum runs in the lines'
-- physical order, the order a scan of the lines gives, whatever the plan.
CREATE FUNCTION GET_COMPROMETIDO_TORNAVO(p_produto text) RETURNS double precision
LANGUAGE sql STABLE
SET enable_seqscan = off
SET jit = off
AS $$
    SELECT CASE WHEN p_produto::citext = coalesce((SELECT t.mppadrao FROM cadpartez t LIMIT 1), '') THEN 0
                ELSE coalesce((SELECT sum(i.quant * p.quant - coalesce(i.quantbaixada, 0) ORDER BY i.ctid)
                               FROM cadositem i JOIN cadpos p ON p.auto = i.autopos JOIN cados o ON o.nrserv = p.nrserv
                               WHERE lower(i.codigo::text) COLLATE "C" = lower(p_produto)
                                 AND o.situacao IN (0, 1)), 0)
           END::double precision
$$;
