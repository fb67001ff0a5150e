-- Carries the quantities down the subtree of a position (quantity per unit of the parent times
-- the parent's quantity) and refreshes the times and released quantities of its sequences. The
-- sequences are refreshed after every quantity is written, so a parent's released quantity sees
-- its children's new quantities. With 0 pieces the setup cannot be spread: the time is the time
-- per piece.
-- The planner prices the subtree statement high (a child count estimated over every position), so
-- it would compile it to machine code each call, which costs more than running it: no JIT here.
CREATE FUNCTION PPOSICAO_ATUALIZA_QUANTIDADE(p_posicao integer) RETURNS void
LANGUAGE plpgsql SET jit = off AS $$
DECLARE
    v_nrserv integer;
    v_hierarquia text;
    v_modo text;
    v_sem_apontamento boolean;
BEGIN
    SELECT p.nrserv, lower(p.hierarquia::text) INTO v_nrserv, v_hierarquia FROM cadpos p WHERE p.auto = p_posicao;
    IF v_hierarquia IS NULL THEN
        RETURN;
    END IF;

    WITH RECURSIVE subarvore AS (
        SELECT p.auto, p.pai, p.qtdunit FROM cadpos p
        WHERE p.nrserv = v_nrserv AND starts_with(lower(p.hierarquia::text), v_hierarquia)
    ), quantidades AS (
        -- the tops of the walk take their parent's current quantity
        SELECT s.auto,
               CASE WHEN s.pai = 0 THEN s.qtdunit::numeric(18,6)
                    ELSE (s.qtdunit * coalesce((SELECT r.quant FROM cadpos r WHERE r.auto = s.pai), 1))::numeric(18,6)
               END AS quant
        FROM subarvore s
        -- a top is a position whose parent is not in the subtree, tested on the parent's row read
        -- by its key: an anti join over the walk's rows was planned as a loop over them for each
        -- position when the order's statistics were taken before its positions were written
        WHERE NOT coalesce((SELECT r.nrserv = v_nrserv AND starts_with(lower(r.hierarquia::text), v_hierarquia)
                            FROM cadpos r WHERE r.auto = s.pai), false)
        UNION ALL
        SELECT s.auto, (s.qtdunit::numeric(18,6) * q.quant)::numeric(18,6)
        FROM subarvore s JOIN quantidades q ON s.pai = q.auto
    )
    -- only the rows whose value changes are written (a copy writes its final quantities already)
    UPDATE cadpos SET quant = q.quant FROM quantidades q
    WHERE cadpos.auto = q.auto AND cadpos.quant IS DISTINCT FROM q.quant::double precision;

    -- The released quantity is the one GET_QTD_LIBERADA_PROGRAMA gives, worked out here for the
    -- whole subtree in one statement: called once a sequence, that function's handful of reads
    -- cost more than the rest of this procedure on an order of a few hundred positions. Both
    -- read the statement's snapshot, so the results are the same; keep the two in step.
    -- Its plan is kept from the first call (planning it took longer than running it on an order
    -- of a few positions; its reads go by the keys whatever the order's size). The walk above is
    -- planned at every call: its kept plan looped over the subtree for each of its levels.
    v_modo := current_setting('plan_cache_mode');
    PERFORM set_config('plan_cache_mode', 'force_generic_plan', true);

    -- Nothing booked on any sequence of the subtree or of its positions' children (no execution,
    -- outside-service line or scrap request): every sum below is 0, so a first sequence releases
    -- its position's quantity when the position has no children and nothing otherwise, and a
    -- later one releases nothing. That is worked out without the rest (a new order, a copy), and
    -- written under the same rule: only what changes. Each booking table is looked up by the
    -- sequence's key, never scanned (scrap requests have no index on the sequence: one scan).
    WITH posicoes AS MATERIALIZED (
        SELECT p.auto FROM cadpos p
        WHERE p.nrserv = v_nrserv AND starts_with(lower(p.hierarquia::text), v_hierarquia)
    ), passos AS MATERIALIZED (
        SELECT s.auto FROM posicoes p
        JOIN LATERAL (SELECT s.auto FROM cadseq s WHERE s.posicao = p.auto OFFSET 0) s ON true
        UNION ALL
        SELECT s.auto FROM posicoes p
        JOIN LATERAL (SELECT c.auto FROM cadpos c WHERE c.pai = p.auto OFFSET 0) c ON true
        JOIN LATERAL (SELECT s.auto FROM cadseq s WHERE s.posicao = c.auto OFFSET 0) s ON true
    )
    SELECT NOT EXISTS (SELECT 1 FROM passos x
                       WHERE (SELECT 1 FROM cadexe e WHERE e.programa = x.auto LIMIT 1) IS NOT NULL
                          OR (SELECT 1 FROM cadsolservitem i WHERE i.programa = x.auto LIMIT 1) IS NOT NULL)
       AND NOT EXISTS (SELECT 1 FROM cadsolrefugo r WHERE r.programa IN (SELECT x.auto FROM passos x))
    INTO v_sem_apontamento;

    IF v_sem_apontamento THEN
        WITH posicoes AS MATERIALIZED (
            SELECT p.auto, p.quant, p.unidade FROM cadpos p
            WHERE p.nrserv = v_nrserv AND starts_with(lower(p.hierarquia::text), v_hierarquia)
        ), novos AS (
            SELECT s.auto,
                   round((CASE WHEN p.quant = 0 THEN s.tempounitario
                               ELSE s.tempopreparo / p.quant + s.tempounitario END)::double precision, 3) AS tempo,
                   coalesce(CASE WHEN u.inteiro = 1 THEN floor(greatest(d.disponivel - 0::numeric(18,6), 0))
                                 ELSE greatest(d.disponivel - 0::numeric(18,6), 0) END, 0)::double precision AS qtdliberada
            FROM posicoes p
            -- a first sequence: none of its position has a lower number (none is lower than a
            -- sequence without one)
            JOIN LATERAL (SELECT s.auto, s.tempopreparo, s.tempounitario,
                                 NOT coalesce(s.sequencia > min(s.sequencia) OVER (), false) AS primeira
                          FROM cadseq s WHERE s.posicao = p.auto OFFSET 0) s ON true
            LEFT JOIN cadunidade u ON u.unidade = p.unidade
            CROSS JOIN LATERAL (
                SELECT CASE WHEN s.primeira AND (SELECT 1 FROM cadpos c WHERE c.pai = p.auto LIMIT 1) IS NULL
                            THEN p.quant::numeric(18,6) ELSE 0::numeric(18,6) END AS disponivel) d
        )
        UPDATE cadseq SET tempo = n.tempo, qtdliberada = n.qtdliberada
        FROM novos n
        WHERE cadseq.auto = n.auto
          AND (cadseq.tempo IS DISTINCT FROM n.tempo OR cadseq.qtdliberada IS DISTINCT FROM n.qtdliberada);
        PERFORM set_config('plan_cache_mode', v_modo, true);
        RETURN;
    END IF;

    WITH posicoes AS MATERIALIZED (
        SELECT p.auto, p.quant, p.unidade FROM cadpos p
        WHERE p.nrserv = v_nrserv AND starts_with(lower(p.hierarquia::text), v_hierarquia)
    ), alvo AS (
        SELECT s.auto, s.posicao, g.tipo, p.quant, p.quant::numeric(18,6) AS q1, u.inteiro = 1 AS inteiro,
               s.tempopreparo, s.tempounitario, a.auto AS anterior, a.tipo AS tipo_anterior
        FROM posicoes p
        -- read through the position's index (OFFSET 0 keeps the planner from turning it around)
        JOIN LATERAL (SELECT s.auto, s.posicao, s.posto, s.sequencia, s.tempopreparo, s.tempounitario FROM cadseq s
                      WHERE s.posicao = p.auto OFFSET 0) s ON true
        LEFT JOIN cadposto t ON t.codigo = s.posto
        LEFT JOIN cadgrumaq g ON g.codigo = t.tipo
        LEFT JOIN cadunidade u ON u.unidade = p.unidade
        LEFT JOIN LATERAL (SELECT s2.auto, g2.tipo
                           FROM cadseq s2
                           LEFT JOIN cadposto t2 ON t2.codigo = s2.posto
                           LEFT JOIN cadgrumaq g2 ON g2.codigo = t2.tipo
                           WHERE s2.posicao = s.posicao AND s2.sequencia < s.sequencia
                           ORDER BY s2.sequencia DESC, s2.auto
                           LIMIT 1) a ON true
    ), contas AS (
        SELECT x.auto, x.inteiro, x.quant, x.tempopreparo, x.tempounitario,
               CASE WHEN x.tipo = 3 THEN
                        coalesce((SELECT sum(i.quant) FROM cadsolservitem i JOIN cadsolserv d ON d.codigo = i.codsol
                                  WHERE i.programa = x.auto AND d.envio = 1), 0)::numeric(18,6)
                    ELSE
                        (coalesce((SELECT sum(e.quant) FROM cadexe e
                                   WHERE e.programa = x.auto AND (x.tipo = 2 OR e.executando = 0)), 0)
                         + coalesce((SELECT sum(CASE r.situacao WHEN 1 THEN r.qtdrejeitada WHEN 0 THEN r.qtd END)
                                     FROM cadsolrefugo r WHERE r.programa = x.auto AND r.situacao IN (0, 1)), 0))::numeric(18,6)
               END AS feito,
               CASE WHEN x.anterior IS NULL THEN
                        CASE WHEN f.filhos > 0 THEN least(999999999, f.menor)::numeric(18,6) ELSE x.q1 END
                    WHEN x.tipo_anterior = 3 THEN
                        (-coalesce((SELECT sum(CASE WHEN d.envio = 0 AND i.qrlfat = 0 THEN i.quant
                                                    WHEN d.envio = 1 AND i.quant < 0 THEN -i.quant
                                                    ELSE 0 END)
                                    FROM cadsolservitem i JOIN cadsolserv d ON d.codigo = i.codsol
                                    WHERE i.programa = x.anterior), 0))::numeric(18,6)
                    ELSE
                        coalesce((SELECT sum(e.quant) FROM cadexe e
                                  WHERE e.programa = x.anterior AND e.executando = 0), 0)::numeric(18,6)
               END AS disponivel
        FROM alvo x
        -- the complete sets delivered by each child's last sequence (a first sequence only)
        LEFT JOIN LATERAL (
            SELECT count(*) AS filhos,
                   min(CASE WHEN x.q1 > 0 AND c.quant::numeric(18,6) > 0 THEN
                                (coalesce((SELECT sum(e.quant) FROM cadexe e
                                           WHERE e.programa = (SELECT v.auto FROM cadseq v
                                                               WHERE v.posicao = c.auto AND v.sequencia IS NOT NULL
                                                               ORDER BY v.sequencia DESC, v.auto LIMIT 1)), 0)::numeric(18,6)
                                 / (c.quant::numeric(18,6) / x.q1))::numeric(18,6)
                            ELSE 0 END) AS menor
            FROM cadpos c WHERE c.pai = x.posicao AND x.anterior IS NULL) f ON true
    ), novos AS (
        SELECT k.auto,
               round((CASE WHEN k.quant = 0 THEN k.tempounitario
                           ELSE k.tempopreparo / k.quant + k.tempounitario END)::double precision, 3) AS tempo,
               coalesce(CASE WHEN k.inteiro THEN floor(greatest(k.disponivel - k.feito, 0))
                             ELSE greatest(k.disponivel - k.feito, 0) END, 0)::double precision AS qtdliberada
        FROM contas k
    )
    -- only the sequences whose time or released quantity changes are written: a copy writes both
    -- already, and rewriting a row inserted in the same transaction checks all its keys again
    UPDATE cadseq SET tempo = n.tempo, qtdliberada = n.qtdliberada
    FROM novos n
    WHERE cadseq.auto = n.auto
      AND (cadseq.tempo IS DISTINCT FROM n.tempo OR cadseq.qtdliberada IS DISTINCT FROM n.qtdliberada);
    PERFORM set_config('plan_cache_mode', v_modo, true);
END
$$;
