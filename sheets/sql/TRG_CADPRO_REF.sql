-- A made product whose drawing reference changed carries the new reference into every table
-- that names its drawing. One call per statement: the old and new rows are paired by Codigo.
-- The pairing has no statistics to plan with, and a nested loop over it took a minute for a
-- few thousand products: hash or merge joins only. A change from or to null, or of case alone
-- (citext), is no change. Schema steps drop only the trigger, so the function is replaced.
CREATE OR REPLACE FUNCTION trg_cadpro_ref_f() RETURNS trigger
LANGUAGE plpgsql
SET enable_nestloop = off
AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM vk_novo n JOIN vk_antigo a ON a.codigo = n.codigo
                   WHERE n.tipoproduto IN (3, 11) AND n.ref <> a.ref) THEN
        RETURN NULL;
    END IF;
    -- sheets of the old customer and drawing
    UPDATE cadficha f SET desenho = n.ref
    FROM vk_novo n JOIN vk_antigo a ON a.codigo = n.codigo
    WHERE n.tipoproduto IN (3, 11) AND a.tipoproduto IN (3, 11)
      AND f.cliente = a.cliente AND f.desenho = a.ref;
    -- drawing files
    UPDATE caddesenho d SET desenho = n.ref
    FROM vk_novo n JOIN vk_antigo a ON a.codigo = n.codigo
    WHERE n.tipoproduto IN (3, 11) AND a.tipoproduto IN (3, 11)
      AND d.cliente = a.cliente AND d.desenho = a.ref;
    -- internal-order lines of the product (the new type alone decides; the old reference is
    -- not looked at)
    UPDATE cadpeditem i SET desenho = n.ref
    FROM vk_novo n
    WHERE n.tipoproduto IN (3, 11) AND i.codpro = n.codigo
      AND EXISTS (SELECT 1 FROM cadped p WHERE p.nrped = i.nrped);
    -- service orders of the old customer and drawing
    UPDATE cados o SET interno = n.ref
    FROM vk_novo n JOIN vk_antigo a ON a.codigo = n.codigo
    WHERE n.tipoproduto IN (3, 11) AND a.tipoproduto IN (3, 11)
      AND o.cliente = a.cliente AND o.interno = a.ref;
    -- positions of the product, whatever they held
    UPDATE cadpos p SET bruta = n.ref
    FROM vk_novo n JOIN vk_antigo a ON a.codigo = n.codigo
    WHERE n.tipoproduto IN (3, 11) AND a.tipoproduto IN (3, 11) AND p.codpro = n.codigo;
    -- service products of the old customer and drawing (type 9: this trigger leaves them be)
    UPDATE cadpro s SET ref = n.ref
    FROM vk_novo n JOIN vk_antigo a ON a.codigo = n.codigo
    WHERE n.tipoproduto IN (3, 11) AND a.tipoproduto IN (3, 11)
      AND s.tipoproduto = 9 AND s.cliente = a.cliente AND s.ref = a.ref;
    RETURN NULL;
END
$$;
CREATE TRIGGER TRG_CADPRO_REF AFTER UPDATE ON cadpro
REFERENCING OLD TABLE AS vk_antigo NEW TABLE AS vk_novo
FOR EACH STATEMENT EXECUTE FUNCTION trg_cadpro_ref_f();
