-- When some service order's situation or invoiced quantity changed: the released quantity of
-- every order of the statement, then ORDEM of all their materials. Its own update of the
-- released quantity does not run it again (the setting is local to the transaction); an insert
-- has no old row and does nothing. An order that went or was renumbered drops the kept
-- sums of its lines' products (their figures wait for the next recomputation, as before).
CREATE OR REPLACE FUNCTION vk_trg_cados_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    -- an order renumbered: the kept sums of its lines' products no longer hold
    IF EXISTS (SELECT n.nrserv FROM novos n EXCEPT SELECT o.nrserv FROM antigos o) THEN
        SELECT array_agg(DISTINCT i.codigo::text) INTO produtos
        FROM cadositem i JOIN cadpos p ON p.auto = i.autopos
        WHERE p.nrserv IN (SELECT n.nrserv FROM novos n UNION SELECT o.nrserv FROM antigos o);
        PERFORM vk_ordem_soma_descarta(produtos);
    END IF;
    IF NOT coalesce((SELECT bool_or(n.situacao IS DISTINCT FROM o.situacao
                                    OR coalesce(n.quantfat, 0) IS DISTINCT FROM coalesce(o.quantfat, 0))
                     FROM novos n JOIN antigos o ON o.nrserv = n.nrserv), false) THEN
        RETURN NULL;
    END IF;
    PERFORM set_config('tornavo.qtdentregue_propria', '1', true);
    UPDATE cados c SET qtdentregue = TOTAL_LIBERADO_OS_TORNAVO(c.nrserv) WHERE c.nrserv IN (SELECT n.nrserv FROM novos n);
    PERFORM set_config('tornavo.qtdentregue_propria', '', true);
    SELECT array_agg(DISTINCT i.codigo::text) INTO produtos
    FROM cadositem i JOIN cadpos p ON p.auto = i.autopos WHERE p.nrserv IN (SELECT n.nrserv FROM novos n);
    PERFORM vk_recalcula_comprometido(produtos, false, false, true);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADOS_CADPRO AFTER UPDATE ON cados REFERENCING OLD TABLE AS antigos NEW TABLE AS novos
    FOR EACH STATEMENT
    WHEN (current_setting('tornavo.qtdentregue_propria', true) IS DISTINCT FROM '1')
    EXECUTE FUNCTION vk_trg_cados_cadpro();
CREATE OR REPLACE FUNCTION vk_trg_cados_ordem_soma() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    ordem integer;
    posicoes integer[] := '{}';
    produtos text[];
BEGIN
    -- one look-up of the order's index per order: a join with the statement's rows has no
    -- statistics to plan with
    FOR ordem IN SELECT n.nrserv FROM linhas n LOOP
        posicoes := posicoes || ARRAY(SELECT p.auto FROM cadpos p WHERE p.nrserv = ordem);
    END LOOP;
    IF cardinality(posicoes) = 0 THEN
        RETURN NULL;
    END IF;
    SELECT array_agg(DISTINCT i.codigo::text) INTO produtos FROM cadositem i WHERE i.autopos = ANY (posicoes);
    PERFORM vk_ordem_soma_descarta(produtos);
    RETURN NULL;
END
$$;
-- a new order has no positions yet (the positions' key on it)
DROP TRIGGER IF EXISTS TRG_CADOS_CADPRO_INS ON cados;
CREATE OR REPLACE TRIGGER TRG_CADOS_CADPRO_EXC AFTER DELETE ON cados REFERENCING OLD TABLE AS linhas
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cados_ordem_soma();
CREATE OR REPLACE TRIGGER TRG_CADOS_CADPRO_TRUNC AFTER TRUNCATE ON cados
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_ordem_soma_esvazia();
-- kept sums made while a trigger of this set was missing do not hold
DO $$ BEGIN IF to_regclass('cadproordemsoma') IS NOT NULL THEN DELETE FROM cadproordemsoma; END IF; END $$;
