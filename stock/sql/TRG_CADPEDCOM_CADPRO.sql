-- COMPRA of the products of every line of the purchase orders inserted, or updated by a
-- statement that names their receipt, kind or company (the value may be unchanged).
CREATE OR REPLACE FUNCTION vk_trg_cadpedcom_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT c.produto::text) INTO produtos
        FROM cadcom c WHERE c.nrped IN (SELECT n.nrped FROM novos n);
    ELSE
        SELECT array_agg(DISTINCT c.produto::text) INTO produtos FROM cadcom c WHERE c.nrped = NEW.nrped;
    END IF;
    PERFORM vk_recalcula_comprometido(produtos, true, false, false);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADPEDCOM_CADPRO AFTER INSERT ON cadpedcom REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadpedcom_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADPEDCOM_CADPRO_ALT AFTER UPDATE OF recebeu, tipo, idempresa ON cadpedcom
    FOR EACH ROW EXECUTE FUNCTION vk_trg_cadpedcom_cadpro();
