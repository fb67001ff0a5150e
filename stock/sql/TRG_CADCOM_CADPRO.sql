-- The committed quantities of the products named by changed purchase-order lines: COMPRA. One trigger per event,
-- each over the statement's rows, so a statement of many rows recomputes each product once. An
-- update recomputes the new rows' products when a product or a counted value changed (a null
-- becoming a value too), and the old rows' products when the product changed.
CREATE OR REPLACE FUNCTION vk_trg_cadcom_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT n.produto::text) INTO produtos FROM novos n;
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT o.produto::text) INTO produtos FROM antigos o;
    ELSE
        -- old and new rows paired by the key in one hash join, then folded into one set
        SELECT array_agg(DISTINCT x.produto) INTO produtos
        FROM novos n JOIN antigos o ON o.auto = n.auto
        CROSS JOIN LATERAL (VALUES
            (CASE WHEN n.produto IS DISTINCT FROM o.produto
                    OR n.quant IS DISTINCT FROM o.quant
                    OR coalesce(n.quantfat, 0) IS DISTINCT FROM coalesce(o.quantfat, 0)
                  THEN n.produto::text END),
            (CASE WHEN n.produto IS DISTINCT FROM o.produto THEN o.produto::text END)) AS x (produto)
        WHERE x.produto IS NOT NULL;
    END IF;
    PERFORM vk_recalcula_comprometido(produtos, true, false, false);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADCOM_CADPRO AFTER INSERT ON cadcom REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadcom_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADCOM_CADPRO_ALT AFTER UPDATE ON cadcom REFERENCING OLD TABLE AS antigos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadcom_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADCOM_CADPRO_EXC AFTER DELETE ON cadcom REFERENCING OLD TABLE AS antigos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadcom_cadpro();
