-- The purchase needs of every outsourced sequence (a treatment and a service product) of the
-- programmed positions of one service order, in the order of the sequences' numbers.
CREATE FUNCTION pAtualizaNecComServNrServ(p_nrserv integer, p_usuario varchar(255)) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT s.auto FROM cadseq s JOIN cadpos p ON p.auto = s.posicao
             WHERE p.nrserv = p_nrserv AND p.programado <> 0
               AND EXISTS (SELECT 1 FROM cadtrat t WHERE t.codigo = s.codtrat)
               AND EXISTS (SELECT 1 FROM cadpro pr WHERE pr.codigo = s.codproserv)
             ORDER BY s.auto LOOP
        PERFORM pAtualizaNecComPrograma(r.auto, p_usuario);
    END LOOP;
END;
$$;
