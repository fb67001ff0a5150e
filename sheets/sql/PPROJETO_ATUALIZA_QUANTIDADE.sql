-- Final quantities of a project's items: a root keeps its own quantity, any other item its
-- quantity times its parent's final quantity as stored at that moment (times 1 when the parent
-- or its final quantity is missing). Walked by parent and written row by row, so a grandchild
-- sees its parent's new value whenever the parent came earlier. Quantities multiply as
-- decimals; the integer column keeps the whole part. No transaction or error handling of its
-- own: an error reaches the caller.
CREATE FUNCTION PPROJETO_ATUALIZA_QUANTIDADE(p_id_projeto integer) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    r record;
    final_pai numeric(18, 6);
BEGIN
    FOR r IN
        SELECT o.id_proorc, o.pai, o.quant::numeric(18, 6) AS quant FROM cadprojetoorc o
        WHERE o.id_projeto = p_id_projeto
        ORDER BY o.pai NULLS FIRST, o.id_proorc
    LOOP
        IF r.pai = 0 OR r.pai IS NULL THEN
            final_pai := 1;
        ELSE
            SELECT o.quantfinal::numeric(18, 6) INTO final_pai FROM cadprojetoorc o WHERE o.id_proorc = r.pai;
        END IF;
        UPDATE cadprojetoorc SET quantfinal = trunc(r.quant * coalesce(final_pai, 1))
        WHERE id_proorc = r.id_proorc;
    END LOOP;
END
$$;
