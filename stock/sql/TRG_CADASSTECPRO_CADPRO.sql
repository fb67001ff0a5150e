-- The committed quantities of the products named by changed technical-assistance parts: VENDA. One trigger per event,
-- each over the statement's rows, so a statement of many rows recomputes each product once. An
-- update recomputes the new rows' products when a product or a counted value changed (a null
-- becoming a value too), and the old rows' products when the product changed.
CREATE OR REPLACE FUNCTION vk_trg_cadasstecpro_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT n.codpro::text) INTO produtos FROM novos n;
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT o.codpro::text) INTO produtos FROM antigos o;
    ELSE
        -- old and new rows paired by the key in one hash join, then folded into one set
        SELECT array_agg(DISTINCT x.produto) INTO produtos
        FROM novos n JOIN antigos o ON o.id = n.id
        CROSS JOIN LATERAL (VALUES
            (CASE WHEN n.codpro IS DISTINCT FROM o.codpro
                    OR n.qtd IS DISTINCT FROM o.qtd
                    OR coalesce(n.qtdfat, 0) IS DISTINCT FROM coalesce(o.qtdfat, 0)
                    OR n.fat IS DISTINCT FROM o.fat
                  THEN n.codpro::text END),
            (CASE WHEN n.codpro IS DISTINCT FROM o.codpro THEN o.codpro::text END)) AS x (produto)
        WHERE x.produto IS NOT NULL;
    END IF;
    PERFORM vk_recalcula_comprometido(produtos, false, true, false);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADASSTECPRO_CADPRO AFTER INSERT ON cadasstecpro REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadasstecpro_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADASSTECPRO_CADPRO_ALT AFTER UPDATE ON cadasstecpro REFERENCING OLD TABLE AS antigos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadasstecpro_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADASSTECPRO_CADPRO_EXC AFTER DELETE ON cadasstecpro REFERENCING OLD TABLE AS antigos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadasstecpro_cadpro();
