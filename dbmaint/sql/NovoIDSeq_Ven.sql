-- The seller's own sequence; Null (and nothing stored) for a seller that does not exist.
CREATE FUNCTION NovoIDSeq_Ven(p_codven integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
    v integer;
BEGIN
    SELECT coalesce(idseq, 0) INTO v FROM cadven WHERE codigo = p_codven FOR UPDATE;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    v := v + 1;
    UPDATE cadven SET idseq = v WHERE codigo = p_codven;
    RETURN v;
END
$$;
