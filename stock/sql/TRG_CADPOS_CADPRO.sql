-- ORDEM of the material lines of the positions of a statement in which some position's pieces,
-- material, value or customer-material flag changed.
CREATE OR REPLACE FUNCTION vk_trg_cadpos_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    -- a row of the new image not found, column for column, in the old one changed (EXCEPT takes
    -- nulls as equal, as IS DISTINCT FROM does); a set operation rather than a join on the key,
    -- whose plan, kept from the first firing, looped over both images when that firing was small
    IF NOT EXISTS (SELECT n.auto, n.quant, n.mp, n.valor, n.mpforcliente FROM novos n
                   EXCEPT
                   SELECT o.auto, o.quant, o.mp, o.valor, o.mpforcliente FROM antigos o) THEN
        RETURN NULL;
    END IF;
    SELECT array_agg(DISTINCT i.codigo::text) INTO produtos
    FROM cadositem i WHERE i.autopos IN (SELECT n.auto FROM novos n);
    PERFORM vk_recalcula_comprometido(produtos, false, false, true);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADPOS_CADPRO AFTER UPDATE ON cadpos REFERENCING OLD TABLE AS antigos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadpos_cadpro();
