-- The parts of a text between separators; the rest after the last one is the last row, even
-- when empty.
CREATE FUNCTION splitstring(p_stringtosplit text, p_separador text) RETURNS TABLE (name citext)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    resto text := p_stringtosplit;
    pos integer;
BEGIN
    LOOP
        pos := charindex(p_separador, resto);
        EXIT WHEN pos IS NULL OR pos = 0;
        name := left(substr(resto, 1, pos - 1), 255);
        RETURN NEXT;
        resto := substr(resto, pos + 1);
    END LOOP;
    name := left(resto, 500);
    RETURN NEXT;
END
$$;
