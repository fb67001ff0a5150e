-- Any change of the quotations: incomplete rows go, and when the parameters ask for it the open
-- payables and receivables in a foreign currency and the products priced in one are revalued at
-- the latest quotation, each change in the change log. Its own delete must not fire it again
-- (the old server's triggers did not fire themselves): a transaction-local mark guards it. Rows
-- are locked in key order, so two quotation changes at once queue instead of deadlocking.
CREATE OR REPLACE FUNCTION vk_trg_cadmoeda() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    v_fin integer;
    v_pro integer;
    r record;
    v_novo numeric(18, 2);
    v_venda double precision;
    v_custo double precision;
    v_log record;
    v_msg text;
BEGIN
    IF current_setting('tornavo.trg_cadmoeda', true) = '1' THEN
        RETURN NULL;
    END IF;
    PERFORM set_config('tornavo.trg_cadmoeda', '1', true);

    DELETE FROM cadmoeda
     WHERE btrim(coalesce(tipo, '')) = '' OR data IS NULL OR data = timestamp '1900-01-01' OR coalesce(cotacao, 0) = 0;

    v_fin := coalesce((SELECT p.atuavlrfincotacao FROM cadpar p), 0);
    v_pro := coalesce((SELECT p.atuavlrcadprocotacao FROM cadpar p), 0);

    IF v_fin <> 0 THEN
        FOR r IN SELECT 'FrmModificarApagar' AS tela, a.auto, a.valor, a.vlrmoeda, q.cotacao
                   FROM cadconapa a
                  CROSS JOIN LATERAL (SELECT coalesce((SELECT m.cotacao FROM cadmoeda m WHERE m.tipo = a.tipomoeda
                                                        ORDER BY m.data DESC LIMIT 1), 0) AS cotacao) q
                  WHERE a.pago = 0 AND coalesce(a.vlrmoeda, 0) <> 0 AND btrim(coalesce(a.tipomoeda, '')) <> ''
                    AND q.cotacao <> 0
                  ORDER BY a.auto
                    FOR UPDATE OF a
        LOOP
            v_novo := round((r.vlrmoeda * r.cotacao)::numeric, 2);
            v_log := CRIA_LOG(0, r.tela, r.auto::text, 0);
            -- the texts of the two values differ in form ("500" and "500.00"): the values are compared
            IF r.valor::numeric IS DISTINCT FROM v_novo THEN
                PERFORM ADDLOG(v_log.codalt, 'valor', vk_texto_float(r.valor), v_novo::text,
                               'Alterado via trigger Cad. Moeda - Cotação: ' || vk_texto_float(r.cotacao));
            END IF;
            UPDATE cadconapa SET valor = v_novo WHERE auto = r.auto;
        END LOOP;
        FOR r IN SELECT 'FrmModificarReceber' AS tela, c.auto, c.valor, c.vlrmoeda, q.cotacao
                   FROM cadconrec c
                  CROSS JOIN LATERAL (SELECT coalesce((SELECT m.cotacao FROM cadmoeda m WHERE m.tipo = c.tipomoeda
                                                        ORDER BY m.data DESC LIMIT 1), 0) AS cotacao) q
                  WHERE c.pago = 0 AND coalesce(c.vlrmoeda, 0) <> 0 AND btrim(coalesce(c.tipomoeda, '')) <> ''
                    AND q.cotacao <> 0
                  ORDER BY c.auto
                    FOR UPDATE OF c
        LOOP
            v_novo := round((r.vlrmoeda * r.cotacao)::numeric, 2);
            v_log := CRIA_LOG(0, r.tela, r.auto::text, 0);
            -- the texts of the two values differ in form ("500" and "500.00"): the values are compared
            IF r.valor::numeric IS DISTINCT FROM v_novo THEN
                PERFORM ADDLOG(v_log.codalt, 'valor', vk_texto_float(r.valor), v_novo::text,
                               'Alterado via trigger Cad. Moeda - Cotação: ' || vk_texto_float(r.cotacao));
            END IF;
            UPDATE cadconrec SET valor = v_novo WHERE auto = r.auto;
        END LOOP;
    END IF;

    IF v_pro <> 0 THEN
        FOR r IN SELECT p.codigo, p.avista, p.precus, p.vlrvendamoeda, p.vlrcompramoeda, q.cotacao
                   FROM cadpro p
                  CROSS JOIN LATERAL (SELECT coalesce((SELECT m.cotacao FROM cadmoeda m WHERE m.tipo = p.tipomoeda
                                                        ORDER BY m.data DESC LIMIT 1), 0) AS cotacao) q
                  WHERE (coalesce(p.vlrvendamoeda, 0) <> 0 OR coalesce(p.vlrcompramoeda, 0) <> 0)
                    AND btrim(coalesce(p.tipomoeda, '')) <> '' AND q.cotacao <> 0
                  ORDER BY p.codigo
                    FOR UPDATE OF p
        LOOP
            v_venda := CASE WHEN coalesce(r.vlrvendamoeda, 0) <> 0 THEN r.vlrvendamoeda * r.cotacao ELSE r.avista END;
            v_custo := CASE WHEN coalesce(r.vlrcompramoeda, 0) <> 0 THEN r.vlrcompramoeda * r.cotacao ELSE r.precus END;
            IF v_venda <> r.avista OR v_custo <> r.precus THEN
                v_msg := 'Alterado via trigger Cad. Moeda - Cotação: ' || vk_texto_float(r.cotacao);
                v_log := CRIA_LOG(0, 'FrmCadPro', r.codigo::text, 0);
                IF v_venda <> r.avista THEN
                    PERFORM ADDLOG(v_log.codalt, 'Avista', vk_texto_float(r.avista), vk_texto_float(v_venda), v_msg);
                END IF;
                IF v_custo <> r.precus THEN
                    PERFORM ADDLOG(v_log.codalt, 'Precus', vk_texto_float(r.precus), vk_texto_float(v_custo), v_msg);
                END IF;
            END IF;
            UPDATE cadpro SET avista = v_venda, precus = v_custo WHERE codigo = r.codigo;
        END LOOP;
    END IF;

    PERFORM set_config('tornavo.trg_cadmoeda', '', true);
    RETURN NULL;
END
$$;
CREATE TRIGGER TRG_CADMOEDA AFTER INSERT OR UPDATE OR DELETE ON cadmoeda
    FOR EACH STATEMENT EXECUTE FUNCTION vk_trg_cadmoeda();
