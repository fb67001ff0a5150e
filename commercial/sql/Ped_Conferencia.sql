-- Records checking p_nr of the sales-order lines staged by p_usuario (FRMCONENTREGA / ITEM) and
-- adds the counted quantities to the lines. 1 recorded, 0 failed.
CREATE FUNCTION Ped_Conferencia(p_total integer, p_usuario text, p_volume double precision,
                                p_peso double precision, p_obs text, p_nr double precision, p_codcaixa text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    usuario citext := p_usuario;
    -- the installation's tax number that turns the rescheduling on (empty or missing: off)
    cnpj_reprograma citext := nullif(current_setting('tornavo.cnpj_reprograma_conferencia', true), '');
    primeira integer;
    pedido integer;
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    BEGIN
        -- one checking number at a time, and only once: a used number would count its rows again
        PERFORM pg_advisory_xact_lock(hashtextextended('cadpedvenconf.idconf:' || p_nr::text, 0));
        IF EXISTS (SELECT 1 FROM cadpedvenconf c WHERE c.idconf = p_nr) THEN
            RAISE EXCEPTION 'A conferência número % já foi gravada.', vk_texto_float(p_nr);
        END IF;

        INSERT INTO cadpedvenconf (autopedven, qtdconf, data, usuario, volume, peso, obsconf, idconf, codigocaixa, lote)
        SELECT w.autocontrole, CASE WHEN p_total = 0 THEN w.num02 ELSE w.num01 END, date_trunc('day', localtimestamp(3)),
               left(p_usuario, 255), p_volume, p_peso, p_obs, p_nr, left(p_codcaixa, 255), w.texto07
          FROM cadtemp w
         WHERE w.par1 = usuario AND w.par2 = 'FRMCONENTREGA' AND w.par3 = 'ITEM'
           AND (p_total <> 0 OR w.num02 > 0)
         ORDER BY w.auto;

        UPDATE cadpedven v SET qtdconf = coalesce(v.qtdconf, 0) + c.qtd
          FROM (SELECT x.autopedven, sum(x.qtdconf) AS qtd FROM cadpedvenconf x WHERE x.idconf = p_nr
                 GROUP BY x.autopedven) c
         WHERE v.auto = c.autopedven;

        IF cnpj_reprograma IS NOT NULL THEN
            SELECT c.autopedven INTO primeira FROM cadpedvenconf c WHERE c.idconf = p_nr
             ORDER BY c.idcadpedvenconf LIMIT 1;
            IF EXISTS (SELECT 1 FROM cadpedven v JOIN cademp e ON e.codigo = v.idempresa
                        WHERE v.auto = primeira AND e.empcgc = cnpj_reprograma) THEN
                UPDATE cadpedven v SET dtentrpro = v.dtentrpro + interval '3 days'
                 WHERE v.auto IN (SELECT c.autopedven FROM cadpedvenconf c WHERE c.idconf = p_nr)
                   AND v.dtentrpro IS NOT NULL AND coalesce(v.qtdconf, 0) < v.quant;
                SELECT v.nrped INTO pedido FROM cadpedven v WHERE v.auto = primeira;
                UPDATE cadpedven v SET dataentr = (SELECT max(x.dtentrpro) FROM cadpedven x WHERE x.nrped = pedido)
                 WHERE v.nrped = pedido;
            END IF;
        END IF;
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
