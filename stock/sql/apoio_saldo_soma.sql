-- The product balance ESTOQUE_SALDOESTOQUE writes, the sum of every move of the product, kept per
-- product in CadProSaldoSoma (a table of the program's own catalogue) so a booking adds its own
-- move instead of summing the whole history again. The moves' quantities are numeric, so the kept
-- sum plus a move is exactly the full sum. A row is kept only while it holds: ESTOQUE writes its
-- move under a mark of its own (tornavo.saldo_proprio, local to the transaction) and adds it to the
-- row; the running-balance rebuild writes only the balances under the same mark; any other write
-- of a move's product, quantity or direction (a procedure's own insert, update or delete of
-- moves, a code change, a truncate) drops the rows of the products it touched, and the next
-- balance is summed in full and kept again. Without the table every balance is summed in full.
CREATE OR REPLACE FUNCTION vk_saldo_soma_completa(p_produto text) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN coalesce((SELECT sum(CASE WHEN m.entrada <> 0 THEN m.quant ELSE -m.quant END)
                     FROM cadmovest m WHERE m.produto = p_produto::citext), 0);
END
$$;

-- The product's balance, from its kept sum or summed in full and kept (the product's lock is held).
CREATE OR REPLACE FUNCTION vk_saldo_soma(p_produto text) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    v numeric;
BEGIN
    IF to_regclass('cadprosaldosoma') IS NULL THEN
        RETURN vk_saldo_soma_completa(p_produto);
    END IF;
    SELECT s.soma INTO v FROM cadprosaldosoma s WHERE s.codigo = p_produto::citext;
    IF FOUND AND v IS NOT NULL THEN
        RETURN v;
    END IF;
    v := vk_saldo_soma_completa(p_produto);
    DELETE FROM cadprosaldosoma s WHERE s.codigo = p_produto::citext;
    INSERT INTO cadprosaldosoma (codigo, soma) VALUES (p_produto, v);
    RETURN v;
END
$$;

-- ESTOQUE's own move added to its product's kept sum (nothing when none is kept).
CREATE OR REPLACE FUNCTION vk_saldo_soma_acrescenta(p_produto text, p_quant numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF to_regclass('cadprosaldosoma') IS NOT NULL THEN
        UPDATE cadprosaldosoma s SET soma = s.soma + p_quant WHERE s.codigo = p_produto::citext;
    END IF;
END
$$;

-- A write of moves outside the mark: the kept sums of the products it touched go, under the
-- products' lock (a balance summed at the same moment by another workstation, which did not see
-- this write, is kept only after this transaction has dropped it, or waits for it to commit).
CREATE OR REPLACE FUNCTION vk_trg_cadmovest_saldo_soma() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    IF current_setting('tornavo.saldo_proprio', true) = '1' OR to_regclass('cadprosaldosoma') IS NULL THEN
        RETURN NULL;
    END IF;
    IF TG_OP = 'TRUNCATE' THEN
        DELETE FROM cadprosaldosoma;
        RETURN NULL;
    ELSIF TG_OP = 'INSERT' THEN
        produtos := ARRAY(SELECT DISTINCT n.produto::text FROM novos n WHERE n.produto IS NOT NULL);
    ELSIF TG_OP = 'DELETE' THEN
        produtos := ARRAY(SELECT DISTINCT a.produto::text FROM antigos a WHERE a.produto IS NOT NULL);
    ELSE
        produtos := ARRAY(SELECT DISTINCT x.produto::text
                          FROM antigos a FULL JOIN novos n ON n.codigo = a.codigo
                          CROSS JOIN LATERAL (VALUES (a.produto), (n.produto)) x (produto)
                          WHERE x.produto IS NOT NULL
                            AND (a.codigo IS NULL OR n.codigo IS NULL OR a.produto IS DISTINCT FROM n.produto
                                 OR a.quant IS DISTINCT FROM n.quant OR a.entrada IS DISTINCT FROM n.entrada));
    END IF;
    IF cardinality(produtos) > 0 THEN
        PERFORM vk_trava_produtos(produtos);
        DELETE FROM cadprosaldosoma s WHERE s.codigo = ANY (produtos::citext[]);
    END IF;
    RETURN NULL;
END
$$;

CREATE OR REPLACE TRIGGER trg_cadmovest_saldo_soma_ins AFTER INSERT ON cadmovest
    REFERENCING NEW TABLE AS novos FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadmovest_saldo_soma();
CREATE OR REPLACE TRIGGER trg_cadmovest_saldo_soma_alt AFTER UPDATE ON cadmovest
    REFERENCING OLD TABLE AS antigos NEW TABLE AS novos FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadmovest_saldo_soma();
CREATE OR REPLACE TRIGGER trg_cadmovest_saldo_soma_exc AFTER DELETE ON cadmovest
    REFERENCING OLD TABLE AS antigos FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadmovest_saldo_soma();
CREATE OR REPLACE TRIGGER trg_cadmovest_saldo_soma_trunc AFTER TRUNCATE ON cadmovest
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadmovest_saldo_soma();
