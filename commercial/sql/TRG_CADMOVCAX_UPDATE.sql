-- A movement on or before the last financial closing keeps its date: a changed date goes back,
-- the other changes stay.
CREATE OR REPLACE FUNCTION vk_trg_cadmovcax_update() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_fechamento timestamp;
BEGIN
    IF current_setting('tornavo.trg_cadmovcax', true) = '1' THEN
        RETURN NULL;
    END IF;
    v_fechamento := date_trunc('day', (SELECT p.dtfechamento_finc FROM cadpar p));
    IF v_fechamento IS NULL THEN
        RETURN NULL;
    END IF;
    PERFORM set_config('tornavo.trg_cadmovcax', '1', true);
    UPDATE cadmovcax m
       SET dtvcto = o.dtvcto
      FROM velhos o
     WHERE m.auto = o.auto AND o.dtvcto <= v_fechamento;
    PERFORM set_config('tornavo.trg_cadmovcax', '', true);
    RETURN NULL;
END
$$;
CREATE TRIGGER TRG_CADMOVCAX_UPDATE AFTER UPDATE ON cadmovcax
    REFERENCING OLD TABLE AS velhos NEW TABLE AS novos FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadmovcax_update();
