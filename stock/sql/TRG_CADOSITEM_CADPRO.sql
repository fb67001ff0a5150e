-- The committed quantities of the products named by changed service-order material lines: ORDEM. One trigger per event,
-- each over the statement's rows, so a statement of many rows recomputes each product once. An
-- update recomputes the new rows' products when a product or a counted value changed (a null
-- becoming a value too), and the old rows' products when the product changed; an issued
-- quantity that changed alone drops the kept sums of its products (no recomputation). Under the
-- deferral mark of the order module the recompute waits for the mark's end.
CREATE OR REPLACE FUNCTION vk_trg_cadositem_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
    alterados text[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT n.codigo::text) INTO produtos FROM novos n;
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT o.codigo::text) INTO produtos FROM antigos o;
    ELSE
        -- old and new rows paired by the key in one hash join, then folded into one set; the
        -- second set: the products whose lines' terms changed (the issued quantity too)
        SELECT array_agg(DISTINCT x.produto) FILTER (WHERE x.recalcula), array_agg(DISTINCT x.produto)
        INTO produtos, alterados
        FROM novos n JOIN antigos o ON o.auto = n.auto
        CROSS JOIN LATERAL (VALUES
            (CASE WHEN n.codigo IS DISTINCT FROM o.codigo
                    OR n.quant IS DISTINCT FROM o.quant
                    OR n.autopos IS DISTINCT FROM o.autopos
                    OR n.quantbaixada IS DISTINCT FROM o.quantbaixada
                  THEN n.codigo::text END,
             n.codigo IS DISTINCT FROM o.codigo OR n.quant IS DISTINCT FROM o.quant
                 OR n.autopos IS DISTINCT FROM o.autopos),
            (CASE WHEN n.codigo IS DISTINCT FROM o.codigo THEN o.codigo::text END, true)) AS x (produto, recalcula)
        WHERE x.produto IS NOT NULL;
    END IF;
    -- While a service order's generation or deletion marks the connection, the products are only
    -- noted (unit-separated, in a setting that a rollback undoes with the rows); the end of the
    -- mark recomputes them once, with the order's own products.
    IF current_setting('tornavo.adia_comprometido', true) = '1' THEN
        IF cardinality(produtos) > 0 THEN
            PERFORM set_config('tornavo.adia_produtos',
                array_to_string(ARRAY(SELECT DISTINCT x FROM unnest(
                    string_to_array(nullif(current_setting('tornavo.adia_produtos', true), ''), chr(31))
                    || produtos) x), chr(31)), false);
        END IF;
        -- the keys of new lines, whose terms the end adds to their products' kept sums; any
        -- other change leaves those products to be summed in full
        IF TG_OP = 'INSERT' THEN
            PERFORM set_config('tornavo.adia_linhas',
                concat_ws(',', nullif(current_setting('tornavo.adia_linhas', true), ''),
                          (SELECT string_agg(n.auto::text, ',') FROM novos n)), false);
        ELSE
            PERFORM vk_ordem_soma_descarta(coalesce(alterados, produtos));
        END IF;
        RETURN NULL;
    END IF;
    -- an issued quantity that changed alone: the figure waits for the next recomputation, as
    -- before, and the kept sums no longer hold (all the statement's products locked at once)
    alterados := ARRAY(SELECT unnest(alterados) EXCEPT SELECT unnest(produtos));
    IF cardinality(alterados) > 0 THEN
        PERFORM vk_trava_produtos(coalesce(produtos, '{}') || alterados);
        PERFORM vk_ordem_soma_descarta(alterados);
    END IF;
    PERFORM vk_recalcula_comprometido(produtos, false, false, true);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADOSITEM_CADPRO AFTER INSERT ON cadositem REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadositem_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADOSITEM_CADPRO_ALT AFTER UPDATE ON cadositem REFERENCING OLD TABLE AS antigos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadositem_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADOSITEM_CADPRO_EXC AFTER DELETE ON cadositem REFERENCING OLD TABLE AS antigos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadositem_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADOSITEM_CADPRO_TRUNC AFTER TRUNCATE ON cadositem
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_ordem_soma_esvazia();
-- kept sums made while a trigger of this set was missing do not hold
DO $$ BEGIN IF to_regclass('cadproordemsoma') IS NOT NULL THEN DELETE FROM cadproordemsoma; END IF; END $$;
