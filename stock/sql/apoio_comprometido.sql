-- Recomputes the named committed quantities of the given products in CadPro, after taking the
-- products' lock (one statement), so the sums (the next statements) read what the writers that
-- held the lock committed. One UPDATE per figure: the product trigger spreads only the figures
-- a statement names.
CREATE OR REPLACE FUNCTION vk_recalcula_comprometido(produtos text[], compra boolean, venda boolean, ordem boolean)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    IF produtos IS NULL OR cardinality(produtos) = 0 THEN
        RETURN;
    END IF;
    PERFORM vk_trava_produtos(produtos);
    IF ordem THEN
        UPDATE cadpro p SET ordem = GET_COMPROMETIDO_TORNAVO(p.codigo) WHERE p.codigo = ANY (produtos::citext[]);
    END IF;
    IF compra THEN
        UPDATE cadpro p SET compra = GET_COMPROMETIDO_PEDCOM(p.codigo) WHERE p.codigo = ANY (produtos::citext[]);
    END IF;
    IF venda THEN
        UPDATE cadpro p SET venda = GET_COMPROMETIDO_PEDVEN(p.codigo) WHERE p.codigo = ANY (produtos::citext[]);
    END IF;
END
$$;
