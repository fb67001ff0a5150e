-- A comma-separated list of codes as rows, in order, untrimmed.
CREATE FUNCTION SPLITTER_CHAR(p_ids text) RETURNS TABLE (id citext)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    s text := p_ids || ',';
    pos integer := 1;
    virgula integer;
BEGIN
    WHILE pos < length(rtrim(s, ' ')) LOOP
        virgula := strpos(substr(s, pos), ',');
        EXIT WHEN virgula = 0;
        id := substr(s, pos, virgula - 1);
        RETURN NEXT;
        pos := pos + virgula;
    END LOOP;
END
$$;
