-- VENDA of the kit components ("PV" rows) of sales-order lines. Inserts and deletes over the
-- statement's rows; an update when the statement names the product, the quantity or the kind
-- (the value may be unchanged): the new rows' components, and the old rows' when it names the
-- product.
CREATE OR REPLACE FUNCTION vk_trg_cadkitven_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT n.produto::text) INTO produtos FROM novos n WHERE n.tipo = 'PV';
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT o.produto::text) INTO produtos FROM antigos o WHERE o.tipo = 'PV';
    ELSE
        produtos := array_remove(ARRAY[CASE WHEN NEW.tipo = 'PV' THEN NEW.produto::text END,
                                       CASE WHEN TG_ARGV[0] = 'produto' AND OLD.tipo = 'PV' THEN OLD.produto::text END],
                                 NULL);
    END IF;
    PERFORM vk_recalcula_comprometido(produtos, false, true, false);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADKITVEN_CADPRO AFTER INSERT ON cadkitven REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadkitven_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADKITVEN_CADPRO_ALT_PRODUTO AFTER UPDATE OF produto ON cadkitven
    FOR EACH ROW EXECUTE FUNCTION vk_trg_cadkitven_cadpro('produto');
CREATE OR REPLACE TRIGGER TRG_CADKITVEN_CADPRO_ALT AFTER UPDATE OF quant, tipo ON cadkitven
    FOR EACH ROW EXECUTE FUNCTION vk_trg_cadkitven_cadpro('quantidade');
CREATE OR REPLACE TRIGGER TRG_CADKITVEN_CADPRO_EXC AFTER DELETE ON cadkitven REFERENCING OLD TABLE AS antigos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadkitven_cadpro();
