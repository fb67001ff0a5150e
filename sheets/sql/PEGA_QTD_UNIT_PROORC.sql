-- How many of an item one unit of its finished product needs: its final quantity over the
-- root's, in whole numbers, the remainder dropped. A root gives 1; null for a missing item, for
-- a root whose final quantity is 0, and for a climb that meets a missing parent or a cycle.
CREATE FUNCTION PEGA_QTD_UNIT_PROORC(p_id_proorc integer) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
    item record;
    atual record;
    vistos integer[];
BEGIN
    SELECT o.id_proorc, coalesce(o.pai, 0) AS pai, o.quantfinal INTO item
    FROM cadprojetoorc o WHERE o.id_proorc = p_id_proorc;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    IF item.pai = 0 THEN
        RETURN 1;
    END IF;
    atual := item;
    vistos := ARRAY[item.id_proorc];
    WHILE atual.pai <> 0 LOOP
        IF atual.pai = ANY (vistos) THEN
            RETURN NULL;
        END IF;
        vistos := vistos || atual.pai;
        SELECT o.id_proorc, coalesce(o.pai, 0) AS pai, o.quantfinal INTO atual
        FROM cadprojetoorc o WHERE o.id_proorc = atual.pai;
        IF NOT FOUND THEN
            RETURN NULL;
        END IF;
    END LOOP;
    RETURN trunc(item.quantfinal)::integer / nullif(trunc(atual.quantfinal)::integer, 0);
END
$$;
