-- When some service order's situation or invoiced quantity changed: the released quantity of
-- every order of the statement, then ORDEM of all their materials. Its own update of the
-- released quantity does not run it again (the setting is local to the transaction); an insert
-- has no old row and does nothing.
CREATE OR REPLACE FUNCTION vk_trg_cados_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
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
