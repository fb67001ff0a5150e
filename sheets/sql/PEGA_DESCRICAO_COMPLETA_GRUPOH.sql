-- The descriptions of a group and of its ancestors, top first, joined by one blank: every level
-- with p_completo other than 0, else only the levels shown in descriptions. At most 255
-- characters; an unknown group gives an empty text. The climb ends at the top, at a parent
-- that is missing, or at a group already seen (a cycle), and a level without a description
-- adds nothing.
CREATE FUNCTION PEGA_DESCRICAO_COMPLETA_GRUPOH(p_id_gru integer, p_completo integer) RETURNS citext
LANGUAGE plpgsql STABLE AS $$
DECLARE
    atual integer := p_id_gru;
    vistos integer[] := '{}';
    partes text[] := '{}';
    texto text := '';
    r record;
    i integer;
BEGIN
    LOOP
        SELECT g.pai, g.descricao::text AS descricao, g.mostradescricao INTO r FROM cadgruh g WHERE g.id_gru = atual;
        EXIT WHEN NOT FOUND;
        vistos := vistos || atual;
        IF r.descricao IS NOT NULL AND (coalesce(p_completo, 0) <> 0 OR coalesce(r.mostradescricao, 0) <> 0) THEN
            partes := r.descricao || partes;
        END IF;
        EXIT WHEN r.pai IS NULL OR r.pai = 0 OR r.pai = ANY (vistos);
        atual := r.pai;
    END LOOP;
    FOR i IN 1 .. coalesce(array_length(partes, 1), 0) LOOP
        texto := CASE WHEN texto = '' THEN partes[i] ELSE texto || ' ' || partes[i] END;
    END LOOP;
    RETURN left(texto, 255);
END
$$;
