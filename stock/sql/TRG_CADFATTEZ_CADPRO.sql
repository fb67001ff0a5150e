-- An invoicing link of a position changes its order's released quantity and what its materials
-- still commit: ORDEM of all material lines of the orders of the links' positions, then their
-- QTDENTREGUE. An update counts the orders of the old links too (a link moved to another order
-- changes both).
CREATE OR REPLACE FUNCTION vk_trg_cadfattez_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    ordens integer[];
    produtos text[];
BEGIN
    IF TG_OP = 'INSERT' THEN
        SELECT array_agg(DISTINCT p.nrserv) INTO ordens FROM novos n JOIN cadpos p ON p.auto = n.autopos;
    ELSIF TG_OP = 'DELETE' THEN
        SELECT array_agg(DISTINCT p.nrserv) INTO ordens FROM antigos o JOIN cadpos p ON p.auto = o.autopos;
    ELSE
        SELECT array_agg(DISTINCT p.nrserv) INTO ordens
        FROM (SELECT n.autopos FROM novos n UNION SELECT o.autopos FROM antigos o) f JOIN cadpos p ON p.auto = f.autopos;
    END IF;
    IF ordens IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT array_agg(DISTINCT i.codigo::text) INTO produtos
    FROM cadositem i JOIN cadpos p ON p.auto = i.autopos WHERE p.nrserv = ANY (ordens);
    PERFORM vk_recalcula_comprometido(produtos, false, false, true);
    PERFORM set_config('tornavo.qtdentregue_propria', '1', true);
    UPDATE cados c SET qtdentregue = TOTAL_LIBERADO_OS_TORNAVO(c.nrserv) WHERE c.nrserv = ANY (ordens);
    PERFORM set_config('tornavo.qtdentregue_propria', '', true);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADFATTEZ_CADPRO AFTER INSERT ON cadfattez REFERENCING NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadfattez_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADFATTEZ_CADPRO_ALT AFTER UPDATE ON cadfattez REFERENCING OLD TABLE AS antigos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadfattez_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADFATTEZ_CADPRO_EXC AFTER DELETE ON cadfattez REFERENCING OLD TABLE AS antigos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadfattez_cadpro();
