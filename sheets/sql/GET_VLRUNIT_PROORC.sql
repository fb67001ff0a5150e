-- The value of one unit of a project item with everything below it: the negotiated price of
-- each sheet of the sub-tree (the rows whose path begins with the item's, compared as plain
-- text) times its final quantity, over the item's own final quantity. Null for a missing item,
-- a null path or a final quantity of 0.
CREATE FUNCTION GET_VLRUNIT_PROORC(p_id_proorc integer) RETURNS double precision
LANGUAGE plpgsql STABLE AS $$
DECLARE
    item record;
    total double precision;
BEGIN
    SELECT o.id_projeto, o.hierarquia::text AS caminho, o.quantfinal INTO item
    FROM cadprojetoorc o WHERE o.id_proorc = p_id_proorc;
    IF item.caminho IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT sum(f.valorneg * o.quantfinal) INTO total
    FROM cadprojetoorc o JOIN cadficha f ON f.nrorc = o.nrorc
    WHERE o.id_projeto = item.id_projeto
      AND o.hierarquia::text COLLATE "C" >= item.caminho
      AND o.hierarquia::text COLLATE "C" < item.caminho || chr(1114111)
      AND starts_with(o.hierarquia::text, item.caminho);
    RETURN total / nullif(item.quantfinal, 0);
END
$$;
