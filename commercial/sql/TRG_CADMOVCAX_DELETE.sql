-- Deleting a movement on or before the last financial closing is undone: every movement the
-- statement deleted comes back (new keys), the open ones with them.
CREATE OR REPLACE FUNCTION vk_trg_cadmovcax_delete() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_fechamento timestamp;
BEGIN
    IF current_setting('tornavo.trg_cadmovcax', true) = '1' THEN
        RETURN NULL;
    END IF;
    v_fechamento := date_trunc('day', (SELECT p.dtfechamento_finc FROM cadpar p));
    IF v_fechamento IS NULL OR NOT EXISTS (SELECT 1 FROM velhos o WHERE o.dtvcto <= v_fechamento) THEN
        RETURN NULL;
    END IF;
    PERFORM set_config('tornavo.trg_cadmovcax', '1', true);
    INSERT INTO cadmovcax (dtemis, dtvcto, nrped, nrconta, cc, docrec, docpag, valor, codigocc, codcax, auto_local,
                           manual, manualusu, autoref, descricao)
    SELECT o.dtemis, o.dtvcto, o.nrped, o.nrconta, o.cc, o.docrec, o.docpag, o.valor, o.codigocc, o.codcax,
           o.auto_local, o.manual, o.manualusu, o.autoref, o.descricao
      FROM velhos o
     ORDER BY o.auto;
    PERFORM set_config('tornavo.trg_cadmovcax', '', true);
    RETURN NULL;
END
$$;
CREATE TRIGGER TRG_CADMOVCAX_DELETE AFTER DELETE ON cadmovcax
    REFERENCING OLD TABLE AS velhos FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadmovcax_delete();
