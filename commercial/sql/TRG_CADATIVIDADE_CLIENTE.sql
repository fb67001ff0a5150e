-- Keeps the customer of an activity. A row trigger limited to the four columns: PostgreSQL fires
-- it whenever the statement sets one of them, even to the same value, and its own update of
-- Cliente sets none of them, so it does not fire again.
CREATE OR REPLACE FUNCTION vk_trg_cadatividade_cliente() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_cliente integer := GET_CLIENTE_ATIVIDADE(NEW.auto);
BEGIN
    UPDATE cadatividade a SET cliente = v_cliente
     WHERE a.auto = NEW.auto AND a.cliente IS DISTINCT FROM v_cliente;
    RETURN NULL;
END
$$;
CREATE TRIGGER TRG_CADATIVIDADE_CLIENTE AFTER INSERT OR UPDATE OF tiporef, referente, tipoatividade, destinatario
    ON cadatividade FOR EACH ROW EXECUTE FUNCTION vk_trg_cadatividade_cliente();
