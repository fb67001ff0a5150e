-- The cash book stays closed up to the last financial closing: a movement posted on or before
-- that day is re-dated to today and says so in its description. The three cash-book triggers
-- mark their own writes in the transaction, so they do not fire one another.
CREATE OR REPLACE FUNCTION vk_trg_cadmovcax_insert() RETURNS trigger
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
       SET dtvcto = date_trunc('day', localtimestamp(3)),
           descricao = '(Registro lançado com data inferior ao ult. fechamento, data alterada para atual. (Dt. Reg. Lançada: '
                       || to_char(n.dtvcto, 'DD/MM/YYYY') || ') ) - ' || m.descricao
      FROM novos n
     WHERE m.auto = n.auto AND n.dtvcto <= v_fechamento;
    PERFORM set_config('tornavo.trg_cadmovcax', '', true);
    RETURN NULL;
END
$$;
CREATE TRIGGER TRG_CADMOVCAX_INSERT AFTER INSERT ON cadmovcax
    REFERENCING NEW TABLE AS novos FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadmovcax_insert();
