-- Recomputes the named committed quantities of the given products in CadPro, after taking the
-- products' lock (one statement), so the sums (the next statements) read what the writers that
-- held the lock committed. One UPDATE per figure: the product trigger spreads only the figures
-- a statement names.
--
-- ORDEM while a service order's generation marks the connection (tornavo.adia_comprometido):
-- the material lines inserted under the mark are only noted (tornavo.adia_linhas, their keys),
-- and a product whose counted data changed otherwise under it is noted apart
-- (tornavo.adia_alterados). A product kept in CadProOrdemSoma (the sum of its open lines' terms
-- at its last recomputation, a bound of that sum's rounding, the sum of the terms' magnitudes
-- and their count) and not noted apart gets its kept sum plus the terms of its noted lines, when
-- the bound proves that every order of adding the lines, the one GET_COMPROMETIDO_TORNAVO adds
-- them in included, stores the same figure; any other product is summed over all its open lines.
CREATE OR REPLACE FUNCTION vk_recalcula_comprometido(produtos text[], compra boolean, venda boolean, ordem boolean)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    marca boolean := ordem AND current_setting('tornavo.adia_comprometido', true) = '1' AND vk_ordem_soma_pronta();
    alterados text[];
    v_linhas integer[];
    v_posicoes integer[];
    v_ordens integer[];
BEGIN
    IF marca THEN
        alterados := string_to_array(nullif(current_setting('tornavo.adia_alterados', true), ''), chr(31));
        v_linhas := string_to_array(nullif(current_setting('tornavo.adia_linhas', true), ''), ',')::integer[];
    END IF;
    IF (produtos IS NULL OR cardinality(produtos) = 0) AND alterados IS NULL THEN
        RETURN;
    END IF;
    produtos := coalesce(produtos, '{}');
    IF marca THEN
        -- the positions and orders of the noted lines before the products, as their writers
        -- take them: a change of a piece count or a situation waits for this transaction, or
        -- this one reads it committed
        IF v_linhas IS NOT NULL THEN
            SELECT array_agg(DISTINCT i.autopos), array_agg(DISTINCT q.nrserv) INTO v_posicoes, v_ordens
            FROM unnest(v_linhas) k
            JOIN LATERAL (SELECT i.codigo, i.autopos FROM cadositem i WHERE i.auto = k OFFSET 0) i ON true
            JOIN cadpos q ON q.auto = i.autopos
            WHERE lower(i.codigo::text) = ANY (ARRAY(SELECT lower(x) FROM unnest(produtos) x));
            PERFORM 1 FROM cadpos q WHERE q.auto = ANY (v_posicoes) ORDER BY q.auto FOR SHARE;
            PERFORM 1 FROM cados o WHERE o.nrserv = ANY (v_ordens) ORDER BY o.nrserv FOR SHARE;
        END IF;
        PERFORM vk_trava_produtos(produtos || coalesce(alterados, '{}'));
        IF alterados IS NOT NULL THEN
            DELETE FROM cadproordemsoma s WHERE s.codigo = ANY (alterados::citext[]);
            PERFORM set_config('tornavo.adia_alterados', '', false);
        END IF;
    ELSE
        PERFORM vk_trava_produtos(produtos);
    END IF;
    IF ordem AND cardinality(produtos) > 0 THEN
        IF marca THEN
            PERFORM vk_ordem_incremental(produtos, v_linhas);
        ELSE
            PERFORM vk_ordem_completa(produtos);
        END IF;
    END IF;
    IF compra AND cardinality(produtos) > 0 THEN
        UPDATE cadpro p SET compra = GET_COMPROMETIDO_PEDCOM(p.codigo) WHERE p.codigo = ANY (produtos::citext[]);
    END IF;
    IF venda AND cardinality(produtos) > 0 THEN
        UPDATE cadpro p SET venda = GET_COMPROMETIDO_PEDVEN(p.codigo) WHERE p.codigo = ANY (produtos::citext[]);
    END IF;
END
$$;

-- The material still to be consumed by open service orders, as GET_COMPROMETIDO_TORNAVO gives it
-- (total: the sum in the lines' physical order), with the sum of the terms' magnitudes, their
-- count and whether every term is a whole multiple of 2^-20 (halves, quarters, whole pieces: what
-- a shop's quantities nearly always are); the default raw material gives 0 and no magnitudes. The
-- lines are found by their lowered code compared byte for byte, which is what the
-- case-insensitive code's equality compares, through the index of the program's own catalogue on
-- that expression (never a scan that lowers every line: statistics taken before the lines of a new
-- product were written would choose one; with scans priced out the cost passes the compiler's
-- threshold, which would compile the statement at every call).
CREATE OR REPLACE FUNCTION vk_soma_ordem_termos(p_produto text, OUT total double precision,
                                                OUT absoluto double precision, OUT linhas bigint,
                                                OUT diadicos boolean)
LANGUAGE sql STABLE
SET enable_seqscan = off
SET jit = off
AS $$
    SELECT CASE WHEN m.padrao THEN 0 ELSE coalesce(s.total, 0) END::double precision,
           CASE WHEN m.padrao THEN NULL ELSE coalesce(s.absoluto, 0) END::double precision,
           CASE WHEN m.padrao THEN NULL ELSE coalesce(s.linhas, 0) END::bigint,
           CASE WHEN m.padrao THEN NULL ELSE coalesce(s.diadicos, true) END
    FROM (SELECT p_produto::citext = coalesce((SELECT t.mppadrao FROM cadpartez t LIMIT 1), '') AS padrao) m
    LEFT JOIN LATERAL (
        SELECT sum(x.termo ORDER BY x.ctid) AS total, sum(abs(x.termo)) AS absoluto, count(x.termo) AS linhas,
               bool_and(x.termo * 1048576 = trunc(x.termo * 1048576)) AS diadicos
        FROM (SELECT i.ctid, i.quant * p.quant - coalesce(i.quantbaixada, 0) AS termo
              FROM cadositem i JOIN cadpos p ON p.auto = i.autopos JOIN cados o ON o.nrserv = p.nrserv
              WHERE lower(i.codigo::text) COLLATE "C" = lower(p_produto) AND o.situacao IN (0, 1)) x
        WHERE NOT m.padrao) s ON true
$$;

CREATE OR REPLACE FUNCTION vk_soma_ordem(p_produto text, OUT total double precision, OUT absoluto double precision,
                                         OUT linhas bigint)
LANGUAGE sql STABLE
AS $$
    SELECT t.total, t.absoluto, t.linhas FROM vk_soma_ordem_termos(p_produto) t
$$;

-- Whether CadProOrdemSoma can be trusted: the table is there and so are the triggers that keep
-- it (every change of a counted line, position or order recomputes, notes or drops its products'
-- rows); a database whose trigger texts are older never reads or writes it. The catalogue is
-- asked once a transaction: the answer is kept in a setting local to it (a rolled-back
-- subtransaction or the end of a function with settings of its own may undo it; it is then
-- asked again). A trigger of the three dropped later in the transaction changes nothing that
-- matters: the kept sums are emptied whenever one of the three trigger files runs again.
CREATE OR REPLACE FUNCTION vk_ordem_soma_pronta() RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
    pronta boolean;
BEGIN
    CASE current_setting('tornavo.ordem_soma_pronta', true)
        WHEN '1' THEN
            RETURN true;
        WHEN '0' THEN
            RETURN false;
        ELSE
            NULL;
    END CASE;
    pronta := to_regclass('cadproordemsoma') IS NOT NULL
       AND (SELECT count(*) FROM pg_class c JOIN pg_trigger t ON t.tgrelid = c.oid
            WHERE c.relname IN ('cadositem', 'cadpos', 'cados') AND c.relnamespace = to_regnamespace(current_schema())
              AND t.tgname IN ('trg_cadositem_cadpro_trunc', 'trg_cadpos_cadpro_trunc', 'trg_cados_cadpro_trunc')) = 3;
    PERFORM set_config('tornavo.ordem_soma_pronta', CASE WHEN pronta THEN '1' ELSE '0' END, true);
    RETURN pronta;
END
$$;

-- ORDEM of the products from all their open lines, and each one's kept sums (the products' lock
-- is held). The figure is the function's total, so it is GET_COMPROMETIDO_TORNAVO's. A sum of n
-- terms added in any order is within n * 2^-53 times the terms' magnitudes of the exact sum
-- (bounded here by four times that: the magnitudes' own sum is rounded too). When every term is a
-- whole multiple of 2^-20 and their magnitudes add up to less than 2^32, every partial sum in any
-- order is such a multiple under 2^52 and so exact: the kept bound is then 0, which says so (it is
-- 0 otherwise only for terms that are all 0). The kept sums' lines no longer wait for the
-- generation's end. Every product's sums first, then one statement
-- a table, as the figure alone was written before the kept sums: a statement a product fired
-- the products' statement triggers once a product.
CREATE OR REPLACE FUNCTION vk_ordem_completa(produtos text[]) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    u constant double precision := 1.1102230246251565e-16;
    v_codigos citext[];
    v_totais double precision[];
    v_absolutos double precision[];
    v_linhas bigint[];
    v_exatas boolean[];
BEGIN
    IF NOT vk_ordem_soma_pronta() THEN
        UPDATE cadpro p SET ordem = GET_COMPROMETIDO_TORNAVO(p.codigo) WHERE p.codigo = ANY (produtos::citext[]);
        RETURN;
    END IF;
    SELECT array_agg(p.codigo), array_agg(s.total), array_agg(s.absoluto), array_agg(s.linhas),
           array_agg(coalesce(s.diadicos AND s.absoluto < 4294967296, false))
    INTO v_codigos, v_totais, v_absolutos, v_linhas, v_exatas
    FROM cadpro p CROSS JOIN LATERAL vk_soma_ordem_termos(p.codigo::text) s
    WHERE p.codigo = ANY (produtos::citext[]);
    IF v_codigos IS NULL THEN
        RETURN;
    END IF;
    UPDATE cadpro p SET ordem = s.total FROM unnest(v_codigos, v_totais) s (codigo, total) WHERE p.codigo = s.codigo;
    DELETE FROM cadproordemsoma c WHERE c.codigo = ANY (v_codigos);
    INSERT INTO cadproordemsoma (codigo, soma, erro, absoluto, linhas)
    SELECT s.codigo, s.total, CASE WHEN s.exata THEN 0 ELSE 4 * s.linhas * u * s.absoluto END,
           CASE WHEN s.exata THEN s.absoluto ELSE s.absoluto * (1 + 4 * s.linhas * u) END, s.linhas
    FROM unnest(v_codigos, v_totais, v_absolutos, v_linhas, v_exatas) s (codigo, total, absoluto, linhas, exata)
    WHERE s.absoluto IS NOT NULL AND abs(s.total) < 1e11 AND s.absoluto < 'Infinity' AND s.linhas * u < 1e-3;
    IF coalesce(current_setting('tornavo.adia_linhas', true), '') <> '' THEN
        PERFORM vk_ordem_linhas_somadas(ARRAY(SELECT lower(x::text) FROM unnest(v_codigos) x));
    END IF;
END
$$;

-- The noted lines of these products (lowered codes) are in their kept sums now: the others stay
-- noted, in their order. One statement, a key look-up a line: a scalar subquery, never a join
-- that the planner could turn into a pass over every line.
CREATE OR REPLACE FUNCTION vk_ordem_linhas_somadas(feitos text[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('tornavo.adia_linhas',
        coalesce((SELECT string_agg(l.k::text, ',' ORDER BY l.n)
                  FROM unnest(string_to_array(current_setting('tornavo.adia_linhas', true), ',')::integer[])
                       WITH ORDINALITY AS l (k, n)
                  WHERE NOT coalesce((SELECT lower(i.codigo::text) = ANY (feitos) FROM cadositem i
                                      WHERE i.auto = l.k), false)), ''), false);
END
$$;

-- Under the generation's mark: each product's kept sum plus the terms of its noted lines, when
-- the kept sum is exact (bound 0) and so are the new terms and their sum (whole multiples of
-- 2^-20, magnitudes under 2^32 in all: the figure is then the exact sum, whatever the order), or
-- when the bound proves the stored figure the same for every order of the additions; the others
-- (no kept sum, the default raw material, a figure near a rounding boundary) are summed in full.
-- The kept bound grows by the new terms' rounding and the addition's. The noted lines are a
-- handful, looked up by their keys: one plan for the session (planning it cost more than running
-- it), never compiled, each line read by its key whatever the statistics say (a plan made while
-- the lines were few hashed the keys against a scan of every line).
CREATE OR REPLACE FUNCTION vk_ordem_incremental(produtos text[], p_linhas integer[]) RETURNS void
LANGUAGE plpgsql
SET plan_cache_mode = force_generic_plan
SET jit = off
AS $$
DECLARE
    u constant double precision := 1.1102230246251565e-16;
    r record;
    v_soma double precision;
    v_erro double precision;
    v_absoluto double precision;
    v_linhas bigint;
    folga double precision;
    menor numeric;
    maior numeric;
    completos text[] := '{}';
    feitos text[] := '{}';
    v_codigos citext[] := '{}';
    v_ordens numeric[] := '{}';
    v_somas double precision[] := '{}';
    v_erros double precision[] := '{}';
    v_absolutos double precision[] := '{}';
    v_nlinhas bigint[] := '{}';
BEGIN
    FOR r IN
        WITH d AS (
            SELECT lower(i.codigo::text) AS chave, sum(x.termo) AS total, sum(abs(x.termo)) AS absoluto,
                   count(x.termo) AS linhas, bool_and(x.termo * 1048576 = trunc(x.termo * 1048576)) AS diadicos
            FROM unnest(p_linhas) k
            JOIN LATERAL (SELECT i.codigo, i.quant, i.quantbaixada, i.autopos FROM cadositem i
                          WHERE i.auto = k OFFSET 0) i ON true
            JOIN cadpos q ON q.auto = i.autopos
            JOIN cados o ON o.nrserv = q.nrserv
            CROSS JOIN LATERAL (SELECT i.quant * q.quant - coalesce(i.quantbaixada, 0) AS termo) x
            WHERE o.situacao IN (0, 1)
            GROUP BY 1)
        SELECT p.codigo, c.soma, c.erro, c.absoluto, c.linhas,
               p.codigo = coalesce((SELECT t.mppadrao FROM cadpartez t LIMIT 1), '') AS padrao,
               coalesce(d.total, 0) AS dt, coalesce(d.absoluto, 0) AS da, coalesce(d.linhas, 0) AS dn,
               coalesce(d.diadicos, true) AS dd
        FROM cadpro p
        LEFT JOIN cadproordemsoma c ON c.codigo = p.codigo
        LEFT JOIN d ON d.chave = lower(p.codigo::text)
        WHERE p.codigo = ANY (produtos::citext[])
    LOOP
        IF r.soma IS NULL OR r.padrao THEN
            completos := completos || r.codigo::text;
            CONTINUE;
        END IF;
        v_soma := r.soma + r.dt;
        v_linhas := r.linhas + r.dn;
        IF r.erro = 0 AND r.dd AND r.absoluto + r.da < 4294967296 THEN
            -- every term, the kept sum and the new one whole multiples of 2^-20 below 2^32: the
            -- additions are exact, so the figure is the full sum's in any order
            v_erro := 0;
            v_absoluto := r.absoluto + r.da;
            menor := v_soma::numeric(18,6);
        ELSE
            v_erro := (r.erro + 4 * r.dn * u * r.da + u * abs(v_soma)) * (1 + 1e-9);
            v_absoluto := (r.absoluto + r.da * (1 + 4 * r.dn * u)) * (1 + 4 * u);
            -- what separates any sum of the terms from the kept one, with room for the rounding of
            -- the two ends themselves
            folga := 2 * (v_erro + 2 * v_linhas * u * v_absoluto) + 4 * u * abs(v_soma);
            IF NOT (abs(v_soma) < 1e11 AND folga < 1 AND v_absoluto < 'Infinity' AND v_linhas * u < 1e-3) THEN
                completos := completos || r.codigo::text;
                CONTINUE;
            END IF;
            menor := (v_soma - folga)::numeric(18,6);
            maior := (v_soma + folga)::numeric(18,6);
            IF menor <> maior THEN
                completos := completos || r.codigo::text;
                CONTINUE;
            END IF;
        END IF;
        v_codigos := v_codigos || r.codigo;
        v_ordens := v_ordens || menor;
        v_somas := v_somas || v_soma;
        v_erros := v_erros || v_erro;
        v_absolutos := v_absolutos || v_absoluto;
        v_nlinhas := v_nlinhas || v_linhas;
        feitos := feitos || lower(r.codigo::text);
    END LOOP;
    -- the figures and the kept sums in one statement each (the products' statement triggers
    -- fire once)
    IF cardinality(v_codigos) > 0 THEN
        UPDATE cadpro p SET ordem = s.ordem FROM unnest(v_codigos, v_ordens) s (codigo, ordem) WHERE p.codigo = s.codigo;
        UPDATE cadproordemsoma c SET soma = s.soma, erro = s.erro, absoluto = s.absoluto, linhas = s.linhas
        FROM unnest(v_codigos, v_somas, v_erros, v_absolutos, v_nlinhas) s (codigo, soma, erro, absoluto, linhas)
        WHERE c.codigo = s.codigo;
    END IF;
    IF cardinality(feitos) > 0 AND coalesce(current_setting('tornavo.adia_linhas', true), '') <> '' THEN
        PERFORM vk_ordem_linhas_somadas(feitos);
    END IF;
    IF cardinality(completos) > 0 THEN
        PERFORM vk_ordem_completa(completos);
    END IF;
END
$$;

-- Drops the kept sums of products whose counted data changed where no recomputation follows (an
-- issued quantity, a line, position or order that came or went, a position or order renumbered):
-- under the products' lock, or, under the generation's mark, noted for its end.
CREATE OR REPLACE FUNCTION vk_ordem_soma_descarta(produtos text[]) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF produtos IS NULL OR cardinality(produtos) = 0 OR NOT vk_ordem_soma_pronta() THEN
        RETURN;
    END IF;
    IF current_setting('tornavo.adia_comprometido', true) = '1' THEN
        PERFORM set_config('tornavo.adia_alterados',
            array_to_string(ARRAY(SELECT DISTINCT x FROM unnest(
                string_to_array(nullif(current_setting('tornavo.adia_alterados', true), ''), chr(31))
                || produtos) x WHERE x IS NOT NULL), chr(31)), false);
        RETURN;
    END IF;
    PERFORM vk_trava_produtos(produtos);
    DELETE FROM cadproordemsoma s WHERE s.codigo = ANY (produtos::citext[]);
END
$$;

-- A truncated line, position or order table: no kept sum holds.
CREATE OR REPLACE FUNCTION vk_trg_ordem_soma_esvazia() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF to_regclass('cadproordemsoma') IS NOT NULL THEN
        DELETE FROM cadproordemsoma;
    END IF;
    RETURN NULL;
END
$$;
