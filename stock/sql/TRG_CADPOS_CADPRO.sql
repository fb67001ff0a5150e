-- ORDEM of the material lines of the positions of a statement in which some position's pieces,
-- material, value or customer-material flag changed. A position that went, or moved to
-- another order or key drops the kept sums of its lines' products (their figures wait for the
-- next recomputation, as before).
CREATE OR REPLACE FUNCTION vk_trg_cadpos_cadpro() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    produtos text[];
BEGIN
    -- a delete: the statement's old rows as novos
    IF TG_OP <> 'UPDATE' THEN
        SELECT array_agg(DISTINCT i.codigo::text) INTO produtos
        FROM cadositem i WHERE i.autopos = ANY (ARRAY(SELECT n.auto FROM novos n));
        PERFORM vk_ordem_soma_descarta(produtos);
        RETURN NULL;
    END IF;
    -- a row of the new image not found, column for column, in the old one changed (EXCEPT takes
    -- nulls as equal, as IS DISTINCT FROM does); a set operation rather than a join on the key,
    -- whose plan, kept from the first firing, looped over both images when that firing was small
    IF NOT EXISTS (SELECT n.auto, n.nrserv, n.quant, n.mp, n.valor, n.mpforcliente FROM novos n
                   EXCEPT
                   SELECT o.auto, o.nrserv, o.quant, o.mp, o.valor, o.mpforcliente FROM antigos o) THEN
        RETURN NULL;
    END IF;
    IF EXISTS (SELECT n.auto, n.nrserv FROM novos n EXCEPT SELECT o.auto, o.nrserv FROM antigos o) THEN
        SELECT array_agg(DISTINCT i.codigo::text) INTO produtos
        FROM cadositem i WHERE i.autopos IN (SELECT n.auto FROM novos n UNION SELECT o.auto FROM antigos o);
        PERFORM vk_ordem_soma_descarta(produtos);
    END IF;
    IF NOT EXISTS (SELECT n.auto, n.quant, n.mp, n.valor, n.mpforcliente FROM novos n
                   EXCEPT
                   SELECT o.auto, o.quant, o.mp, o.valor, o.mpforcliente FROM antigos o) THEN
        RETURN NULL;
    END IF;
    -- under the generation's mark the end adds only the noted lines' terms to the kept sums: the
    -- terms of other lines of these positions changed too, so their products are summed in full
    IF current_setting('tornavo.adia_comprometido', true) = '1' THEN
        SELECT array_agg(DISTINCT i.codigo::text) INTO produtos
        FROM cadositem i WHERE i.autopos IN (SELECT n.auto FROM novos n)
          AND i.auto <> ALL (coalesce(string_to_array(nullif(current_setting('tornavo.adia_linhas', true), ''),
                                                      ',')::integer[], '{}'));
        PERFORM vk_ordem_soma_descarta(produtos);
    END IF;
    SELECT array_agg(DISTINCT i.codigo::text) INTO produtos
    FROM cadositem i WHERE i.autopos IN (SELECT n.auto FROM novos n);
    PERFORM vk_recalcula_comprometido(produtos, false, false, true);
    RETURN NULL;
END
$$;
CREATE OR REPLACE TRIGGER TRG_CADPOS_CADPRO AFTER UPDATE ON cadpos REFERENCING OLD TABLE AS antigos NEW TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadpos_cadpro();
-- a new position has no lines yet (the lines' key on it), and lines written in the same statement
-- are the lines' trigger's
DROP TRIGGER IF EXISTS TRG_CADPOS_CADPRO_INS ON cadpos;
CREATE OR REPLACE TRIGGER TRG_CADPOS_CADPRO_EXC AFTER DELETE ON cadpos REFERENCING OLD TABLE AS novos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadpos_cadpro();
CREATE OR REPLACE TRIGGER TRG_CADPOS_CADPRO_TRUNC AFTER TRUNCATE ON cadpos
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_ordem_soma_esvazia();
-- kept sums made while a trigger of this set was missing do not hold
DO $$ BEGIN IF to_regclass('cadproordemsoma') IS NOT NULL THEN DELETE FROM cadproordemsoma; END IF; END $$;
