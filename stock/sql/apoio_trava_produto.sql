-- The one lock of a product's stock figures, taken by every writer of its moves, of its running
-- balances and of its committed quantities, held to the end of the caller's transaction. The
-- product row is locked FOR NO KEY UPDATE (the foreign-key checks of the documents' inserts
-- hold key-share locks on it, which must not turn two inserts into a deadlock); a code without
-- a product row gets an advisory key of its lower-cased text. Rows first, then keys, each in
-- code order, so two writers of overlapping sets queue instead of deadlocking.
-- With movimentos the caller writes moves: it first takes the shared side of the key that the
-- whole-history rebuild takes exclusively.
CREATE OR REPLACE FUNCTION vk_trava_produtos(codigos text[], movimentos boolean DEFAULT false)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    c text;
BEGIN
    IF movimentos THEN
        PERFORM pg_advisory_xact_lock_shared('cadmovest'::regclass::oid::integer, 0);
    END IF;
    -- One code (a booking takes it three times): a look-up whose plan is kept, where the array's
    -- was planned again at every call (about 0.2 ms each time).
    IF cardinality(codigos) = 1 THEN
        c := codigos[1];
        IF c IS NOT NULL THEN
            PERFORM 1 FROM cadpro p WHERE p.codigo = c::citext FOR NO KEY UPDATE OF p;
            IF NOT FOUND THEN
                PERFORM pg_advisory_xact_lock('cadpro'::regclass::oid::integer, hashtext(lower(c)));
            END IF;
        END IF;
        RETURN;
    END IF;
    PERFORM 1 FROM cadpro p WHERE p.codigo = ANY (codigos::citext[]) ORDER BY p.codigo FOR NO KEY UPDATE OF p;
    FOR c IN
        SELECT DISTINCT lower(x) FROM unnest(codigos) x
        WHERE x IS NOT NULL AND NOT EXISTS (SELECT 1 FROM cadpro p WHERE p.codigo = x::citext)
        ORDER BY 1
    LOOP
        PERFORM pg_advisory_xact_lock('cadpro'::regclass::oid::integer, hashtext(c));
    END LOOP;
END
$$;
