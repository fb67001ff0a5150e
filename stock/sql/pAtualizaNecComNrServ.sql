-- The purchase needs of every material line of the programmed positions of one service order,
-- in the order of the lines' numbers.
CREATE FUNCTION pAtualizaNecComNrServ(p_nrserv integer, p_usuario varchar(255)) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT i.auto FROM cadositem i JOIN cadpos p ON p.auto = i.autopos
             WHERE p.nrserv = p_nrserv AND p.programado <> 0 ORDER BY i.auto LOOP
        PERFORM pAtualizaNecComAutoOSItem(r.auto, p_usuario);
    END LOOP;
END;
$$;
