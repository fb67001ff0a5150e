-- The operation minutes of one unit of a project item with everything below it: each sheet's
-- unit time times its final quantity over the sub-tree, over the item's own final quantity; not
-- rounded. Null for a missing item, a null path or a final quantity of 0.
CREATE FUNCTION GET_TEMPO_UNIT_PROORC(p_id_proorc integer) RETURNS double precision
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
    SELECT sum(GET_TEMPO_FICHA(o.nrorc) * o.quantfinal) INTO total
    FROM cadprojetoorc o
    WHERE o.id_projeto = item.id_projeto
      AND o.hierarquia::text COLLATE "C" >= item.caminho
      AND o.hierarquia::text COLLATE "C" < item.caminho || chr(1114111)
      AND starts_with(o.hierarquia::text, item.caminho);
    RETURN total / nullif(item.quantfinal, 0);
END
$$;
