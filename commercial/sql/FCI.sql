-- The counter of products done by the running import-content calculation, which other
-- connections read while it runs: a sequence is outside the run's transaction, so its value is
-- seen at once. FCICONTADOR (QTD) reads it.
CREATE SEQUENCE IF NOT EXISTS fcicontador_qtd MINVALUE 0 START 0;
CREATE OR REPLACE VIEW FCICONTADOR AS SELECT last_value::integer AS qtd FROM fcicontador_qtd;

-- Helpers of FCI, created with it.
-- The average sale price of a product in a month's sales of the company with the first CFOP
-- digit p_cfop: price x quantity over quantity (over 1 when the quantities add to 0); 0 without sales.
CREATE OR REPLACE FUNCTION fci_preco_mes(p_codpro text, p_idemp integer, p_mes timestamp, p_cfop integer) RETURNS numeric
LANGUAGE sql STABLE
RETURN (SELECT coalesce(sum(i.prunit::numeric * i.quantida)
                        / CASE WHEN coalesce(sum(i.quantida), 0) = 0 THEN 1 ELSE sum(i.quantida) END, 0)
          FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad
         WHERE i.codpro = p_codpro::citext AND d.idempresa = p_idemp AND d.tiponf = 'S' AND coalesce(d.totfat, 0) <> 0
           AND d.dataemis >= p_mes AND d.dataemis < p_mes + interval '1 month' AND d.inicfop = p_cfop);

-- The imported entries of a component in a month: quantity and value (origin "5" counts no
-- value, "3" half). A list that is NULL leaves its source out.
CREATE OR REPLACE FUNCTION fci_entradas_mes(p_codpro text, p_sittribut text, p_idemp integer, p_mes timestamp,
                                            p_cfops citext[], p_cfops_3 citext[], OUT quant numeric, OUT valor numeric)
LANGUAGE sql STABLE AS $$
SELECT coalesce(sum(x.q), 0),
       coalesce(sum(CASE p_sittribut::citext WHEN '5' THEN 0 WHEN '3' THEN x.bruto / 2 ELSE x.bruto END), 0)
  FROM (SELECT i.quantida AS q, i.precuno::numeric * i.quantida AS bruto
          FROM cadnfei i JOIN cadnfe n ON n.auto = i.autocadnfe JOIN cadnatope o ON o.natureza = i.cfopitem
         WHERE p_cfops IS NOT NULL AND i.codpro = p_codpro::citext AND n.idempresa = p_idemp
           AND n.dtnfe >= p_mes AND n.dtnfe < p_mes + interval '1 month' AND o.natliscal = ANY (p_cfops)
        UNION ALL
        SELECT i.quantida, i.prunit::numeric * i.quantida
          FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad JOIN cadnatope o ON o.natureza = d.codnat
         WHERE p_cfops_3 IS NOT NULL AND i.codpro = p_codpro::citext AND d.idempresa = p_idemp AND d.cancelada = 0
           AND d.dataemis >= p_mes AND d.dataemis < p_mes + interval '1 month' AND o.natliscal = ANY (p_cfops_3)) x
$$;

-- The average entry cost of a component: the reference month, else the month of its latest
-- earlier entry, else the fallback price (which may be empty).
CREATE OR REPLACE FUNCTION fci_custo_entrada(p_codpro text, p_sittribut text, p_idemp integer, p_mes_ref timestamp,
                                             p_cfops citext[], p_cfops_3 citext[], p_reserva numeric) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    e record;
    ultima timestamp;
BEGIN
    e := fci_entradas_mes(p_codpro, p_sittribut, p_idemp, p_mes_ref, p_cfops, p_cfops_3);
    IF e.valor = 0 AND e.quant = 0 THEN
        ultima := greatest(
            CASE WHEN p_cfops IS NOT NULL THEN
                (SELECT max(n.dtnfe) FROM cadnfei i JOIN cadnfe n ON n.auto = i.autocadnfe JOIN cadnatope o ON o.natureza = i.cfopitem
                  WHERE i.codpro = p_codpro::citext AND n.idempresa = p_idemp AND n.dtnfe < p_mes_ref
                    AND o.natliscal = ANY (p_cfops)) END,
            CASE WHEN p_cfops_3 IS NOT NULL THEN
                (SELECT max(d.dataemis) FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad
                   JOIN cadnatope o ON o.natureza = d.codnat
                  WHERE i.codpro = p_codpro::citext AND d.idempresa = p_idemp AND d.cancelada = 0 AND d.dataemis < p_mes_ref
                    AND o.natliscal = ANY (p_cfops_3)) END);
        IF ultima IS NULL THEN
            RETURN p_reserva;
        END IF;
        e := fci_entradas_mes(p_codpro, p_sittribut, p_idemp, date_trunc('month', ultima), p_cfops, p_cfops_3);
    END IF;
    RETURN CASE WHEN e.quant = 0 THEN e.valor ELSE e.valor / e.quant END;
END
$$;

-- The import-content band of a rounded percentage: up to 40, up to 70, above.
CREATE OR REPLACE FUNCTION fci_faixa(p_perc numeric) RETURNS integer
LANGUAGE sql IMMUTABLE
RETURN CASE WHEN p_perc <= 40 THEN 1 WHEN p_perc <= 70 THEN 2 ELSE 3 END;

-- Import-content calculation of the active industrialised products of company p_idemp without
-- a sheet of the current month: sale price, imported cost, percentage and decision, with the
-- caller's work rows (CadTemp_2, p_usuario / FRMFCI / FCI). 1 done, 0 failed.
CREATE FUNCTION FCI(p_idemp integer, p_chkprozero integer, p_usuario text, p_cfops text, p_cfops_3 text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    usuario citext := p_usuario;
    hoje timestamp := date_trunc('day', localtimestamp(3));
    mes_atual timestamp := date_trunc('month', localtimestamp(3));
    mes_ref timestamp := date_trunc('month', localtimestamp(3)) - interval '2 months';
    importados constant text[] := ARRAY['1', '2', '3', '5', '7', '8'];
    -- the list pieces as they are, blanks included
    cfops citext[] := CASE WHEN coalesce(p_cfops, '') <> '' THEN ARRAY(SELECT s.id FROM splitter_char(p_cfops) s) END;
    cfops_3 citext[] := CASE WHEN coalesce(p_cfops_3, '') <> '' THEN ARRAY(SELECT s.id FROM splitter_char(p_cfops_3) s) END;
    p record;
    c record;
    preco numeric;
    ultima timestamp;
    custo numeric;
    perc numeric;
    unitario numeric;
    proj integer;
    hier citext;
    tem_importado boolean;
    nova boolean;
    mensagem_produto text;
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    PERFORM setval('fcicontador_qtd', 0, true);
    UPDATE cadnotdad d SET inicfop = vk_inteiro(left(o.natliscal, 1))
      FROM cadnatope o WHERE o.natureza = d.codnat;

    BEGIN
        DELETE FROM cadtemp_2 t WHERE t.par1 = usuario AND t.par2 = 'FRMFCI' AND t.par3 = 'FCI';

        FOR p IN SELECT x.codigo, x.descricao, x.unidade, x.sittribut, x.avista, x.precus,
                        coalesce(e.origem::text, x.sittribut) AS origem,
                        (SELECT f.descricao FROM cadclafis f WHERE f.codigo = x.clasfiscal LIMIT 1) AS clafis,
                        u.codigo_fci, u.vlrparcimportado, u.percparcimportado, u.vlrvenda, u.dt_validacao_arquivo
                   FROM cadpro x
                   JOIN cadproemp e ON e.codigo = x.codigo AND e.idempresa = p_idemp
                   LEFT JOIN LATERAL (
                        SELECT f.codigo_fci, f.vlrparcimportado, f.percparcimportado, f.vlrvenda, f.dt_validacao_arquivo
                          FROM cadprofci f
                         WHERE f.codpro = x.codigo AND f.idempresa = p_idemp AND f.in_validacao_ficha IN ('100', '-100')
                         ORDER BY f.dt_validacao_arquivo DESC NULLS LAST, f.id DESC LIMIT 1) u ON true
                  WHERE x.inativo = 0 AND coalesce(x.prodindustrializado, 0) <> 0
                    AND (p_chkprozero = 0 OR x.saldo > 0
                         OR EXISTS (SELECT 1 FROM cadprofci f WHERE f.codpro = x.codigo AND f.idempresa = p_idemp))
                    AND (u.dt_validacao_arquivo IS NULL OR u.dt_validacao_arquivo < mes_atual)
                  ORDER BY x.codigo
                  LIMIT 10000 LOOP
            -- average sale price: the reference month, else the month of the latest earlier sale
            preco := fci_preco_mes(p.codigo, p_idemp, mes_ref, 6);
            IF preco = 0 THEN
                preco := fci_preco_mes(p.codigo, p_idemp, mes_ref, 5);
            END IF;
            IF preco = 0 THEN
                SELECT max(d.dataemis) INTO ultima
                  FROM cadnotitem i JOIN cadnotdad d ON d.auto = i.autocadnotdad
                 WHERE i.codpro = p.codigo AND d.idempresa = p_idemp AND d.tiponf = 'S' AND coalesce(d.totfat, 0) <> 0
                   AND d.dataemis < mes_ref;
                IF ultima IS NULL THEN
                    preco := coalesce(p.avista, 0)::numeric;
                ELSE
                    preco := fci_preco_mes(p.codigo, p_idemp, date_trunc('month', ultima), 6);
                    IF preco = 0 THEN
                        preco := fci_preco_mes(p.codigo, p_idemp, date_trunc('month', ultima), 5);
                    END IF;
                END IF;
            END IF;
            preco := round(preco, 2);

            custo := 0;
            perc := 0;
            tem_importado := true;
            IF preco > 0 THEN
                proj := NULL;
                SELECT o.id_projeto, o.hierarquia INTO proj, hier
                  FROM cadprojetoorc o JOIN cadficha f ON f.nrorc = o.nrorc
                 WHERE f.codpro = p.codigo AND o.pai = 0 AND o.id_projeto > 0
                 ORDER BY o.id_projeto DESC, o.id_proorc LIMIT 1;
                IF proj IS NOT NULL OR EXISTS (SELECT 1 FROM cadkit k WHERE k.produtobase = p.codigo) THEN
                    tem_importado := false;
                    FOR c IN SELECT cp.codigo, cp.descricao, cp.unidade, cp.sittribut, cp.sittribut AS origem,
                                    cp.precus::numeric AS reserva,
                                    (SELECT f.descricao FROM cadclafis f WHERE f.codigo = cp.clasfiscal LIMIT 1) AS clafis,
                                    s.quant
                               FROM (SELECT i.par1 AS componente, (pega_qtd_unit_proorc(o.id_proorc) * i.par3)::numeric AS quant,
                                            o.hierarquia AS h1, i.auto AS ordem
                                       FROM cadprojetoorc o JOIN caditemorc i ON i.nrorc = o.nrorc
                                      WHERE proj IS NOT NULL AND o.id_projeto = proj
                                        AND left(o.hierarquia, length(hier)) = hier AND i.tipo = 'AG'
                                     UNION ALL
                                     SELECT k.produto, k.quant, NULL, k.auto
                                       FROM cadkit k
                                      WHERE proj IS NULL AND k.produtobase = p.codigo) s
                               JOIN cadpro cp ON cp.codigo = s.componente
                              WHERE cp.sittribut::text = ANY (importados)
                              ORDER BY s.h1, s.ordem LOOP
                        tem_importado := true;
                        unitario := fci_custo_entrada(c.codigo, c.sittribut, p_idemp, mes_ref, cfops, cfops_3, c.reserva);
                        INSERT INTO cadtemp_2 (par1, par2, par3, texto01, texto02, texto03, texto04, texto05, texto06, texto07, num01, num02)
                        VALUES (left(p_usuario, 255), 'FRMFCI', 'FCI', 'PROD_MATERIA', p.codigo, c.codigo, c.clafis, c.unidade,
                                c.descricao, c.origem, c.quant, unitario);
                        custo := custo + round(unitario * c.quant, 2);
                    END LOOP;
                ELSE
                    -- no structure: the product itself, whatever its origin
                    unitario := round(fci_custo_entrada(p.codigo, p.sittribut, p_idemp, mes_ref, cfops, cfops_3,
                                                        coalesce(p.precus, 0)::numeric), 2);
                    INSERT INTO cadtemp_2 (par1, par2, par3, texto01, texto02, texto03, texto04, texto05, texto06, texto07, num01, num02)
                    VALUES (left(p_usuario, 255), 'FRMFCI', 'FCI', 'PROD_MATERIA', p.codigo, p.codigo, p.clafis, p.unidade,
                            p.descricao, p.origem, 1, unitario);
                    custo := unitario;
                END IF;
                custo := round(custo, 2);
                perc := round(custo * 100 / preco, 2);
            END IF;

            nova := true;
            mensagem_produto := '';
            IF NOT tem_importado OR perc = 0 THEN
                UPDATE cadproemp e SET origem = 0 WHERE e.codigo = p.codigo AND e.idempresa = p_idemp;
                INSERT INTO cadprofci (codpro, codigo_fci, in_validacao_ficha, dt_validacao_arquivo, vlrparcimportado,
                                       percparcimportado, vlrvenda, idempresa)
                VALUES (p.codigo, 'Produto sem itens importados ou com valor importação igual a 0. Origem alterada para 0 (Nacional)',
                        '-100', hoje, 0, 0, preco, p_idemp);
                nova := false;
                mensagem_produto := 'PRODUTO SEM ITENS IMPORTADOS OU COM VALOR IMPORTAÇÃO IGUAL A 0. ORIGEM ALTERADA PARA 0 (NACIONAL)';
            ELSE
                IF p.percparcimportado IS NOT NULL AND p.percparcimportado <> 0
                   AND fci_faixa(p.percparcimportado::numeric) = fci_faixa(perc) THEN
                    nova := false;
                    IF perc < 1000 THEN
                        INSERT INTO cadprofci (codpro, codigo_fci, in_validacao_ficha, dt_validacao_arquivo, vlrparcimportado,
                                               percparcimportado, vlrvenda, idempresa, dt_referencia_mes_anterior)
                        VALUES (p.codigo, p.codigo_fci, '100', hoje, p.vlrparcimportado, p.percparcimportado, p.vlrvenda,
                                p_idemp, p.dt_validacao_arquivo);
                    END IF;
                END IF;
                IF perc >= 1000 THEN
                    mensagem_produto := 'PRODUTO COM PERC DE IMPORTAÇÃO IGUAL OU SUPERIOR A 1000%, FCI NÃO ACEITA';
                END IF;
            END IF;

            INSERT INTO cadtemp_2 (par1, par2, par3, texto01, texto02, texto03, texto04, texto05, texto06, texto08,
                                   num01, num02, num03, bool01)
            VALUES (left(p_usuario, 255), 'FRMFCI', 'FCI', 'PROD_PRINCIPAL', p.codigo, '', p.clafis, p.unidade, p.descricao,
                    mensagem_produto, custo, preco, perc,
                    CASE WHEN nova AND preco > 0 AND perc < 1000 THEN 1 ELSE 0 END);
            PERFORM nextval('fcicontador_qtd');
        END LOOP;
        RETURN 1;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;

