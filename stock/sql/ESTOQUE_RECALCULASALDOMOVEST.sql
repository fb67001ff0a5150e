-- The running balances of the moves of one product ('' for every product) dated on or after
-- DataEst (null: the whole history): Saldo over all companies, saldoEmp within each company of
-- CadEmp, each from the stored balance of the latest earlier move, in Data, Codigo order. Only
-- moves whose balance changes are written. R 1, or 0 after an error.
CREATE FUNCTION ESTOQUE_RECALCULASALDOMOVEST(p_codpro text, p_dataest timestamp, OUT r integer)
LANGUAGE plpgsql
-- no JIT: a pass over the whole history costs the planner enough to compile it, which takes
-- longer than the pass; one product's pass from a date is planned once a session (below)
SET jit = off SET plan_cache_mode = force_generic_plan AS $$
DECLARE
    todos boolean := p_codpro = '';
    desde timestamp := p_dataest;
    -- from the first move on nothing comes earlier: every opening balance is 0, and the pass
    -- reads the moves once instead of keeping them for the openings' look-ups
    sem_abertura boolean := p_dataest IS NULL;
    estado text;
    mensagem text;
    contexto text;
    pilha text;
BEGIN
    r := 0;
    BEGIN
        IF todos THEN
            -- one key for the whole history: a lock per product would overflow the lock table
            PERFORM pg_advisory_xact_lock('cadmovest'::regclass::oid::integer, 0);
        ELSE
            PERFORM vk_trava_produtos(ARRAY[p_codpro], true);
        END IF;
        IF desde IS NULL THEN
            IF todos THEN
                SELECT min(m.data) INTO desde FROM cadmovest m;
            ELSE
                SELECT min(m.data) INTO desde FROM cadmovest m WHERE m.produto = p_codpro::citext;
            END IF;
            desde := coalesce(desde, localtimestamp(3));
        END IF;

        -- only the running balances change: the products' kept balances stay
        PERFORM set_config('tornavo.saldo_proprio', '1', true);
        IF NOT todos AND NOT sem_abertura THEN
            -- a booking's pass, one product from a date: a statement of its own, planned once a
            -- session (a generic plan, through the product's index by date, whatever the date)
            -- instead of at every booking; the same statement as the one built below
            WITH mov AS (
                SELECT m.codigo, m.produto, lower(m.produto::text) COLLATE "C" AS chave, m.idempresa, m.data,
                       m.saldo, m.saldoemp,
                       CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END AS q,
                       m.idempresa IN (SELECT e.codigo FROM cademp e) AS emp
                FROM cadmovest m
                WHERE m.data >= desde AND m.produto = p_codpro::citext
            ), abertura AS MATERIALIZED (
                SELECT pr.chave,
                       coalesce((SELECT a.saldo FROM cadmovest a
                                 WHERE a.produto = pr.produto AND a.data < desde
                                 ORDER BY a.data DESC, a.codigo DESC LIMIT 1), 0) AS saldo
                FROM (SELECT DISTINCT ON (mov.chave) mov.chave, mov.produto FROM mov) pr
            ), abertura_emp AS MATERIALIZED (
                SELECT pe.chave, pe.idempresa,
                       coalesce((SELECT a.saldoemp FROM cadmovest a
                                 WHERE a.produto = pe.produto AND a.idempresa = pe.idempresa AND a.data < desde
                                 ORDER BY a.data DESC, a.codigo DESC LIMIT 1), 0) AS saldo
                FROM (SELECT DISTINCT ON (mov.chave, mov.idempresa) mov.chave, mov.produto, mov.idempresa FROM mov
                      WHERE mov.emp) pe
            ), novo AS (
                SELECT mov.codigo, mov.saldo, mov.saldoemp,
                       ab.saldo + sum(mov.q) OVER (PARTITION BY mov.chave ORDER BY mov.data, mov.codigo
                                                   ROWS UNBOUNDED PRECEDING) AS saldo_novo,
                       CASE WHEN mov.emp
                            THEN ae.saldo + sum(mov.q) OVER (PARTITION BY mov.chave, mov.idempresa
                                                             ORDER BY mov.data, mov.codigo ROWS UNBOUNDED PRECEDING)
                            ELSE mov.saldoemp
                       END AS emp_novo
                FROM mov JOIN abertura ab ON ab.chave = mov.chave
                       LEFT JOIN abertura_emp ae ON ae.chave = mov.chave AND ae.idempresa = mov.idempresa
            ), mudou AS MATERIALIZED (
                SELECT n.codigo, n.saldo_novo, n.emp_novo FROM novo n
                WHERE n.saldo IS DISTINCT FROM n.saldo_novo OR n.saldoemp IS DISTINCT FROM n.emp_novo
            )
            UPDATE cadmovest c SET saldo = n.saldo_novo, saldoemp = n.emp_novo
            FROM mudou n
            WHERE c.codigo = n.codigo;
        ELSE
            -- one plan per call: a product's moves through its index, every product's in one pass
            EXECUTE format($q$
                WITH mov AS (
                    -- the product as a plain lower-case key: sorting citext would fold case at every comparison
                    SELECT m.codigo, m.produto, lower(m.produto::text) COLLATE "C" AS chave, m.idempresa, m.data,
                           m.saldo, m.saldoemp,
                           CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END AS q,
                           m.idempresa IN (SELECT e.codigo FROM cademp e) AS emp
                    FROM cadmovest m
                    WHERE m.data >= $2 AND %1$s
                )%2$s, novo AS (
                    SELECT mov.codigo, mov.saldo, mov.saldoemp,
                           %3$s + sum(mov.q) OVER (PARTITION BY mov.chave ORDER BY mov.data, mov.codigo
                                                   ROWS UNBOUNDED PRECEDING) AS saldo_novo,
                           CASE WHEN mov.emp
                                THEN %4$s + sum(mov.q) OVER (PARTITION BY mov.chave, mov.idempresa
                                                             ORDER BY mov.data, mov.codigo ROWS UNBOUNDED PRECEDING)
                                ELSE mov.saldoemp
                           END AS emp_novo
                    FROM mov %5$s
                ), mudou AS MATERIALIZED (
                    -- materialized: with nothing changed the join below ends before it reads the table
                    SELECT n.codigo, n.saldo_novo, n.emp_novo FROM novo n
                    WHERE n.saldo IS DISTINCT FROM n.saldo_novo OR n.saldoemp IS DISTINCT FROM n.emp_novo
                )
                UPDATE cadmovest c SET saldo = n.saldo_novo, saldoemp = n.emp_novo
                FROM mudou n
                WHERE c.codigo = n.codigo
            $q$,
                CASE WHEN todos THEN 'true' ELSE 'm.produto = $1::citext' END,
                CASE WHEN sem_abertura THEN '' ELSE $a$, abertura AS MATERIALIZED (
                    -- materialized: inlined, its look-up ran once per move instead of once per product
                    SELECT pr.chave,
                           coalesce((SELECT a.saldo FROM cadmovest a
                                     WHERE a.produto = pr.produto AND a.data < $2
                                     ORDER BY a.data DESC, a.codigo DESC LIMIT 1), 0) AS saldo
                    FROM (SELECT DISTINCT ON (mov.chave) mov.chave, mov.produto FROM mov) pr
                ), abertura_emp AS MATERIALIZED (
                    SELECT pe.chave, pe.idempresa,
                           coalesce((SELECT a.saldoemp FROM cadmovest a
                                     WHERE a.produto = pe.produto AND a.idempresa = pe.idempresa AND a.data < $2
                                     ORDER BY a.data DESC, a.codigo DESC LIMIT 1), 0) AS saldo
                    FROM (SELECT DISTINCT ON (mov.chave, mov.idempresa) mov.chave, mov.produto, mov.idempresa FROM mov
                          WHERE mov.emp) pe
                )$a$ END,
                CASE WHEN sem_abertura THEN '0' ELSE 'ab.saldo' END,
                CASE WHEN sem_abertura THEN '0' ELSE 'ae.saldo' END,
                CASE WHEN sem_abertura THEN ''
                     ELSE 'JOIN abertura ab ON ab.chave = mov.chave
                           LEFT JOIN abertura_emp ae ON ae.chave = mov.chave AND ae.idempresa = mov.idempresa' END)
            USING p_codpro, desde;
        END IF;
        PERFORM set_config('tornavo.saldo_proprio', '', true);
        r := 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        r := 0;
    END;
END
$$;
