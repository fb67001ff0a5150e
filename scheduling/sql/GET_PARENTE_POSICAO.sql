-- The position and its ancestors, nearest first, up to the root. A missing position is listed
-- once and ends the walk; so does a position already listed (a loop of parents).
CREATE FUNCTION GET_PARENTE_POSICAO(p_autopos integer) RETURNS TABLE (id integer)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    atual integer := p_autopos;
    proximo integer;
    vistos integer[] := '{}';
BEGIN
    WHILE atual IS NOT NULL AND atual <> 0 AND NOT (atual = ANY (vistos)) LOOP
        id := atual;
        RETURN NEXT;
        vistos := vistos || atual;
        SELECT p.pai INTO proximo FROM cadpos p WHERE p.auto = atual;
        IF NOT FOUND THEN
            EXIT;
        END IF;
        atual := proximo;
    END LOOP;
END
$$;
