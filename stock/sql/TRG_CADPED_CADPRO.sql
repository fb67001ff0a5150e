-- ORDEM, COMPRA and VENDA of the products of the lines of the internal orders of a statement in
-- which some order's situation changed.
CREATE OR REPLACE FUNCTION vk_trg_cadped_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    IF NOT coalesce((SELECT bool_or(n.situacao IS DISTINCT FROM o.situacao)
                     FROM novos n JOIN antigos o ON o.nrped = n.nrped), false) THEN
        RETURN NULL;
    END IF;
    SELECT array_agg(DISTINCT i.codpro::text) INTO produtos
    FROM cadpeditem i WHERE i.nrped IN (SELECT n.nrped FROM novos n);
    PERFORM vk_recalcula_comprometido(produtos, true, true, true);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADPED_CADPRO AFTER UPDATE ON cadped REFERENCING OLD TABLE AS antigos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadped_cadpro();
