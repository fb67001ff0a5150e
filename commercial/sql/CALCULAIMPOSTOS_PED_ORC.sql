-- The rounding of every tax amount: worked to ten places, then to two, half away from zero.
CREATE OR REPLACE FUNCTION vk_arredonda_imposto(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN round(round(x, 10), 2);

-- Taxes of one sales order or quote staged in CadTemp under (par1, par2, par3), line by line in
-- item order. 1 computed; 2 computed, but some line found no unambiguous column set of the
-- nature; 0 failed.
CREATE FUNCTION CALCULAIMPOSTOS_PED_ORC(p_par1 text, p_par2 text, p_par3 text, p_codnat integer,
                                        p_vlrfrete double precision, p_vlrseguro double precision,
                                        p_vlroutras double precision, p_codcli integer, p_codemp integer)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    k1 citext := p_par1;
    k2 citext := p_par2;
    k3 citext := p_par3;
    r integer := 0;
    nat cadnatope%ROWTYPE;
    cli cadcli%ROWTYPE;
    emp cademp%ROWTYPE;
    par cadpar%ROWTYPE;
    mva cadmva%ROWTYPE;
    mva_classes citext[];
    mva_linhas cadmva[];
    pos integer;
    linha record;
    -- the nature's seven column sets
    cb integer[];
    ctp integer[];
    cperc numeric[];
    ctrat integer[];
    cipi integer[];
    cipiimp integer[];
    cpis integer[];
    -- document
    total numeric;
    n integer;
    i_linha integer := 0;
    frete numeric := coalesce(p_vlrfrete::numeric, 0);
    outras numeric := coalesce(p_vlroutras::numeric, 0);
    soma_fr numeric := 0;
    soma_ou numeric := 0;
    por_valor boolean;
    natop citext;
    est_cli citext;
    est_emp citext;
    cli_simples boolean;
    usa_cadesticms boolean;
    mva_ori_dest boolean;
    instalacao integer;
    -- line
    q numeric; p numeric; d numeric;
    nl numeric; nn numeric;
    codigo integer;
    c integer; t integer;
    tipos integer[];
    perc numeric; trat integer; cst_ipi integer; cst_ipi_imp integer; cst_pis integer;
    tem_conjunto boolean;
    origem integer;
    importado boolean;
    pu numeric;
    custo_imp numeric;
    hier citext; projeto integer; item_proorc integer;
    e numeric; i numeric; f numeric; fi numeric; fs numeric;
    fr numeric; ou numeric;
    a numeric; base numeric; vi numeric; vf numeric;
    pis numeric; cofins numeric;
    ad_ipi numeric; ad_fr numeric; ad_ou numeric;
    b numeric; bi numeric; bi2 numeric; rr numeric; difal numeric;
    m numeric; pred numeric; predst numeric; s numeric; s0 numeric; bicms numeric; vicms numeric; stadd numeric;
    stbase numeric; stvalor numeric; parcela numeric; icms2 numeric; stmontante numeric;
    v09 numeric; v10 numeric; v11 numeric; v12 numeric; v13 numeric; v14 numeric; v15 numeric;
    v24 numeric; v25 numeric; v31 numeric;
    percbase numeric;
    -- rates of the states involved, read once
    tx_icms numeric; tx_sec numeric; tx_imp numeric; tx_imp_sec numeric; tx_imp_simples numeric;
    tx_interno numeric; tx_fcp numeric;
    estado text; mensagem text; contexto text; pilha text;
BEGIN
    BEGIN
        SELECT coalesce(sum(vk_arredonda_imposto(coalesce(w.num01::numeric, 0) * coalesce(w.num02::numeric, 0))), 0)
          INTO total FROM cadtemp w WHERE w.par1 = k1 AND w.par2 = k2 AND w.par3 = k3;
        UPDATE cadtemp w SET num09 = 0, num10 = 0, num11 = 0, num12 = 0, num13 = 0, num14 = 0, num15 = 0,
                             num24 = 0, num25 = 0, num31 = 0
         WHERE w.par1 = k1 AND w.par2 = k2 AND w.par3 = k3;

        IF p_codnat IS DISTINCT FROM -1 THEN
            SELECT * INTO nat FROM cadnatope x WHERE x.natureza = p_codnat LIMIT 1;
            SELECT * INTO cli FROM cadcli x WHERE x.codicli = p_codcli LIMIT 1;
            SELECT * INTO emp FROM cademp x WHERE x.codigo = p_codemp LIMIT 1;
            SELECT * INTO par FROM cadpar LIMIT 1;
            SELECT count(*) INTO n FROM cadtemp w WHERE w.par1 = k1 AND w.par2 = k2 AND w.par3 = k3;

            natop := btrim(coalesce(nat.natliscal, ''));
            est_cli := coalesce(cli.estacli, '');
            est_emp := coalesce(emp.empest, '');
            cli_simples := coalesce(cli.regtributariocli, 0) = 1;
            usa_cadesticms := coalesce(par.cadesticms, 0) <> 0;
            mva_ori_dest := coalesce(par.mvaestoridest, 0) <> 0;
            instalacao := coalesce(par.empresa, 0);
            -- empty is "by value": only an explicit 0 gives equal shares
            por_valor := par.dividirfreoutsegporcvlr IS DISTINCT FROM 0;
            IF total = 0 THEN
                total := 1;
            END IF;
            cb := ARRAY[nat.codbase0, nat.codbase1, nat.codbase2, nat.codbase3, nat.codbase4, nat.codbase5, nat.codbase6];
            ctp := ARRAY[nat.codtipoproduto0, nat.codtipoproduto1, nat.codtipoproduto2, nat.codtipoproduto3,
                         nat.codtipoproduto4, nat.codtipoproduto5, nat.codtipoproduto6];
            cperc := ARRAY[nat.perc0, nat.perc1, nat.perc2, nat.perc3, nat.perc4, nat.perc5, nat.perc6]::numeric[];
            ctrat := ARRAY[nat.basered0, nat.basered1, nat.basered2, nat.basered3, nat.basered4, nat.basered5, nat.basered6];
            cipi := ARRAY[nat.cstipi0, nat.cstipi1, nat.cstipi2, nat.cstipi3, nat.cstipi4, nat.cstipi5, nat.cstipi6];
            cipiimp := ARRAY[nat.cstipiproimportado0, nat.cstipiproimportado1, nat.cstipiproimportado2,
                             nat.cstipiproimportado3, nat.cstipiproimportado4, nat.cstipiproimportado5,
                             nat.cstipiproimportado6];
            cpis := ARRAY[nat.cstpiscofins0, nat.cstpiscofins1, nat.cstpiscofins2, nat.cstpiscofins3,
                          nat.cstpiscofins4, nat.cstpiscofins5, nat.cstpiscofins6];

            IF NOT usa_cadesticms THEN
                SELECT x.icms, x.icmssecundario, x.icmsimportacao, x.icmsimportacaosecundario, x.icmsimportacaosimples,
                       x.icmsinterno, x.fcp
                  INTO tx_icms, tx_sec, tx_imp, tx_imp_sec, tx_imp_simples, tx_interno, tx_fcp
                  FROM cadest x WHERE x.descricao = est_cli ORDER BY x.codigo LIMIT 1;
            ELSE
                SELECT x.icms, x.icmssecundario, x.icmsimportacao, x.icmsimportacaosecundario, x.icmsimportacaosimples,
                       x.icmsinterno, x.fcp
                  INTO tx_icms, tx_sec, tx_imp, tx_imp_sec, tx_imp_simples, tx_interno, tx_fcp
                  FROM cadesticms x WHERE x.estori = est_emp AND x.estdes = est_cli LIMIT 1;
            END IF;
            -- the destination state's MVA, the fallback of every line (none with rates by origin and destination)
            percbase := 0;
            IF NOT usa_cadesticms THEN
                SELECT coalesce(x.percbase::numeric, 0) INTO percbase FROM cadest x WHERE x.descricao = est_cli
                 ORDER BY x.codigo LIMIT 1;
                percbase := coalesce(percbase, 0);
            END IF;

            -- situation codes of the products (a missing product gives 0)
            UPDATE cadtemp w SET num09 = coalesce((SELECT x.basered FROM cadpro x WHERE x.codigo = w.texto01 LIMIT 1), 0)
             WHERE w.par1 = k1 AND w.par2 = k2 AND w.par3 = k3;

            -- the MVA rows of the customer's state by class (the first of a class), looked up per line
            SELECT array_agg((t.linha_mva).codclafis ORDER BY (t.linha_mva).codclafis),
                   array_agg(t.linha_mva ORDER BY (t.linha_mva).codclafis)
              INTO mva_classes, mva_linhas
              FROM (SELECT DISTINCT ON (x.codclafis) x AS linha_mva FROM cadmva x
                     WHERE x.est = est_cli AND (NOT mva_ori_dest OR x.estori = est_emp) AND x.codclafis <> ''
                     ORDER BY x.codclafis, x.id) t;

            -- substitution lines that find no MVA take the nature's replacement code
            IF nat.codbaseST IS NOT NULL THEN
                FOR linha IN SELECT w.auto, w.num09, (SELECT x.clasfiscal FROM cadpro x WHERE x.codigo = w.texto01 LIMIT 1) AS clasfiscal
                               FROM cadtemp w
                              WHERE w.par1 = k1 AND w.par2 = k2 AND w.par3 = k3 ORDER BY w.num18, w.auto LOOP
                    trat := NULL;
                    FOR k IN 1..7 LOOP
                        IF cb[k] = linha.num09 THEN
                            trat := ctrat[k];
                            EXIT;
                        END IF;
                    END LOOP;
                    CONTINUE WHEN trat IS NULL OR NOT trat = ANY (ARRAY[1, 3, 8, 13, 14, 15, 18, 20]);
                    m := 0;
                    pos := NULL;
                    IF coalesce(linha.clasfiscal, '') <> '' THEN
                        pos := array_position(mva_classes, linha.clasfiscal);
                    END IF;
                    IF pos IS NOT NULL THEN
                        m := coalesce(CASE WHEN coalesce(nat.perc2mva, 0) <> 0 THEN (mva_linhas[pos]).perc2
                                           ELSE (mva_linhas[pos]).perc END::numeric, 0);
                    END IF;
                    IF m = 0 THEN
                        m := percbase;
                    END IF;
                    IF m = 0 THEN
                        UPDATE cadtemp w SET num09 = nat.codbaseST WHERE w.auto = linha.auto;
                    END IF;
                END LOOP;
            END IF;

            -- the lines with their product and class rows (master data does not change during the call)
            FOR linha IN
                SELECT w.auto, w.texto01, w.num01, w.num02, w.num03, w.num09,
                       pr.clasfiscal AS pro_clasfiscal, pr.tipoproduto AS pro_tipoproduto, pr.sittribut AS pro_sittribut,
                       pr.precus AS pro_precus, pr.aliqipi AS pro_aliqipi, pe.origem AS pe_origem,
                       cf.ncmpiscofinsdif AS cla_ncmpiscofinsdif, cf.ncmaliqpis AS cla_ncmaliqpis,
                       cf.ncmaliqcofins AS cla_ncmaliqcofins, cf.percredicms_cst70_cf AS cla_percredicms_cst70_cf,
                       cf.percredst_cst70_cf AS cla_percredst_cst70_cf, cf.descmva AS cla_descmva
                  FROM cadtemp w
                  LEFT JOIN LATERAL (SELECT x.clasfiscal, x.tipoproduto, x.sittribut, x.precus, x.aliqipi
                                       FROM cadpro x WHERE x.codigo = w.texto01 LIMIT 1) pr ON true
                  LEFT JOIN LATERAL (SELECT x.origem FROM cadproemp x
                                      WHERE x.codigo = w.texto01 AND x.idempresa = p_codemp LIMIT 1) pe ON true
                  LEFT JOIN LATERAL (SELECT x.* FROM cadclafis x
                                      WHERE x.codigo = pr.clasfiscal AND pr.clasfiscal <> '' ORDER BY x.auto LIMIT 1) cf ON true
                 WHERE w.par1 = k1 AND w.par2 = k2 AND w.par3 = k3
                 ORDER BY w.num18, w.auto
            LOOP
                i_linha := i_linha + 1;
                q := coalesce(linha.num01::numeric, 0);
                p := coalesce(linha.num02::numeric, 0);
                d := coalesce(linha.num03::numeric, 0);
                nl := q * p - q * p / 100 * d;
                nn := vk_arredonda_imposto(nl);
                codigo := linha.num09::integer;
                v10 := 0; v11 := 0; v12 := 0; v13 := 0; v14 := 0; v15 := 0; v24 := 0; v25 := 0; v31 := 0;
                mva := NULL;
                IF coalesce(linha.pro_clasfiscal, '') <> '' THEN
                    pos := array_position(mva_classes, linha.pro_clasfiscal);
                    IF pos IS NOT NULL THEN
                        mva := mva_linhas[pos];
                    END IF;
                END IF;

                -- 1. column set
                c := 0;
                tipos := ARRAY[]::integer[];
                FOR k IN 1..7 LOOP
                    IF cb[k] = codigo THEN
                        c := c + 1;
                        IF coalesce(ctp[k], 0) <> 0 THEN
                            tipos := tipos || ctp[k];
                        END IF;
                    END IF;
                END LOOP;
                t := coalesce(array_length(tipos, 1), 0);
                IF c = 0 OR (t = 0 AND c > 1) OR (t > 0 AND (c = 1 OR t > 1)) THEN
                    r := 2;
                END IF;
                tem_conjunto := false;
                FOR k IN 1..7 LOOP
                    IF cb[k] = codigo
                       AND (t = 0 OR ctp[k] = linha.pro_tipoproduto
                            OR (coalesce(ctp[k], 0) = 0 AND NOT coalesce(linha.pro_tipoproduto, 0) = ANY (tipos))) THEN
                        tem_conjunto := true;
                        perc := coalesce(cperc[k], 0);
                        trat := coalesce(ctrat[k], 0);
                        cst_ipi := cipi[k];
                        cst_ipi_imp := cipiimp[k];
                        cst_pis := cpis[k];
                    END IF;
                END LOOP;

                -- 5. freight and other expenses shares (every line counts for the remainder)
                IF por_valor THEN
                    fr := vk_arredonda_imposto(frete / 100 * (q * p * 100 / total));
                    ou := vk_arredonda_imposto(outras / 100 * (q * p * 100 / total));
                ELSE
                    fr := vk_arredonda_imposto(frete / n);
                    ou := vk_arredonda_imposto(outras / n);
                END IF;
                soma_fr := soma_fr + fr;
                IF soma_fr > frete THEN
                    fr := fr - (soma_fr - frete);
                    soma_fr := frete;
                END IF;
                soma_ou := soma_ou + ou;
                IF soma_ou > outras THEN
                    ou := ou - (soma_ou - outras);
                    soma_ou := outras;
                END IF;
                IF i_linha = n THEN
                    fr := fr + (frete - soma_fr);
                    ou := ou + (outras - soma_ou);
                END IF;

                -- a code without a set of the nature has no taxes
                CONTINUE WHEN NOT tem_conjunto;

                -- 2. origin: only a number from 0 to 8
                origem := linha.pe_origem;
                IF origem IS NULL OR origem NOT BETWEEN 0 AND 8 THEN
                    origem := CASE WHEN btrim(coalesce(linha.pro_sittribut, '')) ~ '^[0-8]$' THEN btrim(linha.pro_sittribut)::integer
                                   ELSE 0 END;
                END IF;

                -- 3. imported content
                pu := vk_arredonda_imposto(p - p / 100 * d);
                IF coalesce(par.altorigemprod, 0) <> 0 AND pu > 0 THEN
                    custo_imp := 0;
                    projeto := NULL;
                    SELECT po.id_projeto, po.hierarquia INTO projeto, hier
                      FROM cadprojetoorc po JOIN cadficha fi2 ON fi2.nrorc = po.nrorc
                     WHERE fi2.codpro = linha.texto01 AND po.id_projeto > 0
                     ORDER BY po.id_projeto DESC, po.id_proorc LIMIT 1;
                    IF projeto IS NULL THEN
                        IF origem IN (1, 2, 3, 5) THEN
                            origem := 5;
                            IF btrim(coalesce(linha.pro_sittribut, '')) IN ('1', '2', '3', '5') THEN
                                SELECT coalesce(ni.precuno::numeric, 0) + coalesce(ni.vlripi::numeric, 0) / ni.quantida::numeric
                                  INTO custo_imp
                                  FROM cadnfei ni JOIN cadnfe ne ON ne.auto = ni.autocadnfe
                                       JOIN cadnatope no ON no.natureza = ni.cfopitem
                                 WHERE ni.codpro = linha.texto01 AND coalesce(no.somafat, 0) <> 0
                                 ORDER BY ne.dtnfe DESC NULLS LAST, ni.auto DESC LIMIT 1;
                                custo_imp := coalesce(custo_imp, 0);
                                IF custo_imp = 0 THEN
                                    custo_imp := coalesce(linha.pro_precus::numeric, 0);
                                END IF;
                            END IF;
                        END IF;
                    ELSIF EXISTS (SELECT 1 FROM cadprojetoorc po JOIN cadItemOrc io ON io.nrorc = po.nrorc
                                       JOIN cadpro cp ON cp.codigo = io.par1
                                   WHERE po.id_projeto = projeto AND po.hierarquia LIKE hier || '%' AND io.tipo = 'AG'
                                     AND btrim(coalesce(cp.sittribut, '')) IN ('1', '2', '3', '5')) THEN
                        origem := 5;
                        SELECT coalesce(sum(CASE WHEN coalesce(x.parcela, 0) = 0 THEN coalesce(x.precus, 0) ELSE x.parcela END), 0)
                          INTO custo_imp
                          FROM (SELECT cp.precus::numeric AS precus,
                                       PEGA_QTD_UNIT_PROORC(po.id_proorc)::numeric * io.par3::numeric
                                       * (SELECT coalesce(ni.precuno::numeric, 0) + coalesce(ni.vlripi::numeric, 0) / ni.quantida::numeric
                                            FROM cadnfei ni JOIN cadnfe ne ON ne.auto = ni.autocadnfe
                                                 JOIN cadnatope no ON no.natureza = ni.cfopitem
                                           WHERE ni.codpro = cp.codigo AND coalesce(no.somafat, 0) <> 0
                                           ORDER BY ne.dtnfe DESC NULLS LAST, ni.auto DESC LIMIT 1) AS parcela
                                  FROM cadprojetoorc po JOIN cadItemOrc io ON io.nrorc = po.nrorc
                                       JOIN cadpro cp ON cp.codigo = io.par1
                                 WHERE po.id_projeto = projeto AND po.hierarquia LIKE hier || '%' AND io.tipo = 'AG'
                                   AND btrim(coalesce(cp.sittribut, '')) IN ('1', '2', '3', '5')) x;
                    END IF;
                    IF custo_imp <> 0 AND custo_imp / pu * 100 > 40 THEN
                        origem := 3;
                    END IF;
                END IF;
                importado := origem IN (1, 2, 3, 6, 7, 8);

                -- 4. rates of the states
                e := CASE WHEN importado THEN CASE WHEN coalesce(nat.icmssecundario, 0) <> 0 THEN tx_imp_sec ELSE tx_imp END
                          ELSE CASE WHEN coalesce(nat.icmssecundario, 0) <> 0 THEN tx_sec ELSE tx_icms END END;
                e := coalesce(e, 0);
                i := coalesce(tx_interno, 0);
                f := coalesce(tx_fcp, 0);
                IF importado AND cli_simples AND est_cli = 'SC' AND coalesce(tx_imp_simples, 0) <> 0 THEN
                    e := tx_imp_simples;
                END IF;
                IF coalesce(nat.natopefcp, 0) <> 0 THEN
                    fi := CASE WHEN left(natop, 1) = '5' THEN f ELSE 0 END;
                    fs := f;
                ELSE
                    fi := 0;
                    fs := 0;
                END IF;
                e := e + fi;
                i := i + fs;

                -- 6. IPI
                vi := 0; vf := 0;
                IF coalesce(nat.tirarIpiPro, 0) = 0 THEN
                    a := coalesce(linha.pro_aliqipi, 0);
                    IF importado AND cst_ipi_imp IS NOT NULL AND cst_ipi_imp <> -1 THEN
                        cst_ipi := cst_ipi_imp;
                    END IF;
                    IF a = 0 AND nat.cstipialiqzero IS NOT NULL AND nat.cstipialiqzero <> -1 THEN
                        cst_ipi := nat.cstipialiqzero;
                        IF importado AND nat.cstipiproimportado_aliqzero IS NOT NULL AND nat.cstipiproimportado_aliqzero <> -1 THEN
                            cst_ipi := nat.cstipiproimportado_aliqzero;
                        END IF;
                    END IF;
                    IF cst_ipi IN (0, 49, 50, 99) THEN
                        base := CASE WHEN coalesce(par.altvlrunitdesc, 0) <> 0 OR coalesce(nat.ipicomdesc, 0) <> 0 THEN nn
                                     ELSE vk_arredonda_imposto(q * p) END;
                        vi := vk_arredonda_imposto(base / 100 * a);
                        vf := CASE WHEN coalesce(nat.ipicomfrete, 0) <> 0 THEN vk_arredonda_imposto(fr / 100 * a) ELSE 0 END;
                        IF cst_ipi IN (49, 99) AND (coalesce(nat.naocalcularipicst49e99, 0) <> 0 OR instalacao = 77) THEN
                            vi := 0;
                            vf := 0;
                        ELSE
                            v24 := a;
                            v10 := vi + vf;
                        END IF;
                    END IF;
                END IF;

                -- 7. PIS and COFINS
                IF cst_pis IN (1, 2) THEN
                    base := nn + CASE WHEN coalesce(nat.calcbasepiscofinsfrete, 0) <> 0 THEN fr ELSE 0 END;
                    IF coalesce(linha.cla_ncmpiscofinsdif, 0) <> 0 THEN
                        pis := coalesce(linha.cla_ncmaliqpis::numeric, 0);
                        cofins := coalesce(linha.cla_ncmaliqcofins::numeric, 0);
                    ELSIF coalesce(cli.clientepiscofinsdif, 0) <> 0 THEN
                        pis := coalesce(cli.perpiscli::numeric, 0);
                        cofins := coalesce(cli.percofinscli::numeric, 0);
                    ELSE
                        pis := coalesce(emp.perpis::numeric, 0);
                        cofins := coalesce(emp.percofins::numeric, 0);
                    END IF;
                    v11 := vk_arredonda_imposto(base / 100 * pis) + vk_arredonda_imposto(base / 100 * cofins);
                END IF;

                -- 8. additions to the ICMS base
                ad_ipi := CASE WHEN coalesce(nat.ipibase, 0) <> 0 THEN
                                   vi + CASE WHEN coalesce(nat.baseipifrete, 0) <> 0 THEN vf ELSE 0 END
                               ELSE 0 END;
                ad_fr := CASE WHEN coalesce(nat.fretebase, 0) <> 0 THEN fr ELSE 0 END;
                ad_ou := CASE WHEN coalesce(nat.baseoutradespesa, 0) <> 0 THEN ou ELSE 0 END;

                -- 9. deferral lowers the rate DIFAL then uses
                IF trat = 7 AND coalesce(nat.destacarvalordiferido, 0) <> 0 AND coalesce(emp.nfe3g, 0) <> 0 THEN
                    IF coalesce(nat.ignorarcadest, 0) <> 0 AND coalesce(nat.aliqicmsdiferimento51, 0) <> 0 THEN
                        e := nat.aliqicmsdiferimento51::numeric + fi;
                    END IF;
                    v25 := e;
                    e := e / 100 * (100 - perc);
                    v12 := vk_arredonda_imposto((nn + ad_ipi + ad_fr + ad_ou) / 100 * e);
                END IF;

                -- 10. DIFAL
                IF trat = 2 THEN
                    b := vk_arredonda_imposto(nl * (100 - perc) / 100);
                    rr := coalesce(mva.percredicmsinterno::numeric, 0);
                    bi := CASE WHEN rr <> 0 THEN vk_arredonda_imposto(nl * (100 - rr) / 100) ELSE b END;
                ELSE
                    b := nn;
                    bi := nn;
                END IF;
                b := b + ad_ipi + ad_fr + ad_ou;
                bi := bi + ad_ipi + ad_fr + ad_ou;
                IF coalesce(nat.novocalcdifalst, 0) = 0 THEN
                    difal := vk_arredonda_imposto(bi / 100 * i) - vk_arredonda_imposto(b / 100 * e);
                ELSIF instalacao = 133 THEN
                    bi2 := vk_arredonda_imposto((bi - vk_arredonda_imposto(b / 100 * e)) / ((100 - i - f) / 100));
                    difal := vk_arredonda_imposto(bi2 * i / 100) - vk_arredonda_imposto(b / 100 * e);
                ELSE
                    difal := vk_arredonda_imposto(((bi - vk_arredonda_imposto(bi / 100 * e)) / (1 - i / 100)) / 100 * i
                                                  - vk_arredonda_imposto(b / 100 * e));
                END IF;
                v31 := difal;
                IF trat IN (4, 5, 12, 16, 17)
                   OR coalesce(emp.ignpartilhaicms, 0) <> 0 OR coalesce(emp.zerarpartilhaicms, 0) <> 0
                   OR left(natop, 1) NOT IN ('6', '2')
                   OR natop IN ('6.552', '6.922', '6.929')
                   OR coalesce(nat.natretorno, 0) <> 0 OR coalesce(nat.nfret, 0) <> 0
                   OR cli.tipocliforfat IS DISTINCT FROM 3
                   OR (coalesce(cli.codspc, '') <> 'DIFAL' AND coalesce(cli.ignienfe, 0) = 0) THEN
                    v31 := 0;
                END IF;

                IF trat IN (0, 9, 10, 19) THEN
                    -- 11. full taxation
                    IF coalesce(emp.regtributario, 0) = 1 AND coalesce(emp.nfe2g, 0) <> 0 THEN
                        e := coalesce(emp.aliqcredicmssn::numeric, 0) + fi;
                    END IF;
                    IF coalesce(nat.ignorarcadest, 0) <> 0 THEN
                        e := perc + fi;
                    END IF;
                    base := nn + ad_ipi + ad_fr + ad_ou;
                    v25 := e;
                    v12 := CASE WHEN trat IN (9, 19) AND coalesce(nat.naocalcularimpcst90, 0) <> 0 THEN 0
                                ELSE vk_arredonda_imposto(base / 100 * e) END;
                ELSIF trat = 2 THEN
                    -- 12. base reduction
                    IF coalesce(nat.ignorarcadest, 0) <> 0 AND nat.aliqicmsdiferenciadobasered IS NOT NULL
                       AND nat.aliqicmsdiferenciadobasered <> -1 THEN
                        e := nat.aliqicmsdiferenciadobasered::numeric + fi;
                    END IF;
                    base := vk_arredonda_imposto(nl * (100 - perc) / 100) + ad_ipi
                            + CASE WHEN coalesce(nat.fretebase, 0) = 0 THEN 0
                                   WHEN coalesce(nat.aplicarredvlrfrete, 0) <> 0 THEN vk_arredonda_imposto(fr * (100 - perc) / 100)
                                   ELSE fr END
                            + ad_ou;
                    v25 := e;
                    v12 := vk_arredonda_imposto(base / 100 * e);
                ELSIF trat IN (1, 3, 8, 13, 14, 15, 18, 20) AND perc = 140 THEN
                    -- 13. substitution
                    IF coalesce(nat.ignorarcadest, 0) <> 0 AND coalesce(nat.aliqicmsdiferimento, 0) <> 0 THEN
                        e := nat.aliqicmsdiferimento::numeric + fi;
                    END IF;
                    -- the reductions start from the nature's on every line
                    pred := coalesce(nat.percred::numeric, 0);
                    predst := coalesce(nat.percredst::numeric, 0);
                    m := 0;
                    IF coalesce(linha.pro_clasfiscal, '') <> '' THEN
                        m := coalesce(CASE WHEN coalesce(nat.perc2mva, 0) <> 0 THEN mva.perc2 ELSE mva.perc END::numeric, 0);
                        IF importado AND m <> 0 AND coalesce(mva.percimportacao, 0) <> 0 THEN
                            m := mva.percimportacao::numeric;
                        END IF;
                        IF coalesce(linha.cla_percredicms_cst70_cf, 0) <> 0 THEN
                            pred := linha.cla_percredicms_cst70_cf::numeric;
                        END IF;
                        IF coalesce(linha.cla_percredst_cst70_cf, 0) <> 0 THEN
                            predst := linha.cla_percredst_cst70_cf::numeric;
                        END IF;
                        IF coalesce(mva.percredicms_cst70_mva, 0) <> 0 THEN
                            pred := mva.percredicms_cst70_mva::numeric;
                        END IF;
                        IF coalesce(mva.percredst_cst70_mva, 0) <> 0 THEN
                            predst := mva.percredst_cst70_mva::numeric;
                        END IF;
                        IF coalesce(mva.icmsinternoaplicavel, 0) <> 0
                           AND ((cli_simples AND coalesce(mva.regsimples, '') = 'S')
                                OR (NOT cli_simples AND coalesce(mva.regnormal, '') = 'S')) THEN
                            i := mva.icmsinternoaplicavel::numeric + fs;
                        END IF;
                    END IF;
                    IF m = 0 THEN
                        m := percbase;
                    END IF;
                    IF trat = 20 THEN
                        b := vk_arredonda_imposto(nl * (100 - pred) / 100);
                        s := vk_arredonda_imposto(nl * (100 - predst) / 100);
                    ELSE
                        b := nn;
                        s := nn;
                    END IF;
                    IF cli_simples AND est_cli = 'SC' THEN
                        m := m - (m - 100) / 100 * coalesce(linha.cla_descmva::numeric, 0);
                    END IF;
                    IF m <> 0 THEN
                        bicms := b + CASE WHEN coalesce(nat.ipibase, 0) <> 0 AND coalesce(nat.ignipistbaseicmsipi, 0) = 0
                                          THEN ad_ipi ELSE 0 END;
                        vicms := vk_arredonda_imposto(bicms / 100 * e);
                        stadd := 0;
                        IF coalesce(nat.ipibasest, 0) <> 0 THEN
                            stadd := CASE WHEN coalesce(nat.redicmsnoipibasest, 0) <> 0
                                          THEN vk_arredonda_imposto(vk_arredonda_imposto(vi * (100 - predst) / 100) / 100 * m)
                                          ELSE vk_arredonda_imposto(vi / 100 * m) END
                                     + CASE WHEN coalesce(nat.baseipifretest, 0) <> 0 THEN vk_arredonda_imposto(vf / 100 * m)
                                            ELSE 0 END;
                        END IF;
                        s0 := vk_arredonda_imposto(s / 100 * m) + stadd;
                        stbase := CASE WHEN coalesce(nat.novocalcdifalst, 0) = 0 THEN s0
                                       ELSE vk_arredonda_imposto((s0 - vicms) / (1 - i / 100)) END;
                        stvalor := vk_arredonda_imposto(stbase / 100 * i) - vicms;
                        v14 := bicms; v25 := e; v12 := vicms; v15 := stbase; v13 := stvalor;
                        -- freight, then other expenses
                        FOR parte IN 1..2 LOOP
                            CONTINUE WHEN parte = 1 AND coalesce(nat.fretebase, 0) = 0;
                            CONTINUE WHEN parte = 2 AND coalesce(nat.baseoutradespesa, 0) = 0;
                            parcela := CASE WHEN parte = 1 THEN fr ELSE ou END;
                            icms2 := vk_arredonda_imposto((v14 + parcela) / 100 * e);
                            IF coalesce(nat.novocalcdifalst, 0) = 0 THEN
                                stadd := vk_arredonda_imposto(parcela / 100 * m);
                                v13 := vk_arredonda_imposto((v15 + stadd) / 100 * i) - icms2;
                                v15 := v15 + stadd;
                            ELSE
                                -- the amount already holds the goods: it is the ST base, not an increment
                                stmontante := vk_arredonda_imposto((vk_arredonda_imposto((v14 + parcela) / 100 * m) - icms2)
                                                                   / (1 - i / 100));
                                v13 := vk_arredonda_imposto(stmontante / 100 * i) - icms2;
                                v15 := stmontante;
                            END IF;
                            v14 := v14 + parcela;
                            v12 := icms2;
                        END LOOP;
                        IF trat IN (8, 13, 14, 15) THEN
                            v14 := 0; v25 := 0; v12 := 0;
                        END IF;
                    END IF;
                END IF;

                UPDATE cadtemp w SET num10 = v10, num11 = v11, num12 = v12, num13 = v13, num14 = v14, num15 = v15,
                                     num24 = v24, num25 = v25, num31 = v31
                 WHERE w.auto = linha.auto;
            END LOOP;
        END IF;
        RETURN CASE WHEN r = 2 THEN 2 ELSE 1 END;
    EXCEPTION WHEN OTHERS THEN
        GET STACKED DIAGNOSTICS estado = RETURNED_SQLSTATE, mensagem = MESSAGE_TEXT, contexto = PG_EXCEPTION_CONTEXT;
        GET DIAGNOSTICS pilha = PG_CONTEXT;
        PERFORM vk_erro_procedimento(estado, mensagem, contexto, pilha);
        RETURN 0;
    END;
END
$$;
