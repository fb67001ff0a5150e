-- Renumbers the paths of an order's positions (siblings 1, 2, 3 ... in the chosen order, parents
-- before children, every segment of the width of the largest family) and their stages. Orphans
-- hang under the root first. Positions whose parent chain never reaches the root keep their path.
-- Several roots fail on the stage update (and on the orphan repair), as the one-root rule asks.
-- Only rows whose path or stage change are written: it runs on every save of a position.
CREATE FUNCTION pMontaHierarquiaPosicao(p_nrserv integer, p_ordem integer) RETURNS void
LANGUAGE plpgsql
-- no JIT: the planner's guess for the walk grows with the table and its dead rows, and past the
-- thresholds compiling took from 50 ms to over a second of a call that runs in 30 ms; the walk and
-- the repair go by the order's index and the parent's key, so their plans are kept from the first
-- call rather than made again for every order. Sequential scans are priced out: a plan kept from
-- a first call made while the table held few orders read the whole table four times a call (the
-- statistics then say an order holds half the table), growing with every order made.
SET jit = off SET plan_cache_mode = force_generic_plan SET enable_seqscan = off AS $$
DECLARE
    largura integer;
BEGIN
    -- The parent is read by its key alone. Written as an anti join on the parent's key and order,
    -- the statement was planned from statistics taken while the order was still empty (a copy
    -- fills it just before): the order's index was taken for the parent too, and the order's
    -- positions were read once for each of them.
    UPDATE cadpos SET hierarquia = NULL,
                      pai = (SELECT r.auto FROM cadpos r WHERE r.nrserv = p_nrserv AND r.pai = 0)
    WHERE cadpos.nrserv = p_nrserv AND cadpos.pai <> 0
      AND (SELECT q.nrserv FROM cadpos q WHERE q.auto = cadpos.pai) IS DISTINCT FROM p_nrserv;

    -- the largest family, roots and positions without a parent counted as families too
    SELECT length(max(n)::text) INTO largura
    FROM (SELECT count(*) AS n FROM cadpos WHERE nrserv = p_nrserv GROUP BY pai) f;

    -- paths and stages in one write: the stages are read from the new paths and from the old ones
    -- of the positions left unnumbered
    WITH RECURSIVE lista AS (
        SELECT p.auto, p.pai,
               row_number() OVER (ORDER BY
                   CASE WHEN p_ordem = 1 THEN lower(p.hierarquia::text) END COLLATE "C" NULLS FIRST,
                   CASE WHEN p_ordem = 2 THEN NULL ELSE p.bruta END NULLS FIRST,
                   p.auto) AS posto
        FROM cadpos p WHERE p.nrserv = p_nrserv
    ), irmaos AS (
        SELECT l.auto, l.pai, row_number() OVER (PARTITION BY l.pai ORDER BY l.posto) AS k FROM lista l
    ), arvore AS (
        SELECT i.auto, formata_zero(i.k::integer, largura)::text AS caminho FROM irmaos i WHERE i.pai = 0
        UNION ALL
        SELECT i.auto, a.caminho || '.' || formata_zero(i.k::integer, largura)
        FROM irmaos i JOIN arvore a ON i.pai = a.auto
    ), caminhos AS (
        SELECT p.auto, p.pai, a.caminho, lower(coalesce(a.caminho, p.hierarquia::text)) AS h
        FROM cadpos p LEFT JOIN arvore a ON a.auto = p.auto
        WHERE p.nrserv = p_nrserv
    ), prefixos AS (
        SELECT left(c.h, g) AS prefixo, max(len(c.h)) AS maior
        FROM caminhos c, generate_series(0, length(c.h)) g
        WHERE c.h IS NOT NULL
        GROUP BY 1
    ), novos AS (
        SELECT c.auto, c.caminho,
               coalesce(x.maior - len(c.h), 0) / (len((SELECT r.h FROM caminhos r WHERE r.pai = 0)) + 1) AS etapa
        FROM caminhos c LEFT JOIN prefixos x ON x.prefixo = c.h
    )
    -- the order's rows by the order's index: the kept plan, made for an order of any size, would
    -- otherwise read the whole table to join the new paths on the key
    UPDATE cadpos SET hierarquia = coalesce(n.caminho, cadpos.hierarquia), etapa = n.etapa
    FROM novos n
    WHERE cadpos.nrserv = p_nrserv AND cadpos.auto = n.auto
      AND (cadpos.hierarquia::text IS DISTINCT FROM coalesce(n.caminho, cadpos.hierarquia::text)
           OR cadpos.etapa IS DISTINCT FROM n.etapa);
END
$$;
