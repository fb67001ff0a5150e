-- ORDEM of the material lines of the positions of a statement in which some position's pieces,
-- material, value or customer-material flag changed.
CREATE OR REPLACE FUNCTION vk_trg_cadpos_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    IF NOT coalesce((SELECT bool_or(n.quant IS DISTINCT FROM o.quant OR n.mp IS DISTINCT FROM o.mp
                                    OR n.valor IS DISTINCT FROM o.valor
                                    OR n.mpforcliente IS DISTINCT FROM o.mpforcliente)
                     FROM novos n JOIN antigos o ON o.auto = n.auto), false) THEN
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
