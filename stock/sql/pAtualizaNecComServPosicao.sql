-- The purchase needs of the outsourced sequences of one programmed position, or (p_filhos 1)
-- of the programmed positions of its subtree, the position itself among them, by sequence number.
CREATE FUNCTION pAtualizaNecComServPosicao(p_posicao integer, p_filhos integer, p_usuario varchar(255)) RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_nrserv integer;
    v_hierarquia text;
    r record;
BEGIN
    SELECT p.nrserv, lower(p.hierarquia::text) INTO v_nrserv, v_hierarquia FROM cadpos p WHERE p.auto = p_posicao;
    FOR r IN SELECT s.auto FROM cadseq s JOIN cadpos p ON p.auto = s.posicao
             WHERE p.programado <> 0
               AND CASE WHEN coalesce(p_filhos, 0) = 0 THEN p.auto = p_posicao
                        ELSE p.nrserv = v_nrserv AND starts_with(lower(p.hierarquia::text), v_hierarquia) END
               AND EXISTS (SELECT 1 FROM cadtrat t WHERE t.codigo = s.codtrat)
               AND EXISTS (SELECT 1 FROM cadpro pr WHERE pr.codigo = s.codproserv)
             ORDER BY s.auto LOOP
        PERFORM pAtualizaNecComPrograma(r.auto, p_usuario);
    END LOOP;
END;
$$;
