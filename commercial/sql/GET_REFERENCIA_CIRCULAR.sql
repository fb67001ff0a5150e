-- Whether an activity (destination) referring to (type, key) would close a loop of activities.
-- A chain stored without this test may loop without meeting the destination: after 1000 steps
-- the walk stops and answers 1, so such a reference is refused as well.
CREATE FUNCTION GET_REFERENCIA_CIRCULAR(tiporef_destino integer, auto_destino integer, tiporef integer,
                                        referente integer) RETURNS smallint
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_tipo integer := tiporef;
    v_chave integer := referente;
    v_passos integer := 0;
BEGIN
    IF v_tipo = tiporef_destino AND v_chave = auto_destino THEN
        RETURN 1;
    END IF;
    WHILE v_tipo BETWEEN 2 AND 6 LOOP
        v_passos := v_passos + 1;
        IF v_passos > 1000 THEN
            RETURN 1;
        END IF;
        SELECT a.tiporef, a.referente INTO v_tipo, v_chave FROM cadatividade a WHERE a.auto = v_chave;
        IF NOT FOUND THEN
            RETURN 0;
        END IF;
        IF v_tipo = tiporef_destino AND v_chave = auto_destino THEN
            RETURN 1;
        END IF;
    END LOOP;
    RETURN 0;
END
$$;
