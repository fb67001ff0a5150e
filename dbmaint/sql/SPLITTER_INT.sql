-- A comma-separated list of ids as rows, in order; an empty item is 0.
CREATE FUNCTION SPLITTER_INT(p_ids text) RETURNS TABLE (id integer)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    s text := p_ids || ',';
    pos integer := 1;
    virgula integer;
    item text;
BEGIN
    WHILE pos < length(rtrim(s, ' ')) LOOP
        virgula := strpos(substr(s, pos), ',');
        EXIT WHEN virgula = 0;
        item := substr(s, pos, virgula - 1);
        id := CASE WHEN btrim(item) = '' THEN 0 ELSE item::integer END;
        RETURN NEXT;
        pos := pos + virgula;
    END LOOP;
END
$$;
